// The card operations of the context: each fills one request for the
// payment server and reports whether the terminal accepted it.
#include "base/Numbers.h"
#include "billing/PaymentModeTable.h"
#include "display/MessageBox.h"
#include "payments/EftContext.h"
#include "resources/StringIds.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>

// Turns each card operation into an EftRequestRecord and passes it to SendEftRequest, which
// returns after the terminal's final reply or a stop. Purchase and ReverseTransaction share
// SendSale, while the others fill their own record. Card text comes from the context through
// PutCardText, typed authorisation numbers from AskAuthNumber, and references to earlier
// transactions from PutReference. Checks and operator input come before sending, so a refusal
// there leaves the terminal untouched. For most operations a 0 can mean either a stop or a card
// that was not accepted.
int32_t CEftContext::Purchase(int32_t employee, double amount, double, int32_t billNumber,
                              int32_t paymentMode, int32_t flag, int32_t typedAuthorisation,
                              int32_t, int32_t) {
    return SendSale(kOpPurchase, employee, amount, billNumber, paymentMode, flag,
                    typedAuthorisation);
}

// The operation code alone marks the refund; the amount is passed on with the sign it came with.
// The second amount is ignored.
int32_t CEftContext::ReverseTransaction(int32_t employee, double amount, double, int32_t billNumber,
                                        int32_t paymentMode) {
    return SendSale(kOpRefund, employee, amount, billNumber, paymentMode, 0, 0);
}

// Fills the record shared by sales and refunds. The screen flag and the typed authorisation take
// effect only for kOpPurchase.
int32_t CEftContext::SendSale(int32_t operation, int32_t employee, double amount,
                              int32_t billNumber, int32_t paymentMode, int32_t flag,
                              int32_t typedAuthorisation) {
    if (IsKind6To8() != 0)
        return 0;
    // Comes before the request is built, because PutCardText copies m_cardText as it stands at
    // that moment.
    if (EnterCardData(paymentMode) == 0)
        return 0;
    EftRequestRecord request;
    request.SetInt32(EftRequestRecord::kOperation, operation);
    request.SetDouble(EftRequestRecord::kAmount, RoundMoney(amount));
    request.SetDouble(EftRequestRecord::kAmountAgain, RoundMoney(amount));
    request.SetUInt16(EftRequestRecord::kDeviceNumber, GetDeviceNumber());
    PutCardText(&request);
    request.SetInt32(EftRequestRecord::kBillNumber, billNumber);
    request.SetInt32(EftRequestRecord::kPaymentMode, paymentMode);
    if (operation == kOpPurchase)
        request.SetInt8(EftRequestRecord::kScreenFlag, static_cast<int8_t>(flag));
    request.SetInt32(EftRequestRecord::kEmployee, ClampInt(0, employee, 199));
    if (operation == kOpPurchase && typedAuthorisation != 0) {
        // A payment mode that uses the PosPad is turned away in both branches, with a different
        // message for a typed authorisation.
        if (g_paymentModes.UsesPosPad(paymentMode)) {
            ShowMessageRes(kResUnsupported, 0);
            return 0;
        }
        // Replaces the operation set above; the local variable keeps kOpPurchase, which the checks
        // rely on.
        request.SetInt32(EftRequestRecord::kOperation, kOpPurchaseWithAuth);
        if (AskAuthNumber(&request) == 0)
            return 0;
    } else if (g_paymentModes.UsesPosPad(paymentMode)) {
        ShowMessageRes(kResNoPosPad, 0);
        return 0;
    }
    EftReplyRecord reply;
    // The reply is still readable after a 0, so a failed MAC check can be told to the operator
    // here.
    if (SendEftRequest(&request, &reply) == 0) {
        if (reply.HasPosPad() != 0 && reply.GetType() == EftReplyRecord::kTypeMacFailed)
            ShowMessageRes(kResMacNotVerified, 0);
        return 0;
    }
    return reply.IsAccepted();
}

// Copies at most 98 characters of the card text, then wipes the local copy so that it does not
// linger on the stack.
void CEftContext::PutCardText(EftRequestRecord* request) const {
    char text[EftRequestRecord::kCardTextSize];
    std::snprintf(text, sizeof text, "%.98s", m_cardText);
    request->SetText(EftRequestRecord::kCardText, EftRequestRecord::kCardTextSize, text);
    WipeBytes(text, sizeof text);
}

// Returns 1 only with a number stored in the request. Leaving the box gives 0 silently, while an
// empty entry gives 0 with a message. At most 24 characters are kept.
int32_t CEftContext::AskAuthNumber(EftRequestRecord* request) const {
    CTextEntryBox box(static_cast<int32_t>(kResAuthEntry));
    box.SetMaxLength(GetAuthNumberMaxLength());
    if (box.Run() != 13)
        return 0;
    if (box.GetText()[0] == 0) {
        ShowMessageRes(kResIllegalData, 0);
        return 0;
    }
    char text[EftRequestRecord::kAuthNumberSize];
    std::snprintf(text, sizeof text, "%.24s", box.GetText());
    request->SetText(EftRequestRecord::kAuthNumber, EftRequestRecord::kAuthNumberSize, text);
    return 1;
}

// Differs from SendSale in that neither the terminal kind nor the PosPad is checked here. With
// typedAuthorisation set, the operation changes to kOpPreAuthWithAuth and the number is asked for
// before anything is sent.
int32_t CEftContext::PreAuthorize(int32_t employee, double amount, double secondAmount,
                                  int32_t billNumber, int32_t paymentMode,
                                  int32_t typedAuthorisation, int32_t deliveryFlag) {
    if (EnterCardData(paymentMode) == 0)
        return 0;
    EftRequestRecord request;
    request.SetInt32(EftRequestRecord::kOperation, kOpPreAuth);
    request.SetUInt16(EftRequestRecord::kDeviceNumber, GetDeviceNumber());
    request.SetInt8(EftRequestRecord::kDeliveryFlag, static_cast<int8_t>(deliveryFlag));
    if (typedAuthorisation != 0) {
        request.SetInt32(EftRequestRecord::kOperation, kOpPreAuthWithAuth);
        if (AskAuthNumber(&request) == 0)
            return 0;
    }
    request.SetDouble(EftRequestRecord::kAmount, RoundMoney(amount));
    request.SetDouble(EftRequestRecord::kSecondAmount, secondAmount);
    request.SetInt32(EftRequestRecord::kBillNumber, billNumber);
    request.SetInt32(EftRequestRecord::kPaymentMode, paymentMode);
    request.SetInt32(EftRequestRecord::kEmployee, ClampInt(0, employee, 199));
    PutCardText(&request);
    EftReplyRecord reply;
    return SendEftRequest(&request, &reply) != 0 ? reply.IsAccepted() : 0;
}

// Needs no card entry: the request names the earlier transaction by its reference, so the card
// text is not filled in.
int32_t CEftContext::CompleteTransaction(int32_t employee, int16_t transactionId, double amount,
                                         int32_t billNumber) {
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // amounts.
    if (!(amount > 0)) {
        ShowMessageRes(kResIllegalData, 0);
        return 0;
    }
    EftRequestRecord request;
    request.SetInt32(EftRequestRecord::kOperation, kOpCompletion);
    request.SetUInt16(EftRequestRecord::kDeviceNumber, GetDeviceNumber());
    request.SetDouble(EftRequestRecord::kAmount, RoundMoney(amount));
    request.SetDouble(EftRequestRecord::kAmountAgain, RoundMoney(amount));
    request.SetInt32(EftRequestRecord::kBillNumber, billNumber);
    PutReference(&request, transactionId);
    request.SetInt32(EftRequestRecord::kEmployee, ClampInt(0, employee, 199));
    EftReplyRecord reply;
    return SendEftRequest(&request, &reply) != 0 ? reply.IsAccepted() : 0;
}

// The reference field holds text, so transaction 57 is sent as "57".
void CEftContext::PutReference(EftRequestRecord* request, int32_t transactionId) {
    char text[EftRequestRecord::kReferenceSize];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(transactionId));
    request->SetText(EftRequestRecord::kReference, EftRequestRecord::kReferenceSize, text);
}

// Returns 1 for kinds 6 to 8 without sending anything, so a 1 does not prove that a copy was made.
// A reset of 0 keeps the context's state, for callers in the middle of an operation.
int32_t CEftContext::ReprintTransaction(int32_t transactionId, int32_t billNumber, int32_t reset) {
    if (IsKind6To8() != 0)
        return 1;
    if (reset != 0)
        ResetForOperation(0);
    EftRequestRecord request;
    request.SetInt32(EftRequestRecord::kOperation, kOpReceiptCopy);
    request.SetUInt16(EftRequestRecord::kDeviceNumber, GetDeviceNumber());
    PutReference(&request, transactionId);
    request.SetInt32(EftRequestRecord::kBillNumber, billNumber);
    EftReplyRecord reply;
    return SendEftRequest(&request, &reply) != 0 ? reply.IsAccepted() : 0;
}

int32_t CEftContext::ReprintLastTransaction() {
    ResetForOperation(0);
    EftRequestRecord request;
    request.SetInt32(EftRequestRecord::kOperation, kOpReceiptCopy);
    request.SetUInt16(EftRequestRecord::kDeviceNumber, GetDeviceNumber());
    // A reference of "-1" takes the place of a transaction number and asks for the last one.
    request.SetText(EftRequestRecord::kReference, EftRequestRecord::kReferenceSize, "-1");
    EftReplyRecord reply;
    return SendEftRequest(&request, &reply) != 0 ? reply.IsAccepted() : 0;
}

int32_t CEftContext::RequestInterfaceStatus(int32_t employee) {
    ResetForOperation(0);
    EftRequestRecord request;
    request.SetInt32(EftRequestRecord::kOperation, kOpInterfaceStatus);
    request.SetUInt16(EftRequestRecord::kDeviceNumber, GetDeviceNumber());
    request.SetInt32(EftRequestRecord::kEmployee, ClampInt(0, employee, 199));
    EftReplyRecord reply;
    if (SendEftRequest(&request, &reply) == 0)
        return 0;
    // Success is judged by the status, not by IsAccepted: only a reply that carries a message to
    // show counts. SendEftRequest has already put that message on the screen.
    return reply.GetStatus() == EftReplyRecord::kShowMessage ? 1 : 0;
}

// Ignores its arguments, sends nothing and returns -1, which callers can tell from the 0 of a
// refused operation.
int32_t CEftContext::SaleWithoutCardEntry(int32_t, double, double, int32_t, int32_t, int32_t,
                                          int32_t, int32_t, int32_t) const {
    return -1;
}

int32_t CEftContext::RejectsNonPositiveAmount(int32_t, int16_t, double amount, int32_t) const {
    if (IsKind6To8() != 0 && !(amount > 0))
        ShowMessageRes(kResIllegalData, 0);
    return 0;
}
