/*
 * Runs CButtonGrid with scripted taps and checks the value RunBox returns, which is the chosen
 * option's value or -1 for none. Each test fills a grid, sets the script and only then runs the
 * box, since the taps are consumed during the run. The cases cover an empty grid, paging in both
 * directions, a single full page and the capacity limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogScreen.h"
#include "resources/StringIds.h"
#include "widgets/ButtonGrid.h"

namespace {

// Option row n spans y 31 + trunc(n * h) .. 31 + trunc((n + 1) * h), h = 257 / 7.
std::string TapOption(int n) {
    // The tap lands midway between the two edges, well away from rounding at the borders: n = 3
    // gives 141 and 177, so y = 159.
    const float h = (288 - 31) / 7.0f;
    const int y1 = 31 + static_cast<int>(static_cast<float>(n) * h);
    const int y2 = 31 + static_cast<int>(static_cast<float>(n + 1) * h);
    return "tap 120 " + std::to_string((y1 + y2) / 2) + "\n";
}
// These lie below the option rows, which end at 288. Each ends in a line feed so that taps can be
// joined into one script.
const std::string kTapPrevious = "tap 41 302\n";
const std::string kTapNext = "tap 119 302\n";
const std::string kTapExit = "tap 197 302\n";

using ButtonGrid = DialogScreen;

TEST_F(ButtonGrid, NoOptionsShowsNothing) {
    CButtonGrid grid(kResYourChoice);
    Script("");
    EXPECT_EQ(RunBox(grid), -1);
    EXPECT_TRUE(BackBufferIsBackdrop());
}

TEST_F(ButtonGrid, ArrowsPageRoundBothWays) {
    CButtonGrid grid(kResYourChoice);
    for (int i = 0; i < 8; ++i)
        grid.AddOption(("FUNCTION " + std::to_string(i + 1)).c_str(), 100 + i);
    struct Case {
        std::string script;
        int32_t result;
    };
    // The same grid is run repeatedly and must open on its first page each time: the second case
    // ends on page two, yet the third expects 100 after two next taps. In the last case row 3 of
    // page two is empty, so that tap chooses nothing.
    const Case cases[] = {
        {TapOption(6), 106},
        // The second page holds option 8 alone; next from it shows the first page.
        {kTapNext + TapOption(0), 107},
        {kTapNext + kTapNext + TapOption(0), 100},
        // Previous from the first page shows the last.
        {kTapPrevious + TapOption(0), 107},
        {kTapNext + TapOption(3) + kTapExit, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Script(c.script);
        EXPECT_EQ(RunBox(grid), c.result);
    }
    Script("shot button_grid\n" + kTapExit);
    EXPECT_EQ(RunBox(grid), -1);
    ExpectShot("button_grid");
}

TEST_F(ButtonGrid, OnePageHasNoArrowsAndMinusOneIsNoChoice) {
    CButtonGrid grid(kResYourChoice);
    for (int i = 0; i < 6; ++i)
        grid.AddOption("OPTION", i);
    // This seventh option exactly fills the page. Tapping it must not end the box, so the later
    // tap on row 2 gives the result.
    grid.AddOption("NOT A CHOICE", -1);
    Script(kTapNext + kTapPrevious + TapOption(6) + TapOption(2));
    EXPECT_EQ(RunBox(grid), 2);
}

TEST_F(ButtonGrid, CapacityAndLongLabels) {
    CButtonGrid grid(kResYourChoice);
    EXPECT_EQ(grid.AddOption(std::string(150, 'L').c_str(), 0), 1);
    for (int i = 1; i < 200; ++i)
        EXPECT_EQ(grid.AddOption("O", i), 1);
    EXPECT_EQ(grid.AddOption("O", 200), 0);
    EXPECT_EQ(grid.AddOptionRes(110, 200), 0);
    // 200 options: the last page (28) holds options 196..199.
    Script(kTapPrevious + TapOption(3));
    // Pages count from 0 with seven rows each, so row 3 of page 28 is 28 * 7 + 3 = 199.
    EXPECT_EQ(RunBox(grid), 199);
}

} // namespace
