// The reversal of one payment: each kind of payment made outside the
// terminal is undone through its own service after a confirmation.
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "billing/SettlementPayments.h"
#include "display/MessageBox.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "payments/RoomLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdio>
#include <cstring>

namespace {

// VoidPayment picks one of these two rights: 14 for the EFT kinds 12, 15 and 16, and 13 for the
// other EFT modes.
constexpr int32_t kCardPaymentRight = 13;
constexpr int32_t kSmartCardRight = 14;

// Only the box's result 1 counts as consent; whatever else it returns leaves the payment as it is.
bool Confirm(const char* text) {
    CMessageBox box(0, text);
    return box.Run() == 1;
}

// "<title> <amount>\rMember#<code>\r<name>".
void FormatMemberText(char* out, size_t size, uint32_t titleResId, double amount) {
    std::snprintf(out, size, "%s %s\r%s#%s\r%s", GetResText(titleResId), FormatMoney(amount, 0, -1),
                  GetResText(kResMember), g_clubMember.GetCode(), g_clubMember.GetName());
}

// Keeps the low 16 bits and reads them as signed: 1234 stays 1234, 65535 becomes -1 and 40000
// becomes -25536.
int32_t F16(int32_t v) {
    return static_cast<int16_t>(v & 0xFFFF);
}

// Rounds to single precision and widens again, so 0.1 comes back as about 0.1000000015.
double F32(double v) {
    return static_cast<double>(static_cast<float>(v));
}

int32_t VoidMemberCharge(const CBill& bill, SettlementMode mode, double amount) {
    // The member is loaded before the question is built, since FormatMemberText reads the code and
    // name from g_clubMember. Bills number members from 1, hence the -1.
    g_clubMember.LoadById(bill.GetMemberNumber() - 1, 0, 0);
    char text[kScratchBufferSize];
    FormatMemberText(text, sizeof text, kResVoidCharge, amount);
    if (!Confirm(text))
        return 0;
    const int32_t member = bill.GetMemberNumber() - 1;
    const int32_t discountNumber = bill.GetDiscountNumber() & 0xFF;
    const double subtotal = F32(bill.GetSubtotal(1, 0));
    double taxes[5];
    for (int32_t t = 0; t < 5; ++t)
        taxes[t] = F32(bill.GetTaxAmount(t));
    const double discount = F32(bill.GetDiscountAmount());
    const double payment = F32(amount);
    const double adjustment = F32(bill.GetPaymentAdjustment());
    // An open bill has its charge voided outright. In the other modes the charge is changed
    // instead, which also needs the reference kept with the bill.
    if (mode == SettlementMode::OpenBill)
        return F16(g_clubMember.VoidCharge(
            member, discountNumber, subtotal, taxes, discount, payment, adjustment,
            bill.GetBillNumber(), F16(bill.GetDepartment()), F16(bill.GetEmployeeNumber()), 0));
    // The copy has a fixed length and may bring no terminator; the extra zeroed byte supplies one.
    char reference[CClubMember::kChargeTextSize + 1] = {};
    std::memcpy(reference, bill.GetMemberChargeReference(), CClubMember::kChargeTextSize);
    // The bill's figures are passed twice, around the reference. The first set ends with payment
    // then adjustment, the second with adjustment then payment, so the two lists can't be copied
    // from each other.
    return F16(g_clubMember.ChangeCharge(
        member, discountNumber, subtotal, taxes, discount, payment, adjustment,
        bill.GetBillNumber(), F16(bill.GetDepartment()), F16(bill.GetEmployeeNumber()), reference,
        0, subtotal, taxes, discount, adjustment, payment));
}

int32_t VoidRoomCharge(const CBill& bill, int32_t slot, double amount) {
    char text[kScratchBufferSize];
    // used is the offset at which the next optional line starts, overwriting the terminator. The
    // guest and folio lines appear only when the room link asks for those numbers.
    int32_t used =
        std::snprintf(text, sizeof text, "%s %s\r%s#%s", GetResText(kResVoidCharge),
                      FormatMoney(amount, 0, -1), GetResText(kResRoomTicket), bill.GetRoomNumber());
    if (g_roomLink.AsksGuestNumber() != 0)
        used += std::snprintf(text + used, sizeof text - static_cast<size_t>(used), "\r%s#%ld",
                              GetResText(kResClient), static_cast<long>(bill.GetGuestNumber()));
    if (g_roomLink.AsksFolioNumber() != 0)
        std::snprintf(text + used, sizeof text - static_cast<size_t>(used), "\r%s#%ld",
                      GetResText(kResFolio), static_cast<long>(bill.GetFolioNumber()));
    if (!Confirm(text))
        return 0;
    // The reversal is an ordinary room charge with the sign turned: a payment of 40 is sent as
    // -40.
    return g_roomLink.ChargeRoom(0, -amount, bill.GetRoomNumber(), bill.GetGuestNumber(),
                                 bill.GetFolioNumber(), bill.GetRoomGuestName(), bill,
                                 g_employeeTable.GetPaymentEmployee(), 0, slot, 1);
}

} // namespace

// Tries the payment kinds in a fixed order and hands back what the matching service returns. 1
// also stands for a slot with nothing to undo; 0 covers a bad slot, a refusal, a missing right and
// a payment that can't be reversed in this mode.
int32_t VoidPayment(const CBill& bill, int32_t slot, SettlementMode mode) {
    if (slot < 0 || slot >= BillDataBlock::kSlots)
        return 0;
    if (bill.GetPaymentAmount(slot) == 0)
        return 1;
    const double amount = bill.GetPaymentAmount(slot);
    const int32_t paymentMode = bill.GetPaymentMode(slot);
    // Modes with a unique reference can be reversed only on an open bill or a paid-in.
    if (g_paymentModes.RequiresUniqueReference(paymentMode) && mode != SettlementMode::OpenBill &&
        mode != SettlementMode::PaidIn) {
        ShowMessageRes(kResNotAvailable, 0);
        return 0;
    }
    // The club's prepaid mode is whatever number the club setup gives, so it is tested before the
    // fixed numbers below and wins if they coincide.
    if (g_clubMember.HasChargePayMode() != 0 &&
        paymentMode == g_clubMember.GetChargePayModeIndex()) {
        char text[kScratchBufferSize];
        FormatMemberText(text, sizeof text, kResVoidPrepaid, amount);
        if (!Confirm(text))
            return 0;
        return F16(g_clubMember.VoidPrepaid(bill.GetMemberNumber() - 1, F32(amount),
                                            bill.GetBillNumber(), F16(bill.GetEmployeeNumber()),
                                            0));
    }
    if (paymentMode == CPaymentModeTable::kMemberChargeMode)
        return VoidMemberCharge(bill, mode, amount);
    if (paymentMode == CPaymentModeTable::kRoomChargeMode)
        return VoidRoomCharge(bill, slot, amount);
    // A mode that reaches this point without being an EFT mode has no outside service to call, so
    // the void counts as done.
    if (!g_paymentModes.IsEftMode(paymentMode))
        return 1;
    const bool smartCard = g_paymentModes.IsEftKind12Or15Or16(paymentMode);
    // The right is asked of the employee now signed on, while the request below names the bill's
    // own employee.
    if (g_employeeTable.CheckPermission(smartCard ? kSmartCardRight : kCardPaymentRight,
                                        g_employeeTable.GetCurrent(), nullptr) == 0)
        return 0;
    const int32_t employee = F16(bill.GetEmployeeNumber());
    const int16_t trx = static_cast<int16_t>(bill.GetPaymentTrxId(slot) & 0xFFFF);
    if (smartCard)
        return g_eftContext.VoidSmartCardTrx(employee, trx, bill.GetBillNumber(), 1);
    return g_eftContext.VoidTransaction(employee, trx, bill.GetBillNumber(), 1);
}

// Voids the outside payments slot by slot and returns how many went through. The caller's out
// array needs room for BillDataBlock::kSlots entries, since each slot may add one.
int32_t ReverseInvoicePayments(const CBill& invoice, ReversedPayment* out) {
    int32_t count = 0;
    // left starts as the sum of all payments and loses each one that is undone. With 30 in a mode
    // not charged outside and 20 on a card, it falls from 50 to 30, and the message shows -30. A
    // reversal that fails stays in it.
    double left = 0;
    for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot)
        left += invoice.GetPaymentAmount(slot);
    char text[kScratchBufferSize];
    int32_t used = std::snprintf(text, sizeof text, "%s", GetResText(kResRefundByMode));
    for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot) {
        const int32_t mode = invoice.GetPaymentMode(slot);
        const float amount = invoice.GetPaymentAmount(slot);
        if (amount == 0 || !g_paymentModes.IsChargedOutside(mode))
            continue;
        // The card, smart-card, room and member reversals, each through its
        // own request (VoidPayment); the station's journal, where it keeps
        // card requests, keeps these as it keeps a settlement's voids.
        if (VoidPayment(invoice, slot, SettlementMode::OpenBill) == 0)
            continue;
        // Entries are packed by count, not by slot, so out has no gaps where a slot was skipped.
        ReversedPayment& r = out[count++];
        r.mode = mode;
        r.amount = -amount;
        r.reference = invoice.GetPaymentReference(slot);
        // The id is read straight after its own void, before the next slot's request can replace
        // it. Room and member reversals leave trxId unwritten here.
        if (g_paymentModes.IsEftKind12Or15Or16(mode))
            r.trxId = g_eftContext.GetLastSmartCardTrxId();
        else if (g_paymentModes.IsEftMode(mode))
            r.trxId = g_eftContext.GetLastTransactionId();
        left -= amount;
        // snprintf returns the length it wanted, so used can pass the buffer's size. The test
        // stops further lines then, and keeps the unsigned subtraction from wrapping.
        if (used > 0 && static_cast<size_t>(used) < sizeof text)
            used += std::snprintf(text + used, sizeof text - static_cast<size_t>(used), "\r%s %s",
                                  g_paymentModes.GetNameAt(mode), FormatMoney(-amount, 0, -1));
    }
    if (count > 0) {
        if (used > 0 && static_cast<size_t>(used) < sizeof text) {
            std::snprintf(text + used, sizeof text - static_cast<size_t>(used), "\r");
            // The end is measured again because the write above may have been cut short. The
            // resource text is itself the format and must hold exactly one %s.
            const size_t at = std::strlen(text);
            std::snprintf(text + at, sizeof text - at, GetResText(kResRefundLeft),
                          FormatMoney(-RoundMoney(left), 0, -1));
        }
        // Four lines and more: a message box with one Ok.
        CMessageBox box(0, text);
        box.ClearButtons();
        box.AddButtonRes(static_cast<int32_t>(kResOk), 1);
        box.Run();
    }
    return count;
}
