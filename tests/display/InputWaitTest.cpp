#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/DravinScanner.h"
#include "base/Numbers.h"
#include "display/InputWaitFixture.h"

namespace {

using InputWait = HeadlessScreenTest;

TEST_F(InputWait, TimeOutEndsTheWaitBetweenTAndTPlusOneSecondsAndAppliesOnce) {
    PlatLoadScript("wait 6000\ntap 10 20\n");
    SetInputTimeout(3);
    EXPECT_EQ(GetInputTimeout(), 3);
    const int64_t start = NowMs();
    EXPECT_EQ(WaitForInput(1, 0), 0);
    const int64_t elapsed = NowMs() - start;
    EXPECT_EQ(IsInputTimedOut(), 1);
    EXPECT_GT(elapsed, 2000);
    EXPECT_LE(elapsed, 4001);
    EXPECT_EQ(GetInputTimeout(), 0);
    // The next wait has no time-out: it runs through the rest of the script wait.
    EXPECT_EQ(WaitForInput(1, 0), 1);
    EXPECT_EQ(IsInputTimedOut(), 0);
    EXPECT_EQ(GetTouchX(), 10);
    EXPECT_EQ(GetTouchY(), 20);
    ResetTouch();
    EXPECT_EQ(GetTouchX(), kNoTouch);
    EXPECT_EQ(GetTouchY(), kNoTouch);
}

TEST_F(InputWait, NegativeTimeOutEndsAtTheFirstPass) {
    SetInputTimeout(-1);
    EXPECT_EQ(WaitForInput(1, 0), 0);
    EXPECT_EQ(IsInputTimedOut(), 1);
}

TEST_F(InputWait, KeysEndTheWaitOnlyAsEnabled) {
    // Without character keys 'A' is not recorded; an arrow ends the wait only
    // with arrow keys enabled; both enables are cleared by every wait.
    PlatLoadScript("key A\nkey UP\nkey B\n");
    EnableCharKeys(0);
    EnableArrowKeys(1);
    WaitForInput(1, 0);
    EXPECT_EQ(IsKeyPending(), 0);
    EXPECT_EQ(IsArrowPending(), 1);
    EXPECT_EQ(GetArrowCode(), kArrowUp);
    EXPECT_EQ(IsArrowKeysEnabled(), 0);
    PlatLoadScript("key UP\nkey B\n");
    EnableCharKeys(1);
    WaitForInput(1, 0);
    EXPECT_EQ(IsKeyPending(), 1);
    EXPECT_EQ(GetLastKey(), 'B');
    EXPECT_EQ(IsCharKeysEnabled(), 0);
}

TEST_F(InputWait, TapRecordedBeforeTheCallIsDropped) {
    RecordTap(5, 5);
    PlatLoadScript("tap 20 30\n");
    EXPECT_EQ(WaitForInput(1, 0), 1);
    EXPECT_EQ(GetTouchX(), 20);
    EXPECT_EQ(GetTouchY(), 30);
}

TEST_F(InputWait, OnePassTakesAQueuedTapOnlyWithoutRefresh) {
    EXPECT_EQ(WaitForInput(0, 0), 0);
    PlatInjectTap(7, 8);
    EXPECT_EQ(WaitForInput(0, 0), 0); // dispatched by the first pump, then dropped
    PlatInjectTap(7, 8);
    EXPECT_EQ(WaitForInput(0, 1), 1); // the pump of the pass dispatches it
    EXPECT_EQ(GetTouchX(), 7);
}

TEST_F(InputWait, QuestionTakesNoSecondTapOfADoubleTapBegunBeforeIt) {
    // A first tap answers the screen before; then a question ignores second
    // taps. The script's taps at one place with nothing between them are a
    // double tap; a wait parts them, and so does another place.
    const struct {
        const char* name;
        const char* script;
        int32_t x, y; // the tap the question takes
    } cases[] = {
        {"the double tap's second is dropped", "tap 20 30\ntap 22 31\nwait 10\ntap 100 100\n", 100,
         100},
        {"a tap after a wait is taken", "tap 20 30\nwait 10\ntap 22 31\n", 22, 31},
        {"a tap elsewhere is taken", "tap 20 30\ntap 60 30\n", 60, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatLoadScript(c.script);
        ASSERT_EQ(WaitForInput(1, 0), 1);
        EXPECT_EQ(GetTouchX(), 20);
        const int32_t before = IgnoreSecondTaps(1);
        EXPECT_EQ(WaitForInput(1, 0), 1);
        EXPECT_EQ(GetTouchX(), c.x);
        EXPECT_EQ(GetTouchY(), c.y);
        IgnoreSecondTaps(before);
    }
    // The first tap the question takes ends the rule: its own double taps
    // count; without the rule a second tap is an ordinary one.
    IgnoreSecondTaps(1);
    RecordTap(1, 1, 1);
    EXPECT_EQ(TakePendingTap(), 0);
    RecordTap(2, 2, 0);
    EXPECT_EQ(TakePendingTap(), 1);
    RecordTap(3, 3, 1);
    EXPECT_EQ(TakePendingTap(), 1);
    EXPECT_EQ(IgnoreSecondTaps(0), 0);
}

std::vector<int32_t> g_linkChecks;
void RecordLinkCheck() {
    g_linkChecks.push_back(GetNowSeconds());
}

TEST_F(InputWait, IdleWaitTestsTheServerLinkEveryThirtySeconds) {
    g_linkChecks.clear();
    SetIdleLinkCheck(RecordLinkCheck);
    PlatLoadScript("wait 95000\nkey ENTER\n");
    const int32_t start = GetNowSeconds();
    EnableCharKeys(1);
    WaitForInput(1, 0);
    SetIdleLinkCheck(nullptr);
    EXPECT_EQ(GetLastKey(), 13);
    // Each test comes at the first pass more than 30 whole seconds after the
    // start or the previous test.
    ASSERT_EQ(g_linkChecks.size(), 3u);
    EXPECT_EQ(g_linkChecks[0] - start, 31);
    EXPECT_EQ(g_linkChecks[1] - g_linkChecks[0], 31);
    EXPECT_EQ(g_linkChecks[2] - g_linkChecks[1], 31);
}

TEST_F(InputWait, LowBatteryBoxLeavesItsEnterPendingForTheOuterWait) {
    // The box opens inside a wait that takes no keys; Enter closes it and
    // then ends the outer wait as a key press.
    PlatLoadScript("battery low\nkey ENTER\nbattery ok\n");
    EnableCharKeys(0);
    EXPECT_EQ(WaitForInput(1, 0), 0);
    EXPECT_EQ(IsKeyPending(), 1);
    EXPECT_EQ(GetLastKey(), 13);
}

TEST_F(InputWait, CriticalBatteryWhileTheWarningIsOpenEndsTheProgram) {
    EXPECT_EXIT(
        {
            PlatLoadScript("battery low\nbattery critical\nwait 100\n");
            WaitForInput(1, 0);
        },
        ::testing::ExitedWithCode(255), "");
}

TEST(DimScreen, CheckerboardMatchesDimRectOfTheWholeScreen) {
    ASSERT_EQ(AllocateBackBuffer(), 1);
    uint16_t* buffer = GetBackBuffer();
    std::fill(buffer, buffer + 240 * 320, uint16_t(0xFFFF));
    DimScreen();
    std::vector<uint16_t> dimmed(buffer, buffer + 240 * 320);
    EXPECT_EQ(dimmed[0], 0);
    EXPECT_EQ(dimmed[1], 0xFFFF);
    EXPECT_EQ(dimmed[240], 0xFFFF);
    EXPECT_EQ(dimmed[241], 0);
    std::fill(buffer, buffer + 240 * 320, uint16_t(0xFFFF));
    SetClipRect(0, 0, 10, 10); // dimming ignores the clip
    DimRect(-20, -5, 400, 999);
    EXPECT_TRUE(std::equal(dimmed.begin(), dimmed.end(), buffer));
    // Right and bottom edges are not included.
    std::fill(buffer, buffer + 240 * 320, uint16_t(0xFFFF));
    DimRect(2, 2, 4, 4);
    EXPECT_EQ(buffer[2 + 2 * 240], 0);
    EXPECT_EQ(buffer[3 + 3 * 240], 0);
    EXPECT_EQ(buffer[4 + 4 * 240], 0xFFFF);
    // A rectangle that starts on an odd column starts the checkerboard on the
    // next one in an even row.
    std::fill(buffer, buffer + 240 * 320, uint16_t(0xFFFF));
    DimRect(3, 2, 6, 4);
    EXPECT_EQ(buffer[3 + 2 * 240], 0xFFFF);
    EXPECT_EQ(buffer[4 + 2 * 240], 0);
    EXPECT_EQ(buffer[5 + 2 * 240], 0xFFFF);
    EXPECT_EQ(buffer[3 + 3 * 240], 0);
    EXPECT_EQ(buffer[5 + 3 * 240], 0);
    EXPECT_EQ(buffer[6 + 3 * 240], 0xFFFF);
    DisableClip();
    FreeBackBuffer();
}

// A screen dimmed again is the same picture, and only the rows in which a
// checkerboard pixel was not black yet are marked for the present.
TEST(DimScreen, DimmingAgainMarksOnlyRowsItChanges) {
    ASSERT_EQ(AllocateBackBuffer(), 1);
    uint16_t* buffer = GetBackBuffer();
    std::fill(buffer, buffer + 240 * 320, uint16_t(0xFFFF));
    DimScreen();
    const std::vector<uint16_t> once(buffer, buffer + 240 * 320);
    TakeDrawnArea();
    DimScreen();
    EXPECT_TRUE(std::equal(once.begin(), once.end(), buffer));
    const Rect none = TakeDrawnArea();
    EXPECT_GT(none.left, none.right);
    // A popup drawn over the dimmed screen: rows 100 and 150 hold pixels
    // that the next dim blackens, one of them at the row's last checkerboard
    // place.
    buffer[8 + 100 * 240] = 0x1234;
    buffer[239 + 151 * 240] = 0x4321;
    buffer[9 + 120 * 240] = 0x5555; // off the checkerboard: stays
    std::vector<uint16_t> expected(buffer, buffer + 240 * 320);
    expected[8 + 100 * 240] = 0;
    expected[239 + 151 * 240] = 0;
    TakeDrawnArea();
    DimScreen();
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer));
    const Rect marked = TakeDrawnArea();
    EXPECT_EQ(marked.top, 100);
    EXPECT_EQ(marked.bottom, 151);
    EXPECT_EQ(marked.left, 8);
    EXPECT_EQ(marked.right, 239);
    FreeBackBuffer();
}

// The scanner thread, reading the script's "scan" lines.
int32_t LabelScannerType() {
    return CDravinScanner::kLabelScannerType;
}

class ScannerWait : public HeadlessScreenTest {
protected:
    void SetUp() override {
        HeadlessScreenTest::SetUp();
        SetScannerTypeSource(LabelScannerType);
        LaunchScanner();
        while (g_scannerThread->IsReady() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        StopScanner();
        SetScannerTypeSource(nullptr);
        HeadlessScreenTest::TearDown();
    }
    // Started as the program starts it: the thread may not have run yet.
    static void LaunchScanner() {
        auto* scanner = new CDravinScanner;
        scanner->Configure();
        ASSERT_EQ(CDravinThreadBase::Launch(scanner), 1);
        g_scannerThread = scanner;
        scanner->Start();
    }
    static void StopScanner() {
        std::atomic<int32_t> done{0};
        g_scannerThread->Stop(&done);
        while (done.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        g_scannerThread = nullptr;
    }
    std::string TypedKeys(int32_t count) {
        std::string keys;
        for (int32_t i = 0; i < count; ++i) {
            EnableCharKeys(1);
            WaitForInput(1, 0);
            keys.push_back(char(GetLastKey()));
        }
        return keys;
    }
};

TEST_F(ScannerWait, LabelArrivesAsKeysEndedByEnterBeforeLaterScriptEvents) {
    PlatLoadScript("scan ABC\nkey Z\n");
    EXPECT_EQ(TypedKeys(5), "ABC\rZ");
}

TEST_F(ScannerWait, LabelScannedBeforeTheThreadRunsIsNotOvertaken) {
    // The scan is the very first input, given while the thread that reads it
    // has just been started; the key after it must still come after it.
    StopScanner();
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        LaunchScanner();
        PlatLoadScript("scan ABC\nkey Z\n");
        EXPECT_EQ(TypedKeys(5), "ABC\rZ");
        StopScanner();
    }
    LaunchScanner();
}

TEST_F(ScannerWait, LongLabelIsCutTo98Characters) {
    const std::string label(120, '7');
    PlatLoadScript("scan " + label + "\n");
    EXPECT_EQ(TypedKeys(99), std::string(98, '7') + "\r");
}

TEST_F(ScannerWait, LabelScannedWhileKeysAreOffIsDroppedWhole) {
    // The label is not handed to the next prompt, whole or in pieces.
    PlatLoadScript("scan XYZ\nwait 10\ntap 1 1\nkey Q\n");
    EnableCharKeys(0);
    EXPECT_EQ(WaitForInput(1, 0), 1);
    EXPECT_EQ(TypedKeys(1), "Q");
}

TEST_F(ScannerWait, CharacterBehindAPendingKeyWaitsForTheNextWait) {
    // A key dispatched by the first pump is pending when the first scanned
    // character would be taken: that character stays queued.
    PlatLoadScript("scan MN\n");
    EXPECT_EQ(TypedKeys(1), "M");
    PlatInjectKey('K');
    EXPECT_EQ(TypedKeys(3), "KN\r");
}

} // namespace
