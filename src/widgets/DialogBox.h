#pragma once
// Base of the modal boxes (text entry, keypad, question). A box is a button
// drawn over the current screen; its run saves the screen under it when its
// no-restore flag is clear and gives it back when it closes.
#include <cstdint>

#include "widgets/Button.h"

class CDialogBox : public CButton {
public:
    CDialogBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fillColour);
    ~CDialogBox() override;

    // Makes the next screen copy fail, as when memory runs out (for tests).
    static void FailNextScreenCopy();

protected:
    // Run frame, opening: allocates the screen copy and, unless the box
    // restores nothing, saves the back buffer into it. False when the copy
    // cannot be allocated; the touch is then reset.
    bool BeginRun();
    // Run frame, closing: gives back the saved screen, frees the copy, shows
    // the back buffer, resets the touch and returns result.
    int32_t EndRun(int32_t result);

private:
    uint8_t* m_screenCopy = nullptr;
    bool m_restoredScreen = false;
};
