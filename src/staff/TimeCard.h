#pragma once
// An employee's time card as the server keeps it: his last 80 shifts with
// their punches, breaks, reasons and amounts, his 80 scheduled shifts and the
// business's break types. The time clock loads it with "HORODATEUR" mode 0,
// works on this copy and either saves it (mode 1) or releases it (mode 2).
// Bytes the terminal does not interpret go back exactly as they came.
//
// Times are seconds since 1970; a time outside the valid range (normally 0)
// means none.
#include <cstdint>

#include "link/ByteRecord.h"

// One break of a shift.
class TimeCardBreak : public CByteRecord<8> {
public:
    static constexpr int32_t kStart = 0;   // int32, to the minute; none = free slot
    static constexpr int32_t kType = 4;    // int8 break type position
    static constexpr int32_t kMinutes = 5; // int16

    int32_t GetStart() const { return GetInt32(kStart); }
    void SetStart(int32_t t) { SetInt32(kStart, t); }
    int32_t GetType() const { return GetInt8(kType); }
    void SetType(int32_t type) { SetInt8(kType, static_cast<int8_t>(type)); }
    int32_t GetMinutes() const { return GetInt16(kMinutes); }
    void SetMinutes(int32_t minutes) { SetInt16(kMinutes, static_cast<int16_t>(minutes)); }
    bool IsUsed() const;
    // The break type position as a table index: 0..39.
    int32_t GetTypeIndex() const;
    // start + minutes x 60, in 64 bits so that no length can wrap it.
    int64_t GetEnd() const { return static_cast<int64_t>(GetStart()) + 60LL * GetMinutes(); }
};
static_assert(sizeof(TimeCardBreak) == 8);

// One shift of the time card.
class TimeCardRecord : public CByteRecord<88> {
public:
    static constexpr int32_t kActualPunchIn = 0;
    static constexpr int32_t kActualPunchOut = 4;
    static constexpr int32_t kPunchIn = 8;   // none = free record
    static constexpr int32_t kPunchOut = 12; // none = shift still open
    static constexpr int32_t kJobSlot = 16;  // int8 0..4 into the employee's clock jobs
    static constexpr int32_t kFlags = 17;
    static constexpr int32_t kPunchInReason = 18;  // int8 reason position + 1, 0 = none
    static constexpr int32_t kPunchOutReason = 19; // int8
    static constexpr int32_t kCashAdvance = 20;    // float32
    static constexpr int32_t kMealCharge = 24;     // float32
    static constexpr int32_t kOtherAmount = 28;    // float32, read on the first record only
    static constexpr int32_t kBreaks = 32;         // five TimeCardBreak
    static constexpr int32_t kBreakCount = 5;
    static constexpr int32_t kEditor = 76; // uint8 authoriser number + 1, 0 = none

    // Flags bit set when the job was chosen because the employee's profile asks it.
    static constexpr uint8_t kJobChosenByProfile = 0x04;

    int32_t GetActualPunchIn() const { return GetInt32(kActualPunchIn); }
    void SetActualPunchIn(int32_t t) { SetInt32(kActualPunchIn, t); }
    int32_t GetActualPunchOut() const { return GetInt32(kActualPunchOut); }
    void SetActualPunchOut(int32_t t) { SetInt32(kActualPunchOut, t); }
    int32_t GetPunchIn() const { return GetInt32(kPunchIn); }
    void SetPunchIn(int32_t t) { SetInt32(kPunchIn, t); }
    int32_t GetPunchOut() const { return GetInt32(kPunchOut); }
    void SetPunchOut(int32_t t) { SetInt32(kPunchOut, t); }
    int32_t GetJobSlot() const { return GetInt8(kJobSlot); }
    void SetJobSlot(int32_t slot) { SetInt8(kJobSlot, static_cast<int8_t>(slot)); }
    uint8_t GetFlags() const { return GetUInt8(kFlags); }
    void SetFlags(uint8_t flags) { SetUInt8(kFlags, flags); }
    int32_t GetPunchInReason() const { return GetInt8(kPunchInReason); }
    void SetPunchInReason(int32_t code) { SetInt8(kPunchInReason, static_cast<int8_t>(code)); }
    int32_t GetPunchOutReason() const { return GetInt8(kPunchOutReason); }
    void SetPunchOutReason(int32_t code) { SetInt8(kPunchOutReason, static_cast<int8_t>(code)); }
    float GetCashAdvance() const { return GetFloat(kCashAdvance); }
    void SetCashAdvance(float amount) { SetFloat(kCashAdvance, amount); }
    float GetMealCharge() const { return GetFloat(kMealCharge); }
    void SetMealCharge(float amount) { SetFloat(kMealCharge, amount); }
    float GetOtherAmount() const { return GetFloat(kOtherAmount); }
    void SetOtherAmount(float amount) { SetFloat(kOtherAmount, amount); }
    int32_t GetEditor() const { return GetUInt8(kEditor); }
    void SetEditor(int32_t editor) { SetUInt8(kEditor, static_cast<uint8_t>(editor)); }

    // Break slot 0..4 (clamped), as a copy; SetBreak writes it back.
    TimeCardBreak GetBreak(int32_t slot) const;
    void SetBreak(int32_t slot, const TimeCardBreak& value);

    bool HasPunchIn() const;
    bool HasPunchOut() const;
    // punch-out - punch-in in seconds (breaks are not taken off); 0 unless
    // both punches are set.
    int64_t GetWorkedSeconds() const;
    // The breaks that begin after t are removed (the later ones move up a
    // slot and the last slot is cleared); one that began at or before t and
    // would end after it is cut to the whole minutes up to t.
    void CutBreaksAt(int32_t t);
};
static_assert(sizeof(TimeCardRecord) == 88);

// One scheduled shift.
class ScheduleEntry : public CByteRecord<12> {
public:
    static constexpr int32_t kStart = 0;
    static constexpr int32_t kEnd = 4;

    int32_t GetStart() const { return GetInt32(kStart); }
    void SetStart(int32_t t) { SetInt32(kStart, t); }
    int32_t GetEnd() const { return GetInt32(kEnd); }
    void SetEnd(int32_t t) { SetInt32(kEnd, t); }
    // An entry counts only when both of its times are valid.
    bool Counts() const;
};
static_assert(sizeof(ScheduleEntry) == 12);

// The shift the next punch belongs to: a punch-in into a free record or the
// punch-out of the open shift; record -1 when the card is full.
struct NextPunch {
    int32_t record = -1;
    bool punchIn = true;
    bool IsFull() const { return record < 0; }
};

// The breaks of the open shift: the first free slot (-1 when all five are
// used), the last used slot before it (-1 when none) and whether that break
// is still running.
struct ShiftBreaks {
    int32_t freeSlot = -1;
    int32_t lastSlot = -1;
    bool running = false;
    int32_t RunningSlot() const { return running ? lastSlot : -1; }
};

class CTimeCard {
public:
    static constexpr int32_t kRecordCount = 80;
    static constexpr int32_t kCardSize = kRecordCount * TimeCardRecord::kSize; // 7,040
    static constexpr int32_t kScheduleCount = 80;
    static constexpr int32_t kScheduleSize = kScheduleCount * ScheduleEntry::kSize; // 960
    static constexpr int32_t kBreakTypesSize = 1080;
    static constexpr const char* kKeyword = "HORODATEUR";
    static constexpr int16_t kModeLoad = 0;
    static constexpr int16_t kModeSave = 1;
    static constexpr int16_t kModeRelease = 2;

    CTimeCard() = default;
    CTimeCard(const CTimeCard&) = delete;
    CTimeCard& operator=(const CTimeCard&) = delete;

    // Record and schedule entry i, clamped into 0..79.
    TimeCardRecord& Record(int32_t i) { return m_records[Clamp(i)]; }
    const TimeCardRecord& Record(int32_t i) const { return m_records[Clamp(i)]; }
    ScheduleEntry& Schedule(int32_t i) { return m_schedule[Clamp(i)]; }
    const ScheduleEntry* GetSchedule() const { return m_schedule; }
    const uint8_t* GetBreakTypes() const { return m_breakTypes; }
    uint8_t* GetBreakTypes() { return m_breakTypes; }
    int32_t IsBusy() const { return m_busy != 0 ? 1 : 0; }

    // The whole card, schedule and break-type blocks as they travel.
    void SetCardBytes(const uint8_t* bytes);
    void GetCardBytes(uint8_t* out) const;
    void SetScheduleBytes(const uint8_t* bytes);
    void GetScheduleBytes(uint8_t* out) const;
    void SetBusy(uint8_t busy) { m_busy = busy; }

    NextPunch FindNextPunch() const;
    // The breaks of record's shift at time now (to the second).
    ShiftBreaks FindBreaks(int32_t record, int32_t now) const;
    // Removes record i: every later record moves up one place and record 79
    // is cleared.
    void RemoveRecord(int32_t i);

    // Mode 0: receives card, schedule, busy flag and break types. 0 when the
    // request cannot be opened (nothing is changed then).
    int32_t Load(int32_t employee);
    // Mode 1: sends card then schedule. 0 when the request cannot be opened
    // (nothing is sent, nothing is shown).
    int32_t Save(int32_t employee) const;

private:
    static int32_t Clamp(int32_t i) {
        return i < 0 ? 0 : (i >= kRecordCount ? kRecordCount - 1 : i);
    }

    TimeCardRecord m_records[kRecordCount];
    ScheduleEntry m_schedule[kScheduleCount];
    uint8_t m_breakTypes[kBreakTypesSize] = {};
    uint8_t m_busy = 0;
};
static_assert(sizeof(TimeCardRecord[CTimeCard::kRecordCount]) == CTimeCard::kCardSize);
static_assert(sizeof(ScheduleEntry[CTimeCard::kScheduleCount]) == CTimeCard::kScheduleSize);
