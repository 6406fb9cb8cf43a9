#pragma once
// The business's time-and-attendance settings: one 243-byte record received
// with the printer data of the start-up download and kept in memory only.
// Until it arrives every byte is 0, which every accessor reads as the
// feature being off (opening and closing time 0: the time clock is always
// open). Minute fields are handed out as seconds, never below 0.
#include <cstdint>

#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

class TimeClockConfigRecord : public CByteRecord<243> {
public:
    static constexpr int32_t kOpeningTime = 0; // int32 seconds after midnight
    static constexpr int32_t kClosingTime = 4; // int32 seconds after midnight
    static constexpr int32_t kPunchReceipt = 13;
    static constexpr int32_t kAdjustAllowed = 14;
    static constexpr int32_t kJobAtPunchIn = 15;
    static constexpr int32_t kPunchRequired = 16;
    static constexpr int32_t kPunchOutAtReading = 17;
    static constexpr int32_t kInventoryAfterPunch = 18;
    static constexpr int32_t kPasswordAtTimeClock = 26;
    static constexpr int32_t kMaxShiftHours = 27;
    static constexpr int32_t kEarlyPunchInLimit = 28;
    static constexpr int32_t kRoundingRule = 29;
    static constexpr int32_t kReasons = 30;
    static constexpr int32_t kPunchInSnapWindow = 31;
    static constexpr int32_t kLatePunchInGrace = 32;
    static constexpr int32_t kQuickPunch = 36;
    static constexpr int32_t kPunchOutSnapWindow = 41;
    static constexpr int32_t kScreenFlags = 42;
    static constexpr int32_t kLatePunchOutGrace = 43;
    static constexpr int32_t kUnscheduledReason = 44;
    static constexpr int32_t kLongShiftReason = 45;
    static constexpr int32_t kBreaks = 52;
    static constexpr int32_t kMealCharges = 53;
    static constexpr int32_t kCashAdvances = 54;
    static constexpr int32_t kEarlyPunchOutGrace = 57;
    static constexpr int32_t kMessagesAtLogin = 59;
    static constexpr int32_t kPunchInSnapExceptions = 60;
    static constexpr int32_t kPunchOutSnapExceptions = 61;
};
static_assert(sizeof(TimeClockConfigRecord) == 243);

class ScheduleEntry;

class CTimeClockConfig : public CFixedRecord {
public:
    static constexpr int32_t kSize = TimeClockConfigRecord::kSize;

    CTimeClockConfig() = default;
    ~CTimeClockConfig() override = default;

    int32_t GetDataSize() const override { return kSize; }
    uint8_t* GetData() override { return m_record.Bytes(); }
    // The record has no data file.
    void Save() override {}
    void Load() override {}

    const TimeClockConfigRecord& GetRecord() const { return m_record; }

    int32_t IsPunchRequired() const { return Is(TimeClockConfigRecord::kPunchRequired, 1); }
    int32_t AllowsBreaks() const { return Bit(TimeClockConfigRecord::kBreaks, 0x01); }
    int32_t AllowsMealCharges() const { return Bit(TimeClockConfigRecord::kMealCharges, 0x01); }
    int32_t AllowsCashAdvances() const { return Bit(TimeClockConfigRecord::kCashAdvances, 0x01); }
    int32_t ShowsMessages() const { return Bit(TimeClockConfigRecord::kScreenFlags, 0x08); }
    int32_t AsksMessagesAtLogin() const {
        return Bit(TimeClockConfigRecord::kMessagesAtLogin, 0x01);
    }
    int32_t UsesPunchScreen() const { return Is(TimeClockConfigRecord::kQuickPunch, 1) ? 0 : 1; }
    int32_t AsksJobAtPunchIn() const { return Is(TimeClockConfigRecord::kJobAtPunchIn, 1); }
    int32_t ShowsTimeCardButton() const { return Bit(TimeClockConfigRecord::kScreenFlags, 0x01); }
    int32_t AsksEditReason() const { return Is(TimeClockConfigRecord::kReasons, 1); }
    int32_t IsOption30() const { return AsksEditReason(); }
    int32_t AsksPunchChangeReason() const { return Byte(TimeClockConfigRecord::kReasons); }
    int32_t PrintsInventoryAfterPunch() const {
        return Is(TimeClockConfigRecord::kInventoryAfterPunch, 1);
    }
    int32_t GetPunchInSnapWindow() const {
        return Minutes(TimeClockConfigRecord::kPunchInSnapWindow);
    }
    int32_t GetPunchOutSnapWindow() const {
        return Minutes(TimeClockConfigRecord::kPunchOutSnapWindow);
    }
    int32_t GetEarlyPunchInLimit() const {
        return Minutes(TimeClockConfigRecord::kEarlyPunchInLimit);
    }
    int32_t GetLatePunchInGrace() const {
        return Minutes(TimeClockConfigRecord::kLatePunchInGrace);
    }
    int32_t GetLatePunchOutGrace() const {
        return Minutes(TimeClockConfigRecord::kLatePunchOutGrace);
    }
    int32_t GetEarlyPunchOutGrace() const {
        return Minutes(TimeClockConfigRecord::kEarlyPunchOutGrace);
    }
    int32_t GetMaxShiftLength() const {
        const int32_t hours = Byte(TimeClockConfigRecord::kMaxShiftHours);
        return hours < 0 ? 0 : hours * 3600;
    }
    int32_t ConfirmsLatePunchOut() const { return Bit(TimeClockConfigRecord::kScreenFlags, 0x80); }
    int32_t AsksUnscheduledReason() const {
        return Byte(TimeClockConfigRecord::kUnscheduledReason);
    }
    int32_t AsksLongShiftReason() const { return Byte(TimeClockConfigRecord::kLongShiftReason); }
    int32_t PrintsPunchReceipt() const {
        return Byte(TimeClockConfigRecord::kPunchReceipt) > 0 ? 1 : 0;
    }
    int32_t PrintsCumulative() const { return Is(TimeClockConfigRecord::kPunchReceipt, 2); }
    int32_t PrintsTwoCopies() const { return Bit(TimeClockConfigRecord::kScreenFlags, 0x04); }
    int32_t PrintsCashAdvance() const { return Bit(TimeClockConfigRecord::kScreenFlags, 0x10); }
    int32_t PrintsMealCharge() const { return Bit(TimeClockConfigRecord::kScreenFlags, 0x20); }
    int32_t PrintsBreaks() const { return Bit(TimeClockConfigRecord::kScreenFlags, 0x40); }
    int32_t AllowsPunchTimeChange() const { return Is(TimeClockConfigRecord::kAdjustAllowed, 1); }
    int32_t IsOption17() const { return Is(TimeClockConfigRecord::kPunchOutAtReading, 1); }
    int32_t IsOption26() const { return Is(TimeClockConfigRecord::kPasswordAtTimeClock, 1); }
    int32_t GetOpeningMinute() const {
        return m_record.GetInt32(TimeClockConfigRecord::kOpeningTime) / 60;
    }
    int32_t GetClosingMinute() const {
        return m_record.GetInt32(TimeClockConfigRecord::kClosingTime) / 60;
    }
    // Snap exceptions: bit 0x01 an early punch keeps its time, 0x02 a late one.
    int32_t GetPunchInSnapExceptions() const {
        return m_record.GetUInt8(TimeClockConfigRecord::kPunchInSnapExceptions);
    }
    int32_t GetPunchOutSnapExceptions() const {
        return m_record.GetUInt8(TimeClockConfigRecord::kPunchOutSnapExceptions);
    }

    int32_t GetRoundingRule() const { return Byte(TimeClockConfigRecord::kRoundingRule); }
    // The step of the time-clock screen's minute arrows under the rounding
    // rule: 300 s, 900 s or 60 s.
    int32_t GetMinuteStep() const;
    // The punch time proposed for an actual time under the rounding rule, in
    // local calendar fields; an invalid time is returned unchanged.
    int32_t RoundPunchTime(int32_t time, int32_t punchIn) const;
    // 1 when the employee (a number or -99) may work without punching in
    // first, 0 when he must punch in.
    int32_t CheckClockIn(int32_t refresh, int32_t employee) const;

    // Whether the time clock is open at time t: between the opening and the
    // closing time of day (both inclusive, in local whole minutes), over
    // midnight when the opening is the later one; always when they are equal.
    int32_t IsOpenAt(int32_t t) const;
    // The index of the first counting schedule entry (of 80) that overlaps
    // the span start..end, or -1.
    int32_t FindScheduleEntry(int32_t start, int32_t end, const ScheduleEntry* schedule) const;
    // Releases the employee's card without saving it ("HORODATEUR" mode 2):
    // 1, or 0 for a number outside 0..199 or a request that cannot be opened.
    int32_t ReleaseTimeCard(int32_t employee) const;

    // The time clock screen of employee 0..199: 1 when a punch was recorded
    // and saved (or, without the screen, when the quick punch was saved),
    // else 0.
    int32_t RunTimeClock(int32_t employee);

    // After a login: asks the server how many new messages wait for the
    // employee (0..199) and offers to read them; 1 when the messages screen
    // was shown, else 0 (StationMessages.cpp).
    int32_t CheckNewMessages(int32_t employee);

    // The attendance reports, printed on g_printJob from the server's reply.
    void PrintAbsentEmployees();
    void PrintDailyAbsents();
    void PrintPresentEmployees();
    void PrintDailyTimeCards();
    void PrintScheduledEmployees();
    void PrintDailySchedule();
    void PrintOnBreakEmployees();

private:
    int32_t Byte(int32_t offset) const { return m_record.GetInt8(static_cast<size_t>(offset)); }
    int32_t Is(int32_t offset, int32_t value) const { return Byte(offset) == value ? 1 : 0; }
    int32_t Bit(int32_t offset, uint8_t mask) const {
        return (m_record.GetUInt8(static_cast<size_t>(offset)) & mask) != 0 ? 1 : 0;
    }
    int32_t Minutes(int32_t offset) const {
        const int32_t minutes = Byte(offset);
        return minutes < 0 ? 0 : minutes * 60;
    }

    TimeClockConfigRecord m_record;
};

extern CTimeClockConfig g_timeClockConfig;
