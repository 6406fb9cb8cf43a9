#pragma once
// The headless screen of the fuzzers that run screens: the program's window
// class, the display, input from scripts and the back buffer, opened once.
// The program's end (a script used up, a fatal error) is a crash. No frame
// is looked at, so the back buffer is drawn but never copied to the display:
// a wait of the script would otherwise copy it at every millisecond.
#include <cstdio>
#include <cstdlib>

#include "display/Draw.h"
#include "display/MainWindow.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Window.h"

// windowClass must outlive the fuzzer: a string literal.
inline void OpenFuzzScreen(const char16_t* windowClass) {
    PlatUseHeadless(); // the virtual clock: pauses and polls cost nothing
    PlatSetEndHandler([](int32_t) { std::abort(); });
    PlatRegisterWindowClass(windowClass, MainWindowProc);
    g_mainWindow = PlatCreateWindow(windowClass, u"", 0, 0, 0, 240, 320);
    // Without its window no tap or key reaches a screen, and every input
    // would end in a used-up script: a fault of the set-up, not a finding.
    if (g_mainWindow == 0) {
        std::fputs("fuzz: the window could not be made (is its lock held?)\n", stderr);
        std::abort();
    }
    PlatOpenDisplay(g_mainWindow, kDisplayFullScreen);
    PlatOpenInput();
    const PlatDisplayProperties p = PlatGetDisplayProperties();
    SetDisplayLayout(p.bitsPerPixel, p.xPitch, p.yPitch);
    AllocateBackBuffer();
    SetBlitTarget([]() -> void* { return nullptr; }, [](int32_t, int32_t) -> int32_t { return 1; });
}
