#pragma once
// Clearing memory that held a secret (card data, a PIN).
#include <cstddef>

// Clears bytes in a way the compiler may not drop, for data that must not
// outlive its use.
void WipeBytes(void* bytes, size_t count);

// A text buffer for card data that clears itself when it goes out of scope,
// whichever way the function that holds it returns.
template <size_t N> struct WipedText {
    char text[N] = {};
    WipedText() = default;
    WipedText(const WipedText&) = delete;
    WipedText& operator=(const WipedText&) = delete;
    ~WipedText() { WipeBytes(text, N); }
};
