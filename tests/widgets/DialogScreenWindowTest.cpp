/*
 * Checks when a CScreenWindow paints the screen and how its status bar behaves, by comparing the
 * back buffer with the fixture's striped backdrop or with reference images. The bar's texts come
 * from dialog hooks, which are set before the window is made; the fixture clears them after each
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogScreen.h"
#include "widgets/ScreenWindow.h"

namespace {

using ScreenWindow = DialogScreen;

TEST_F(ScreenWindow, DrawingCoversTheWholeScreen) {
    {
        CScreenWindow later(0, 0, 0, 0);
        // Asking for drawing with the second argument is not enough here: with the first and last
        // arguments also 1, the constructor leaves the screen untouched.
        CScreenWindow held(1, 1, 0, 1);
        EXPECT_TRUE(BackBufferIsBackdrop());
    }
    std::vector<uint16_t> drawn;
    {
        CScreenWindow window(0, 1, 0, 0);
        const uint16_t* pixels = GetBackBuffer();
        for (size_t i = 0; i < backdrop_.size(); ++i) {
            // Nothing of the striped backdrop remains.
            if (pixels[i] == backdrop_[i] && (pixels[i] == 0x7BEF || pixels[i] == 0x001F)) {
                ADD_FAILURE() << "backdrop left at " << i % 240 << ", " << i / 240;
                // One reported pixel is enough; without the break a window that drew nothing would
                // log a failure for each of the 76,800 pixels.
                break;
            }
        }
        drawn.assign(pixels, pixels + backdrop_.size());
    }
    // Destroying the window leaves the screen as it is.
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), GetBackBuffer()));
}

TEST_F(ScreenWindow, StatusBarWithAndWithoutDetails) {
    DialogHooks hooks;
    hooks.getTitleLine = [](int32_t line) {
        static const char* lines[] = {"LE PETIT BISTRO", "12 RUE DU PORT", "", "TEL 555-0101",
                                      "MERCI!"};
        return lines[line];
    };
    hooks.getStationNumber = [] { return 7; };
    SetDialogHooks(hooks);
    {
        CScreenWindow window(0, 1, 0, 0);
        window.ShowStatusBar(0);
        EXPECT_TRUE(MatchesRefImage(GetBackBuffer(), 240, 320, "widgets/dialogs", "status_bar"));
        // The bar is created once; showing it again redraws the same button.
        CButton* bar = window.GetStatusBar();
        window.ShowStatusBar(1);
        EXPECT_EQ(window.GetStatusBar(), bar);
        EXPECT_TRUE(
            MatchesRefImage(GetBackBuffer(), 240, 320, "widgets/dialogs", "status_bar_details"));
    }
    // This window never shows a bar, so it has none to return.
    CScreenWindow plain(0, 1, 0, 0);
    EXPECT_EQ(plain.GetStatusBar(), nullptr);
}

} // namespace
