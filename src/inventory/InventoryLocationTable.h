#pragma once
// The names of the 50 inventory locations, fetched with "GETLOCATIONNAMES"
// (50 names of 25 bytes) when the table is built. A name that fills its 25
// bytes without a NUL is taken as those 25 characters.
#include "data/RecordTable.h"

#include <cstdint>

class CInventoryLocationTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 50;
    static constexpr int32_t kNameSize = 25;
    static constexpr int32_t kSlotSize = 99;
    static constexpr int32_t kReplySize = kCount * kNameSize; // 1,250

    CInventoryLocationTable();
    // Builds the table from a reply of kReplySize bytes (null: empty).
    explicit CInventoryLocationTable(const uint8_t* reply);

    void Load() override;
    const char* GetName(int32_t position) override;

private:
    void Take(const uint8_t* reply);

    char m_names[kCount][kSlotSize] = {};
};
