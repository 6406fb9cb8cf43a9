#pragma once
// The day's weather text the server keeps for its reports: shown in the
// entry's title and replaced by what the manager types.
#include <cstdint>

constexpr int32_t kWeatherTextSize = 10;

// Reads the text with "GETMETEO", asks for a new one and sends it back with
// "PUTMETEO"; nothing happens when either request cannot be opened.
void EnterWeather();
// Writes the typed text (at most 9 characters) and its terminator over the
// start of the 10-byte buffer; the bytes after the terminator stay.
void StoreWeatherText(uint8_t* buffer, const char* typed);
