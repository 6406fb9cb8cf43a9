#pragma once
// The window-system stand-in: one program window, a thread message queue fed
// by the display backend (keys, stylus), and the shell-bar calls (no-ops here).
#include <cstdint>

using PlatWindow = intptr_t; // 0 = no window

// Message codes, as the window procedure expects them.
constexpr uint32_t kMsgCreate = 0x0001;
constexpr uint32_t kMsgDestroy = 0x0002;
constexpr uint32_t kMsgActivate = 0x0006;
constexpr uint32_t kMsgEnable = 0x000A;
constexpr uint32_t kMsgQuit = 0x0012;
constexpr uint32_t kMsgKeyDown = 0x0100;
constexpr uint32_t kMsgKeyUp = 0x0101;
constexpr uint32_t kMsgLButtonDown = 0x0201;

// Virtual-key codes the terminal reads (letters are their upper-case codes,
// digits '0'..'9').
constexpr int32_t kVkBack = 8;
constexpr int32_t kVkReturn = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkLeft = 37;
constexpr int32_t kVkUp = 38;
constexpr int32_t kVkRight = 39;
constexpr int32_t kVkDown = 40;

constexpr int32_t kShowHide = 0;
constexpr int32_t kShowNormal = 1;
constexpr int32_t kShowShow = 5;

struct PlatMessage {
    PlatWindow window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

using PlatWindowProc = intptr_t (*)(PlatWindow, uint32_t, uintptr_t, intptr_t);

// Message queue of the UI thread.
bool PlatPeekMessage();                // true when a message is queued (not removed)
bool PlatGetMessage(PlatMessage* out); // removes the next message; false for the quit message
void PlatTranslateMessage(const PlatMessage& message);
intptr_t PlatDispatchMessage(const PlatMessage& message);
void PlatPostQuitMessage(int32_t exitCode);
void PlatPostMessage(PlatWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The program window.
uint16_t PlatRegisterWindowClass(const char16_t* className, PlatWindowProc proc);
PlatWindow PlatCreateWindow(const char16_t* className, const char16_t* title, uint32_t style,
                            int32_t x, int32_t y, int32_t width, int32_t height);
// Removes the program window. The lock that marks the running copy is
// released and its file removed, so that a normal end leaves nothing behind.
void PlatDestroyWindow(PlatWindow window);
// A window of that class in another running copy of the program, else 0.
PlatWindow PlatFindWindow(const char16_t* className);
bool PlatShowWindow(PlatWindow window, int32_t showCommand);
void PlatUpdateWindow(PlatWindow window);
intptr_t PlatDefWindowProc(PlatWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Shell task bar, input-panel button and tray: nothing to show or hide on the host.
void PlatSetShellBarsVisible(bool visible);
// What the last PlatSetShellBarsVisible asked for (true at start).
bool PlatAreShellBarsVisible();

// Called by the input wait loop on each pass in which it found nothing to do:
// yields the processor; under the headless backend it also feeds the next
// line of the input script and advances the virtual clock while a script
// wait runs.
void PlatYieldWhileWaiting();

// Ends asked from outside the program: SIGTERM and SIGINT, and the closing of
// the sdl window. The signal handlers only note the request; the thread that
// installed them (the UI thread) ends the program through the end handler,
// with exit status 0, at its next wait of any kind: the input wait, a sleep,
// a socket wait (the link's retries included).
constexpr int32_t kEndAskedExitCode = 0;
void PlatInstallEndSignals();
// Called by the waits of the UI thread: takes the window's closing from the
// backend and ends the program when an end was asked. On another thread, or
// before PlatInstallEndSignals, it does nothing.
void PlatEndIfRequested();
