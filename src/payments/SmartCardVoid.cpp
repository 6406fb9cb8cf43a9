// The void of a gift or fidelity card transaction: the server's stored reply
// of the transaction gives the void its amount, card, bill, employee and
// mode; the operator confirms, and the smart-card engine sends it.
#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "payments/EftContext.h"
#include "payments/SmartCardRecords.h"
#include "resources/StringIds.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdio>

namespace {
// The fidelity void is the gift void moved up by SmartCardRequestRecord::kOpFidelity: 7 + 100 =
// 107.
constexpr int32_t kOpVoidGift = 7;
constexpr int32_t kOpVoidFidelity = 107;

struct VoidKind {
    int32_t operation; // 0: cannot be voided
    uint32_t titleResId;
};

// Maps the operation of a stored transaction to the void that cancels it and to the title of the
// question. Several operations share one void: 103 and 106 both give 107 with the charge title. A
// stored 7 or 107 falls to the default, so a void cannot itself be voided.
VoidKind KindOf(int32_t stored) {
    switch (stored) {
    case 2:
        return {kOpVoidGift, kResVoidActivation};
    case 3:
        return {kOpVoidGift, kResVoidCharge};
    case 4:
        return {kOpVoidGift, kResVoidRefund};
    case 5:
        return {kOpVoidGift, kResVoidAdd};
    case 102:
        return {kOpVoidFidelity, kResVoidActivation};
    case 103:
    case 106:
        return {kOpVoidFidelity, kResVoidCharge};
    case 104:
        return {kOpVoidFidelity, kResVoidRefund};
    default:
        return {0, 0};
    }
}

} // namespace

// A result of 1 means that the exchange ran, not that the transaction exists; the caller must
// still test found. On 0 neither output has been touched.
int32_t FetchStoredSmartCard(int16_t transactionId, int32_t* found, SmartCardReplyRecord* stored) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETSMARTCARDCHARGETRX", 0, 0) == 0)
        return 0;
    // Widened first because the request sends four bytes, twice the size of the int16_t parameter.
    int32_t id = transactionId;
    g_serverLink->SendBlock(&id, 4);
    g_serverLink->ReceiveBlock(found, 4);
    g_serverLink->ReceiveBlock(stored->Bytes(), SmartCardReplyRecord::kSize);
    UnscrambleBytes(stored->Bytes(), SmartCardReplyRecord::kSize);
    g_serverLink->CloseRequest();
    return 1;
}

// Returns 1 for an approved void. Zero covers a failed link, an unknown or unsuitable transaction,
// the operator's refusal, a failed send and a decline. With ask at 0 this method shows neither its
// messages nor its question.
int32_t CEftContext::VoidSmartCardTrx(int32_t /*employee*/, int16_t transactionId,
                                      int32_t /*billNumber*/, int32_t ask) {
    SmartCardReplyRecord stored;
    int32_t found = 0;
    if (FetchStoredSmartCard(transactionId, &found, &stored) == 0)
        return 0;
    if (found == 0) {
        if (ask != 0)
            ShowMessageRes(kResTransactionNotFound, 0);
        return 0;
    }
    using Request = SmartCardRequestRecord;
    using Reply = SmartCardReplyRecord;
    const VoidKind kind = KindOf(stored.GetOperation());
    if (kind.operation == 0) {
        if (ask != 0)
            ShowMessageRes(kResInternalError, 0);
        return 0;
    }
    // Rounded once, so that the amount sent is also the amount the operator confirms.
    const double amount = RoundMoney(stored.GetDouble(Reply::kAmount));
    const int32_t mode = stored.GetInt32(Reply::kPaymentMode);
    Request request;
    request.SetInt32(Request::kOperation, kind.operation);
    request.SetDouble(Request::kAmount, amount);
    char text[Request::kReferenceSize];
    // The reference ties the void to its transaction by the id in decimal text: 1234 becomes
    // "1234".
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(transactionId));
    request.SetText(Request::kReference, Request::kReferenceSize, text);
    request.SetInt32(Request::kBillNumber, stored.GetInt32(Reply::kBillNumber));
    request.SetInt32(Request::kPaymentMode, mode);
    request.SetInt32(Request::kEmployee, ClampInt(0, stored.GetInt32(Reply::kEmployee), 199));
    char card[Request::kCardTextSize];
    stored.CopyText(Reply::kCardText, Reply::kCardTextSize, card, sizeof card);
    request.SetText(Request::kCardText, Request::kCardTextSize, card);
    // The records wipe themselves in their destructors; this plain array has none, so it is wiped
    // by hand once the request holds the text.
    WipeBytes(card, sizeof card);

    // The question comes before the send, so a refusal leaves the card account unchanged.
    if (ask != 0) {
        // A mode the server left outside the table shows no name.
        const bool known = InRange(0, mode, CPaymentModeTable::kModes - 1) != 0;
        char question[300];
        std::snprintf(question, sizeof question, "%s %s\r%s", GetResText(kind.titleResId),
                      FormatMoney(amount, 0, -1), known ? g_paymentModes.GetNameAt(mode) : "");
        CMessageBox box(0, question);
        if (box.Run() != 1)
            return 0;
    }
    Reply reply;
    if (SendSmartCardRequest(&request, &reply, 0) == 0)
        return 0;
    // A completed send says only that a reply came; the reply's declined byte decides the result.
    return reply.IsApproved();
}
