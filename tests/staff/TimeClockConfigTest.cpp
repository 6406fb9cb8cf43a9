// The time-clock settings: every accessor at its byte, the rounding of punch
// times in local time (daylight-change days included) and the clock-in check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "StaffTestSupport.h"
#include "link/ServerLink.h"
#include "platform/Clock.h"
#include "widgets/CalendarFields.h"

namespace {

// Runs the test body under Paris time and puts the zone back after.
class ParisTime : public ::testing::Test {
protected:
    // The value is copied into a string before setenv runs, because the pointer from getenv may no
    // longer hold the old text afterwards. m_hadTz keeps an unset TZ apart from an empty one.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_savedTz = tz != nullptr ? tz : "";
        m_hadTz = tz != nullptr;
        setenv("TZ", "Europe/Paris", 1);
        // The C library takes over a changed TZ when tzset runs; without it, local conversions
        // could go on in the previous zone.
        tzset();
    }
    void TearDown() override {
        // A variable that was unset has to be removed again: an empty TZ is still a setting and
        // does not mean the system's default zone.
        if (m_hadTz)
            setenv("TZ", m_savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static int32_t Local(int y, int mo, int d, int h, int mi, int s = 0) {
        return static_cast<int32_t>(MakeLocalTime(y, mo, d, h, mi, s));
    }
    static int32_t Utc(int y, int mo, int d, int h, int mi) {
        // timegm ignores TZ, so this can name either pass of the hour that occurs twice in
        // October, which local fields alone cannot. tm counts years from 1900 and months from 0,
        // hence the two subtractions.
        std::tm fields{};
        fields.tm_year = y - 1900;
        fields.tm_mon = mo - 1;
        fields.tm_mday = d;
        fields.tm_hour = h;
        fields.tm_min = mi;
        return static_cast<int32_t>(timegm(&fields));
    }

private:
    std::string m_savedTz;
    bool m_hadTz = false;
};

using Accessor = std::function<int32_t(const CTimeClockConfig&)>;
// Expands to two initialisers, the accessor's name as text and a lambda that calls it, which fill
// the first two members of a Row. The text labels failures and also singles out UsesPunchScreen in
// the zero check.
#define A(name) #name, [](const CTimeClockConfig& c) { return c.name(); }

TEST(TimeClockConfig, EveryAccessorReadsItsByte) {
    struct Row {
        const char* name;
        Accessor read;
        int32_t offset;
        // Stored as one byte, so -5 becomes 0xFB. The expected 0 shows that the accessor reads the
        // byte as signed and stops at zero; read as unsigned it would give 251 minutes.
        int32_t value;
        int32_t expected;
    };
    // Windows, limits and graces are stored in minutes and read in seconds, so 10 gives 600; the
    // maximum shift is stored in hours, so 12 gives 43200. Byte 30 serves several accessors: with
    // 2 in it AsksEditReason is 0, while AsksPunchChangeReason returns the 2 itself. Bytes 42 and
    // 52 to 54 are tested by bit.
    const Row rows[] = {
        {A(IsPunchRequired), 16, 1, 1},
        {A(IsPunchRequired), 16, 2, 0},
        {A(AllowsBreaks), 52, 0x01, 1},
        {A(AllowsMealCharges), 53, 0x01, 1},
        {A(AllowsCashAdvances), 54, 0x01, 1},
        {A(ShowsMessages), 42, 0x08, 1},
        {A(UsesPunchScreen), 36, 1, 0},
        {A(UsesPunchScreen), 36, 2, 1},
        {A(AsksJobAtPunchIn), 15, 1, 1},
        {A(ShowsTimeCardButton), 42, 0x01, 1},
        {A(AsksEditReason), 30, 1, 1},
        {A(AsksEditReason), 30, 2, 0},
        {A(IsOption30), 30, 1, 1},
        {A(AsksPunchChangeReason), 30, 2, 2},
        {A(PrintsInventoryAfterPunch), 18, 1, 1},
        {A(GetPunchInSnapWindow), 31, 10, 600},
        {A(GetPunchInSnapWindow), 31, -5, 0},
        {A(GetPunchOutSnapWindow), 41, 3, 180},
        {A(GetEarlyPunchInLimit), 28, 30, 1800},
        {A(GetLatePunchInGrace), 32, 7, 420},
        {A(GetLatePunchOutGrace), 43, 2, 120},
        {A(GetEarlyPunchOutGrace), 57, 1, 60},
        {A(GetMaxShiftLength), 27, 12, 43200},
        {A(GetMaxShiftLength), 27, -1, 0},
        {A(ConfirmsLatePunchOut), 42, 0x80, 1},
        {A(AsksUnscheduledReason), 44, 3, 3},
        {A(AsksLongShiftReason), 45, 1, 1},
        {A(PrintsPunchReceipt), 13, 1, 1},
        {A(PrintsPunchReceipt), 13, -1, 0},
        {A(PrintsCumulative), 13, 2, 1},
        {A(PrintsCumulative), 13, 1, 0},
        {A(PrintsTwoCopies), 42, 0x04, 1},
        {A(PrintsCashAdvance), 42, 0x10, 1},
        {A(PrintsMealCharge), 42, 0x20, 1},
        {A(PrintsBreaks), 42, 0x40, 1},
        {A(AllowsPunchTimeChange), 14, 1, 1},
        {A(IsOption17), 17, 1, 1},
        {A(IsOption26), 26, 1, 1},
        {A(IsOption26), 26, 2, 0},
        {A(GetRoundingRule), 29, 4, 4},
    };
    CTimeClockConfig config;
    EXPECT_EQ(config.GetDataSize(), 243);
    for (const Row& row : rows) {
        // Clearing the record for each row keeps the byte of the row before from leaking in, so
        // both readings depend on a single byte at most.
        std::memset(config.GetData(), 0, 243);
        const int32_t zero = row.read(config);
        config.GetData()[row.offset] = static_cast<uint8_t>(row.value);
        EXPECT_EQ(row.read(config), row.expected) << row.name << " byte " << row.offset;
        // A zeroed record turns every feature off, except the punch screen.
        EXPECT_EQ(zero, std::string(row.name) == "UsesPunchScreen" ? 1 : 0) << row.name;
    }
    struct Step {
        int8_t rule;
        int32_t step;
    };
    // Odd rules from 1 to 5 work in steps of 5 minutes and even ones from 2 to 6 in steps of 15.
    // Rules outside 1 to 6, negative ones included, fall back to whole minutes.
    for (const Step s : {Step{0, 60}, Step{1, 300}, Step{2, 900}, Step{3, 300}, Step{4, 900},
                         Step{5, 300}, Step{6, 900}, Step{7, 60}, Step{-1, 60}}) {
        config.GetData()[29] = static_cast<uint8_t>(s.rule);
        EXPECT_EQ(config.GetMinuteStep(), s.step) << int(s.rule);
    }
}

TEST_F(ParisTime, PunchTimesAreRoundedInLocalTime) {
    struct Case {
        int8_t rule;
        int32_t punchIn;
        int h, mi, s; // on 15 June 2026
        int eh, emi;  // expected, same day unless nextDay
        bool nextDay;
    };
    // Rules 1 and 2 go to the nearest step: 10:02:59 falls back to 10:00 and 10:03 moves up to
    // 10:05. Rules 3 and 4 go up for both kinds of punch. Rules 5 and 6 move a punch-in up and a
    // punch-out down, so 10:04 becomes 10:05 or 10:00. Seconds are dropped first, which is why
    // 10:00:59 under rule 3 stays at 10:00.
    const Case cases[] = {
        {0, 1, 10, 0, 45, 10, 0, false},  {9, 1, 10, 7, 30, 10, 7, false},
        {-2, 0, 10, 7, 30, 10, 7, false}, {1, 1, 10, 2, 59, 10, 0, false},
        {1, 1, 10, 3, 0, 10, 5, false},   {1, 0, 10, 57, 59, 10, 55, false},
        {1, 1, 10, 58, 0, 11, 0, false},  {1, 1, 23, 58, 0, 0, 0, true},
        {2, 1, 10, 7, 0, 10, 0, false},   {2, 1, 10, 8, 0, 10, 15, false},
        {2, 1, 10, 52, 0, 10, 45, false}, {2, 1, 10, 53, 0, 11, 0, false},
        {3, 1, 10, 0, 59, 10, 0, false},  {3, 1, 10, 1, 0, 10, 5, false},
        {3, 0, 10, 55, 0, 10, 55, false}, {3, 0, 10, 56, 0, 11, 0, false},
        {4, 1, 10, 0, 0, 10, 0, false},   {4, 1, 10, 1, 0, 10, 15, false},
        {4, 1, 10, 45, 0, 10, 45, false}, {4, 1, 10, 46, 0, 11, 0, false},
        {4, 0, 23, 50, 0, 0, 0, true},    {5, 1, 10, 4, 0, 10, 5, false},
        {5, 0, 10, 4, 0, 10, 0, false},   {5, 0, 10, 59, 59, 10, 55, false},
        {5, 1, 10, 56, 0, 11, 0, false},  {6, 1, 10, 16, 0, 10, 30, false},
        {6, 0, 10, 29, 0, 10, 15, false}, {6, 0, 10, 59, 0, 10, 45, false},
        {6, 1, 10, 46, 0, 11, 0, false},
    };
    CTimeClockConfig config;
    for (const Case& c : cases) {
        config.GetData()[29] = static_cast<uint8_t>(c.rule);
        // The expected time is built from its own date, so 23:58 rounded up must land on 00:00 of
        // the 16th and not on the midnight that began the 15th.
        const int32_t expected = Local(2026, 6, c.nextDay ? 16 : 15, c.eh, c.emi);
        EXPECT_EQ(config.RoundPunchTime(Local(2026, 6, 15, c.h, c.mi, c.s), c.punchIn), expected)
            << "rule " << int(c.rule) << " at " << c.h << ":" << c.mi << ":" << c.s;
    }
    // Invalid times are returned as given.
    config.GetData()[29] = 1;
    // Rule 1 would move both values if they were accepted: 100 is 01:01:40 in Paris and would
    // become 0, and 2147483000 lies 200 seconds past a five-minute step.
    EXPECT_EQ(config.RoundPunchTime(100, 1), 100);
    EXPECT_EQ(config.RoundPunchTime(2147483000, 1), 2147483000);
}

TEST_F(ParisTime, RoundingOnTheDaylightChangeDays) {
    CTimeClockConfig config;
    struct Case {
        int8_t rule;
        int32_t actual;   // UTC
        int32_t expected; // UTC
    };
    // Both sides are in UTC because a local 02:xx is missing in March and ambiguous in October. In
    // the first October case a plain conversion of the rounded local hour could pick 02:00 UTC,
    // one hour too late; the right result is two minutes after the punch.
    const Case cases[] = {
        // 29 March 2026: 02:00 CET becomes 03:00 CEST (01:00 UTC).
        {1, Utc(2026, 3, 29, 0, 58), Utc(2026, 3, 29, 1, 0)},   // 01:58 CET -> 03:00 CEST
        {2, Utc(2026, 3, 29, 1, 5), Utc(2026, 3, 29, 1, 0)},    // 03:05 CEST -> 03:00 CEST
        {4, Utc(2026, 3, 28, 22, 50), Utc(2026, 3, 28, 23, 0)}, // 23:50 -> 00:00 of the 29th
        // 25 October 2026: 03:00 CEST becomes 02:00 CET (01:00 UTC); 02:xx occurs twice.
        {1, Utc(2026, 10, 25, 0, 58), Utc(2026, 10, 25, 1, 0)},   // first 02:58 -> second 02:00
        {1, Utc(2026, 10, 25, 1, 58), Utc(2026, 10, 25, 2, 0)},   // second 02:58 -> 03:00 CET
        {2, Utc(2026, 10, 25, 1, 52), Utc(2026, 10, 25, 1, 45)},  // second 02:52 -> second 02:45
        {2, Utc(2026, 10, 25, 0, 52), Utc(2026, 10, 25, 0, 45)},  // first 02:52 -> first 02:45
        {4, Utc(2026, 10, 24, 21, 50), Utc(2026, 10, 24, 22, 0)}, // 23:50 CEST -> 00:00 CEST
    };
    for (const Case& c : cases) {
        config.GetData()[29] = static_cast<uint8_t>(c.rule);
        EXPECT_EQ(config.RoundPunchTime(c.actual, 1), c.expected)
            << "rule " << int(c.rule) << " at " << c.actual;
    }
}

class ClockIn : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEmployees();
        PutEmployee(g_employeeTable, 3, "Ana", "1003", "", 2);
        // The current employee matters for the -99 check below, which expects the same answer as
        // employee 3 gets.
        g_employeeTable.SetCurrent(3);
    }
    void TearDown() override { ResetEmployees(); }
    // As a member of the fixture it is constructed before SetUp and destroyed after TearDown, so
    // it spans the whole test.
    ConfigRecordsGuard config;
};

TEST_F(ClockIn, EmployeeMustBeClockedInOnlyWhenEverythingAsksIt) {
    const std::vector<uint8_t> out = AccessBlock({});
    const std::vector<uint8_t> in = AccessBlock({{3, 0x01}});
    g_employeeTable.SetAccessStates(out.data());
    // Punching not required: everybody works.
    EXPECT_EQ(g_timeClockConfig.CheckClockIn(0, 3), 1);
    // Byte 16 set to 1 is what IsPunchRequired reads as yes. From here on the access state decides
    // for employee 3, while 200 and 250, which the fixture never fills in, are let through.
    g_timeClockConfig.GetData()[16] = 1;
    EXPECT_EQ(g_timeClockConfig.CheckClockIn(0, 3), 0);
    EXPECT_EQ(g_timeClockConfig.CheckClockIn(0, -99), 0);
    EXPECT_EQ(g_timeClockConfig.CheckClockIn(0, 200), 1);
    EXPECT_EQ(g_timeClockConfig.CheckClockIn(1, 250), 1);
    g_employeeTable.SetAccessStates(in.data());
    EXPECT_EQ(g_timeClockConfig.CheckClockIn(0, 3), 1);
    // A profile that exempts him.
    g_employeeTable.SetAccessStates(out.data());
    // Profile 2 is the one given to the employee in SetUp. The block still shows him clocked out,
    // so the changed answer comes from the profile alone.
    g_employeeTable.GetProfileTable().At(2).SetInt8(80, 1);
    EXPECT_EQ(g_timeClockConfig.CheckClockIn(0, 3), 1);
}

TEST_F(ClockIn, FailedRefreshGoesOnWithTheLastBlock) {
    g_timeClockConfig.GetData()[16] = 1;
    // With a link present the refresh might succeed and replace the block, and the test would no
    // longer cover the failing path.
    ASSERT_EQ(g_serverLink, nullptr);
    const std::vector<uint8_t> out = AccessBlock({});
    g_employeeTable.SetAccessStates(out.data());
    // Older than 5 s: the refresh is tried and fails (no link).
    PlatSetUtcMillis(PlatGetUtcMillis() + 10000);
    EXPECT_EQ(g_timeClockConfig.CheckClockIn(1, 3), 0);
    const std::vector<uint8_t> in = AccessBlock({{3, 0x01}});
    g_employeeTable.SetAccessStates(in.data());
    // The clock moves on again so that the second block is old too. The two answers, 0 and then 1,
    // show that a failed refresh neither locks out nor admits anybody by itself.
    PlatSetUtcMillis(PlatGetUtcMillis() + 10000);
    EXPECT_EQ(g_timeClockConfig.CheckClockIn(1, 3), 1);
}

} // namespace
