#pragma once
// What the widgets use of the printing services: the rectangle setter that
// the printing folder names and uses for its own layouts.
#include <cstdint>

#include "display/Draw.h"

// Stores left, top, right and bottom into rect, in that order, and returns it.
Rect* SetRectangle(Rect* rect, int32_t left, int32_t top, int32_t right, int32_t bottom);
