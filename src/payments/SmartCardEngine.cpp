// The smart-card request engine: one "SMARTCARDCHARGEQUERY" per operation,
// then "GETSMARTCARDCHARGERESULT" polls while the card interface works, the
// interface's questions put to the operator, and the receipt text it may
// attach gathered for the bill. The records travel scrambled both ways.
#include "base/DataFiles.h"
#include "base/Text.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "payments/CardJournal.h"
#include "payments/EftContext.h"
#include "payments/SmartCardRecords.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr const char* kPollNotice = "SmartCard.... one moment please!";
constexpr int32_t kRequestSize = SmartCardRequestRecord::kSize;
constexpr int32_t kReplySize = SmartCardReplyRecord::kSize;

// The record is scrambled in place and restored right after sending, because the caller goes on
// reading it and sends it again after an operator's question.
void SendScrambled(SmartCardRequestRecord* request) {
    ScrambleBytes(request->Bytes(), kRequestSize);
    g_serverLink->SendBlock(request->Bytes(), kRequestSize);
    UnscrambleBytes(request->Bytes(), kRequestSize);
}

void ReceiveUnscrambled(SmartCardReplyRecord* reply) {
    g_serverLink->ReceiveBlock(reply->Bytes(), kReplySize);
    UnscrambleBytes(reply->Bytes(), kReplySize);
}

// The interface's question as a NO / YES box; 1 for YES.
int32_t AskOperator(const SmartCardReplyRecord& reply) {
    char message[SmartCardReplyRecord::kMessageSize + 1];
    reply.CopyMessage(message, sizeof message);
    CMessageBox box(0, message);
    return box.Run();
}

// The receipt takes the text of these three operations only; the text of any other is dropped by
// KeepSmartCardText.
bool EchoTakesReceipt(int32_t operation) {
    return operation == 3 || operation == 4 || operation == 9;
}
} // namespace

void CEftContext::TakeSmartCardText(SmartCardReplyRecord* reply) {
    if (reply->GetInt32(SmartCardReplyRecord::kTextFollows) == 0)
        return;
    // Cleared as soon as it is seen, so that the reply no longer announces a text once this method
    // has dealt with it.
    reply->SetInt32(SmartCardReplyRecord::kTextFollows, 0);
    const int32_t length = reply->GetInt32(SmartCardReplyRecord::kTextLength);
    // The length comes from the reply and the text goes into a fixed buffer, so only 1 to
    // kAttachmentSize bytes are read. A reply that is still running has no text taken.
    if (reply->GetStatus() == SmartCardReplyRecord::kRunning || length < 1 ||
        length > kAttachmentSize)
        return;
    // The previous attachment refers to the same buffer, so it is dropped before the buffer is
    // overwritten.
    DropReplyAttachment();
    g_serverLink->ReceiveBlock(m_attachment, length);
    m_replyAttachment = EftAttachment{m_attachment, 0, length, length};
}

void CEftContext::KeepSmartCardText(const SmartCardReplyRecord& reply) {
    // A text that does not join the receipt is dropped, not cut.
    if (EchoTakesReceipt(reply.GetOperation()))
        JoinReceipt(reply.GetInt32(SmartCardReplyRecord::kBillNumber));
    DropReplyAttachment();
}

// With a request this starts a new operation. With a null request it only polls one already under
// way, so the reply is not cleared: the request id is read from it.
int32_t CEftContext::QuerySmartCard(SmartCardRequestRecord* request, SmartCardReplyRecord* reply) {
    CardExchange x;
    x.query = nullptr;
    uint32_t entry = 0;
    bool refund = false;
    if (request != nullptr) {
        if (m_collectReceipt != 0)
            request->SetUInt8(SmartCardRequestRecord::kReceiptWanted, 1);
        reply->Clear();
        x.query = "SMARTCARDCHARGEQUERY";
        CStationJournal::Kind kind = CStationJournal::Kind::SmartCard;
        // Operations the journal has no kind for keep entry 0, which is still handed to the calls
        // below.
        if (cardjournal::KindOfSmartCard(request->GetOperation(), &kind, &refund))
            entry = cardjournal::Begin(*request, kind, refund);
        // The callbacks capture locals by reference, so they may be used only while this call is
        // running.
        x.started = [&](int32_t id) {
            g_stationJournal.SetRequestId(entry, id);
            RecordPendingRequest(*request, id);
        };
    }
    x.poll = "GETSMARTCARDCHARGERESULT";
    x.notice = kPollNotice;
    x.sendRequest = [&] { SendScrambled(request); };
    // The text follows the reply in the same exchange and its length is in the unscrambled record,
    // so this order must stay.
    x.receiveReply = [&](int32_t) {
        ReceiveUnscrambled(reply);
        TakeSmartCardText(reply);
    };
    x.requestId = [&] { return reply->GetRequestId(); };
    x.running = [&] { return reply->GetStatus() == SmartCardReplyRecord::kRunning; };
    const int32_t result = RunCardExchange(x);
    const int16_t status = reply->GetStatus();
    // A question settles nothing yet, so it is reported apart from the approval; the repeated
    // request begins an entry of its own.
    cardjournal::End(entry, result, reply->GetRequestId(),
                     status == SmartCardReplyRecord::kQuestionRepeat ||
                         status == SmartCardReplyRecord::kQuestionConfirm,
                     reply->IsApproved() != 0, reply->GetDouble(SmartCardReplyRecord::kAmount),
                     refund);
    return result;
}

int32_t CEftContext::SendSmartCardRequest(SmartCardRequestRecord* request,
                                          SmartCardReplyRecord* reply, int32_t quiet) {
    if (request == nullptr || reply == nullptr)
        return 0;
    DropReplyAttachment();
    // Each turn sends the complete request. The loop ends when the exchange fails, the operator
    // says no or a reply comes that is not a question.
    for (;;) {
        if (QuerySmartCard(request, reply) == 0)
            return 0;
        if (m_receiptLength < 0)
            m_receiptLength = 0;
        const int16_t status = reply->GetStatus();
        if (status == SmartCardReplyRecord::kQuestionRepeat ||
            status == SmartCardReplyRecord::kQuestionConfirm) {
            // A text that came with a question is discarded, so only the final reply can add to
            // the receipt.
            DropReplyAttachment();
            if (AskOperator(*reply) == 0)
                return 0;
            // Only this question marks the request as confirmed; after the other one it is sent
            // again unchanged.
            if (status == SmartCardReplyRecord::kQuestionConfirm)
                request->SetUInt8(SmartCardRequestRecord::kConfirmed, 1);
            continue;
        }
        KeepSmartCardText(*reply);
        char message[SmartCardReplyRecord::kMessageSize + 1];
        reply->CopyMessage(message, sizeof message);
        char shown[99];
        std::snprintf(shown, sizeof shown, "%.98s", message);
        // Quiet holds back every outcome except the status that demands its message.
        if (quiet == 0 || status == SmartCardReplyRecord::kShowMessage)
            ShowCardOutcome(shown,
                            status == SmartCardReplyRecord::kShowMessage ||
                                status == SmartCardReplyRecord::kShowUnlessQuiet,
                            reply->IsApproved() != 0);
        // Only this copy loses the card text; the caller's reply stays whole.
        std::memcpy(m_lastSmartCardReply.Bytes(), reply->Bytes(), kReplySize);
        // The context keeps the reply's results, not the card.
        WipeBytes(m_lastSmartCardReply.Bytes() + SmartCardReplyRecord::kCardText,
                  SmartCardReplyRecord::kCardTextSize);
        // Says that a final reply came, not that it was approved; callers read the approval from
        // the reply.
        return 1;
    }
}
