/*
 * Turns two bytes of the options record into counts held within fixed limits; the region count is
 * 0 while regions are off.
 */
#include "data/StationOptions.h"

#include "base/Numbers.h"

int32_t CStationOptions::GetRegionCount() const {
    if (!HasRegions())
        return 0;
    return ClampInt(0, m_record.GetInt8(39), 255);
}

int32_t CStationOptions::GetKitchenScreenCount() const {
    return ClampInt(0, m_record.GetUInt8(57), 20);
}
