// The time card's records against their bytes, and the analysis every part
// of the time clock relies on: the next punch, the running break, the
// schedule overlap, the opening hours, the breaks a punch-out cuts and the
// amounts a removed shift leaves behind. Times are local times of
// Europe/Paris, daylight-change days included.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "TimeClockTestSupport.h"
#include "staff/TimeClockReports.h"

namespace {

// The length is given, so zero bytes stay in the string and take part in the comparison.
std::string BytesAt(const uint8_t* bytes, size_t offset, size_t size) {
    return std::string(reinterpret_cast<const char*>(bytes) + offset, size);
}

// Copies the bytes as the machine holds them, low byte first on a little-endian one: 0x01020304
// becomes 04 03 02 01.
std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    std::memcpy(out.data(), &v, 4);
    return out;
}

// Each time has its own repeated byte, so two fields that changed places would show. Negative
// values check the signs and widths: a reason of -1 must be the single byte FF, and -3 minutes the
// two bytes FD FF.
TEST(TimeCardRecords, FieldsLieAtTheirOffsets) {
    TimeCardRecord r;
    r.SetActualPunchIn(0x11111111);
    r.SetActualPunchOut(0x22222222);
    r.SetPunchIn(0x33333333);
    r.SetPunchOut(0x44444444);
    r.SetJobSlot(3);
    r.SetFlags(0x05);
    r.SetPunchInReason(2);
    r.SetPunchOutReason(-1);
    r.SetCashAdvance(1.5f);
    r.SetMealCharge(2.25f);
    r.SetOtherAmount(-4.0f);
    // 201 is above 127, so it comes back as C9 only if the editor is kept in a full unsigned byte.
    r.SetEditor(201);
    TimeCardBreak b;
    b.SetStart(0x55555555);
    b.SetType(7);
    b.SetMinutes(-3);
    b.SetUInt8(7, 0xEE);
    r.SetBreak(2, b);
    r.SetBreak(9, b); // clamped into slot 4

    float f = 0;
    struct Field {
        size_t offset;
        std::string bytes;
    };
    // f is shared by the calls, but each one copies its bytes into a string before the next
    // overwrites it.
    auto floatBytes = [&f](float v) {
        f = v;
        return std::string(reinterpret_cast<const char*>(&f), 4);
    };
    // Breaks start at byte 32 and take 8 bytes each: slot 2 is at 48 and slot 4 at 64. The write
    // to slot 9 has to show up at 64, and the last slot ends at 72, before the editor at 76.
    const Field fields[] = {
        {0, Le32(0x11111111)},
        {4, Le32(0x22222222)},
        {8, Le32(0x33333333)},
        {12, Le32(0x44444444)},
        {16, "\x03"},
        {17, "\x05"},
        {18, "\x02"},
        {19, "\xFF"},
        {20, floatBytes(1.5f)},
        {24, floatBytes(2.25f)},
        {28, floatBytes(-4.0f)},
        {32 + 2 * 8, Le32(0x55555555) + std::string("\x07\xFD\xFF\xEE", 4)},
        {32 + 4 * 8, Le32(0x55555555) + std::string("\x07\xFD\xFF\xEE", 4)},
        {76, "\xC9"},
    };
    for (const Field& field : fields)
        EXPECT_EQ(BytesAt(r.Bytes(), field.offset, field.bytes.size()), field.bytes)
            << "offset " << field.offset;
    // The two bytes FD FF must be read with their sign; read as unsigned they would give 65533.
    EXPECT_EQ(r.GetBreak(2).GetMinutes(), -3);
    EXPECT_EQ(r.GetBreak(-1).GetStart(), 0); // clamped into slot 0, still free

    ScheduleEntry entry;
    entry.SetStart(0x01020304);
    entry.SetEnd(0x05060708);
    EXPECT_EQ(BytesAt(entry.Bytes(), 0, 8), Le32(0x01020304) + Le32(0x05060708));

    AttendanceEntryRecord attendance;
    attendance.SetFirstTime(0x0A0B0C0D);
    attendance.SetSecondTime(0x01020304);
    attendance.SetGroup(-5);
    EXPECT_EQ(BytesAt(attendance.Bytes(), 0, 9), Le32(0x0A0B0C0D) + Le32(0x01020304) + "\xFB");
    EXPECT_EQ(attendance.GetGroup(), -5);

    // 7040 is 80 records of 88 bytes, and 960 is 120 entries of 8 bytes.
    EXPECT_EQ(CTimeCard::kCardSize, 7040);
    EXPECT_EQ(CTimeCard::kScheduleSize, 960);
}

TEST(TimeCardRecords, CardAndScheduleTravelAsTheirBytes) {
    std::string card(CTimeCard::kCardSize, '\0');
    std::string schedule(CTimeCard::kScheduleSize, '\0');
    // The pattern moves on by 13 per byte, so neighbouring bytes differ, and so do neighbouring
    // records: 88 * 13 leaves 120 modulo 256. A copy that is off by a byte or by one record can't
    // match.
    for (size_t i = 0; i < card.size(); ++i)
        card[i] = static_cast<char>(i * 13 + 1);
    for (size_t i = 0; i < schedule.size(); ++i)
        schedule[i] = static_cast<char>(i * 7 + 5);
    auto timeCard = std::make_unique<CTimeCard>();
    timeCard->SetCardBytes(reinterpret_cast<const uint8_t*>(card.data()));
    timeCard->SetScheduleBytes(reinterpret_cast<const uint8_t*>(schedule.data()));
    // Record 5 has to begin at byte 440, which also shows that no header stands before the
    // records.
    EXPECT_EQ(BytesAt(timeCard->Record(5).Bytes(), 0, 88), card.substr(5 * 88, 88));
    std::string back(CTimeCard::kCardSize, '\0');
    std::string backSchedule(CTimeCard::kScheduleSize, '\0');
    timeCard->GetCardBytes(reinterpret_cast<uint8_t*>(back.data()));
    timeCard->GetScheduleBytes(reinterpret_cast<uint8_t*>(backSchedule.data()));
    EXPECT_EQ(back, card);
    EXPECT_EQ(backSchedule, schedule);
}

// Gives each test an empty card and its own clock configuration, apart from the global one. The
// zone is the first member, so it is in force before a test turns local times into stored ones.
class TimeCardAnalysis : public ::testing::Test {
protected:
    // Shift i from day d hour h1 to h2 (h2 < 0: still open).
    void Shift(int32_t i, int32_t day, int32_t h1, int32_t h2) {
        // Only the two punches are written; the rest of the record stays as it was. A punch-out of
        // 0 is what marks the shift as open.
        TimeCardRecord& r = card->Record(i);
        r.SetPunchIn(LocalTime(2026, 12, day, h1, 0));
        r.SetPunchOut(h2 < 0 ? 0 : LocalTime(2026, 12, day, h2, 0));
    }
    ParisZone zone;
    std::unique_ptr<CTimeCard> card = std::make_unique<CTimeCard>();
    CTimeClockConfig config;
};

TEST_F(TimeCardAnalysis, NextPunch) {
    struct Case {
        std::string name;
        std::function<void()> fill;
        int32_t record;
        bool punchIn;
    };
    // The search takes the lowest record that is either free or open: a free one means a punch in,
    // an open one a punch out. So free record 1 comes before open record 2, and open record 3
    // before free record 5. With no such record the number is -1.
    const Case cases[] = {
        {"empty card", [] {}, 0, true},
        {"three shifts",
         [&] {
             for (int32_t i = 0; i < 3; ++i)
                 Shift(i, 1 + i, 9, 17);
         },
         3, true},
        {"record 3 open before free record 5",
         [&] {
             for (int32_t i = 0; i < 3; ++i)
                 Shift(i, 1 + i, 9, 17);
             Shift(3, 4, 9, -1);
             Shift(4, 5, 9, 17);
         },
         3, false},
        {"a free record before an open one",
         [&] {
             Shift(0, 1, 9, 17);
             Shift(2, 3, 9, -1);
         },
         1, true},
        {"full card",
         [&] {
             // The remainder keeps the days between 1 and 28, so each date lies in December
             // however many records there are.
             for (int32_t i = 0; i < CTimeCard::kRecordCount; ++i)
                 Shift(i, 1 + i % 28, 9, 17);
         },
         -1, true},
    };
    for (const Case& c : cases) {
        // A new card for each case, since the fills write only some records. They reach the card
        // through the fixture, so they see the new one.
        card = std::make_unique<CTimeCard>();
        c.fill();
        const NextPunch next = card->FindNextPunch();
        EXPECT_EQ(next.record, c.record) << c.name;
        EXPECT_EQ(next.IsFull(), c.record < 0) << c.name;
        // On a full card there is no next punch, so its direction is not compared.
        if (c.record >= 0) {
            EXPECT_EQ(next.punchIn, c.punchIn) << c.name;
        }
    }
}

TEST_F(TimeCardAnalysis, RunningBreakAndFreeSlot) {
    const int32_t now = LocalTime(2026, 12, 15, 14, 0, 30);
    struct Break {
        int32_t minutesAgo;
        int32_t length;
    };
    struct Case {
        std::string name;
        std::vector<Break> breaks;
        int32_t freeSlot;
        int32_t lastSlot;
        int32_t running;
    };
    // Measured at 14:00:00. A 15-minute break begun 10 minutes ago ends at 14:05 and runs; one
    // begun 20 minutes ago ended at 13:55. One begun 15 minutes ago ends at 14:00 itself and no
    // longer counts as running. With five breaks the free slot is -1, yet the last may still run.
    const Case cases[] = {
        {"no break", {}, 0, -1, -1},
        {"slot 1 began 10 minutes ago for 15", {{120, 15}, {10, 15}}, 2, 1, 1},
        {"slot 1 ended", {{120, 15}, {20, 15}}, 2, 1, -1},
        {"ends exactly now", {{15, 15}}, 1, 0, -1},
        {"all five used", {{300, 15}, {240, 15}, {180, 15}, {120, 15}, {5, 15}}, -1, 4, 4},
    };
    for (const Case& c : cases) {
        TimeCardRecord& r = card->Record(0);
        // Record 0 is used again for each case, and breaks of a longer case before would otherwise
        // stay in the higher slots.
        r.Clear();
        r.SetPunchIn(LocalTime(2026, 12, 15, 8, 0));
        for (size_t k = 0; k < c.breaks.size(); ++k) {
            TimeCardBreak b;
            // Breaks begin on the minute; now is 30 s past it.
            b.SetStart(now - 30 - c.breaks[k].minutesAgo * 60);
            b.SetMinutes(c.breaks[k].length);
            r.SetBreak(static_cast<int32_t>(k), b);
        }
        // Taking off the 30 seconds puts the question exactly on the minute, which is what lets
        // the "ends exactly now" row meet its limit.
        const ShiftBreaks breaks = card->FindBreaks(0, now - 30);
        EXPECT_EQ(breaks.freeSlot, c.freeSlot) << c.name;
        EXPECT_EQ(breaks.lastSlot, c.lastSlot) << c.name;
        EXPECT_EQ(breaks.RunningSlot(), c.running) << c.name;
    }
}

TEST_F(TimeCardAnalysis, ScheduleOverlapBoundsAreInclusive) {
    auto at = [](int32_t hour, int32_t minute) { return LocalTime(2026, 12, 15, hour, minute); };
    struct Case {
        std::string name;
        int32_t start, end; // the span
        int32_t s, e;       // the entry
        bool found;
    };
    // Spans that merely touch do not overlap: 10:00 to 10:30 misses an entry from 10:30, while
    // 10:00 to 10:31 finds it. A span without length still finds the entry that begins at its
    // moment. An entry whose end is 0 is passed over, even inside a long span.
    const Case cases[] = {
        {"span ends where the entry begins", at(10, 0), at(10, 30), at(10, 30), at(18, 0), false},
        {"span ends a minute inside", at(10, 0), at(10, 31), at(10, 30), at(18, 0), true},
        {"same span", at(10, 30), at(18, 0), at(10, 30), at(18, 0), true},
        {"span begins inside", at(17, 0), at(19, 0), at(10, 30), at(18, 0), true},
        {"span begins where the entry ends", at(18, 0), at(19, 0), at(10, 30), at(18, 0), false},
        {"entry inside the span", at(9, 0), at(20, 0), at(10, 30), at(18, 0), true},
        {"empty span at the start", at(10, 30), at(10, 30), at(10, 30), at(18, 0), true},
        {"entry without a valid end", at(9, 0), at(20, 0), at(10, 30), 0, false},
    };
    for (const Case& c : cases) {
        // One entry in slot 3 of an otherwise empty card, so a result of 3 is the entry's own
        // index and the zeroed entries around it must not match.
        card = std::make_unique<CTimeCard>();
        card->Schedule(3).SetStart(c.s);
        card->Schedule(3).SetEnd(c.e);
        EXPECT_EQ(config.FindScheduleEntry(c.start, c.end, card->GetSchedule()), c.found ? 3 : -1)
            << c.name;
    }
    // The first overlapping entry wins.
    card->Schedule(1).SetStart(at(8, 0));
    card->Schedule(1).SetEnd(at(21, 0));
    EXPECT_EQ(config.FindScheduleEntry(at(9, 0), at(20, 0), card->GetSchedule()), 1);
}

TEST_F(TimeCardAnalysis, OpeningHoursInLocalMinutes) {
    // Writes the two times as raw 4-byte values into the configuration bytes, where the opening
    // check reads them.
    auto setHours = [&](int32_t opening, int32_t closing) {
        config.GetData()[0] = 0;
        std::memcpy(config.GetData() + TimeClockConfigRecord::kOpeningTime, &opening, 4);
        std::memcpy(config.GetData() + TimeClockConfigRecord::kClosingTime, &closing, 4);
    };
    struct Case {
        int32_t opening, closing; // seconds after midnight
        int32_t month, day, hour, minute;
        int32_t open;
    };
    // A closing time before the opening time spans midnight, so 22:00 to 06:00 holds both 23:00
    // and 05:00. The closing minute still counts as open, the next does not; equal times of 0 mean
    // open all day. On 29 March clocks skip an hour: 04:01 is just 3 h 01 min after midnight, so
    // counting elapsed seconds would wrongly land inside 02:00 to 04:00.
    const Case cases[] = {
        {22 * 3600, 6 * 3600, 12, 15, 12, 0, 0},
        {22 * 3600, 6 * 3600, 12, 15, 23, 0, 1},
        {22 * 3600, 6 * 3600, 12, 15, 5, 0, 1},
        {22 * 3600, 6 * 3600, 12, 15, 6, 0, 1},
        {22 * 3600, 6 * 3600, 12, 15, 6, 1, 0},
        {22 * 3600, 6 * 3600, 12, 15, 21, 59, 0},
        {0, 0, 12, 15, 12, 0, 1},
        {0, 0, 12, 15, 3, 0, 1},
        // Seconds of the settings are dropped: 08:00:59 opens at 08:00.
        {8 * 3600 + 59, 20 * 3600, 12, 15, 8, 0, 1},
        {8 * 3600, 20 * 3600, 12, 15, 7, 59, 0},
        {8 * 3600, 20 * 3600, 12, 15, 20, 0, 1},
        {8 * 3600, 20 * 3600, 12, 15, 20, 1, 0},
        // The clock time of the day, also on the daylight-change days.
        {2 * 3600, 4 * 3600, 3, 29, 3, 30, 1},
        {2 * 3600, 4 * 3600, 3, 29, 4, 1, 0},
        {22 * 3600, 6 * 3600, 10, 25, 2, 30, 1},
        {22 * 3600, 6 * 3600, 10, 25, 7, 0, 0},
    };
    for (const Case& c : cases) {
        setHours(c.opening, c.closing);
        // The moment asked about lies 30 seconds into the minute. 20:00:30 is still open with a
        // closing time of 20:00, so the comparison is made in whole minutes.
        const int32_t t = LocalTime(2026, c.month, c.day, c.hour, c.minute, 30);
        EXPECT_EQ(config.IsOpenAt(t), c.open) << c.opening << "-" << c.closing << " at " << c.month
                                              << "/" << c.day << " " << c.hour << ":" << c.minute;
    }
}

TEST_F(TimeCardAnalysis, PunchOutCutsTheBreaksThatRunPastIt) {
    auto at = [](int32_t hour, int32_t minute) { return LocalTime(2026, 12, 15, hour, minute); };
    TimeCardRecord& r = card->Record(0);
    // With a punch-out at 15:00 the first break ends before it and stays whole. The second would
    // run to 15:05 and is cut from 15 to 10 minutes. The last two begin later and go.
    const struct {
        int32_t start;
        int32_t minutes;
    } breaks[] = {{at(12, 0), 30}, {at(14, 50), 15}, {at(15, 10), 20}, {at(15, 40), 5}};
    for (int32_t k = 0; k < 4; ++k) {
        TimeCardBreak b;
        b.SetStart(breaks[k].start);
        b.SetType(k);
        b.SetMinutes(breaks[k].minutes);
        // Marks byte 7 of each slot differently, so a break that lost its byte or took a
        // neighbour's would be noticed.
        b.SetUInt8(7, static_cast<uint8_t>(0x90 + k));
        r.SetBreak(k, b);
    }
    r.CutBreaksAt(at(15, 0));
    EXPECT_EQ(r.GetBreak(0).GetStart(), at(12, 0));
    EXPECT_EQ(r.GetBreak(0).GetMinutes(), 30);
    EXPECT_EQ(r.GetBreak(1).GetStart(), at(14, 50));
    EXPECT_EQ(r.GetBreak(1).GetMinutes(), 10);
    EXPECT_EQ(r.GetBreak(1).GetUInt8(7), 0x91); // the slot's other byte stays with it
    // Removed slots must be zero in all 8 bytes, slot 4 included, which was never filled.
    for (int32_t k = 2; k < TimeCardRecord::kBreakCount; ++k) {
        EXPECT_FALSE(r.GetBreak(k).IsUsed()) << k;
        EXPECT_EQ(BytesAt(r.GetBreak(k).Bytes(), 0, 8), std::string(8, '\0')) << k;
    }

    // A break that began at the punch-out keeps no minute; one removed in
    // the middle lets the later ones move up.
    r.Clear();
    // The starts are out of order on purpose of the case: 16:00 in slot 1 goes, and 10:00 moves
    // from slot 2 to slot 1. The cut therefore can't stop at the first break past the punch-out.
    const int32_t starts[] = {at(9, 0), at(16, 0), at(10, 0)};
    for (int32_t k = 0; k < 3; ++k) {
        TimeCardBreak b;
        b.SetStart(starts[k]);
        b.SetMinutes(30);
        r.SetBreak(k, b);
    }
    r.CutBreaksAt(at(10, 0));
    EXPECT_EQ(r.GetBreak(0).GetMinutes(), 30);
    EXPECT_EQ(r.GetBreak(1).GetStart(), at(10, 0));
    // 10:00 to 10:00 leaves 0 minutes, but the break is kept: only a start after the punch-out
    // removes it.
    EXPECT_EQ(r.GetBreak(1).GetMinutes(), 0);
    EXPECT_FALSE(r.GetBreak(2).IsUsed());
}

// Worked time is the real time passed, not the difference of the clock readings. The night of 28
// March loses an hour and gives 7, the night of 24 October gains one and gives 9, an ordinary
// night gives 8.
TEST_F(TimeCardAnalysis, WorkedTimeAcrossTheDaylightChanges) {
    struct Case {
        int32_t month, day;
        int64_t seconds;
    };
    // 22:00 to 06:00 the next morning.
    const Case cases[] = {{3, 28, 7 * 3600}, {10, 24, 9 * 3600}, {12, 14, 8 * 3600}};
    for (const Case& c : cases) {
        TimeCardRecord r;
        r.SetPunchIn(LocalTime(2026, c.month, c.day, 22, 0));
        r.SetPunchOut(LocalTime(2026, c.month, c.day + 1, 6, 0));
        EXPECT_EQ(r.GetWorkedSeconds(), c.seconds) << c.month << "/" << c.day;
    }
    // An open shift has a punch-out of 0; subtracting it would give a huge negative time, so the
    // answer has to be 0.
    TimeCardRecord open;
    open.SetPunchIn(LocalTime(2026, 12, 15, 9, 0));
    EXPECT_EQ(open.GetWorkedSeconds(), 0);
}

TEST_F(TimeCardAnalysis, TimeToTheMinute) {
    EXPECT_EQ(TimeToMinute(LocalTime(2026, 3, 29, 3, 7, 50)), LocalTime(2026, 3, 29, 3, 7));
    // 02:07 happens twice on this day. Dropping the second must stay within the same one of the
    // two hours, not jump by 3600.
    EXPECT_EQ(TimeToMinute(LocalTime(2026, 10, 25, 2, 7, 1)), LocalTime(2026, 10, 25, 2, 7));
    // A value as small as 12 comes back unchanged instead of being cut to 0.
    EXPECT_EQ(TimeToMinute(12), 12);
}

} // namespace
