#pragma once
// The delivery zones: 100 names of 25 bytes that the server sends
// ("GETZONAGE") when a screen builds the table; positions are the zone
// numbers shown elsewhere ("Zone#%ld"). Not kept in a data file.
#include "data/RecordTable.h"

#include <cstdint>

class CDeliveryZoneTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 100;
    static constexpr int32_t kNameSize = 25;
    static constexpr int32_t kDataSize = kCount * kNameSize;

    // Loads the names at once; they stay empty when the request cannot be
    // opened.
    CDeliveryZoneTable();
    ~CDeliveryZoneTable() override = default;

    void Load() override;
    const char* GetName(int32_t position) override;
    uint8_t* Names() { return m_names; }

private:
    uint8_t m_names[kDataSize] = {};
};
