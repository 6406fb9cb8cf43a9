#pragma once
// The category (1..4, 0 = none) under which the printed bill totals the taxes
// of each tax group: record k belongs to tax group k + 1. Cached in the CATEG
// TAXES section of "divers.dat".
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstdint>

// One tax-category record, 525 bytes.
class TaxCategoryRecord : public CByteRecord<525> {
public:
    static constexpr size_t kName = 0;
    static constexpr size_t kNameSize = 25;
    static constexpr size_t kCategory = 25; // uint8, 0 none, 1..4

    uint8_t GetCategoryByte() const { return GetUInt8(kCategory); }
    void SetNameText(const char* text) { SetText(kName, kNameSize, text); }
    void SetCategoryByte(uint8_t category) { SetUInt8(kCategory, category); }
};
static_assert(sizeof(TaxCategoryRecord) == 525);

class CTaxCategoryTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 5;
    static constexpr int32_t kRecordSize = TaxCategoryRecord::kSize;
    static constexpr int32_t kDataSize = kCount * kRecordSize;

    CTaxCategoryTable();
    ~CTaxCategoryTable() override = default;

    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override;
    // The CATEG TAXES section of "divers.dat".
    void Save() override;
    void Load() override;
    const char* GetName(int32_t k) override;

    // The record k, clamped to 0..4.
    TaxCategoryRecord& Record(int32_t k);
    // The category of record k (tax group k + 1), clamped to 0..4.
    int32_t GetByte25(int32_t k);

private:
    TaxCategoryRecord m_records[kCount];
};
static_assert(sizeof(TaxCategoryRecord[CTaxCategoryTable::kCount]) == CTaxCategoryTable::kDataSize);

extern CTaxCategoryTable g_taxCategoryTable;
