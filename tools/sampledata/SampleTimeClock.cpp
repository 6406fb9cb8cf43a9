/*
 * Fills the caller's time clock records with fixed sample data: settings, job names, clock jobs,
 * time cards with schedules, and attendance replies. Apart from the clock jobs, which are written
 * into an existing employee table, a builder clears its target before setting chosen fields, so
 * old contents do not show through. The parts agree through shared employee and job numbers: the
 * waiter's second shift names job slot 1, which the clock jobs make the bar. Attendance replies
 * start as small tables of lines, which PutLines spreads over two parallel arrays, the flags and
 * the entries.
 */
#include "sampledata/SampleTimeClock.h"

#include "sampledata/SampleStaff.h"
#include "staff/EmployeeTable.h"
#include "staff/TimeCard.h"
#include "staff/TimeClockConfig.h"
#include "widgets/CalendarFields.h"

#include <cstring>

// The result counts seconds, and callers add seconds to it directly. A December 2026 time still
// fits in 32 bits.
int32_t SampleClockTime(int32_t day, int32_t hour, int32_t minute) {
    return static_cast<int32_t>(MakeLocalTime(2026, 12, day, hour, minute, 0));
}

void BuildSampleTimeClockConfig(CTimeClockConfig& config) {
    // Settings not written below stay zero, whatever the object held before.
    std::memset(config.GetData(), 0, CTimeClockConfig::kSize);
    uint8_t* r = config.GetData();
    r[TimeClockConfigRecord::kPunchReceipt] = 1;
    r[TimeClockConfigRecord::kRoundingRule] = 2;
    r[TimeClockConfigRecord::kReasons] = 1;
    r[TimeClockConfigRecord::kPunchInSnapWindow] = 10;
    r[TimeClockConfigRecord::kLatePunchInGrace] = 5;
    r[TimeClockConfigRecord::kScreenFlags] =
        0x01 | 0x08 | 0x40; // time card, messages, breaks printed
    r[TimeClockConfigRecord::kBreaks] = 0x01;
    r[TimeClockConfigRecord::kMealCharges] = 0x01;
    r[TimeClockConfigRecord::kCashAdvances] = 0x01;
    r[TimeClockConfigRecord::kMessagesAtLogin] = 0x01;
}

void BuildSampleJobNames(CDistributorTable& table) {
    static const char* const kNames[] = {"Salle", "Bar", "Cuisine"};
    // The copy below writes at most kRecordSize - 1 bytes, so the last byte of a record keeps this
    // zero and ends the name even if it were cut.
    std::memset(table.GetData(), 0, CDistributorTable::kDataSize);
    // The position in kNames is the job number, so the order must match kSampleJobService,
    // kSampleJobBar and kSampleJobKitchen.
    for (int32_t i = 0; i < 3; ++i)
        std::strncpy(reinterpret_cast<char*>(table.GetData()) + i * CDistributorTable::kRecordSize,
                     kNames[i], CDistributorTable::kRecordSize - 1);
}

void BuildSampleClockJobs(CEmployeeTable& table) {
    // Every employee first gets the dining room in all slots. The waiter's and the manager's
    // exceptions must come after this loop, or it would overwrite them.
    for (int32_t e = 0; e < kSampleEmployeeCount; ++e) {
        EmployeeRecord& record = table.GetEmployee(e);
        for (int32_t k = 0; k < EmployeeRecord::kClockJobCount; ++k)
            record.SetInt8(EmployeeRecord::kClockJobs + k, kSampleJobService);
    }
    table.GetEmployee(kSampleWaiter).SetInt8(EmployeeRecord::kClockJobs + 1, kSampleJobBar);
    for (int32_t k = 0; k < EmployeeRecord::kClockJobCount; ++k)
        table.GetEmployee(kSampleManager)
            .SetInt8(EmployeeRecord::kClockJobs + k, kSampleJobKitchen);
}

namespace {

// The bytes of a record the terminal does not read.
void MarkUnreadBytes(TimeCardRecord& r, int32_t index) {
    // Byte 76 is left out of both runs and keeps its cleared value. The values depend on the
    // record index and the position, so bytes that come back in the wrong record or shifted show
    // up: byte 72 of record 0 is 0xA0 + 72 = 0xE8. The cast keeps the low eight bits when a sum
    // passes 255.
    for (int32_t at = 72; at < 76; ++at)
        r.SetUInt8(at, static_cast<uint8_t>(0xA0 + index + at));
    for (int32_t at = 77; at < TimeCardRecord::kSize; ++at)
        r.SetUInt8(at, static_cast<uint8_t>(0x30 + index * 3 + at));
    // Byte 7 of each break is marked too, in breaks that are otherwise empty.
    for (int32_t slot = 0; slot < TimeCardRecord::kBreakCount; ++slot)
        r.SetUInt8(TimeCardRecord::kBreaks + slot * TimeCardBreak::kSize + 7,
                   static_cast<uint8_t>(0x70 + slot + index));
}

} // namespace

// The scheduleDay argument moves only the schedules; the waiter's punches stay on 12 to 14
// December. A negative value selects the sample day.
void BuildSampleTimeCard(int32_t employee, CTimeCard& card, int64_t scheduleDay) {
    for (int32_t i = 0; i < CTimeCard::kRecordCount; ++i) {
        // Clearing has to come before the marking, which it would otherwise wipe out.
        card.Record(i).Clear();
        MarkUnreadBytes(card.Record(i), i);
        ScheduleEntry& entry = card.Schedule(i);
        entry.Clear();
        // The pattern starts at byte 8 and goes into every schedule entry, including those that
        // get no start or end below.
        for (int32_t at = 8; at < ScheduleEntry::kSize; ++at)
            entry.SetUInt8(at, static_cast<uint8_t>(0xC0 + i + at));
    }
    // The second day's 09:00 is found from a time a day after the first's,
    // which lies on the next date whatever daylight time does between them.
    const int64_t first =
        TimeOnDateOf(scheduleDay < 0 ? SampleClockTime(15, 12, 0) : scheduleDay, 9, 0, 0);
    const int64_t second = TimeOnDateOf(first + 24 * 3600, 9, 0, 0);
    card.Schedule(0).SetStart(static_cast<int32_t>(first));
    card.Schedule(0).SetEnd(static_cast<int32_t>(TimeOnDateOf(first, 17, 0, 0)));
    card.Schedule(1).SetStart(static_cast<int32_t>(second));
    card.Schedule(1).SetEnd(static_cast<int32_t>(TimeOnDateOf(second, 17, 0, 0)));
    std::memset(card.GetBreakTypes(), 0, CTimeCard::kBreakTypesSize);
    BuildSampleBreakTypes(card.GetBreakTypes());
    card.SetBusy(0);
    // The other employees leave here with a card that has schedules, break types and marked bytes
    // but no punches.
    if (employee != kSampleWaiter)
        return;
    for (int32_t i = 0; i < 3; ++i) {
        TimeCardRecord& r = card.Record(i);
        const int32_t day = 12 + i;
        // The actual punches lie slightly off the quarter hour and the rounded ones on it: 9:58:17
        // becomes 10:00 and 18:01:40 becomes 18:00. Both pairs are stored, so nothing is rounded
        // here.
        r.SetActualPunchIn(SampleClockTime(day, 9, 58) + 17);
        r.SetPunchIn(SampleClockTime(day, 10, 0));
        r.SetActualPunchOut(SampleClockTime(day, 18, 1) + 40);
        r.SetPunchOut(SampleClockTime(day, 18, 0));
        // The slot indexes the employee's clock jobs and is not a job number. Slot 1 is the bar
        // for the waiter, so the shift of the 13th is worked there.
        r.SetJobSlot(i == 1 ? 1 : 0);
        r.SetFlags(0x01);
    }
    card.Record(0).SetOtherAmount(2.50f);
    card.Record(1).SetMealCharge(5.00f);
    TimeCardBreak meal;
    // Record 1 is the shift of the 13th, so the break must start on that day to lie inside it.
    meal.SetStart(SampleClockTime(13, 13, 0));
    meal.SetType(1);
    meal.SetMinutes(30);
    // MarkUnreadBytes gave this byte 0x70 + 0 + 1 = 0x71; the new break brings its own mark.
    meal.SetUInt8(7, 0x77);
    card.Record(1).SetBreak(0, meal);
}

namespace {

struct SampleLine {
    int32_t employee;
    // Used only by the daily reports; the others have one entry per employee.
    int32_t slot;
    int32_t group;
    int32_t first;  // minutes after midnight of the sample day
    int32_t second; // -1 = no time
};

void PutLines(const SampleLine* lines, int32_t count, bool daily, uint8_t* flags,
              AttendanceEntryRecord* entries) {
    for (int32_t i = 0; i < count; ++i) {
        const SampleLine& line = lines[i];
        // Daily replies keep kAttendanceSlots consecutive entries per employee, so the waiter's
        // slot 1 is at kSampleWaiter * kAttendanceSlots + 1. Two lines with the same index would
        // leave only the later one.
        const int32_t at = daily ? line.employee * kAttendanceSlots + line.slot : line.employee;
        flags[at] = 1;
        AttendanceEntryRecord& entry = entries[at];
        entry.SetFirstTime(SampleClockTime(15, line.first / 60, line.first % 60));
        entry.SetSecondTime(
            line.second < 0 ? 0 : SampleClockTime(15, line.second / 60, line.second % 60));
        entry.SetGroup(line.group);
    }
}

} // namespace

void BuildSampleAttendanceReply(AttendanceReport report, uint8_t* flags,
                                AttendanceEntryRecord* entries, uint8_t* breakTypes) {
    // The caller's flags and entries must both have room for this many elements, which depends on
    // the report.
    const int32_t count = GetAttendanceEntryCount(report);
    std::memset(flags, 0, static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        entries[i].Clear();
    // A caller that needs no break types may pass null. Otherwise the block is zeroed for every
    // report and filled only for the on-break one.
    if (breakTypes != nullptr)
        std::memset(breakTypes, 0, kAttendanceBreakTypesSize);
    // An employee who is not flagged carries an entry all the same.
    entries[GetAttendanceReportKind(report).daily ? 3 * kSampleBartender : kSampleBartender]
        .SetGroup(kSampleJobService);

    switch (report) {
    case AttendanceReport::Absent:
    case AttendanceReport::Scheduled: {
        // 11 * 60 + 30 is 690 minutes, which PutLines turns back into 11:30. Groups 45 and -2 lie
        // on either side of the range 0..39.
        const SampleLine lines[] = {
            {kSampleManager, 0, kSampleJobKitchen, 8 * 60, 16 * 60},
            {kSampleWaiter, 0, kSampleJobService, 9 * 60, 17 * 60},
            {kSampleCashier, 0, kSampleJobService, 11 * 60 + 30, 19 * 60},
            {kSampleTrainee, 0, 45, 9 * 60, 13 * 60},
            {kSampleDriver, 0, -2, 18 * 60, 23 * 60},
        };
        PutLines(lines, 5, false, flags, entries);
        break;
    }
    case AttendanceReport::Present: {
        const SampleLine lines[] = {
            {kSampleWaiter, 0, kSampleJobBar, 9 * 60 + 2, -1},
            {kSampleCashier, 0, kSampleJobService, 10 * 60 + 45, -1},
            {kSampleDriver, 0, 40, 10 * 60, -1},
        };
        PutLines(lines, 3, false, flags, entries);
        break;
    }
    case AttendanceReport::OnBreak: {
        const SampleLine lines[] = {
            {kSampleWaiter, 0, 1, 12 * 60 + 30, 13 * 60},
            {kSampleCashier, 0, 0, 10 * 60 + 15, 10 * 60 + 30},
            {kSampleTrainee, 0, 3, 9 * 60, -1},
            {kSampleDriver, 0, 41, 11 * 60, -1},
        };
        PutLines(lines, 4, false, flags, entries);
        if (breakTypes != nullptr)
            BuildSampleBreakTypes(breakTypes);
        break;
    }
    case AttendanceReport::DailyAbsents: {
        const SampleLine lines[] = {
            {kSampleWaiter, 1, kSampleJobService, 17 * 60, 22 * 60},
            {kSampleCashier, 1, kSampleJobService, 12 * 60, 16 * 60},
        };
        PutLines(lines, 2, true, flags, entries);
        break;
    }
    case AttendanceReport::DailyTimeCards: {
        // The waiter's second line has no second time, so the entry stores 0 there: a shift begun
        // at 13:00 and still open.
        const SampleLine lines[] = {
            {kSampleWaiter, 0, kSampleJobService, 9 * 60, 12 * 60},
            {kSampleWaiter, 1, kSampleJobService, 13 * 60, -1},
            {kSampleManager, 0, kSampleJobKitchen, 7 * 60, 11 * 60 + 15},
            {kSampleCashier, 0, 50, 8 * 60, 9 * 60},
        };
        PutLines(lines, 4, true, flags, entries);
        break;
    }
    case AttendanceReport::DailySchedule: {
        // The waiter's slot 1 stays unflagged between two flagged slots, so a reader cannot stop
        // at the first gap.
        const SampleLine lines[] = {
            {kSampleWaiter, 0, kSampleJobService, 9 * 60, 12 * 60},
            {kSampleWaiter, 2, kSampleJobService, 18 * 60, 22 * 60},
            {kSampleManager, 0, kSampleJobKitchen, 7 * 60, 15 * 60},
            {kSampleCashier, 0, -1, 8 * 60, 16 * 60},
        };
        PutLines(lines, 4, true, flags, entries);
        break;
    }
    }
}
