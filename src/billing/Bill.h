#pragma once
// One bill in memory. Least form until the bill lands: an empty bill.
#include <cstdint>

class CBill {
public:
    double GetSubtotal(int32_t, int32_t) const { return 0.0; }
};
