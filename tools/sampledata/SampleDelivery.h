#pragma once
// The sample restaurant's delivery data: the delivery settings and the
// caller-ID lines that the server keeps for the phone keypad of take-out and
// delivery orders.
#include <cstdint>

class CDeliverySettings;

constexpr int32_t kSampleCallerIdLinesSize = 672;

// Fills the 672 bytes of caller-ID lines: two lines with a caller, the rest
// zero. Their layout is the server's; the terminal keeps them unread.
void BuildSampleCallerIdLines(uint8_t* lines);

// The 341-byte delivery settings: deliveries go out by driver lists, so a
// driver who logs in sees his own deliveries; every other option is off.
void BuildSampleDeliverySettings(CDeliverySettings& settings);
