#include <SDL.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/HandheldApp.h"
#include "display/Draw.h"
#include "display/InputState.h"
#include "display/MainWindow.h"
#include "platform/Headless.h"
#include "platform/Png.h"
#include "platform/SdlDevice.h"
#include "base/DataFiles.h"
#include "link/ServerLink.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/VirtualScreen.h"

namespace {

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

// The real window on the given display or an Xvfb of the test's own.
class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CVirtualScreen::CanShowWindows())
            GTEST_SKIP() << "no display and Xvfb is not installed";
        m_display = m_screen.Start();
        ASSERT_FALSE(m_display.empty()) << "Xvfb did not start";
    }
    CVirtualScreen m_screen;
    std::string m_display;
};

TEST_F(SdlWindow, ShowsTheBackBufferAtTwiceItsSize) {
    const std::string display = m_display;
    int status = RunInChild([&display] { return ShowPatternInWindow(display); }, 60);
    // 10 no window, 11 no read-back, 12 wrong size, 13 wrong pixels, 14 tap, 15 key,
    // 16 no screenshot.
    EXPECT_EQ(status, 0);
}

// A port on the loopback where nobody listens: bound, then let go.
uint16_t DeadPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof local;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0)
        std::abort();
    close(fd);
    return ntohs(local.sin_port);
}

// In the child: the program's display in the real window and its link on a
// share whose tcpip.dat names a port where nobody listens; the window is
// closed while the link retries its request, which then ends the program.
int CloseWindowWhileTheLinkRetries(const std::string& display, const CTempDir& share) {
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("DRAVINQUORIN_REGISTRY", share.Join("registry.ini").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", share.Path().c_str(), 1);
    std::string address(205, '\0');
    std::memcpy(address.data(), "127.0.0.1", 9);
    const uint8_t loopback[4] = {127, 0, 0, 1};
    std::memcpy(address.data() + 99, loopback, 4);
    const uint16_t port = DeadPort();
    address[103] = static_cast<char>(port >> 8);
    address[104] = static_cast<char>(port & 0xFF);
    if (!share.WriteFile("tcpip.dat", address))
        return 10;
    PlatSelectBackend(DisplayBackend::Sdl);
    PlatResetWindowing();
    BindStartupHooks();
    StartDisplay(0, u"", kShowNormal);
    if (!IsDisplayStarted())
        return 11;
    const std::string disk = share.Path() + "/";
    SetFolders(u"", std::u16string(disk.begin(), disk.end()).c_str(), u"");
    if (g_serverLink == nullptr || g_serverLink->Initialize(1) == 0)
        return 12;
    // What the window manager sends when the window's close box is used.
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    g_serverLink->OpenRequest("TESTECHO", 0, 0);
    return 13; // the retries never end by themselves
}

TEST_F(SdlWindow, ClosingTheWindowEndsTheLinkRetries) {
    const std::string display = m_display;
    CTempDir share;
    // 0: the normal end; -1: still retrying after the time allowed.
    EXPECT_EQ(RunInChild([&] { return CloseWindowWhileTheLinkRetries(display, share); }, 20), 0);
    // The program's own single-instance lock file went with it.
    for (const auto& entry : std::filesystem::directory_iterator(share.Path()))
        EXPECT_NE(entry.path().extension(), ".lock") << entry.path();
}

} // namespace
