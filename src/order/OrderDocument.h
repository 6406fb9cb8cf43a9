#pragma once
// The open order of one table. Least form until the order document lands: an
// empty order at price level 0.
#include <cstdint>

class COrderDocument {
public:
    int32_t GetPriceLevel() const { return 0; }
};

extern COrderDocument g_orderDoc;
