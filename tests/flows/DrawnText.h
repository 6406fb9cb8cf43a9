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
#include "platform/Png.h"

// A text as the terminal's fonts draw it: which pixels of its box are ink.
struct Glyphs {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> ink;
    bool operator==(const Glyphs& other) const {
        return width == other.width && height == other.height && ink == other.ink;
    }
};

// The text at the sizes the terminal draws lines and buttons at (5 and
// below, with some to spare; only titles are larger), each distinct shape
// once.
inline std::vector<Glyphs> DrawnShapes(const std::string& text) {
    std::vector<Glyphs> shapes;
    if (AllocateBackBuffer() != 1)
        return shapes;
    BuildFonts();
    DisableClip();
    constexpr uint16_t kInk = 0xFFFF;
    uint16_t* buffer = GetBackBuffer();
    for (int32_t size = 0; size <= 8; ++size) {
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
// Where to look: the places whose box meets the rectangle (inclusive
// corners), by default the whole picture.
struct SearchArea {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 1 << 20;
    int32_t y2 = 1 << 20;
};

inline bool Shows(const std::vector<uint16_t>& pixels, int32_t width, int32_t height,
                  const Glyphs& shape, const SearchArea& area = {}) {
    // Three pixels that reject almost every place at once: the first and the
    // last ink pixel (the same colour) and the first blank one (another).
    size_t first = 0;
    while (first < shape.ink.size() && shape.ink[first] == 0)
        ++first;
    size_t last = shape.ink.size() - 1;
    while (last > first && shape.ink[last] == 0)
        --last;
    size_t blank = 0;
    while (blank < shape.ink.size() && shape.ink[blank] != 0)
        ++blank;
    if (first >= shape.ink.size() || blank >= shape.ink.size())
        return false;
    auto at = [&](int32_t x, int32_t y, size_t cell) {
        return pixels[static_cast<size_t>(y + static_cast<int32_t>(cell) / shape.width) * width +
                      x + static_cast<int32_t>(cell) % shape.width];
    };
    const int32_t top = std::max(0, area.y1 - shape.height + 1);
    const int32_t bottom = std::min(height - shape.height, area.y2);
    const int32_t left = std::max(0, area.x1 - shape.width + 1);
    const int32_t right = std::min(width - shape.width, area.x2);
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            const uint16_t ink = at(x, y, first);
            if (at(x, y, last) != ink || at(x, y, blank) == ink)
                continue;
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

// Whether the picture shows one of the texts (a text in either language).
inline bool ShowsAnyText(const std::vector<uint16_t>& pixels, int32_t width, int32_t height,
                         const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        if (ShowsText(pixels, width, height, text))
            return true;
    return false;
}

// Whether the shot the terminal wrote at path shows the text (false when
// there is no such shot).
inline bool ShotShowsText(const std::string& path, const std::string& text) {
    std::vector<uint16_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    return PlatReadPng565(path, &pixels, &width, &height) == 1 &&
           ShowsText(pixels, width, height, text);
}
