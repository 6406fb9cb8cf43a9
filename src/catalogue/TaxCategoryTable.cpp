/*
 * Holds the tax-category records in memory, loads and saves them as one block at a fixed offset of
 * the shared data file, and finds each through Record, which clamps the index.
 */
#include "catalogue/TaxCategoryTable.h"

#include "base/Numbers.h"
#include "catalogue/DiversFile.h"

namespace {

constexpr const char* kStatusWord = "CATEG TAXES";
constexpr int32_t kLastCategory = 4;

} // namespace

CTaxCategoryTable::CTaxCategoryTable() : CRecordTable(0, kCount, 0) {}

TaxCategoryRecord& CTaxCategoryTable::Record(int32_t k) {
    return m_records[MapIndex(k, 0, 0)];
}

uint8_t* CTaxCategoryTable::GetData() {
    return m_records[0].Bytes();
}

void CTaxCategoryTable::Save() {
    SaveToDataFile(divers::kFileName, kStatusWord, divers::kTaxCategoriesOffset, divers::kFileSize);
}

void CTaxCategoryTable::Load() {
    LoadFromDataFile(divers::kFileName, divers::kTaxCategoriesOffset);
}

const char* CTaxCategoryTable::GetName(int32_t k) {
    return NameFromField(Record(k).Bytes() + TaxCategoryRecord::kName,
                         TaxCategoryRecord::kNameSize);
}

int32_t CTaxCategoryTable::GetByte25(int32_t k) {
    // A stored byte of 9 comes back as 4, so callers get 0..4 whatever the record holds.
    return ClampInt(0, Record(k).GetCategoryByte(), kLastCategory);
}
