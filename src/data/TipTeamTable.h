#pragma once
// The tip teams, fetched by the constructor with "GETTIPTEAMSETUPS": 40
// records of 205 bytes, a name at 0, 40 int16 member employee ids at 25 and
// an in-use byte at 105. It is never received through the table slots.
#include "data/RecordTable.h"

#include <cstdint>

class CTipTeamTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 40;
    static constexpr int32_t kRecordSize = 205;
    static constexpr int32_t kDataSize = kCount * kRecordSize;
    static constexpr int32_t kNameSize = 25;
    static constexpr int32_t kMembersOffset = 25;
    static constexpr int32_t kMembers = 40;
    static constexpr int32_t kInUseOffset = 105;

    CTipTeamTable();

    bool IsUsed(int32_t position) override;
    void Load() override;
    const char* GetName(int32_t position) override;
    // Member i (clamped 0..39) of the mapped team.
    int16_t GetMember(int32_t position, int32_t i);
    // The same int16[40] read as the points of job-profile group 0..39
    // (clamped) that a tip team of this setup gives.
    int16_t GetGroupPoints(int32_t position, int32_t group);

private:
    const uint8_t* Record(int32_t position);

    uint8_t m_records[kDataSize];
};
