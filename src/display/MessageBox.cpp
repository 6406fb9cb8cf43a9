/*
 * Shows modal messages and a standing notice over the dimmed screen. Both save the back buffer,
 * dim it and draw a panel from the registered maker. A message then loops on WaitForInput until it
 * is answered and restores the pixels itself; a notice returns at once and leaves its saved screen
 * to HideNotice.
 */
#include "display/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/DialogResult.h"
#include "display/Draw.h"
#include "display/InputWait.h"
#include "platform/Window.h"
#include "resources/StringIds.h"

namespace {

MessagePanelMaker g_panelMaker = nullptr;
std::unique_ptr<uint8_t[]> g_noticeScreen;

std::unique_ptr<uint8_t[]> CopyOfScreen() {
    // A failed allocation gives null instead of throwing, so the box still appears.
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[size_t(GetBackBufferSize())]);
    if (copy)
        SaveScreen(copy.get());
    return copy;
}

std::unique_ptr<CMessagePanel> MakePanel(const char* text) {
    // Without a maker there is no panel to click: a message then ends only by Enter or its
    // time-out.
    if (g_panelMaker == nullptr)
        return nullptr;
    return std::unique_ptr<CMessagePanel>(g_panelMaker(text != nullptr ? text : ""));
}

} // namespace

void SetMessagePanelMaker(MessagePanelMaker maker) {
    g_panelMaker = maker;
}

int32_t ShowMessage(const char* text, int32_t timeoutSeconds) {
    std::unique_ptr<uint8_t[]> saved = CopyOfScreen();
    DimScreen();
    std::unique_ptr<CMessagePanel> panel = MakePanel(text);
    if (panel)
        panel->DrawPanel();
    const int32_t ignored = IgnoreSecondTaps(1);
    int32_t lastOtherKey = 0;
    for (;;) {
        // WaitForInput switches character keys off and uses up the time-out each time, so both are
        // set again every round. The time-out therefore restarts after each event; zero or less
        // arms none.
        EnableCharKeys(1);
        if (timeoutSeconds > 0)
            SetInputTimeout(timeoutSeconds);
        WaitForInput(1, 0);
        if (IsKeyPending() != 0) {
            // An Enter right after other keys (the end of a scanned label) is
            // not taken as the answer.
            if (GetLastKey() == kVkReturn) {
                // With another key at second 100, Enter at 101 is ignored and at 102 accepted.
                if (GetNowSeconds() > lastOtherKey + 1)
                    break;
            } else {
                lastOtherKey = GetNowSeconds();
            }
        }
        if (timeoutSeconds > 0 && IsInputTimedOut() != 0)
            break;
        if (panel && panel->IsPanelClicked() != 0)
            break;
    }
    // Puts back the earlier setting, because a low-battery message can open inside another
    // message's wait.
    IgnoreSecondTaps(ignored);
    panel.reset();
    // Without a copy the screen cannot be put back.
    RestoreScreen(saved.get());
    saved.reset();
    PumpMessages(1);
    return 1;
}

int32_t ShowNotAvailable() {
    ShowMessageRes(176, -1);
    return 0;
}

int32_t ShowMessageRes(uint32_t resId, int32_t timeoutSeconds) {
    return ShowMessage(GetResTextPart(resId, GetUserLanguage()), timeoutSeconds);
}

void ShowRangeMessage(int32_t minimum, int32_t maximum) {
    char text[200];
    std::snprintf(text, sizeof text, GetResTextPart(kResMinimumMaximum, GetUserLanguage()),
                  long(minimum), long(maximum));
    ShowMessage(text, -1);
}

int32_t ShowNotice(const char* text) {
    g_noticeScreen = CopyOfScreen();
    DimScreen();
    std::unique_ptr<CMessagePanel> panel = MakePanel(text);
    if (panel) {
        panel->DrawPanel();
        panel->KeepOnScreen();
    }
    PumpMessages(1);
    return 1;
}

int32_t ShowNoticeRes(uint32_t resId) {
    return ShowNotice(GetResText(resId));
}

int32_t HideNotice() {
    // A second call finds no saved screen and returns 0.
    if (!g_noticeScreen)
        return 0;
    RestoreScreen(g_noticeScreen.get());
    g_noticeScreen.reset();
    return 1;
}
