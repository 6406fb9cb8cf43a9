// Fuzzes the card and smart-card request engines against a server in this
// process whose replies the input writes.
//  - Card payments: each "EFTQUERY" and "GETEFTRESULT" answer has a type,
//    status, attachment flag and size picked from the edges that matter (and
//    any value), then the attachment the reply announces, as long as the
//    server would send it. The engine runs as a receipt copy, the batch
//    transactions list, the batch balance and the batch close, whose
//    printouts read the attachments.
//  - Smart cards: each "SMARTCARDCHARGEQUERY" and "GETSMARTCARDCHARGERESULT"
//    answer has an operation echo, status, text flag and text length picked
//    the same way, then the attached text when the server would send it;
//    "GETSMARTCARDCHARGETRX" answers a found flag and a stored reply of any
//    bytes. The engine runs as a gift-card payment, a balance inquiry, a
//    re-print and a void with or without its question.
// Questions and messages are answered from the input. The receipt text
// stays within its buffer, no attachment is left behind, and the context's
// copy of the last smart-card reply holds no card text.
#include "FuzzDataFolder.h"
#include "FuzzScreen.h"
#include "FuzzServer.h"
#include "base/DataFiles.h"
#include "billing/PaymentModeTable.h"
#include "payments/EftContext.h"
#include "payments/SmartCardRecords.h"
#include "printing/PrintJob.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleCards.h"
#include "sampledata/SampleStaff.h"
#include "staff/EmployeeTable.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

std::string g_folder;
PlatSocket g_listener = kNoSocket;

void Setup() {
    if (!g_folder.empty())
        return;
    OpenFuzzScreen(u"FuzzCardReplies");
    g_folder = MakeFuzzDataFolder();
    BuildSampleStaff(g_employeeTable);
    BuildSamplePaymentModes(g_paymentModes);
    g_listener = StartFuzzServer(g_folder);
}

// Replies after which the terminal or the interface is done, so that a run
// ends within a few exchanges.
constexpr int32_t kMaxReplies = 6;

int32_t Pick(FuzzInput& in, const std::vector<int32_t>& edges) {
    const uint8_t choice = in.Byte();
    if (choice < edges.size())
        return edges[choice];
    return choice < 128 ? edges[choice % edges.size()] : in.Int32();
}

constexpr int32_t kRecordSize = EftReplyRecord::kSize;
constexpr int32_t kBalanceSize = EftBalanceSummary::kSize;
// What the server of the payment terminal answers, and what it attaches.
struct Terminal {
    FuzzInput& in;
    int32_t replies = 0;

    void Reply(FuzzConnection& c, bool fromQuery) {
        EftReplyRecord reply;
        in.Bytes(reply.Bytes(), 64); // the card text and amounts: any bytes
        const int32_t type = Pick(in, {1, 2, 3, 4, 5, 6, 7, 30, 8, 41, 42, 43, 49, 0});
        int32_t status = Pick(in, {0, -3, -4, -5, 2, 1});
        if (++replies >= kMaxReplies)
            status = 2;
        const int32_t present = in.Byte() & 1;
        const int32_t size =
            Pick(in, {0, 1, 99, 100, 101, 999, 1000, 1001, 49894, 99999, 100000, -1, 2147483647});
        int32_t id = fromQuery && (in.Byte() & 7) == 0 ? 0 : 70000;
        reply.SetInt32(EftReplyRecord::kType, type);
        reply.SetInt16(EftReplyRecord::kStatus, static_cast<int16_t>(status));
        reply.SetInt32(EftReplyRecord::kAttachmentPresent, present);
        reply.SetInt32(EftReplyRecord::kAttachmentSize, size);
        reply.SetInt32(EftReplyRecord::kRequestId, id);
        reply.SetInt32(EftReplyRecord::kBillNumber, in.Int32());
        in.Bytes(reply.Bytes() + EftReplyRecord::kMessage, 8);
        in.Bytes(reply.Bytes() + EftReplyRecord::kClosingText, 8);
        ScrambleBytes(reply.Bytes(), kRecordSize);
        int32_t bytes = 0;
        if (present != 0 && status != 0) {
            if (type == 42 || type == 43) {
                const int32_t least = type == 43 && !fromQuery ? 0 : 1;
                if (size >= least && size <= 1000)
                    bytes = size * kRecordSize + (type == 43 ? kBalanceSize : 0);
            } else if (size >= 1 && size <= 99999) {
                bytes = size;
            }
        }
        std::vector<uint8_t> attachment(static_cast<size_t>(bytes), 0);
        in.Bytes(attachment.data(), attachment.size() < 2048 ? attachment.size() : 2048);
        // Nothing of the reply is decided once it is on its way, while the
        // terminal reads it: the two threads' comparisons never interleave.
        if (c.Send(reply.Bytes(), kRecordSize) && bytes > 0)
            c.Send(attachment.data(), bytes);
    }

    // Whether the keyword is the payment terminal's.
    bool Answer(FuzzConnection& c, const std::string& keyword) {
        if (keyword == "EFTQUERY") {
            EftRequestRecord request;
            if (c.Receive(request.Bytes(), EftRequestRecord::kSize))
                Reply(c, true);
            return true;
        }
        if (keyword == "GETEFTRESULT") {
            int32_t id = 0;
            if (c.Receive(&id, 4))
                Reply(c, false);
            return true;
        }
        return false;
    }
};

constexpr int32_t kReplySize = SmartCardReplyRecord::kSize;
// What the server of the card interface answers.
struct Interface {
    FuzzInput& in;
    int32_t replies = 0;

    void Reply(FuzzConnection& c) {
        SmartCardReplyRecord reply;
        in.Bytes(reply.Bytes(), 32); // the echo and card text: any bytes
        const int32_t echo = Pick(in, {3, 4, 9, 1, 2, 5, 7, 8, 103, 106, 107});
        int32_t status = Pick(in, {0, -3, -4, -5, -6, 2, 5});
        if (++replies >= kMaxReplies)
            status = 2;
        const int32_t follows = in.Byte() & 1;
        const int32_t length =
            Pick(in, {0, 1, 100, 4000, 49894, 49895, 99999, 100000, -1, 2147483647});
        reply.SetInt32(SmartCardReplyRecord::kOperation, echo);
        reply.SetInt16(SmartCardReplyRecord::kStatus, static_cast<int16_t>(status));
        reply.SetInt32(SmartCardReplyRecord::kTextFollows, follows);
        reply.SetInt32(SmartCardReplyRecord::kTextLength, length);
        reply.SetInt32(SmartCardReplyRecord::kRequestId, (in.Byte() & 7) == 0 ? 0 : 70000);
        reply.SetInt32(SmartCardReplyRecord::kBillNumber, in.Int32());
        reply.SetUInt8(SmartCardReplyRecord::kCardAnswer, in.Byte() & 1);
        reply.SetUInt8(SmartCardReplyRecord::kDeclined, in.Byte() & 1);
        reply.SetUInt8(SmartCardReplyRecord::kGiftPresent, in.Byte() & 1);
        in.Bytes(reply.Bytes() + SmartCardReplyRecord::kGiftBalance, 8);
        in.Bytes(reply.Bytes() + SmartCardReplyRecord::kMessage, 8);
        ScrambleBytes(reply.Bytes(), kReplySize);
        const bool sendsText = follows != 0 && status != 0 && length >= 1 && length <= 99999;
        std::vector<uint8_t> text(static_cast<size_t>(sendsText ? length : 0), 0);
        in.Bytes(text.data(), text.size() < 2048 ? text.size() : 2048);
        if (c.Send(reply.Bytes(), kReplySize) && sendsText)
            c.Send(text.data(), length);
    }

    void Answer(FuzzConnection& c, const std::string& keyword) {
        if (keyword == "SMARTCARDCHARGEQUERY") {
            SmartCardRequestRecord request;
            if (c.Receive(request.Bytes(), SmartCardRequestRecord::kSize))
                Reply(c);
        } else if (keyword == "GETSMARTCARDCHARGERESULT") {
            int32_t id = 0;
            if (c.Receive(&id, 4))
                Reply(c);
        } else if (keyword == "GETSMARTCARDCHARGETRX") {
            int32_t id = 0;
            if (!c.Receive(&id, 4))
                return;
            int32_t found = in.Byte() & 1;
            SmartCardReplyRecord stored;
            in.Bytes(stored.Bytes(), kReplySize);
            stored.SetInt32(SmartCardReplyRecord::kOperation,
                            Pick(in, {2, 3, 4, 5, 102, 103, 104, 106, 1, 6, 8, 9}));
            ScrambleBytes(stored.Bytes(), kReplySize);
            if (c.Send(&found, 4))
                c.Send(stored.Bytes(), kReplySize);
        }
    }
};

// Answers to the questions (Enter is YES, Escape NO) and messages, more than
// a run can ask.
std::string Answers(FuzzInput& in) {
    std::string script;
    for (int i = 0; i < 24; ++i)
        // A message box takes no Enter within a second or two of another key.
        script += (in.Byte() & 1) != 0 ? "key ENTER\n" : "key ESC\nwait 2500\n";
    for (int i = 0; i < 40; ++i)
        script += "key ENTER\n";
    return script;
}

bool CardTextWiped(const uint8_t* reply) {
    for (size_t i = 0; i < SmartCardReplyRecord::kCardTextSize; ++i)
        if (reply[SmartCardReplyRecord::kCardText + i] != 0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    Setup();
    FuzzInput in(data + 2, size - 2);
    std::FILE* spool = std::fopen((g_folder + "file93.dat").c_str(), "wb");
    if (spool != nullptr)
        std::fclose(spool);
    g_printJob.SetEnabled(1);
    g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
    g_printJob.SetDefaultPrinter(1);

    static CEftContext* context = new CEftContext;
    context->ResetForOperation(data[1] & 1);
    Terminal terminal{in};
    Interface cards{in};
    PlatLoadScript(Answers(in).c_str());
    int32_t ran = 0;
    WithFuzzServer(
        g_listener,
        [&](FuzzConnection& c, const std::string& keyword, int16_t) {
            if (!terminal.Answer(c, keyword))
                cards.Answer(c, keyword);
        },
        [&] {
            switch (data[0] % 8) {
            case 0: {
                EftRequestRecord request;
                request.SetInt32(EftRequestRecord::kOperation, CEftContext::kOpReceiptCopy);
                EftReplyRecord reply;
                ran = context->SendEftRequest(&request, &reply);
                const EftAttachment& a = context->GetReplyAttachment();
                if (a.data != nullptr) {
                    Check(a.bytes > 0);
                    context->ReleaseAttachment(a.data);
                }
                break;
            }
            case 1:
                ran = context->PrintBatchTransactions(-99);
                break;
            case 2:
                ran = context->PrintBatchBalance(3);
                break;
            case 3:
                ran = context->CloseBatch(3);
                break;
            case 4: {
                context->ParseCardSwipe(kSampleGiftCard, -1);
                double booked = 12.5;
                ran = context->PaySmartCard(3, 12.5, 0, 1001, kSampleModeGiftCard, &booked);
                break;
            }
            case 5: {
                context->ParseCardSwipe(kSampleGiftCard, -1);
                int32_t approved = 0;
                double balance = 0;
                ran = context->InquireGiftCardBalance(3, kSampleModeGiftCard, &approved, &balance,
                                                      data[1] >> 7);
                break;
            }
            case 6:
                ran = context->ReprintSmartCardTrx(70000, 1001, 0);
                break;
            default:
                ran = context->VoidSmartCardTrx(3, 4464, 1001, (data[1] >> 1) & 1);
                break;
            }
        });
    Check(ran == 0 || ran == 1);
    Check(context->GetReceiptLength() >= 0 &&
          context->GetReceiptLength() <= CEftContext::kReceiptTextSize);
    Check(context->GetReplyAttachment().data == nullptr);
    Check(CardTextWiped(context->GetLastSmartCardReply()));
    Check(g_printJob.GetTextLength() >= 0 && g_printJob.GetTextLength() <= CPrintJob::kTextSize);
    return 0;
}
