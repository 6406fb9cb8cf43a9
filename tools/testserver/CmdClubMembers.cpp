// The club's member accounts as the test server plays them: the thirteen
// member requests, their four result commands and "GETCATEGMEMBRES". The
// sample members (tools/sampledata/SampleMembers.h) are kept for the run and
// follow the requests: payments and charges change the balances, a new
// member gets the next id, a code change is kept, one charge per bill.
// The members and the charged bills live in the durable store (Store.h)
// without their codes and PINs: a stored record keeps the last four
// characters of its code and no PIN; after a restart a sample member gets
// the sample's code and PIN back, a member added or given a new code in an
// earlier run is found by its id only ("~@" and the id) and has no PIN.
// Tickets not yet done are not kept.
// Every request answers with a ticket; done at once unless the control file
// says otherwise, per keyword:
//   member_polls KEYWORD N   done after N polls (-1 never; the search and
//                            the report: 1 by default)
//   member_done2 KEYWORD     the first poll answers done = 2
//   member_refuse KEYWORD    status -3 with the message "Refus du club"
//   member_prepaid ID AMOUNT sample member ID starts with that prepaid
//                            balance (read when the club is first loaded;
//                            a member in the store keeps its own)
// Notes show member codes and card numbers as their last four characters,
// the PIN only as "pin set" or "pin none"; the log's hex masks them.
#include "Commands.h"
#include "Session.h"
#include "Store.h"

#include "payments/MemberRecords.h"
#include "sampledata/SampleMembers.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCodeSize = 20;
constexpr int32_t kMessageSize = 99;
constexpr int32_t kSearchSize = MemberSearchResult::kSize * MemberSearchResult::kMaxResults;
constexpr int32_t kReportSize = MemberReportEntry::kSize * MemberReportEntry::kMaxEntries;
using M = MemberRecord;
const std::vector<CSession::SecretRange> kCodeRange = {{0, kCodeSize}};
const std::vector<CSession::SecretRange> kRecordSecrets = {
    {static_cast<int32_t>(M::kCode), kCodeSize},
    {static_cast<int32_t>(M::kPin), static_cast<int32_t>(M::kPinSize)}};

// What a request answers: its status and, for the three that have them, its
// own reply fields (already laid out).
struct Outcome {
    int32_t status = 1;
    // Each own field is its own block; a member record's code and PIN are
    // masked in the log.
    std::vector<std::vector<uint8_t>> own;
    std::string message;
    int64_t pollsLeft = 0;
    bool doneTwoFirst = false;
    bool hasOwnFields = false;
    bool ownOnFirst = false;
};

struct Club {
    bool loaded = false;
    std::map<int32_t, MemberRecord> members;
    int32_t nextId = 100;
    int32_t nextTicket = 9000;
    std::map<int32_t, Outcome> pending;
    std::map<int32_t, int32_t> chargedBills; // bill number -> member id
};

// A member's record as the store keeps it: the code cut to its last four
// characters (the others become '*'), the PIN wiped.
serverstore::Bytes StoredMember(const MemberRecord& record) {
    serverstore::Bytes out(record.Bytes(), record.Bytes() + M::kSize);
    const size_t length = strnlen(reinterpret_cast<const char*>(out.data()), kCodeSize);
    for (size_t i = 0; i + 4 < length; ++i)
        out[M::kCode + i] = '*';
    std::memset(out.data() + M::kPin, 0, M::kPinSize);
    return out;
}

void LoadClub(Club& club) {
    serverstore::Rows rows;
    if (!serverstore::Load("club-members", &rows)) {
        serverstore::Seed("club-members", {});
        serverstore::Seed("club-charged", {});
        return;
    }
    for (const auto& [id, bytes] : rows) {
        if (bytes.size() != M::kSize)
            continue;
        MemberRecord record;
        std::memcpy(record.Bytes(), bytes.data(), M::kSize);
        auto sample = club.members.find(static_cast<int32_t>(id));
        // The sample's code and PIN come back unless the code was changed.
        if (sample != club.members.end() &&
            std::memcmp(StoredMember(sample->second).data(), bytes.data(), kCodeSize) == 0) {
            std::memcpy(record.Bytes() + M::kCode, sample->second.Bytes() + M::kCode, kCodeSize);
            std::memcpy(record.Bytes() + M::kPin, sample->second.Bytes() + M::kPin, M::kPinSize);
        }
        club.members[static_cast<int32_t>(id)] = record;
    }
    serverstore::Load("club-charged", &rows);
    for (const auto& [bill, bytes] : rows) {
        int32_t member = 0;
        if (bytes.size() == sizeof member) {
            std::memcpy(&member, bytes.data(), sizeof member);
            club.chargedBills[static_cast<int32_t>(bill)] = member;
        }
    }
    club.nextId = static_cast<int32_t>(serverstore::Number("club-next-id", club.nextId));
}

Club& TheClub(const CSession& session) {
    static Club club;
    if (!club.loaded) {
        club.loaded = true;
        std::vector<SampleMember> sample;
        BuildSampleMembers(sample,
                           static_cast<int32_t>(session.Switch("member_pin_key", kSamplePinKey)));
        for (const SampleMember& m : sample)
            club.members[m.id] = m.record;
        for (const std::string& line : session.SwitchLines("member_prepaid")) {
            std::istringstream in(line);
            int32_t id = 0;
            float amount = 0;
            auto member = in >> id >> amount ? club.members.find(id) : club.members.end();
            if (member != club.members.end())
                member->second.SetFloat(M::kPrepaidBalance, amount);
        }
        LoadClub(club);
    }
    return club;
}

// Writes a member's record through to the store.
void SaveMember(Club& club, int32_t id) {
    auto it = club.members.find(id);
    if (it != club.members.end())
        serverstore::Put("club-members", id, StoredMember(it->second));
}

void SaveCharge(int32_t bill, int32_t member) {
    serverstore::Put("club-charged", bill, serverstore::BytesOf(member));
}

std::string LastFour(const char* text, size_t size) {
    const std::string s(text, strnlen(text, size));
    return s.size() > 4 ? "..." + s.substr(s.size() - 4) : s;
}

bool Listed(const CSession& session, const char* name) {
    for (const std::string& line : session.SwitchLines(name))
        if (line == session.Keyword())
            return true;
    return false;
}

// The search and the report bring their own fields only with a poll
// answer, so by default they are answered on the first poll.
int64_t PollsFor(const CSession& session) {
    const std::string& k = session.Keyword();
    int64_t polls = k == "RECHERCHEMEMBRE" || k == "RAPPORTPERIODEMEMBRE" ? 1 : 0;
    for (const std::string& line : session.SwitchLines("member_polls")) {
        std::istringstream in(line);
        std::string keyword;
        int64_t n = 0;
        if (in >> keyword >> n && keyword == session.Keyword())
            polls = n;
    }
    return polls;
}

bool SendResultBlock(CSession& session, int32_t status) {
    static std::vector<uint8_t> block(MemberResultBlock::kSize, 0);
    std::memcpy(block.data() + MemberResultBlock::kStatus, &status, 4);
    return session.SendField(block.data(), MemberResultBlock::kSize);
}

bool SendMessage(CSession& session, const std::string& message) {
    char text[kMessageSize] = {};
    std::snprintf(text, sizeof text, "%s", message.c_str());
    return session.SendField(text, kMessageSize);
}

bool SendOwnOrMessage(CSession& session, const Outcome& o, bool own) {
    if (!own || o.status == -3)
        return SendMessage(session, o.message);
    for (const std::vector<uint8_t>& field : o.own) {
        const int32_t size = static_cast<int32_t>(field.size());
        const bool record = size == static_cast<int32_t>(M::kSize);
        if (!session.SendSecretField(
                field.data(), size, record ? kRecordSecrets : std::vector<CSession::SecretRange>{}))
            return false;
    }
    return true;
}

// The first answer: the ticket and done, then when done the result block
// and the own fields or the message.
bool Answer(CSession& session, Outcome o, const std::string& note) {
    Club& club = TheClub(session);
    if (Listed(session, "member_refuse")) {
        o.status = -3;
        o.message = "Refus du club";
    }
    o.pollsLeft = PollsFor(session);
    o.doneTwoFirst = Listed(session, "member_done2");
    const int32_t ticket = club.nextTicket++;
    const uint8_t done = o.pollsLeft == 0 && !o.doneTwoFirst ? 1 : 0;
    session.Note(note + " ticket " + std::to_string(ticket) + " done " + std::to_string(done) +
                 " status " + std::to_string(o.status));
    if (!session.SendField(&ticket, 4) || !session.SendField(&done, 1))
        return false;
    if (done == 0) {
        club.pending[ticket] = o;
        return true;
    }
    return SendResultBlock(session, o.status) && SendOwnOrMessage(session, o, o.ownOnFirst);
}

// A poll of any of the four result commands.
bool HandlePoll(CSession& session) {
    int32_t ticket = 0;
    if (!session.ReceiveField(&ticket, 4))
        return false;
    Club& club = TheClub(session);
    auto it = club.pending.find(ticket);
    Outcome o;
    uint8_t done = 1;
    if (it == club.pending.end()) {
        o.status = -3;
        o.message = "Ticket inconnu";
    } else {
        Outcome& kept = it->second;
        if (kept.doneTwoFirst) {
            kept.doneTwoFirst = false;
            done = 2;
        } else {
            if (kept.pollsLeft > 0)
                --kept.pollsLeft;
            done = kept.pollsLeft == 0 ? 1 : 0;
        }
        o = kept;
        if (done == 1)
            club.pending.erase(it);
    }
    session.Note("poll " + std::to_string(ticket) + " done " + std::to_string(done));
    if (!session.SendField(&done, 1) || !SendResultBlock(session, done == 1 ? o.status : 0))
        return false;
    const bool own = o.hasOwnFields && done != 0;
    Outcome shown = o;
    if (done != 1)
        shown.status = 0;
    return SendOwnOrMessage(session, shown, own);
}

MemberRecord* FindByCode(Club& club, const char* code) {
    const std::string text(code, strnlen(code, kCodeSize));
    if (text.rfind("~@", 0) == 0) {
        auto it = club.members.find(std::atoi(text.c_str() + 2));
        return it == club.members.end() ? nullptr : &it->second;
    }
    for (auto& [id, record] : club.members) {
        char own[kCodeSize + 1] = {};
        record.CopyText(M::kCode, kCodeSize, own, sizeof own);
        if (text == own)
            return &record;
    }
    return nullptr;
}

int32_t IdOf(Club& club, const MemberRecord* record) {
    for (auto& [id, r] : club.members)
        if (&r == record)
            return id;
    return -1;
}

void AddToBalance(MemberRecord& r, size_t offset, float amount) {
    r.SetFloat(offset, r.GetFloat(offset) + amount);
}

MemberRecord* ById(Club& club, int32_t id) {
    auto it = club.members.find(id);
    return it == club.members.end() ? nullptr : &it->second;
}

std::string Money(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

struct ChargeIn {
    int32_t member = 0;
    uint8_t discountNumber = 0;
    float subtotal = 0;
    float taxes[5] = {};
    float discount = 0;
    float payment = 0;
    float adjustment = 0;
    int32_t bill = 0;
    int16_t department = 0;
    int16_t employee = 0;
    char text[51] = {};
    uint8_t askPin = 0;
};

bool ReceiveCharge(CSession& session, ChargeIn& c, bool withTextAndPin) {
    bool ok = session.ReceiveField(&c.member, 4) && session.ReceiveField(&c.discountNumber, 1) &&
              session.ReceiveField(&c.subtotal, 4) && session.ReceiveField(c.taxes, 20) &&
              session.ReceiveField(&c.discount, 4) && session.ReceiveField(&c.payment, 4) &&
              session.ReceiveField(&c.adjustment, 4) && session.ReceiveField(&c.bill, 4) &&
              session.ReceiveField(&c.department, 2) && session.ReceiveField(&c.employee, 2);
    if (ok && withTextAndPin)
        ok = session.ReceiveField(c.text, 50) && session.ReceiveField(&c.askPin, 1);
    return ok;
}

std::string ChargeNote(const ChargeIn& c) {
    char note[400];
    std::snprintf(note, sizeof note,
                  "member %d discount %d subtotal %.2f taxes %.2f %.2f %.2f %.2f %.2f discount "
                  "%.2f payment %.2f adjustment %.2f bill %d department %d employee %d text '%s' "
                  "askpin %d",
                  c.member, c.discountNumber, c.subtotal, c.taxes[0], c.taxes[1], c.taxes[2],
                  c.taxes[3], c.taxes[4], c.discount, c.payment, c.adjustment, c.bill, c.department,
                  c.employee, c.text, c.askPin);
    return note;
}

double ChargeTotal(const ChargeIn& c) {
    double total = c.subtotal - c.discount;
    for (float t : c.taxes)
        total += t;
    return total;
}

} // namespace

// Header a = 1 when the club asks it, b = 1 unless a fresh read is forced.
// In: code (20). Own fields: member id, then the record unless it is -1.
bool HandleGetClubMember(CSession& session) {
    char code[kCodeSize + 1] = {};
    if (!session.ReceiveSecretField(code, kCodeSize, kCodeRange))
        return false;
    Club& club = TheClub(session);
    MemberRecord* found = FindByCode(club, code);
    const int32_t id = found != nullptr ? IdOf(club, found) : -1;
    Outcome o;
    o.hasOwnFields = true;
    o.ownOnFirst = true;
    const uint8_t* idBytes = reinterpret_cast<const uint8_t*>(&id);
    o.own.emplace_back(idBytes, idBytes + 4);
    if (found != nullptr)
        o.own.emplace_back(found->Bytes(), found->Bytes() + M::kSize);
    const std::string pin =
        found != nullptr && found->GetUInt8(M::kPin) != 0 ? "pin set" : "pin none";
    return Answer(session, o,
                  "code " + LastFour(code, kCodeSize) + " id " + std::to_string(id) + " " + pin);
}

// In: id (-1 = new), record (1,711).
bool HandlePutClubMember(CSession& session) {
    int32_t id = 0;
    MemberRecord record;
    if (!session.ReceiveField(&id, 4) ||
        !session.ReceiveSecretField(record.Bytes(), M::kSize, kRecordSecrets))
        return false;
    Club& club = TheClub(session);
    if (id < 0) {
        id = club.nextId++;
        serverstore::SetNumber("club-next-id", club.nextId);
    }
    club.members[id] = record;
    SaveMember(club, id);
    char name[41] = {};
    record.CopyText(M::kName, M::kNameSize, name, sizeof name);
    return Answer(session, Outcome(),
                  "id " + std::to_string(id) + " code " +
                      LastFour(reinterpret_cast<const char*>(record.Bytes()), kCodeSize) +
                      " name " + name + (record.GetUInt8(M::kPin) != 0 ? " pin set" : " pin none"));
}

// In: id, new code (20).
bool HandleChangeMemberCode(CSession& session) {
    int32_t id = 0;
    char code[kCodeSize + 1] = {};
    if (!session.ReceiveField(&id, 4) || !session.ReceiveSecretField(code, kCodeSize, kCodeRange))
        return false;
    Club& club = TheClub(session);
    Outcome o;
    MemberRecord* r = ById(club, id);
    if (r == nullptr || FindByCode(club, code) != nullptr) {
        o.status = -3;
        o.message = "Code deja utilise";
    } else {
        r->SetText(M::kCode, kCodeSize, code);
        SaveMember(club, id);
    }
    return Answer(session, o, "id " + std::to_string(id) + " code " + LastFour(code, kCodeSize));
}

// Header b = employee. In: id, amount. Account and prepaid payments.
bool HandlePayClubMember(CSession& session) {
    int32_t id = 0;
    float amount = 0;
    if (!session.ReceiveField(&id, 4) || !session.ReceiveField(&amount, 4))
        return false;
    Club& club = TheClub(session);
    Outcome o;
    MemberRecord* r = ById(club, id);
    const bool prepaid = session.Keyword() == "PAYPREPAIDCLUBMEMBER";
    if (r == nullptr) {
        o.status = -3;
        o.message = "Membre inconnu";
    } else {
        if (prepaid)
            AddToBalance(*r, M::kPrepaidBalance, amount);
        else
            AddToBalance(*r, M::kBalance, -amount);
        SaveMember(club, id);
    }
    return Answer(session, o,
                  "id " + std::to_string(id) + " amount " + Money(amount) + " employee " +
                      std::to_string(session.B()));
}

// Header b = employee. In: id, other id, amount.
bool HandleTransferPrepaid(CSession& session) {
    int32_t id = 0;
    int32_t other = 0;
    float amount = 0;
    if (!session.ReceiveField(&id, 4) || !session.ReceiveField(&other, 4) ||
        !session.ReceiveField(&amount, 4))
        return false;
    Club& club = TheClub(session);
    Outcome o;
    MemberRecord* from = ById(club, id);
    MemberRecord* to = ById(club, other);
    if (from == nullptr || to == nullptr) {
        o.status = -3;
        o.message = "Membre inconnu";
    } else {
        AddToBalance(*from, M::kPrepaidBalance, -amount);
        AddToBalance(*to, M::kPrepaidBalance, amount);
        SaveMember(club, id);
        SaveMember(club, other);
    }
    return Answer(session, o,
                  "id " + std::to_string(id) + " to " + std::to_string(other) + " amount " +
                      Money(amount));
}

// In: code (20), start, end, flags. Own fields (polls only): entries, five
// figures; the count is the status. The report is the sample's
// (BuildSampleMemberReport); "member_report_count N" sends N as the count
// instead (0 empty, -1 illegal data, -2 not found, 1000 the full list).
bool HandleMemberReport(CSession& session) {
    char code[kCodeSize + 1] = {};
    int32_t start = 0;
    int32_t end = 0;
    uint8_t flags = 0;
    if (!session.ReceiveSecretField(code, kCodeSize, kCodeRange) ||
        !session.ReceiveField(&start, 4) || !session.ReceiveField(&end, 4) ||
        !session.ReceiveField(&flags, 1))
        return false;
    const int64_t asked = session.Switch("member_report_count", -99);
    SampleMemberReport sample;
    BuildSampleMemberReport(sample, asked >= MemberReportEntry::kMaxEntries);
    Outcome o;
    o.hasOwnFields = true;
    o.status = asked == -99 ? sample.count : static_cast<int32_t>(asked);
    auto bytes = [](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        return std::vector<uint8_t>(b, b + n);
    };
    o.own = {sample.entries, bytes(&sample.discount, 8), bytes(sample.taxes, 40),
             bytes(&sample.purchases, 8), bytes(&sample.startBalance, 8)};
    char note[160];
    std::snprintf(note, sizeof note, "code %s start %d end %d flags %d count %d",
                  LastFour(code, kCodeSize).c_str(), start, end, flags, o.status);
    return Answer(session, o, note);
}

// Header a = 1. In: search text (25). Own fields (polls only): 500 results;
// the count is the status.
bool HandleSearchMembers(CSession& session) {
    char text[26] = {};
    if (!session.ReceiveField(text, 25))
        return false;
    Club& club = TheClub(session);
    Outcome o;
    o.hasOwnFields = true;
    o.own = {std::vector<uint8_t>(kSearchSize, 0)};
    std::string part(text);
    for (char& ch : part)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    int32_t count = 0;
    for (auto& [id, r] : club.members) {
        char name[41] = {};
        r.CopyText(M::kName, M::kNameSize, name, sizeof name);
        std::string lower(name);
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (part.empty() || lower.find(part) == std::string::npos ||
            count >= MemberSearchResult::kMaxResults)
            continue;
        uint8_t* at = o.own[0].data() + count * MemberSearchResult::kSize;
        r.CopyText(M::kCode, kCodeSize, reinterpret_cast<char*>(at + MemberSearchResult::kCode),
                   MemberSearchResult::kCodeSize);
        r.CopyText(M::kName, M::kNameSize, reinterpret_cast<char*>(at + MemberSearchResult::kName),
                   MemberSearchResult::kNameSize);
        r.CopyText(M::kCompany, M::kCompanySize,
                   reinterpret_cast<char*>(at + MemberSearchResult::kOther),
                   MemberSearchResult::kOtherSize);
        ++count;
    }
    o.status = count;
    return Answer(session, o, std::string("search '") + text + "' found " + std::to_string(count));
}

// In: the charge fields 1-12 (CHARGECLUBMEMBER), 1-12 and the previous
// amounts (CHGCHARGECLUBMEMBER), 1-10 and a flag (VOIDCHARGECLUBMEMBER).
bool HandleChargeClubMember(CSession& session) {
    const std::string& keyword = session.Keyword();
    const bool isVoid = keyword == "VOIDCHARGECLUBMEMBER";
    const bool change = keyword == "CHGCHARGECLUBMEMBER";
    ChargeIn c;
    if (!ReceiveCharge(session, c, !isVoid))
        return false;
    float before[9] = {}; // subtotal, taxes 5, discount, adjustment, payment
    uint8_t flag = 0;
    if (change && (!session.ReceiveField(&before[0], 4) || !session.ReceiveField(&before[1], 20) ||
                   !session.ReceiveField(&before[6], 4) || !session.ReceiveField(&before[7], 4) ||
                   !session.ReceiveField(&before[8], 4)))
        return false;
    if (isVoid && !session.ReceiveField(&flag, 1))
        return false;
    Club& club = TheClub(session);
    Outcome o;
    MemberRecord* r = ById(club, c.member);
    std::string note = ChargeNote(c);
    if (change) {
        char more[200];
        std::snprintf(more, sizeof more,
                      " previous subtotal %.2f taxes %.2f %.2f %.2f %.2f %.2f discount %.2f "
                      "adjustment %.2f payment %.2f",
                      before[0], before[1], before[2], before[3], before[4], before[5], before[6],
                      before[7], before[8]);
        note += more;
    }
    if (isVoid)
        note += " flag " + std::to_string(flag);
    if (r == nullptr) {
        o.status = -3;
        o.message = "Membre inconnu";
    } else if (r->GetUInt8(M::kBlocked) != 0 && !isVoid) {
        o.status = -3;
        o.message = "Membre bloque";
    } else if (isVoid) {
        AddToBalance(*r, M::kBalance, -static_cast<float>(c.payment));
        SaveMember(club, c.member);
    } else if (change) {
        double previous = before[0] - before[6];
        for (int32_t t = 1; t <= 5; ++t)
            previous += before[t];
        AddToBalance(*r, M::kBalance, static_cast<float>(ChargeTotal(c) - previous));
        club.chargedBills[c.bill] = c.member;
        SaveMember(club, c.member);
        SaveCharge(c.bill, c.member);
    } else if (club.chargedBills.count(c.bill) != 0) {
        o.status = -3;
        o.message = "Facture deja portee au compte";
    } else {
        AddToBalance(*r, M::kBalance, static_cast<float>(ChargeTotal(c)));
        club.chargedBills[c.bill] = c.member;
        SaveMember(club, c.member);
        SaveCharge(c.bill, c.member);
    }
    return Answer(session, o, note);
}

// In: id, amount, bill number, employee (PREPAIDCLUBMEMBER) and a flag
// (VOIDPREPAIDCLUBMEMBER).
bool HandlePrepaidClubMember(CSession& session) {
    const bool isVoid = session.Keyword() == "VOIDPREPAIDCLUBMEMBER";
    int32_t id = 0;
    float amount = 0;
    int32_t bill = 0;
    int16_t employee = 0;
    uint8_t flag = 0;
    if (!session.ReceiveField(&id, 4) || !session.ReceiveField(&amount, 4) ||
        !session.ReceiveField(&bill, 4) || !session.ReceiveField(&employee, 2) ||
        (isVoid && !session.ReceiveField(&flag, 1)))
        return false;
    Club& club = TheClub(session);
    Outcome o;
    MemberRecord* r = ById(club, id);
    if (r == nullptr) {
        o.status = -3;
        o.message = "Membre inconnu";
    } else {
        AddToBalance(*r, M::kPrepaidBalance, isVoid ? amount : -amount);
        SaveMember(club, id);
    }
    return Answer(session, o,
                  "id " + std::to_string(id) + " amount " + Money(amount) + " bill " +
                      std::to_string(bill) + " employee " + std::to_string(employee) +
                      (isVoid ? " flag " + std::to_string(flag) : std::string()));
}

bool HandleMemberPoll(CSession& session) {
    return HandlePoll(session);
}

// Out: the 40 category names of 25 bytes.
bool HandleMemberCategories(CSession& session) {
    uint8_t names[1000];
    BuildSampleMemberCategories(names);
    session.LoadFixture(names, sizeof names);
    return session.SendField(names, sizeof names);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kClubMembersSwitches[] = {
    {"member_polls", "KEYWORD N",
     "the club's polls, done 2, refusal; the PIN key; the report count"},
    {"member_done2", "KEYWORD", nullptr},
    {"member_refuse", "KEYWORD", nullptr},
    {"member_pin_key", "N", nullptr},
    {"member_report_count", "N", nullptr},
    {"member_prepaid", "ID AMOUNT",
     "sample member ID's prepaid balance at the server's start (a member in the store keeps his "
     "own)"},
};
const CSwitchRegistration kClubMembersSwitchesRegistration("CmdClubMembers", kClubMembersSwitches);
