#pragma once
// The day's booked counts as the server sends them, for the availability
// checks and the grids.
#include <cstdint>

// "GETTABLEPERIODS": 40 booked counts of the day; false when the server
// could not be reached for a minute (the user was told).
bool FetchTablePeriods(int32_t day, int16_t* booked);
// "GETGOLFSTARTS": 100 booked counts and 100 start flags of the day and
// course; false as above.
bool FetchGolfStarts(int32_t day, int32_t course, int16_t* booked, uint8_t* flags);
// Opens the request, asking again after short pauses; after a minute
// without the server the user is told (1209) and the answer is false.
bool OpenPatiently(const char* keyword, int16_t a = 0, int16_t b = 0);
