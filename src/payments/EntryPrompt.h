#pragma once
// One line typed by the user for the payments' prompts: on the text keyboard
// or, for digits, on the numeric keypad.
#include <cstddef>
#include <cstdint>

// Asks with the given title (a resource id when title is null); out takes
// the entry (outSize bytes, cut to fit). The box's answer: 13 accepted.
int32_t AskEntry(const char* title, int32_t titleResId, bool keyboard, int32_t maxLength, char* out,
                 size_t outSize);
