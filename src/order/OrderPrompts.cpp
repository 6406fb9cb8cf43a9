// The prompts of the order opening: the client's phone, the order's name,
// the number of guests, and whether to ask a branch again for its order.
#include "order/OrderDocument.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kTimedOut = -1;
// Tied to the last-number button by AddPreset, and compared with what Run returns.
constexpr int32_t kLastNumberPreset = 1;
// Ten characters and the terminator, which is also the size copied back to the main loop's buffer.
constexpr int32_t kPhoneBufferSize = 11;
constexpr int32_t kNameLength = 24;

// The phone text of the main loop, read within its 11 bytes.
size_t PhoneLength(const char* phone) {
    // Reads at most ten bytes, and a missing buffer counts as an empty number, so no last number
    // is offered for it.
    return phone == nullptr ? 0 : strnlen(phone, kPhoneBufferSize - 1);
}

} // namespace

// Returns 0 only when the box is given up. An unknown number still gives 1, with the client
// reference left as it was.
int32_t COrderDocument::AskClientPhone() {
    if (g_deliverySettings.CountCallerIdLines() > 0)
        g_deliverySettings.LoadCallerIdLines(nullptr);
    const bool noAreaCode = g_deliverySettings.HasNoAreaCode() != 0;
    const size_t lastLength = PhoneLength(m_phoneBuffer);
    // Without area codes the last number must have exactly 7 characters; otherwise 1 up to the
    // configured number of digits will do.
    const bool offerLast =
        g_deliverySettings.GetByte71() != 0 &&
        (noAreaCode ? lastLength == 7
                    : lastLength >= 1 &&
                          lastLength <= static_cast<size_t>(g_deliverySettings.GetPhoneDigits()));
    char typed[99] = {};
    for (;;) {
        // The window, button and box are built anew on each pass, so what was typed has to live
        // outside the loop to survive a timeout.
        CScreenWindow window(0, 1, 0, 0);
        CButton last(3, 3, 119, 56, GetUiColor(kUiOrderKeyFill), kResLastNumber,
                     GetUiColor(kUiOrderKeyInk), &window, 0);
        last.SetVisible(offerLast ? 1 : 0);
        if (offerLast)
            last.Draw();
        CKeypadBox box(kResTelephoneTitle, "");
        if (noAreaCode)
            box.SetPhoneMode(0);
        else
            box.SetNumericMode(g_deliverySettings.GetPhoneDigits());
        if (offerLast)
            box.AddPreset(&last, kLastNumberPreset);
        box.SetText(typed);
        const int32_t result = box.Run();
        if (result == kTimedOut) {
            std::snprintf(typed, sizeof typed, "%.98s", box.GetText());
            continue;
        }
        char phone[kPhoneBufferSize] = {};
        if (result == kLastNumberPreset && offerLast) {
            std::memcpy(phone, m_phoneBuffer, PhoneLength(m_phoneBuffer));
        } else if (result == kDialogAccepted) {
            std::snprintf(phone, sizeof phone, "%.10s", box.GetText());
            // An accepted number replaces the main loop's text, which is the one offered as the
            // last number at the next prompt.
            if (m_phoneBuffer != nullptr)
                std::memcpy(m_phoneBuffer, phone, sizeof phone);
        } else {
            return 0;
        }
        const int32_t found =
            g_client.LookUpByPhone(phone, "", m_openedEmpty, 0, m_openedEmpty == 0 ? 1 : 0, 0);
        // A result of -1 means no client to attach. The reference stores the id plus 1 so that 0
        // can mean none, and result 2 loads the client's items as well.
        if (found != -1) {
            Live().SetClientRef(g_client.GetClientId() + 1);
            if (found == 2)
                LoadClientItems();
        }
        return 1;
    }
}

// A running bill must have a name, so empty text brings a message and a new box. For other orders
// empty text is accepted and leaves the name unchanged.
int32_t COrderDocument::AskOrderName() {
    const bool required = IsExistingRunningBill();
    for (;;) {
        CTextEntryBox box(kResNameEntry);
        box.SetMaxLength(kNameLength);
        if (box.Run() != kDialogAccepted)
            return 0;
        const char* text = box.GetText();
        if (text[0] != 0) {
            char name[OrderDataRecord::kOrderNameSize];
            std::snprintf(name, sizeof name, "%.24s", text);
            Live().SetText(OrderDataRecord::kOrderName, OrderDataRecord::kOrderNameSize, name);
            return 1;
        }
        if (!required)
            return 1;
        ShowMessageRes(kResIllegalData, -1);
    }
}

int32_t COrderDocument::AskGuests() {
    for (;;) {
        CKeypadBox box(kResGuests, "");
        box.SetNumericMode(2);
        if (box.Run() != kDialogAccepted)
            return 0;
        // Text without digits converts to 0 and is refused with the message. That leaves 0 free to
        // mean cancelled for the caller, and 100 is also the number of seats in the order.
        const long guests = std::strtol(box.GetText(), nullptr, 10);
        if (guests >= 1 && guests <= 100)
            return static_cast<int32_t>(guests);
        ShowMessageRes(kResIllegalData, -1);
    }
}

int32_t COrderDocument::AskRetryAtBranch() {
    CMessageBox box(0, static_cast<int32_t>(kResRetryAtBranch));
    // Results other than 1 count as a no, which makes LockAtRegion release its lock.
    return box.Run() == 1 ? 1 : 0;
}
