/*
 * Asks the cashier for a card, a prepaid amount or a payment reference and acts on the answer. The
 * two card assignments and the prepaid offer take the same path: check that the bill allows it,
 * run a dialog, make the outside call, and change the bill once that call has succeeded, so a
 * refusal leaves the bill's data as it was. They change the bill in memory and return 1; saving it
 * is the caller's task. The reference look-up changes no bill and just shows what the server
 * returns.
 */
#include "billing/SettlementPrompts.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "base/Wipe.h"
#include "billing/Bill.h"
#include "billing/BillingText.h"
#include "billing/FoundPaymentRecord.h"
#include "billing/PaymentModeTable.h"
#include "billing/SettlementHelpers.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/TextEntryBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kProposedButton = 1;

// Asks a yes-or-no question built from a resource with one amount.
bool AskAmount(uint32_t resId, double amount) {
    // The resource text serves as the format string, so it must hold a single %s for the amount.
    char text[kScratchBufferSize];
    std::snprintf(text, sizeof text, GetResText(resId), FormatMoney(amount, 0, -1));
    CMessageBox box(0, text);
    return box.Run() == 1;
}

int32_t CountEmptySlots(const CBill& bill) {
    int32_t empty = 0;
    for (int32_t s = 0; s < BillDataBlock::kSlots; ++s)
        if (bill.GetPaymentAmount(s) == 0)
            ++empty;
    return empty;
}

bool HoldsMode(const CBill& bill, int32_t mode) {
    // An amount of 0 marks a free slot, so a mode left behind in such a slot does not count.
    for (int32_t s = 0; s < BillDataBlock::kSlots; ++s)
        if (bill.GetPaymentAmount(s) != 0 && bill.GetPaymentMode(s) == mode)
            return true;
    return false;
}

// The amount the user applies of the prepaid amount: 0 for none.
double AskPrepaidAmount(CBill& bill, SettlementMode mode, double prepaid) {
    // In this case the member takes the whole prepaid amount or nothing; no keypad is shown.
    if (g_clubMember.HasBenefitByte1177Bit2Clear() != 0)
        return AskAmount(kResAcceptablePrepaid, prepaid) ? prepaid : 0;
    if (!AskAmount(kResAvailablePrepaid, prepaid))
        return 0;
    // The proposal is the smaller of balance and prepaid amount: with 32.40 due and 50.00 prepaid
    // the button offers 32.40, with 80.00 due it offers 50.00.
    double proposed = bill.GetBalanceDue(mode, -1);
    if (proposed > prepaid)
        proposed = prepaid;
    CKeypadBox pad(static_cast<int32_t>(kResAmountPaid), "");
    pad.SetMoneyMode(7);
    pad.AddButton(FormatMoney(proposed, 0, -1), kProposedButton, 0, 0);
    int32_t end = pad.Run();
    // With nothing typed, the proposal button gives the proposed amount. Typing 60.00 and
    // accepting gives 50.00 when 50.00 is prepaid. Another way out of the keypad returns 0, which
    // the caller takes as no prepaid payment.
    double typed = RoundMoney(ParseDecimalText(pad.GetText()));
    if (end == kProposedButton)
        return typed != 0 ? typed : proposed;
    if (end == kDialogAccepted)
        return typed > prepaid ? prepaid : typed;
    return 0;
}

} // namespace

int32_t AssignFidelityCard(CBill& bill) {
    if (g_eftContext.GetFidelityInterface() == 0)
        return 0;
    // A bill takes one fidelity card; the flag is set at the end of this function.
    if ((bill.Data().GetStatusFlags() & BillDataBlock::kFidelityAssigned) != 0) {
        ShowMessageRes(kResFidelityAssigned, 0);
        return 0;
    }
    CKeypadBox pad(static_cast<int32_t>(kResFidelityCard), "");
    pad.SetNumericMode(19);
    pad.SetAutoReadKind(5);
    pad.SetSecretEntry(1);
    int32_t end = pad.Run();
    if (end == kDialogCancelled)
        return 0;
    WipedText<20> number;
    std::snprintf(number.text, sizeof number.text, "%.19s", pad.GetText());
    // An entry of two characters or fewer is dropped without a message.
    if (std::strlen(number.text) <= 2)
        return 0;
    if (end != kDialogAccepted && end != kDialogCardRead)
        return 0;
    WipedText<21> card;
    // The prefix, 19 characters and the closing NUL fill the 21 bytes exactly.
    std::snprintf(card.text, sizeof card.text, "M%.19s", number.text);
    double eligible = GetFidelityEligibleAmount(bill, 1);
    int32_t result = 0;
    if (g_eftContext.AccumulateFidelity(card.text, g_employeeTable.GetPaymentEmployee(), eligible,
                                        bill.GetSubtotal(0, 0), bill.GetBillNumber(), &result) == 0)
        return 0;
    // The flag and the result are stored after the call has succeeded, so a failed attempt can be
    // repeated on the same bill.
    BillDataBlock& data = bill.Data();
    data.SetStatusFlags(
        static_cast<uint8_t>(data.GetStatusFlags() | BillDataBlock::kFidelityAssigned));
    data.SetFidelityResult(result);
    return 1;
}

int32_t AssignPromoCard(CBill& bill) {
    if ((bill.Data().GetStatusFlags() & BillDataBlock::kPromoAssigned) != 0) {
        ShowMessageRes(kResPromoAssigned, 0);
        return 0;
    }
    CTextEntryBox entry(static_cast<int32_t>(kResCardNumber));
    entry.SetMaxLength(19);
    entry.SetAutoReadKind(3);
    int32_t end = entry.Run();
    if (end != kDialogAccepted && end != kDialogCardRead)
        return 0;
    char number[20];
    std::snprintf(number, sizeof number, "%.19s", entry.GetText());
    // The lines must be collected before the points call, which is not given the bill itself.
    CollectPromoCardLines(bill, 1);
    if (g_clubMember.AccumulatePromoCardPoints(number, g_employeeTable.GetPaymentEmployee()) == 0)
        return 0;
    BillDataBlock& data = bill.Data();
    data.SetStatusFlags(
        static_cast<uint8_t>(data.GetStatusFlags() | BillDataBlock::kPromoAssigned));
    return 1;
}

int32_t OfferMemberPrepaid(CBill& bill, SettlementMode mode) {
    if (g_employeeTable.CannotSettle(g_employeeTable.GetCurrent()) || bill.IsTrainingBill() ||
        mode == SettlementMode::PaidIn || mode == SettlementMode::Deposit ||
        bill.GetMemberNumber() <= 0 || g_clubMember.HasChargePayMode() == 0)
        return 0;
    const int32_t prepaidMode = g_clubMember.GetChargePayModeIndex();
    // The prepaid payment takes one free slot, and asking for two leaves another for the rest of
    // the bill. A second prepaid payment on the same bill is refused.
    if (HoldsMode(bill, prepaidMode) || CountEmptySlots(bill) < 2)
        return 0;
    double prepaid = g_clubMember.GetPrepaidPayableAmount(&bill);
    if (!(prepaid > 0) || !(bill.GetSubtotal(0, 0) > 0))
        return 0;
    double amount = AskPrepaidAmount(bill, mode, prepaid);
    if (amount == 0)
        return 0;
    // The amount is booked on the member first; if that fails no slot is written. Member numbers
    // start at 1, the index passed here at 0.
    if (g_clubMember.AddPrepaid(bill.GetMemberNumber() - 1, amount, bill.GetBillNumber(),
                                bill.GetEmployeeNumber()) == 0)
        return 0;
    // The count above guarantees a free slot, so the loop finds one before it ends.
    for (int32_t s = 0; s < BillDataBlock::kSlots; ++s) {
        if (bill.GetPaymentAmount(s) != 0)
            continue;
        bill.Data().SetPaymentAmount(s, static_cast<float>(amount));
        bill.Data().SetPaymentMode(s, static_cast<uint8_t>(prepaidMode));
        break;
    }
    return 1;
}

void ShowAmountByReference() {
    CTextEntryBox entry(static_cast<int32_t>(kResReferencePrompt));
    entry.SetMaxLength(19);
    entry.SetAutoReadKind(4);
    int32_t end = entry.Run();
    if (end != kDialogAccepted && end != kDialogCardRead)
        return;
    char text[kScratchBufferSize];
    std::snprintf(text, sizeof text, "%s", entry.GetText());
    uint8_t isInvoice = 0;
    // An empty reference leads to a second question, for an invoice number; isInvoice tells the
    // server which of the two the text is.
    if (text[0] == 0) {
        CKeypadBox pad(static_cast<int32_t>(kResInvoiceNumber), "");
        pad.SetNumericMode(9);
        if (pad.Run() != kDialogAccepted || pad.GetText()[0] == 0)
            return;
        std::snprintf(text, sizeof text, "%s", pad.GetText());
        isInvoice = 1;
    }
    uint8_t sent[20] = {};
    std::memcpy(sent, text, std::min<size_t>(sizeof sent, std::strlen(text)));
    // Status stays 0 when there is no link or the request does not open, so that case also ends in
    // the not-found message and the record is not read.
    int32_t status = 0;
    FoundPaymentRecord found;
    if (g_serverLink != nullptr && g_serverLink->OpenRequest("GETAMOUNTBYREFERENCE", 0, 0) != 0) {
        g_serverLink->SendBlock(sent, sizeof sent);
        g_serverLink->SendBlock(&isInvoice, sizeof isInvoice);
        g_serverLink->ReceiveBlock(&status, sizeof status);
        g_serverLink->ReceiveBlock(found.Bytes(), FoundPaymentRecord::kSize);
        g_serverLink->CloseRequest();
    }
    if (status != 1) {
        ShowMessageRes(kResNotFoundSimple, 0);
        return;
    }
    // The server's reference may fill its 20 bytes without a NUL.
    char reference[FoundPaymentRecord::kReferenceSize + 1];
    found.CopyText(FoundPaymentRecord::kReference, FoundPaymentRecord::kReferenceSize, reference,
                   sizeof reference);
    char message[999];
    int32_t length = std::snprintf(
        message, sizeof message, "%.24s\r%s: %s",
        g_paymentModes.GetNameAt(found.GetInt8(FoundPaymentRecord::kPaymentMode)),
        GetResText(kResAmount), FormatMoney(found.GetFloat(FoundPaymentRecord::kAmount), 0, -1));
    std::snprintf(message + length, sizeof message - static_cast<size_t>(length), "\r%s: %s\r# %ld",
                  GetResText(kResReferenceButton), reference,
                  static_cast<long>(found.GetInt32(FoundPaymentRecord::kInvoiceNumber)));
    CMessageBox box(0, message);
    box.ClearButtons();
    box.AddButtonRes(static_cast<int32_t>(kResOk), CMessageBox::kAnswerIndex);
    box.Run();
}
