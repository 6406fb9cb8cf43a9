/*
 * Checks the drawing calls by their effect on the back buffer. Most tests paint with the draw
 * functions, read the screen back as a set of pixels that differ from the paper, and compare that
 * set with one built by hand or by a plain rule. The clip rectangle, the drawn area, the kept
 * frame and the pending tap live in the drawing code and outlast a single call, so tests clear or
 * take that state before they depend on it. Tables of cases call Clear first in each round,
 * because Touched looks at the whole screen and would also report the round before.
 */
#include "display/Draw.h"

#include "DrawTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Held as int32_t because the drawing calls take colours wider than a pixel. The value fits in 16
// bits, so it can be compared directly with what At reads back.
constexpr int32_t kInk = 0xF800;
// Touched finds pixels by their difference from this colour, so a shape drawn in it would be
// invisible to the checks.
constexpr uint16_t kPaper = 0x0000;

class DrawTest : public BackBufferTest {
protected:
    DrawTest() : BackBufferTest(kPaper) {}
    // Expects ordered corners: with x1 greater than x2 the first loop adds nothing, but the second
    // still adds two columns. Corners are inserted twice and the set keeps one copy, so Border(0,
    // 0, 8, 8) holds 32 pixels. Coordinates may lie off the screen; the caller then has to filter
    // them.
    static PixelSet Border(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        PixelSet set;
        for (int32_t x = x1; x <= x2; ++x) {
            set.insert({x, y1});
            set.insert({x, y2});
        }
        for (int32_t y = y1; y <= y2; ++y) {
            set.insert({x1, y});
            set.insert({x2, y});
        }
        return set;
    }
};

TEST_F(DrawTest, BackBufferIsOneBlackBlockOfRowsOf480Bytes) {
    EXPECT_EQ(GetBackBufferSize(), 153600);
    // Allocate anew, so that the zero check sees what the allocation leaves and not the paper that
    // SetUp wrote.
    FreeBackBuffer();
    ASSERT_EQ(AllocateBackBuffer(), 1);
    std::vector<uint8_t> zero(153600, 0);
    EXPECT_EQ(std::memcmp(GetBackBuffer(), zero.data(), zero.size()), 0);

    // The last pixel starts at byte 239 * 2 + 319 * 480 = 153598, so these two bytes are the very
    // end of the 153600. The low byte comes first in memory.
    PutPixel(239, 319, 0x1234);
    const auto* bytes = reinterpret_cast<const uint8_t*>(GetBackBuffer());
    EXPECT_EQ(bytes[153598] | (bytes[153599] << 8), 0x1234);
    PutPixel(3, 2, 0xABCD);
    EXPECT_EQ(bytes[3 * 2 + 2 * 480] | (bytes[3 * 2 + 2 * 480 + 1] << 8), 0xABCD);
}

TEST_F(DrawTest, PutPixelDropsPixelsOffTheScreenAndKeepsTheLow16Bits) {
    // The neighbours just outside each edge matter most: without a check on x, (240, 0) would land
    // on index 240, which is pixel (0, 1). As Touched scans the whole screen, such a wrapped write
    // would show up.
    struct Case {
        int32_t x, y;
        bool written;
    } cases[] = {
        {240, 0, false},       {0, 320, false},       {-1, 5, false}, {5, -1, false},
        {0, 0, true},          {239, 0, true},        {0, 319, true}, {239, 319, true},
        {INT32_MIN, 0, false}, {0, INT32_MAX, false},
    };
    for (const Case& c : cases) {
        Clear();
        // The colour is wider than a pixel: 0x7ABCD must be stored as 0xABCD.
        PutPixel(c.x, c.y, 0x7ABCD);
        const PixelSet painted = Touched();
        if (c.written) {
            // The parentheses keep the preprocessor from splitting the braced list at its commas
            // into several macro arguments.
            EXPECT_EQ(painted, (PixelSet{{c.x, c.y}})) << c.x << "," << c.y;
            EXPECT_EQ(At(c.x, c.y), 0xABCD);
        } else {
            EXPECT_TRUE(painted.empty()) << c.x << "," << c.y;
        }
    }
}

TEST_F(DrawTest, ClipRectangleIsInclusiveAndDisableKeepsItsBounds) {
    // One probe sits on the inclusive corner, and the others are one pixel past the right, top and
    // left edges.
    EXPECT_EQ(SetClipRect(10, 10, 20, 20), 1);
    PutPixel(20, 20, kInk);
    PutPixel(21, 20, kInk);
    PutPixel(10, 9, kInk);
    PutPixel(9, 10, kInk);
    EXPECT_EQ(Touched(), (PixelSet{{20, 20}}));

    EXPECT_EQ(DisableClip(), 1);
    EXPECT_EQ(IsClipOn(), 0);
    // The pixel refused a moment ago now passes. The buffer was not cleared, so the expected set
    // grows by one and does not start over.
    PutPixel(21, 20, kInk);
    EXPECT_EQ(Touched(), (PixelSet{{20, 20}, {21, 20}}));
    const Rect kept = GetClipRect();
    EXPECT_EQ(kept.left, 10);
    EXPECT_EQ(kept.bottom, 20);

    // Crossed bounds are stored unchecked and let nothing through.
    Clear();
    // Clipping stays on when this test ends; TearDown turns it off for the next one.
    SetClipRect(30, 30, 20, 20);
    DrawRect(0, 0, 239, 319, kInk, kFillSolid);
    EXPECT_TRUE(Touched().empty());
}

TEST_F(DrawTest, HorizontalLineCoversLengthPlusOnePixels) {
    // A length of n covers x to x + n, so 0 gives one pixel and 3 from x = 5 gives 5 to 8.
    // Starting at -3 with length 5 the line ends at 2 and only 0 to 2 are visible. The INT32_MAX
    // rows need an end that does not wrap: x + length does not fit in 32 bits when both are at the
    // limit.
    struct Case {
        int32_t x, y, length;
        PixelSet expected;
    } cases[] = {
        {5, 5, 0, {{5, 5}}},           {5, 5, -1, {}},
        {5, 5, 3, Box(5, 5, 8, 5)},    {236, 7, 10, Box(236, 7, 239, 7)},
        {-3, 7, 5, Box(0, 7, 2, 7)},   {0, 319, INT32_MAX, Box(0, 319, 239, 319)},
        {INT32_MAX, 1, INT32_MAX, {}}, {0, 320, 10, {}},
    };
    for (const Case& c : cases) {
        Clear();
        DrawHLine(c.x, c.y, c.length, kInk);
        EXPECT_EQ(Touched(), c.expected) << c.x << "," << c.y << " length " << c.length;
    }
}

TEST_F(DrawTest, SolidRectangleIncludesBothCornersAndNeedsOrderedCorners) {
    // Corners crossed in either direction draw nothing; they are not swapped. The last case is cut
    // on two sides: x from -5 to 2 leaves 0 to 2, and y from 315 to 400 leaves 315 to 319.
    struct Case {
        int32_t x1, y1, x2, y2;
        PixelSet expected;
    } cases[] = {
        {10, 10, 12, 11, Box(10, 10, 12, 11)},
        {12, 10, 10, 11, {}},
        {10, 11, 12, 10, {}},
        {7, 7, 7, 7, {{7, 7}}},
        {-5, 315, 2, 400, Box(0, 315, 2, 319)},
    };
    for (const Case& c : cases) {
        Clear();
        DrawRect(c.x1, c.y1, c.x2, c.y2, kInk, kFillSolid);
        EXPECT_EQ(Touched(), c.expected) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    }
}

TEST_F(DrawTest, PatternedRectangleHasItsBorderAndScreenAnchoredHatching) {
    Clear();
    DrawRect(0, 0, 8, 8, kInk, kFillRows);
    PixelSet expected = Border(0, 0, 8, 8);
    // Row 4 is the only multiple of 4 between the top and bottom borders, and its ends at x = 0
    // and x = 8 are already part of the border.
    for (int32_t x = 1; x <= 7; ++x) {
        expected.insert({x, 4});
    }
    EXPECT_EQ(Touched(), expected);

    // Each pattern over the inside of a rectangle at odd coordinates, so that
    // a hatching anchored to the shape would show.
    using Rule = bool (*)(int32_t, int32_t);
    // Each rule works on screen coordinates. For kFillRows the inside rows 34 to 57 give 36, 40,
    // 44, 48, 52 and 56, while counting from the top edge at 33 would give 37 and so on. The
    // difference x - y is often negative here, which is fine because only a remainder of zero is
    // tested: (22, 34) gives -12 and is painted. The values -2 and 99 are expected to leave just
    // the border.
    struct Case {
        FillPattern pattern;
        Rule paints;
    } cases[] = {
        {kFillSolid, [](int32_t, int32_t) { return true; }},
        {kFillRows, [](int32_t, int32_t y) { return y % 4 == 0; }},
        {kFillColumns, [](int32_t x, int32_t) { return x % 4 == 0; }},
        {kFillDiagonal, [](int32_t x, int32_t y) { return (x - y) % 6 == 0; }},
        {kFillAntiDiagonal, [](int32_t x, int32_t y) { return (x + y) % 6 == 0; }},
        {kFillGrid, [](int32_t x, int32_t y) { return x % 4 == 0 && y % 4 == 0; }},
        {kFillCross, [](int32_t x, int32_t y) { return (x - y) % 6 == 0 || (x + y) % 6 == 0; }},
        {kFillNone, [](int32_t, int32_t) { return false; }},
        {-2, [](int32_t, int32_t) { return false; }},
        {99, [](int32_t, int32_t) { return false; }},
    };
    const int32_t x1 = 21, y1 = 33, x2 = 47, y2 = 58;
    for (const Case& c : cases) {
        Clear();
        if (c.pattern == kFillSolid) {
            // A solid rectangle goes through lines, so build it as a polygon.
            const Point corners[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
            DrawPolygon(corners, 5, kInk, kFillSolid);
        } else {
            DrawRect(x1, y1, x2, y2, kInk, c.pattern);
        }
        // The border is expected whatever the pattern, so the rule is applied strictly inside it.
        PixelSet want = Border(x1, y1, x2, y2);
        for (int32_t y = y1 + 1; y < y2; ++y) {
            for (int32_t x = x1 + 1; x < x2; ++x) {
                if (c.paints(x, y)) {
                    want.insert({x, y});
                }
            }
        }
        EXPECT_EQ(Touched(), want) << "pattern " << c.pattern;
    }
}

TEST_F(DrawTest, PatternedRectangleCutOnTheLeftIsNotFilledUnlessItsRowsHoldOutlinePixels) {
    // Left of the clip rectangle.
    SetClipRect(10, 0, 239, 319);
    // The fill walks along a row and switches between outside and inside at pixels of the outline
    // colour that it reads back from the buffer. With the left side at x = 5 clipped away, a row
    // has no pixel to switch it on. This one on row 12 takes over that part, so the fill runs from
    // 16 up to the right side at 30, while 10 to 14 stay paper.
    PutPixel(15, 12, kInk); // a pixel of the outline colour already on row 12
    DrawRect(5, 5, 30, 30, kInk, kFillRows);
    DisableClip();
    PixelSet expected = {{15, 12}};
    for (int32_t x = 10; x <= 30; ++x) {
        expected.insert({x, 5});
        expected.insert({x, 30});
    }
    for (int32_t y = 5; y <= 30; ++y) {
        expected.insert({30, y});
    }
    // Rows 8, 16, 20, 24 and 28 also belong to the pattern but meet just the right side, so
    // nothing is expected inside them.
    for (int32_t x = 16; x <= 29; ++x) {
        expected.insert({x, 12});
    }
    EXPECT_EQ(Touched(), expected);

    // Left of the screen.
    Clear();
    DrawRect(-5, 5, 30, 30, kInk, kFillRows);
    PixelSet visible;
    // The left side at x = -5 never reaches the buffer, so no row is switched on and just the
    // visible part of the border remains.
    for (const auto& p : Border(-5, 5, 30, 30)) {
        if (p.first >= 0) {
            visible.insert(p);
        }
    }
    EXPECT_EQ(Touched(), visible);
}

TEST_F(DrawTest, FillComparesTheWholeColourSoOneOutside16BitsNeverFills) {
    // The buffer keeps 0x001F of the colour 0x1001F. The fill compares the stored pixel with the
    // full value, finds no outline pixel, and leaves the inside empty although row 4 belongs to
    // the pattern.
    DrawRect(0, 0, 8, 8, 0x1F | 0x10000, kFillRows);
    EXPECT_EQ(Touched(), Border(0, 0, 8, 8));
    EXPECT_EQ(At(0, 0), 0x1F);
}

TEST_F(DrawTest, LinesPlotTruncatedPointsAndThickSquares) {
    // The longer of the two differences, cut to a whole number, gives the number of steps. From
    // (0, 0) to (10, 5) that is 10 steps of (1, 0.5), and y = 0.5 is cut to 0. A thickness t above
    // 1 plots a square of side t starting t / 2 before the point: 4 at (3, 3) covers 1 to 4, and 3
    // covers 2 to 4. In the last case the squares around x = 0 start at -1, so columns 0 and 1 are
    // what the screen shows.
    struct Case {
        float x1, y1, x2, y2;
        int32_t thickness;
        PixelSet expected;
    } cases[] = {
        {3, 3, 3, 3, 1, {{3, 3}}},
        {3, 3, 3, 3, 0, {{3, 3}}},
        {3, 3, 3, 3, 4, Box(1, 1, 4, 4)},
        {3, 3, 3, 3, 3, Box(2, 2, 4, 4)},
        {3, 3, 3, 3, 2, Box(2, 2, 3, 3)},
        {0,
         0,
         10,
         5,
         1,
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 4}, {9, 4}, {10, 5}}},
        // Backwards the same points truncate to other pixels.
        {10,
         5,
         0,
         0,
         1,
         {{10, 5}, {9, 4}, {8, 4}, {7, 3}, {6, 3}, {5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        // A difference below one pixel is a single point.
        {5.2f, 5.9f, 5.9f, 6.7f, 1, {{5, 5}}},
        {0, 0, 0, 3, 3, Box(0, 0, 1, 4)},
    };
    for (const Case& c : cases) {
        Clear();
        DrawLine(c.x1, c.y1, c.x2, c.y2, kInk, c.thickness);
        EXPECT_EQ(Touched(), c.expected)
            << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " t" << c.thickness;
    }
}

TEST_F(DrawTest, LinesFarOffTheScreenOrWithHugeThicknessStayCheapAndSafe) {
    // A coordinate of this size does not fit in int32_t, and C++ leaves the conversion of such a
    // float undefined. The range therefore has to be settled before any cast.
    DrawLine(-1.0e12f, 5, -1.0e12f, 5, kInk, 1);
    EXPECT_TRUE(Touched().empty());
    DrawLine(NAN, 5, 3, 5, kInk, 1);
    // For a coordinate that is not a number the test accepts either nothing or a single pixel.
    EXPECT_LE(Touched().size(), 1u);
    Clear();
    // The square reaches 500000 pixels to each side of (100, 100), so all 240 * 320 = 76800 pixels
    // are painted.
    DrawLine(100, 100, 100, 100, kInk, 1000000);
    EXPECT_EQ(Touched().size(), static_cast<size_t>(kScreenWidth * kScreenHeight));
}

// A line of millions of points that crosses the screen (the edge of a huge
// shape of a damaged floor plan) draws exactly the pixels of a plain walk
// of every point, while it plots only the points that reach the screen.
TEST_F(DrawTest, HugeLinesCrossingTheScreenDrawThePixelsOfAFullWalk) {
    struct Case {
        float x1, y1, x2, y2;
        int32_t thickness;
    } cases[] = {
        {120 - 4.0e6f, 160 - 3.0e6f, 120 + 4.0e6f, 160 + 3.0e6f, 1},
        {120 + 4.0e6f, 160 + 3.0e6f, 120 - 4.0e6f, 160 - 3.0e6f, 3},
        {120.5f, -2.5e6f, 119.5f, 2.5e6f, 1},
        {120 - 2.5e6f, 160 + 5.0e6f, 120 + 2.5e6f, 160 - 5.0e6f, 4},
    };
    for (const Case& c : cases) {
        Clear();
        DrawLine(c.x1, c.y1, c.x2, c.y2, kInk, c.thickness);
        // The plain walk: every point, its square cut to the screen.
        PixelSet expected;
        // The walk has to add up in float exactly as the drawing does, because rounding decides
        // which pixels are hit. In the third case stepX is -1 / 5000000, far below the spacing of
        // floats near 120.5, so px never moves and the line stays in column 120. Exact arithmetic
        // would cross into column 119 halfway down. Replacing the running sum by x1 + i * step
        // would change the expected pixels.
        const float diffX = c.x2 - c.x1;
        const float diffY = c.y2 - c.y1;
        const auto n = static_cast<int64_t>(std::max(std::fabs(diffX), std::fabs(diffY)));
        const float stepX = diffX / static_cast<float>(n);
        const float stepY = diffY / static_cast<float>(n);
        const int32_t side = c.thickness <= 1 ? 1 : c.thickness;
        const int32_t half = c.thickness <= 1 ? 0 : c.thickness / 2;
        float px = c.x1;
        float py = c.y1;
        for (int64_t i = 0; i <= n; ++i) {
            // The cast cuts towards zero, so a point at -0.75 counts as column 0. The 64-bit type
            // leaves room for subtracting half and adding the side.
            const auto ix = static_cast<int64_t>(px) - half;
            const auto iy = static_cast<int64_t>(py) - half;
            // Advance before the test below: a point that is skipped must still move the walk on.
            px += stepX;
            py += stepY;
            if (ix >= kScreenWidth || iy >= kScreenHeight || ix + side <= 0 || iy + side <= 0)
                continue;
            for (int64_t y = iy; y < iy + side; ++y)
                for (int64_t x = ix; x < ix + side; ++x)
                    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
                        expected.insert({static_cast<int32_t>(x), static_cast<int32_t>(y)});
        }
        // Without this, two empty sets would compare equal and a case that misses the screen would
        // pass.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Touched(), expected) << c.x1 << "," << c.y1 << " t" << c.thickness;
    }
}

TEST_F(DrawTest, DiamondGrowsOddSpansAndFillsSolid) {
    // Both spans of 9 are odd and grow to 10, which puts the centre at (5, 5) with a reach of 5.
    // The diamond then holds the 61 pixels whose distances in x and y add up to 5 at most.
    DrawDiamond(0, 0, 9, 9, kInk);
    PixelSet expected;
    for (int32_t y = 0; y <= 10; ++y) {
        for (int32_t x = 0; x <= 10; ++x) {
            if (std::abs(x - 5) + std::abs(y - 5) <= 5) {
                expected.insert({x, y});
            }
        }
    }
    EXPECT_EQ(Touched(), expected);

    Clear();
    // Spans of 4 and 8 are even and stay as they are. The tips lie at the middles of the four
    // sides, the centre (22, 24) shows the filling, and two pixels near the corners must stay
    // paper.
    DrawDiamond(20, 20, 24, 28, kInk);
    EXPECT_EQ(At(22, 20), kInk);
    EXPECT_EQ(At(24, 24), kInk);
    EXPECT_EQ(At(22, 28), kInk);
    EXPECT_EQ(At(20, 24), kInk);
    EXPECT_EQ(At(22, 24), kInk);
    EXPECT_EQ(At(20, 21), kPaper);
    EXPECT_EQ(At(24, 27), kPaper);
}

TEST_F(DrawTest, PolygonWithTooFewPointsDrawsNothing) {
    const Point one[1] = {{5, 5}};
    DrawPolygon(one, 1, kInk, kFillSolid);
    DrawPolygon(one, 0, kInk, kFillSolid);
    DrawPolygon(nullptr, 5, kInk, kFillSolid);
    EXPECT_TRUE(Touched().empty());

    // Two points are enough for an outline: the polygon becomes the line between them.
    const Point two[2] = {{5, 5}, {9, 5}};
    DrawPolygon(two, 2, kInk, kFillSolid);
    EXPECT_EQ(Touched(), Box(5, 5, 9, 5));
}

TEST_F(DrawTest, PolygonFillFlipsOnEveryOutlinePixelAlreadyInARow) {
    // Row 12 of a rectangle hatched with rows, with outline-coloured pixels
    // already on that row: each of them flips inside and outside once.
    struct Case {
        // With a pixel at 14, the left side switches the fill on, 11 to 13 are painted, 14
        // switches it off, and 15 to 19 stay paper. With 14 and 15 the second pixel switches it on
        // again, so nothing is left out. With 12 and 16 the gap is 13 to 15.
        std::vector<int32_t> before;
        std::vector<int32_t> paperAfter; // x of row 12 that stay paper
    } cases[] = {
        {{}, {}},
        {{14}, {15, 16, 17, 18, 19}},
        {{14, 15}, {}},
        {{12, 16}, {13, 14, 15}},
    };
    for (const Case& c : cases) {
        Clear();
        for (int32_t x : c.before) {
            PutPixel(x, 12, kInk);
        }
        DrawRect(10, 10, 20, 20, kInk, kFillRows);
        for (int32_t x = 10; x <= 20; ++x) {
            const bool paper =
                std::find(c.paperAfter.begin(), c.paperAfter.end(), x) != c.paperAfter.end();
            EXPECT_EQ(At(x, 12), paper ? kPaper : kInk)
                << "x " << x << " with " << c.before.size() << " before";
        }
        // Row 11 is no multiple of 4, so it stays empty whatever was put on row 12.
        EXPECT_EQ(At(15, 11), kPaper);
    }
}

TEST_F(DrawTest, TinyEllipsePlotsOnlyItsCentre) {
    // With spans of 0 or 1 pixel there is no arc to draw, and what remains is the single pixel
    // (10, 10).
    for (const Rect& r : {Rect{10, 10, 10, 10}, Rect{10, 10, 11, 11}, Rect{10, 10, 11, 10}}) {
        Clear();
        DrawEllipse(r, kInk);
        EXPECT_EQ(Touched(), (PixelSet{{10, 10}}));
    }
}

TEST_F(DrawTest, EllipseTouchesTheMiddlesOfItsRectangle) {
    DrawEllipse(Rect{100, 100, 140, 120}, kInk);
    const PixelSet painted = Touched();
    // The starting values lie outside the screen on the wrong side, so the first pixel replaces
    // them, and an empty drawing fails the checks below.
    int32_t minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (const auto& p : painted) {
        minX = std::min(minX, p.first);
        maxX = std::max(maxX, p.first);
        minY = std::min(minY, p.second);
        maxY = std::max(maxY, p.second);
    }
    EXPECT_EQ(minX, 100);
    EXPECT_EQ(maxX, 140);
    EXPECT_EQ(minY, 100);
    EXPECT_EQ(maxY, 120);
    EXPECT_TRUE(painted.count({140, 110}) && painted.count({100, 110}));
    EXPECT_TRUE(painted.count({120, 120}) && painted.count({120, 100}));
    EXPECT_FALSE(painted.count({120, 110}));

    // A radius of 500 and more steps by a tenth of a degree: the visible arc
    // of a huge circle is unbroken along the left edge of the screen.
    Clear();
    // The circle has its centre at (500, 0). At y = 39 its left edge is at about 500 - 498.5 =
    // 1.5, so searching columns 0 to 4 is enough for the 40 rows checked.
    DrawEllipse(Rect{0, -500, 1000, 500}, kInk);
    for (int32_t y = 0; y < 40; ++y) {
        bool any = false;
        for (int32_t x = 0; x < 5; ++x) {
            any = any || At(x, y) == kInk;
        }
        EXPECT_TRUE(any) << y;
    }
}

TEST_F(DrawTest, FilledEllipseRowsAreUnbrokenBetweenItsOutline) {
    const Rect r{100, 100, 140, 120};
    FillEllipse(r, kInk, 7);
    // Kept for the rest of the test: the solid filling must contain these pixels, and the hatched
    // one must match them on rows without a pattern.
    const PixelSet outline = Touched();
    Clear();
    DrawEllipse(r, kInk);
    EXPECT_EQ(outline, Touched()) << "pattern 7 draws the outline only";

    Clear();
    FillEllipse(r, kInk, kFillSolid);
    const PixelSet filled = Touched();
    for (const auto& p : outline) {
        EXPECT_TRUE(filled.count(p));
    }
    // The top and bottom rows, 100 and 120, are left out. The search starts and ends beyond the
    // rectangle so that stray pixels count too, and a row without ink leaves first at -1, which
    // the assertion rejects.
    for (int32_t y = 101; y < 120; ++y) {
        int32_t first = -1, last = -1;
        for (int32_t x = 95; x < 145; ++x) {
            if (At(x, y) == kInk) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        ASSERT_GE(first, 100) << y;
        for (int32_t x = first; x <= last; ++x) {
            EXPECT_EQ(At(x, y), kInk) << x << "," << y;
        }
    }
    // An ellipse with radii 20 and 10 covers about 628 pixels, so 500 cannot be reached by the
    // outline alone.
    EXPECT_GT(filled.size(), 500u);

    // Hatched: the inside carries only the rows the pattern selects.
    Clear();
    FillEllipse(r, kInk, kFillRows);
    for (int32_t y = 101; y < 120; ++y) {
        if (y % 4 != 0) {
            for (int32_t x = 100; x <= 140; ++x) {
                EXPECT_EQ(At(x, y) == kInk, outline.count({x, y}) == 1) << x << "," << y;
            }
        }
    }
    // Row 108 is a multiple of 4, and this centre pixel proves that the hatching was drawn at all.
    EXPECT_EQ(At(120, 108), kInk);
}

TEST_F(DrawTest, FilledEllipseStaysInsideTheClipRectangle) {
    // The clip edge runs just left of the centre column 120, so the right half is cut. The test
    // asks that nothing passes 119 and that something was drawn, not that the left half is
    // complete.
    SetClipRect(0, 0, 119, 319);
    FillEllipse(Rect{100, 100, 140, 120}, kInk, kFillSolid);
    DisableClip();
    for (const auto& p : Touched()) {
        EXPECT_LE(p.first, 119);
    }
    EXPECT_FALSE(Touched().empty());
}

TEST_F(DrawTest, RectWidthHasNoPlusOne) {
    // The width is right minus left: 236 - 3 = 233, one less than the pixels between inclusive
    // edges. Crossed edges give a negative number and are not raised to zero.
    EXPECT_EQ(RectWidth(Rect{3, 0, 236, 10}), 233);
    EXPECT_EQ(RectWidth(Rect{10, 0, 4, 0}), -6);
}

// A frame built again whole over the frame before leaves for the present the
// rows that changed and those written between the two builds, whether shown
// already (a flash put back) or still waiting; after a present in the middle
// of a build, everything written since stays marked as it was.
TEST_F(DrawTest, FrameBuiltAgainLeavesMarkedOnlyWhatTheDisplayMayNotShow) {
    constexpr int32_t kNone = -1;
    constexpr uint16_t kBox = 0x07E0;
    struct Case {
        const char* name;
        int32_t flashTop;   // rows drawn and put back, then presented, between the builds
        int32_t pendingTop; // rows drawn as they were, not presented, between the builds
        int32_t boxTop;     // rows the second build draws otherwise
        bool presentInBuild;
        bool firstShown; // the frame before was presented
        Rect marked;     // left > right: nothing
    };
    // The marks form one rectangle, so a flash at 200 and a box at 100 also include the rows
    // between them. Rows found by comparing frames are marked over the full width, 0 to 239,
    // although the flash covered columns 20 to 60. After a present within the build nothing is
    // narrowed by comparison: what remains is the exact rectangle written afterwards, {10, 50,
    // 100, 60}.
    const Case cases[] = {
        {"the same frame", kNone, kNone, kNone, false, true, {0, 0, -1, -1}},
        {"a box in the frame", kNone, kNone, 100, false, true, {0, 100, 239, 109}},
        {"a flash put back", 200, kNone, kNone, false, true, {0, 200, 239, 209}},
        {"a write not presented", kNone, 150, kNone, false, true, {0, 150, 239, 155}},
        {"a flash and a box", 200, kNone, 100, false, true, {0, 100, 239, 209}},
        {"the frame before not shown", kNone, kNone, kNone, false, false, {0, 0, 239, 319}},
        {"a present in the build", kNone, kNone, kNone, true, true, {10, 50, 100, 60}},
    };
    // Each build repaints the whole screen first, so without a comparison to the frame before, all
    // 320 rows would stay marked.
    const auto build = [](int32_t boxTop, bool presentInBuild) {
        DrawRect(0, 0, 239, 319, kInk, kFillSolid);
        if (presentInBuild)
            TakeDrawnArea();
        DrawRect(10, 50, 100, 60, kPaper, kFillSolid);
        if (boxTop != kNone)
            DrawRect(0, boxTop, 239, boxTop + 9, kBox, kFillSolid);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new back buffer has no frame kept: the first one stays marked.
        FreeBackBuffer();
        ASSERT_EQ(AllocateBackBuffer(), 1);
        // Take whatever is marked by now, so that the areas read later come from the builds and
        // the writes between them.
        TakeDrawnArea();
        BeginFrameBuild();
        build(kNone, false);
        FinishFrameBuild();
        // Taking the area stands for showing it. When this is skipped, the first frame is still
        // waiting and the second build must leave the whole screen marked.
        if (c.firstShown) {
            const Rect first = TakeDrawnArea();
            EXPECT_EQ(first.top, 0);
            EXPECT_EQ(first.bottom, 319);
        }

        if (c.flashTop != kNone) {
            const Rect flash{20, c.flashTop, 60, c.flashTop + 9};
            std::vector<uint16_t> under(static_cast<size_t>(AreaPixels(flash)));
            // Save before drawing over the area, then take the marks after both the drawing and
            // the putting back. Nothing is waiting after that and the pixels are as before, yet
            // the rows are still expected to be marked after the next build.
            SaveArea(flash, under.data());
            DrawRect(20, c.flashTop, 60, c.flashTop + 9, kBox, kFillSolid);
            TakeDrawnArea();
            RestoreArea(flash, under.data());
            TakeDrawnArea();
        }
        // These rows are repainted in the colour they already have. The pixels do not change, but
        // the write has not been shown, so its mark has to survive the build.
        if (c.pendingTop != kNone)
            DrawRect(0, c.pendingTop, 239, c.pendingTop + 5, kInk, kFillSolid);
        BeginFrameBuild();
        build(c.boxTop, c.presentInBuild);
        FinishFrameBuild();
        const Rect marked = TakeDrawnArea();
        // An empty area is recognised by left being greater than right; its exact values are not
        // compared.
        if (c.marked.left > c.marked.right) {
            EXPECT_GT(marked.left, marked.right);
        } else {
            EXPECT_EQ(marked.left, c.marked.left);
            EXPECT_EQ(marked.top, c.marked.top);
            EXPECT_EQ(marked.right, c.marked.right);
            EXPECT_EQ(marked.bottom, c.marked.bottom);
        }
        // The frame kept is the one on the screen now: built once more, it
        // leaves nothing to present.
        BeginFrameBuild();
        build(c.boxTop, false);
        FinishFrameBuild();
        const Rect again = TakeDrawnArea();
        EXPECT_GT(again.left, again.right);
    }
}

TEST_F(DrawTest, TapIsTakenOncePerRecord) {
    // The fixture does not reset taps, so drop any record that an earlier test may have left.
    SetTapTaken();
    EXPECT_EQ(TakePendingTap(), 0);
    RecordTap(17, 300);
    EXPECT_EQ(TakePendingTap(), 1);
    EXPECT_EQ(TakePendingTap(), 0);
    EXPECT_EQ(TakePendingTap(), 0);
    // Taking a tap clears the pending state but not the coordinates, which can still be read
    // afterwards.
    EXPECT_EQ(GetTapX(), 17);
    EXPECT_EQ(GetTapY(), 300);

    // Values above 32767 must come back positive, which a signed 16-bit store would not allow.
    RecordTap(65535, 1);
    RecordTap(65534, 2); // a second tap before the first was read replaces it
    EXPECT_EQ(GetTapX(), 65534);
    EXPECT_EQ(TakePendingTap(), 1);
    EXPECT_EQ(TakePendingTap(), 0);

    RecordTap(1, 1);
    SetTapTaken();
    EXPECT_EQ(TakePendingTap(), 0);
}

TEST(IsWholeNumberTest, WholeWithinOneThousandth) {
    // The distance is measured from the value cut towards zero, not from the nearest whole number:
    // 2.0005 passes, but 2.9999 is 0.9999 above 2 and fails. For -0.0009 the cut value is 0, so it
    // passes. 1.0e12 is refused although it is whole; it lies beyond the range of int32_t.
    struct Case {
        double value;
        int32_t whole;
    } cases[] = {
        {3.0, 1},  {-2.0004, 1}, {2.0005, 1},  {0.0, 1},    {2.9999, 0},
        {-1.5, 0}, {2.0011, 0},  {-0.0009, 1}, {1.0e12, 0}, {NAN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWholeNumber(c.value), c.whole) << c.value;
    }
}

} // namespace
