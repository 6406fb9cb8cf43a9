#include "display/Font.h"

#include "base/Numbers.h"
#include "display/Draw.h"
#include "resources/Glyphs.h"

#include <bit>
#include <climits>
#include <cstring>

namespace {

// One font: per glyph slot its row texts as given, and the same rows as bit
// masks (bit c set when column c is 'o'), which the renderer reads.
struct BitmapFont {
    int32_t rowCount;    // rows of a glyph: 9 large, 7 small
    int32_t sampledCols; // glyph columns the sampling spreads over, spacing included
    char rows[kGlyphSlots][kLargeGlyphRows][kGlyphRowBytes];
    uint16_t masks[kGlyphSlots][kLargeGlyphRows];
};

BitmapFont g_largeFont{kLargeGlyphRows, 8, {}, {}};
BitmapFont g_smallFont{kSmallGlyphRows, 6, {}, {}};

int32_t g_charMap[256];

int32_t g_textEndX = 2;
int32_t g_textEndY = 2;
int32_t g_cursorX = 2;
int32_t g_cursorY = 2;

constexpr char kBlankRow[] = "         "; // an edge row: nine blanks

void StoreRow(BitmapFont* font, int32_t index, int32_t row, const char* text) {
    char* dst = font->rows[index][row];
    std::memset(dst, 0, kGlyphRowBytes);
    if (text != nullptr) {
        std::strncpy(dst, text, kGlyphRowBytes - 1);
    }
    uint16_t mask = 0;
    for (int32_t c = 0; c < kGlyphRowBytes - 1 && dst[c] != '\0'; ++c) {
        if (dst[c] == 'o') {
            mask = static_cast<uint16_t>(mask | (1u << c));
        }
    }
    font->masks[index][row] = mask;
}

// A glyph from its body rows between blank edge rows, or from all its rows.
void StoreGlyph(BitmapFont* font, int32_t index, const char* const* rows, int32_t full) {
    index = ClampInt(0, index, kGlyphSlots - 1);
    const int32_t first = full ? 0 : 1;
    const int32_t given = full ? font->rowCount : font->rowCount - 2;
    if (!full) {
        StoreRow(font, index, 0, kBlankRow);
        StoreRow(font, index, font->rowCount - 1, kBlankRow);
    }
    for (int32_t i = 0; i < given; ++i) {
        StoreRow(font, index, first + i, rows != nullptr ? rows[i] : nullptr);
    }
}

const char* GlyphRow(const BitmapFont& font, int32_t index, int32_t row) {
    return font.rows[ClampInt(0, index, kGlyphSlots - 1)][ClampInt(0, row, font.rowCount - 1)];
}

// The cell of a size: the size argument carries a spacing factor in its
// hundreds, which widens the advance and, from a factor of 2, the glyphs.
struct Cell {
    int32_t size; // normalised, 0..20
    int32_t cols;
    int32_t rows;
    int32_t advance;
    const BitmapFont* font;
};

Cell NormaliseSize(int32_t size) {
    // Single precision on purpose: the advance is the truncation of a float
    // product, and a double would round some products the other way.
    float scale = 1.0f;
    if (size > 100) {
        scale = 1.0f + static_cast<float>(size / 100) / 10.0f;
        size %= 100;
    }
    size = ClampInt(0, size, 20);
    Cell cell;
    cell.size = size;
    cell.cols = (size + 3) * static_cast<int32_t>(scale);
    cell.rows = size + 4;
    const float advance = static_cast<float>(size + 3) * scale;
    cell.advance = static_cast<int32_t>(advance);
    cell.font = size < 5 ? &g_smallFont : &g_largeFont;
    return cell;
}

// Where a text may put pixels: the screen, cut to the clip rectangle while
// clipping is on. Writing only inside it sets exactly the pixels PutPixel
// would, without its tests on every pixel.
struct Visible {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
};

Visible VisibleArea() {
    Visible v{0, 0, kScreenWidth - 1, kScreenHeight - 1};
    if (IsClipOn()) {
        const Rect clip = GetClipRect();
        v.left = clip.left > v.left ? clip.left : v.left;
        v.top = clip.top > v.top ? clip.top : v.top;
        v.right = clip.right < v.right ? clip.right : v.right;
        v.bottom = clip.bottom < v.bottom ? clip.bottom : v.bottom;
    }
    return v;
}

// The glyph row and glyph column that each pixel row and column of a cell
// shows, worked out once per text. Columns past the table (cells of more than
// kColumnTable pixels, only reached through huge spacing factors) are computed
// as they come.
constexpr int32_t kColumnTable = 512;

struct Sampling {
    uint8_t glyphRow[24];
    uint8_t glyphCol[kColumnTable];
    int32_t cols;
    int32_t sampledCols;
    // For cells of at most 64 columns: per glyph column, the cell columns
    // that show it, so that a glyph row turns into its cell's pixels with
    // one OR per set bit instead of a test per pixel.
    bool narrow;
    uint64_t columnsOf[16];

    int32_t Column(int64_t c) const {
        return c < kColumnTable ? glyphCol[c] : static_cast<int32_t>(c * sampledCols / cols);
    }
};

void BuildSampling(const Cell& cell, Sampling* s) {
    const int32_t glyphRows = cell.font->rowCount;
    for (int32_t r = 0; r < cell.rows; ++r) {
        s->glyphRow[r] = static_cast<uint8_t>(r * glyphRows / cell.rows);
    }
    s->cols = cell.cols;
    s->sampledCols = cell.font->sampledCols;
    const int32_t tabled = cell.cols < kColumnTable ? cell.cols : kColumnTable;
    for (int32_t c = 0; c < tabled; ++c) {
        s->glyphCol[c] = static_cast<uint8_t>(c * s->sampledCols / cell.cols);
    }
    s->narrow = cell.cols <= 64;
    std::memset(s->columnsOf, 0, sizeof s->columnsOf);
    if (s->narrow) {
        for (int32_t c = 0; c < cell.cols; ++c) {
            s->columnsOf[s->glyphCol[c] & 15] |= uint64_t{1} << c;
        }
    }
}

// Draws one cell. Pixel (c, r) of the cell lands at (ox + c, oy + r), or for
// vertical text at (ox + r, oy - c). Only the rows and columns inside the
// visible area are visited; they are worked out once per cell.
void DrawCell(const Cell& cell, const Sampling& s, int32_t glyph, int64_t ox, int64_t oy,
              int32_t vertical, int32_t colour, int32_t background, const Visible& v) {
    uint16_t* buffer = GetBackBuffer();
    const uint16_t* masks = cell.font->masks[glyph];
    const uint16_t ink = static_cast<uint16_t>(colour);
    const uint16_t paper = static_cast<uint16_t>(background);
    const bool opaque = background != -1;
    // Row r lies at y = oy + r (horizontal) or x = ox + r (vertical); its
    // pixels run along x from ox, or up along y from oy.
    int64_t rFirst = 0;
    int64_t rLast = cell.rows - 1;
    int64_t cFirst = 0;
    int64_t cLast = cell.cols - 1;
    if (!vertical) {
        rFirst = v.top - oy > rFirst ? v.top - oy : rFirst;
        rLast = v.bottom - oy < rLast ? v.bottom - oy : rLast;
        cFirst = v.left - ox > cFirst ? v.left - ox : cFirst;
        cLast = v.right - ox < cLast ? v.right - ox : cLast;
    } else {
        rFirst = v.left - ox > rFirst ? v.left - ox : rFirst;
        rLast = v.right - ox < rLast ? v.right - ox : rLast;
        cFirst = oy - v.bottom > cFirst ? oy - v.bottom : cFirst;
        cLast = oy - v.top < cLast ? oy - v.top : cLast;
    }
    if (rFirst > rLast || cFirst > cLast) {
        return;
    }
    if (!vertical)
        MarkDrawn(Rect{static_cast<int32_t>(ox + cFirst), static_cast<int32_t>(oy + rFirst),
                       static_cast<int32_t>(ox + cLast), static_cast<int32_t>(oy + rLast)});
    else
        MarkDrawn(Rect{static_cast<int32_t>(ox + rFirst), static_cast<int32_t>(oy - cLast),
                       static_cast<int32_t>(ox + rLast), static_cast<int32_t>(oy - cFirst)});
    const int64_t step = vertical ? -kScreenWidth : 1;
    const int64_t rowStep = vertical ? 1 : kScreenWidth;
    // The offset of pixel (cFirst, rFirst).
    const int64_t start = vertical ? (ox + rFirst) + (oy - cFirst) * kScreenWidth
                                   : (ox + cFirst) + (oy + rFirst) * kScreenWidth;
    // Only the visible columns cFirst..cLast (cLast < cols <= 64 when narrow).
    uint64_t visible = 0;
    if (s.narrow) {
        const uint64_t upTo = cLast >= 63 ? ~uint64_t{0} : (uint64_t{1} << (cLast + 1)) - 1;
        visible = upTo & ~((uint64_t{1} << cFirst) - 1);
    }
    for (int64_t r = rFirst; r <= rLast; ++r) {
        const uint32_t mask = masks[s.glyphRow[r]];
        if (mask == 0 && !opaque) {
            continue;
        }
        const int64_t first = start + (r - rFirst) * rowStep;
        if (s.narrow) {
            uint64_t bits = 0;
            for (uint32_t m = mask; m != 0; m &= m - 1) {
                bits |= s.columnsOf[std::countr_zero(m) & 15];
            }
            if (opaque) {
                uint16_t* pixel = buffer + first;
                for (int64_t c = cFirst; c <= cLast; ++c, pixel += step) {
                    *pixel = ((bits >> c) & 1u) != 0 ? ink : paper;
                }
                continue;
            }
            for (uint64_t b = bits & visible; b != 0; b &= b - 1) {
                const int64_t c = std::countr_zero(b);
                buffer[first + (c - cFirst) * step] = ink;
            }
            continue;
        }
        uint16_t* pixel = buffer + first;
        for (int64_t c = cFirst; c <= cLast; ++c, pixel += step) {
            if (((mask >> s.Column(c)) & 1u) != 0)
                *pixel = ink;
            else if (opaque)
                *pixel = paper;
        }
    }
}

} // namespace

void SetLargeGlyph(int32_t index, const char* const rows[7]) {
    StoreGlyph(&g_largeFont, index, rows, 0);
}

void SetLargeGlyphFull(int32_t index, const char* const rows[9]) {
    StoreGlyph(&g_largeFont, index, rows, 1);
}

void SetSmallGlyph(int32_t index, const char* const rows[5]) {
    StoreGlyph(&g_smallFont, index, rows, 0);
}

void SetSmallGlyphFull(int32_t index, const char* const rows[7]) {
    StoreGlyph(&g_smallFont, index, rows, 1);
}

const char* GetLargeGlyphRow(int32_t index, int32_t row) {
    return GlyphRow(g_largeFont, index, row);
}

const char* GetSmallGlyphRow(int32_t index, int32_t row) {
    return GlyphRow(g_smallFont, index, row);
}

int32_t GetGlyphIndex(uint8_t character) {
    return g_charMap[character];
}

void BuildFonts() {
    FreeFonts();
    for (int32_t i = 0; i < kGlyphArtCount; ++i) {
        const GlyphArt& art = GetGlyphArt(i);
        StoreGlyph(&g_largeFont, i, art.large, art.largeRowCount == kLargeGlyphRows);
        StoreGlyph(&g_smallFont, i, art.small, art.smallRowCount == kSmallGlyphRows);
    }
    for (int32_t& entry : g_charMap) {
        entry = kSpaceGlyph;
    }
    for (int32_t i = 0; i < kGlyphArtCount; ++i) {
        g_charMap[kGlyphArt[i].character] = i;
    }
}

void FreeFonts() {
    std::memset(g_largeFont.rows, 0, sizeof g_largeFont.rows);
    std::memset(g_largeFont.masks, 0, sizeof g_largeFont.masks);
    std::memset(g_smallFont.rows, 0, sizeof g_smallFont.rows);
    std::memset(g_smallFont.masks, 0, sizeof g_smallFont.masks);
}

int32_t DrawGlyphText(const char* text, int32_t x, int32_t y, int32_t colour, int32_t background,
                      int32_t vertical, int32_t size) {
    const Cell cell = NormaliseSize(size);
    size = cell.size;
    if (text == nullptr) {
        text = "";
    }
    Sampling sampling;
    BuildSampling(cell, &sampling);
    const Visible visible = VisibleArea();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);

    if (!vertical) {
        int64_t px = x;
        for (; *bytes != 0; ++bytes) {
            const unsigned char b = *bytes;
            if (b == 10 || b == 13) {
                px = 2;
                if (y < 305 - size) {
                    y += size + 4;
                }
            } else if (b == 8) {
                if (px > size + 3) {
                    px -= size + 3;
                }
            } else {
                DrawCell(cell, sampling, g_charMap[b], px, y, 0, colour, background, visible);
                px += cell.advance;
            }
            if (px > 235 - size) {
                break;
            }
        }
        g_textEndX = static_cast<int32_t>(px);
        g_textEndY = y;
        return size + 4;
    }

    int64_t py = y;
    for (; *bytes != 0; ++bytes) {
        const unsigned char b = *bytes;
        if (b == 10 || b == 13) {
            py = 318;
            if (x < 235 - size) {
                x += size + 4;
            }
        } else if (b == 8) {
            if (py < 315 - size) {
                py += size + 3;
            }
        } else {
            DrawCell(cell, sampling, g_charMap[b], x, py, 1, colour, background, visible);
            py -= cell.advance;
        }
        if (py < size + 4) {
            break;
        }
    }
    return size + 4;
}

void DrawTextAtCursor(const char* text, int32_t colour) {
    DisableClip();
    g_textEndX = g_cursorX;
    g_textEndY = g_cursorY;
    DrawGlyphText(text, g_cursorX, g_cursorY, colour, -1, 0, 5);
    g_cursorX = g_textEndX;
    g_cursorY = g_textEndY;
}

int32_t DrawTextCentered(const char* text, int32_t centreX, int32_t centreY, int32_t colour,
                         int32_t background, int32_t size) {
    const int64_t w = GetTextWidth(text, size);
    const int64_t h = GetTextHeight(size);
    const int64_t left = centreX - w / 2;
    const int32_t top = static_cast<int32_t>(centreY - h / 2);
    return DrawGlyphText(text, left < INT32_MIN ? INT32_MIN : static_cast<int32_t>(left), top,
                         colour, background, 0, size);
}

int32_t GetTextWidth(const char* text, int32_t size) {
    if (text == nullptr) {
        return 0;
    }
    const int64_t width = static_cast<int64_t>(std::strlen(text)) * NormaliseSize(size).advance;
    return width > INT32_MAX ? INT32_MAX : static_cast<int32_t>(width);
}

int32_t FitTextSize(const char* text, int32_t size, int32_t width, int32_t smallest) {
    for (int32_t drawn = size; drawn >= smallest; --drawn) {
        if (GetTextWidth(text, drawn) <= width)
            return drawn;
    }
    return size;
}

TextInk GetTextInk(const char* text, int32_t size) {
    TextInk ink{-1, -1};
    if (text == nullptr) {
        return ink;
    }
    const Cell cell = NormaliseSize(size);
    const int32_t glyphRows = cell.font->rowCount;
    const int64_t sampled = cell.font->sampledCols;
    int64_t px = 0;
    int64_t left = INT64_MAX;
    int64_t right = -1;
    for (const auto* bytes = reinterpret_cast<const unsigned char*>(text);
         *bytes != 0 && *bytes != 10 && *bytes != 13; ++bytes) {
        if (*bytes == 8) {
            if (px > cell.size + 3) {
                px -= cell.size + 3;
            }
            continue;
        }
        // The glyph columns that any of the drawn rows sets.
        const uint16_t* masks = cell.font->masks[g_charMap[*bytes]];
        uint32_t columns = 0;
        for (int32_t r = 0; r < cell.rows; ++r) {
            columns |= masks[r * glyphRows / cell.rows];
        }
        // Cell column c shows glyph column c * sampled / cols, so glyph
        // column g covers the cell columns from ceil(g * cols / sampled) to
        // the next one's start; at small sizes some glyph columns get none.
        for (uint32_t m = columns; m != 0; m &= m - 1) {
            const int64_t g = std::countr_zero(m);
            const int64_t from = (g * cell.cols + sampled - 1) / sampled;
            int64_t to = ((g + 1) * cell.cols + sampled - 1) / sampled - 1;
            to = to < cell.cols - 1 ? to : cell.cols - 1;
            if (from <= to) {
                left = px + from < left ? px + from : left;
                right = px + to > right ? px + to : right;
            }
        }
        px += cell.advance;
    }
    if (right >= 0) {
        ink.left = left > INT32_MAX ? INT32_MAX : static_cast<int32_t>(left);
        ink.right = right > INT32_MAX ? INT32_MAX : static_cast<int32_t>(right);
    }
    return ink;
}

int32_t GetTextHeight(int32_t size) {
    return NormaliseSize(size).size + 4;
}

void GetTextEndPosition(int32_t* x, int32_t* y) {
    *x = g_textEndX;
    *y = g_textEndY;
}

void GetConsoleCursor(int32_t* x, int32_t* y) {
    *x = g_cursorX;
    *y = g_cursorY;
}

void ResetTextPositions() {
    g_textEndX = 2;
    g_textEndY = 2;
    g_cursorX = 2;
    g_cursorY = 2;
}
