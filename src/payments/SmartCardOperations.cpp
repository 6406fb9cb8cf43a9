// The gift and fidelity card operations of the context: each fills one
// request for the card interface, runs it through the smart-card engine and
// turns the reply into a plain result. Fidelity operations are those of gift
// cards plus 100.
#include "base/Numbers.h"
#include "billing/PaymentModeTable.h"
#include "display/MessageBox.h"
#include "payments/EftContext.h"
#include "payments/SmartCardRecords.h"
#include "resources/StringIds.h"

#include <cstdio>

namespace {
constexpr int32_t kScStatus = 1;
constexpr int32_t kScActivate = 2;
constexpr int32_t kScRefund = 4;
constexpr int32_t kScAdd = 5;
constexpr int32_t kScRemove = 6;
constexpr int32_t kScBalance = 8;
constexpr int32_t kScReprint = 9;
// The fidelity balance has a number of its own: adding 100 to the gift card balance would give
// 108, not 105.
constexpr int32_t kScFidelityBalance = 105;
constexpr int32_t kScAccumulate = 106;
// The one value of GetFidelityInterface for which AllowsFidelityRefund answers 0.
constexpr int32_t kNoFidelityReturns = 4;

using Request = SmartCardRequestRecord;
using Reply = SmartCardReplyRecord;

// Keeps at most 98 characters, and a null text becomes an empty card. The local copy is wiped once
// the request holds the text, so the card does not linger on the stack.
void PutCard(Request& request, const char* text) {
    char card[Request::kCardTextSize];
    std::snprintf(card, sizeof card, "%.98s", text != nullptr ? text : "");
    request.SetText(Request::kCardText, Request::kCardTextSize, card);
    WipeBytes(card, sizeof card);
}

void PutCommon(Request& request, int32_t operation, int32_t employee) {
    request.SetInt32(Request::kOperation, operation);
    // Numbers outside 0..199 are sent as the nearest limit, so 250 goes out as 199.
    request.SetInt32(Request::kEmployee, ClampInt(0, employee, 199));
}

// Stores the amount as given; rounding and sign are settled by the callers.
void PutCharge(Request& request, double amount, int32_t billNumber, int32_t paymentMode) {
    request.SetDouble(Request::kAmount, amount);
    request.SetInt32(Request::kBillNumber, billNumber);
    request.SetInt32(Request::kPaymentMode, paymentMode);
}

void PutReferenceText(Request& request, const char* reference) {
    request.SetText(Request::kReference, Request::kReferenceSize, reference);
}

bool IsSmartCardMode(int32_t mode) {
    return g_paymentModes.IsEftKind12Or15Or16(mode);
}

// The bill lines of a fidelity charge, in list order, at most 200.
void PutItems(Request& request, const CEftContext& context) {
    // The count is limited at both ends before the loop. Lines past the maximum are left out and
    // the first ones kept, and the count written at the end matches the lines stored.
    int32_t count = context.GetPendingCount();
    if (count > Request::kMaxItems)
        count = Request::kMaxItems;
    if (count < 0)
        count = 0;
    for (int32_t i = 0; i < count; ++i)
        request.SetLine(i, context.GetPendingItem(i), context.GetPendingQuantity(i),
                        context.GetPendingAmount(i));
    request.SetInt16(Request::kItemCount, static_cast<int16_t>(count));
}

// Folds two cases into 0: no final reply and a reply that refuses. The reply is the caller's own
// object, so PaySmartCard can still read the amount from it afterwards.
int32_t Approved(CEftContext& context, Request& request, Reply& reply) {
    if (context.SendSmartCardRequest(&request, &reply, 0) == 0)
        return 0;
    return reply.IsApproved();
}

// Needs no card. Success is the status that carries a message to show, not the approval flag.
int32_t RequestStatus(CEftContext& context, int32_t operation, int32_t employee) {
    context.ResetForOperation(0);
    Request request;
    PutCommon(request, operation, employee);
    Reply reply;
    if (context.SendSmartCardRequest(&request, &reply, 0) == 0)
        return 0;
    return reply.GetStatus() == Reply::kShowMessage ? 1 : 0;
}

// A balance inquiry: 0 without a card answer; else approval and, when the
// reply holds it, the balance at balanceAt.
int32_t InquireBalance(CEftContext& context, Request& request, size_t balanceAt, size_t presentAt,
                       int32_t* approved, double* balance) {
    Reply reply;
    // The reply is looked at only after the exchange succeeded. Without a card answer, both
    // outputs stay as the caller left them.
    if (context.SendSmartCardRequest(&request, &reply, 0) == 0 ||
        reply.GetUInt8(Reply::kCardAnswer) == 0)
        return 0;
    if (approved != nullptr)
        *approved = reply.IsApproved();
    // The balance is written only when its presence byte is set, so a caller must give it a
    // starting value to tell a missing balance from a real one.
    if (balance != nullptr && reply.GetUInt8(presentAt) != 0)
        *balance = reply.GetDouble(balanceAt);
    return 1;
}
} // namespace

int32_t CEftContext::RequestSmartCardStatus(int32_t employee) {
    return RequestStatus(*this, kScStatus, employee);
}

int32_t CEftContext::RequestFidelityStatus(int32_t employee) {
    return RequestStatus(*this, Request::kOpFidelity + kScStatus, employee);
}

int32_t CEftContext::InquireGiftCardBalance(int32_t employee, int32_t paymentMode,
                                            int32_t* approved, double* balance, int32_t quiet) {
    Request request;
    PutCommon(request, kScBalance, employee);
    // Uses the card text the context already holds; unlike the payment operations, this one does
    // not ask for a card.
    PutCard(request, m_cardText);
    request.SetInt32(Request::kPaymentMode, paymentMode);
    // Quiet travels inside the request for the interface; the engine itself is still called with
    // quiet 0 by InquireBalance.
    request.SetUInt8(Request::kQuiet, quiet != 0 ? 1 : 0);
    return InquireBalance(*this, request, Reply::kGiftBalance, Reply::kGiftPresent, approved,
                          balance);
}

int32_t CEftContext::InquireFidelityBalance(const char* cardText, int32_t employee,
                                            int32_t* approved, double* balance, int32_t quiet) {
    Request request;
    PutCommon(request, kScFidelityBalance, employee);
    PutCard(request, cardText);
    request.SetUInt8(Request::kQuiet, quiet != 0 ? 1 : 0);
    return InquireBalance(*this, request, Reply::kFidelityBalance, Reply::kFidelityPresent,
                          approved, balance);
}

int32_t CEftContext::ActivateGiftCard(int32_t employee, int32_t billNumber, double amount,
                                      int32_t paymentMode) {
    const double rounded = RoundMoney(amount);
    // The tests run from left to right, so the operator is asked for a card only once the amount
    // and the payment mode are acceptable. An amount that rounds to zero is refused.
    if (rounded == 0 || !IsSmartCardMode(paymentMode) || EnterCardData(paymentMode) == 0)
        return 0;
    Request request;
    PutCommon(request, kScActivate, employee);
    PutCard(request, m_cardText);
    PutCharge(request, rounded, billNumber, paymentMode);
    Reply reply;
    return Approved(*this, request, reply);
}

int32_t CEftContext::LoadGiftCard(int32_t employee, int32_t billNumber, double amount,
                                  int32_t paymentMode) {
    const double rounded = RoundMoney(amount);
    if (rounded == 0 || !IsSmartCardMode(paymentMode) || EnterCardData(paymentMode) == 0)
        return 0;
    Request request;
    // The sign chooses the operation and the amount is sent positive: -20.00 becomes operation 6
    // with 20.00, and 20.00 becomes operation 5.
    PutCommon(request, rounded > 0 ? kScAdd : kScRemove, employee);
    PutCard(request, m_cardText);
    PutCharge(request, rounded > 0 ? rounded : -rounded, billNumber, paymentMode);
    Reply reply;
    return Approved(*this, request, reply);
}

int32_t CEftContext::PaySmartCard(int32_t employee, double amount, double /*tip*/,
                                  int32_t billNumber, int32_t paymentMode, double* amountOut) {
    if (!IsSmartCardMode(paymentMode) || EnterCardData(paymentMode) == 0)
        return 0;
    // A mode of this kind changes two things: the operation is shifted by kOpFidelity, and the
    // pending bill lines go along with the charge.
    const bool fidelity = g_paymentModes.IsEftKind16(paymentMode);
    const double asked = RoundMoney(amount);
    Request request;
    PutCommon(request, fidelity ? Request::kOpFidelity + Request::kOpPay : Request::kOpPay,
              employee);
    PutCard(request, m_cardText);
    PutCharge(request, asked, billNumber, paymentMode);
    if (fidelity)
        PutItems(request, *this);
    Reply reply;
    if (Approved(*this, request, reply) == 0)
        return 0;
    // The interface may approve less than was asked (what is left on the
    // card); the caller books what it took, never more than asked.
    const double taken = reply.GetDouble(Reply::kAmount);
    // When 50.00 is asked and 30.00 taken, 30.00 is passed on. Zero, a negative amount or more
    // than was asked leaves amountOut untouched, so the caller should set it to the amount asked
    // beforehand.
    if (amountOut != nullptr && taken > 0 && taken <= asked)
        *amountOut = taken;
    return 1;
}

int32_t CEftContext::RefundSmartCard(int32_t employee, double amount, double /*tip*/,
                                     int32_t billNumber, int32_t paymentMode) {
    if (!IsSmartCardMode(paymentMode))
        return 0;
    const bool fidelity = g_paymentModes.IsEftKind16(paymentMode);
    // Refused before EnterCardData, so that no card is asked for when the fidelity interface takes
    // no returns.
    if (fidelity && AllowsFidelityRefund() == 0) {
        ShowMessageRes(kResNoFidelityReturn, 0);
        return 0;
    }
    if (EnterCardData(paymentMode) == 0)
        return 0;
    Request request;
    PutCommon(request, fidelity ? Request::kOpFidelity + kScRefund : kScRefund, employee);
    PutCard(request, m_cardText);
    // The amount keeps the caller's sign; the operation number is what marks the request as a
    // refund.
    PutCharge(request, RoundMoney(amount), billNumber, paymentMode);
    Reply reply;
    return Approved(*this, request, reply);
}

int32_t CEftContext::AccumulateFidelity(const char* cardText, int32_t employee, double amount,
                                        double /*subtotal*/, int32_t billNumber, int32_t* result) {
    // The card comes from the caller and no payment mode is checked or sent, since points are
    // added here and nothing is paid.
    Request request;
    PutCommon(request, kScAccumulate, employee);
    PutCard(request, cardText);
    request.SetDouble(Request::kAmount, RoundMoney(amount));
    request.SetInt32(Request::kBillNumber, billNumber);
    PutItems(request, *this);
    Reply reply;
    if (SendSmartCardRequest(&request, &reply, 0) == 0)
        return 0;
    // Written for any final reply, approved or not, so the return value must be checked as well.
    // Without a final reply it is left alone.
    if (result != nullptr)
        *result = reply.GetInt32(Reply::kAccumulation);
    return reply.IsApproved();
}

int32_t CEftContext::ReprintLastSmartCardTrx() {
    ResetForOperation(0);
    Request request;
    // Set directly rather than through PutCommon, because a reprint sends no employee number.
    request.SetInt32(Request::kOperation, kScReprint);
    // A reference of -1 stands in place of a transaction number and asks for the last one.
    PutReferenceText(request, "-1");
    Reply reply;
    return Approved(*this, request, reply);
}

int32_t CEftContext::ReprintSmartCardTrx(int32_t transactionId, int32_t billNumber, int32_t reset) {
    // With reset 0 the context keeps its present state, for a reprint made in the middle of other
    // work.
    if (reset != 0)
        ResetForOperation(0);
    Request request;
    request.SetInt32(Request::kOperation, kScReprint);
    char reference[Request::kReferenceSize];
    // The transaction number travels as decimal text in the same field that holds -1 for the last
    // transaction.
    std::snprintf(reference, sizeof reference, "%ld", static_cast<long>(transactionId));
    PutReferenceText(request, reference);
    request.SetInt32(Request::kBillNumber, billNumber);
    Reply reply;
    return Approved(*this, request, reply);
}

// RefundSmartCard asks this for fidelity cards only; gift card refunds do not depend on it.
int32_t CEftContext::AllowsFidelityRefund() const {
    return GetFidelityInterface() != kNoFidelityReturns ? 1 : 0;
}
