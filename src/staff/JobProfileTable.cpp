/*
 * Holds the 200 profiles in one heap array, handed out singly through an index that At clamps, but
 * loaded and saved as a single block of 479,200 bytes.
 */
#include "staff/JobProfileTable.h"

#include "base/DataFiles.h"

CJobProfileTable::CJobProfileTable()
    : CRecordTable(0, kCount, 0), m_records(std::make_unique<JobProfileRecord[]>(kCount)) {}

CJobProfileTable::~CJobProfileTable() = default;

uint8_t* CJobProfileTable::GetRecord(int32_t position) {
    return At(MapIndex(position, 0, 0)).Bytes();
}

uint8_t* CJobProfileTable::GetData() {
    // The header's size assertion rules out padding, so the first record's address serves as the
    // whole file image.
    return m_records[0].Bytes();
}

// No status banner of its own: the employee table shows one around both files.
void CJobProfileTable::Save() {
    SaveCacheFileLater(kFileName, GetData(), kDataSize);
}

void CJobProfileTable::Load() {
    LoadCacheFile(kFileName, GetData(), kDataSize, 0);
}

const char* CJobProfileTable::GetName(int32_t position) {
    return NameFromField(At(MapIndex(position, 0, 0)).Bytes() + JobProfileRecord::kProfileName,
                         JobProfileRecord::kProfileNameSize);
}
