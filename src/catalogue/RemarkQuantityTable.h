#pragma once
// The remark-quantity ladders: price ladders for the remarks ordered under an
// item, the first remark taking the first price, the second the second and so
// on, each per price mode. 200 ladders come with the "GETPOPUP" reply and are
// cached in "file166.dat".
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

// One ladder, 468 bytes: a name and 15 entries of 26 bytes.
class RemarkQuantityRecord : public CByteRecord<468> {
public:
    static constexpr int32_t kEntries = 15;
    static constexpr size_t kName = 0; // empty: not defined
    static constexpr size_t kNameSize = 25;
    static constexpr size_t kEntriesAt = 25;
    static constexpr size_t kEntrySize = 26;
    static constexpr size_t kEntryInForce = 0; // int8, in force when not 0
    static constexpr size_t kEntryPrices = 1;  // float32 [4], one per price mode
    static constexpr size_t kUnread = 415;     // 53 bytes the terminal does not read

    // j in 0..14 and mode in 0..3; the caller keeps them in range.
    int8_t GetInForce(int32_t j) const { return GetInt8(EntryAt(j) + kEntryInForce); }
    float GetPrice(int32_t j, int32_t mode) const {
        return GetFloat(EntryAt(j) + kEntryPrices + 4 * static_cast<size_t>(mode));
    }

    void SetName(const char* name) { SetText(kName, kNameSize, name); }
    void SetInForce(int32_t j, int8_t value) { SetInt8(EntryAt(j) + kEntryInForce, value); }
    void SetPrice(int32_t j, int32_t mode, float price) {
        SetFloat(EntryAt(j) + kEntryPrices + 4 * static_cast<size_t>(mode), price);
    }

private:
    static size_t EntryAt(int32_t j) { return kEntriesAt + kEntrySize * static_cast<size_t>(j); }
};
static_assert(sizeof(RemarkQuantityRecord) == 468);

class CRemarkQuantityTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 200;
    static constexpr int32_t kRecordSize = RemarkQuantityRecord::kSize;
    static constexpr int32_t kDataSize = kCount * kRecordSize; // 93,600
    static constexpr const char* kFileName = "file166.dat";
    static constexpr const char* kStatusWord = "REMARK QTY";

    CRemarkQuantityTable();
    ~CRemarkQuantityTable() override = default;

    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override { return m_records[0].Bytes(); }
    // "file166.dat", written and read whole.
    void Save() override;
    void Load() override;
    const char* GetName(int32_t ladder) override;

    // The record of the ladder, clamped to 0..199.
    RemarkQuantityRecord& Record(int32_t ladder);

    // The entry's in-force byte; 0 for an entry outside 0..14.
    int32_t GetEntryByte(int32_t ladder, int32_t entry);
    // The entry's price for the mode (clamped 0..3); 0.0 for an entry
    // outside 0..14.
    double GetEntryValue(int32_t ladder, int32_t entry, int32_t priceMode);

private:
    RemarkQuantityRecord m_records[kCount]; // zero until loaded
};
static_assert(sizeof(RemarkQuantityRecord[CRemarkQuantityTable::kCount]) ==
              CRemarkQuantityTable::kDataSize);

extern CRemarkQuantityTable g_remarkQuantityTable;
