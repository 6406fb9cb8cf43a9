#pragma once
// The taps of the drawer count screen: a denomination row's count, the
// sample float the drawer flows count and the screen's Save.
#include <string>

#include "SampleOrderFlow.h"

// Counts n of a denomination row (the rows are 214 / 15 pixels high from 74).
inline std::string CountRow(int row, int n) {
    return TapAt(120, 74 + static_cast<int>(row * 214.0 / 15) + 7) + "type " + std::to_string(n) +
           "\nkey ENTER\n";
}

// 120.35: five 20.00, two 10.00, seven 0.05.
inline constexpr double kCountedFloat = 120.35;
inline const std::string kCountFloat = CountRow(7, 5) + CountRow(6, 2) + CountRow(0, 7);
inline const std::string kCountSave = TapAt(148, 302);
