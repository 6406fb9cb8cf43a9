#pragma once
// The 100 volumetric bar products, priced per size and linked to sale items,
// which the bar reports list under their own heading. Filled whole by the
// reference download; read only. Positions are clamped into 0..99, sizes
// into 0..3.
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstdint>

class BarSizeRecord : public CByteRecord<92> {
public:
    static constexpr int32_t kNameSize = 25;
    static constexpr int32_t kSizeCount = 4;
    static constexpr int32_t kSizeNamesOffset = 25;
    static constexpr int32_t kSizeNameSize = 10;
    static constexpr int32_t kPricesOffset = 65;
    static constexpr int32_t kSizeItemsOffset = 81;

    const char* GetName() const;
    // The size's name read within its 10 bytes; empty when not named.
    const char* GetSizeName(int32_t size) const;
    float GetPrice(int32_t size) const;
    int32_t GetSizeItem(int32_t size) const;

    void SetName(const char* name) { SetText(0, kNameSize, name); }
    void SetSize(int32_t size, const char* name, float price, int32_t saleItem);

private:
    static size_t SizeAt(int32_t offset, int32_t width, int32_t size);
};
static_assert(sizeof(BarSizeRecord) == 92, "bar sizes are stored back to back");

class CBarSizeTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 100;
    static constexpr int32_t kDataSize = kCount * BarSizeRecord::kSize;

    CBarSizeTable() : CRecordTable(0, kCount, 0) {}

    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override { return m_records[0].Bytes(); }
    const char* GetName(int32_t position) override;

    BarSizeRecord& GetProduct(int32_t i) { return m_records[MapIndex(i, 0, 0)]; }
    // "S1".."S4" when the size has no name.
    const char* GetSizeName(int32_t i, int32_t size);
    double GetPrice(int32_t i, int32_t size);
    // The stored sale item id, unchanged.
    int32_t GetSizeItem(int32_t i, int32_t size) { return GetProduct(i).GetSizeItem(size); }

private:
    BarSizeRecord m_records[kCount];
};

extern CBarSizeTable g_barSizes;
