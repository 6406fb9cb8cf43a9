#pragma once
// One page of a print job's preview drawn into a text area of the screen, as
// the screens that show a report instead of printing it draw it.
#include "display/Draw.h"

#include <cstdint>

class CPrintJob;

constexpr int32_t kPreviewPageLines = 20;

// The text size that makes a line of the given column count span the area:
// 3 for 40 columns, 203 for 32, 1503 for 16.
int32_t GetPreviewTextSize(int32_t columns);

// Draws preview lines page x 20 .. page x 20 + 19 of the job into area: line
// r from x 2 at y 8 + r x (area height / 20), UI colour 420, background left
// as it is.
void DrawPreviewPage(const CPrintJob& job, int32_t page, const Rect& area);
