/*
 * Runs the timed message box, the stay-up notice and button and icon drawing on a headless 240 x
 * 320 screen. The box tests load an input script, call the blocking ShowMessage and judge the
 * outcome by elapsed time and by the pixels left behind. Those pixels are compared with a copy of
 * a pattern painted in SetUp, so a test must load its script before it opens the box. The drawing
 * tests pump messages once and compare the presented frame with a stored reference image.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/Colours.h"
#include "display/InputWaitFixture.h"
#include "display/MessageBox.h"
#include "platform/Png.h"
#include "support/RefImage.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/MessagePanel.h"

namespace {

class MessageBoxTest : public HeadlessScreenTest {
protected:
    void SetUp() override {
        HeadlessScreenTest::SetUp();
        InstallMessagePanel();
        PlatSetShotsFolder(TestOutputFolder());
        PaintPattern();
        // The copy has to follow PaintPattern, since it is the state that ScreenRestored later
        // expects to find again.
        saved_.assign(GetBackBuffer(), GetBackBuffer() + 240 * 320);
    }
    // Looks at the back buffer only; whether the restored picture was also presented needs a
    // separate check against PlatGetPresentedFrame.
    bool ScreenRestored() const {
        return std::equal(saved_.begin(), saved_.end(), GetBackBuffer());
    }
    // The frame the script's shot wrote, compared with the reference.
    static ::testing::AssertionResult ShotMatches(const std::string& name) {
        std::vector<uint16_t> pixels;
        int32_t w = 0, h = 0;
        if (!PlatReadPng565(TestOutputFolder() + "/" + name + ".png", &pixels, &w, &h))
            return ::testing::AssertionFailure() << "no shot " << name;
        return MatchesRefImage(pixels.data(), w, h, "widgets", name);
    }
    std::vector<uint16_t> saved_;
};

TEST_F(MessageBoxTest, TimeOutClosesTheBoxByItselfAndRestoresTheScreen) {
    // The scripted wait outlasts the 3 s time out, so no input can be what closes the box.
    PlatLoadScript("wait 10000\n");
    const int64_t start = NowMs();
    EXPECT_EQ(ShowMessage("Closing by itself", 3), 1);
    const int64_t elapsed = NowMs() - start;
    EXPECT_GT(elapsed, 2000);
    EXPECT_LE(elapsed, 4100);
    EXPECT_TRUE(ScreenRestored());
    EXPECT_TRUE(std::equal(saved_.begin(), saved_.end(), PlatGetPresentedFrame()));
}

TEST_F(MessageBoxTest, EnterOrATapOnThePanelClosesItBeforeTheTimeOut) {
    struct Case {
        const char* script;
    } cases[] = {{"shot message_box\nkey ENTER\n"}, {"wait 500\ntap 120 160\n"}};
    // Both scripts must end the box in under 1 s although its time out is 10 s, so a close by time
    // out cannot pass for a key or tap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        PlatLoadScript(c.script);
        const int64_t start = NowMs();
        ShowMessage("Path not found\nin the registry!", 10);
        EXPECT_LT(NowMs() - start, 1000);
        EXPECT_TRUE(ScreenRestored());
    }
    // The picture was written by the "shot" command of the first case, while the box was still
    // open.
    EXPECT_TRUE(ShotMatches("message_box"));
}

TEST_F(MessageBoxTest, TapOutsideAndOtherKeysRestartTheTimeOut) {
    // 2.5 s, a tap outside, 2.5 s, a key, 2.5 s: never 3 s without an event;
    // then Enter within the next second after the key is not taken.
    PlatLoadScript("wait 2500\ntap 10 10\nwait 2500\nkey A\nkey ENTER\nwait 2500\n"
                   "key ENTER\n");
    const int64_t start = NowMs();
    ShowMessage("Restarting", 3);
    const int64_t elapsed = NowMs() - start;
    // With all restarts the box lasts at least 2500 + 2500 + 2500 = 7500 ms. Were the tap ignored
    // it would close at 3000, were the key ignored at 2500 + 3000 = 5500, and were the first ENTER
    // taken at about 5000; each falls below the limit.
    EXPECT_GT(elapsed, 7400);
    EXPECT_TRUE(ScreenRestored());
}

TEST_F(MessageBoxTest, NoticeStaysUntilHiddenAndHideWithoutOneChangesNothing) {
    EXPECT_EQ(HideNotice(), 0);
    EXPECT_TRUE(ScreenRestored());
    ShowNotice("First");
    // Taken while the first notice is up, because hiding the second must bring back this picture
    // and not the bare pattern.
    const std::vector<uint16_t> withFirst(GetBackBuffer(), GetBackBuffer() + 240 * 320);
    EXPECT_FALSE(ScreenRestored());
    ShowNotice("Second");
    EXPECT_EQ(HideNotice(), 1);
    // The second notice saved the screen with the first one on it.
    EXPECT_TRUE(std::equal(withFirst.begin(), withFirst.end(), GetBackBuffer()));
    // Only one level is remembered: the first notice's pixels are still on the screen, yet there
    // is nothing left to hide.
    EXPECT_EQ(HideNotice(), 0);
}

// A screen of buttons with images and both check boxes, for looking at.
TEST_F(MessageBoxTest, ButtonScreenWithImagesAndCheckBoxes) {
    g_iconLibrary.LoadBuiltInImages();
    std::fill(GetBackBuffer(), GetBackBuffer() + 240 * 320, uint16_t(GetUiColor(1)));
    CPanel frame(3, 3, 236, 316, GetPaletteColor(8), nullptr, 1, 1);
    frame.Draw();
    // mode -1: a check box, ticked when the image index is 1.
    const struct {
        int32_t x1, y1, x2, y2, colour;
        const char* label;
        // The image field has two meanings: a tick state when mode is -1, otherwise a library
        // index, with -1 for a button without an image.
        int32_t image, mode;
    } layout[] = {
        {10, 12, 60, 62, 7, "", kImgArrowUp, CButton::kImageFill},
        {64, 12, 114, 62, 7, "", kImgArrowDown, CButton::kImageFill},
        {118, 12, 168, 62, 7, "", kImgArrowLeft, CButton::kImageFill},
        {172, 12, 222, 62, 7, "", kImgArrowRight, CButton::kImageFill},
        {10, 70, 222, 100, 10, "Light on", kImgLightOn, CButton::kImageLeft},
        {10, 104, 222, 134, 9, "Light off", kImgLightOff, CButton::kImageLeft},
        {10, 138, 114, 206, 11, "Terminal", kImgTerminal, CButton::kImageTop},
        {118, 138, 222, 206, 7, "", kImgPlant, CButton::kImageFill},
        {10, 212, 222, 240, 7, "Ticked option", 1, -1},
        {10, 244, 222, 272, 7, "Unticked option", 0, -1},
        {10, 278, 110, 306, 6, "Two\nlines", -1, 0},
        {118, 278, 222, 306, 4, "Exit", -1, 0},
    };
    // Declared after the frame, so the buttons are destroyed before the parent they point to.
    std::vector<std::unique_ptr<CButton>> buttons;
    for (const auto& b : layout) {
        buttons.push_back(std::make_unique<CButton>(
            b.x1, b.y1, b.x2, b.y2, GetPaletteColor(b.colour), b.label, 0, &frame, 1));
        // The mode is tested first because a check box row holds 0 or 1 in its image field, which
        // would otherwise be taken as a library index.
        if (b.mode == -1)
            buttons.back()->SetCheckImage(b.image);
        else if (b.image >= 0)
            buttons.back()->SetImage(g_iconLibrary.GetBuiltIn(b.image), b.mode);
        buttons.back()->Draw();
    }
    PumpMessages(1);
    EXPECT_TRUE(MatchesRefImage(PlatGetPresentedFrame(), 240, 320, "widgets", "buttons"));
    for (auto& b : buttons)
        b->SetNoRestore(1);
}

// The icon library's fixed images at their natural size.
TEST_F(MessageBoxTest, FixedImagesOfTheIconLibrary) {
    g_iconLibrary.LoadBuiltInImages();
    std::fill(GetBackBuffer(), GetBackBuffer() + 240 * 320, uint16_t(0xFFFF));
    CPanel screen(0, 0, 239, 319, 0, nullptr, 0, 0);
    screen.SetPainted(0);
    const struct {
        int32_t index, x, y;
    } places[] = {{kImgPlant, 4, 4},        {kImgTerminal, 130, 4},     {kImgArrowDown, 160, 4},
                  {kImgArrowUp, 180, 4},    {kImgArrowLeft, 130, 40},   {kImgArrowRight, 160, 40},
                  {kImgLightOn, 130, 60},   {kImgLightOff, 160, 60},    {kImgChecked, 200, 60},
                  {kImgUnchecked, 215, 60}, {kImgBannerLogo, 130, 100}, {kImgReceiptLogo, 20, 200}};
    for (const auto& p : places) {
        CImage* image = g_iconLibrary.GetBuiltIn(p.index);
        // An assertion that ends the test, so the size of an image that failed to load is never
        // used for the rectangle.
        ASSERT_EQ(image->IsLoaded(), 1) << p.index;
        // Right and bottom are exclusive, so the rectangle is exactly as large as the image and
        // nothing is scaled.
        Rect rect{p.x, p.y, p.x + image->GetWidth(), p.y + image->GetHeight()};
        screen.BlitImage(&rect, image);
    }
    PumpMessages(1);
    EXPECT_TRUE(MatchesRefImage(PlatGetPresentedFrame(), 240, 320, "widgets", "icon_library"));
}

} // namespace
