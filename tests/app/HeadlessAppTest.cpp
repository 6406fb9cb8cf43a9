/*
 * Runs the display on the headless backend and checks what a user would see and what input would
 * reach the program. Script lines stand in for the user: they are loaded once the display or the
 * app is about to need them, and are played as the code yields or waits for input. Results come
 * from the input state, the frame in memory and PNG shots. Cases that end the process run in a
 * child, so its exit status can be compared while the test run goes on.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "app/AppFixture.h"
#include "base/DataFiles.h"
#include "display/Colours.h"
#include "display/Draw.h"
#include "display/Font.h"
#include "display/InputState.h"
#include "display/InputWait.h"
#include "display/MainWindow.h"
#include "platform/Display.h"
#include "platform/Png.h"
#include "support/ChildProcess.h"

namespace {

TEST_F(HeadlessApp, StartupLinesReachTheScreenshot) {
    StartDisplay(0, u"", kShowNormal);
    ASSERT_TRUE(IsDisplayStarted());
    EXPECT_FALSE(PlatAreShellBarsVisible());
    DrawTextAtCursor("Reading data\n", GetPaletteColor(15));
    DrawTextAtCursor("TCP/IP Initialization\n", GetPaletteColor(15));
    // The blit comes before the script, as the shot must hold the presented frame and not only the
    // back buffer.
    BlitBackBuffer();
    PlatLoadScript("shot startup\n");
    // Loading only queues the line; this yield plays it and writes the PNG.
    PlatYieldWhileWaiting();

    std::vector<uint16_t> shot;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(PlatReadPng565(m_shots + "/startup.png", &shot, &width, &height), 1);
    ASSERT_EQ(width, 240);
    ASSERT_EQ(height, 320);
    const uint16_t* back = GetBackBuffer();
    // The size checks above must come first, because this compares a full screen of bytes in the
    // decoded shot. Equality also shows that the PNG keeps each 565 pixel exactly.
    EXPECT_EQ(std::memcmp(shot.data(), back, kBackBufferSize), 0);
    EXPECT_EQ(std::memcmp(PlatGetPresentedFrame(), back, kBackBufferSize), 0);
    // Two lines of text from (2, 2) down: the first rows hold lit pixels,
    // the lower half of the screen none.
    int lit = 0;
    int litBelow = 0;
    // Rows 0 to 39 count into lit and rows 40 to 319 into litBelow.
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 240; ++x)
            (y < 40 ? lit : litBelow) += shot[y * 240 + x] != 0 ? 1 : 0;
    EXPECT_GT(lit, 50);
    EXPECT_EQ(litBelow, 0);
    EXPECT_TRUE(MatchesRefImage(shot.data(), width, height, "app", "startup_lines"));
}

struct InputCase {
    const char* name;
    const char* script;
    // Number of script steps to play. "type 4b" needs two, one for each character, and so do two
    // tap lines.
    int yields;
    // Whether character keys are switched on. Arrow keys still arrive with 0 here, while
    // characters such as ENTER are dropped.
    int32_t charKeys;
    int32_t keyPending;
    int32_t lastKey;
    int32_t arrowPending;
    // 1 is up, 2 down, 3 left and 4 right; like the key and tap values, it is compared only when
    // its pending flag is set.
    int32_t arrowCode;
    int32_t tapPending;
    int32_t tapX;
    int32_t tapY;
};

TEST_F(HeadlessApp, ScriptLinesReachTheWindowProcedure) {
    StartDisplay(0, u"", kShowNormal);
    ASSERT_TRUE(IsDisplayStarted());
    const InputCase cases[] = {
        {"enter", "key ENTER", 1, 1, 1, 13, 0, 0, 0, 0, 0},
        {"escape", "key ESC", 1, 1, 1, 27, 0, 0, 0, 0, 0},
        {"backspace", "key BACK", 1, 1, 1, 8, 0, 0, 0, 0, 0},
        {"letter as upper case", "key q", 1, 1, 1, 'Q', 0, 0, 0, 0, 0},
        {"digit", "key 7", 1, 1, 1, '7', 0, 0, 0, 0, 0},
        {"code 127 is a character", "key 127", 1, 1, 1, 127, 0, 0, 0, 0, 0},
        {"code 31 dropped", "key 31", 1, 1, 0, 0, 0, 0, 0, 0, 0},
        {"code 200 dropped", "key 200", 1, 1, 0, 0, 0, 0, 0, 0, 0},
        {"keys off drop characters", "key ENTER", 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {"up with keys off", "key UP", 1, 0, 0, 0, 1, 1, 0, 0, 0},
        {"down", "key DOWN", 1, 1, 0, 0, 1, 2, 0, 0, 0},
        {"left", "key LEFT", 1, 1, 0, 0, 1, 3, 0, 0, 0},
        {"right", "key RIGHT", 1, 1, 0, 0, 1, 4, 0, 0, 0},
        {"typed text, last key wins", "type 4b", 2, 1, 1, 'B', 0, 0, 0, 0, 0},
        {"tap", "tap 17 301", 1, 0, 0, 0, 0, 0, 1, 17, 301},
        {"second tap overwrites", "tap 1 2\ntap 200 300", 2, 0, 0, 0, 0, 0, 1, 200, 300},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one display, so pending input from the case before must be cleared
        // before the next script is loaded.
        ResetInputState();
        SetTapTaken();
        EnableCharKeys(c.charKeys);
        PlatLoadScript(c.script);
        for (int i = 0; i < c.yields; ++i)
            PlatYieldWhileWaiting();
        // The yields play the script; this pump lets the resulting messages reach the window
        // procedure before the state is read.
        PumpMessages(0);
        EXPECT_EQ(IsKeyPending(), c.keyPending);
        if (c.keyPending != 0) {
            EXPECT_EQ(GetLastKey(), c.lastKey);
        }
        EXPECT_EQ(IsArrowPending(), c.arrowPending);
        if (c.arrowPending != 0) {
            EXPECT_EQ(GetArrowCode(), c.arrowCode);
        }
        EXPECT_EQ(TakePendingTap(), c.tapPending);
        if (c.tapPending != 0) {
            // Read after the tap was taken, so taking it must leave its position in place.
            EXPECT_EQ(GetTapX(), c.tapX);
            EXPECT_EQ(GetTapY(), c.tapY);
        }
    }
    // Still the -1 from SetUp, so no script made the backend end the program.
    EXPECT_EQ(s_endCode, -1);
}

TEST_F(HeadlessApp, ShutdownReturnReleasesAndReturns) {
    StartDisplay(0, u"", kShowNormal);
    ASSERT_TRUE(IsDisplayStarted());
    BindStartupHooks();
    // With this code the call comes back, so it can run in the test process. TearDown then
    // releases a second time, which must do no harm.
    ShutdownApp(kShutdownReturn);
    EXPECT_FALSE(PlatIsDisplayOpen());
    EXPECT_EQ(GetBackBuffer(), nullptr);
    EXPECT_TRUE(PlatAreShellBarsVisible());
}

TEST_F(HeadlessApp, OtherExitCodesEndTheProcess) {
    // An exit status keeps only the low 8 bits, so -1 arrives as 255. The marks 100 and 101 stand
    // apart from all three expected values.
    const int codes[] = {0, 5, -1};
    for (int code : codes) {
        int status = RunInChild([code] {
            BindStartupHooks();
            StartDisplay(0, u"", kShowNormal);
            if (!IsDisplayStarted())
                return 100;
            ShutdownApp(code);
            return 101; // not reached
        });
        EXPECT_EQ(status, code & 0xFF) << "exit code " << code;
    }
}

TEST_F(HeadlessApp, UsedUpScriptEndsWithStatusThree) {
    int status = RunInChild([] {
        BindStartupHooks();
        StartDisplay(0, u"", kShowNormal);
        PlatLoadScript("key ENTER\n");
        EnableCharKeys(1);
        // The first wait uses the only key. The second finds nothing left to play, and the backend
        // must end the process with 3 instead of waiting forever.
        WaitForInput(1, 0);
        if (IsKeyPending() == 0 || GetLastKey() != 13)
            return 100;
        WaitForInput(1, 0); // the script is used up here
        return 101;
    });
    EXPECT_EQ(status, 3);
}

TEST_F(HeadlessApp, SecondStartShowsTheFirstAndOpensNothing) {
    // The ready pipe tells the parent that the first instance is up; the done pipe keeps that
    // instance alive until the parent has tried its own start.
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t first = fork();
    if (first == 0) {
        // The child must close its copy of done's write end, or its read below would never see end
        // of file and it would never exit.
        close(ready[0]);
        close(done[1]);
        StartDisplay(0, u"", kShowNormal);
        char ok = IsDisplayStarted() ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1)
            _exit(2);
        char stop;
        _exit(read(done[0], &stop, 1) >= 0 ? 0 : 2);
    }
    // With this end closed, the read below returns 0 instead of blocking if the child dies before
    // reporting.
    close(ready[1]);
    close(done[0]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    StartDisplay(0, u"", kShowNormal);
    EXPECT_FALSE(IsDisplayStarted());
    EXPECT_FALSE(PlatIsDisplayOpen());
    EXPECT_EQ(GetBackBuffer(), nullptr);
    EXPECT_EQ(g_mainWindow, 0);
    // Closing the last write end gives the child end of file: its read returns 0 and it exits.
    close(done[1]);
    close(ready[0]);
    int status = 0;
    waitpid(first, &status, 0);
}

TEST_F(HeadlessApp, MissingRegistryKeyShowsTheMessageAndEndsNormally) {
    // No registry file: the message box waits for Enter, then the normal end.
    int status = RunInChild([] {
        // The wait gives the box time to appear before the shot; ENTER then closes it so that
        // InitInstance can return. The shot lands in the parent's folder, since the path was set
        // before the fork.
        PlatLoadScript("wait 10\nshot registry\nkey ENTER\n");
        CHandheldApp app;
        int32_t result = app.InitInstance();
        return result == 0 && !PlatIsDisplayOpen() ? 0 : 100;
    });
    EXPECT_EQ(status, 0);
    std::vector<uint16_t> shot;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(PlatReadPng565(m_shots + "/registry.png", &shot, &width, &height), 1);
    // The box sits in the middle of the screen; its drawing is the message box's own.
    int lit = 0;
    for (int32_t y = 120; y < 200; ++y)
        for (int32_t x = 0; x < 240; ++x)
            lit += shot[y * 240 + x] != 0 ? 1 : 0;
    EXPECT_GT(lit, 1000);
}

TEST_F(HeadlessApp, RegistryValuesBecomeTheFolders) {
    EXPECT_FALSE(ReadRegistryFolders());
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // read.
    std::ofstream(m_registry) << "[HKEY_CURRENT_USER\\Software\\DravinQuorin]\n"
                                 "Path=Quorin\nDisk=/srv/share\n";
    ASSERT_TRUE(ReadRegistryFolders());
    // Without a Directory the data folder is the common folder.
    EXPECT_FALSE(g_commonFolder.empty());
    EXPECT_EQ(g_dataFolder, g_commonFolder);
    // Appended lines still belong to the key's section above. The second read must replace the
    // folders set by the first.
    std::ofstream(m_registry, std::ios::app) << "Directory=St4\n";
    ASSERT_TRUE(ReadRegistryFolders());
    EXPECT_NE(g_dataFolder, g_commonFolder);
    EXPECT_NE(g_dataFolder.find(u"St4"), std::u16string::npos);
}

} // namespace
