#pragma once
// The automatic card read: a swiped card arrives as a burst of characters on
// the same input stream as scanned labels. The box that took the burst's
// start character ("%", ";" or ":") calls ReadCardSwipe to collect the rest.
#include <cstdint>

// Collects one card value of the given kind (2 employee number, 3 card
// number, 4 track data; others collect nothing) within a two-second window.
// Returns 1 with the value in out (at least 300 bytes), else 0 with out unchanged.
int32_t ReadCardSwipe(int32_t kind, char* out, int32_t startedWithPercent, int32_t allowLetters);

// For an entry box that took ch from the input: when ch starts a burst ("%"
// starts kinds 1 and 4, ";" and ":" kinds 1 to 4), reads the card into text
// (the box's 300-byte text); a start character that the box's kind does not
// read discards the pending input. 1 when the read filled text, 0 when ch was
// a start character without a value, -1 when ch starts no burst. Kinds
// outside 1..4 read nothing.
int32_t TakeCardStart(int32_t ch, int32_t kind, char* text);

// The next character of a burst, or -1 when none arrived before the clock
// reached windowEnd (seconds).
int TakeBurstChar(int32_t windowEnd);
