// For a float v below 167,772.16 in magnitude, RoundMoney(v) narrowed to a
// float is the float nearest to k / 100, k being the whole cents RoundMoney
// keeps: v x 100 is exact in a double, its truncation and the remainder that
// RoundMoney compares with 0.49995 are exact, and k / 100 never lies near
// enough to the midpoint of two floats for k x 0.01 in a double to round to
// another float. That form needs no division and runs on vectors of doubles
// (eight at a time with AVX-512, four with AVX2, else one by one); a group of values
// with a larger, infinite or NaN value among them takes RoundMoney itself.
#include "billing/MoneyRounding.h"

#include "base/Numbers.h"

#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUORIN_X86_VECTORS 1
#endif

namespace {

constexpr float kFastLimit = 167772.0f; // the cents stay below 2^24
constexpr double kThreshold = 0.49995;
constexpr int32_t kGroup = 256;

inline float Load(const uint8_t* at) {
    float v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

inline void Store(uint8_t* at, float v) {
    std::memcpy(at, &v, sizeof v);
}

inline float RoundFast(float v) {
    const double y = static_cast<double>(v) * 100.0;
    const int32_t t = static_cast<int32_t>(y);
    const double rest = y - static_cast<double>(t);
    const int32_t k = t + (rest >= kThreshold ? 1 : 0) - (rest <= -kThreshold ? 1 : 0);
    return v != 0 ? static_cast<float>(static_cast<double>(k) * 0.01) : v;
}

inline bool BelowLimit(float v) {
    return std::fabs(v) < kFastLimit; // false for NaN
}

bool AllBelowLimitScalar(const uint8_t* in, int32_t first, int32_t count) {
    bool below = true;
    for (int32_t i = first; i < count; ++i)
        below = below && BelowLimit(Load(in + 4 * i));
    return below;
}

void RoundFastScalar(const uint8_t* in, uint8_t* out, int32_t first, int32_t count) {
    for (int32_t i = first; i < count; ++i)
        Store(out + 4 * i, RoundFast(Load(in + 4 * i)));
}

void RoundExactly(const uint8_t* in, uint8_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        float v = Load(in + 4 * i);
        Store(out + 4 * i, v != 0 ? static_cast<float>(RoundMoney(v)) : v);
    }
}

#if defined(QUORIN_X86_VECTORS)
__attribute__((target("avx512f"))) inline __m256 RoundOctetAvx512(__m256 v) {
    const __m512d y = _mm512_mul_pd(_mm512_cvtps_pd(v), _mm512_set1_pd(100.0));
    const __m512d whole = _mm512_roundscale_pd(y, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m512d rest = _mm512_sub_pd(y, whole);
    const __m512d one = _mm512_set1_pd(1.0);
    const __mmask8 up = _mm512_cmp_pd_mask(rest, _mm512_set1_pd(kThreshold), _CMP_GE_OQ);
    const __mmask8 down = _mm512_cmp_pd_mask(rest, _mm512_set1_pd(-kThreshold), _CMP_LE_OQ);
    // Added and taken as whole values (0 or 1), so that a truncation to -0
    // becomes +0 as in RoundMoney.
    const __m512d cents = _mm512_sub_pd(_mm512_add_pd(whole, _mm512_maskz_mov_pd(up, one)),
                                        _mm512_maskz_mov_pd(down, one));
    return _mm512_cvtpd_ps(_mm512_mul_pd(cents, _mm512_set1_pd(0.01)));
}

__attribute__((target("avx512f"))) inline __m512 RoundSixteenAvx512(__m512 v) {
    const __m256 low = RoundOctetAvx512(_mm512_castps512_ps256(v));
    const __m256 high =
        RoundOctetAvx512(_mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(v), 1)));
    const __m512 rounded = _mm512_castpd_ps(_mm512_insertf64x4(
        _mm512_castpd256_pd512(_mm256_castps_pd(low)), _mm256_castps_pd(high), 1));
    const __mmask16 zero = _mm512_cmp_ps_mask(v, _mm512_setzero_ps(), _CMP_EQ_OQ);
    return _mm512_mask_blend_ps(zero, rounded, v);
}

// The group's values, 16 at a time, the last ones through masked loads and
// stores; false when one is not below the limit (out is then left for
// RoundMoney to write).
__attribute__((target("avx512f"))) bool RoundGroupAvx512(const uint8_t* in, uint8_t* out,
                                                         int32_t count) {
    const __m512 limit = _mm512_set1_ps(kFastLimit);
    const int32_t whole = count - count % 16;
    const __mmask16 part = static_cast<__mmask16>((1u << (count - whole)) - 1);
    const auto* from = reinterpret_cast<const float*>(in);
    auto* to = reinterpret_cast<float*>(out);
    __mmask16 below = 0xFFFF;
    if (in != out) {
        // The input stays as it was: round and test in one pass.
        for (int32_t i = 0; i < whole; i += 16) {
            const __m512 v = _mm512_loadu_ps(from + i);
            below &= _mm512_cmp_ps_mask(_mm512_abs_ps(v), limit, _CMP_LT_OQ);
            _mm512_storeu_ps(to + i, RoundSixteenAvx512(v));
        }
    } else {
        for (int32_t i = 0; i < whole; i += 16)
            below &=
                _mm512_cmp_ps_mask(_mm512_abs_ps(_mm512_loadu_ps(from + i)), limit, _CMP_LT_OQ);
    }
    const __m512 last = _mm512_maskz_loadu_ps(part, from + whole);
    below &= static_cast<__mmask16>(_mm512_cmp_ps_mask(_mm512_abs_ps(last), limit, _CMP_LT_OQ) |
                                    static_cast<__mmask16>(~part));
    if (below != 0xFFFF)
        return false;
    if (in == out)
        for (int32_t i = 0; i < whole; i += 16)
            _mm512_storeu_ps(to + i, RoundSixteenAvx512(_mm512_loadu_ps(from + i)));
    if (part != 0)
        _mm512_mask_storeu_ps(to + whole, part, RoundSixteenAvx512(last));
    return true;
}

__attribute__((target("avx2"))) inline __m128 RoundQuadAvx2(__m128 v) {
    const __m256d y = _mm256_mul_pd(_mm256_cvtps_pd(v), _mm256_set1_pd(100.0));
    const __m256d whole = _mm256_round_pd(y, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256d rest = _mm256_sub_pd(y, whole);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d up =
        _mm256_and_pd(_mm256_cmp_pd(rest, _mm256_set1_pd(kThreshold), _CMP_GE_OQ), one);
    const __m256d down =
        _mm256_and_pd(_mm256_cmp_pd(rest, _mm256_set1_pd(-kThreshold), _CMP_LE_OQ), one);
    const __m256d cents = _mm256_sub_pd(_mm256_add_pd(whole, up), down);
    return _mm256_cvtpd_ps(_mm256_mul_pd(cents, _mm256_set1_pd(0.01)));
}

// The group's values, 8 at a time and the last ones one by one; false
// (nothing written) when one is not below the limit.
__attribute__((target("avx2"))) bool RoundGroupAvx2(const uint8_t* in, uint8_t* out,
                                                    int32_t count) {
    const __m256 limit = _mm256_set1_ps(kFastLimit);
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const int32_t whole = count - count % 8;
    const auto* from = reinterpret_cast<const float*>(in);
    auto* to = reinterpret_cast<float*>(out);
    __m256 below = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    for (int32_t i = 0; i < whole; i += 8)
        below =
            _mm256_and_ps(below, _mm256_cmp_ps(_mm256_and_ps(_mm256_loadu_ps(from + i), magnitude),
                                               limit, _CMP_LT_OQ));
    if (_mm256_movemask_ps(below) != 0xFF || !AllBelowLimitScalar(in, whole, count))
        return false;
    for (int32_t i = 0; i < whole; i += 8) {
        const __m256 v = _mm256_loadu_ps(from + i);
        const __m256 rounded =
            _mm256_insertf128_ps(_mm256_castps128_ps256(RoundQuadAvx2(_mm256_castps256_ps128(v))),
                                 RoundQuadAvx2(_mm256_extractf128_ps(v, 1)), 1);
        const __m256 zero = _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_EQ_OQ);
        _mm256_storeu_ps(to + i, _mm256_blendv_ps(rounded, v, zero));
    }
    RoundFastScalar(in, out, whole, count);
    return true;
}
#endif

bool RoundGroupScalar(const uint8_t* in, uint8_t* out, int32_t count) {
    if (!AllBelowLimitScalar(in, 0, count))
        return false;
    RoundFastScalar(in, out, 0, count);
    return true;
}

int32_t BestPath() {
#if defined(QUORIN_X86_VECTORS)
    static const int32_t best = __builtin_cpu_supports("avx512f") != 0 ? 2
                                : __builtin_cpu_supports("avx2") != 0  ? 1
                                                                       : 0;
    return best;
#else
    return 0;
#endif
}

bool RoundGroup(int32_t path, const uint8_t* in, uint8_t* out, int32_t count) {
#if defined(QUORIN_X86_VECTORS)
    if (path == 2)
        return RoundGroupAvx512(in, out, count);
    if (path == 1)
        return RoundGroupAvx2(in, out, count);
#endif
    return RoundGroupScalar(in, out, count);
}

} // namespace

float RoundFloatToCents(float value) {
    if (value == 0)
        return value;
    return BelowLimit(value) ? RoundFast(value) : static_cast<float>(RoundMoney(value));
}

bool HasRoundingPath(RoundingPath path) {
    switch (path) {
    case RoundingPath::Best:
    case RoundingPath::Scalar:
        return true;
    case RoundingPath::Avx2:
        return BestPath() >= 1;
    case RoundingPath::Avx512:
        return BestPath() >= 2;
    }
    return false;
}

void RoundStoredFloatsToCentsWith(RoundingPath path, const uint8_t* in, uint8_t* out,
                                  int32_t count) {
    if (in == nullptr || out == nullptr || !HasRoundingPath(path))
        return;
    const int32_t level = path == RoundingPath::Best     ? BestPath()
                          : path == RoundingPath::Avx512 ? 2
                          : path == RoundingPath::Avx2   ? 1
                                                         : 0;
    for (int32_t start = 0; start < count; start += kGroup) {
        const int32_t n = count - start < kGroup ? count - start : kGroup;
        const uint8_t* from = in + 4 * start;
        uint8_t* to = out + 4 * start;
        if (!RoundGroup(level, from, to, n))
            RoundExactly(from, to, n);
    }
}

void RoundStoredFloatsToCents(const uint8_t* in, uint8_t* out, int32_t count) {
    RoundStoredFloatsToCentsWith(RoundingPath::Best, in, out, count);
}
