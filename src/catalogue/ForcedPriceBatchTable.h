#pragma once
// The forced price batches: named lists of up to 100 items with a special
// price each, in force during time windows (between two dates, on a weekday,
// between two times) or switched on by hand. 40 batches come whole with
// "GETMENU" and live in memory only. When an item is added to an order, the
// first active batch that lists it gives its price.
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

// One time window of a batch, 13 bytes.
class ForcedPriceWindow : public CByteRecord<13> {
public:
    static constexpr size_t kFrom = 0;     // int16 minute of the day
    static constexpr size_t kTo = 2;       // int16 minute of the day
    static constexpr size_t kWeekday = 4;  // uint8: 0 every day, 1 Sunday .. 7 Saturday
    static constexpr size_t kFirstDay = 5; // int32 time whose date is the first day
    static constexpr size_t kLastDay = 9;  // int32 time whose date is the last day

    int16_t GetFrom() const { return GetInt16(kFrom); }
    int16_t GetTo() const { return GetInt16(kTo); }
    uint8_t GetWeekday() const { return GetUInt8(kWeekday); }
    int32_t GetFirstDay() const { return GetInt32(kFirstDay); }
    int32_t GetLastDay() const { return GetInt32(kLastDay); }

    void SetFrom(int16_t minute) { SetInt16(kFrom, minute); }
    void SetTo(int16_t minute) { SetInt16(kTo, minute); }
    void SetWeekday(uint8_t weekday) { SetUInt8(kWeekday, weekday); }
    void SetFirstDay(int32_t t) { SetInt32(kFirstDay, t); }
    void SetLastDay(int32_t t) { SetInt32(kLastDay, t); }
};
static_assert(sizeof(ForcedPriceWindow) == 13);

// One batch, 1,891 bytes.
class ForcedPriceBatchRecord : public CByteRecord<1891> {
public:
    static constexpr int32_t kEntries = 100;
    static constexpr int32_t kWindows = 5;
    static constexpr size_t kName = 0; // empty: not defined
    static constexpr size_t kNameSize = 25;
    static constexpr size_t kItems = 25;      // int32 [100]: item id + 1, 0 = empty
    static constexpr size_t kPrices = 425;    // float32 [100]
    static constexpr size_t kFlags = 825;     // bit 0x01: switched on by hand
    static constexpr size_t kWindowsAt = 826; // ForcedPriceWindow [5]
    static constexpr size_t kManualEnd = 891; // int32; not a valid time = no end
    static constexpr size_t kReserved = 895;  // 996 bytes carried unchanged
    static constexpr uint8_t kFlagManual = 0x01;

    // k in 0..99 and w in 0..4; the caller keeps them in range.
    int32_t GetItemRef(int32_t k) const { return GetInt32(kItems + 4 * Index(k)); }
    float GetPrice(int32_t k) const { return GetFloat(kPrices + 4 * Index(k)); }
    uint8_t GetFlags() const { return GetUInt8(kFlags); }
    int32_t GetManualEnd() const { return GetInt32(kManualEnd); }
    ForcedPriceWindow GetWindow(int32_t w) const;

    void SetName(const char* name) { SetText(kName, kNameSize, name); }
    void SetEntry(int32_t k, int32_t itemRef, float price) {
        SetInt32(kItems + 4 * Index(k), itemRef);
        SetFloat(kPrices + 4 * Index(k), price);
    }
    void SetFlags(uint8_t flags) { SetUInt8(kFlags, flags); }
    void SetManualEnd(int32_t t) { SetInt32(kManualEnd, t); }
    void SetWindow(int32_t w, const ForcedPriceWindow& window);

private:
    static size_t Index(int32_t i) { return static_cast<size_t>(i); }
};
static_assert(sizeof(ForcedPriceBatchRecord) == 1891);

class CForcedPriceBatchTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 40;
    static constexpr int32_t kRecordSize = ForcedPriceBatchRecord::kSize;
    static constexpr int32_t kDataSize = kCount * kRecordSize; // 75,640

    CForcedPriceBatchTable();
    ~CForcedPriceBatchTable() override = default;

    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override { return m_records[0].Bytes(); }
    const char* GetName(int32_t batch) override;

    // The record of the batch, clamped to 0..39.
    ForcedPriceBatchRecord& Record(int32_t batch);

    // 1 when an active batch lists the item now; its price is then kept for
    // GetForcedPrice.
    int32_t IsItemForcedNow(int32_t itemId);
    double GetForcedPrice() const { return m_forcedPrice; }
    // A pick list of the named batches sorted by name; the chosen batch
    // number, or -1.
    int32_t ChooseBatch();

private:
    bool IsActive(const ForcedPriceBatchRecord& batch, int32_t now) const;

    ForcedPriceBatchRecord m_records[kCount];
    double m_forcedPrice = 0.0;
};
static_assert(sizeof(ForcedPriceBatchRecord[CForcedPriceBatchTable::kCount]) ==
              CForcedPriceBatchTable::kDataSize);

extern CForcedPriceBatchTable g_forcedPriceBatchTable;
