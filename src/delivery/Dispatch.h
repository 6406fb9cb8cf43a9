#pragma once
// Whether the open delivery order is on the dispatch board.
#include <cstdint>

int32_t IsOrderOnDispatch(int32_t orderNumber);
