#pragma once
// The sample restaurant's delivery data: the caller-ID lines that the server
// keeps for the phone keypad of take-out and delivery orders.
#include <cstdint>

constexpr int32_t kSampleCallerIdLinesSize = 672;

// Fills the 672 bytes of caller-ID lines: two lines with a caller, the rest
// zero. Their layout is the server's; the terminal keeps them unread.
void BuildSampleCallerIdLines(uint8_t* lines);
