#pragma once
// Finds a text in a picture the terminal wrote, as its fonts draw it, at any
// size, in any colour on any other: for the tests that must show a text is
// on the screen, or that it is nowhere.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "display/Draw.h"
#include "display/Font.h"

// A text as the terminal's fonts draw it: which pixels of its box are ink.
struct Glyphs {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> ink;
    bool operator==(const Glyphs& other) const {
        return width == other.width && height == other.height && ink == other.ink;
    }
};

// The text at every size the fonts draw, each distinct shape once.
inline std::vector<Glyphs> DrawnShapes(const std::string& text) {
    std::vector<Glyphs> shapes;
    if (AllocateBackBuffer() != 1)
        return shapes;
    BuildFonts();
    DisableClip();
    constexpr uint16_t kInk = 0xFFFF;
    uint16_t* buffer = GetBackBuffer();
    for (int32_t size = 0; size <= 20; ++size) {
        std::fill_n(buffer, kScreenWidth * kScreenHeight, 0);
        DrawGlyphText(text.c_str(), 0, 0, kInk, -1, 0, size);
        int32_t left = kScreenWidth, right = -1, top = kScreenHeight, bottom = -1;
        for (int32_t y = 0; y < kScreenHeight; ++y)
            for (int32_t x = 0; x < kScreenWidth; ++x)
                if (buffer[y * kScreenWidth + x] == kInk) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // A text cut at the screen's edge is not the whole text.
        if (right < 0 || right >= kScreenWidth - 1)
            continue;
        Glyphs shape;
        shape.width = right - left + 1;
        shape.height = bottom - top + 1;
        for (int32_t y = top; y <= bottom; ++y)
            for (int32_t x = left; x <= right; ++x)
                shape.ink.push_back(buffer[y * kScreenWidth + x] == kInk ? 1 : 0);
        if (std::find(shapes.begin(), shapes.end(), shape) == shapes.end())
            shapes.push_back(shape);
    }
    return shapes;
}

// Whether the picture shows the shape in any one colour on any other: every
// ink pixel of one colour, no other pixel of its box in that colour.
inline bool Shows(const std::vector<uint16_t>& pixels, int32_t width, int32_t height,
                  const Glyphs& shape) {
    size_t first = 0;
    while (first < shape.ink.size() && shape.ink[first] == 0)
        ++first;
    const int32_t fx = static_cast<int32_t>(first) % shape.width;
    const int32_t fy = static_cast<int32_t>(first) / shape.width;
    for (int32_t y = 0; y + shape.height <= height; ++y) {
        for (int32_t x = 0; x + shape.width <= width; ++x) {
            const uint16_t ink = pixels[static_cast<size_t>(y + fy) * width + x + fx];
            bool match = true;
            for (int32_t sy = 0; sy < shape.height && match; ++sy) {
                const uint16_t* row = &pixels[static_cast<size_t>(y + sy) * width + x];
                const uint8_t* mask = &shape.ink[static_cast<size_t>(sy) * shape.width];
                for (int32_t sx = 0; sx < shape.width; ++sx)
                    if ((row[sx] == ink) != (mask[sx] != 0)) {
                        match = false;
                        break;
                    }
            }
            if (match)
                return true;
        }
    }
    return false;
}

// Whether the picture shows the text at any size.
inline bool ShowsText(const std::vector<uint16_t>& pixels, int32_t width, int32_t height,
                      const std::string& text) {
    for (const Glyphs& shape : DrawnShapes(text))
        if (Shows(pixels, width, height, shape))
            return true;
    return false;
}
