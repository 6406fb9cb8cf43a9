// FormatRoundedMoney against the two steps it replaces, RoundMoney then
// FormatFixed at two decimals (and printf where FormatFixed gives up).
#include <gtest/gtest.h>

#include "base/Numbers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Gives the reference result. The buffer is read only when the length is not negative: 1e300 at
// two decimals has over 300 digits and could not fit in 64 characters, so a refusal has to come
// back as an empty text.
std::string TwoSteps(double amount, int32_t* length) {
    char out[64];
    *length = FormatFixed(out, RoundMoney(amount), 2);
    return *length < 0 ? std::string() : std::string(out);
}

std::string OneStep(double amount, int32_t* length) {
    char out[64];
    *length = FormatRoundedMoney(out, amount);
    return *length < 0 ? std::string() : std::string(out);
}

// Compares the length as well as the text, so that a refusal must also return the same negative
// value on both sides. Since texts are compared and not doubles, a NaN amount can be checked like
// the others.
void ExpectSame(double amount) {
    int32_t expectedLength = 0;
    int32_t length = 0;
    const std::string expected = TwoSteps(amount, &expectedLength);
    const std::string got = OneStep(amount, &length);
    EXPECT_EQ(length, expectedLength) << amount;
    // Hexfloat shows the exact double, which a default print of 1.005 would hide.
    EXPECT_EQ(got, expected) << std::hexfloat << amount;
}

TEST(FormatRoundedMoney, MatchesRoundingThenFormattingAtTheEdges) {
    // Many of these decimals have no exact binary form: 1.005 is stored slightly below its half
    // cent, while 0.125 is exact and a true tie. Floats widened to double carry a larger error,
    // and the signed pairs check that both sides treat negatives alike.
    const double kEdges[] = {0.0,
                             -0.0,
                             0.004,
                             -0.004,
                             0.005,
                             -0.005,
                             0.0049995,
                             -0.0049995,
                             0.00499949,
                             0.009,
                             -0.009,
                             0.015,
                             1.005,
                             -1.005,
                             2.675,
                             1.995,
                             -1.995,
                             -1.996,
                             0.995,
                             99.995,
                             -99.995,
                             0.125,
                             123456.785,
                             static_cast<double>(0.1f),
                             static_cast<double>(2.675f),
                             static_cast<double>(-0.015f),
                             9.999999e10,
                             -9.999999e10,
                             1e11,
                             -1e11,
                             3.4e12,
                             1e15,
                             1e300,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::nan(""),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min()};
    for (double amount : kEdges)
        ExpectSame(amount);
}

TEST(FormatRoundedMoney, MatchesRoundingThenFormattingOverRandomAmounts) {
    // The fixed seed gives the same amounts on each run, so a failure can be repeated.
    std::mt19937_64 rng(42);
    for (int32_t i = 0; i < 200000; ++i) {
        // Cents and half cents as floats store them, doubles at any scale,
        // and thousandths around the rounding edge.
        const int64_t cents = static_cast<int64_t>(rng() % 4000000) - 2000000;
        // cents runs from -2000000 to 1999999, so this covers -20000.00 to 19999.99 with the error
        // of a float.
        ExpectSame(static_cast<double>(static_cast<float>(cents / 100.0)));
        // Odd values land on half cents: 201 gives 1.005.
        ExpectSame(static_cast<double>(cents) / 200.0);
        // The offset moves each thousandth just past itself: 4 gives 0.00405, below the half cent,
        // and 5 gives 0.00505, above it.
        ExpectSame(static_cast<double>(cents) / 1000.0 + 0.00005);
        // The exponent runs from -3 to 10, and the factor below from -1 to 1 in millionths, so
        // amounts reach 1e10 either way.
        const double scale = std::pow(10.0, static_cast<double>(rng() % 14) - 3);
        ExpectSame((static_cast<double>(rng() % 2000001) - 1000000.0) / 1000000.0 * scale);
    }
}

// FormatMoney's plain two-decimal texts, now made in one step, keep the
// C library's form for what only it prints.
TEST(FormatRoundedMoney, FormatMoneyKeepsPrintfForHugeAmounts) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "$%.02f", RoundMoney(3.4e12));
    EXPECT_STREQ(FormatMoney(3.4e12, 0, -1), expected);
    // An amount that rounds to zero loses its minus sign, while -0.006 below rounds to a whole
    // cent and keeps it. The second argument decides the "$": 0 prints it, 1 leaves it out.
    EXPECT_STREQ(FormatMoney(-0.004, 0, -1), "$0.00");
    EXPECT_STREQ(FormatMoney(-0.006, 1, -1), "-0.01");
    EXPECT_STREQ(FormatMoney(1234.565, 1, -1), "1234.57");
}

} // namespace
