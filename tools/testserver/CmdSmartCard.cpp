// The smart-card interface as the test server plays it, over the sample card
// table: activation, payment (declined when the card holds too little),
// refund, load and unload, balances, re-print, fidelity accumulation, status
// and voids. "SMARTCARDCHARGEQUERY" takes a scrambled request and answers a
// scrambled reply; "GETSMARTCARDCHARGERESULT" polls it. Approved transactions
// are kept for "GETSMARTCARDCHARGETRX" and the voids; they, the requests
// still polling and the cards' balances live in the durable store, with the
// activations and loads that no paid-in recorded yet: a retry of one (the
// same card, amount and station) is approved without being applied again.
// Control lines: sc_answer approve|decline|noid; sc_polls N (-1 never
// final); sc_question -4|-5; sc_status N (the final status); sc_receipt N
// (receipt bytes); sc_text_length N (the length field, whatever is sent);
// sc_first_id N; sc_card_answer 0|1; sc_balance_present 0|1; sc_partial
// AMOUNT (a payment approved for at most that); sc_trx_missing;
// sc_store_mode N (the payment mode kept with approved transactions);
// sc_finish 1 (a request still running answers at its next poll);
// sc_forget 1 (polls answered as for an unknown id).
#include "Commands.h"
#include "Session.h"
#include "SmartCardLoads.h"
#include "Store.h"

#include "base/DataFiles.h"
#include "payments/SmartCardRecords.h"
#include "sampledata/SampleCards.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Request = SmartCardRequestRecord;
using Reply = SmartCardReplyRecord;
constexpr int32_t kReplySize = Reply::kSize;
const std::vector<CSession::SecretRange> kRequestCard = {
    {static_cast<int32_t>(Request::kCardText), static_cast<int32_t>(Request::kCardTextSize)}};
const std::vector<CSession::SecretRange> kReplyCard = {
    {static_cast<int32_t>(Reply::kCardText), static_cast<int32_t>(Reply::kCardTextSize)}};

struct Card {
    std::string number;
    int32_t kind = 0;
    bool activated = false;
    double gift = 0;
    double points = 0;
};

struct Pending {
    Request request;
    int64_t pollsLeft = 0;
};

// An approved activation or load that no recorded paid-in holds yet.
struct OpenLoad {
    int32_t op = 0;
    int32_t card = 0;
    int64_t cents = 0;
    int32_t station = 0;
};

struct InterfaceState {
    bool loaded = false;
    std::vector<Card> cards;
    int32_t nextId = 0;
    std::map<int32_t, Pending> pending;
    std::map<int32_t, Reply> approved;
    std::map<int32_t, OpenLoad> openLoads;
    bool questionAsked = false;
};

void LoadState(InterfaceState& state);

InterfaceState& State() {
    static InterfaceState state;
    if (!state.loaded) {
        state.loaded = true;
        for (const SampleCard& c : kSampleCards)
            state.cards.push_back({c.number, c.kind, c.activated, c.giftBalance, c.fidelityPoints});
        LoadState(state);
    }
    return state;
}

// ----- The durable store: the cards' balances, the transactions approved
// and pending, and the next id. A card travels there as its place in the
// sample's card table, its text with the last four digits only.

static_assert(Request::kCardTextSize == Reply::kCardTextSize);

struct StoredBalance {
    uint8_t activated = 0;
    double gift = 0;
    double points = 0;
};

// The place of the card a text names in the card table, -1 for none.
int32_t CardIndexOf(const uint8_t* text, size_t size) {
    std::string digits;
    for (size_t i = 0; i < size && text[i] != 0 && text[i] != '='; ++i)
        if (text[i] >= '0' && text[i] <= '9')
            digits.push_back(static_cast<char>(text[i]));
    const std::vector<Card>& cards = State().cards;
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].number == digits)
            return static_cast<int32_t>(i);
    return -1;
}

// A record's bytes for the store: the card text cut to its last four
// digits, the card's place behind them.
serverstore::Bytes StoredForm(const uint8_t* bytes, size_t size, size_t cardAt) {
    serverstore::Bytes out(bytes, bytes + size);
    const int32_t index = CardIndexOf(bytes + cardAt, Request::kCardTextSize);
    uint8_t* text = out.data() + cardAt;
    size_t end = 0;
    while (end < Request::kCardTextSize && text[end] != 0 && text[end] != '=')
        ++end;
    int32_t keep = 4;
    for (size_t i = end; i-- > 0;)
        if (text[i] >= '0' && text[i] <= '9' && keep-- <= 0)
            text[i] = '*';
    WipeBytes(text + end, Request::kCardTextSize - end);
    const serverstore::Bytes place = serverstore::BytesOf(index);
    out.insert(out.end(), place.begin(), place.end());
    return out;
}

// The record back from the store, its card text the card's number again.
bool FromStoredForm(const serverstore::Bytes& stored, uint8_t* bytes, size_t size, size_t cardAt) {
    if (stored.size() < size + sizeof(int32_t))
        return false;
    std::memcpy(bytes, stored.data(), size);
    int32_t index = -1;
    std::memcpy(&index, stored.data() + size, sizeof index);
    const std::vector<Card>& cards = State().cards;
    if (index >= 0 && static_cast<size_t>(index) < cards.size()) {
        WipeBytes(bytes + cardAt, Request::kCardTextSize);
        std::memcpy(
            bytes + cardAt, cards[static_cast<size_t>(index)].number.data(),
            std::min(cards[static_cast<size_t>(index)].number.size(), Request::kCardTextSize - 1));
    }
    return true;
}

void SaveState() {
    const InterfaceState& state = State();
    for (size_t i = 0; i < state.cards.size(); ++i) {
        const StoredBalance balance{static_cast<uint8_t>(state.cards[i].activated ? 1 : 0),
                                    state.cards[i].gift, state.cards[i].points};
        serverstore::Put("sc-cards", static_cast<int64_t>(i), serverstore::BytesOf(balance));
    }
    serverstore::EraseAll("sc-approved");
    for (const auto& [id, reply] : state.approved)
        serverstore::Put("sc-approved", id,
                         StoredForm(reply.Bytes(), kReplySize, Reply::kCardText));
    serverstore::EraseAll("sc-pending");
    for (const auto& [id, pending] : state.pending) {
        serverstore::Bytes bytes =
            StoredForm(pending.request.Bytes(), Request::kSize, Request::kCardText);
        const serverstore::Bytes polls = serverstore::BytesOf(pending.pollsLeft);
        bytes.insert(bytes.end(), polls.begin(), polls.end());
        serverstore::Put("sc-pending", id, bytes);
    }
    serverstore::EraseAll("sc-open-loads");
    for (const auto& [id, load] : state.openLoads)
        serverstore::Put("sc-open-loads", id, serverstore::BytesOf(load));
    serverstore::SetNumber("sc-next-id", state.nextId);
}

void LoadState(InterfaceState& state) {
    serverstore::Rows rows;
    if (!serverstore::Load("sc-cards", &rows)) {
        serverstore::Seed("sc-cards", {});
        serverstore::Seed("sc-approved", {});
        serverstore::Seed("sc-pending", {});
        serverstore::Seed("sc-open-loads", {});
        return;
    }
    for (const auto& [index, bytes] : rows) {
        if (index < 0 || static_cast<size_t>(index) >= state.cards.size() ||
            bytes.size() != sizeof(StoredBalance))
            continue;
        StoredBalance balance;
        std::memcpy(&balance, bytes.data(), sizeof balance);
        Card& card = state.cards[static_cast<size_t>(index)];
        card.activated = balance.activated != 0;
        card.gift = balance.gift;
        card.points = balance.points;
    }
    serverstore::Load("sc-approved", &rows);
    for (const auto& [id, bytes] : rows)
        FromStoredForm(bytes, state.approved[static_cast<int32_t>(id)].Bytes(), kReplySize,
                       Reply::kCardText);
    serverstore::Load("sc-pending", &rows);
    for (const auto& [id, bytes] : rows) {
        Pending& p = state.pending[static_cast<int32_t>(id)];
        if (FromStoredForm(bytes, p.request.Bytes(), Request::kSize, Request::kCardText) &&
            bytes.size() == Request::kSize + sizeof(int32_t) + sizeof(int64_t))
            std::memcpy(&p.pollsLeft, bytes.data() + Request::kSize + sizeof(int32_t),
                        sizeof p.pollsLeft);
    }
    serverstore::Load("sc-open-loads", &rows);
    for (const auto& [id, bytes] : rows)
        if (bytes.size() == sizeof(OpenLoad))
            std::memcpy(&state.openLoads[static_cast<int32_t>(id)], bytes.data(), sizeof(OpenLoad));
    state.nextId = static_cast<int32_t>(serverstore::Number("sc-next-id", 0));
}

// The digits of a card text: without the typed-entry letter, up to an
// expiry separator.
std::string DigitsOf(const Request& request) {
    char text[Request::kCardTextSize + 1] = {};
    request.CopyText(Request::kCardText, Request::kCardTextSize, text, sizeof text);
    std::string digits;
    for (const char* p = text; *p != 0 && *p != '='; ++p)
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    WipeBytes(text, sizeof text);
    return digits;
}

// The card as the log may show it: its last four digits and whether typed.
std::string CardNote(const Request& request) {
    const std::string digits = DigitsOf(request);
    const bool manual = request.GetUInt8(Request::kCardText) == 'M';
    const std::string last = digits.size() > 4 ? digits.substr(digits.size() - 4) : digits;
    return "card " + (last.empty() ? std::string("-") : last) + (manual ? " manual" : "");
}

std::string RequestNote(const Request& r) {
    char ref[Request::kReferenceSize + 1] = {};
    r.CopyText(Request::kReference, Request::kReferenceSize, ref, sizeof ref);
    const int32_t count = r.GetInt16(Request::kItemCount);
    char note[300];
    std::snprintf(note, sizeof note,
                  "op %d %s amount %.2f bill %d employee %d mode %d ref %s b204 %d b205 %d "
                  "b210 %d items %d",
                  r.GetOperation(), CardNote(r).c_str(), r.GetDouble(Request::kAmount),
                  r.GetInt32(Request::kBillNumber), r.GetInt32(Request::kEmployee),
                  r.GetInt32(Request::kPaymentMode), ref, r.GetUInt8(Request::kReceiptWanted),
                  r.GetUInt8(Request::kConfirmed), r.GetUInt8(Request::kQuiet), count);
    std::string out = note;
    for (int32_t i = 0; i < count && i < Request::kMaxItems && i < 5; ++i) {
        std::snprintf(note, sizeof note, " %d:%.2f:%.2f", r.GetItem(i), r.GetQuantity(i),
                      r.GetLineAmount(i));
        out += note;
    }
    return out;
}

bool SendReply(CSession& session, Reply reply) {
    ScrambleBytes(reply.Bytes(), kReplySize);
    return session.SendSecretField(reply.Bytes(), kReplySize, kReplyCard);
}

Card* FindCard(const std::string& digits) {
    for (Card& c : State().cards)
        if (c.number == digits)
            return &c;
    return nullptr;
}

OpenLoad OpenLoadOf(const Request& request, const Card& card, int32_t station) {
    OpenLoad load;
    load.op = request.GetOperation();
    load.card = static_cast<int32_t>(&card - State().cards.data());
    load.cents = std::llround(request.GetDouble(Request::kAmount) * 100);
    load.station = station;
    return load;
}

// A retry of an activation or load that no paid-in recorded (the same card,
// amount and station, after a break before "AJOUTEFACTURE"): the earlier
// transaction gives way to the retry's, and the card keeps what it gave.
bool TakeOpenLoad(const OpenLoad& retry) {
    InterfaceState& state = State();
    for (auto it = state.openLoads.begin(); it != state.openLoads.end(); ++it) {
        const OpenLoad& l = it->second;
        if (l.op == retry.op && l.card == retry.card && l.cents == retry.cents &&
            l.station == retry.station) {
            state.approved.erase(it->first);
            state.openLoads.erase(it);
            return true;
        }
    }
    return false;
}

// What a void gives back to the card: the stored transaction's effect undone.
void Undo(const Reply& stored) {
    char text[Reply::kCardTextSize + 1] = {};
    stored.CopyText(Reply::kCardText, Reply::kCardTextSize, text, sizeof text);
    std::string digits;
    for (const char* p = text; *p != 0 && *p != '='; ++p)
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    WipeBytes(text, sizeof text);
    Card* card = FindCard(digits);
    if (card == nullptr)
        return;
    const double amount = stored.GetDouble(Reply::kAmount);
    switch (stored.GetOperation()) {
    case 2:
        card->activated = false;
        card->gift -= amount;
        break;
    case 3:
        card->gift += amount;
        break;
    case 4:
    case 5:
        card->gift -= amount;
        break;
    case 103:
        card->points += amount;
        break;
    case 104:
        card->points -= amount;
        break;
    case 106:
        card->points -= stored.GetInt32(Reply::kAccumulation);
        break;
    default:
        break;
    }
}

// Runs the operation on the card table: false with a message when declined.
bool Apply(CSession& session, const Request& request, Reply& reply, std::string& message,
           int32_t id) {
    const int32_t op = request.GetOperation();
    const double amount = request.GetDouble(Request::kAmount);
    char text[160];
    if (op == 1 || op == 101) {
        message = op == 1 ? "Interface cartes cadeaux OK" : "Interface fidelite OK";
        return true;
    }
    if (op == 9) {
        message = "Reimpression";
        return true;
    }
    if (op == 7 || op == 107) {
        char ref[Request::kReferenceSize + 1] = {};
        request.CopyText(Request::kReference, Request::kReferenceSize, ref, sizeof ref);
        const int16_t id = static_cast<int16_t>(std::atoi(ref));
        for (auto it = State().approved.begin(); it != State().approved.end(); ++it) {
            if (static_cast<int16_t>(it->first) == id) {
                Undo(it->second);
                State().approved.erase(it);
                message = "Annulation acceptee";
                return true;
            }
        }
        message = "Transaction inconnue";
        return false;
    }
    Card* card = FindCard(DigitsOf(request));
    if (card == nullptr) {
        message = "Carte inconnue";
        return false;
    }
    const bool fidelity = op > 100;
    if (op == 2 || op == 5) {
        const OpenLoad load = OpenLoadOf(request, *card, session.Station());
        const bool retried = TakeOpenLoad(load);
        State().openLoads[id] = load;
        if (retried) {
            std::snprintf(text, sizeof text, "Approuve. Solde: %.2f", card->gift);
            message = text;
            return true;
        }
    }
    switch (op) {
    case 2:
    case 102:
        if (card->activated) {
            message = "Carte deja active";
            return false;
        }
        card->activated = true;
        card->gift += amount;
        break;
    case 3:
    case 103: {
        double& held = fidelity ? card->points : card->gift;
        double taken = amount;
        const std::vector<std::string> partial = session.SwitchLines("sc_partial");
        if (!partial.empty() && std::atof(partial.back().c_str()) < taken)
            taken = std::atof(partial.back().c_str());
        if (!card->activated || held < taken) {
            message = "Solde insuffisant";
            return false;
        }
        held -= taken;
        reply.SetDouble(Reply::kAmount, taken);
        break;
    }
    case 4:
    case 104:
        (fidelity ? card->points : card->gift) += amount;
        break;
    case 5:
        card->gift += amount;
        break;
    case 6:
        if (card->gift < amount) {
            message = "Solde insuffisant";
            return false;
        }
        card->gift -= amount;
        break;
    case 106: {
        const int32_t earned = static_cast<int32_t>(amount);
        card->points += earned;
        reply.SetInt32(Reply::kAccumulation, earned);
        break;
    }
    default:
        break;
    }
    if (op == 8 || op == 105) {
        const uint8_t present = static_cast<uint8_t>(session.Switch("sc_balance_present", 1));
        reply.SetUInt8(op == 8 ? Reply::kGiftPresent : Reply::kFidelityPresent, present);
        reply.SetDouble(op == 8 ? Reply::kGiftBalance : Reply::kFidelityBalance,
                        op == 8 ? card->gift : card->points);
        std::snprintf(text, sizeof text, op == 8 ? "Solde: %.2f" : "Points: %.0f",
                      op == 8 ? card->gift : card->points);
        message = text;
        return true;
    }
    std::snprintf(text, sizeof text, "Approuve. Solde: %.2f", fidelity ? card->points : card->gift);
    message = text;
    return true;
}

bool SendFinal(CSession& session, const Request& request, int32_t id) {
    InterfaceState& state = State();
    const int32_t op = request.GetOperation();
    Reply reply;
    reply.SetInt32(Reply::kOperation, op);
    reply.SetInt32(Reply::kRequestId, id);
    char card[Reply::kCardTextSize + 1] = {};
    request.CopyText(Request::kCardText, Request::kCardTextSize, card, sizeof card);
    reply.SetText(Reply::kCardText, Reply::kCardTextSize, card);
    WipeBytes(card, sizeof card);
    reply.SetDouble(Reply::kAmount, request.GetDouble(Request::kAmount));
    reply.SetInt32(Reply::kBillNumber, request.GetInt32(Request::kBillNumber));
    reply.SetInt32(Reply::kEmployee, request.GetInt32(Request::kEmployee));
    reply.SetInt32(Reply::kPaymentMode, request.GetInt32(Request::kPaymentMode));

    const int64_t question = session.Switch("sc_question", 0);
    std::string message;
    bool approved = false;
    if (question == -4 && request.GetUInt8(Request::kConfirmed) == 0) {
        reply.SetInt16(Reply::kStatus, -4);
        message = "Confirmer?";
    } else if (question == -5 && !state.questionAsked) {
        state.questionAsked = true;
        reply.SetInt16(Reply::kStatus, -5);
        message = "Continuer?";
    } else {
        const std::vector<std::string> answer = session.SwitchLines("sc_answer");
        const bool decline = !answer.empty() && answer.back() == "decline";
        approved = !decline && Apply(session, request, reply, message, id);
        if (!approved)
            state.openLoads.erase(id);
        if (decline)
            message = "Refuse";
        reply.SetUInt8(Reply::kDeclined, approved ? 0 : 1);
        // A balance answer says whether the card itself answered.
        if (op == 8 || op == 105)
            reply.SetUInt8(Reply::kCardAnswer,
                           static_cast<uint8_t>(session.Switch("sc_card_answer", 1)));
        // Status and balance answers show their message; the others end
        // without one unless declined.
        const bool shows = !approved || op == 1 || op == 101 || op == 8 || op == 105;
        reply.SetInt16(Reply::kStatus,
                       static_cast<int16_t>(session.Switch("sc_status", shows ? -3 : 1)));
    }
    reply.SetText(Reply::kMessage, Reply::kMessageSize, message.c_str());

    // The receipt text of a finished transaction.
    std::string receipt;
    const int16_t status = reply.GetStatus();
    if (status != -4 && status != -5 && approved) {
        const int64_t bytes = session.Switch("sc_receipt", -1);
        if (bytes >= 0) {
            for (int64_t i = 0; i < bytes; ++i)
                receipt.push_back(static_cast<char>('a' + i % 26));
        } else if (op == 3 || op == 4 || op == 9 || op == 103 || op == 104) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "[CENTER]CARTE CADEAU[CR][LF]TRANSACTION %d[CR][LF]MONTANT %.2f[CR][LF]",
                          id, reply.GetDouble(Reply::kAmount));
            receipt = line;
        }
    }
    const int64_t forced = session.Switch("sc_text_length", -1);
    if (!receipt.empty() || forced >= 0) {
        reply.SetInt32(Reply::kTextFollows, 1);
        reply.SetInt32(Reply::kTextLength, forced >= 0 ? static_cast<int32_t>(forced)
                                                       : static_cast<int32_t>(receipt.size()));
    }
    if (approved && status != -4 && status != -5) {
        Reply& kept = state.approved[id];
        kept = reply;
        if (!session.SwitchLines("sc_store_mode").empty())
            kept.SetInt32(Reply::kPaymentMode,
                          static_cast<int32_t>(session.Switch("sc_store_mode", 0)));
    }
    if (!SendReply(session, reply))
        return false;
    // The text follows only when the station reads it.
    const int32_t length = reply.GetInt32(Reply::kTextLength);
    if (reply.GetInt32(Reply::kTextFollows) == 0 || length < 1 || length > 99999)
        return true;
    receipt.resize(static_cast<size_t>(length), ' ');
    return session.SendField(receipt.data(), length);
}

bool Respond(CSession& session, int32_t id) {
    InterfaceState& state = State();
    auto it = state.pending.find(id);
    if (it == state.pending.end()) {
        Reply unknown;
        unknown.SetInt16(Reply::kStatus, 1);
        unknown.SetUInt8(Reply::kDeclined, 1);
        unknown.SetInt32(Reply::kRequestId, id);
        return SendReply(session, unknown);
    }
    Pending& p = it->second;
    if (p.pollsLeft != 0 && session.Switch("sc_finish", 0) == 0) {
        if (p.pollsLeft > 0)
            --p.pollsLeft;
        Reply running;
        running.SetInt32(Reply::kRequestId, id);
        return SendReply(session, running);
    }
    const Request request = p.request;
    state.pending.erase(it);
    return SendFinal(session, request, id);
}

} // namespace

// In: the 2,213-byte request, scrambled. Out: the reply, then its text.
bool HandleSmartCardQuery(CSession& session) {
    Request request;
    if (!session.ReceiveSecretField(request.Bytes(), Request::kSize, kRequestCard))
        return false;
    UnscrambleBytes(request.Bytes(), Request::kSize);
    InterfaceState& state = State();
    if (state.nextId == 0)
        state.nextId = static_cast<int32_t>(session.Switch("sc_first_id", 1));
    const int32_t id = state.nextId++;
    session.Note(RequestNote(request) + " id " + std::to_string(id));
    const std::vector<std::string> answer = session.SwitchLines("sc_answer");
    if (!answer.empty() && answer.back() == "noid") {
        Reply reply;
        reply.SetInt16(Reply::kStatus, 1);
        return SendReply(session, reply);
    }
    Pending p;
    p.request = request;
    p.pollsLeft = session.Switch("sc_polls", 0);
    state.pending[id] = p;
    const bool answered = Respond(session, id);
    SaveState();
    return answered;
}

// In: the int32 request id. Out: the reply, then its text.
bool HandleSmartCardResult(CSession& session) {
    int32_t id = 0;
    if (!session.ReceiveField(&id, 4))
        return false;
    session.Note("poll " + std::to_string(id));
    // "sc_forget 1": the interface lost its running requests, as after a
    // restart, and answers every poll as for an id it never gave.
    if (session.Switch("sc_forget", 0) != 0)
        State().pending.clear();
    const bool answered = Respond(session, id);
    SaveState();
    return answered;
}

// In: the int32 transaction id. Out: int32 found, the stored 441-byte reply
// (zeros when not found), scrambled.
bool HandleSmartCardTrx(CSession& session) {
    int32_t id = 0;
    if (!session.ReceiveField(&id, 4))
        return false;
    const Reply* found = nullptr;
    if (session.SwitchLines("sc_trx_missing").empty())
        for (const auto& [key, stored] : State().approved)
            if (static_cast<int16_t>(key) == static_cast<int16_t>(id))
                found = &stored;
    Reply record;
    if (found != nullptr)
        record = *found;
    session.Note(
        "trx " + std::to_string(id) +
        (found != nullptr ? " found op " + std::to_string(record.GetOperation()) : " missing"));
    const int32_t flag = found != nullptr ? 1 : 0;
    ScrambleBytes(record.Bytes(), kReplySize);
    return session.SendField(&flag, 4) &&
           session.SendSecretField(record.Bytes(), kReplySize, kReplyCard);
}

void CloseSmartCardLoad(int32_t transactionId) {
    InterfaceState& state = State();
    for (auto it = state.openLoads.begin(); it != state.openLoads.end(); ++it) {
        if (static_cast<int16_t>(it->first) == static_cast<int16_t>(transactionId)) {
            state.openLoads.erase(it);
            SaveState();
            return;
        }
    }
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kSmartCardSwitches[] = {
    {"sc_answer", "approve|decline|noid",
     "the smart-card interface: its final answer, polls, question, final status, receipt bytes, "
     "text length field, first id, card answer, balance flag; a partial approval up to AMOUNT; a "
     "transaction not found; the payment mode kept; every request answered at its next poll; polls "
     "answered as for an unknown id"},
    {"sc_polls", "N", nullptr},
    {"sc_question", "-4|-5", nullptr},
    {"sc_status", "N", nullptr},
    {"sc_receipt", "N", nullptr},
    {"sc_text_length", "N", nullptr},
    {"sc_first_id", "N", nullptr},
    {"sc_card_answer", "0|1", nullptr},
    {"sc_balance_present", "0|1", nullptr},
    {"sc_partial", "AMOUNT", nullptr},
    {"sc_trx_missing", "[1]", nullptr},
    {"sc_store_mode", "N", nullptr},
    {"sc_finish", "1", nullptr},
    {"sc_forget", "1", nullptr},
};
const CSwitchRegistration kSmartCardSwitchesRegistration("CmdSmartCard", kSmartCardSwitches);
