#pragma once
// The fixed outlines that panels and buttons paint, written once for two
// canvases: the panel's own drawing operations, which test every pixel
// against the screen and the clip rectangle, and a direct canvas on the back
// buffer for a panel that lies wholly where every pixel lands. A key page
// paints some two hundred buttons per pass, and the tests per pixel were
// most of its time.
#include <cstdint>

#include "display/Draw.h"
#include "display/PixelFill.h"
#include "widgets/Panel.h"

// Pixels in a panel's outer coordinates, written straight into the back
// buffer. Only for an area that IsAreaDrawable reports, so no test is needed.
class CDirectCanvas {
public:
    CDirectCanvas(int32_t x, int32_t y)
        : buffer(GetBackBuffer()), base(static_cast<int64_t>(y) * kScreenWidth + x), x0(x), y0(y) {}

    // Nothing when x2 < x1 or y2 < y1, as DrawRect.
    void Fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
        if (x2 < x1 || y2 < y1)
            return;
        FillBlock(buffer + base + static_cast<int64_t>(y1) * kScreenWidth + x1, x2 - x1 + 1,
                  y2 - y1 + 1, static_cast<uint16_t>(colour));
    }
    // A row or column with both ends included, in either order, as DrawLine.
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
        if (y1 == y2)
            Fill(x1 < x2 ? x1 : x2, y1, x1 < x2 ? x2 : x1, y1, colour);
        else
            Fill(x1, y1 < y2 ? y1 : y2, x1, y1 < y2 ? y2 : y1, colour);
    }
    void Pixel(int32_t x, int32_t y, int32_t colour) {
        MarkDrawn(Rect{x0 + x, y0 + y, x0 + x, y0 + y});
        buffer[base + static_cast<int64_t>(y) * kScreenWidth + x] = static_cast<uint16_t>(colour);
    }

private:
    uint16_t* buffer;
    int64_t base;
    int32_t x0;
    int32_t y0;
};

// Pixels through the panel's own drawing operations, in the coordinates its
// useInnerCoords selects, each tested against the screen and the clip.
class CPanelCanvas {
public:
    explicit CPanelCanvas(CPanel* panel) : panel(panel) {}

    void Fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
        panel->FillRect(x1, y1, x2, y2, colour, -1);
    }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
        panel->DrawStraightLine(x1, y1, x2, y2, colour);
    }
    void Pixel(int32_t x, int32_t y, int32_t colour) { panel->PutPixel(x, y, colour); }

private:
    CPanel* panel;
};

// The outer-coordinate area that PaintOutline and PaintBevel touch for a
// panel of width w and height h (the small panels reach outside 0..w, 0..h).
inline Rect OutlineArea(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t left = w - 5 < 0 ? w - 5 : 0;
    const int32_t top = h - 5 < 0 ? h - 5 : 0;
    const int32_t right = w > 5 ? w : 5;
    const int32_t bottom = h > 5 ? h : 5;
    return Rect{x + left, y + top, x + right, y + bottom};
}

// The black rounded outline and, with roundCorners, the corners outside it
// in the colour around the panel.
template <typename Canvas>
void PaintOutline(Canvas& c, int32_t w, int32_t h, int32_t roundCorners, int32_t around) {
    constexpr int32_t kBlack = 0;
    if (roundCorners) {
        c.Line(0, 0, 4, 0, around);
        c.Line(0, 1, 2, 1, around);
        c.Line(0, 2, 1, 2, around);
        c.Line(0, 3, 0, 4, around);
        c.Line(w - 4, 0, w, 0, around);
        c.Line(w - 2, 1, w, 1, around);
        c.Line(w - 1, 2, w, 2, around);
        c.Line(w, 3, w, 4, around);
        c.Line(0, h, 4, h, around);
        c.Line(0, h - 1, 2, h - 1, around);
        c.Line(0, h - 2, 1, h - 2, around);
        c.Line(0, h - 3, 0, h - 4, around);
        c.Line(w - 4, h, w, h, around);
        c.Line(w - 2, h - 1, w, h - 1, around);
        c.Line(w - 1, h - 2, w, h - 2, around);
        c.Line(w, h - 3, w, h - 4, around);
    }
    c.Line(5, 0, w - 5, 0, kBlack);
    c.Line(3, 1, 4, 1, kBlack);
    c.Line(w - 4, 1, w - 3, 1, kBlack);
    c.Line(5, h, w - 5, h, kBlack);
    c.Line(3, h - 1, 4, h - 1, kBlack);
    c.Line(w - 4, h - 1, w - 3, h - 1, kBlack);
    c.Line(0, 5, 0, h - 5, kBlack);
    c.Line(1, 3, 1, 4, kBlack);
    c.Line(1, h - 4, 1, h - 3, kBlack);
    c.Line(w, 5, w, h - 5, kBlack);
    c.Line(w - 1, 3, w - 1, 4, kBlack);
    c.Line(w - 1, h - 4, w - 1, h - 3, kBlack);
    c.Pixel(2, 2, kBlack);
    c.Pixel(2, h - 2, kBlack);
    c.Pixel(w - 2, 2, kBlack);
    c.Pixel(w - 2, h - 2, kBlack);
}

// The two-pixel edge inside the outline: the top and left in the light pair,
// the bottom and right in the dark pair.
template <typename Canvas>
void PaintBevel(Canvas& c, int32_t w, int32_t h, int32_t lightOuter, int32_t lightInner,
                int32_t darkOuter, int32_t darkInner) {
    c.Line(5, 1, w - 5, 1, lightOuter);
    c.Line(3, 2, 4, 2, lightOuter);
    c.Line(5, 2, w - 5, 2, lightInner);
    c.Line(w - 4, 2, w - 3, 2, lightOuter);
    c.Line(5, h - 1, w - 5, h - 1, darkOuter);
    c.Line(3, h - 2, 4, h - 2, darkOuter);
    c.Line(5, h - 2, w - 5, h - 2, darkInner);
    c.Line(w - 4, h - 2, w - 3, h - 2, darkOuter);
    c.Line(1, 5, 1, h - 5, lightOuter);
    c.Line(2, 3, 2, 4, lightOuter);
    c.Line(2, 5, 2, h - 5, lightInner);
    c.Line(2, h - 4, 2, h - 3, lightOuter);
    c.Line(w - 1, 5, w - 1, h - 5, darkOuter);
    c.Line(w - 2, 3, w - 2, 4, darkOuter);
    c.Line(w - 2, 5, w - 2, h - 5, darkInner);
    c.Line(w - 2, h - 4, w - 2, h - 3, darkOuter);
}
