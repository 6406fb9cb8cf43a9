#pragma once
// UTF-16 <-> UTF-8 for the names and values the platform layer hands between
// the program (UTF-16) and the host (UTF-8).
#include <string>

std::string PlatUtf16ToUtf8(const char16_t* text);
// False for malformed UTF-8 (bad sequences, overlong forms, surrogates).
bool PlatUtf8ToUtf16(const std::string& text, std::u16string* out);
