// The charge step of a tender: the confirmation the user gives and the
// charge on the payment's channel. Cash and the other plain modes have none.
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "billing/SettlementHelpers.h"
#include "billing/SettlementTender.h"
#include "display/MessageBox.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "payments/RoomLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/MessageBoxDialog.h"

#include "display/DialogResult.h"

#include <cstdio>
#include <cstring>

namespace {

// This value comes back through the same return value as kDialogNo and kDialogYes in AskWithPhone,
// so it must differ from both.
constexpr int32_t kAnswerPhone = 2;

// The confirmation texts, every amount through FormatMoney (with a tip:
// FormatTipConfirmation).
void FormatPlain(char* out, size_t size, double amount, const char* name) {
    // The carriage return separates the lines of the message: the amount first, then the name.
    std::snprintf(out, size, "%s\r%s", FormatMoney(amount, 0, -1), name);
}
void FormatRefund(char* out, size_t size, double amount, const char* name) {
    std::snprintf(out, size, "%s\r%s\r%s", GetResText(kResRefund), FormatMoney(amount, 0, -1),
                  name);
}

int32_t AskDefault(const char* text) {
    CMessageBox box(0, text);
    return box.Run();
}

// NO, Tel. (when offered) and YES.
int32_t AskWithPhone(const char* text, bool offerPhone) {
    // The caller compares the returned button code with kDialogNo and kAnswerPhone and takes every
    // other code as consent. ClearButtons runs first so that the box offers the buttons added here
    // and no default ones.
    CMessageBox box(0, text);
    box.ClearButtons();
    box.AddButtonRes(static_cast<int32_t>(kResNo), kDialogNo);
    if (offerPhone)
        box.AddButtonRes(static_cast<int32_t>(kResTel1204), kAnswerPhone);
    box.AddButtonRes(static_cast<int32_t>(kResYes), kDialogYes);
    return box.Run();
}

bool IsOverpayMode(SettlementMode settlementMode) {
    return IsBillSettlement(settlementMode);
}

// The member, room and meal confirmation; false when answered NO. overpay
// tells which form was shown.
bool ConfirmAccountCharge(const TenderCharge& c, const char* name, const char* suffix,
                          bool* overpay) {
    // Asks before a member, room or meal charge. The form that splits off a tip is used on a bill
    // settlement that is no refund once the amount reaches the balance, so an exact payment takes
    // it too. ChargeRoom reads overpay afterwards to work out its excess.
    char text[kScratchBufferSize];
    *overpay = c.balanceDue <= c.amount && c.refund == 0 && IsOverpayMode(c.settlementMode);
    if (*overpay)
        FormatTipConfirmation(text, sizeof text, c.balanceDue, c.amount, name);
    else
        FormatPlain(text, sizeof text, c.amount, name);
    if (suffix != nullptr) {
        // The suffix is appended behind the finished text, within the space that is left in the
        // buffer, and is cut at 24 characters.
        size_t used = std::strlen(text);
        std::snprintf(text + used, sizeof text - used, "\r%.24s", suffix);
    }
    // Every answer other than kDialogNo counts as consent.
    return AskDefault(text) != kDialogNo;
}

// Confirms, checks the credit and then books the amount on the member account. A 0 returned from
// here means that nothing was booked: the user said NO or the credit was too small. Once the
// account has been called the method returns 1 and c.result carries the account's own answer.
int32_t ChargeMember(TenderCharge& c) {
    CBill& bill = *c.bill;
    // An automatic charge skips the question but still goes through the credit check below.
    if (c.memberAutoCharge == 0) {
        bool overpay = false;
        if (!ConfirmAccountCharge(c, g_paymentModes.GetNameAt(c.paymentMode),
                                  g_clubMember.GetName(), &overpay))
            return 0;
    }
    // The credit check must come before the booking, because the refusal path returns without
    // undoing anything on the account.
    const double available = g_clubMember.GetFloat285LessBalance();
    if (ExceedsMemberCredit(g_clubMember.GetRecordFloat285(), available, c.amount) != 0) {
        char text[kScratchBufferSize];
        std::snprintf(text, sizeof text, GetResText(kResCreditExceeded),
                      FormatMoney(available, 0, -1));
        ShowMessage(text, 0);
        return 0;
    }
    // The account takes every amount as a 32-bit float.
    auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    double taxes[5];
    for (int32_t t = 0; t < 5; ++t)
        taxes[t] = f(bill.GetTaxAmount(t));
    // The bill counts members from 1, while the account calls take an index from 0.
    const int32_t member = bill.GetMemberNumber() - 1;
    const int32_t discountNumber = bill.GetDiscountNumber() & 0xFF;
    const double subtotal = f(bill.GetSubtotal(1, 0));
    const double discount = f(bill.GetDiscountAmount());
    // Keeps the low 16 bits and reads them as a signed number, so 65535 is passed as -1 and 12
    // stays 12.
    const int32_t employee = static_cast<int16_t>(bill.GetEmployeeNumber() & 0xFFFF);
    // The array is one byte longer than the copied text and starts zeroed, so the text stays
    // terminated even when all kChargeTextSize bytes are used. The source must have that many
    // readable bytes, as memcpy does not stop at a terminator.
    char fields[CClubMember::kChargeTextSize + 1] = {};
    std::memcpy(fields, bill.GetMemberChargeReference(), CClubMember::kChargeTextSize);
    // A bill that already has charged lines, or a slot that already held an amount, is changed
    // rather than charged anew. The change call also receives the previous amount, so that the
    // account can tell the old payment from the new one.
    if (g_clubMember.HasChargedLines() != 0 || c.previousAmount != 0)
        c.result = g_clubMember.ChangeCharge(
            member, discountNumber, subtotal, taxes, discount, f(c.amount), f(c.tip),
            bill.GetBillNumber(), bill.GetDepartment(), employee, fields, 1, subtotal, taxes,
            discount, f(bill.GetPaymentAdjustment()), f(c.previousAmount));
    else
        c.result = g_clubMember.ChargeAccount(member, discountNumber, subtotal, taxes, discount,
                                              f(c.amount), f(c.tip), bill.GetBillNumber(),
                                              bill.GetDepartment(), employee, fields, 1);
    if (c.settlementMode == SettlementMode::ClosedBill)
        g_clubMember.SnapshotBillTotals(bill, 0);
    // The return value 1 says only that the step ran; RunTenderEntry hands c.result back to its
    // caller.
    return 1;
}

// Confirms and posts the payment to the hotel room. As with the member charge, 0 means the user
// declined before anything was sent, and the link's answer travels in c.result.
int32_t ChargeRoom(TenderCharge& c) {
    if (g_roomLink.IsEnabled() == 0)
        return 1; // accepted without a charge
    // The part above the balance goes to the link as a separate value. With a balance of 80 and an
    // amount of 90 it is 10. It stays 0 for an automatic charge, a refund or an amount below the
    // balance.
    double excess = 0;
    if (c.memberAutoCharge == 0) {
        bool overpay = false;
        if (!ConfirmAccountCharge(c, g_paymentModes.GetNameAt(c.paymentMode), nullptr, &overpay))
            return 0;
        if (overpay)
            excess = c.amount - c.balanceDue;
    }
    const CBill& bill = *c.bill;
    c.result = g_roomLink.ChargeRoom(
        c.hadAmount, GetRoomChargeAmount(c.hadAmount, c.amount, c.previousAmount),
        bill.GetRoomNumber(), bill.GetGuestNumber(), bill.GetFolioNumber(), bill.GetRoomGuestName(),
        bill, g_employeeTable.GetPaymentEmployee(), excess, c.slot, 0);
    return 1;
}

// Only the confirmation happens here; no account or terminal is called. The employee comes from
// c.reference, which RunTenderEntry set to the employee index plus one, hence the subtraction.
int32_t ChargeMeal(TenderCharge& c) {
    if (c.memberAutoCharge != 0)
        return 1;
    bool overpay = false;
    return ConfirmAccountCharge(c, g_employeeTable.GetNameAt(c.reference - 1), nullptr, &overpay)
               ? 1
               : 0;
}

// After an approved card operation: the transaction id, an amount of the
// terminal's own (negated for a refund) and a payment mode it reported.
void TakeCardReply(TenderCharge& c, bool negateAmount, bool takeMode) {
    // These getters report on the latest operation of the shared g_eftContext, so this must run
    // directly after the approved call and before another card operation. For a refund, an
    // adjusted amount of 20 is stored as -20.
    c.cardTransactionId = g_eftContext.GetLastTransactionId();
    if (g_eftContext.HasAdjustedAmount() != 0)
        c.amount =
            negateAmount ? -g_eftContext.GetAdjustedAmount() : g_eftContext.GetAdjustedAmount();
    if (takeMode && g_eftContext.HasTerminalPaymentMode() != 0)
        c.paymentMode = g_eftContext.GetTerminalPaymentMode();
}

// Works through three cases in order: changing a payment that already exists, pre-authorising a
// new one on an open bill, and otherwise a direct sale or refund. The user confirms before the
// card call in each, except when interface kind 8 changes a payment. A refusal returns 0 and
// leaves the amount, mode and transaction id in c as they were.
int32_t ChargeCard(TenderCharge& c) {
    CBill& bill = *c.bill;
    const int32_t mode = c.paymentMode;
    const bool smartCard = g_paymentModes.IsEftKind12Or15Or16(mode);
    const bool posPad = g_paymentModes.UsesPosPad(mode);
    const int32_t kind = g_eftContext.GetEftInterfaceKind();
    const bool kind6To8 = g_eftContext.IsKind6To8() != 0;
    // When the money goes to a member account there is no bill subtotal to report, so 0 is sent.
    const double subtotalForCard = PaysMemberAccount(c.settlementMode) ? 0 : bill.GetSubtotal(1, 1);
    const int32_t employee = g_employeeTable.GetPaymentEmployee();
    const int32_t billNumber = bill.GetBillNumber();
    // This is 0 only for a new payment on an open bill that is no refund; every other tender sends
    // 1. Purchase gets both this value and its opposite.
    const int32_t closing =
        (c.settlementMode == SettlementMode::OpenBill && c.hadAmount == 0 && c.refund == 0) ? 0 : 1;
    // A kind13 tender starts out as a phone payment, so the phone button is not offered again
    // further down.
    int32_t phone = c.kind13;
    const char* name = g_paymentModes.GetNameAt(mode);
    char text[kScratchBufferSize];

    if (c.hadAmount != 0) {
        // An existing payment cannot be changed for these modes or for a refund, so the tender
        // ends before the user is asked.
        if (posPad || c.refund != 0 || smartCard) {
            ShowMessageRes(kResNotAvailable, 0);
            return 0;
        }
        // Kind 8 goes straight to the completion. The others show the amount against minimumAmount
        // as the base and must also pass the limit check on the same two figures.
        if (kind != 8) {
            FormatTipConfirmation(text, sizeof text, c.minimumAmount, c.amount, name);
            if (AskDefault(text) == kDialogNo)
                return 0;
            if (g_eftContext.ConfirmCompletionLimit(employee, c.minimumAmount, c.amount, text) == 0)
                return 0;
        }
        if (kind6To8) {
            g_eftContext.RejectsNonPositiveAmount(employee, c.cardTransactionId, c.amount,
                                                  billNumber);
            return 0;
        }
        if (g_eftContext.CompleteTransaction(employee, c.cardTransactionId, c.amount, billNumber) ==
            0)
            return 0;
        // The payment mode is left alone here, because a completion belongs to the mode the slot
        // already has.
        TakeCardReply(c, false, false);
        return 1;
    }

    if (c.offerPreAuth != 0 && c.settlementMode == SettlementMode::OpenBill &&
        g_eftContext.AcceptsCardType(bill.GetKind()) != 0 && c.refund == 0 && !posPad &&
        !smartCard) {
        FormatPlain(text, sizeof text, c.amount, name);
        // The answer is needed before the terminal call, since the phone flag is one of its
        // arguments.
        const int32_t answer = AskWithPhone(text, g_eftContext.IsKind5Option4() != 0);
        if (answer == kDialogNo)
            return 0;
        if (answer == kAnswerPhone)
            phone = 1;
        const int32_t delivery = bill.IsDeliveryBill() ? 1 : 0;
        if (kind6To8) {
            g_eftContext.SaleWithoutCardEntry();
            return 0;
        }
        if (g_eftContext.PreAuthorize(employee, c.amount, subtotalForCard, billNumber, mode, phone,
                                      delivery) == 0)
            return 0;
        TakeCardReply(c, false, true);
        return 1;
    }

    // The phone button is left out for smart cards, PosPad modes and kind14, and also when the
    // tender is a phone payment already.
    const bool offerPhone =
        !smartCard && g_eftContext.IsKind5Option4() != 0 && !posPad && c.kind14 == 0 && phone == 0;
    // More than the rest on an open or closed bill is shown as payment plus tip. With a rest of 40
    // and an amount of 46, the text is built from 40 and 46, and the same pair goes through the
    // limit check.
    if (c.amount > c.rest && c.amount >= 0 &&
        (c.settlementMode == SettlementMode::OpenBill ||
         c.settlementMode == SettlementMode::ClosedBill)) {
        FormatTipConfirmation(text, sizeof text, c.rest, c.amount, name);
        const int32_t answer = AskWithPhone(text, offerPhone);
        if (answer == kDialogNo)
            return 0;
        if (answer == kAnswerPhone)
            phone = 1;
        if (g_eftContext.ConfirmCompletionLimit(employee, c.rest, c.amount, text) == 0)
            return 0;
    } else {
        int32_t answer;
        if (c.amount >= 0) {
            FormatPlain(text, sizeof text, c.amount, name);
            answer = AskWithPhone(text, offerPhone);
        } else {
            // A negative amount gets the refund text and the plain question, without a phone
            // choice.
            FormatRefund(text, sizeof text, c.amount, name);
            answer = AskDefault(text);
        }
        if (answer == kDialogNo)
            return 0;
        if (answer == kAnswerPhone)
            phone = 1;
    }

    if (smartCard) {
        if (c.amount >= 0) {
            GetFidelityEligibleAmount(bill, 1);
            // The card may approve another amount than the one asked for, so the call writes to a
            // local copy. It reaches c.amount only after success.
            double approved = c.amount;
            if (g_eftContext.PaySmartCard(employee, c.amount, subtotalForCard, billNumber, mode,
                                          &approved) == 0)
                return 0;
            c.amount = approved;
        } else if (g_eftContext.RefundSmartCard(employee, -c.amount, subtotalForCard, billNumber,
                                                mode) == 0) {
            return 0;
        }
        // Smart cards keep their transaction id apart from the one TakeCardReply reads, so it is
        // fetched here instead.
        c.cardTransactionId = g_eftContext.GetLastSmartCardTrxId();
        return 1;
    }
    if (kind6To8) {
        g_eftContext.SaleWithoutCardEntry();
        return 0;
    }
    if (c.amount >= 0) {
        if (g_eftContext.Purchase(employee, c.amount, subtotalForCard, billNumber, mode, closing,
                                  phone, closing == 0 ? 1 : 0, 1) == 0)
            return 0;
        TakeCardReply(c, false, true);
        return 1;
    }
    // A refund goes to the terminal as a positive amount; the slot keeps it
    // negative.
    if (g_eftContext.ReverseTransaction(employee, -c.amount, subtotalForCard, billNumber, mode) ==
        0)
        return 0;
    TakeCardReply(c, true, true);
    return 1;
}

} // namespace

int32_t ExceedsMemberCredit(double limit, double available, double amount) {
    // The margin absorbs rounding noise. With 50.00 available, an amount of 50.0005 passes, while
    // 50.01 less 0.0009 is 50.0091 and is refused. An amount of 0 passes whatever the credit is.
    return (limit != 0 && amount != 0 && amount - 0.0009 > available) ? 1 : 0;
}

double GetRoomChargeAmount(int32_t hadAmount, double amount, double previousAmount) {
    // Raising a payment from 30 to 50 sends 20, and lowering it from 30 to 10 sends -20. A new
    // payment is sent whole.
    return hadAmount != 0 ? amount - previousAmount : amount;
}

// Sends the tender to the handler of its payment mode. The three account modes are tested first,
// so they never reach the card path. Modes without a channel fall through to 1 and keep their
// values unchanged.
int32_t ChargeTender(TenderCharge& c) {
    if (c.bill == nullptr)
        return 0;
    switch (c.paymentMode) {
    case CPaymentModeTable::kMemberChargeMode:
        return ChargeMember(c);
    case CPaymentModeTable::kRoomChargeMode:
        return ChargeRoom(c);
    case CPaymentModeTable::kEmployeeMealMode:
        return ChargeMeal(c);
    default:
        break;
    }
    const int32_t mode = c.paymentMode;
    // A terminal mode needs an interface kind above 0. Without one the payment is accepted with no
    // card call. The smart card kinds go to ChargeCard whatever the interface kind is.
    const bool terminalCard = g_paymentModes.IsEftMode(mode) &&
                              !g_paymentModes.IsEftKind12Or15Or16(mode) &&
                              g_eftContext.GetEftInterfaceKind() > 0;
    if (terminalCard || g_paymentModes.IsEftKind12Or15Or16(mode))
        return ChargeCard(c);
    return 1;
}
