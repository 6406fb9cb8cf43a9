// A card request in flight recorded on the order (or on the held rental):
// once its query gives the request id, the bill's payment slot holds the
// mode and the id without an amount and the order is saved locked (the
// rental saved and taken again), so that the request is looked up when the
// bill is opened again after an end of the program, instead of the card
// being asked again while the first request may still charge it.
#include "agenda/RentalTable.h"
#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "payments/EftContext.h"
#include "payments/SmartCardRecords.h"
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

void WriteRentalSlot(int32_t slot, int32_t mode, int32_t id) {
    RentalRecord& r = g_rentals.GetCurrent();
    r.SetPayment(slot, mode, 0.0f, id);
    r.SetPaymentSlotValue(slot, id);
}

// The outcome a final reply gives: approved gives its amount and id; else a
// reply about a request the server knows names its bill (refused), and one
// that names none is about a request it never had (unknown).
template <typename Reply>
int32_t OutcomeOf(const Reply& reply, bool approved, double* amount, int16_t* transactionId) {
    if (!approved)
        return reply.GetInt32(Reply::kBillNumber) != 0 ? CEftContext::kPendingRefused
                                                       : CEftContext::kPendingUnknown;
    *amount = reply.GetDouble(Reply::kAmount);
    *transactionId = static_cast<int16_t>(reply.GetRequestId());
    return CEftContext::kPendingApproved;
}
} // namespace

void CEftContext::SetPendingSlot(int32_t bill, int32_t slot) {
    const bool valid = bill >= 0 && bill < OrderDataRecord::kBills && slot >= 0 &&
                       slot < OrderBillRecord::kPayments;
    m_pendingBill = valid ? bill : -1;
    m_pendingSlot = valid ? slot : 0;
    m_pendingRental = false;
}

void CEftContext::SetPendingRentalSlot(int32_t slot) {
    SetPendingSlot(0, slot);
    m_pendingRental = m_pendingBill >= 0;
}

void CEftContext::RecordPendingRequest(const EftRequestRecord& request, int32_t id) {
    // Only a charge: a refund's slot would take its amount with the wrong
    // sign from the stored transaction.
    const int32_t op = request.GetOperation();
    if (op == kOpPurchase || op == kOpPurchaseWithAuth || op == kOpPreAuth ||
        op == kOpPreAuthWithAuth)
        RecordPendingSlot(request.GetInt32(EftRequestRecord::kPaymentMode), id);
}

void CEftContext::RecordPendingRequest(const SmartCardRequestRecord& request, int32_t id) {
    // Only a payment, gift or fidelity, for the same reason.
    using S = SmartCardRequestRecord;
    const int32_t op = request.GetOperation();
    if (op == S::kOpPay || op == S::kOpFidelity + S::kOpPay)
        RecordPendingSlot(request.GetInt32(S::kPaymentMode), id);
}

void CEftContext::RecordPendingSlot(int32_t mode, int32_t id) {
    if (m_pendingBill < 0)
        return;
    if (m_pendingRental) {
        WriteRentalSlot(m_pendingSlot, mode, id);
        g_rentals.StoreHeld();
        return;
    }
    WriteSlot(m_pendingBill, m_pendingSlot, static_cast<uint8_t>(mode), id);
    // Unsaved, the slot stays in the order and goes with its next save.
    static_cast<void>(g_orderDoc.PutTableNoCommand(0, 0));
}

void CEftContext::ForgetPendingRequest(int32_t id) {
    if (m_pendingBill < 0)
        return;
    if (m_pendingRental) {
        const RentalRecord& r = g_rentals.GetCurrent();
        if (r.GetPaymentAmount(m_pendingSlot) == 0.0f && r.GetPaymentReference(m_pendingSlot) == id)
            WriteRentalSlot(m_pendingSlot, 0, 0);
        return;
    }
    const OrderDataRecord& d = g_orderDoc.LiveData();
    if (d.GetBillPaymentAmount(m_pendingBill, m_pendingSlot) == 0.0f &&
        d.GetBillPaymentRef(m_pendingBill, m_pendingSlot) == id)
        WriteSlot(m_pendingBill, m_pendingSlot, 0, 0);
}

bool CEftContext::ResolvePendingSlot(PaymentSlot& slot) {
    if (slot.amount != 0.0f || slot.reference == 0 || !g_paymentModes.IsEftMode(slot.mode))
        return false;
    double amount = 0;
    int16_t transaction = 0;
    const int32_t outcome = LookUpPendingRequest(slot.mode, slot.reference, &amount, &transaction);
    const bool approved = outcome == kPendingApproved;
    slot.outcome = outcome;
    slot.mode = approved ? slot.mode : 0;
    slot.amount = approved ? static_cast<float>(amount) : 0.0f;
    slot.reference = 0;
    slot.transaction = approved ? transaction : 0;
    return true;
}

int32_t CEftContext::LookUpPendingRequest(int32_t mode, int32_t requestId, double* amount,
                                          int16_t* transactionId) {
    return g_paymentModes.IsEftKind12Or15Or16(mode)
               ? LookUpPendingSmartCard(requestId, amount, transactionId)
               : LookUpPendingEft(requestId, amount, transactionId);
}

void CEftContext::TellPendingOutcome(int32_t outcome) {
    if (outcome != kPendingApproved && outcome != kPendingRefused && outcome != kPendingUnknown)
        return;
    ShowMessageRes(outcome == kPendingApproved  ? kResPendingApproved
                   : outcome == kPendingRefused ? kResPendingRefused
                                                : kResPendingUnknown,
                   0);
}

int32_t CEftContext::LookUpPendingEft(int32_t requestId, double* amount, int16_t* transactionId) {
    // A finished purchase is among the stored transactions.
    EftReplyRecord reply;
    int32_t found = 0;
    const int32_t key = requestId;
    int32_t outcome = kPendingUnknown;
    if (FetchStored(*this, "GETEFTTRX", &key, 4, &found, &reply) != 0 && found != 0 &&
        reply.GetRequestId() == requestId) {
        outcome = OutcomeOf(reply, true, amount, transactionId);
    } else {
        // Else its polls, as the settlement would have gone on with them.
        reply.Clear();
        reply.SetInt32(EftReplyRecord::kRequestId, requestId);
        CardExchange x;
        x.query = nullptr;
        x.poll = "GETEFTRESULT";
        x.notice = GetResText(kResEftOneMoment);
        x.receiveReply = [&](int32_t) {
            ReceiveReply(&reply);
            ReceiveAttachment(&reply, 0);
        };
        x.requestId = [&] { return requestId; };
        x.running = [&] { return reply.GetStatus() == EftReplyRecord::kRunning; };
        if (RunCardExchange(x) != 0) {
            DropReplyAttachment();
            outcome = OutcomeOf(reply, reply.IsAccepted() != 0, amount, transactionId);
        }
    }
    WipeBytes(reply.Bytes() + EftReplyRecord::kCardText, EftReplyRecord::kCardTextSize);
    return outcome;
}

int32_t CEftContext::LookUpPendingSmartCard(int32_t requestId, double* amount,
                                            int16_t* transactionId) {
    // A finished payment is among the stored transactions, by its id cut to
    // the 16 bits a payment line keeps.
    using S = SmartCardRequestRecord;
    SmartCardReplyRecord reply;
    int32_t found = 0;
    const int32_t op = FetchStoredSmartCard(static_cast<int16_t>(requestId), &found, &reply) != 0 &&
                               found != 0 && reply.GetRequestId() == requestId
                           ? reply.GetOperation()
                           : 0;
    int32_t outcome = kPendingUnknown;
    if (op == S::kOpPay || op == S::kOpFidelity + S::kOpPay) {
        outcome = OutcomeOf(reply, true, amount, transactionId);
    } else {
        // Else its polls, as the payment would have gone on with them.
        reply.Clear();
        reply.SetInt32(SmartCardReplyRecord::kRequestId, requestId);
        if (QuerySmartCard(nullptr, &reply) != 0) {
            DropReplyAttachment();
            outcome = OutcomeOf(reply, reply.IsApproved() != 0, amount, transactionId);
        }
    }
    // The card's text of the reply is not kept beyond the look-up.
    WipeBytes(reply.Bytes() + SmartCardReplyRecord::kCardText, SmartCardReplyRecord::kCardTextSize);
    return outcome;
}
