// The client's questions: the delivery fee of a new order when it is
// variable, and the order screen's client file, where "Other customer" asks
// another telephone number.
#include "delivery/Client.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "delivery/DeliverySettings.h"
#include "display/DialogResult.h"
#include "resources/StringIds.h"
#include "widgets/KeypadBox.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr double kVariableFee = -0.01;

bool IsVariable(double fee) {
    return std::fabs(fee - kVariableFee) < 0.005;
}
} // namespace

double CClient::GetDeliveryFee() {
    if (g_deliverySettings.GetFeeItemIndex() < 0)
        return 0.0;
    double fee = RoundMoney(m_quotedFee);
    if (fee == 0.0)
        fee = g_deliverySettings.GetDefaultFee();
    // A variable fee is asked, whether the client or the default says so:
    // charging -0.01 would be a wrong fee line.
    if (!IsVariable(fee))
        return fee;
    CKeypadBox pad(kResDeliveryFee, "");
    pad.SetAmountMode(7, 2);
    if (pad.Run() != kDialogAccepted)
        return kFeeCancelled;
    return ParseAmount(NarrowToWide(pad.GetText()));
}

int32_t CClient::PromptPhoneAndLookUp() {
    const int32_t startNumber = m_clientId;
    int32_t keptNumber = m_clientId;
    for (;;) {
        const int32_t result = RunClientForm("", 1, 0, 0, 1, 0);
        bool end = result != 3;
        if (result == 3) {
            CKeypadBox pad(kResTelephoneTitle, "");
            if (g_deliverySettings.HasNoAreaCode() != 0)
                pad.SetPhoneMode(0);
            else
                pad.SetNumericMode(g_deliverySettings.GetPhoneDigits());
            if (pad.Run() == kDialogAccepted) {
                char phone[ClientRecord::kPhoneSize + 1] = {};
                std::snprintf(phone, sizeof phone, "%.10s", pad.GetText());
                const int32_t found = LookUpByPhone(phone, nullptr, 0, 0, 1, 0);
                if (found == 3) {
                    keptNumber = m_clientId;
                } else if (found == 4) {
                    const int32_t created = RunClientForm("", 0, 0, 0, 0, 0);
                    if (m_clientId != -1)
                        keptNumber = m_clientId;
                    if (created == -1)
                        end = true;
                }
                Fetch(keptNumber);
            }
        }
        if (end) {
            Fetch(keptNumber);
            return keptNumber != startNumber ? 1 : 0;
        }
    }
}
