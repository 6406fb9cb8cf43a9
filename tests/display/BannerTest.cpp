#include <gtest/gtest.h>

#include <vector>

#include "display/InputWaitFixture.h"
#include "display/StatusBanner.h"
#include "platform/Display.h"

namespace {

using BannerTest = HeadlessScreenTest;

std::vector<uint16_t> Back() {
    return {GetBackBuffer(), GetBackBuffer() + 240 * 320};
}
std::vector<uint16_t> Shown() {
    return {PlatGetPresentedFrame(), PlatGetPresentedFrame() + 240 * 320};
}

// Whether any white text pixel lies in the bottom strip.
bool StripHasWhite(const std::vector<uint16_t>& frame) {
    for (int32_t y = 280; y < 320; ++y)
        for (int32_t x = 0; x < 240; ++x)
            if (frame[size_t(x + y * 240)] == 0xFFFF)
                return true;
    return false;
}

TEST_F(BannerTest, ShowsOverTheScreenAndHideRestoresIt) {
    std::fill(GetBackBuffer(), GetBackBuffer() + 240 * 320, uint16_t(0x0010));
    const std::vector<uint16_t> original = Back();
    CStatusBanner banner;
    banner.Show("IDS");
    EXPECT_EQ(banner.IsShown(), 1);
    EXPECT_TRUE(StripHasWhite(Shown()));
    EXPECT_EQ(Shown(), Back());
    // Only the strip changed, and the clip is not left on for later drawing.
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + 280 * 240, Back().begin()));
    EXPECT_EQ(IsClipOn(), 0);
    PutPixel(10, 10, 0xF800);
    EXPECT_EQ(GetBackBuffer()[10 + 10 * 240], 0xF800);
    banner.Hide(1);
    EXPECT_EQ(Back(), original);
    EXPECT_EQ(Shown(), original);
    EXPECT_STREQ(banner.GetText(), "");
}

// Showing and hiding copy and present the rows that changed, never the
// whole screen: the text's rows, and on hiding those and a row drawn on
// meanwhile, which goes back as it was.
TEST_F(BannerTest, ShowAndHideCopyAndPresentOnlyTheRowsWritten) {
    std::fill(GetBackBuffer(), GetBackBuffer() + 240 * 320, uint16_t(0x0010));
    MarkScreenDrawn();
    PumpMessages(1);
    const std::vector<uint16_t> original = Back();
    CStatusBanner banner;
    const PlatPresentCounts presents = PlatGetPresentCounts();
    const DrawCounts copies = GetDrawCounts();
    banner.Show("IDS");
    const PlatPresentCounts shown = PlatGetPresentCounts();
    EXPECT_EQ(shown.presents - presents.presents, 1);
    EXPECT_EQ(shown.wholeScreens, presents.wholeScreens);
    EXPECT_LE(shown.rows - presents.rows, 40);
    EXPECT_EQ(Shown(), Back());
    DrawHLine(0, 10, 239, 0xF800);
    banner.Hide(1);
    EXPECT_EQ(Back(), original);
    EXPECT_EQ(Shown(), original);
    const PlatPresentCounts hidden = PlatGetPresentCounts();
    EXPECT_EQ(hidden.presents - shown.presents, 1);
    EXPECT_EQ(hidden.wholeScreens, presents.wholeScreens);
    // From row 10 to the text's last row, in one span: not from row 0.
    EXPECT_GE(hidden.rows - shown.rows, 280 - 10);
    EXPECT_LT(hidden.rows - shown.rows, 320 - 10);
    EXPECT_EQ(GetDrawCounts().screenCopies, copies.screenCopies);
    EXPECT_EQ(GetDrawCounts().areaCopies - copies.areaCopies, 1);
}

TEST_F(BannerTest, SecondTextIsDrawnOverTheFirstScreenAndTheSameTextNotAgain) {
    std::fill(GetBackBuffer(), GetBackBuffer() + 240 * 320, uint16_t(0x0010));
    CStatusBanner banner;
    banner.Show("MODES");
    const std::vector<uint16_t> modes = Back();
    // The same text: nothing is drawn and the display is not refreshed.
    GetBackBuffer()[0] = 0x1234;
    banner.Show("MODES");
    EXPECT_NE(Shown()[0], 0x1234);
    GetBackBuffer()[0] = 0x0010;
    banner.Show("I");
    const std::vector<uint16_t> second = Back();
    banner.Hide(0);
    CStatusBanner fresh;
    fresh.Show("I");
    EXPECT_EQ(second, Back()); // only "I", not "MODES" beneath it
    EXPECT_NE(second, modes);
    fresh.Hide(0);
}

TEST_F(BannerTest, HideWithoutRefreshLeavesTheDisplayAndAHiddenBannerOnlyForgetsItsText) {
    std::fill(GetBackBuffer(), GetBackBuffer() + 240 * 320, uint16_t(0x0010));
    const std::vector<uint16_t> original = Back();
    CStatusBanner banner;
    banner.Show("SETUP");
    const std::vector<uint16_t> withBanner = Shown();
    banner.Hide(0);
    EXPECT_EQ(Back(), original);
    EXPECT_EQ(Shown(), withBanner);
    banner.Hide(1);
    EXPECT_EQ(Shown(), withBanner);
    // After hiding, an empty text shows nothing.
    banner.Show("");
    EXPECT_EQ(banner.IsShown(), 0);
}

TEST_F(BannerTest, KeepsAClipRectangleTheCallerHadSet) {
    CStatusBanner banner;
    SetClipRect(1, 2, 30, 40);
    banner.Show("POPUPS");
    EXPECT_EQ(IsClipOn(), 1);
    const Rect clip = GetClipRect();
    EXPECT_EQ(clip.left, 1);
    EXPECT_EQ(clip.bottom, 40);
    DisableClip();
    banner.Hide(0);
}

} // namespace
