#pragma once
// The countdowns: how many units of some items may still be sold (20
// portions of the daily special). The server keeps the counts for every
// terminal; this table holds them as last downloaded ("GETCOUNTDOWNS") and,
// per countdown, what the order open on this terminal took since then. It is
// never cached in a file. Managers correct a count with "SETCOUNTDOWN".
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

// One countdown, 44 bytes.
class CountdownRecord : public CByteRecord<44> {
public:
    static constexpr size_t kName = 0; // empty: not defined
    static constexpr size_t kNameSize = 25;
    static constexpr size_t kQuantity = 25;   // int16, as counted by the server
    static constexpr size_t kAlarmLevel = 30; // int16

    int16_t GetQuantity() const { return GetInt16(kQuantity); }
    int16_t GetAlarmLevel() const { return GetInt16(kAlarmLevel); }

    void SetName(const char* name) { SetText(kName, kNameSize, name); }
    void SetQuantity(int16_t quantity) { SetInt16(kQuantity, quantity); }
    void SetAlarmLevel(int16_t level) { SetInt16(kAlarmLevel, level); }
};
static_assert(sizeof(CountdownRecord) == 44);

class CCountdownTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 60;
    static constexpr int32_t kRecordSize = CountdownRecord::kSize;
    static constexpr int32_t kDataSize = kCount * kRecordSize; // 2,640

    CCountdownTable();
    ~CCountdownTable() override = default;

    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override { return m_records[0].Bytes(); }
    const char* GetName(int32_t countdown) override;

    // The record of the countdown, clamped to 0..59.
    CountdownRecord& Record(int32_t countdown);

    // Fetches the table: the counts as at the time when it is valid, else
    // the current counts. Nothing changes when the request cannot be opened.
    void Download(int32_t time);
    // The downloaded quantity, less this terminal's consumed counter when
    // remaining is set.
    int32_t GetQuantity(int32_t countdown, int32_t remaining);
    int32_t GetAlarmLevel(int32_t countdown);
    // consumed = consumed - v. Returns 1.
    int32_t SubtractConsumed(int32_t countdown, int32_t v);
    void ClearConsumed();
    // The manager's screen: pick a countdown, then set, add to or take from
    // its server count.
    void EditCountdown();

private:
    CountdownRecord m_records[kCount];
    int32_t m_consumed[kCount] = {};
};
static_assert(sizeof(CountdownRecord[CCountdownTable::kCount]) == CCountdownTable::kDataSize);

extern CCountdownTable g_countdownTable;
