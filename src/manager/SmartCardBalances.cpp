// The balance inquiries of fidelity and gift smart cards. A number typed on
// the keypad goes to the card interface with the letter M in front; a card
// read goes as read. Card texts are wiped once sent.
#include "manager/SmartCardBalances.h"

#include "base/Wipe.h"
#include "billing/PaymentModeTable.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "payments/EftContext.h"
#include "payments/EftRecords.h"
#include "resources/StringIds.h"
#include "widgets/KeypadBox.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr int32_t kMaxDigits = 19;
constexpr int32_t kCardReadKind = 5;

// A composed, typed or read card text, wiped once used.
using CardText = WipedText<CEftContext::kCardTextSize>;

// The keypad's answer; its entry lands in entry and leaves the box.
int32_t AskCard(uint32_t titleResId, CardText& entry) {
    CKeypadBox pad(static_cast<int32_t>(titleResId), "");
    pad.SetNumericMode(kMaxDigits);
    pad.SetAutoReadKind(kCardReadKind);
    // The box wipes its copies of the digits, and the screen it leaves
    // behind the balance message shows none of them.
    pad.SetSecretEntry(1);
    const int32_t result = pad.Run();
    std::snprintf(entry.text, sizeof entry.text, "%s", pad.GetText());
    return result;
}
} // namespace

bool BuildBalanceCardText(int32_t result, const char* entry, bool gift, char* out, size_t outSize) {
    if (entry == nullptr || out == nullptr || outSize == 0)
        return false;
    out[0] = 0;
    if (gift) {
        if (result != kDialogCardRead && result != kDialogAccepted)
            return false;
        std::snprintf(out, outSize, result == kDialogCardRead ? "%.24s" : "M%.23s", entry);
        return true;
    }
    // A fidelity number of two characters or fewer is no number.
    if (result == kDialogCancelled || std::strlen(entry) <= 2)
        return false;
    if (result != kDialogCardRead && result != kDialogAccepted)
        return false;
    std::snprintf(out, outSize, result == kDialogCardRead ? "%.19s" : "M%.19s", entry);
    return true;
}

void TakeFidelityBalanceEntry(int32_t result, const char* entry, int32_t employee) {
    CardText card;
    if (!BuildBalanceCardText(result, entry, false, card.text, sizeof card.text))
        return;
    CEftContext& eft = g_eftContext;
    eft.ResetForOperation(0);
    int32_t approved = 0;
    double balance = 0;
    eft.InquireFidelityBalance(card.text, employee, &approved, &balance, 0);
}

void TakeGiftBalanceEntry(int32_t result, const char* entry, int32_t employee) {
    CardText card;
    if (!BuildBalanceCardText(result, entry, true, card.text, sizeof card.text))
        return;
    CEftContext& eft = g_eftContext;
    eft.ResetForOperation(0);
    const int32_t mode = eft.ParseCardSwipe(card.text, -1);
    int32_t approved = 0;
    double balance = 0;
    // No mode takes the card (0), or it is not a smart card.
    if (mode <= 0)
        ShowMessageRes(kResIllegalData, 0);
    else if (g_paymentModes.IsEftKind12(mode) || g_paymentModes.IsEftKind15(mode))
        eft.InquireGiftCardBalance(employee, mode, &approved, &balance, 0);
    else if (g_paymentModes.IsEftKind16(mode))
        eft.InquireFidelityBalance(card.text, employee, &approved, &balance, 0);
    else
        ShowMessageRes(kResIllegalData, 0);
    // The context keeps no card once the balance is known.
    eft.ParseCardSwipe("", -1);
}

void RunFidelitySmartCard(int32_t employee) {
    CardText entry;
    const int32_t result = AskCard(kResFidelityCard, entry);
    TakeFidelityBalanceEntry(result, entry.text, employee);
}

void RunGiftSmartCard(int32_t employee) {
    CardText entry;
    const int32_t result = AskCard(kResSwipeCard, entry);
    TakeGiftBalanceEntry(result, entry.text, employee);
}
