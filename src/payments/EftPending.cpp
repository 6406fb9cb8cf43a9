// A card request in flight recorded on the order: once its query gives the
// request id, the bill's payment slot holds the mode and the id without an
// amount and the order is saved locked, so that the request is looked up
// when the bill is opened again after an end of the program, instead of
// the card being asked again while the first request may still charge it.
#include "base/Text.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "payments/EftContext.h"
#include "resources/StringIds.h"

namespace {

using R = OrderBillRecord;

void WriteSlot(int32_t bill, int32_t slot, uint8_t mode, int32_t id) {
    OrderDataRecord& d = g_orderDoc.LiveData();
    const size_t p = static_cast<size_t>(slot);
    d.SetBillByte(bill, R::kPaymentModes + p, mode);
    d.SetBillFloat(bill, R::kPaymentAmounts + 4 * p, 0.0f);
    d.SetBillInt32(bill, R::kPaymentRefs + 4 * p, id);
    d.SetBillInt16(bill, R::kPaymentWords + 2 * p, static_cast<int16_t>(id));
}
} // namespace

void CEftContext::SetPendingSlot(int32_t bill, int32_t slot) {
    const bool valid = bill >= 0 && bill < OrderDataRecord::kBills && slot >= 0 &&
                       slot < OrderBillRecord::kPayments;
    m_pendingBill = valid ? bill : -1;
    m_pendingSlot = valid ? slot : 0;
}

void CEftContext::RecordPendingRequest(const EftRequestRecord& request, int32_t id) {
    // Only a charge: a refund's slot would take its amount with the wrong
    // sign from the stored transaction.
    const int32_t op = request.GetOperation();
    if (m_pendingBill < 0 || (op != kOpPurchase && op != kOpPurchaseWithAuth && op != kOpPreAuth &&
                              op != kOpPreAuthWithAuth))
        return;
    WriteSlot(m_pendingBill, m_pendingSlot,
              static_cast<uint8_t>(request.GetInt32(EftRequestRecord::kPaymentMode)), id);
    g_orderDoc.PutTableNoCommand(0, 0);
}

void CEftContext::ForgetPendingRequest(int32_t id) {
    if (m_pendingBill < 0)
        return;
    const OrderDataRecord& d = g_orderDoc.LiveData();
    if (d.GetBillPaymentAmount(m_pendingBill, m_pendingSlot) == 0.0f &&
        d.GetBillPaymentRef(m_pendingBill, m_pendingSlot) == id)
        WriteSlot(m_pendingBill, m_pendingSlot, 0, 0);
}

int32_t CEftContext::LookUpPendingRequest(int32_t requestId, double* amount,
                                          int16_t* transactionId) {
    // A finished purchase is among the stored transactions.
    EftReplyRecord reply;
    int32_t found = 0;
    const int32_t key = requestId;
    int32_t outcome = kPendingUnknown;
    if (FetchStored(*this, "GETEFTTRX", &key, 4, &found, &reply) != 0 && found != 0 &&
        reply.GetRequestId() == requestId) {
        outcome = kPendingApproved;
    } else {
        // Else its polls, as the settlement would have gone on with them.
        reply.Clear();
        reply.SetInt32(EftReplyRecord::kRequestId, requestId);
        CardExchange x;
        x.query = nullptr;
        x.poll = "GETEFTRESULT";
        x.notice = kEftPollNotice;
        x.receiveReply = [&](int32_t) {
            ReceiveReply(&reply);
            ReceiveAttachment(&reply, 0);
        };
        x.requestId = [&] { return requestId; };
        x.running = [&] { return reply.GetStatus() == EftReplyRecord::kRunning; };
        if (RunCardExchange(x) == 0)
            return kPendingUnknown;
        DropReplyAttachment();
        // A reply about a request the terminal knows names its bill.
        if (reply.IsAccepted() != 0)
            outcome = kPendingApproved;
        else if (reply.GetInt32(EftReplyRecord::kBillNumber) != 0)
            outcome = kPendingRefused;
    }
    if (outcome == kPendingApproved) {
        *amount = reply.GetDouble(EftReplyRecord::kAmount);
        *transactionId = static_cast<int16_t>(reply.GetRequestId());
    }
    WipeBytes(reply.Bytes() + EftReplyRecord::kCardText, EftReplyRecord::kCardTextSize);
    ShowMessageRes(outcome == kPendingApproved  ? kResPendingApproved
                   : outcome == kPendingRefused ? kResPendingRefused
                                                : kResPendingUnknown,
                   0);
    return outcome;
}
