#pragma once
// The combos: sets of items that sell together under an item of their own
// (a burger, fries and a drink as a meal). Up to 100 definitions come whole
// with "GETMENU" and live in memory only. The matcher counts how many times a
// combo is complete among the unsent quantities of one seat of the open
// order; a combo may also serve as a plain item list.
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

// One combo, 96 bytes.
class ComboRecord : public CByteRecord<96> {
public:
    static constexpr int32_t kComponents = 10;
    static constexpr size_t kName = 0; // empty: not defined
    static constexpr size_t kNameSize = 25;
    // uint16 [10]: 1..64000 item id + 1; 64001..64100 a choice group (combo
    // number + 64001) whose items are alternatives; anything else: none.
    static constexpr size_t kComponentRefs = 25;
    static constexpr size_t kResultItem = 45; // uint16 item id + 1, else inactive
    static constexpr size_t kFlags = 49;      // bit 0x01: replace without asking
    static constexpr size_t kQuantities = 50; // uint8 [10], quantity - 1
    static constexpr uint8_t kFlagReplaceAtOnce = 0x01;

    static constexpr int32_t kFirstGroupRef = 64001;
    static constexpr int32_t kLastGroupRef = 64100;

    // i in 0..9; the caller keeps it in range.
    uint16_t GetComponentRef(int32_t i) const { return GetUInt16(kComponentRefs + 2 * Index(i)); }
    uint8_t GetQuantityByte(int32_t i) const { return GetUInt8(kQuantities + Index(i)); }
    uint16_t GetResultRef() const { return GetUInt16(kResultItem); }
    uint8_t GetFlags() const { return GetUInt8(kFlags); }

    void SetName(const char* name) { SetText(kName, kNameSize, name); }
    void SetComponentRef(int32_t i, uint16_t ref) { SetUInt16(kComponentRefs + 2 * Index(i), ref); }
    void SetQuantityByte(int32_t i, uint8_t value) { SetUInt8(kQuantities + Index(i), value); }
    void SetResultRef(uint16_t ref) { SetUInt16(kResultItem, ref); }
    void SetFlags(uint8_t flags) { SetUInt8(kFlags, flags); }

private:
    static size_t Index(int32_t i) { return static_cast<size_t>(i); }
};
static_assert(sizeof(ComboRecord) == 96);

class CComboTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 100;
    static constexpr int32_t kRecordSize = ComboRecord::kSize;
    static constexpr int32_t kDataSize = kCount * kRecordSize; // 9,600
    static constexpr int32_t kLinesPerBlock = 200;

    CComboTable();
    ~CComboTable() override = default;

    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override { return m_records[0].Bytes(); }
    const char* GetName(int32_t combo) override;

    // The record of the combo, clamped to 0..99.
    ComboRecord& Record(int32_t combo);

    // Component i (clamped 0..9): its reference and its quantity (1..255).
    int32_t GetComponentRef(int32_t combo, int32_t i);
    double GetComponentQuantity(int32_t combo, int32_t i);
    // 1 when the order screen asks before it replaces the lines.
    bool IsFlag01Clear(int32_t combo);
    // The result item id (0..63999) when the combo is complete at least once
    // among the lines of the seat (line block) of g_orderDoc, with the number
    // of times in count and, when used is given, the quantity each of the 200
    // lines gives to it; -1 otherwise (nothing written).
    int32_t CountComplete(int32_t combo, int32_t block, double* count, double* used);

private:
    // The first line of the block, with line flag 1 equal to flag1, that
    // still holds quantity of the item beside what used[] took; -1 if none.
    static int32_t FindLine(int32_t block, int32_t item, double quantity, int32_t flag1,
                            const double* used);

    ComboRecord m_records[kCount];
};
static_assert(sizeof(ComboRecord[CComboTable::kCount]) == CComboTable::kDataSize);

extern CComboTable g_comboTable;
