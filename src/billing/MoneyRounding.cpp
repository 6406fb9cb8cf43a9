// Stored amounts rounded to cents one value at a time by RoundMoney; a zero
// keeps its sign, where RoundMoney would give +0.
#include "billing/MoneyRounding.h"

#include "base/Numbers.h"

#include <cstring>

float RoundFloatToCents(float value) {
    if (value == 0)
        return value;
    return static_cast<float>(RoundMoney(value));
}

void RoundStoredFloatsToCents(const uint8_t* in, uint8_t* out, int32_t count) {
    if (in == nullptr || out == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i) {
        float v;
        std::memcpy(&v, in + 4 * i, sizeof v);
        v = RoundFloatToCents(v);
        std::memcpy(out + 4 * i, &v, sizeof v);
    }
}
