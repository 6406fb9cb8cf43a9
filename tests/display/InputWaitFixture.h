#pragma once
// A headless screen for in-process screen tests: the back buffer, the fonts,
// the display and the program window with its window procedure, and a
// script-end action that fails the test instead of ending the process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/Draw.h"
#include "display/Font.h"
#include "display/InputState.h"
#include "display/InputWait.h"
#include "display/MainWindow.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Power.h"
#include "platform/Window.h"

class HeadlessScreenTest : public ::testing::Test {
protected:
    static void OnScriptEnd(int32_t) {
        // A test whose script runs out would wait for ever: stop it here.
        std::fprintf(stderr, "input script used up while the screen still waits\n");
        std::abort();
    }

    void SetUp() override {
        // A registry path of this process keeps the single-instance lock of
        // parallel test processes apart.
        const std::string registry = "/tmp/widgets-screen-" + std::to_string(getpid()) + ".ini";
        setenv("DRAVINQUORIN_REGISTRY", registry.c_str(), 1);
        PlatUseHeadless();
        PlatResetWindowing();
        PlatSetEndHandler(OnScriptEnd);
        PlatForcePowerStatus(PowerOverride::None);
        ResetInputState();
        ResetInputWait();
        ASSERT_EQ(AllocateBackBuffer(), 1);
        BuildFonts();
        ASSERT_EQ(PlatOpenDisplay(0, kDisplayFullScreen), 1);
        PlatOpenInput();
        SetDisplayLayout(16, 2, 480);
        SetTapTaken();
        PlatRegisterWindowClass(u"Quorin", MainWindowProc);
        g_mainWindow = PlatCreateWindow(u"Quorin", u"Quorin", 0x90000000u, 0, 0, 240, 320);
        ASSERT_NE(g_mainWindow, 0);
        PlatLoadScript("");
    }

    void TearDown() override {
        PlatCloseInput();
        PlatCloseDisplay();
        FreeFonts();
        FreeBackBuffer();
        PlatResetWindowing();
        g_mainWindow = 0;
    }

    static int64_t NowMs() { return PlatGetUtcMillis(); }

    // Fills the back buffer with a pattern, so that restoring can be seen.
    static void PaintPattern() {
        uint16_t* buffer = GetBackBuffer();
        for (int32_t i = 0; i < kScreenWidth * kScreenHeight; ++i)
            buffer[i] = uint16_t(i * 37 + (i / 240) * 11);
        MarkScreenDrawn();
    }
};
