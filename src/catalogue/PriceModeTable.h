#pragma once
// The four price modes (lunch, dinner, happy hour ...) and the terminal's
// current one with the weekday it belongs to. The mode definitions come with
// the "GETPAYMODES" reply and are cached in the MODES section of
// "divers.dat"; each holds a weekly schedule per station (31 stations). The
// current mode and its weekday live in memory only: the employee's profile,
// the kind of order or the schedule set them, or the user chooses the mode.
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

// One price mode, 1,093 bytes. Times of day are hour x 100 + minute;
// weekday d is 0 Sunday .. 6 Saturday; station index s is station number - 1.
class PriceModeRecord : public CByteRecord<1093> {
public:
    static constexpr int32_t kStations = 31;
    static constexpr int32_t kWeekdays = 7;

    static constexpr size_t kName = 0; // empty: the mode is not defined
    static constexpr size_t kNameSize = 25;
    static constexpr size_t kStartTimes = 25;     // int16 [31][7]
    static constexpr size_t kEndTimes = 459;      // int16 [31][7]
    static constexpr size_t kStationValue = 893;  // int8 [31]
    static constexpr size_t kNextModeMasks = 924; // uint8 [31], bit d: ends when the next starts
    static constexpr size_t kReserved = 955;      // 138 bytes carried unchanged

    // s in 0..30 and d in 0..6; the caller keeps them in range.
    int16_t GetStartTime(int32_t s, int32_t d) const { return GetInt16(TimeAt(kStartTimes, s, d)); }
    int16_t GetEndTime(int32_t s, int32_t d) const { return GetInt16(TimeAt(kEndTimes, s, d)); }
    int8_t GetStationValue(int32_t s) const { return GetInt8(kStationValue + Index(s)); }
    uint8_t GetNextModeMask(int32_t s) const { return GetUInt8(kNextModeMasks + Index(s)); }

    void SetName(const char* name) { SetText(kName, kNameSize, name); }
    void SetStartTime(int32_t s, int32_t d, int16_t hhmm) {
        SetInt16(TimeAt(kStartTimes, s, d), hhmm);
    }
    void SetEndTime(int32_t s, int32_t d, int16_t hhmm) { SetInt16(TimeAt(kEndTimes, s, d), hhmm); }
    void SetStationValue(int32_t s, int8_t value) { SetInt8(kStationValue + Index(s), value); }
    void SetNextModeMask(int32_t s, uint8_t mask) { SetUInt8(kNextModeMasks + Index(s), mask); }

private:
    static size_t Index(int32_t v) { return static_cast<size_t>(v); }
    static size_t TimeAt(size_t base, int32_t s, int32_t d) {
        return base + 14 * Index(s) + 2 * Index(d);
    }
};
static_assert(sizeof(PriceModeRecord) == 1093);

class CPriceModeTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 4;
    static constexpr int32_t kRecordSize = PriceModeRecord::kSize;
    static constexpr int32_t kDataSize = kCount * kRecordSize; // 4,372
    static constexpr const char* kStatusWord = "MODES";

    CPriceModeTable();
    ~CPriceModeTable() override = default;

    uint8_t* GetRecord(int32_t mode) override;
    int32_t GetRecordSize() const override { return kRecordSize; }
    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override { return m_records[0].Bytes(); }
    // The MODES section of "divers.dat".
    void Save() override;
    void Load() override;
    const char* GetName(int32_t mode) override;

    // The record of the mode, clamped to 0..3.
    PriceModeRecord& Record(int32_t mode);

    // The current mode, 0 while none is chosen yet.
    int32_t GetCurrentMode() const;
    int32_t GetModeWeekday() const;
    bool IsModeUnset() const { return m_currentMode == -1; }
    // Today's weekday becomes the mode's weekday. Returns 1.
    int32_t SetCurrentMode(int32_t mode);
    // The mode from the employee's profile (-99 = the logged-in employee),
    // else from the kind of order (0..3, -1 = none), else from this station's
    // schedule. Returns 1.
    int32_t UpdateModeBySchedule(int32_t orderKind, int32_t employee);
    // Lets the user choose the mode on a keypad; the current mode, or -1 when
    // cancelled. The current mode's button is highlighted unless noHighlight.
    int32_t ChooseMode(int32_t titleResId, int32_t noHighlight);
    // The station value of this station in the mode's record.
    int32_t GetStationValue(int32_t mode);

private:
    // Weekday 0..6 of the local time now (and of the local day before).
    static int32_t TodayWeekday();
    // The end of mode m on weekday w for station s: the next mode's start
    // when the mode's mask says so, else its own end time.
    int32_t GetEffectiveEnd(int32_t m, int32_t s, int32_t w);
    void ApplySchedule();

    int32_t m_weekday = 0;
    int32_t m_currentMode = -1;
    PriceModeRecord m_records[kCount];
};
static_assert(sizeof(PriceModeRecord[CPriceModeTable::kCount]) == CPriceModeTable::kDataSize);

extern CPriceModeTable g_priceModeTable;
