// The card request engine: one "EFTQUERY" per operation, then "GETEFTRESULT"
// polls until the payment terminal has finished, the terminal's questions
// put to the operator, and the attachments of the replies received and
// sorted (receipt texts for the bill, record lists and balances for the
// caller). The records travel scrambled both ways.
#include "base/DataFiles.h"
#include "base/Text.h"
#include "display/MessageBox.h"
#include "display/StatusBanner.h"
#include "link/ServerLink.h"
#include "payments/CardJournal.h"
#include "payments/EftContext.h"
#include "platform/Clock.h"
#include "printing/PrintJob.h"
#include "resources/StringIds.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {
// SendEftRequest drives the work: QueryAndPoll wraps its request in callbacks and a journal entry,
// and RunCardExchange queries once and then polls through them. Each reply goes through
// ReceiveReply before ReceiveAttachment, which needs the unscrambled record to know what follows
// on the link. The context holds at most one reply attachment, in m_replyAttachment, and receipt
// texts move from there into m_receiptText. A question from the terminal sends the same request
// record along the whole path again.
constexpr int32_t kMaxRecords = 1000;
constexpr int32_t kRecordSize = EftReplyRecord::kSize;
constexpr int32_t kBalanceSize = EftBalanceSummary::kSize;
constexpr int32_t kReceiptLimit = 49895;

// AppendReceipt joins only these types to the bill; other attachments stay in m_replyAttachment
// for the caller.
bool IsReceiptType(int32_t type) {
    return (type >= 1 && type <= 7) || type == 30;
}

// Shows a terminal text as a NO / YES question; 1 for YES.
int32_t AskOperator(const char* text) {
    CMessageBox box(0, text);
    return box.Run();
}

// From the query to the last poll the card may be charged while the station
// does not know it: a transfer that breaks then ends the program with a word
// about the card, so that it is checked on the payment terminal before it is
// charged again.
class CCardOutcomeNotice {
public:
    CCardOutcomeNotice() {
        if (g_serverLink != nullptr)
            g_serverLink->SetBrokenTransferText(GetResText(kResCardResultUnknown));
    }
    ~CCardOutcomeNotice() {
        if (g_serverLink != nullptr)
            g_serverLink->SetBrokenTransferText(nullptr);
    }
    // A copy's destructor would clear the text while the exchange is still running.
    CCardOutcomeNotice(const CCardOutcomeNotice&) = delete;
    CCardOutcomeNotice& operator=(const CCardOutcomeNotice&) = delete;
};
} // namespace

// Scrambles the record in place and restores it after sending. RecordPendingRequest reads it
// afterwards, and a question sends it again, which would otherwise scramble it twice.
int32_t CEftContext::SendRequest(EftRequestRecord* request) {
    if (request == nullptr)
        return 0;
    ScrambleBytes(request->Bytes(), EftRequestRecord::kSize);
    g_serverLink->SendBlock(request->Bytes(), EftRequestRecord::kSize);
    UnscrambleBytes(request->Bytes(), EftRequestRecord::kSize);
    return 1;
}

int32_t CEftContext::ReceiveReply(EftReplyRecord* reply) {
    if (reply == nullptr)
        return 0;
    g_serverLink->ReceiveBlock(reply->Bytes(), EftReplyRecord::kSize);
    UnscrambleBytes(reply->Bytes(), EftReplyRecord::kSize);
    return 1;
}

void CEftContext::DropReplyAttachment() {
    ReleaseAttachment(m_replyAttachment.data);
}

// List blocks come from the heap and are deleted here; m_attachment belongs to the context and is
// left alone. Null returns 0, so DropReplyAttachment may run with nothing held.
int32_t CEftContext::ReleaseAttachment(uint8_t* buffer) {
    if (buffer == nullptr)
        return 0;
    // Emptying the entry that names this buffer keeps a later DropReplyAttachment from deleting it
    // a second time.
    if (buffer == m_replyAttachment.data)
        m_replyAttachment = EftAttachment{};
    if (buffer != m_attachment)
        delete[] buffer;
    return 1;
}

void CEftContext::ReceiveAttachment(EftReplyRecord* reply, int32_t fromQuery) {
    if (reply->GetInt32(EftReplyRecord::kAttachmentPresent) == 0)
        return;
    // Cleared first and set again only at the end, so a nonzero mark means m_replyAttachment holds
    // this reply's data.
    reply->SetInt32(EftReplyRecord::kAttachmentPresent, 0);
    if (reply->GetStatus() == EftReplyRecord::kRunning)
        return;
    // A poll may bring a new attachment: the one of an earlier reply is
    // given back first.
    DropReplyAttachment();
    const int32_t type = reply->GetType();
    const int32_t size = reply->GetInt32(EftReplyRecord::kAttachmentSize);
    uint8_t* data = nullptr;
    int32_t bytes = 0;
    if (type == EftReplyRecord::kTypeList || type == EftReplyRecord::kTypeBalanceAndList) {
        const bool withBalance = type == EftReplyRecord::kTypeBalanceAndList;
        // For list types size counts records. A polled balance may come with 0 of them; a plain
        // list or a reply to the query needs at least 1.
        const int32_t least = withBalance && fromQuery == 0 ? 0 : 1;
        if (size < least || size > kMaxRecords)
            return;
        // Room for 1000 records is taken whatever arrives, but only the part counted in bytes gets
        // filled.
        const int32_t capacity = kMaxRecords * kRecordSize + (withBalance ? kBalanceSize : 0);
        data = new (std::nothrow) uint8_t[static_cast<size_t>(capacity)];
        if (data == nullptr) {
            reply->Clear();
            return;
        }
        bytes = size * kRecordSize + (withBalance ? kBalanceSize : 0);
    } else {
        if (size < 1 || size > kAttachmentSize)
            return;
        // Texts and balances without a list share this buffer, so the next such attachment
        // overwrites the one before.
        data = m_attachment;
        bytes = size;
        // A balance shorter than its block reads zeros behind what came.
        std::memset(m_attachment, 0, kBalanceSize);
    }
    g_serverLink->ReceiveBlock(data, bytes);
    m_replyAttachment = EftAttachment{data, type, size, bytes};
    reply->SetInt32(EftReplyRecord::kAttachmentPresent, 1);
}

// Returns 1 when the request finished, 0 when no request id came or the operator stopped waiting.
// With a null x.query nothing is sent first, and requestId must already know the request to poll
// for.
int32_t CEftContext::RunCardExchange(const CardExchange& x) {
    CCardOutcomeNotice notice;
    if (x.query != nullptr && g_serverLink != nullptr &&
        g_serverLink->OpenRequest(x.query, 1, 0) != 0) {
        x.sendRequest();
        x.receiveReply(1);
        g_serverLink->CloseRequest();
    }
    // Read once, before polling, because QueryAndPoll has the polls write into the same reply
    // record.
    int32_t id = x.requestId();
    if (id == 0) {
        DropReplyAttachment();
        ShowMessageRes(kResInternalError, 0);
        return 0;
    }
    if (x.started)
        x.started(id);
    uint32_t waited = 0;
    uint32_t patience = kPatienceMillis;
    int32_t result = 1;
    while (x.running()) {
        // Only the pauses are counted, not the transfers. Each YES adds kPatienceMillis, so the
        // questions come at about one, two and three times that value.
        if (waited >= patience) {
            if (g_statusBanner != nullptr)
                g_statusBanner->Hide(1);
            if (AskOperator(GetResText(kResNoAnswerFromPaymentTerminal)) == 0) {
                result = 0;
                break;
            }
            patience += kPatienceMillis;
        }
        if (g_statusBanner != nullptr)
            g_statusBanner->Show(x.notice);
        // A poll that cannot be opened is tried again after the next pause.
        PlatSleep(kPollInterval);
        waited += kPollInterval;
        // The pause is already counted, so a link that keeps failing still leads to the operator's
        // question.
        if (g_serverLink == nullptr || g_serverLink->OpenRequest(x.poll, 0, 0) == 0)
            continue;
        g_serverLink->SendBlock(&id, 4);
        x.receiveReply(0);
        g_serverLink->CloseRequest();
    }
    if (g_statusBanner != nullptr)
        g_statusBanner->Hide(1);
    if (result == 0)
        DropReplyAttachment();
    // A recorded request that finished leaves its record; one the operator
    // stopped waiting for may still charge the card, so its record stays
    // for the reopened bill to look up.
    if (x.started && result != 0)
        ForgetPendingRequest(id);
    return result;
}

int32_t CEftContext::QueryAndPoll(EftRequestRecord* request, EftReplyRecord* reply) {
    if (m_collectReceipt != 0)
        request->SetUInt8(EftRequestRecord::kReceiptWanted, 1);
    // On a repeated round the reply still holds the earlier id, which would be polled again if the
    // new query could not be opened.
    reply->Clear();
    CardExchange x;
    x.query = "EFTQUERY";
    x.poll = "GETEFTRESULT";
    x.notice = kEftPollNotice;
    x.sendRequest = [&] { SendRequest(request); };
    x.receiveReply = [&](int32_t fromQuery) {
        ReceiveReply(reply);
        ReceiveAttachment(reply, fromQuery);
    };
    x.requestId = [&] { return reply->GetRequestId(); };
    x.running = [&] { return reply->GetStatus() == EftReplyRecord::kRunning; };
    CStationJournal::Kind kind = CStationJournal::Kind::Card;
    bool refund = false;
    const uint32_t entry = cardjournal::KindOfEft(request->GetOperation(), &kind, &refund)
                               ? cardjournal::Begin(*request, kind, refund)
                               : 0;
    x.started = [&](int32_t id) {
        g_stationJournal.SetRequestId(entry, id);
        RecordPendingRequest(*request, id);
    };
    const int32_t result = RunCardExchange(x);
    const int16_t status = reply->GetStatus();
    cardjournal::End(entry, result, reply->GetRequestId(),
                     status == EftReplyRecord::kQuestionRepeat ||
                         status == EftReplyRecord::kQuestionConfirm,
                     reply->IsAccepted() != 0, reply->GetDouble(EftReplyRecord::kAmount), refund);
    return result;
}

int32_t CEftContext::JoinReceipt(int32_t billNumber) {
    const EftAttachment& a = m_replyAttachment;
    // The lengths are compared unsigned, so that no sum wraps below the
    // limit.
    const uint32_t length = static_cast<uint32_t>(m_receiptLength);
    // The limit itself is excluded: with 49000 bytes collected, 894 more are taken (49894) and 895
    // are refused. The 4-byte separator below is not part of this sum.
    if (a.data == nullptr ||
        static_cast<uint32_t>(a.bytes) + length >= static_cast<uint32_t>(kReceiptLimit))
        return 0;
    if (m_receiptLength > 0) {
        std::memcpy(m_receiptText + m_receiptLength, "[LF]", 4);
        m_receiptLength += 4;
    }
    // The text is kept by its length, without a closing zero, so PrintReceiptText has to append it
    // as counted bytes.
    std::memcpy(m_receiptText + m_receiptLength, a.data, static_cast<size_t>(a.bytes));
    m_receiptLength += a.bytes;
    m_receiptBillNumber = billNumber;
    DropReplyAttachment();
    return 1;
}

void CEftContext::AppendReceipt(const EftReplyRecord& reply) {
    if (m_replyAttachment.data != nullptr && IsReceiptType(m_replyAttachment.type))
        JoinReceipt(reply.GetInt32(EftReplyRecord::kBillNumber));
}

// Returns 1 once a final reply is in, approved or not, so callers must still ask IsAccepted. 0
// means a null pointer, a failed exchange or a NO from the operator.
int32_t CEftContext::SendEftRequest(EftRequestRecord* request, EftReplyRecord* reply) {
    m_terminalPaymentMode = 0;
    m_adjustedAmountSet = 0;
    if (request == nullptr || reply == nullptr)
        return 0;
    DropReplyAttachment();
    for (;;) {
        if (QueryAndPoll(request, reply) == 0)
            return 0;
        // JoinReceipt compares lengths as unsigned: a length of -1 plus 10 new bytes would wrap to
        // 9 and pass the limit.
        if (m_receiptLength < 0)
            m_receiptLength = 0;
        // The response code stands in for a missing authorisation number, so code 51 is stored as
        // the text "51".
        if (reply->IsTextEmpty(EftReplyRecord::kAuthNumber)) {
            char code[EftReplyRecord::kAuthNumberSize];
            std::snprintf(code, sizeof code, "%ld",
                          static_cast<long>(reply->GetInt16(EftReplyRecord::kResponseCode)));
            reply->SetText(EftReplyRecord::kAuthNumber, EftReplyRecord::kAuthNumberSize, code);
        }
        char message[EftReplyRecord::kMessageSize + 1];
        reply->CopyMessage(message, sizeof message);
        const int16_t status = reply->GetStatus();
        if (status == EftReplyRecord::kQuestionRepeat) {
            const EftAttachment& a = m_replyAttachment;
            // The balance has to be copied and printed before DropReplyAttachment below gives back
            // the buffer that a points to.
            if (a.data != nullptr && a.size > 0 &&
                reply->GetType() == EftReplyRecord::kTypeCloseQuestion) {
                EftBalanceSummary block;
                std::memcpy(block.Bytes(), a.data,
                            static_cast<size_t>(a.bytes < kBalanceSize ? a.bytes : kBalanceSize));
                PrintBalanceSummary(reply->GetUInt16(EftReplyRecord::kTerminalNumber), &block, 0);
            }
            DropReplyAttachment();
            if (AskOperator(message) == 0)
                return 0;
            continue;
        }
        if (status == EftReplyRecord::kQuestionConfirm) {
            DropReplyAttachment();
            if (AskOperator(message) == 0)
                return 0;
            // YES travels as a mark in the same request and stays set for further rounds.
            request->SetUInt8(EftRequestRecord::kConfirmed, 1);
            continue;
        }
        AppendReceipt(*reply);
        char shown[90];
        std::snprintf(shown, sizeof shown, "%.89s", message);
        ShowCardOutcome(shown, status == EftReplyRecord::kShowMessage, reply->IsAccepted() != 0);
        m_terminalPaymentMode = reply->GetInt8(EftReplyRecord::kTerminalMode);
        std::memcpy(m_lastEftReply.Bytes(), reply->Bytes(), EftReplyRecord::kSize);
        // The context keeps the reply's results, not the card.
        WipeBytes(m_lastEftReply.Bytes() + EftReplyRecord::kCardText,
                  EftReplyRecord::kCardTextSize);
        return 1;
    }
}

// Without approval a box is sure to appear: the terminal's message, or the standard text if there
// is none to show. An approval without a message stays silent.
void CEftContext::ShowCardOutcome(const char* message, bool showMessage, bool approved) {
    const bool shown = showMessage && message[0] != 0;
    if (shown)
        ShowMessage(message, 0);
    else if (!approved)
        ShowMessageRes(kResNotApproved, 0);
}

int32_t CEftContext::GetLastBillNumber() const {
    return m_receiptBillNumber;
}

// Returns 0 only when receipts are not being collected; an empty text counts as success and adds
// nothing.
int32_t CEftContext::PrintReceiptText(CPrintJob& job) const {
    if (m_collectReceipt == 0)
        return 0;
    if (m_receiptLength <= 0)
        return 1;
    job.AppendText("[LF]");
    job.AppendBytes(m_receiptText, m_receiptLength);
    job.AppendText("[LF]");
    return 1;
}
