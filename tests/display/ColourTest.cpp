/*
 * Checks the colour functions from the bottom up: conversion to 16-bit values, blending, the two
 * palettes, and the colour each interface element takes under a scheme. The scheme comes from a
 * function bound with SetColourSchemeSource, which the fixture points at a variable that tests set
 * through UseScheme. Conversion and blending need no scheme and run without the fixture.
 */
#include "display/Colours.h"

#include <gtest/gtest.h>

namespace {

// At file level because the source is bound as a plain function, which cannot carry state of its
// own. It keeps its value from one test to the next, so fixture tests choose a scheme before they
// read a colour.
int32_t g_testScheme = 0;
int32_t TestScheme() {
    return g_testScheme;
}

// Binds a scheme for one test and unbinds it afterwards.
class ColourTest : public ::testing::Test {
protected:
    void SetUp() override { SetColourSchemeSource(&TestScheme); }
    void TearDown() override { SetColourSchemeSource(nullptr); }
    static void UseScheme(int32_t scheme) { g_testScheme = scheme; }
};

// Red and blue keep their top five bits and green its top six. For 100, 100, 100 that is 12, 25
// and 12, or 0x6000 + 0x0320 + 0x000C = 0x632C; 7, 3, 7 loses every bit, and 8, 4, 8 is the
// smallest step in each channel.
TEST(ColourConversionTest, MakeRgb565DropsTheLowBits) {
    struct Case {
        int32_t r, g, b, rgb565;
    } cases[] = {
        {255, 255, 255, 0xFFFF}, {255, 0, 0, 0xF800},   {0, 255, 0, 0x07E0},
        {0, 0, 255, 0x001F},     {7, 3, 7, 0x0000},     {8, 4, 8, 0x0821},
        {100, 100, 100, 0x632C}, {85, 85, 255, 0x52BF}, {255, 140, 0, 0xFC60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeRgb565(c.r, c.g, c.b), c.rgb565) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(ColourConversionTest, ColorRefIsRedInTheLowByte) {
    EXPECT_EQ(ColorRefToRgb565(0x000000FF), 0xF800);
    EXPECT_EQ(ColorRefToRgb565(0x00FF0000), 0x001F);
    EXPECT_EQ(ColorRefToRgb565(0x0000FF00), 0x07E0);
    EXPECT_EQ(ColorRefToRgb565(0x00646464), 0x632C);
}

// Each channel is blended apart and rounded down: white halfway to black gives 15, 31, 15, which
// is 0x7BEF. Percents outside 0 to 100 act as the nearer end, and the two-billion cases would
// overflow 32-bit arithmetic if they were multiplied before being clamped.
TEST(ColourConversionTest, BlendMovesTowardsTheSecondColourAndClamps) {
    struct Case {
        int32_t colour1, percent, colour2, result;
    } cases[] = {
        {0xFFFF, 50, 0x0000, 0x7BEF},         {0xF800, 0, 0x001F, 0xF800},
        {0x0000, 150, 0xFFFF, 0xFFFF},        {0xF800, 100, 0x001F, 0x001F},
        {0xFFFF, -50, 0x0000, 0xFFFF},        {0x8410, 200, 0x0000, 0x0000},
        {0x0000, 2000000000, 0xFFFF, 0xFFFF}, {0xFFFF, -2000000000, 0x0000, 0xFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlendColor(c.colour1, c.percent, c.colour2), c.result)
            << std::hex << c.colour1 << " " << std::dec << c.percent << "% " << std::hex
            << c.colour2;
    }
}

TEST_F(ColourTest, PalettesHoldTheirDocumentedColours) {
    const int32_t pastel[kPaletteSize] = {0x0000, 0x52BF, 0x57EA, 0x57FF, 0xFAAA, 0xFABF,
                                          0xFD4A, 0xCE59, 0xAD55, 0xAD5F, 0xAFF7, 0xAFFF,
                                          0xFD55, 0xFDDF, 0xFFF5, 0xFFFF, 0x39E7};
    const int32_t saturated[kPaletteSize] = {0x0000, 0x001F, 0x07E0, 0x07FF, 0xF800, 0xF81F,
                                             0xFC60, 0xCE59, 0xAD55, 0x8C7F, 0x8FF2, 0x8FFF,
                                             0xFC71, 0xFCBF, 0xFFF1, 0xFFFF, 0x4228};
    // Scheme 1 alone has the saturated palette; 2 shares the pastel one with 0, and unknown
    // numbers such as 7 and -1 fall back to it.
    for (int32_t scheme : {0, 1, 2, 7, -1}) {
        UseScheme(scheme);
        for (int32_t i = 0; i < kPaletteSize; ++i) {
            EXPECT_EQ(GetPaletteColor(i), scheme == 1 ? saturated[i] : pastel[i])
                << "scheme " << scheme << " index " << i;
        }
    }
}

// An index below the range gives entry 0 and one above it the last entry, 16, whose colour depends
// on the scheme's palette.
TEST_F(ColourTest, PaletteIndexIsClamped) {
    UseScheme(0);
    EXPECT_EQ(GetPaletteColor(-5), 0x0000);
    EXPECT_EQ(GetPaletteColor(99), 0x39E7);
    UseScheme(2);
    EXPECT_EQ(GetPaletteColor(99), 0x39E7);
    UseScheme(1);
    EXPECT_EQ(GetPaletteColor(99), 0x4228);
}

TEST_F(ColourTest, UiElementsTakeTheirSchemesPaletteEntry) {
    // Ids the screens rely on, with their colours under schemes 0, 1 and 2.
    struct Case {
        // Schemes 0 and 1 can share an entry and differ by palette, while scheme 2 may pick
        // another entry. Id 2 is entry 10 in both palettes, 0xAFF7 and 0x8FF2, but entry 7 of the
        // pastel one under scheme 2, 0xCE59.
        int32_t id, scheme0, scheme1, scheme2;
    } cases[] = {
        {0, 0x52BF, 0x001F, 0x52BF},   // outside 1..526: palette colour 1
        {527, 0x52BF, 0x001F, 0x52BF}, //
        {-3, 0x52BF, 0x001F, 0x52BF},  //
        {1, 0x52BF, 0x001F, 0x39E7},   // every new panel
        {2, 0xAFF7, 0x8FF2, 0xCE59},   // full-screen window background
        {3, 0xAD55, 0xAD55, 0x39E7},   // numeric keypad box
        {23, 0xAD55, 0xAD55, 0x39E7},  // message-box dialog
        {36, 0xFD55, 0xFC71, 0x0000},  // "Exit" fill
        {37, 0x0000, 0x0000, 0xFFFF},  // "Exit" label
        {40, 0xFFFF, 0xFFFF, 0xFFFF},  // screen titles
        {53, 0xCE59, 0xCE59, 0xCE59},  // small image buttons
        {365, 0xFFFF, 0xFFFF, 0xAD55}, // pick-list highlight
        {366, 0x0000, 0x0000, 0x0000}, //
        {505, 0xFFFF, 0xFFFF, 0x632C}, // the grey outside the palettes
        {526, 0x0000, 0x0000, 0xFFFF}, // last id
        {15, 0x0000, 0x0000, 0xFFFF},  // first of the range 15-21
        {21, 0x0000, 0x0000, 0xFFFF},  // last of it
        {448, 0xFDDF, 0xFCBF, 0xFDDF}, //
        {27, 0x57FF, 0x07FF, 0x39E7},  //
    };
    for (const Case& c : cases) {
        UseScheme(0);
        EXPECT_EQ(GetUiColor(c.id), c.scheme0) << "id " << c.id << " scheme 0";
        UseScheme(1);
        EXPECT_EQ(GetUiColor(c.id), c.scheme1) << "id " << c.id << " scheme 1";
        UseScheme(2);
        EXPECT_EQ(GetUiColor(c.id), c.scheme2) << "id " << c.id << " scheme 2";
    }
}

// A colour kept from an earlier call would fail here: the same id is asked for again right after
// the scheme changes, with nothing told to refresh.
TEST_F(ColourTest, SchemeIsReadOnEveryCall) {
    UseScheme(0);
    EXPECT_EQ(GetUiColor(2), 0xAFF7);
    UseScheme(2);
    EXPECT_EQ(GetUiColor(2), 0xCE59);
    UseScheme(1);
    EXPECT_EQ(GetPaletteColor(1), 0x001F);
}

// Clears the source itself, so the result does not depend on which tests ran before or on the
// value left in g_testScheme.
TEST(ColourSchemeSourceTest, WithoutASourceTheSchemeIsZero) {
    SetColourSchemeSource(nullptr);
    EXPECT_EQ(GetColourScheme(), 0);
    EXPECT_EQ(GetUiColor(2), 0xAFF7);
    EXPECT_EQ(GetPaletteColor(16), 0x39E7);
}

} // namespace
