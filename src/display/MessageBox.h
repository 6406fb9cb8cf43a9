#pragma once
// The program's one way of telling the user something that must be read: the
// screen is darkened, the text is shown in a panel across the middle and the
// box waits for a tap on the panel, Enter or an optional time-out, then puts
// the screen back as it was. Also a notice that stays while the caller works.
#include <cstdint>

// timeoutSeconds > 0 closes the box by itself; 0 or less waits for the user.
// Always returns 1.
int32_t ShowMessage(const char* text, int32_t timeoutSeconds);
// The user-language part of resource string resId.
int32_t ShowMessageRes(uint32_t resId, int32_t timeoutSeconds);
// "Not available" (resource 176) without time-out. Returns 0, the answer of
// a function that is not available.
int32_t ShowNotAvailable();
// "Minimum = ..." and "Maximum = ..." on two lines, without time-out.
void ShowRangeMessage(int32_t minimum, int32_t maximum);
// Shows the panel and returns at once; HideNotice puts the screen back.
int32_t ShowNotice(const char* text);
int32_t ShowNoticeRes(uint32_t resId);
// 1 when a notice was removed, 0 when none was shown. Does not refresh the display.
int32_t HideNotice();

// The message panel is a button of the widget folder (corners (5, 140) and
// (235, 180), palette colours 14 and 0). The application binds the maker of
// it; without one the box shows no panel but still waits as described.
class CMessagePanel {
public:
    virtual ~CMessagePanel() = default;
    virtual void DrawPanel() = 0;
    virtual int32_t IsPanelClicked() = 0;
    virtual void KeepOnScreen() = 0; // destroying the panel leaves its pixels
};
using MessagePanelMaker = CMessagePanel* (*)(const char* text);
void SetMessagePanelMaker(MessagePanelMaker maker);
