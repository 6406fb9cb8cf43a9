#pragma once
// The 32-bit FNV-1a hash of a logged field. Most fields of the download are
// mostly zeros (empty item slots, unused key pages); a zero byte leaves the
// xor step unchanged and only multiplies by the prime, so a run of n zeros is
// one multiplication by prime^n. The value is the plain byte-by-byte FNV-1a.
#include <cstdint>
#include <cstring>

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

// The index of the first non-zero byte in [from, count), or count. Long runs
// are passed 64 bytes a step (the compiler turns the eight words into vector
// loads): a full download holds some 20 MB of empty slots.
inline int32_t SkipZeros(const uint8_t* bytes, int32_t from, int32_t count) {
    int32_t i = from;
    while (i + 64 <= count) {
        uint64_t words[8];
        std::memcpy(words, bytes + i, sizeof words);
        uint64_t any = 0;
        for (uint64_t word : words)
            any |= word;
        if (any != 0)
            break;
        i += 64;
    }
    while (i + 8 <= count) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        if (word != 0)
            break;
        i += 8;
    }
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
