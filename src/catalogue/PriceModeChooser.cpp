// The keypad on which the user chooses the current price mode: one button per
// defined mode, or the mode's number typed.
#include "catalogue/PriceModeTable.h"

#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "resources/StringIds.h"
#include "widgets/KeypadBox.h"

#include <cstdio>
#include <cstdlib>

int32_t CPriceModeTable::ChooseMode(int32_t titleResId, int32_t noHighlight) {
    CKeypadBox box(titleResId, "");
    for (int32_t m = 0; m < kCount; ++m) {
        if (!IsUsed(m))
            continue;
        // While no mode is chosen m_currentMode is -1, which matches no button.
        const bool current = noHighlight == 0 && m == m_currentMode;
        box.AddButton(GetNameAt(m), m + 1, 0, current ? GetUiColor(kUiCurrentModeFill) : -1);
    }
    box.SetNumericMode(1);
    int32_t result = box.Run();
    // A button gives mode + 1 directly. Writing that number into the box lets a pressed button and
    // a typed number share the range check and the switch below.
    if (result >= 1 && result <= kCount) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(result));
        box.SetText(digits);
        result = kDialogAccepted;
    }
    if (result == kDialogAccepted) {
        // The user counts from 1, so 3 selects mode 2. Text without a number reads as 0, becomes
        // -1 and is refused.
        const int32_t m = std::atoi(box.GetText()) - 1;
        if (m < 0 || m >= kCount) {
            ShowMessageRes(kResInvalidData, -1);
            return -1;
        }
        SetCurrentMode(m);
    } else if (result == 27) {
        return -1;
    }
    // Results not handled above leave the mode unchanged.
    return GetCurrentMode();
}
