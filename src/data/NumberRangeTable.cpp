/*
 * Tells whether a number lies within a stored range, both bounds included, after clamping each
 * bound read from the record.
 */
#include "data/NumberRangeTable.h"

#include "base/Numbers.h"

#include <cstring>

namespace {

int16_t ReadBound(const uint8_t* record, int32_t offset) {
    int16_t value = 0;
    std::memcpy(&value, record + offset, sizeof value);
    return static_cast<int16_t>(ClampInt16(0, value, 899));
}

} // namespace

int16_t CNumberRangeTable::GetLow(int32_t position) {
    return ReadBound(Record(position), 0);
}

int16_t CNumberRangeTable::GetHigh(int32_t position) {
    return ReadBound(Record(position), 2);
}

bool CNumberRangeTable::Contains(int32_t position, int32_t number) {
    // A zeroed record holds just 0; a low bound above the high one holds nothing.
    return GetLow(position) <= number && number <= GetHigh(position);
}
