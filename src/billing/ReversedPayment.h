#pragma once
// A payment of a closed invoice given back in its own mode by its refund.
#include <cstdint>

struct ReversedPayment {
    int32_t mode = 0;
    float amount = 0; // negative: what goes back
    int32_t reference = 0;
    int16_t trxId = 0; // the reversal's transaction
};
