// The payment terminal as the test server plays it. "EFTQUERY" takes a
// scrambled request and answers a scrambled reply; "GETEFTRESULT" polls it.
// Approved transactions are kept in the durable store (a restart finds them,
// and the requests still polling, again; the file keeps the card's last
// four digits only) and serve "GETEFTTRX",
// "GETEFTPREAUTHORISATION", "GETSIMPLEEFTPREAUTVIAREF",
// "GETEFTINCOMPLETETRX" and the batch operations 41, 42 and 49.
// Control lines: eft_answer approve|decline|message|noid|mac; eft_polls N
// (-1 never final); eft_question -4|-5; eft_receipt N (receipt bytes);
// eft_first_id N; eft_terminal_mode N; eft_message_length N;
// eft_attach_size N (the size field, whatever is sent; running replies
// carry it too, with nothing behind); eft_lock N;
// eft_batch_records N; eft_close_question; eft_store_type N and
// eft_store_pospad 1 (the type and POS-pad flag of the transactions kept);
// eft_incomplete_count N (the count "GETEFTINCOMPLETETRX" sends, whatever
// records follow); eft_forget 1 (polls answered as for an unknown id);
// eft_finish 1 (a request still running answers at its next poll). A
// decline carries "REFUSE" unless eft_message_length gives its text.
// The terminal starts with the card payment of the sample's closed invoice
// in its open batch, as the station that took it left it: it can be found,
// voided and reported until the batch is closed.
#include "Commands.h"
#include "Session.h"
#include "Store.h"

#include "base/DataFiles.h"
#include "payments/EftRecords.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleReference.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int32_t kReplySize = EftReplyRecord::kSize;
const std::vector<CSession::SecretRange> kCardRange = {
    {static_cast<int32_t>(EftReplyRecord::kCardText),
     static_cast<int32_t>(EftReplyRecord::kCardTextSize)}};

struct Pending {
    EftRequestRecord request;
    int64_t pollsLeft = 0;
};

struct TerminalState {
    int32_t nextId = 0;
    std::map<int32_t, Pending> pending;
    std::vector<EftReplyRecord> approved;
    bool questionAsked = false;
    bool closeAsked = false;
};

EftReplyRecord TransactionOf(const EftRequestRecord& request, int32_t id, int32_t station);

// The sample's closed invoice paid by card before the run: a purchase
// approved on the sample station.
TerminalState SampleTerminal() {
    TerminalState state;
    EftRequestRecord purchase;
    purchase.SetInt32(EftRequestRecord::kOperation, 1);
    purchase.SetText(EftRequestRecord::kCardText, EftRequestRecord::kCardTextSize,
                     kSampleClosedCardText);
    purchase.SetDouble(EftRequestRecord::kAmount, kSampleClosedCardAmount);
    purchase.SetInt32(EftRequestRecord::kBillNumber, kSampleClosedInvoice);
    purchase.SetInt32(EftRequestRecord::kEmployee, kSampleClosedEmployee);
    purchase.SetInt32(EftRequestRecord::kPaymentMode, kSampleModeCard);
    state.approved.push_back(TransactionOf(purchase, kSampleClosedCardTrx, kSampleStation));
    return state;
}

// The card text as the store keeps it on disk: the number's last four
// digits, the others starred, nothing after the number (no expiry, no
// name), so that the file holds no card.
void MaskCardText(uint8_t* text, size_t size) {
    size_t end = 0;
    while (end < size && text[end] != 0 && text[end] != '=' && text[end] != '^')
        ++end;
    int32_t digitsLeft = 4;
    for (size_t i = end; i-- > 0;)
        if (text[i] >= '0' && text[i] <= '9' && digitsLeft-- <= 0)
            text[i] = '*';
    WipeBytes(text + end, size - end);
}

// The transactions live in the durable store: the approved ones in their
// order, the pending ones by id with their polls left, and the next id, so
// that a restarted server answers a poll in flight.
constexpr const char* kApprovedTopic = "eft-approved";
constexpr const char* kPendingTopic = "eft-pending";

void SaveApproved(const TerminalState& state) {
    serverstore::EraseAll(kApprovedTopic);
    int64_t key = 0;
    for (const EftReplyRecord& t : state.approved) {
        serverstore::Bytes bytes(t.Bytes(), t.Bytes() + kReplySize);
        MaskCardText(bytes.data() + EftReplyRecord::kCardText, EftReplyRecord::kCardTextSize);
        serverstore::Put(kApprovedTopic, key++, bytes);
        WipeBytes(bytes.data(), bytes.size());
    }
}

void SavePending(int32_t id, const Pending& p) {
    serverstore::Bytes bytes(p.request.Bytes(), p.request.Bytes() + EftRequestRecord::kSize);
    MaskCardText(bytes.data() + EftRequestRecord::kCardText, EftRequestRecord::kCardTextSize);
    const serverstore::Bytes polls = serverstore::BytesOf(p.pollsLeft);
    bytes.insert(bytes.end(), polls.begin(), polls.end());
    serverstore::Put(kPendingTopic, id, bytes);
    WipeBytes(bytes.data(), bytes.size());
}

TerminalState LoadTerminal() {
    serverstore::Rows rows;
    if (!serverstore::Load(kApprovedTopic, &rows)) {
        TerminalState state = SampleTerminal();
        serverstore::Seed(kApprovedTopic, {});
        serverstore::Seed(kPendingTopic, {});
        SaveApproved(state);
        return state;
    }
    TerminalState state;
    for (const auto& [key, bytes] : rows) {
        if (bytes.size() != kReplySize)
            continue;
        state.approved.emplace_back();
        std::memcpy(state.approved.back().Bytes(), bytes.data(), kReplySize);
    }
    serverstore::Load(kPendingTopic, &rows);
    for (const auto& [id, bytes] : rows) {
        if (bytes.size() != EftRequestRecord::kSize + sizeof(int64_t))
            continue;
        Pending& p = state.pending[static_cast<int32_t>(id)];
        std::memcpy(p.request.Bytes(), bytes.data(), EftRequestRecord::kSize);
        std::memcpy(&p.pollsLeft, bytes.data() + EftRequestRecord::kSize, sizeof p.pollsLeft);
    }
    state.nextId = static_cast<int32_t>(serverstore::Number("eft-next-id", 0));
    return state;
}

TerminalState& State() {
    static TerminalState state = LoadTerminal();
    return state;
}

std::string Answer(const CSession& session) {
    const std::vector<std::string> lines = session.SwitchLines("eft_answer");
    return lines.empty() ? "approve" : lines.back();
}

// The card as the log may show it: its last four digits and whether typed.
std::string CardNote(const EftRequestRecord& request) {
    char text[EftRequestRecord::kCardTextSize + 1] = {};
    request.CopyText(EftRequestRecord::kCardText, EftRequestRecord::kCardTextSize, text,
                     sizeof text);
    std::string digits;
    bool manual = false;
    for (const char* p = text[0] == 'B' ? text + 1 : text; *p != 0 && *p != '=' && *p != '^'; ++p) {
        if (*p == 'M')
            manual = true;
        else
            digits.push_back(*p);
    }
    const std::string last = digits.size() > 4 ? digits.substr(digits.size() - 4) : digits;
    WipeBytes(text, sizeof text);
    return "card " + (last.empty() ? std::string("-") : last) + (manual ? " manual" : "");
}

std::string RequestNote(const EftRequestRecord& r) {
    char auth[26] = {};
    char ref[28] = {};
    r.CopyText(EftRequestRecord::kAuthNumber, EftRequestRecord::kAuthNumberSize, auth, sizeof auth);
    r.CopyText(EftRequestRecord::kReference, EftRequestRecord::kReferenceSize, ref, sizeof ref);
    char note[400];
    std::snprintf(
        note, sizeof note,
        "op %d %s amount %.2f %.2f second %.2f bill %d employee %d mode %d auth %s ref %s "
        "flag200 %d b274 %d b275 %d b290 %d device %u",
        r.GetInt32(EftRequestRecord::kOperation), CardNote(r).c_str(),
        r.GetDouble(EftRequestRecord::kAmount), r.GetDouble(EftRequestRecord::kAmountAgain),
        r.GetDouble(EftRequestRecord::kSecondAmount), r.GetInt32(EftRequestRecord::kBillNumber),
        r.GetInt32(EftRequestRecord::kEmployee), r.GetInt32(EftRequestRecord::kPaymentMode), auth,
        ref, r.GetInt8(EftRequestRecord::kScreenFlag), r.GetUInt8(EftRequestRecord::kReceiptWanted),
        r.GetUInt8(EftRequestRecord::kConfirmed), r.GetInt8(EftRequestRecord::kDeliveryFlag),
        static_cast<unsigned>(r.GetUInt16(EftRequestRecord::kDeviceNumber)));
    return note;
}

bool SendReply(CSession& session, EftReplyRecord reply) {
    ScrambleBytes(reply.Bytes(), kReplySize);
    return session.SendSecretField(reply.Bytes(), kReplySize, {});
}

// A transaction record of the kept ones as the batch reports see it.
EftReplyRecord TransactionOf(const EftRequestRecord& request, int32_t id, int32_t station) {
    EftReplyRecord t;
    t.SetInt32(EftReplyRecord::kType, request.GetInt32(EftRequestRecord::kOperation));
    char card[100] = {};
    request.CopyText(EftRequestRecord::kCardText, EftRequestRecord::kCardTextSize, card,
                     sizeof card);
    t.SetText(EftReplyRecord::kCardText, EftReplyRecord::kCardTextSize, card);
    WipeBytes(card, sizeof card);
    t.SetDouble(EftReplyRecord::kAmount, request.GetDouble(EftRequestRecord::kAmount));
    t.SetInt32(EftReplyRecord::kBillNumber, request.GetInt32(EftRequestRecord::kBillNumber));
    t.SetInt32(EftReplyRecord::kEmployee, request.GetInt32(EftRequestRecord::kEmployee));
    t.SetInt32(EftReplyRecord::kPaymentMode, request.GetInt32(EftRequestRecord::kPaymentMode));
    char text[32];
    std::snprintf(text, sizeof text, "A%05d", id % 100000);
    t.SetText(EftReplyRecord::kAuthNumber, EftReplyRecord::kAuthNumberSize, text);
    t.SetInt32(EftReplyRecord::kRequestId, id);
    std::snprintf(text, sizeof text, "R%d", id);
    t.SetText(EftReplyRecord::kReference, EftReplyRecord::kReferenceSize, text);
    t.SetInt32(EftReplyRecord::kWorkstation, station);
    return t;
}

const EftReplyRecord* FindApproved(int32_t id, const char* reference);

// The transaction kept for an approved request. A completion keeps the
// pre-authorised amount and, apart, the amount it completed.
EftReplyRecord KeptTransaction(const CSession& session, const EftRequestRecord& request,
                               int32_t id) {
    EftReplyRecord t = TransactionOf(request, id, session.Station());
    if (request.GetInt32(EftRequestRecord::kOperation) == 5) {
        char ref[28] = {};
        request.CopyText(EftRequestRecord::kReference, EftRequestRecord::kReferenceSize, ref,
                         sizeof ref);
        const EftReplyRecord* preAuth = FindApproved(std::atoi(ref), nullptr);
        if (preAuth != nullptr)
            t.SetDouble(EftReplyRecord::kAmount, preAuth->GetDouble(EftReplyRecord::kAmount));
        t.SetDouble(EftReplyRecord::kCompletedAmount, request.GetDouble(EftRequestRecord::kAmount));
    }
    const int64_t type = session.Switch("eft_store_type", 0);
    if (type != 0)
        t.SetInt32(EftReplyRecord::kType, static_cast<int32_t>(type));
    if (session.Switch("eft_store_pospad", 0) != 0)
        t.SetUInt8(EftReplyRecord::kPosPad, 1);
    return t;
}

// An approved completion leaves the pre-authorisation it names (its
// reference is the pre-authorisation's id) completed for that amount: it is
// no longer listed among the incomplete ones.
void MarkPreAuthCompleted(TerminalState& state, const EftRequestRecord& completion) {
    char ref[28] = {};
    completion.CopyText(EftRequestRecord::kReference, EftRequestRecord::kReferenceSize, ref,
                        sizeof ref);
    const int16_t id = static_cast<int16_t>(std::atoi(ref));
    for (EftReplyRecord& t : state.approved) {
        const int32_t type = t.GetType();
        if ((type == 4 || type == 6) && static_cast<int16_t>(t.GetRequestId()) == id) {
            t.SetDouble(EftReplyRecord::kCompletedAmount,
                        completion.GetDouble(EftRequestRecord::kAmount));
            return;
        }
    }
}

// The final answer to a request, with what it attaches.
bool SendFinal(CSession& session, const EftRequestRecord& request, int32_t id) {
    TerminalState& state = State();
    const int32_t op = request.GetInt32(EftRequestRecord::kOperation);
    const std::string answer = Answer(session);
    EftReplyRecord reply;
    reply.SetInt32(EftReplyRecord::kType, op);
    reply.SetInt32(EftReplyRecord::kRequestId, id);
    reply.SetInt32(EftReplyRecord::kBillNumber, request.GetInt32(EftRequestRecord::kBillNumber));
    reply.SetInt32(EftReplyRecord::kPaymentMode, request.GetInt32(EftRequestRecord::kPaymentMode));
    reply.SetDouble(EftReplyRecord::kAmount, request.GetDouble(EftRequestRecord::kAmount));
    reply.SetInt16(EftReplyRecord::kStatus, 1);
    reply.SetInt8(EftReplyRecord::kTerminalMode,
                  static_cast<int8_t>(session.Switch("eft_terminal_mode", 0)));
    reply.SetUInt16(EftReplyRecord::kTerminalNumber,
                    request.GetUInt16(EftRequestRecord::kDeviceNumber));
    const int64_t question = session.Switch("eft_question", 0);
    std::string message = "APPROUVE";
    const int64_t length = session.Switch("eft_message_length", -1);
    if (length >= 0)
        message = std::string(static_cast<size_t>(length > 120 ? 120 : length), 'A');
    if (question == -4 && request.GetUInt8(EftRequestRecord::kConfirmed) == 0) {
        reply.SetInt16(EftReplyRecord::kStatus, -4);
        message = "Confirmer?";
    } else if (question == -5 && !state.questionAsked) {
        state.questionAsked = true;
        reply.SetInt16(EftReplyRecord::kStatus, -5);
        message = "Continuer?";
    } else if (op == 49 && session.Switch("eft_close_question", 0) != 0 && !state.closeAsked) {
        state.closeAsked = true;
        reply.SetInt32(EftReplyRecord::kType, 49);
        reply.SetInt16(EftReplyRecord::kStatus, -5);
        message = "Fermer le lot?";
    } else if (answer == "decline") {
        reply.SetUInt8(EftReplyRecord::kRefused, 1);
        reply.SetInt16(EftReplyRecord::kStatus, -3);
        if (length < 0)
            message = "REFUSE";
    } else if (answer == "message" || length >= 0) {
        reply.SetInt16(EftReplyRecord::kStatus, -3);
    }
    // A message may run past its field, as a careless terminal's does.
    std::memcpy(reply.Bytes() + EftReplyRecord::kMessage, message.c_str(), message.size());

    // What is attached: receipt text, a record list, a balance block.
    std::vector<uint8_t> attachment;
    int32_t size = 0;
    const int16_t status = reply.GetInt16(EftReplyRecord::kStatus);
    const int32_t type = reply.GetInt32(EftReplyRecord::kType);
    const int64_t records =
        session.Switch("eft_batch_records", static_cast<int64_t>(state.approved.size()));
    auto addRecords = [&](int64_t n) {
        for (int64_t i = 0; i < n && !state.approved.empty(); ++i) {
            const EftReplyRecord& t =
                state.approved[static_cast<size_t>(i) % state.approved.size()];
            attachment.insert(attachment.end(), t.Bytes(), t.Bytes() + kReplySize);
        }
        return static_cast<int32_t>(state.approved.empty() ? 0 : n);
    };
    if (status == -5 && type == 49) {
        EftBalanceSummary block;
        block.SetInt32(EftBalanceSummary::kCreditPurchases, 1);
        block.SetDouble(EftBalanceSummary::kCreditPurchases + 4, 10.0);
        attachment.assign(block.Bytes(), block.Bytes() + 100);
        size = 100;
    } else if (status != -4 && status != -5 && reply.GetUInt8(EftReplyRecord::kRefused) == 0) {
        if (op == 42) {
            reply.SetInt32(EftReplyRecord::kType, 42);
            size = addRecords(records);
        } else if (op == 41 || op == 49) {
            EftBalanceSummary block;
            int32_t count = 0;
            double total = 0;
            for (const EftReplyRecord& t : state.approved) {
                ++count;
                total += t.GetCountedAmount();
            }
            block.SetInt32(EftBalanceSummary::kCreditPurchases, count);
            block.SetDouble(EftBalanceSummary::kCreditPurchases + 4, total);
            block.SetInt32(EftBalanceSummary::kTotal, count);
            block.SetDouble(EftBalanceSummary::kTotal + 4, total);
            attachment.assign(block.Bytes(), block.Bytes() + 100);
            if (op == 49) {
                reply.SetInt32(EftReplyRecord::kType, 43);
                size = addRecords(records);
                reply.SetText(EftReplyRecord::kClosingText, EftReplyRecord::kClosingTextSize,
                              "LOT FERME");
                state.approved.clear();
                SaveApproved(state);
            } else {
                size = 100;
            }
        } else {
            const int64_t receipt = session.Switch("eft_receipt", 0);
            for (int64_t i = 0; i < receipt; ++i)
                attachment.push_back(static_cast<uint8_t>('a' + i % 26));
            size = static_cast<int32_t>(receipt);
        }
    }
    const int64_t forced = session.Switch("eft_attach_size", -2);
    if (forced != -2)
        size = static_cast<int32_t>(forced);
    if (!attachment.empty() || forced != -2) {
        reply.SetInt32(EftReplyRecord::kAttachmentPresent, 1);
        reply.SetInt32(EftReplyRecord::kAttachmentSize, size);
    }
    if (answer == "mac") {
        reply.SetInt32(EftReplyRecord::kRequestId, 0);
        reply.SetInt32(EftReplyRecord::kType, EftReplyRecord::kTypeMacFailed);
        reply.SetUInt8(EftReplyRecord::kPosPad, 1);
    }
    if (status != -4 && status != -5 && reply.GetUInt8(EftReplyRecord::kRefused) == 0 && op >= 1 &&
        op <= 6) {
        state.approved.push_back(KeptTransaction(session, request, id));
        if (op == 5)
            MarkPreAuthCompleted(state, request);
        SaveApproved(state);
    }
    if (op == 14) {
        for (size_t i = 0; i < state.approved.size(); ++i) {
            char ref[28] = {};
            request.CopyText(EftRequestRecord::kReference, EftRequestRecord::kReferenceSize, ref,
                             sizeof ref);
            if (std::to_string(state.approved[i].GetRequestId() & 0xFFFF) == ref ||
                std::to_string(static_cast<int16_t>(state.approved[i].GetRequestId())) == ref) {
                state.approved.erase(state.approved.begin() + static_cast<long>(i));
                SaveApproved(state);
                break;
            }
        }
    }
    if (!SendReply(session, reply))
        return false;
    // The attachment follows only when the terminal will read it: a final
    // status and a size it accepts for the type.
    if (attachment.empty() && forced == -2)
        return true;
    const int32_t finalType = reply.GetInt32(EftReplyRecord::kType);
    int32_t bytes = 0;
    if (finalType == 42 && size >= 1 && size <= 1000)
        bytes = size * kReplySize;
    else if (finalType == 43 && size >= 0 && size <= 1000)
        bytes = size * kReplySize + 100;
    else if (finalType != 42 && finalType != 43 && size >= 1 && size <= 99999)
        bytes = size;
    attachment.resize(static_cast<size_t>(bytes), 0);
    return bytes == 0 || session.SendField(attachment.data(), bytes);
}

bool Respond(CSession& session, int32_t id) {
    TerminalState& state = State();
    auto it = state.pending.find(id);
    if (it == state.pending.end()) {
        EftReplyRecord unknown;
        unknown.SetInt16(EftReplyRecord::kStatus, 1);
        unknown.SetUInt8(EftReplyRecord::kRefused, 1);
        unknown.SetInt32(EftReplyRecord::kRequestId, id);
        return SendReply(session, unknown);
    }
    Pending& p = it->second;
    if (p.pollsLeft != 0 && session.Switch("eft_finish", 0) == 0) {
        if (p.pollsLeft > 0) {
            --p.pollsLeft;
            SavePending(id, p);
        }
        EftReplyRecord running;
        running.SetInt32(EftReplyRecord::kRequestId, id);
        // A forced size also marks a running reply as attaching, though
        // nothing follows it: the terminal reads attachments only when final.
        const int64_t forced = session.Switch("eft_attach_size", -2);
        if (forced != -2) {
            running.SetInt32(EftReplyRecord::kAttachmentPresent, 1);
            running.SetInt32(EftReplyRecord::kAttachmentSize, static_cast<int32_t>(forced));
        }
        return SendReply(session, running);
    }
    const EftRequestRecord request = p.request;
    state.pending.erase(it);
    serverstore::Erase(kPendingTopic, id);
    return SendFinal(session, request, id);
}

const EftReplyRecord* FindApproved(int32_t id, const char* reference) {
    for (const EftReplyRecord& t : State().approved) {
        char ref[27] = {};
        t.CopyReference(ref, sizeof ref);
        if (reference != nullptr
                ? std::strcmp(ref, reference) == 0
                : static_cast<int16_t>(t.GetRequestId()) == static_cast<int16_t>(id))
            return &t;
    }
    return nullptr;
}

bool SendStored(CSession& session, const EftReplyRecord* found) {
    const int32_t flag = found != nullptr ? 1 : 0;
    EftReplyRecord record;
    if (found != nullptr)
        record = *found;
    ScrambleBytes(record.Bytes(), kReplySize);
    return session.SendField(&flag, 4) && session.SendSecretField(record.Bytes(), kReplySize, {});
}

} // namespace

// In: the 291-byte request, scrambled. Out: the reply, then its attachment.
bool HandleEftQuery(CSession& session) {
    EftRequestRecord request;
    if (!session.ReceiveSecretField(request.Bytes(), EftRequestRecord::kSize, kCardRange))
        return false;
    UnscrambleBytes(request.Bytes(), EftRequestRecord::kSize);
    TerminalState& state = State();
    if (state.nextId == 0)
        state.nextId = static_cast<int32_t>(session.Switch("eft_first_id", 1));
    const int32_t id = state.nextId++;
    serverstore::SetNumber("eft-next-id", state.nextId);
    session.Note(RequestNote(request) + " id " + std::to_string(id));
    if (Answer(session) == "noid") {
        EftReplyRecord reply;
        reply.SetInt16(EftReplyRecord::kStatus, 1);
        return SendReply(session, reply);
    }
    Pending p;
    p.request = request;
    p.pollsLeft = session.Switch("eft_polls", 0);
    state.pending[id] = p;
    SavePending(id, p);
    return Respond(session, id);
}

// In: the int32 request id. Out: the reply, then its attachment.
bool HandleEftResult(CSession& session) {
    int32_t id = 0;
    if (!session.ReceiveField(&id, 4))
        return false;
    session.Note("poll " + std::to_string(id));
    // "eft_forget 1": the terminal lost its pending transactions, as after
    // a restart, and answers every poll as for an id it never gave.
    if (session.Switch("eft_forget", 0) != 0)
        State().pending.clear();
    return Respond(session, id);
}

// In: int32 transaction id. Out: int32 found, the stored transaction.
bool HandleEftTrx(CSession& session) {
    int32_t id = 0;
    if (!session.ReceiveField(&id, 4))
        return false;
    const EftReplyRecord* found = FindApproved(id, nullptr);
    session.Note("trx " + std::to_string(id) + (found != nullptr ? " found" : " missing"));
    return SendStored(session, found);
}

// In: reference (25). Out: int32 found, the pre-authorisation (always both).
bool HandleEftPreAuth(CSession& session) {
    char ref[26] = {};
    if (!session.ReceiveField(ref, 25))
        return false;
    const EftReplyRecord* found = FindApproved(0, ref);
    session.Note(std::string("ref ") + ref + (found != nullptr ? " found" : " missing"));
    return SendStored(session, found);
}

// In: reference (25). Out: the 120-byte record; transaction id -1 when not found.
bool HandleEftPreAuthSimple(CSession& session) {
    char ref[26] = {};
    if (!session.ReceiveField(ref, 25))
        return false;
    const EftReplyRecord* found = FindApproved(0, ref);
    EftPreAuthRecord record;
    record.SetInt16(EftPreAuthRecord::kTransactionId, -1);
    if (found != nullptr) {
        record.SetUInt8(EftPreAuthRecord::kEmployee,
                        static_cast<uint8_t>(found->GetInt32(EftReplyRecord::kEmployee)));
        record.SetUInt8(EftPreAuthRecord::kWorkstation,
                        static_cast<uint8_t>(found->GetInt32(EftReplyRecord::kWorkstation)));
        record.SetFloat(EftPreAuthRecord::kAmount,
                        static_cast<float>(found->GetDouble(EftReplyRecord::kAmount)));
        record.SetInt32(EftPreAuthRecord::kBillNumber,
                        found->GetInt32(EftReplyRecord::kBillNumber));
        record.SetText(EftPreAuthRecord::kReference, EftPreAuthRecord::kReferenceSize, ref);
        record.SetInt16(EftPreAuthRecord::kTransactionId,
                        static_cast<int16_t>(found->GetRequestId()));
    }
    session.Note(std::string("ref ") + ref + (found != nullptr ? " found" : " missing"));
    return session.SendField(record.Bytes(), EftPreAuthRecord::kSize);
}

// Header a = employee filter (-99 all). Out: int32 count, 60,000 bytes of
// 60-byte records of the kept pre-authorisations not completed.
bool HandleEftIncomplete(CSession& session) {
    std::vector<uint8_t> block(60000, 0);
    int32_t count = 0;
    for (const EftReplyRecord& t : State().approved) {
        const int32_t type = t.GetType();
        const int32_t employee = t.GetInt32(EftReplyRecord::kEmployee);
        if ((type != 4 && type != 6) || t.GetDouble(EftReplyRecord::kCompletedAmount) > 0 ||
            (session.A() != -99 && employee != session.A()) || count >= 1000)
            continue;
        EftPreAuthRecord r;
        r.SetUInt8(EftPreAuthRecord::kEmployee, static_cast<uint8_t>(employee));
        r.SetUInt8(EftPreAuthRecord::kWorkstation,
                   static_cast<uint8_t>(t.GetInt32(EftReplyRecord::kWorkstation)));
        char text[27] = {};
        t.CopyAuthNumber(text, sizeof text);
        r.SetText(EftPreAuthRecord::kAuthNumber, EftPreAuthRecord::kAuthNumberSize, text);
        r.SetFloat(EftPreAuthRecord::kAmount,
                   static_cast<float>(t.GetDouble(EftReplyRecord::kAmount)));
        r.SetInt32(EftPreAuthRecord::kBillNumber, t.GetInt32(EftReplyRecord::kBillNumber));
        t.CopyReference(text, sizeof text);
        r.SetText(EftPreAuthRecord::kReference, EftPreAuthRecord::kReferenceSize, text);
        std::memcpy(block.data() + static_cast<size_t>(count) * 60, r.Bytes(), 60);
        ++count;
    }
    count = static_cast<int32_t>(session.Switch("eft_incomplete_count", count));
    session.Note("filter " + std::to_string(session.A()) + " count " + std::to_string(count));
    return session.SendField(&count, 4) && session.SendField(block.data(), 60000);
}

// In: int32 bill number. Out: int32 lock result (eft_lock, else the bill's
// table 100 + bill % 100).
bool HandleLockBillTable(CSession& session) {
    int32_t bill = 0;
    if (!session.ReceiveField(&bill, 4))
        return false;
    const int32_t result = static_cast<int32_t>(session.Switch("eft_lock", 100 + bill % 100));
    session.Note("bill " + std::to_string(bill) + " lock " + std::to_string(result));
    return session.SendField(&result, 4);
}

// In: bill, old id, new id (int32), amount (double), payment mode. Out: nothing.
bool HandleEftChangeInvoice(CSession& session) {
    int32_t bill = 0, oldId = 0, newId = 0, mode = 0;
    double amount = 0;
    if (!session.ReceiveField(&bill, 4) || !session.ReceiveField(&oldId, 4) ||
        !session.ReceiveField(&newId, 4) || !session.ReceiveField(&amount, 8) ||
        !session.ReceiveField(&mode, 4))
        return false;
    char note[160];
    std::snprintf(note, sizeof note, "bill %d old %d new %d amount %.2f mode %d", bill, oldId,
                  newId, amount, mode);
    session.Note(note);
    return true;
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kEftSwitches[] = {
    {"eft_answer", "approve|decline|message|noid|mac", "the payment terminal's final answer"},
    {"eft_polls", "N",
     "polls before the final answer (-1 never); every request still running answers its final "
     "answer at its next poll"},
    {"eft_finish", "1", nullptr},
    {"eft_question", "-4|-5", "asks a confirmation / to continue / before a batch close"},
    {"eft_close_question", "[1]", nullptr},
    {"eft_receipt", "N", "receipt bytes attached; the message's length; the attachment size field"},
    {"eft_message_length", "N", nullptr},
    {"eft_attach_size", "N", nullptr},
    {"eft_first_id", "N", "the first transaction id; the terminal mode; LOCKFACTURETABLE's answer"},
    {"eft_terminal_mode", "N", nullptr},
    {"eft_lock", "N", nullptr},
    {"eft_batch_records", "N", "records of a batch report; GETEFTINCOMPLETETRX's count"},
    {"eft_incomplete_count", "N", nullptr},
    {"eft_store_type", "N", "the type / POS-pad flag of the transactions kept"},
    {"eft_store_pospad", "1", nullptr},
    {"eft_forget", "1", "polls answered as for an unknown id"},
};
const CSwitchRegistration kEftSwitchesRegistration("CmdEft", kEftSwitches);
