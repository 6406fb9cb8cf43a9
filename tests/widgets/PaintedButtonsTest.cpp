#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/Colours.h"
#include "display/Draw.h"
#include "display/InputWaitFixture.h"
#include "widgets/Button.h"
#include "widgets/PaintedButtons.h"

namespace {

std::vector<uint16_t> Screen() {
    return std::vector<uint16_t>(GetBackBuffer(), GetBackBuffer() + 240 * 320);
}

class PaintedButtonsTest : public HeadlessScreenTest {
protected:
    // The background of a pass: the pattern, or the pattern with a bar
    // across the button's area.
    static void PaintBackground(bool barred) {
        PaintPattern();
        if (barred)
            DrawRect(0, 60, 239, 64, MakeRgb565(0, 200, 0), kFillSolid);
    }
};

// A button painted in a first pass and, in its place, in a second: kept
// (its pixels put back, one copy) only when its look and background are
// the same; painted again (saved before and after, two copies) otherwise.
// Either way the second picture is the one a plain Draw gives.
struct PassCase {
    const char* name;
    const char* secondLabel;
    int32_t secondCross;
    bool barred;
    bool kept;
};

TEST_F(PaintedButtonsTest, KeepsAButtonOnlyWhenItsLookAndBackgroundAreTheSame) {
    const int32_t fill = GetPaletteColor(9);
    const PassCase cases[] = {
        {"the same button", "Cola", -1, false, true},
        {"another label", "Biere", -1, false, false},
        {"crossed out now", "Cola", 0, false, false},
        {"another background", "Cola", -1, true, false},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPaintedButtons painted;
        PaintBackground(false);
        painted.BeginPass();
        CButton first(20, 40, 120, 90, fill, "Cola", 0, nullptr, 0);
        painted.Paint(first);

        PaintBackground(c.barred);
        painted.BeginPass();
        CButton second(20, 40, 120, 90, fill, c.secondLabel, 0, nullptr, 0);
        const int64_t copies = GetDrawCounts().areaCopies;
        painted.Paint(second, c.secondCross);
        EXPECT_EQ(GetDrawCounts().areaCopies - copies, c.kept ? 1 : 2);
        const std::vector<uint16_t> shown = Screen();

        PaintBackground(c.barred);
        CButton plain(20, 40, 120, 90, fill, c.secondLabel, 0, nullptr, 0);
        plain.Draw();
        if (c.secondCross != -1)
            plain.DrawCross(c.secondCross);
        EXPECT_EQ(shown, Screen());
        EXPECT_EQ(second.IsActive(), c.secondCross == -1 ? 1 : 0);
    }
}

} // namespace
