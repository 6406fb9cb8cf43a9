#pragma once
// Clearing memory that held a secret (card data, a PIN).
#include <cstddef>

// Clears bytes in a way the compiler may not drop, for data that must not
// outlive its use.
void WipeBytes(void* bytes, size_t count);
