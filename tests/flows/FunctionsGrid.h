#pragma once
// The taps of the sample's Functions grid: the main menu's Functions
// button, the grid's Exit and its rows (seven to a page, from y 31 to 288).
#include <string>

#include "SampleOrderFlow.h"

inline const std::string kFunctionsButton = TapAt(185, 134);
inline const std::string kGridExit = TapAt(198, 302);

inline std::string GridRow(int n) {
    return TapAt(120, 31 + static_cast<int>((n + 0.5f) * (288 - 31) / 7.0f));
}
