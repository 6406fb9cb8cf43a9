#pragma once
// The 78-byte station options record that every "GETNEWIDS" reply carries.
// Not cached: zero until the first download after a start, then replaced
// whole by each download.
#include "link/ByteRecord.h"

#include <cstdint>

class CStationOptions {
public:
    static constexpr int32_t kSize = 78;

    CStationOptions() = default;
    virtual ~CStationOptions() = default;

    int32_t GetSize() const { return kSize; }
    uint8_t* GetData() { return m_record.Bytes(); }

    int32_t GetValue12() const { return m_record.GetInt8(12); }
    bool HasRegions() const { return m_record.GetInt8(14) != 0; }
    int32_t GetRegionCount() const;
    bool HasSingleRegion() const { return HasRegions() && GetRegionCount() == 1; }
    bool HasMultipleRegions() const { return HasRegions() && GetRegionCount() > 1; }
    bool IsOption43Set() const { return m_record.GetInt8(43) != 0; }
    bool AllowsExtraColourSchemes() const { return m_record.GetInt8(47) == 1; }
    bool IsOption53Set() const { return m_record.GetInt8(53) != 0; }
    int32_t GetKitchenScreenCount() const;

private:
    CByteRecord<kSize> m_record;
};

extern CStationOptions g_stationOptions;
