/*
 * Checks the small number helpers with tables of inputs and expected results: bounds, bit masks,
 * money rounding and texts, amount parsing, and date and time texts. FormatMoney asks hooks about
 * a payment mode, so its fixture binds functions that read a fixed table. The date tests run on
 * the virtual clock with a zone set per test and take their language from functions that return
 * one shared variable. Hooks and language sources are process-wide and are unbound after each
 * test.
 */
#include "base/Numbers.h"

#include "base/Text.h"
#include "platform/Clock.h"
#include "platform/Headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

TEST(BoundsTest, ClampAndRange) {
    struct Case {
        // With crossed bounds, as in 5, 3, 1, the lower bound wins and the result is 5. Equal
        // bounds leave just that one value.
        int32_t lo, v, hi, clamped;
    } cases[] = {
        {5, 3, 1, 5}, {0, 300, 240, 240}, {0, -4, 9, 0}, {0, 7, 9, 7}, {-3, -3, -3, -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampInt(c.lo, c.v, c.hi), c.clamped) << c.lo << " " << c.v << " " << c.hi;

    // The 16-bit forms look only at the low 16 bits, as signed values.
    EXPECT_EQ(ClampInt16(0, 0x18000, 100), 0);   // 0x8000 is -32768
    EXPECT_EQ(ClampInt16(-10, 0x1FFFF, 10), -1); // 0xFFFF is -1
    // The low 16 bits of 0x10005 are 5, which is above the limit of 3.
    EXPECT_EQ(ClampInt16(0, 0x10005, 3), 3);
    EXPECT_EQ(InRange16(-5, 0xFFFE, 5), 1); // -2
    // Both bounds belong to the range.
    EXPECT_EQ(InRange(1, 1, 1), 1);
    EXPECT_EQ(InRange(1, 0, 1), 0);
    EXPECT_EQ(InRangeDouble(0.0, 0.5, 1.0), 1);
    EXPECT_EQ(InRangeDouble(0.0, 1.0001, 1.0), 0);
}

TEST(BoundsTest, NegationOfAnyInt32) {
    struct Case {
        int32_t v, negated;
    } cases[] = {
        {0, 0},
        {1, -1},
        {-1500, 1500},
        {INT32_MAX, -INT32_MAX},
        {INT32_MIN + 1, INT32_MAX},
        // No int32 holds 2147483648: the two's complement gives the value back.
        {INT32_MIN, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NegateInt32(c.v), c.negated) << c.v;
}

TEST(BitsTest, MasksAndFlags) {
    struct Case {
        // Bits 0 to 31 give their own mask. A number outside that range, such as 32 or -1, gives
        // mask 1 and is not wrapped or refused.
        int32_t n;
        uint32_t mask;
    } cases[] = {{0, 1}, {1, 2}, {5, 32}, {31, 0x80000000u}, {32, 1}, {-1, 1}, {100, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(BitMask(c.n)), c.mask) << c.n;

    // Clearing 0x0FF0 from 0xF0F0 leaves 0xF000; the bits outside the mask stay as they were.
    uint32_t word = 0xF0F0;
    SetBitsU32(0x0FF0, 0, &word);
    EXPECT_EQ(word, 0xF000u);
    SetBitsU32(0x000F, 3, &word); // bit 0 of "on" decides
    EXPECT_EQ(word, 0xF00Fu);
    // The value 2 is not zero but has bit 0 clear, so it switches the bits off.
    SetBitsU32(0x000F, 2, &word);
    EXPECT_EQ(word, 0xF000u);
    uint8_t u8 = 0x81;
    SetBitsU8(0x80, 0, &u8);
    EXPECT_EQ(u8, 0x01);
    int8_t i8 = 0;
    SetBitsI8(0x80, 1, &i8);
    EXPECT_EQ(i8, -128);
    // One common bit is enough: 4 and 6 share bit 2, while 8 and 6 share none.
    EXPECT_EQ(TestBits(4, 6), 1);
    EXPECT_EQ(TestBits(8, 6), 0);
}

TEST(RoundMoneyTest, RoundsHalvesAwayFromZeroFromTheThreshold) {
    // 1.005 is stored slightly below its written value, so plain rounding would give 1.00. The
    // threshold therefore lies just under half a cent: 0.4995 cents still goes down, 0.499951 goes
    // up. Negative amounts mirror the positive ones.
    struct Case {
        double in, out;
    } cases[] = {
        {1.005, 1.01},
        {2.675, 2.68},
        {12.345, 12.35},
        {-12.345, -12.35},
        {0.125, 0.13},
        {-0.125, -0.13},
        {0.004995, 0.0},
        {0.00499951, 0.01},
        {1.234, 1.23},
        {-1.234, -1.23},
        {-0.0001, 0.0},
        {99.999, 100.0},
        {1234567.891, 1234567.89},
        {0.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundMoney(c.in), c.out) << c.in;
    // Tiny negatives give a plain zero, never a signed one.
    EXPECT_FALSE(std::signbit(RoundMoney(-0.0001)));
}

struct FakeMode {
    int32_t ownDecimals;
    int32_t decimals;
    const char* symbol;
};
const FakeMode kModes[] = {
    {0, 0, ""},    // mode 0: defaults
    {1, 0, "EUR"}, // mode 1: no decimals, a symbol
    {1, 3, ""},    // mode 2: three decimals, no symbol
    {1, 1, "Fr"},  // mode 3
    {0, 0, "US"},  // mode 4: a symbol with the default decimals
};
// This and HasSymbol answer 0 for a mode past the table, which makes FormatMoney fall back to its
// defaults.
int32_t HasOwnDecimals(int32_t mode) {
    return mode < 5 ? kModes[mode].ownDecimals : 0;
}
// Reads the table without a check, as GetSymbol does, so it may be asked only after the matching
// Has function said yes. None of the four guards against a negative mode, so -1 must not get this
// far.
int32_t GetDecimals(int32_t mode) {
    return kModes[mode].decimals;
}
int32_t HasSymbol(int32_t mode) {
    return mode < 5 && kModes[mode].symbol[0] != 0 ? 1 : 0;
}
const char* GetSymbol(int32_t mode) {
    return kModes[mode].symbol;
}

class MoneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPaymentModeMoneyHooks({HasOwnDecimals, GetDecimals, HasSymbol, GetSymbol});
    }
    // An empty set of hooks unbinds all four, so a later test does not see the table.
    void TearDown() override { SetPaymentModeMoneyHooks({}); }
};

TEST_F(MoneyTest, FormatsWithTheModesDecimalsAndSymbol) {
    struct Case {
        // Without decimals of its own a mode gets two, after RoundMoney: 9.999 becomes 10.00. With
        // its own, the amount goes to printf as it is: 7.25 lies exactly halfway between 7.2 and
        // 7.3, and the tie goes to the even digit, 7.2. Symbol and decimals are decided
        // separately, so mode 2 pairs "$" with three decimals.
        double amount;
        int32_t noSymbol, payMode;
        const char* text;
    } cases[] = {
        {12.5, 0, -1, "$12.50"},
        {12.5, 1, -1, "12.50"},
        {-3.456, 0, -1, "$-3.46"}, // the minus sign follows the symbol
        {1.005, 1, -1, "1.01"},    // RoundMoney first
        {12.4, 0, 1, "EUR12"},
        {1234.56, 0, 1, "EUR1235"}, // not rounded by RoundMoney, "%.00f" rounds
        {2.0006, 1, 2, "2.001"},    // three decimals, the amount as passed
        {2.5, 0, 2, "$2.500"},      // no symbol of its own: "$"
        {7.25, 0, 3, "Fr7.2"},
        {7.25, 1, 3, "7.2"},
        {9.999, 0, 4, "US10.00"}, // a symbol, the default decimals
        {9.999, 0, 0, "$10.00"},
        {5.0, 0, 77, "$5.00"}, // a mode without a row
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatMoney(c.amount, c.noSymbol, c.payMode), c.text)
            << c.amount << " mode " << c.payMode;
}

TEST_F(MoneyTest, UnboundModesUseTheDefaults) {
    SetPaymentModeMoneyHooks({});
    // Mode 1 has a symbol and no decimals in the table, but with no hooks bound neither is seen.
    EXPECT_STREQ(FormatMoney(12.4, 0, 1), "$12.40");
}

TEST(ParseAmountTest, ReadsFromTheFirstNumberCharacter) {
    struct Case {
        // Reading starts at the first digit, sign or point and stops where the number ends: "1,50"
        // gives 1 because a comma is no decimal point. That start is final, so "--4" fails at its
        // first minus and gives 0. An exponent without digits is ignored, and the result is
        // rounded like money, 12.345 to 12.35.
        const char16_t* text;
        double value;
    } cases[] = {
        {u"$12.345", 12.35}, {u"abc", 0.0},  {u"+5", 5.0},       {u"1,50", 1.0}, {u"-2.5x", -2.5},
        {u".25", 0.25},      {u"", 0.0},     {u"Total: 3", 3.0}, {u"-", 0.0},    {u"1e2", 100.0},
        {u"0x1A", 0.0},      {u"-inf", 0.0}, {u"-nan", 0.0},     {u"-.5", -0.5}, {u"2e", 2.0},
        {u"3e+1x", 30.0},    {u"--4", 0.0},  {u".", 0.0},
    };
    // Only decimal numbers are read: no hexadecimal numbers, infinity or NaN.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_DOUBLE_EQ(ParseAmount(cases[i].text), cases[i].value) << "case " << i;
    EXPECT_DOUBLE_EQ(ParseAmount(nullptr), 0.0);
}

TEST(SignedAmountTest, FixedWidthWithSign) {
    struct Case {
        // The text has ten characters for these amounts: the sign, then zeros up to nine places.
        // The sign is taken after rounding: -0.0001 becomes zero and shows a plus, -0.005 becomes
        // -0.01 and keeps its minus.
        double x;
        const char* text;
    } cases[] = {
        {12.5, "+000012.50"},   {-12.5, "-000012.50"}, {-0.0001, "+000000.00"},
        {-0.005, "-000000.01"}, {0.0, "+000000.00"},   {123456.789, "+123456.79"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatSignedAmount(c.x), c.text) << c.x;
}

// Date and time texts need a known zone; the virtual clock keeps the tests
// from depending on the host's time.
class ClockTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PlatUseHeadless(); }
    // Set again for each test, because some of them switch to another zone on the way.
    void SetUp() override { UseZone("UTC0"); }
    void TearDown() override {
        SetStationLanguageSource(nullptr);
        SetEmployeeLanguageSource(nullptr, nullptr);
    }
    static void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        // setenv alone changes just the environment; tzset makes the C library read TZ again.
        tzset();
    }
};

constexpr int32_t kSaturday5March2011 = 1299315907; // 09:05:07 UTC

// Read by both language functions below. The sources are plain functions, so a test chooses the
// language by setting this before it asks for a text.
int32_t g_language = 0;
int32_t Language() {
    return g_language;
}
int32_t LoggedIn() {
    return 1;
}
int32_t EmployeeLanguage(int32_t) {
    return g_language;
}

TEST_F(ClockTest, ValidTimes) {
    struct Case {
        // Both ends of the range, 400000000 and 2147000000, are valid themselves.
        int32_t t, valid;
    } cases[] = {{399999999, 0}, {400000000, 1}, {2147000000, 1}, {2147000001, 0}, {-5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(IsValidTime(c.t), c.valid) << c.t;
    // The low 32 bits are kept and read as signed: 0x100000005 gives 5 and 0xFFFFFFFF gives -1.
    EXPECT_EQ(DateToSeconds(0x100000005LL), 5);
    EXPECT_EQ(DateToSeconds(0xFFFFFFFFLL), -1);
}

TEST_F(ClockTest, DateTextsInBothLanguages) {
    struct Case {
        // Language 0 is French with the day first, 1 is English with the month first. The short
        // form is day/month in both, the month padded to two digits and the year, when asked for,
        // cut to two.
        int32_t language, longForm, withYear, withWeekday;
        const char* text;
    } cases[] = {
        {0, 0, 0, 0, "5/03"},
        {1, 0, 1, 0, "5/03/11"},
        {1, 1, 1, 1, "Sat., March 5 2011"},
        {0, 1, 1, 1, "Sam., 5 Mars 2011"},
        {0, 1, 0, 0, "5 Mars"},
        {1, 1, 0, 0, "March 5"},
        {1, 1, 0, 1, "Sat., March 5"},
        {0, 1, 1, 0, "5 Mars 2011"},
        // A language with no names: French word order, empty names.
        {2, 1, 1, 1, ", 5  2011"},
    };
    SetStationLanguageSource(Language);
    for (const Case& c : cases) {
        g_language = c.language;
        EXPECT_STREQ(FormatDate(kSaturday5March2011, c.longForm, c.withYear, c.withWeekday, 0),
                     c.text)
            << "language " << c.language;
    }
}

TEST_F(ClockTest, DateTextTakesTheUserLanguageWhenAsked) {
    SetStationLanguageSource(nullptr); // station French
    // The last argument of FormatDate chooses the source: 1 asks for the employee's language, here
    // English, and 0 stays with the station, which is French without a source.
    SetEmployeeLanguageSource(LoggedIn, EmployeeLanguage);
    g_language = 1;
    EXPECT_STREQ(FormatDate(kSaturday5March2011, 1, 0, 0, 1), "March 5");
    EXPECT_STREQ(FormatDate(kSaturday5March2011, 1, 0, 0, 0), "5 Mars");
    // The employee's language can lack names too, and then weekday and month are empty while the
    // separators remain.
    g_language = 2;
    EXPECT_STREQ(FormatDate(kSaturday5March2011, 1, 0, 1, 1), ", 5 ");
}

TEST_F(ClockTest, TimeTextsAndInvalidTimes) {
    // The hour has no leading zero, minutes and seconds do.
    EXPECT_STREQ(FormatTime(kSaturday5March2011, 0), "9:05");
    EXPECT_STREQ(FormatTime(kSaturday5March2011, 1), "9:05:07");
    EXPECT_STREQ(FormatTime(kSaturday5March2011 + 3 * 3600, 0), "12:05");
    EXPECT_STREQ(FormatTime(399999999, 1), "");
    EXPECT_STREQ(FormatDate(399999999, 1, 1, 1, 0), "");
    EXPECT_EQ(GetTimeSecond(kSaturday5March2011), 7);
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    // New York is five hours behind UTC on this date, since daylight time begins only on the
    // second Sunday of March. The date stays the same, as 4:05 is still 5 March.
    EXPECT_STREQ(FormatTime(kSaturday5March2011, 0), "4:05");
    EXPECT_STREQ(FormatDate(kSaturday5March2011, 0, 0, 0, 0), "5/03");
}

TEST_F(ClockTest, MidnightOfTheLocalDate) {
    // The part taken off is the time of day, 9 hours and 307 seconds, that is 5 minutes and 7
    // seconds.
    EXPECT_EQ(TruncateToMidnight(kSaturday5March2011), kSaturday5March2011 - (9 * 3600 + 307));
    // 17 is outside the valid times and comes back unchanged.
    EXPECT_EQ(TruncateToMidnight(17), 17);
    // The day daylight time begins: local midnight is still standard time.
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    // The two values are 36000 seconds apart, 10 hours and not 11, because one hour was skipped
    // that night. Subtracting the clock reading would land an hour too early.
    EXPECT_EQ(TruncateToMidnight(1300028400), 1299992400); // 11:00 EDT -> 00:00 EST
    // 01:00 UTC on 5 March is still 4 March in New York.
    EXPECT_EQ(TruncateToMidnight(1299286800), 1299214800);
}

TEST_F(ClockTest, ServerTimeSetsTheDeviceClock) {
    EXPECT_EQ(SetClockFromServer(kSaturday5March2011), 1);
    EXPECT_EQ(GetNowSeconds(), kSaturday5March2011);
    // Moves the virtual clock by 2.5 seconds; whole seconds are counted, so 2 are seen.
    PlatSleep(2500);
    EXPECT_EQ(GetNowSeconds(), kSaturday5March2011 + 2);
    // 12 is no valid time: the call gives 0 and leaves the clock as it was set before.
    EXPECT_EQ(SetClockFromServer(12), 0);
    EXPECT_EQ(GetNowSeconds(), kSaturday5March2011 + 2);
}

} // namespace
