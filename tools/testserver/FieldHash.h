#pragma once
// The 32-bit FNV-1a hash of a logged field. Most fields of the download are
// mostly zeros (empty item slots, unused key pages); a zero byte leaves the
// xor step unchanged and only multiplies by the prime, so a run of n zeros is
// one multiplication by prime^n. The value is the plain byte-by-byte FNV-1a.
#include <cstdint>

namespace fieldhash {

constexpr uint32_t kBasis = 2166136261u;
constexpr uint32_t kPrime = 16777619u;
// Shorter zero runs are hashed byte by byte.
constexpr int32_t kShortestRun = 32;

inline uint32_t PrimePower(uint32_t n) {
    uint32_t result = 1, base = kPrime;
    while (n != 0) {
        if ((n & 1) != 0)
            result *= base;
        base *= base;
        n >>= 1;
    }
    return result;
}

// The index of the first non-zero byte in [from, count), or count.
inline int32_t SkipZeros(const uint8_t* bytes, int32_t from, int32_t count) {
    int32_t i = from;
    while (i < count && bytes[i] == 0)
        ++i;
    return i;
}

inline uint32_t Fnv1aBytes(const uint8_t* bytes, int32_t count) {
    uint32_t hash = kBasis;
    for (int32_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * kPrime;
    return hash;
}

inline uint32_t Fnv1a(const uint8_t* bytes, int32_t count) {
    uint32_t hash = kBasis;
    int32_t i = 0;
    while (i < count) {
        if (bytes[i] != 0 || i + kShortestRun > count) {
            hash = (hash ^ bytes[i]) * kPrime;
            ++i;
            continue;
        }
        const int32_t end = SkipZeros(bytes, i, count);
        if (end - i < kShortestRun) {
            for (; i < end; ++i)
                hash *= kPrime;
            continue;
        }
        hash *= PrimePower(static_cast<uint32_t>(end - i));
        i = end;
    }
    return hash;
}

} // namespace fieldhash
