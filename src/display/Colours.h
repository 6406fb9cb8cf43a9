#pragma once
// Colour names and conversions. Pixels are RGB565 (red in bits 15-11, green
// in 10-5, blue in 4-0) held in an int32; -1 means no colour. Frames, buttons
// and titles ask for the colour of a numbered UI element so that the colour
// scheme recolours every screen; data colours use a palette index directly.
#include "display/ColourIds.h"

#include <cstdint>

constexpr int32_t kPaletteSize = 17;     // palette indexes 0..16
constexpr int32_t kUiElementCount = 526; // element ids 1..526

int32_t MakeRgb565(int32_t red, int32_t green, int32_t blue);
// From a 24-bit colour 0x00BBGGRR.
int32_t ColorRefToRgb565(int32_t colorRef);
// colour1 moved percent per cent of the way towards colour2, channels clamped.
int32_t BlendColor(int32_t colour1, int32_t percent, int32_t colour2);
// Index clamped to 0..16; scheme 1 takes the saturated palette, others the pastel.
int32_t GetPaletteColor(int32_t index);
// Element ids outside 1..526 take palette colour 1.
int32_t GetUiColor(int32_t id);

// The colour scheme (0, 1 or 2) lives in the commerce setup record of a later
// folder; the application binds its accessor here. Without one the scheme is
// 0. It is read on every colour lookup, so a new scheme recolours whatever is
// drawn after it.
using ColourSchemeSource = int32_t (*)();
void SetColourSchemeSource(ColourSchemeSource source);
int32_t GetColourScheme();
