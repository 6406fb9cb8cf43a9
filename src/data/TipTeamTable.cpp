/*
 * Loads the tip teams once, in the constructor, and then reads names, use and int16 values
 * straight from the raw records. Every position is mapped to a record by Record first.
 */
#include "data/TipTeamTable.h"

#include "base/Numbers.h"

#include <cstring>

CTipTeamTable::CTipTeamTable() : CRecordTable(0, kCount, 0) {
    // Zeroed before the load, so that a record nothing has filled reads as unused.
    std::memset(m_records, 0, sizeof m_records);
    CTipTeamTable::Load();
}

const uint8_t* CTipTeamTable::Record(int32_t position) {
    return m_records + static_cast<size_t>(MapIndex(position, 0, 0)) * kRecordSize;
}

void CTipTeamTable::Load() {
    FetchByRequest("GETTIPTEAMSETUPS", m_records, kDataSize);
}

const char* CTipTeamTable::GetName(int32_t position) {
    return NameFromField(Record(position), kNameSize);
}

bool CTipTeamTable::IsUsed(int32_t position) {
    const uint8_t* record = Record(position);
    return record[0] != 0 && record[kInUseOffset] != 0;
}

int16_t CTipTeamTable::GetMember(int32_t position, int32_t i) {
    int16_t member = 0;
    // Copied bytewise because the values start at odd offset 25. Value 39 lies at 103 and ends
    // just before the in-use byte at 105.
    std::memcpy(&member, Record(position) + kMembersOffset + 2 * ClampInt(0, i, kMembers - 1),
                sizeof member);
    return member;
}

int16_t CTipTeamTable::GetGroupPoints(int32_t position, int32_t group) {
    return GetMember(position, group);
}
