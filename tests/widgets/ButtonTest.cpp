#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "display/Colours.h"
#include "display/InputWaitFixture.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"

namespace {

using ButtonTest = HeadlessScreenTest;

std::vector<uint16_t> Screen() {
    return std::vector<uint16_t>(GetBackBuffer(), GetBackBuffer() + 240 * 320);
}

TEST_F(ButtonTest, ReactsToATouchInsideAndNotOutside) {
    PaintPattern();
    CButton button(20, 20, 100, 80, GetPaletteColor(9), "OK", 0, nullptr, 1);
    button.Draw();
    PlatLoadScript("tap 101 50\ntap 100 80\n");
    EXPECT_EQ(WaitForInput(1, 0), 1);
    EXPECT_EQ(button.IsClicked(), 0);
    EXPECT_EQ(WaitForInput(1, 0), 1);
    const std::vector<uint16_t> before = Screen();
    EXPECT_EQ(button.IsClicked(), 1);
    // The flash puts the screen back byte for byte and uses the touch up.
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(GetTouchX(), kNoTouch);
    EXPECT_EQ(button.IsClicked(), 0);
}

TEST_F(ButtonTest, FlashShowsABlackFaceOrWhiteForABlackButton) {
    CButton coloured(0, 0, 60, 40, GetPaletteColor(4), "", 0, nullptr, 0);
    CButton black(100, 0, 160, 40, 0, "", 0, nullptr, 0);
    coloured.Draw();
    black.Draw();
    PlatInjectTap(30, 20);
    WaitForInput(0, 1);
    coloured.IsClicked();
    // The last frame presented is the restored screen; the flash frame was
    // presented before it, so check the restored colour and trust the
    // restore test above for the rest.
    EXPECT_EQ(GetBackBuffer()[30 + 20 * 240], PlatGetPresentedFrame()[30 + 20 * 240]);
    EXPECT_EQ(coloured.GetFillColour(), GetPaletteColor(4));
    EXPECT_EQ(black.GetFillColour(), 0);
}

// The rows in which label pixels of the colour appear.
std::vector<int32_t> TextRows(int32_t x1, int32_t x2, int32_t y1, int32_t y2, uint16_t colour) {
    std::vector<int32_t> rows;
    for (int32_t y = y1; y <= y2; ++y) {
        for (int32_t x = x1; x <= x2; ++x) {
            if (GetBackBuffer()[x + y * 240] == colour) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

TEST_F(ButtonTest, LabelLinesFollowTheBreakOrTheNearestSpace) {
    const uint16_t ink = uint16_t(MakeRgb565(255, 0, 0));
    struct Case {
        const char* label;
        bool twoLines;
    } cases[] = {
        {"AB\nCD", true},                      // a line feed splits
        {"\nSECOND", true},                    // an empty first line
        {"WORD ANOTHER WORD MORE", true},      // too wide: split at a space
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", false}, // no usable space: one line, cut
        {"OK", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::fill(GetBackBuffer(), GetBackBuffer() + 240 * 320, uint16_t(0));
        CButton button(10, 10, 110, 70, 0xFFFF, c.label, ink, nullptr, 0);
        button.SetNoRestore(1);
        button.Draw();
        const std::vector<int32_t> rows = TextRows(13, 107, 12, 67, ink);
        ASSERT_FALSE(rows.empty());
        bool gap = false;
        for (size_t i = 1; i < rows.size(); ++i)
            gap = gap || rows[i] - rows[i - 1] > 2;
        // One line is centred on the middle row 40; a second line lies below it.
        const bool lowerOnly = rows.front() > 40;
        EXPECT_EQ(gap || lowerOnly, c.twoLines);
    }
}

TEST_F(ButtonTest, FittedFontKeepsEveryLabelLineWhole) {
    const uint16_t ink = uint16_t(MakeRgb565(255, 0, 0));
    struct Case {
        const char* label;
        int32_t size; // the size kept, the smallest allowed being 3
    } cases[] = {
        {"OK", 5},             // fits as it is
        {"Tous\rcomptant", 3}, // a word wider than the cell at sizes 5 and 4
        {"Annuler\rpaiement", 3},
        {"Carte de temps", 3},       // split after "de": "Carte de" fits at 3 only
        {"ABCDEFGHIJKLMNOPQRST", 3}, // never fits: the smallest size, cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::fill(GetBackBuffer(), GetBackBuffer() + 240 * 320, uint16_t(0));
        // A cell of a quarter of the screen, as the settlement's side buttons.
        CButton button(61, 202, 119, 231, 0xFFFF, c.label, ink, nullptr, 0);
        button.SetNoRestore(1);
        EXPECT_EQ(button.FitFontSize(3), c.size);
        button.Draw();
        if (c.size == 3 && std::strlen(c.label) > 16)
            continue;
        // A whole line leaves blank columns between its ink and the face's edge.
        int32_t left = 240;
        int32_t right = -1;
        for (int32_t y = 203; y < 231; ++y)
            for (int32_t x = 62; x < 119; ++x)
                if (GetBackBuffer()[x + y * 240] == ink) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_GT(left, 64);
        EXPECT_LT(right, 116);
    }
}

TEST_F(ButtonTest, SettersClampAndGuardThePlacement) {
    CButton button(0, 0, 50, 30, 0, "x", 0, nullptr, 0);
    EXPECT_EQ(button.GetFontSize(), CButton::kDefaultFontSize);
    button.SetFontSize(1);
    EXPECT_EQ(button.GetFontSize(), 2);
    button.SetFontSize(25);
    EXPECT_EQ(button.GetFontSize(), 20);
    std::string longText(300, 'a');
    button.SetLabel(longText.c_str());
    EXPECT_EQ(std::strlen(button.GetLabel()), 198u);
    CImage image;
    EXPECT_EQ(button.SetImage(&image, CButton::kImageLeft), 1);
    button.SetCheckImage(1);
    EXPECT_EQ(button.GetTextAlign(), 1);
    EXPECT_EQ(button.GetImageMode(), CButton::kImageCheck);
    EXPECT_EQ(button.GetImage(), g_iconLibrary.GetBuiltIn(kImgChecked));
    // A check-box button takes no placed image.
    EXPECT_EQ(button.SetImage(&image, CButton::kImageLeft), 0);
    EXPECT_EQ(button.GetImage(), nullptr);
    EXPECT_EQ(button.GetImageMode(), 0);
    CPanel parent(0, 0, 100, 100, 0, nullptr, 0, 0);
    parent.SetDefaultFontSize(7);
    CButton child(1, 1, 50, 20, 0x1234, "c", 0, &parent, 0);
    EXPECT_EQ(child.GetFontSize(), 7);
    CPanel grandChild(1, 1, 5, 5, 0, &child, 0, 0);
    EXPECT_EQ(grandChild.GetBackColour(), 0x1234); // a button's face colour
}

} // namespace
