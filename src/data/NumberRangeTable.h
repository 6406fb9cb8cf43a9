#pragma once
// The number ranges of the "GETMENU" reply: 30 records of 40 bytes, an int16
// low bound at 0, an int16 high bound at 2 and the name at 5.
#include "data/NameTable.h"

#include <cstdint>

class CNumberRangeTable : public CNameTable<30, 40, 5, 35> {
public:
    // The bounds of the mapped record, each clamped to 0..899.
    int16_t GetLow(int32_t position);
    int16_t GetHigh(int32_t position);
    bool Contains(int32_t position, int32_t number);
};
