#pragma once
// Helpers of the pricing tests: the Paris time zone for the time cases (with
// the zone of the test restored afterwards), local times turned into the
// device clock, the station number set through "file1.dat", and raw reads of
// record bytes for the offset checks.
#include "support/ParisZone.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "base/Text.h"
#include "data/IdStore.h"
#include "platform/Clock.h"
#include "resources/StringTables.h"
#include "resources/Strings.h"
#include "support/DataFolder.h"

// The pricing part's texts, then the program's table. The program's table
// does not search the pricing part yet, so the screen tests install this
// source while they run.
inline const char* PricingPartThenTable(uint32_t id) {
    for (size_t i = 0; i < g_pricingStrings.count; ++i)
        if (g_pricingStrings.entries[i].id == id)
            return g_pricingStrings.entries[i].text;
    return FindResourceString(id);
}

class PricingStrings {
public:
    PricingStrings() { SetResourceStringSource(PricingPartThenTable); }
    ~PricingStrings() { SetResourceStringSource(nullptr); }
    PricingStrings(const PricingStrings&) = delete;
    PricingStrings& operator=(const PricingStrings&) = delete;
};

// The UTC seconds of a local wall-clock time of the zone in force (30 s into
// the minute, so that a running clock stays in it). An ambiguous time gives
// the first of its two moments.
inline int64_t LocalSeconds(int32_t year, int32_t month, int32_t day, int32_t hour,
                            int32_t minute) {
    PlatCalendar c{year, month, day, 0, hour, minute, 30};
    return PlatLocalToUtcSeconds(c);
}

inline void SetClockSeconds(int64_t utcSeconds) {
    PlatSetUtcMillis(utcSeconds * 1000);
}

inline void SetLocalClock(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
    SetClockSeconds(LocalSeconds(year, month, day, hour, minute));
}

// A data folder whose "file1.dat" gives the station number, loaded into
// g_idStore.
class StationFolderTest : public DataFolderTest {
protected:
    void SetStation(int32_t station) {
        Write("file1.dat", std::string(1, static_cast<char>(station)));
        g_idStore.Load();
        ASSERT_EQ(g_idStore.GetStationNumber(), station & 0xFF);
    }
};

// The little-endian value of the n bytes at offset of a record.
inline int64_t RawAt(const uint8_t* bytes, size_t offset, size_t n) {
    uint64_t value = 0;
    std::memcpy(&value, bytes + offset, n);
    if (n < 8 && (value & (uint64_t{1} << (8 * n - 1))) != 0)
        value |= ~uint64_t{0} << (8 * n); // sign-extend
    return static_cast<int64_t>(value);
}

inline float RawFloatAt(const uint8_t* bytes, size_t offset) {
    float value = 0;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}
