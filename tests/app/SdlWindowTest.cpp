#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/HandheldApp.h"
#include "display/Draw.h"
#include "display/InputState.h"
#include "display/MainWindow.h"
#include "platform/Headless.h"
#include "platform/Png.h"
#include "platform/SdlDevice.h"
#include "support/ChildProcess.h"

extern char** environ;

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// An X server of the test's own when none is given, stopped at the end.
class VirtualScreen {
public:
    ~VirtualScreen() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // The display to use, or "" when there is none and Xvfb cannot start.
    std::string Start() {
        const char* given = std::getenv("DISPLAY");
        if (given != nullptr && *given != 0)
            return given;
        for (int n = 91; n < 140; ++n) {
            std::string number = std::to_string(n);
            if (Exists("/tmp/.X11-unix/X" + number) || Exists("/tmp/.X" + number + "-lock"))
                continue;
            std::string name = ":" + number;
            const char* argv[] = {"Xvfb",       name.c_str(), "-screen", "0",
                                  "640x800x24", "-nolisten",  "tcp",     nullptr};
            if (posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) !=
                0) {
                m_pid = 0;
                return "";
            }
            for (int waited = 0; waited < 1000; ++waited) {
                if (Exists("/tmp/.X11-unix/X" + number))
                    return name;
                if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                    m_pid = 0;
                    break; // lost a race for this number: try the next
                }
                usleep(10000);
            }
            if (m_pid == 0)
                continue;
            return "";
        }
        return "";
    }

private:
    pid_t m_pid = 0;
};

bool XvfbInstalled() {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        std::string folder = folders.substr(start, end - start);
        if (access((folder + "/Xvfb").c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// In the child: opens the real window, shows a pattern, reads the window back.
int ShowPatternInWindow(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("DRAVINQUORIN_SCALE", "2", 1);
    std::string registry = "/tmp/quorin-sdl-registry-" + std::to_string(getpid()) + ".ini";
    setenv("DRAVINQUORIN_REGISTRY", registry.c_str(), 1);
    PlatSelectBackend(DisplayBackend::Sdl);
    PlatResetWindowing();
    StartDisplay(0, u"", kShowNormal);
    if (!IsDisplayStarted())
        return 10;
    uint16_t* back = GetBackBuffer();
    for (int32_t y = 0; y < kScreenHeight; ++y)
        for (int32_t x = 0; x < kScreenWidth; ++x)
            back[y * kScreenWidth + x] = static_cast<uint16_t>((x * 273) ^ (y * 4111));
    BlitBackBuffer();
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    if (!GetSdlDevice().ReadWindowPixels(&pixels, &width, &height))
        return 11;
    if (width != 480 || height != 640)
        return 12;
    // Each screen pixel covers 2 x 2 window pixels. The window's colour
    // conversion may round the 8-bit channels differently from our PNG
    // expansion, so the comparison is on the RGB565 value they come from.
    for (int32_t y = 0; y < 640; ++y) {
        for (int32_t x = 0; x < 480; ++x) {
            uint32_t p = pixels[y * 480 + x];
            uint16_t shown = PlatPack565(static_cast<uint8_t>(p >> 16),
                                         static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
            uint16_t expected = back[(y / 2) * kScreenWidth + x / 2];
            if (shown != expected) {
                std::fprintf(stderr, "window pixel (%d, %d): expected %04X, shown %04X\n", x, y,
                             expected, shown);
                return 13;
            }
        }
    }
    // A click at window pixel (101, 203) is a stylus press at screen (50, 101).
    SDL_Event click = {};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 101;
    click.button.y = 203;
    SDL_PushEvent(&click);
    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_q;
    SDL_PushEvent(&key);
    SetTapTaken();
    EnableCharKeys(1);
    PumpMessages(1);
    if (TakePendingTap() != 1 || GetTapX() != 50 || GetTapY() != 101)
        return 14;
    if (IsKeyPending() != 1 || GetLastKey() != 'Q')
        return 15;
    // F12 writes the screen as a PNG into the shots folder.
    std::string shots = "/tmp/quorin-sdl-shots-" + std::to_string(getpid());
    PlatSetShotsFolder(shots);
    SDL_Event f12 = {};
    f12.type = SDL_KEYDOWN;
    f12.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&f12);
    PumpMessages(0);
    std::vector<uint16_t> shot;
    if (PlatReadPng565(shots + "/screen-001.png", &shot, &width, &height) == 0 ||
        std::memcmp(shot.data(), back, kBackBufferSize) != 0)
        return 16;
    unlink((shots + "/screen-001.png").c_str());
    rmdir(shots.c_str());
    ReleaseApp(0);
    unlink(registry.c_str());
    return 0;
}

TEST(SdlWindow, ShowsTheBackBufferAtTwiceItsSize) {
    if ((std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == 0) && !XvfbInstalled())
        GTEST_SKIP() << "no display and Xvfb is not installed";
    VirtualScreen screen;
    std::string display = screen.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    int status = RunInChild([&display] { return ShowPatternInWindow(display); }, 60);
    // 10 no window, 11 no read-back, 12 wrong size, 13 wrong pixels, 14 tap, 15 key,
    // 16 no screenshot.
    EXPECT_EQ(status, 0);
}

} // namespace
