/*
 * Keeps the price ladders as one array of fixed records that CRecordTable saves and loads whole,
 * and looks prices up by ladder, entry and price mode.
 */
#include "catalogue/RemarkQuantityTable.h"

#include "base/Numbers.h"

CRemarkQuantityTable::CRemarkQuantityTable() : CRecordTable(0, kCount, 0) {}

RemarkQuantityRecord& CRemarkQuantityTable::Record(int32_t ladder) {
    return m_records[MapIndex(ladder, 0, 0)];
}

void CRemarkQuantityTable::Save() {
    SaveToDataFileLater(kFileName, kStatusWord);
}

void CRemarkQuantityTable::Load() {
    LoadFromDataFile(kFileName);
}

const char* CRemarkQuantityTable::GetName(int32_t ladder) {
    return NameFromField(Record(ladder).Bytes() + RemarkQuantityRecord::kName,
                         RemarkQuantityRecord::kNameSize);
}

int32_t CRemarkQuantityTable::GetEntryByte(int32_t ladder, int32_t entry) {
    if (InRange(0, entry, RemarkQuantityRecord::kEntries - 1) == 0)
        return 0;
    return Record(ladder).GetInForce(entry);
}

double CRemarkQuantityTable::GetEntryValue(int32_t ladder, int32_t entry, int32_t priceMode) {
    // An entry past the last is refused while ladder and mode are clamped: entry 15 gives 0.0, not
    // the price of entry 14.
    if (InRange(0, entry, RemarkQuantityRecord::kEntries - 1) == 0)
        return 0.0;
    return Record(ladder).GetPrice(entry, ClampInt(0, priceMode, 3));
}
