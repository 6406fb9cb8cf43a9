// Amounts on paper are printed without the C library's printer where it can
// be spared: the text must be the one snprintf gives, byte for byte.
#include "base/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Printf(double value, int32_t decimals) {
    char out[512];
    std::snprintf(out, sizeof out, "%.*f", static_cast<int>(decimals), value);
    return out;
}

// The edge cases: signs and zeros, the halves of each decimal count (exact
// binary ties and values just off them), .005 rounding, large amounts and
// the values the formatter leaves to snprintf.
const double kEdgeValues[] = {
    0.0,
    -0.0,
    0.001,
    -0.001,
    -0.004,
    -0.005,
    -0.009,
    -0.01,
    0.005,
    0.015,
    0.025,
    0.045,
    1.005,
    2.675,
    0.125,
    0.375,
    -0.125,
    0.5,
    1.5,
    2.5,
    -2.5,
    0.05,
    0.25,
    0.0005,
    1.0005,
    6.25,
    43.75,
    56.78,
    -1000000.0,
    -2.0e6,
    99999.995,
    123456789.125,
    999999999999.99,
    1e12,
    -1e12,
    1e15,
    1e300,
    std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
};

TEST(FormatFixed, MatchesPrintfOnEdgeCasesAtEveryDecimalCount) {
    for (double value : kEdgeValues) {
        for (int32_t decimals = 0; decimals <= 3; ++decimals) {
            SCOPED_TRACE(Printf(value, 17) + " with " + std::to_string(decimals));
            char out[32] = "untouched";
            const int32_t n = FormatFixed(out, value, decimals);
            if (n < 0) {
                EXPECT_STREQ(out, "untouched");
                continue;
            }
            EXPECT_EQ(std::string(out), Printf(value, decimals));
            EXPECT_EQ(n, static_cast<int32_t>(std::string(out).size()));
        }
    }
}

TEST(FormatFixed, LeavesTiesAndOutOfRangeValuesToPrintf) {
    char out[32];
    EXPECT_EQ(FormatFixed(out, 0.125, 2), -1); // an exact binary tie
    EXPECT_EQ(FormatFixed(out, 2.5, 0), -1);
    EXPECT_EQ(FormatFixed(out, 1e12, 2), -1);
    EXPECT_EQ(FormatFixed(out, std::nan(""), 2), -1);
    EXPECT_EQ(FormatFixed(out, 1.0, 4), -1);
    EXPECT_EQ(FormatFixed(out, 1.0, -1), -1);
    EXPECT_EQ(FormatFixed(out, -0.009, 2), 5);
    EXPECT_STREQ(out, "-0.01");
}

// Random amounts of every size, and cents near every rounding boundary.
TEST(FormatFixed, MatchesPrintfOnManyValues) {
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int32_t> exponent(-4, 13);
    int32_t mismatches = 0;
    for (int32_t i = 0; i < 200000 && mismatches < 5; ++i) {
        double value = unit(random) * std::pow(10.0, exponent(random));
        if (i % 2 == 1)
            value = std::round(value * 1000.0) / 1000.0 + (i % 3 - 1) * 1e-9;
        for (int32_t decimals = 0; decimals <= 3; ++decimals) {
            char out[32];
            if (FormatFixed(out, value, decimals) >= 0 && out != Printf(value, decimals)) {
                ADD_FAILURE() << Printf(value, 17) << " with " << decimals << ": " << out
                              << " instead of " << Printf(value, decimals);
                ++mismatches;
            }
        }
    }
}

// Pay modes with their own decimals and symbols, for the money texts.
int32_t OwnDecimals(int32_t mode) {
    return mode >= 1 && mode <= 5 ? 1 : 0;
}
int32_t Decimals(int32_t mode) {
    return mode == 5 ? 7 : mode - 1; // mode 5 asks a count out of range
}
int32_t HasSymbol(int32_t mode) {
    return mode == 2 || mode == 6 ? 1 : 0;
}
const char* Symbol(int32_t mode) {
    static const std::string kLong(600, 'E');
    return mode == 2 ? "EUR " : kLong.c_str();
}

class FormatMoneyText : public ::testing::Test {
protected:
    void SetUp() override { SetPaymentModeMoneyHooks({OwnDecimals, Decimals, HasSymbol, Symbol}); }
    void TearDown() override { SetPaymentModeMoneyHooks({}); }
};

// Each money text against the snprintf form it replaced.
TEST_F(FormatMoneyText, SameTextAsPrintf) {
    const char* const kPlain[] = {"%.00f", "%.01f", "%.02f", "%.03f"};
    const char* const kWithSymbol[] = {"%s%.00f", "%s%.01f", "%s%.02f", "%s%.03f"};
    for (double amount : kEdgeValues) {
        for (int32_t mode : {-1, 0, 1, 2, 3, 4, 5, 6}) {
            for (int32_t noSymbol : {0, 1}) {
                SCOPED_TRACE(Printf(amount, 17) + " mode " + std::to_string(mode) +
                             (noSymbol != 0 ? " plain" : " with symbol"));
                const bool own = mode >= 0 && OwnDecimals(mode) != 0;
                const double value = own ? amount : RoundMoney(amount);
                const int32_t d = own ? Decimals(mode) : 2;
                const int32_t index = d >= 0 && d <= 3 ? d : 2;
                const char* symbol = mode >= 0 && HasSymbol(mode) != 0 ? Symbol(mode) : "$";
                char expected[500];
                if (noSymbol != 0)
                    std::snprintf(expected, sizeof expected, kPlain[index], value);
                else
                    std::snprintf(expected, sizeof expected, kWithSymbol[index], symbol, value);
                EXPECT_STREQ(FormatMoney(amount, noSymbol, mode), expected);
            }
        }
    }
}

} // namespace
