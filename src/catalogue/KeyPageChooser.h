#pragma once
// The screen that asks for a menu (unless given) and one of its key pages.
#include <cstdint>

// menu 0..15, or -1 to ask it. Returns menu x 100 + page, or -1 when a
// question was left or the menu has no key pages.
int32_t ChooseKeyPage(int32_t menu);
