#pragma once
// Stored amounts rounded to cents, each by RoundMoney: the bill rounds its
// 1,000 line amounts after every load, copy and unpack.
#include <cstdint>

// Writes to out the count packed little-endian floats at in, every non-zero
// one replaced by RoundMoney of it narrowed to a float; zeros stay as they
// are. in and out may be the same bytes.
void RoundStoredFloatsToCents(const uint8_t* in, uint8_t* out, int32_t count);
// One value the same way.
float RoundFloatToCents(float value);
