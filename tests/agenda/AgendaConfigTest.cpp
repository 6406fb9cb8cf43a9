// The agenda configuration against its bytes: the options and their
// values, the period starts on the local calendar, the golf starts, courses,
// levels, day parts and price levels.
#include <gtest/gtest.h>

#include "agenda/AgendaConfig.h"
#include "base/Numbers.h"
#include "data/CommerceSetup.h"
#include "platform/Clock.h"
#include "staff/EmployeeTable.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Writes raw bytes at fixed offsets into one configuration object and checks what its getters make
// of them: scaling, clamping, sign, defaults and field ends. Each test starts from a new fixture,
// so bytes set in one test do not reach the next, while the time zone and the global employee
// table are shared by the process and have to be put back. The byte writers check no bounds, so an
// offset must lie inside the record. Within a test the order of writes matters, since later checks
// build on bytes set earlier.
class AgendaConfigTest : public ::testing::Test {
protected:
    void Set(int offset, int value) { m_config.GetData()[offset] = static_cast<uint8_t>(value); }
    // Copied with memcpy because a field may start at an odd offset, as the capacity at 865 does,
    // where a direct 16-bit store would be misaligned.
    void Set16(int offset, int16_t value) { std::memcpy(m_config.GetData() + offset, &value, 2); }
    // No terminator is written: a text ends at the zero bytes already in its field, so a shorter
    // text put over a longer one would keep the old tail.
    void Text(int offset, const char* text) {
        std::memcpy(m_config.GetData() + offset, text, std::strlen(text));
    }
    void Clear() { std::memset(m_config.GetData(), 0, CAgendaConfig::kSize); }
    CAgendaConfig m_config;
};

// Runs under the Paris time zone and restores the one before.
class ParisTime {
public:
    ParisTime() {
        const char* tz = std::getenv("TZ");
        m_had = tz != nullptr;
        // The value is copied because the pointer from getenv may no longer hold it once setenv
        // has changed the variable.
        if (m_had)
            m_saved = tz;
        setenv("TZ", "Europe/Paris", 1);
        // The C library takes up the changed variable here; local time conversions could otherwise
        // go on using the zone read before.
        tzset();
    }
    ~ParisTime() {
        // A variable that was not set is removed again rather than set to an empty text, which the
        // C library does not treat as the same thing.
        if (m_had)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_saved;
};

// Local wall-clock time of the day.
int32_t Local(int year, int month, int day, int hour, int minute) {
    // Fields not filled in below stay zero, seconds among them, so the result falls on the full
    // minute and can be compared exactly with a period start.
    PlatCalendar c{};
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    return static_cast<int32_t>(PlatLocalToUtcSeconds(c));
}

} // namespace

TEST_F(AgendaConfigTest, ZeroRecordSwitchesEverythingOff) {
    EXPECT_EQ(m_config.GetDataSize(), 1270);
    EXPECT_FALSE(m_config.IsTableReservationOn());
    EXPECT_FALSE(m_config.IsGolfReservationOn());
    EXPECT_FALSE(m_config.IsRoomReservationOn());
    EXPECT_FALSE(m_config.IsDepositLookupOn());
    for (int32_t p = 0; p < 40; ++p)
        EXPECT_EQ(m_config.GetPeriodLength(p), 0);
    // Zero bytes do not mean zero here: players and courses are stored less one, so 0 reads as 1,
    // a period capacity of 0 means unlimited (29999), and the day part count does not fall below
    // 1.
    EXPECT_EQ(m_config.GetStartCapacity(0), 1);
    EXPECT_EQ(m_config.GetPeriodCapacity(0), 29999);
    EXPECT_EQ(m_config.GetCourseCount(), 1);
    EXPECT_EQ(m_config.GetDayPartCount(), 1);
    EXPECT_EQ(m_config.GetLevelCount(), 0);
    EXPECT_EQ(m_config.GetDefaultPriceLevel(), 0);
    EXPECT_EQ(m_config.IsBeyondMarkLimit(1000), 0);
    EXPECT_TRUE(m_config.AlwaysOffersDeposit());
    EXPECT_EQ(m_config.GetTablePlanNumber(), 0);
    EXPECT_EQ(m_config.GetPickedStart(), 0);
    EXPECT_EQ(m_config.GetPickedValue(), 0.0f);
}

TEST_F(AgendaConfigTest, OptionsReadTheirBytes) {
    struct Case {
        const char* name;
        int offset;
        int value;
        bool (*test)(const CAgendaConfig&);
        bool expected;
    };
    using C = const CAgendaConfig&;
    // Byte 150 is a set of bits, 1 tables, 2 golf and 4 rooms, so 6 leaves tables off and 3 leaves
    // rooms off. Byte 146 is a choice instead: 1 is automatic, but 3, which has the same low bit,
    // is not. Byte 359 works in reverse, a 1 ending the offer that a zero record makes.
    const Case cases[] = {
        {"tables", 150, 1, [](C c) { return c.IsTableReservationOn(); }, true},
        {"tables off", 150, 6, [](C c) { return c.IsTableReservationOn(); }, false},
        {"golf", 150, 2, [](C c) { return c.IsGolfReservationOn(); }, true},
        {"rooms", 150, 4, [](C c) { return c.IsRoomReservationOn(); }, true},
        {"rooms off", 150, 3, [](C c) { return c.IsRoomReservationOn(); }, false},
        {"lookup on", 146, 2, [](C c) { return c.IsDepositLookupOn(); }, true},
        {"lookup automatic", 146, 1, [](C c) { return c.IsDepositLookupAutomatic(); }, true},
        {"lookup not automatic", 146, 3, [](C c) { return c.IsDepositLookupAutomatic(); }, false},
        {"lookup members", 146, 3, [](C c) { return c.IsDepositLookupForMembers(); }, true},
        {"deposit within a day", 149, 5, [](C c) { return c.IsDepositLimitedToOneDay(); }, true},
        {"key as text", 152, 1, [](C c) { return c.IsKeyTypedAsText(); }, true},
        {"key on keypad", 152, 2, [](C c) { return c.IsKeyTypedAsText(); }, false},
        {"member lookup", 113, 1, [](C c) { return c.IsMemberLookupOn(); }, true},
        {"member no write-back", 113, 1, [](C c) { return c.IsMemberWriteBackOn(); }, false},
        {"member write-back", 113, 2, [](C c) { return c.IsMemberWriteBackOn(); }, true},
        {"birth date picked", 862, 1, [](C c) { return c.IsBirthDatePicked(); }, true},
        {"birth date typed", 862, 2, [](C c) { return c.IsBirthDatePicked(); }, false},
        {"deposit only when held", 359, 1, [](C c) { return c.AlwaysOffersDeposit(); }, false},
        {"ticket", 145, 1, [](C c) { return c.PrintsTicketOnCreate(); }, true},
        {"no ticket", 145, 2, [](C c) { return c.PrintsTicketOnCreate(); }, false},
        {"periods list", 106, 1, [](C c) { return c.HasReservationsListButton(0); }, true},
        {"periods list 2", 106, 2, [](C c) { return c.HasReservationsListButton(0); }, false},
        {"golf list", 867, 1, [](C c) { return c.HasReservationsListButton(1); }, true},
        {"no room list", 867, 1, [](C c) { return c.HasReservationsListButton(2); }, false},
        {"places carried", 360, 9, [](C c) { return c.ArePlacesCarriedOver(); }, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the answer comes from this one byte with the rest of the
        // record at zero.
        Clear();
        Set(c.offset, c.value);
        EXPECT_EQ(c.test(m_config), c.expected) << c.name;
    }
    // Values handed on as they are.
    Clear();
    Set(109, 3);
    Set(61, 4);
    Set(62, 5);
    Set(63, 6);
    Set(148, 2);
    Set(108, 45);
    Set16(64, -20);
    // The stored number comes back and not a plain 1, so a caller that compares with 1 would miss
    // a setting of 3.
    EXPECT_EQ(m_config.IsConfirmationOn(), 3);
    EXPECT_EQ(m_config.AsksParticipant(), 4);
    EXPECT_EQ(m_config.AsksLanguage(), 5);
    EXPECT_EQ(m_config.AsksOtherPlayers(), 6);
    EXPECT_EQ(m_config.GetDisplayDateKind(), 2);
    // Byte 108 serves argument 0; argument 1 does not pick up its 45 minutes.
    EXPECT_EQ(m_config.GetLookBackMinutes(0), 45);
    EXPECT_EQ(m_config.GetLookBackMinutes(1), 0);
    EXPECT_EQ(m_config.GetOverlapMinutes(), -20);
    // The mark limit: only minutes above a non-zero limit.
    Set(107, 30);
    EXPECT_EQ(m_config.IsBeyondMarkLimit(30), 0);
    EXPECT_EQ(m_config.IsBeyondMarkLimit(31), 1);
    Set(107, 200);
    EXPECT_EQ(m_config.IsBeyondMarkLimit(201), 1);
    // Persons per period: one capacity for every period, 29999 below 1.
    Set16(865, 12);
    EXPECT_EQ(m_config.GetPeriodCapacity(0), 12);
    EXPECT_EQ(m_config.GetPeriodCapacity(77), 12);
    Set16(865, -4);
    EXPECT_EQ(m_config.GetPeriodCapacity(3), 29999);
}

TEST_F(AgendaConfigTest, TablePlanNumberIsTheEmployeesPlanPlusOne) {
    // The plan is taken from the current employee, so one must be chosen before the getter is
    // called. A stored plan of 2 gives 3, and byte 868 has to be 1 for that: with 2 the answer is
    // 0.
    g_employeeTable.SetCurrent(4);
    g_employeeTable.GetEmployee(4).SetInt8(EmployeeRecord::kFloorPlan, 2);
    Set(868, 2);
    EXPECT_EQ(m_config.GetTablePlanNumber(), 0);
    Set(868, 1);
    EXPECT_EQ(m_config.GetTablePlanNumber(), 3);
    // The employee table is global, so the plan and the current employee are reset for the tests
    // that run after this one.
    g_employeeTable.GetEmployee(4).SetInt8(EmployeeRecord::kFloorPlan, 0);
    g_employeeTable.ClearCurrent();
}

TEST_F(AgendaConfigTest, PeriodStartsOnTheLocalCalendarDay) {
    ParisTime paris;
    // Periods 60, closed 30, unused, 120, 60, 127, then 1,400 minutes. No
    // start falls in the hour that the spring change skips.
    Set(66 + 0, 60);
    // A negative length marks a closed period. Its 30 minutes still move the later ones on: 60 +
    // 30 puts period 3 at minute 90, which is 01:30.
    Set(66 + 1, static_cast<uint8_t>(-30));
    Set(66 + 3, 120);
    Set(66 + 4, 60);
    Set(66 + 5, 127);
    for (int32_t p = 6; p < 20; ++p)
        Set(66 + p, 100);
    // Period 39 needs a length of its own, since a period of length 0 gives the day back instead
    // of a start.
    Set(66 + 39, 5);
    struct Day {
        const char* name;
        int month;
        int day;
    };
    // An ordinary day and both daylight-change days of 2026.
    const Day days[] = {{"ordinary", 6, 10}, {"spring forward", 3, 29}, {"fall back", 10, 25}};
    struct Case {
        int32_t period;
        int hour;
        int minute;
    };
    // Starts add up the lengths before them: period 5 is at 90 + 120 + 60 = 270 minutes (04:30)
    // and period 6 at 270 + 127 = 397 (06:37). Period 39 would be at 397 + 1400 = 1797, past the
    // end of the day, and is held at 1439.
    const Case cases[] = {
        {0, 0, 0},    {1, 1, 0},  {3, 1, 30},               // the closed period's length counts
        {4, 3, 30},   {5, 4, 30}, {6, 6, 37}, {39, 23, 59}, // capped at the last minute of the day
        {45, 23, 59},                                       // periods are clamped into 0..39
    };
    for (const Day& d : days) {
        SCOPED_TRACE(d.name);
        // Any moment of the day may be passed in; noon lies well clear of the hour that changes.
        const int32_t noon = Local(2026, d.month, d.day, 12, 0);
        for (const Case& c : cases) {
            int32_t start = m_config.GetPeriodStartTime(noon, c.period);
            PlatCalendar local{};
            // Stops the test when the conversion fails, as the checks below would otherwise read a
            // calendar that was not filled in.
            ASSERT_TRUE(PlatUtcSecondsToLocal(start, &local));
            EXPECT_EQ(local.day, d.day) << "period " << c.period;
            EXPECT_EQ(local.hour * 60 + local.minute, c.hour * 60 + c.minute)
                << "period " << c.period;
            EXPECT_EQ(local.second, 0);
            EXPECT_EQ(start, Local(2026, d.month, d.day, c.hour, c.minute));
        }
    }
    // On the daylight-change days the wall clock, not the seconds since
    // midnight, places the start: 04:30 is 3.5 h after midnight in spring
    // and 5.5 h after it in autumn.
    const int32_t spring = Local(2026, 3, 29, 12, 0);
    const int32_t autumn = Local(2026, 10, 25, 12, 0);
    EXPECT_EQ(m_config.GetPeriodStartTime(spring, 5) - TruncateToMidnight(spring), 3 * 3600 + 1800);
    EXPECT_EQ(m_config.GetPeriodStartTime(autumn, 5) - TruncateToMidnight(autumn), 5 * 3600 + 1800);
    // An unused period and a day that is not a valid time give the day back.
    EXPECT_EQ(m_config.GetPeriodStartTime(spring, 2), spring);
    // Periods 0 and 1 both have lengths, so it is the day and not the period that is turned down
    // here.
    EXPECT_EQ(m_config.GetPeriodStartTime(399999999, 0), 399999999);
    EXPECT_EQ(m_config.GetPeriodStartTime(-5, 1), -5);
}

TEST_F(AgendaConfigTest, GolfStartsCapacitiesAndTexts) {
    Set16(154 + 0, 0);
    // Start times are minutes since midnight, two bytes for each start: 485 reads as 8:05, with a
    // space in place of the leading zero. A time of 0 means the start is not defined.
    Set16(154 + 2 * 1, 8 * 60 + 5);
    Set16(154 + 2 * 99, 17 * 60 + 40);
    Set(361 + 1, 'B');
    // 64000 does not fit a signed 16-bit field and is stored as -1536; the getter must read it as
    // unsigned to give 64000 back. The colour byte below is the opposite case, 255 being read as
    // -1.
    Set16(461 + 2 * 99, static_cast<int16_t>(64000));
    Set(762 + 99, static_cast<uint8_t>(-1));
    EXPECT_FALSE(m_config.IsStartDefined(0));
    EXPECT_TRUE(m_config.IsStartDefined(1));
    EXPECT_TRUE(m_config.IsStartDefined(99));
    // Numbers outside 0..99 are not defined starts, yet the time and colour getters clamp them:
    // 150 and 200 both read start 99.
    EXPECT_FALSE(m_config.IsStartDefined(100));
    EXPECT_FALSE(m_config.IsStartDefined(-1));
    EXPECT_EQ(std::string(m_config.FormatStartTime(1)), " 8H05");
    EXPECT_EQ(std::string(m_config.FormatStartTime(150)), "17H40");
    EXPECT_EQ(std::string(m_config.GetStartLetter(1)), "B");
    EXPECT_EQ(std::string(m_config.GetStartLetter(0)), "");
    EXPECT_EQ(m_config.GetGreenFeeItem(99), 64000);
    EXPECT_EQ(m_config.GetStartColour(200), -1);

    struct Case {
        int players;
        int ownPlayers;
        int32_t capacity;
    };
    // Byte 153 holds the players less one for all starts, so 3 gives 4 whatever the start's own
    // byte says. 254 means unlimited, and 255 hands over to the start's own byte, where 5 gives 6
    // and 255 is unlimited again.
    const Case cases[] = {
        {0, 0, 1}, {3, 9, 4}, {253, 0, 254}, {254, 0, 29999}, {255, 5, 6}, {255, 255, 29999},
    };
    for (const Case& c : cases) {
        Set(153, c.players);
        Set(662 + 7, c.ownPlayers);
        EXPECT_EQ(m_config.GetStartCapacity(7), c.capacity) << c.players << " " << c.ownPlayers;
    }

    // Courses: the count byte is the count less one, clamped to 0..5.
    const char* courses[] = {"Les Pins", "La Riviere", "Le Lac", "Trou", "Cinq", "Six"};
    for (int i = 0; i < 6; ++i)
        Text(870 + 15 * i, courses[i]);
    Set(869, 1);
    EXPECT_EQ(m_config.GetCourseCount(), 2);
    EXPECT_EQ(std::string(m_config.GetCourseName(1)), "La Riviere");
    // Le Lac is stored in the third field, but a count of 2 ends the list before it, so its name
    // is not given out.
    EXPECT_EQ(std::string(m_config.GetCourseName(2)), "");
    EXPECT_EQ(std::string(m_config.GetCourseName(-1)), "");
    Set(869, 9);
    EXPECT_EQ(m_config.GetCourseCount(), 6);
    EXPECT_EQ(std::string(m_config.GetCourseName(5)), "Six");
    // A name that fills its 15 bytes stops at the field's end.
    std::memset(m_config.GetData() + 870, 'X', 15);
    // The next byte, 885, is the first letter of course 1, so reading on to a zero byte would join
    // the two names.
    EXPECT_EQ(std::string(m_config.GetCourseName(0)), std::string(15, 'X'));

    // Levels: count clamped to 0..4, the level clamped to the count.
    Text(0, "Debutant");
    Text(15, "Moyen");
    Text(45, "Pro");
    Set(60, 2);
    EXPECT_EQ(m_config.GetLevelCount(), 2);
    // With a count of 2 the last level is 1, so 5 falls back to Moyen and -2 to the first level.
    EXPECT_EQ(std::string(m_config.GetLevelName(5)), "Moyen");
    EXPECT_EQ(std::string(m_config.GetLevelName(-2)), "Debutant");
    Set(60, 7);
    EXPECT_EQ(m_config.GetLevelCount(), 4);
    EXPECT_EQ(std::string(m_config.GetLevelName(3)), "Pro");
}

TEST_F(AgendaConfigTest, DayPartsAndPriceLevels) {
    Text(114 + 0, "Matin");
    Text(114 + 7 * 1, "Midi");
    Text(114 + 7 * 2, "Soir");
    // Day part 2 named but not enabled: empty, and not counted.
    Set(142, 0x03);
    EXPECT_EQ(std::string(m_config.GetDayPartName(1)), "Midi");
    EXPECT_EQ(std::string(m_config.GetDayPartName(2)), "");
    EXPECT_EQ(std::string(m_config.GetDayPartName(-1)), "Matin");
    EXPECT_EQ(m_config.GetDayPartCount(), 2);
    // Bits 0, 2 and 3 are set, which makes three: part 1 drops out although it has a name, and
    // part 3 counts without one.
    Set(142, 0x0D);
    EXPECT_EQ(m_config.GetDayPartCount(), 3);
    EXPECT_EQ(std::string(m_config.GetDayPartName(9)), "");
    // A 7-byte name without terminator stops at its field.
    std::memset(m_config.GetData() + 114, 'A', 7);
    EXPECT_EQ(std::string(m_config.GetDayPartName(0)), "AAAAAAA");

    Text(960 + 25 * 0, "Standard");
    Text(960 + 25 * 2, "Groupe");
    Text(960 + 25 * 9, "Saison");
    Set(1210 + 1, 3); // no name: not usable
    Set(1210 + 2, 1);
    Set(1210 + 9, 3);
    EXPECT_EQ(std::string(m_config.GetPriceLevelName(12)), "Saison");
    // A level needs both a name and a non-zero byte at 1210 plus its number: level 0 has just the
    // name, level 1 just the byte.
    EXPECT_FALSE(m_config.IsPriceLevelUsable(0));
    EXPECT_FALSE(m_config.IsPriceLevelUsable(1));
    EXPECT_TRUE(m_config.IsPriceLevelUsable(2));
    EXPECT_TRUE(m_config.IsPriceLevelUsable(20));
    // A 3 marks the default. Level 1 has it but no name, so the search goes on to 9; once level 2
    // is marked as well, the lower number wins.
    EXPECT_EQ(m_config.GetDefaultPriceLevel(), 9);
    Set(1210 + 2, 3);
    EXPECT_EQ(m_config.GetDefaultPriceLevel(), 2);
    Text(354, "81912");
    // The area code fills its five bytes, 354 to 358, and this puts a letter right behind it,
    // which must not be read as a sixth character.
    Set(359, 0x41);
    EXPECT_EQ(std::string(m_config.GetAreaCode()), "81912");
}

TEST_F(AgendaConfigTest, PickedResultsKeepTheFloatBits) {
    m_config.SetPickedResults(3.0f, 1234);
    EXPECT_EQ(m_config.GetPickedValue(), 3.0f);
    EXPECT_EQ(m_config.GetPickedStart(), 1234);
    // Changes a byte of the picked slot between two results, to see that storing the next ones
    // still gives a start of 0.
    m_config.GetPickedSlot()[71] = 9;
    m_config.SetPickedResults(0.0f, 0);
    EXPECT_EQ(m_config.GetPickedStart(), 0);
}
