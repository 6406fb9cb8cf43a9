#pragma once
// Stored amounts rounded to cents in bulk, with the same results as
// RoundMoney on each value: the bill rounds its 1,000 line amounts after
// every load, copy and unpack.
#include <cstdint>

// Writes to out the count packed little-endian floats at in, every non-zero
// one replaced by RoundMoney of it narrowed to a float; zeros stay as they
// are. in and out may be the same bytes.
void RoundStoredFloatsToCents(const uint8_t* in, uint8_t* out, int32_t count);
// The same with a chosen implementation: vectors of the processor's widest
// kind, of a given kind, or one value at a time. A kind the processor lacks
// writes nothing (HasRoundingPath tells).
enum class RoundingPath { Best, Avx512, Avx2, Scalar };
bool HasRoundingPath(RoundingPath path);
void RoundStoredFloatsToCentsWith(RoundingPath path, const uint8_t* in, uint8_t* out,
                                  int32_t count);
// One value the same way.
float RoundFloatToCents(float value);
