// The row and column fast paths of lines, solid rectangles and text must set
// exactly the pixels that stepping pixel by pixel through PutPixel sets, with
// and without the clip rectangle, at the screen's edges and beyond them.
#include "display/Draw.h"
#include "display/Font.h"

#include "DrawTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kInk = 0x07E0;
constexpr int32_t kPaper = 0x001F;

class SpanDrawingTest : public BackBufferTest {
protected:
    SpanDrawingTest() : BackBufferTest(0) {}
    static std::vector<uint16_t> Screen() {
        return std::vector<uint16_t>(GetBackBuffer(),
                                     GetBackBuffer() + kScreenWidth * kScreenHeight);
    }
    // Runs draw with clipping as asked, returns the screen and clears it.
    std::vector<uint16_t> Drawn(const Rect* clip, auto draw) {
        Clear();
        if (clip != nullptr)
            SetClipRect(clip->left, clip->top, clip->right, clip->bottom);
        else
            DisableClip();
        draw();
        DisableClip();
        return Screen();
    }
};

struct ClipCase {
    const char* name;
    bool on;
    Rect clip;
};
constexpr ClipCase kClips[] = {
    {"no clip", false, {}},
    {"inner clip", true, {10, 20, 200, 300}},
    {"one pixel", true, {50, 60, 50, 60}},
    {"reversed", true, {100, 100, 90, 90}},
    {"past the screen", true, {-50, -50, 400, 400}},
};

// Lines between whole coordinates go through the span path; the same line
// shifted by a quarter pixel steps through the point path and truncates to
// the same pixels for coordinates that are not negative.
TEST_F(SpanDrawingTest, WholeRowsAndColumnsSetTheSteppedPixels) {
    struct Line {
        float x1, y1, x2, y2;
    } lines[] = {
        {5, 60, 180, 60},   {180, 60, 5, 60},     {50, 0, 50, 319},    {50, 319, 50, 0},
        {0, 0, 239, 0},     {230, 315, 400, 315}, {235, 10, 235, 900}, {120, 100, 120, 100},
        {300, 50, 500, 50}, {10, 330, 10, 340},   {49, 61, 51, 61},    {50, 59, 50, 61},
    };
    for (const ClipCase& clip : kClips) {
        for (const Line& l : lines) {
            const Rect* c = clip.on ? &clip.clip : nullptr;
            const auto whole = Drawn(c, [&] { DrawLine(l.x1, l.y1, l.x2, l.y2, kInk, 1); });
            const auto stepped = Drawn(c, [&] {
                DrawLine(l.x1 + 0.25f, l.y1 + 0.25f, l.x2 + 0.25f, l.y2 + 0.25f, kInk, 1);
            });
            EXPECT_EQ(whole, stepped)
                << clip.name << ": " << l.x1 << "," << l.y1 << "-" << l.x2 << "," << l.y2;
        }
    }
}

TEST_F(SpanDrawingTest, NegativeRowsAndColumnsKeepOnlyTheirPixelsOnTheScreen) {
    DrawLine(-20, 7, 3, 7, kInk, 1);
    EXPECT_EQ(Touched(), Box(0, 7, 3, 7));
    Clear();
    DrawLine(9, 4, 9, -30, kInk, 1);
    EXPECT_EQ(Touched(), Box(9, 0, 9, 4));
    Clear();
    DrawLine(-5, -1, 20, -1, kInk, 1);
    DrawLine(-1, 5, -1, 20, kInk, 1);
    EXPECT_TRUE(Touched().empty());
    Clear();
    DrawVLine(7, 310, 100, kInk);
    DrawVLine(8, 10, -1, kInk);
    EXPECT_EQ(Touched(), Box(7, 310, 7, 319));
}

// Every solid rectangle, wide or narrow, against the same pixels put one by
// one; the colour keeps its low 16 bits as PutPixel does.
TEST_F(SpanDrawingTest, SolidRectanglesSetThePixelsPutPixelWould) {
    struct Box4 {
        int32_t x1, y1, x2, y2;
    } boxes[] = {
        {3, 3, 5, 40},     {3, 3, 4, 40},        {3, 3, 3, 3},     {0, 0, 239, 319},
        {-10, -10, 2, 2},  {230, 310, 300, 400}, {20, 20, 10, 30}, {20, 30, 30, 20},
        {100, 5, 107, 5},  {100, 5, 108, 9},     {100, 5, 101, 5}, {7, 100, 29, 100},
        {-5, 50, 300, 51},
    };
    for (const ClipCase& clip : kClips) {
        for (const Box4& b : boxes) {
            const Rect* c = clip.on ? &clip.clip : nullptr;
            const auto filled =
                Drawn(c, [&] { DrawRect(b.x1, b.y1, b.x2, b.y2, 0x12345, kFillSolid); });
            const auto pixels = Drawn(c, [&] {
                for (int32_t y = b.y1; y <= b.y2; ++y)
                    for (int32_t x = b.x1; x <= b.x2; ++x)
                        PutPixel(x, y, 0x12345);
            });
            EXPECT_EQ(filled, pixels)
                << clip.name << ": " << b.x1 << "," << b.y1 << "-" << b.x2 << "," << b.y2;
        }
    }
}

TEST_F(SpanDrawingTest, DrawableAreaIsInsideTheScreenAndTheClip) {
    EXPECT_EQ(IsAreaDrawable({0, 0, 239, 319}), 1);
    EXPECT_EQ(IsAreaDrawable({-1, 0, 10, 10}), 0);
    EXPECT_EQ(IsAreaDrawable({0, 0, 240, 10}), 0);
    EXPECT_EQ(IsAreaDrawable({0, 0, 10, 320}), 0);
    EXPECT_EQ(IsAreaDrawable({10, 10, 9, 20}), 0);
    SetClipRect(10, 10, 50, 50);
    EXPECT_EQ(IsAreaDrawable({10, 10, 50, 50}), 1);
    EXPECT_EQ(IsAreaDrawable({10, 10, 51, 50}), 0);
    DisableClip();
    EXPECT_EQ(IsAreaDrawable({10, 10, 51, 50}), 1);
}

// Text through the bit-expanded rows against a cell drawn pixel by pixel
// from the glyph rows that GetLargeGlyphRow and GetSmallGlyphRow report.
class SpanTextTest : public SpanDrawingTest {
protected:
    void SetUp() override {
        SpanDrawingTest::SetUp();
        BuildFonts();
    }
};

TEST_F(SpanTextTest, CellsMatchTheirSampledGlyphRowsInEveryDirectionAndClip) {
    struct Case {
        int32_t size;
        int32_t background;
        int32_t vertical;
        int32_t x, y;
    } cases[] = {
        {5, -1, 0, 20, 30},
        {5, kPaper, 0, 20, 30},
        {2, -1, 0, 3, 3},
        {3, kPaper, 0, 100, 200},
        {8, -1, 0, -4, 10},
        {12, kPaper, 0, 200, 300},
        {5, -1, 1, 50, 200},
        {4, kPaper, 1, 230, 50},
        {205, -1, 0, 10, 100},
        {305, kPaper, 0, 10, 150},
        // Cells wider than 64 columns take the plain path.
        {9005, -1, 0, 0, 250},
        {9005, kPaper, 1, 200, 310},
    };
    const char text[] = "Ag#";
    for (const ClipCase& clip : kClips) {
        for (const Case& c : cases) {
            const Rect* r = clip.on ? &clip.clip : nullptr;
            const auto drawn = Drawn(
                r, [&] { DrawGlyphText(text, c.x, c.y, kInk, c.background, c.vertical, c.size); });
            // The cell of each character by hand: the same sampling of rows
            // and columns, every pixel through PutPixel.
            const auto expected = Drawn(r, [&] {
                int32_t size = c.size;
                float scale = 1.0f;
                if (size > 100) {
                    scale = 1.0f + static_cast<float>(size / 100) / 10.0f;
                    size %= 100;
                }
                const int32_t cols = (size + 3) * static_cast<int32_t>(scale);
                const int32_t rows = size + 4;
                const int32_t advance = static_cast<int32_t>(static_cast<float>(size + 3) * scale);
                const bool large = size >= 5;
                const int32_t glyphRows = large ? 9 : 7;
                const int32_t sampled = large ? 8 : 6;
                int32_t pen = c.vertical ? c.y : c.x;
                for (const char* t = text; *t != 0; ++t) {
                    const int32_t glyph = GetGlyphIndex(static_cast<uint8_t>(*t));
                    for (int32_t row = 0; row < rows; ++row) {
                        const char* bits = large ? GetLargeGlyphRow(glyph, row * glyphRows / rows)
                                                 : GetSmallGlyphRow(glyph, row * glyphRows / rows);
                        for (int32_t col = 0; col < cols; ++col) {
                            const bool set = bits[col * sampled / cols] == 'o';
                            if (!set && c.background == -1)
                                continue;
                            const int32_t colour = set ? kInk : c.background;
                            if (c.vertical)
                                PutPixel(c.x + row, pen - col, colour);
                            else
                                PutPixel(pen + col, c.y + row, colour);
                        }
                    }
                    pen += c.vertical ? -advance : advance;
                    // The text stops after the character that reaches the
                    // right edge (vertically: the top).
                    if (c.vertical ? pen < size + 4 : pen > 235 - size)
                        break;
                }
            });
            EXPECT_EQ(drawn, expected) << clip.name << ": size " << c.size << " at " << c.x << ","
                                       << c.y << (c.vertical ? " vertical" : "");
        }
    }
}

} // namespace
