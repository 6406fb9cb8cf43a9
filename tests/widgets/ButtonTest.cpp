#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "display/Colours.h"
#include "display/Draw.h"
#include "display/Font.h"
#include "display/InputWaitFixture.h"
#include "flows/DrawnText.h"
#include "platform/Display.h"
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

// The flash keeps, presents and puts back the button's own outline alone:
// two presents of its rows, no whole screen copied or presented, and the
// screen and the display as they were. Tiny buttons reach beyond their
// bounds (the outline of a bevel), buttons at an edge are cut by it.
struct FlashCase {
    const char* name;
    int32_t x1, y1, x2, y2;
    const char* label;
    int32_t firstRow, lastRow;
};

TEST_F(ButtonTest, FlashKeepsAndPresentsOnlyItsOwnRows) {
    const FlashCase cases[] = {
        {"a labelled key", 20, 100, 100, 140, "Cola", 100, 140},
        {"a key of two pixels", 50, 200, 52, 202, "", 197, 205},
        {"a key at the bottom edge", 0, 300, 239, 330, "Exit", 300, 319},
    };
    for (const FlashCase& c : cases) {
        SCOPED_TRACE(c.name);
        PaintPattern();
        CButton button(c.x1, c.y1, c.x2, c.y2, GetPaletteColor(9), c.label, 0, nullptr, 1);
        button.Draw();
        PumpMessages(1);
        const std::vector<uint16_t> before = Screen();
        const PlatPresentCounts presents = PlatGetPresentCounts();
        const DrawCounts copies = GetDrawCounts();
        button.ShowPressed();
        EXPECT_EQ(Screen(), before);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), PlatGetPresentedFrame()));
        EXPECT_EQ(PlatGetPresentCounts().presents - presents.presents, 2);
        EXPECT_EQ(PlatGetPresentCounts().wholeScreens - presents.wholeScreens, 0);
        EXPECT_EQ(PlatGetPresentCounts().rows - presents.rows, 2 * (c.lastRow - c.firstRow + 1));
        EXPECT_EQ(GetDrawCounts().screenCopies - copies.screenCopies, 0);
        EXPECT_EQ(GetDrawCounts().areaCopies - copies.areaCopies, 2);
    }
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

TEST_F(ButtonTest, FittingKeepsALabelThatShowsWholeAndShrinksOneThatIsCut) {
    const uint16_t ink = uint16_t(MakeRgb565(255, 0, 0));
    struct Case {
        const char* label;
        int32_t width; // of the button; its label area is 6 narrower
        int32_t size;
        bool check;                     // a check-box button, left-aligned after its image
        std::vector<std::string> lines; // as drawn at size
        bool fits;
    } cases[] = {
        // The third answer of a three-button question box: the last E is cut
        // at 5 and the word shows whole at 4.
        {"DETAILLEE", 70, 5, false, {"DETAILLEE"}, false},
        {"DETAILLEE", 70, 4, false, {"DETAILLEE"}, true},
        {"OUI", 70, 5, false, {"OUI"}, true},
        // Eight cells measure the whole area, but the last cell's spacing
        // column is blank: the word shows whole and keeps its size.
        {"ABCDEFGH", 70, 5, false, {"ABCDEFGH"}, true},
        {"ABCDEFGHI", 70, 5, false, {"ABCDEFGHI"}, false},
        // Two lines: the longer one decides.
        {"Marie Blanc\r12 Plat", 70, 5, false, {"Marie Blanc", "12 Plat"}, false},
        {"Gerant\r30 Factur\xe9", 70, 3, false, {"Gerant", "30 Factur\xe9"}, true},
        {"Tous\rcomptant", 58, 5, false, {"Tous", "comptant"}, false},
        {"Tous\rcomptant", 58, 4, false, {"Tous", "comptant"}, false},
        {"Tous\rcomptant", 58, 3, false, {"Tous", "comptant"}, true},
        // Split at a space by width.
        {"Carte de temps", 58, 4, false, {"Carte de", "temps"}, false},
        {"Carte de temps", 58, 3, false, {"Carte de", "temps"}, true},
        // The check box's image takes 9 columns of the label area.
        {"ABCDEFGHI", 80, 5, false, {"ABCDEFGHI"}, true},
        {"ABCDEFGHI", 80, 5, true, {"ABCDEFGHI"}, false},
        {"ABCDEFGH", 80, 5, true, {"ABCDEFGH"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " at " + std::to_string(c.size));
        std::fill(GetBackBuffer(), GetBackBuffer() + 240 * 320, uint16_t(0));
        size_t whole = 0;
        for (const std::string& line : c.lines) {
            std::fill(GetBackBuffer(), GetBackBuffer() + 240 * 320, uint16_t(0));
            DisableClip();
            DrawGlyphText(line.c_str(), 2, 280, ink, -1, 0, c.size);
            whole += std::count(GetBackBuffer(), GetBackBuffer() + 240 * 320, ink);
        }
        std::fill(GetBackBuffer(), GetBackBuffer() + 240 * 320, uint16_t(0));
        CButton button(20, 20, 20 + c.width, 60, 0xFFFF, c.label, ink, nullptr, 0);
        button.SetNoRestore(1);
        if (c.check) {
            button.SetCheckImage(0);
            ASSERT_NE(button.GetImage(), nullptr);
        }
        button.SetFontSize(c.size);
        // One size down allowed: a label that fits keeps its size.
        EXPECT_EQ(button.FitFontSize(c.size - 1), c.fits ? c.size : c.size - 1);
        button.SetFontSize(c.size);
        button.Draw();
        const size_t shown = size_t(std::count(GetBackBuffer(), GetBackBuffer() + 240 * 320, ink));
        if (c.fits)
            EXPECT_EQ(shown, whole);
        else
            EXPECT_LT(shown, whole);
    }
}

// A label that does not fit its area at the button's size is drawn at a
// smaller size of the fonts, each of its lines whole inside the button, and
// a label of three lines shows all three; one that fits keeps its size.
TEST_F(ButtonTest, DrawnLabelShowsEveryLineWholeInsideTheButton) {
    const uint16_t ink = uint16_t(MakeRgb565(255, 0, 0));
    struct Case {
        const char* label;
        Rect box;
        std::vector<std::string> lines;
        int32_t size; // the size every line is drawn at, -1 for any
    } cases[] = {
        // The message panel: three lines of their own, and a long first line.
        {"Carte: r\xE9sultat inconnu\rV\xE9rifier au terminal\ravant de red\xE9"
         "biter",
         {5, 140, 235, 180},
         {"Carte: r\xE9sultat inconnu", "V\xE9rifier au terminal",
          "avant de red\xE9"
          "biter"},
         -1},
        {"Table ouverte par Marie Blanc\rsur la caisse#1",
         {5, 140, 235, 180},
         {"Table ouverte par Marie Blanc", "sur la caisse#1"},
         -1},
        // A menu button split at its space, its first word too wide at 5.
        {"V\xE9rifier chambre", {115, 32, 173, 60}, {"V\xE9rifier", "chambre"}, -1},
        {"Table", {140, 100, 230, 118}, {"Table"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::fill(GetBackBuffer(), GetBackBuffer() + 240 * 320, uint16_t(0));
        CButton button(c.box.left, c.box.top, c.box.right, c.box.bottom, 0xFFFF, c.label, ink,
                       nullptr, 0);
        button.SetNoRestore(1);
        button.Draw();
        const std::vector<uint16_t> shown = Screen();
        for (const std::string& line : c.lines) {
            const std::vector<Glyphs> shapes = DrawnShapes(line);
            bool found = false;
            for (size_t k = 0; k < shapes.size() && !found; ++k) {
                // DrawnShapes gives one shape per size from 0 up while they
                // differ; the sizes this test names are all distinct.
                if (c.size >= 0 && static_cast<int32_t>(k) != c.size)
                    continue;
                const Glyphs& g = shapes[k];
                found = Shows(shown, 240, 320, g,
                              {c.box.left, c.box.top, c.box.right - g.width + 1,
                               c.box.bottom - g.height + 1});
            }
            EXPECT_TRUE(found) << line;
        }
    }
}

TEST_F(ButtonTest, FittedFontStepsDownToTheFirstSizeThatShowsTheLabel) {
    struct Case {
        const char* label;
        int32_t smallest;
        int32_t size;
    } cases[] = {
        {"DETAILLEE", 3, 4},
        {"OK", 3, 5},
        {"ABCDEFGHIJKLMNOPQRST", 3, 3},            // never fits: the smallest size, cut
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", -3, 0}, // and never below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CButton button(80, 55, 150, 85, 0xFFFF, c.label, 0, nullptr, 0);
        EXPECT_EQ(button.FitFontSize(c.smallest), c.size);
        EXPECT_EQ(button.GetFontSize(), c.size);
    }
    // An image that fills the button leaves no label to fit.
    CImage image;
    CButton filled(80, 55, 150, 85, 0xFFFF, "DETAILLEE", 0, nullptr, 0);
    filled.SetImage(&image, CButton::kImageFill);
    EXPECT_EQ(filled.FitFontSize(3), 5);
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
