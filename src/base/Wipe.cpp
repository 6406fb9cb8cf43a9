/*
 * Zeroes memory through a volatile pointer, so the stores are kept.
 */
#include "base/Wipe.h"

#include <cstdint>

void WipeBytes(void* bytes, size_t count) {
    volatile uint8_t* p = static_cast<volatile uint8_t*>(bytes);
    while (count-- > 0)
        *p++ = 0;
}
