// The manager's countdown screen: choose a countdown, then type a quantity
// that replaces the server's count, or is added to it or taken from it.
#include "catalogue/CountdownTable.h"

#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "widgets/KeypadBox.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int32_t kShowQuantity = 1;
constexpr int32_t kAdd = 2;
constexpr int32_t kSubtract = 3;

void SendCountdown(int32_t countdown, int16_t quantity) {
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("SETCOUNTDOWN", static_cast<int16_t>(countdown), quantity) == 0)
        return;
    g_serverLink->CloseRequest();
}

} // namespace

void CCountdownTable::EditCountdown() {
    Download(0);
    const int32_t countdown = PickFromList(kResYourChoice, 0, 0, 0);
    if (countdown < 0)
        return;
    char title[64];
    std::snprintf(title, sizeof title, "%s=>", GetNameAt(countdown));
    CKeypadBox box(title, "");
    box.SetNumericMode(5);
    const int32_t quantity = GetQuantity(countdown, 0);
    char shown[24];
    std::snprintf(shown, sizeof shown, "[%ld]", static_cast<long>(quantity));
    box.AddButton(shown, kShowQuantity, 0, -1);
    box.AddButtonRes(kResAdd, kAdd, 0, -1);
    box.AddButtonRes(kResSubstract, kSubtract, 0, -1);
    int32_t result = box.Run();

    int64_t v = std::strtol(box.GetText(), nullptr, 10);
    if (result == kAdd && v != 0) {
        v = quantity + v;
        result = kDialogAccepted;
    } else if (result == kSubtract && v != 0) {
        v = quantity - v;
        result = kDialogAccepted;
    }
    // A result of 0 sends nothing, so a count is never set to 0 here.
    if (result != kDialogAccepted || v == 0)
        return;
    // The server keeps the count in 16 bits: a count it cannot hold is
    // refused rather than sent wrapped.
    if (v < INT16_MIN || v > INT16_MAX) {
        ShowRangeMessage(INT16_MIN, INT16_MAX);
        return;
    }
    SendCountdown(countdown, static_cast<int16_t>(v));
}
