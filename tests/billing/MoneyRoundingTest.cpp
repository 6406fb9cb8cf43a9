// The bulk rounding of stored amounts gives, bit for bit, what RoundMoney
// gives on each value, on every implementation the processor offers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "base/Numbers.h"
#include "billing/MoneyRounding.h"

namespace {

uint32_t Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

float Expected(float v) {
    return v != 0 ? static_cast<float>(RoundMoney(v)) : v;
}

// Values around every cent from -200.00 to 200.00 and every 97th cent up to
// the fast range's end, and around the 0.49995 threshold of each, a few
// floats either side; then large, tiny, infinite and NaN values and random
// bit patterns.
std::vector<float> Samples() {
    std::vector<int32_t> cents;
    for (int32_t k = -20000; k <= 20000; ++k)
        cents.push_back(k);
    for (int32_t k = 20000; k < 16777216; k += 97 * 97) {
        cents.push_back(k);
        cents.push_back(-k);
    }
    std::vector<float> values;
    for (int32_t k : cents) {
        for (double at : {k / 100.0, (k + 0.49995) / 100.0, (k - 0.49995) / 100.0}) {
            float v = static_cast<float>(at);
            for (int32_t step = 0; step < 3; ++step) {
                values.push_back(v);
                values.push_back(std::nextafter(v, -1e30f));
                v = std::nextafter(v, 1e30f);
            }
        }
    }
    const float special[] = {0.0f,
                             -0.0f,
                             1e-40f,
                             -1e-40f,
                             167771.99f,
                             167772.0f,
                             -167772.0f,
                             167772.02f,
                             2.5e6f,
                             -3.3e7f,
                             1e30f,
                             -1e30f,
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    values.insert(values.end(), std::begin(special), std::end(special));
    std::mt19937 random(42);
    for (int32_t i = 0; i < 200000; ++i) {
        uint32_t b = random();
        float v;
        std::memcpy(&v, &b, sizeof v);
        values.push_back(v);
    }
    return values;
}

void ExpectSameAsRoundMoney(RoundingPath path, const std::vector<float>& values, bool inPlace) {
    const int32_t count = static_cast<int32_t>(values.size());
    std::vector<uint8_t> in(4 * values.size());
    std::memcpy(in.data(), values.data(), in.size());
    std::vector<uint8_t> out(in.size(), 0xAB);
    RoundStoredFloatsToCentsWith(path, in.data(), inPlace ? in.data() : out.data(), count);
    const uint8_t* result = inPlace ? in.data() : out.data();
    int32_t wrong = 0;
    for (int32_t i = 0; i < count && wrong < 5; ++i) {
        float got;
        std::memcpy(&got, result + 4 * i, sizeof got);
        const float want = Expected(values[i]);
        bool same = std::isnan(want) ? std::isnan(got) : Bits(got) == Bits(want);
        if (!same) {
            ADD_FAILURE() << "value " << values[i] << " (index " << i << "): got " << got
                          << ", RoundMoney gives " << want;
            ++wrong;
        }
    }
}

TEST(MoneyRoundingTest, EveryPathMatchesRoundMoney) {
    const std::vector<float> values = Samples();
    for (RoundingPath path : {RoundingPath::Avx512, RoundingPath::Avx2, RoundingPath::Scalar}) {
        if (!HasRoundingPath(path))
            continue;
        SCOPED_TRACE(static_cast<int>(path));
        ExpectSameAsRoundMoney(path, values, false);
        ExpectSameAsRoundMoney(path, values, true);
    }
}

TEST(MoneyRoundingTest, ShortAndOddCountsAndOneLargeValueInAGroup) {
    for (RoundingPath path : {RoundingPath::Avx512, RoundingPath::Avx2, RoundingPath::Scalar}) {
        if (!HasRoundingPath(path))
            continue;
        for (int32_t count : {1, 7, 15, 17, 255, 257, 1000}) {
            std::vector<float> values(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i)
                values[static_cast<size_t>(i)] = 0.125f * static_cast<float>(i) - 3.3333f;
            values.back() = 9.87654e6f; // beyond the fast range: its group takes RoundMoney
            SCOPED_TRACE(count);
            ExpectSameAsRoundMoney(path, values, true);
        }
    }
    // Nothing outside the count is written.
    uint8_t bytes[12] = {};
    const float v = 1.005f;
    std::memcpy(bytes, &v, 4);
    std::memset(bytes + 4, 0x7F, 8);
    RoundStoredFloatsToCents(bytes, bytes, 1);
    EXPECT_EQ(bytes[4], 0x7F);
    EXPECT_EQ(bytes[11], 0x7F);
}

} // namespace
