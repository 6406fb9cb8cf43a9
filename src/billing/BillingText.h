#pragma once
// Decimal texts of the billing records and dialogs, read in the "C" locale.
#include <cstdint>

// The decimal number at the start of text ("[ ][-]123.45"); the hexadecimal,
// "inf" and "nan" forms that strtod alone would also read give 0.
double ParseDecimalText(const char* text);
