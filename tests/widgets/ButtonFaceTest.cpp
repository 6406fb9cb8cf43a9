// A button wholly on the screen is painted straight into the back buffer; one
// that the screen's edge cuts goes through the tested pixel operations. Both
// must give the same pixels: the cut button shows exactly the whole button's
// pixels, less those past the edge.
#include <gtest/gtest.h>

#include <cstdint>

#include "display/Colours.h"
#include "display/InputWaitFixture.h"
#include "widgets/Button.h"
#include "widgets/Panel.h"

namespace {

using ButtonFaceTest = HeadlessScreenTest;

constexpr uint16_t kPaper = 0x8410;

void ClearScreen() {
    uint16_t* b = GetBackBuffer();
    for (int32_t i = 0; i < kScreenWidth * kScreenHeight; ++i)
        b[i] = kPaper;
}

uint16_t At(int32_t x, int32_t y) {
    return GetBackBuffer()[x + y * kScreenWidth];
}

struct FaceCase {
    int32_t width;
    int32_t height;
    int32_t fill;
    int32_t round;
    const char* label;
};

// Sizes of the key pages (23 x 8 and smaller), the frame buttons, tiny and
// flat panels whose lines reach outside them, and the black face.
const FaceCase kFaces[] = {
    {23, 8, 0x051F, 0, "Item 12"},    {24, 9, 0xF800, 1, "A"}, {58, 25, 0x07E0, 0, "Send\r(12:00)"},
    {116, 25, 0, 1, "< <\rINVOICES"}, {5, 5, 0xFFE0, 0, ""},   {2, 30, 0x001F, 1, ""},
    {40, 2, 0x7BEF, 0, "x"},          {0, 0, 0x1234, 1, ""},   {8, 6, 0xFFFF, 0, "ab"},
};

// Draws the case's button with its top left at (left, top) and returns the
// pixel at (x, y) of the button's own coordinates through read.
template <typename Read>
void DrawAt(const FaceCase& c, int32_t left, int32_t top, bool panel, bool label, Read read) {
    ClearScreen();
    if (panel) {
        CPanel p(left, top, left + c.width, top + c.height, c.fill, nullptr, c.round, 1);
        p.SetNoRestore(1);
        p.Draw();
        read();
    } else {
        CButton b(left, top, left + c.width, top + c.height, c.fill, label ? c.label : "", 0xFFFF,
                  nullptr, c.round);
        b.SetNoRestore(1);
        b.Draw();
        read();
    }
}

TEST_F(ButtonFaceTest, ButtonsAndShadedPanelsCutByTheScreenEdgeKeepTheWholePixels) {
    // The left and top cut keeps the label; past the right edge a text stops
    // at a fixed screen column, so the right and bottom cut is checked on
    // faces without one.
    struct Cut {
        bool right;
        bool label;
    } cuts[] = {{false, true}, {true, false}};
    const int32_t reach = 8;
    for (const bool panel : {false, true}) {
        for (const FaceCase& c : kFaces) {
            for (const Cut& cut : cuts) {
                std::vector<uint16_t> whole;
                DrawAt(c, 30, 40, panel, cut.label, [&] {
                    for (int32_t dy = -reach; dy <= c.height + reach; ++dy)
                        for (int32_t dx = -reach; dx <= c.width + reach; ++dx)
                            whole.push_back(At(30 + dx, 40 + dy));
                });
                const int32_t left = cut.right ? kScreenWidth - c.width + 2 : -2;
                const int32_t top = cut.right ? kScreenHeight - c.height + 2 : -2;
                DrawAt(c, left, top, panel, cut.label, [&] {
                    size_t k = 0;
                    for (int32_t dy = -reach; dy <= c.height + reach; ++dy)
                        for (int32_t dx = -reach; dx <= c.width + reach; ++dx, ++k) {
                            const int32_t x = left + dx;
                            const int32_t y = top + dy;
                            if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight)
                                continue;
                            ASSERT_EQ(At(x, y), whole[k])
                                << (panel ? "panel " : "button ") << c.width << "x" << c.height
                                << " at " << left << "," << top << ": offset " << dx << "," << dy;
                        }
                });
            }
        }
    }
}

// Consecutive buttons of different fill colours each get their own shades,
// the same as when each is drawn alone.
TEST_F(ButtonFaceTest, ShadesFollowEachButtonsFillColour) {
    const int32_t fills[] = {0xF800, 0x07E0, 0xF800, 0};
    std::vector<uint16_t> alone[4];
    for (int32_t i = 0; i < 4; ++i) {
        ClearScreen();
        CButton b(10, 10, 40, 30, fills[i], "", 0, nullptr, 0);
        b.SetNoRestore(1);
        b.Draw();
        alone[i].assign(GetBackBuffer(), GetBackBuffer() + kScreenWidth * kScreenHeight);
    }
    for (int32_t i = 0; i < 4; ++i) {
        ClearScreen();
        CButton other(10, 10, 40, 30, fills[(i + 1) % 4], "", 0, nullptr, 0);
        other.SetNoRestore(1);
        other.Draw();
        CButton b(10, 10, 40, 30, fills[i], "", 0, nullptr, 0);
        b.SetNoRestore(1);
        b.Draw();
        EXPECT_EQ(
            std::vector<uint16_t>(GetBackBuffer(), GetBackBuffer() + kScreenWidth * kScreenHeight),
            alone[i])
            << "fill " << fills[i];
    }
}

} // namespace
