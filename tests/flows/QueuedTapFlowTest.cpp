// A tap made before a screen waits for input is not taken by that screen,
// shown in the real sdl window under an X server of the test's own, driven
// by xdotool: the cashier counts her drawer's start and saves it; a double
// click on OUI answers the drawer question, and its second click, made while
// the save still runs, does not answer the "another copy?" that follows,
// whereas a click once that question shows does.
#include "LaunchedTerminal.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Png.h"
#include "support/VirtualScreen.h"

namespace {

class QueuedTapFlow : public LaunchedTerminalFlow {
protected:
    void TearDown() override {
        unsetenv("DRAVINQUORIN_SCALE");
        LaunchedTerminalFlow::TearDown();
    }

    static bool XdotoolInstalled() {
        return std::system("command -v xdotool >/dev/null 2>&1") == 0;
    }

    // Runs xdotool on the test's display; its first line of output.
    std::string Xdo(const std::string& arguments) const {
        const std::string command =
            "DISPLAY=" + m_display + " xdotool " + arguments + " 2>/dev/null";
        std::string line;
        if (FILE* out = popen(command.c_str(), "r")) {
            char buffer[256];
            if (std::fgets(buffer, sizeof buffer, out) != nullptr)
                line = buffer;
            pclose(out);
        }
        while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
            line.pop_back();
        return line;
    }
    void Tap(int x, int y, const std::string& click = "click 1") const {
        Xdo("mousemove --window " + m_window + " " + std::to_string(x) + " " + std::to_string(y) +
            " " + click);
    }

    // The window as F12 writes it; empty when no picture came.
    std::vector<uint16_t> Shot() const {
        const std::string path = ShotsFolder() + "/screen-001.png";
        std::filesystem::remove(path);
        Xdo("key F12");
        std::vector<uint16_t> pixels;
        WaitUntil(
            [&] {
                int32_t w = 0, h = 0;
                return PlatReadPng565(path, &pixels, &w, &h) == 1;
            },
            10000);
        return pixels;
    }
    // Waits until the window shows another picture than before, the same
    // in three shots in a row: the screen the last input opened is drawn and
    // waits for input (the window shows what the wait loop presents).
    std::vector<uint16_t> Settled(const std::vector<uint16_t>& before,
                                  int milliseconds = 30000) const {
        std::vector<uint16_t> last;
        int same = 0;
        WaitUntil(
            [&] {
                const std::vector<uint16_t> now = Shot();
                same = !now.empty() && now == last && now != before ? same + 1 : 0;
                last = now;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return same >= 2;
            },
            milliseconds);
        return same >= 2 ? last : std::vector<uint16_t>{};
    }
    int64_t SpoolRecords() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(Share() + "/file93.dat", error);
        return error ? -1 : static_cast<int64_t>(size / 25111);
    }

    std::string m_display;
    std::string m_window;
};

TEST_F(QueuedTapFlow, SecondClickOfADoubleClickDoesNotAnswerTheNextQuestion) {
    if (!CVirtualScreen::CanShowWindows() || !XdotoolInstalled())
        GTEST_SKIP() << "no display and Xvfb or xdotool is not installed";
    CVirtualScreen screen;
    m_display = screen.Start();
    ASSERT_FALSE(m_display.empty()) << "Xvfb did not start";
    // Drawer management on; the printouts go to the share's spool.
    const std::string drawers = "stamp settings 2\nsettings-byte 259 1\n";
    WriteControl(drawers);
    std::ofstream(Share() + "/file93.dat").close();
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    setenv("DRAVINQUORIN_SCALE", "1", 1);
    Launch("", "sdl", m_display);
    m_window = Xdo("search --sync --name Quorin");
    ASSERT_FALSE(m_window.empty()) << m_dir.ReadFile("terminal.err");
    Xdo("windowfocus " + m_window);

    // Sophie logs in; Functions, Cash drawer management, Start cash drawer,
    // drawer 1; five 20.00 notes; Save asks whether the drawer holds 100.00.
    // Each input waits until the screen before it is drawn and still. A
    // screen may be drawn before it waits (its requests still running), and
    // a tap made then is dropped, as it should be: a tap that changed nothing
    // is made again.
    std::vector<uint16_t> shown = Settled({});
    ASSERT_FALSE(shown.empty()) << m_dir.ReadFile("terminal.err");
    const std::vector<std::string> steps = {
        "type 1003",  "key Return",  "tap 185 134", "tap 120 86", "tap 120 49", "type 1",
        "key Return", "tap 120 180", "type 5",      "key Return", "tap 148 302"};
    for (const std::string& step : steps) {
        int x = 0, y = 0;
        const bool tap = std::sscanf(step.c_str(), "tap %d %d", &x, &y) == 2;
        std::vector<uint16_t> next;
        for (int attempt = 0; attempt < (tap ? 5 : 1) && next.empty(); ++attempt) {
            if (tap)
                Tap(x, y);
            else
                Xdo(step);
            next = Settled(shown, tap ? 15000 : 30000);
        }
        ASSERT_FALSE(next.empty()) << "after " << step << "\n" << m_dir.ReadFile("terminal.err");
        shown = next;
    }
    const int64_t before = SpoolRecords();

    // The save's requests now take a second each, so that the second click
    // comes while the save runs, however fast the machine.
    WriteControl(drawers + "stall 1\n");
    Tap(182, 185, "click --repeat 2 --delay 100 1");
    // One copy printed, then "another copy?" shows and waits.
    ASSERT_TRUE(WaitUntil([&] { return SpoolRecords() >= before + 1; }, 30000));
    WriteControl(drawers);
    shown = Settled(shown);
    ASSERT_FALSE(shown.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(SpoolRecords(), before + 1);

    // A click on the question's OUI once it shows prints the second copy
    // (and the question comes again, the same picture).
    Tap(182, 185);
    EXPECT_TRUE(WaitUntil([&] { return SpoolRecords() == before + 2; }, 10000));
    Xdo("key Escape");
    kill(m_terminal, SIGTERM);
    EXPECT_EQ(AwaitEnd(20000), 0) << m_dir.ReadFile("terminal.err");
}

} // namespace
