// The paid-in and smart-card menus of the manager functions. A paid-in runs
// on a bill of its own; a card is activated by a paid-in on the card's
// payment mode, marked as an activation.
#include "manager/CardMenus.h"

#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaidIn.h"
#include "billing/PaymentModeTable.h"
#include "billing/SettlementPrompts.h"
#include "manager/SmartCardBalances.h"
#include "payments/EftContext.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/ButtonGrid.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {
constexpr int32_t kMe = CEmployeeTable::kCurrent;
constexpr int32_t kModes = CPaymentModeTable::kModes;
// Shares one code space with the payment modes, whose index is their menu code, so it must stay
// outside 0 to kModes - 1.
constexpr int32_t kBalanceInfo = 200;
// Added to a position in giftModes, not to a mode index: with modes 7 and 9 kept, code 101
// activates mode 9.
constexpr int32_t kFirstActivation = 100;
// Must not exceed the four elements that GetGiftCardMenuEntries takes for giftModes.
constexpr int32_t kMaxGiftModes = 4;
constexpr int32_t kActivationMarker = 1;

bool OfferedForPaidIn(int32_t mode) {
    return g_paymentModes.IsOption281Set(mode) && g_paymentModes.IsUsed(mode) != 0;
}

bool IsGiftMode(int32_t mode) {
    return g_paymentModes.IsEftKind12(mode) || g_paymentModes.IsEftKind15(mode);
}

// Runs a menu until Exit, building its entries before every choice.
template <typename Build, typename Act> void Loop(int32_t titleResId, Build build, Act act) {
    // Building anew on each pass lets a changed right or payment mode show after the previous
    // action. The build step may also fill variables that act reads, so it has to run before the
    // choice is handled.
    for (;;) {
        const CardMenuEntries entries = build();
        CButtonGrid grid(titleResId);
        for (int32_t i = 0; i < entries.count; ++i)
            grid.AddOption(entries.labels[i], entries.codes[i]);
        // -1 is the exit answer, so no entry may use it as its code.
        const int32_t code = grid.Run();
        if (code == -1)
            return;
        act(code);
    }
}

// A paid-in on a bill of its own; marker is null for an ordinary one.
void PaidInOn(int32_t mode, int32_t* marker) {
    // The bill lives just for this call and is deleted when RunPaidIn returns. If it cannot be
    // allocated, nothing runs and the menu comes up again.
    std::unique_ptr<CBill> bill(new (std::nothrow) CBill);
    if (bill)
        RunPaidIn(bill.get(), mode, 0, marker);
}
} // namespace

void CardMenuEntries::Add(int32_t code, const char* label) {
    // A full list drops further entries silently, so what is added last is lost first.
    if (count >= kCapacity)
        return;
    codes[count] = code;
    // The label is copied and cut to kLabelSize - 1 characters, which lets a caller pass a local
    // buffer; null becomes an empty label.
    std::snprintf(labels[count], kLabelSize, "%s", label != nullptr ? label : "");
    ++count;
}

CardMenuEntries GetPaidInMenuEntries() {
    const CEmployeeTable& t = g_employeeTable;
    CardMenuEntries m;
    if (t.MayPaidIn(kMe)) {
        // Gift modes need both the employee's right and a configured card interface; other modes
        // need neither.
        const bool cards = t.MayUseSmartCard(kMe) && g_eftContext.GetSmartCardInterface() != 0;
        for (int32_t i = 0; i < kModes; ++i) {
            // Kind 16 modes are left out here; GetFidelityCardMenuEntries looks for them instead.
            if (!OfferedForPaidIn(i) || g_paymentModes.IsEftKind16(i))
                continue;
            if (IsGiftMode(i) && !cards)
                continue;
            m.Add(i, g_paymentModes.GetNameAt(i));
        }
    }
    // Checked apart from the paid-in right, so this can be the sole entry, and without either
    // right the list is empty.
    if (t.MayViewBalanceInfo(kMe))
        m.Add(kBalanceInfo, GetResText(kResBalanceInfo));
    return m;
}

CardMenuEntries GetGiftCardMenuEntries(int32_t giftModes[4], int32_t* giftCount) {
    CardMenuEntries m;
    m.Add(1, GetResText(kResInterfaceStatus));
    m.Add(2, GetResText(kResReprintLast));
    int32_t kept = 0;
    // Packs the first matching modes, in table order, to the front of giftModes. Elements from
    // kept onwards are not written, so callers must read no further than giftCount.
    for (int32_t i = 0; i < kModes && kept < kMaxGiftModes; ++i)
        if (OfferedForPaidIn(i) && g_paymentModes.IsEftKind12Or15Or16(i) && IsGiftMode(i))
            giftModes[kept++] = i;
    *giftCount = kept;
    const CEmployeeTable& t = g_employeeTable;
    // The modes are reported through giftCount even when the employee lacks the right; just the
    // activation entries are then missing.
    if (kept > 0 && t.MayActivateSmartCard(kMe)) {
        for (int32_t k = 0; k < kept; ++k) {
            char label[CardMenuEntries::kLabelSize];
            std::snprintf(label, sizeof label, "%s\r%s", GetResText(kResActivate),
                          g_paymentModes.GetNameAt(giftModes[k]));
            m.Add(kFirstActivation + k, label);
        }
    }
    if (t.MayInquireSmartCardBalance(kMe))
        m.Add(5, GetResText(kResBalanceInquiry));
    return m;
}

CardMenuEntries GetFidelityCardMenuEntries(int32_t* fidelityMode) {
    CardMenuEntries m;
    m.Add(1, GetResText(kResInterfaceStatus));
    int32_t found = -1;
    // Stops at the first matching mode; -1 tells the caller that there is none.
    for (int32_t i = 0; i < kModes && found == -1; ++i)
        if (OfferedForPaidIn(i) && g_paymentModes.IsEftKind12Or15Or16(i) &&
            g_paymentModes.IsEftKind16(i))
            found = i;
    *fidelityMode = found;
    const CEmployeeTable& t = g_employeeTable;
    // Activation needs a mode, the employee's right and the context's fidelity refund setting
    // together.
    if (found != -1 && t.MayActivateSmartCard(kMe) && g_eftContext.AllowsFidelityRefund() != 0)
        m.Add(4, GetResText(kResActivate));
    if (t.MayInquireSmartCardBalance(kMe))
        m.Add(5, GetResText(kResBalanceInquiry));
    return m;
}

int32_t RunPaidInMenu(int32_t /*employee*/) {
    Loop(
        kResPaidIn645, [] { return GetPaidInMenuEntries(); },
        [](int32_t code) {
            // Tested before the range of modes, as both kinds of entry answer through the same
            // code.
            if (code == kBalanceInfo)
                ShowAmountByReference();
            else if (code >= 0 && code < kModes)
                PaidInOn(code, nullptr);
        });
    return 0;
}

int32_t RunGiftCardMenu(int32_t /*employee*/) {
    // Captured by reference in both lambdas: each build refills them, so a chosen activation code
    // is resolved against the same list its label came from.
    int32_t giftModes[kMaxGiftModes] = {};
    int32_t giftCount = 0;
    Loop(
        kResGiftCard, [&] { return GetGiftCardMenuEntries(giftModes, &giftCount); },
        [&](int32_t code) {
            CEftContext& eft = g_eftContext;
            // Read at each choice, so the action runs for whoever is current then, not for the
            // employee passed in.
            const int32_t me = g_employeeTable.GetCurrent();
            if (code == 1) {
                eft.RequestSmartCardStatus(me);
            } else if (code == 2) {
                eft.ReprintLastSmartCardTrx();
            } else if (code == 5) {
                RunGiftSmartCard(me);
            } else if (code >= kFirstActivation && code < kFirstActivation + giftCount) {
                // A fresh marker for each activation, since RunPaidIn gets a pointer it could
                // write through; an ordinary paid-in passes null instead.
                int32_t marker = kActivationMarker;
                PaidInOn(giftModes[code - kFirstActivation], &marker);
            }
        });
    return 0;
}

int32_t RunFidelityCardMenu(int32_t /*employee*/) {
    // Set again by each build, before a choice can use it; -1 keeps code 4 from starting a paid-in
    // without a mode.
    int32_t fidelityMode = -1;
    Loop(
        kResSmartCardFidelity, [&] { return GetFidelityCardMenuEntries(&fidelityMode); },
        [&](int32_t code) {
            const int32_t me = g_employeeTable.GetCurrent();
            if (code == 1) {
                g_eftContext.RequestFidelityStatus(me);
            } else if (code == 4 && fidelityMode != -1) {
                int32_t marker = kActivationMarker;
                PaidInOn(fidelityMode, &marker);
            } else if (code == 5) {
                RunFidelitySmartCard(me);
            }
        });
    return 0;
}
