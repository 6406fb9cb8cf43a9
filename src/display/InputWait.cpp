#include "display/InputWait.h"

#include "base/DravinScanner.h"
#include "base/Numbers.h"
#include "base/Shutdown.h"
#include "display/Draw.h"
#include "display/MessageBox.h"
#include "platform/Clock.h"
#include "platform/Power.h"
#include "platform/Window.h"
#include "resources/StringIds.h"

namespace {

constexpr int32_t kLowBatteryRepeatSeconds = 5;

int32_t g_arrowKeysEnabled = 0;
int32_t g_inputTimeout = 0;
int32_t g_timedOut = 0;
int32_t g_touchX = kNoTouch;
int32_t g_touchY = kNoTouch;
CPanel* g_activeWidget = nullptr;
int32_t g_lowBatteryOpen = 0;
int32_t g_lastLowBattery = 0;
IdleLinkCheck g_idleLinkCheck = nullptr;

// Takes one scanned character. A label is handed over whole or not at all:
// while character keys are off, the waiting label is dropped up to its
// carriage return, so that its rest never reaches a later prompt; while a key
// is already pending, the character stays queued for the next wait.
int32_t TakeScannedChar() {
    CDravinScanner* scanner = g_scannerThread;
    if (scanner == nullptr)
        return 0;
    char c;
    if (scanner->PeekChar(&c) == 0)
        return 0;
    if (IsCharKeysEnabled() == 0) {
        scanner->DiscardLabel();
        return 0;
    }
    if (IsKeyPending() != 0 || IsArrowPending() != 0)
        return 0;
    scanner->ReadChar(&c);
    RecordKey(static_cast<uint8_t>(c));
    return 1;
}

// The low and critical battery levels; the flag is compared for equality.
void CheckBattery() {
    PlatPowerStatus status;
    if (PlatGetPowerStatus(&status) == 0)
        return;
    if (g_lowBatteryOpen == 0) {
        if (status.batteryFlag == kBatteryLow &&
            GetNowSeconds() > g_lastLowBattery + kLowBatteryRepeatSeconds) {
            g_lowBatteryOpen = 1;
            ShowMessageRes(kResWarningLowBattery, -1);
            g_lastLowBattery = GetNowSeconds();
        }
        g_lowBatteryOpen = 0;
    } else if (status.batteryFlag == kBatteryCritical) {
        ShutdownApp(-1);
    }
}

// Blackens every other pixel of a rectangle within the screen, in a
// checkerboard (x and y of the same parity), straight in the back buffer.
// A row whose checkerboard is black already (a screen dimmed again under the
// next popup) is left as it is, unwritten and unmarked.
void DimPixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    DisableClip();
    uint16_t* buffer = GetBackBuffer();
    if (buffer == nullptr)
        return;
    for (int32_t yy = y1; yy < y2; ++yy) {
        uint16_t* row = buffer + yy * kScreenWidth;
        int32_t xx = x1 + ((x1 ^ yy) & 1);
        while (xx < x2 && row[xx] == 0)
            xx += 2;
        if (xx >= x2)
            continue;
        MarkDrawn(Rect{xx, yy, x2 - 1, yy});
        for (; xx < x2; xx += 2)
            row[xx] = 0;
    }
}

} // namespace

void YieldForInput() {
    // A label on its way from the scanner thread is waited for, so that the
    // next script event cannot overtake it; so is one that reached the ring
    // after the last pass looked at it.
    CDravinScanner* scanner = g_scannerThread;
    char queued;
    if (scanner != nullptr && (scanner->IsLabelInFlight() != 0 ||
                               (IsArrowPending() == 0 && scanner->PeekChar(&queued) != 0)))
        return;
    PlatYieldWhileWaiting();
}

int32_t WaitForInput(int32_t wait, int32_t noRefresh) {
    g_activeWidget = nullptr;
    ClearKeyPending();
    ClearArrowPending();
    int32_t result = 0;
    if (noRefresh == 0)
        PumpMessages(1);
    // A tap made before this wait is not its input.
    SetTapTaken();
    int32_t start = GetNowSeconds();
    g_timedOut = 0;
    const bool hasDeadline = g_inputTimeout != 0;
    const int32_t deadline = start + g_inputTimeout;
    g_inputTimeout = 0;

    for (;;) {
        PumpMessages((noRefresh == 0 && IsWindowActive() != 0) ? 1 : 0);
        if (TakeScannedChar() != 0)
            break;
        if (IsKeyPending() != 0)
            break;
        if (IsArrowPending() != 0 && g_arrowKeysEnabled != 0)
            break;
        CheckBattery();
        if (hasDeadline && GetNowSeconds() > deadline) {
            g_timedOut = 1;
            break;
        }
        if (TakePendingTap() != 0) {
            result = 1;
            g_touchX = GetTapX();
            g_touchY = GetTapY();
            break;
        }
        if (GetNowSeconds() > start + kIdleLinkTestSeconds) {
            if (g_idleLinkCheck != nullptr)
                g_idleLinkCheck();
            start = GetNowSeconds();
        }
        if (wait == 0)
            break;
        YieldForInput();
    }
    g_arrowKeysEnabled = 0;
    EnableCharKeys(0);
    return result;
}

void SetInputTimeout(int32_t seconds) {
    g_inputTimeout = seconds;
}
int32_t GetInputTimeout() {
    return g_inputTimeout;
}
int32_t IsInputTimedOut() {
    return g_timedOut;
}

void EnableArrowKeys(int32_t on) {
    g_arrowKeysEnabled = on;
}
int32_t IsArrowKeysEnabled() {
    return g_arrowKeysEnabled;
}

int32_t GetTouchX() {
    return g_touchX;
}
int32_t GetTouchY() {
    return g_touchY;
}

void ResetTouch() {
    g_touchX = kNoTouch;
    g_touchY = kNoTouch;
    g_activeWidget = nullptr;
}

void ConsumeTouch(int32_t /*flag*/) {
    ResetTouch();
}

void SetActiveWidget(CPanel* widget) {
    g_activeWidget = widget;
}
CPanel* GetActiveWidget() {
    return g_activeWidget;
}

int32_t FlushInput() {
    bool previousHadKey = false;
    for (;;) {
        EnableCharKeys(1);
        WaitForInput(0, 1);
        if (IsKeyPending() != 0) {
            previousHadKey = true;
            continue;
        }
        if (!previousHadKey)
            return 0;
        previousHadKey = false;
        PlatSleep(100);
    }
}

void DimScreen() {
    DimPixels(0, 0, kScreenWidth, kScreenHeight);
}

void DimRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    DimPixels(ClampInt(0, x1, kScreenWidth), ClampInt(0, y1, kScreenHeight),
              ClampInt(0, x2, kScreenWidth), ClampInt(0, y2, kScreenHeight));
}

void SetIdleLinkCheck(IdleLinkCheck check) {
    g_idleLinkCheck = check;
}

void ResetInputWait() {
    g_arrowKeysEnabled = 0;
    g_inputTimeout = 0;
    g_timedOut = 0;
    ResetTouch();
    g_lowBatteryOpen = 0;
    g_lastLowBattery = 0;
}
