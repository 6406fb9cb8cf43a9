// The tip declarations and tip teams. The server keeps one declaration and
// one tip team per employee in its durable store, starting from the
// sample's.
// "GETDECLARATION" answers the kept record of its second argument;
// "PUTDECLARATION" notes the fields the station sets and every non-zero
// given tip, and keeps the record. "GETTIPTEAM" answers the leader's kept
// team; "PUTTIPTEAM" notes its members and points and keeps it.
#include "Session.h"
#include "Store.h"
#include "sampledata/SampleTips.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// Ids 0 to 199 have a kept record. The get handlers answer an empty record for other ids, and the
// put handlers note such a request but keep nothing.
constexpr int32_t kEmployees = 200;

// Inserting into a std::map does not move its elements, so the reference Kept returns stays valid
// while other employees are added.
std::map<int32_t, DeclarationRecord>& Declarations() {
    static std::map<int32_t, DeclarationRecord> kept;
    return kept;
}

// A record as last kept: from the durable store when one was put, else
// from the sample.
template <typename Record> void Restore(const char* topic, int32_t key, Record& record) {
    // The caller passes a record already filled from the sample. It stays as it is when the topic
    // does not load, has no row for the key, or holds a row of another size.
    serverstore::Rows rows;
    if (!serverstore::Load(topic, &rows))
        return;
    const auto found = rows.find(key);
    // The size check comes before the copy because memcpy reads exactly kSize bytes from the row.
    if (found != rows.end() && found->second.size() == Record::kSize)
        std::memcpy(record.Bytes(), found->second.data(), Record::kSize);
}

// Load is called only for its result: the rows it fills are dropped, and a topic that does not
// load is seeded with no rows before the Put.
template <typename Record> void Keep(const char* topic, int32_t key, const Record& record) {
    serverstore::Rows none;
    if (!serverstore::Load(topic, &none))
        serverstore::Seed(topic, {});
    serverstore::Put(topic, key, record.Bytes(), Record::kSize);
}

// The first request for an employee builds the sample and then lays the stored record over it; in
// the other order the sample would overwrite what was saved. Later requests are answered from the
// map without reading the store.
DeclarationRecord& Kept(int32_t employee) {
    auto& kept = Declarations();
    auto found = kept.find(employee);
    if (found == kept.end()) {
        found = kept.emplace(employee, DeclarationRecord()).first;
        BuildSampleDeclaration(employee, found->second);
        Restore("tip-declarations", employee, found->second);
    }
    return found->second;
}

std::map<int32_t, TipTeamRecord>& Teams() {
    static std::map<int32_t, TipTeamRecord> kept;
    return kept;
}

// Works as Kept does, with the leader's id as the key and a topic of its own, so a leader and an
// employee with the same number do not collide.
TipTeamRecord& KeptTeam(int32_t leader) {
    auto& kept = Teams();
    auto found = kept.find(leader);
    if (found == kept.end()) {
        found = kept.emplace(leader, TipTeamRecord()).first;
        BuildSampleTipTeam(leader, found->second);
        Restore("tip-teams", leader, found->second);
    }
    return found->second;
}

// Two decimals, so 12.5 gives "12.50".
std::string Amount(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

} // namespace

bool HandleGetDeclaration(CSession& session) {
    const int32_t employee = session.B();
    if (employee < 0 || employee >= kEmployees) {
        // The reply has the full record size even for an id out of range, so the field the station
        // reads has the same length in both cases.
        DeclarationRecord empty;
        return session.SendField(empty.Bytes(), DeclarationRecord::kSize);
    }
    DeclarationRecord& record = Kept(employee);
    session.Note("employee " + std::to_string(employee));
    return session.SendField(record.Bytes(), DeclarationRecord::kSize);
}

// Both fields are received before anything is changed, so a failed receive leaves the kept
// declaration as it was. The given tips are only noted, not stored.
bool HandlePutDeclaration(CSession& session) {
    DeclarationRecord record;
    TipTransferBlock given;
    if (!session.ReceiveField(record.Bytes(), DeclarationRecord::kSize) ||
        !session.ReceiveField(given.Bytes(), TipTransferBlock::kSize))
        return false;
    const int32_t employee = session.B();
    std::string note =
        "employee " + std::to_string(employee) + " sales " + Amount(record.GetNetSales()) +
        " nocontrib " + Amount(record.GetNoContributionSales()) + " cash " +
        Amount(record.GetCashTips()) + " charged " + Amount(record.GetChargedTips()) + " out " +
        Amount(record.GetTransfersOut()) + " declared " + std::to_string(record.GetDeclaredFlag()) +
        " discount " + Amount(record.GetNoContributionDiscount());
    // The bound is inclusive: the amount at index kSalesEntered is noted too.
    for (int32_t i = 0; i <= TipTransferBlock::kSalesEntered; ++i)
        if (given.GetAmount(i) != 0.0f)
            note += " to" + std::to_string(i) + " " + Amount(given.GetAmount(i));
    session.Note(note);
    if (employee >= 0 && employee < kEmployees) {
        // The map serves the next get of this run and the store serves the first get after a
        // restart, so both have to be updated.
        Kept(employee) = record;
        Keep("tip-declarations", employee, record);
    }
    return true;
}

bool HandleGetTipTeam(CSession& session) {
    const int32_t leader = session.B();
    if (leader < 0 || leader >= kEmployees) {
        TipTeamRecord empty;
        return session.SendField(empty.Bytes(), TipTeamRecord::kSize);
    }
    session.Note("leader " + std::to_string(leader));
    return session.SendField(KeptTeam(leader).Bytes(), TipTeamRecord::kSize);
}

bool HandlePutTipTeam(CSession& session) {
    TipTeamRecord team;
    if (!session.ReceiveField(team.Bytes(), TipTeamRecord::kSize))
        return false;
    const int32_t leader = session.B();
    std::string note = "leader " + std::to_string(leader) + " members";
    // A zero slot counts as unused and is left out of the note.
    for (int32_t i = 0; i < TipTeamRecord::kSlots; ++i)
        if (team.GetSlot(i) != 0)
            note += " " + std::to_string(team.GetSlot(i));
    note += " points";
    // Points are written as group:points, so 5 points in group 2 add " 2:5".
    for (int32_t g = 0; g < TipTeamRecord::kGroups; ++g)
        if (team.GetPoints(g) != 0)
            note += " " + std::to_string(g) + ":" + std::to_string(team.GetPoints(g));
    session.Note(note);
    if (leader >= 0 && leader < kEmployees) {
        KeptTeam(leader) = team;
        Keep("tip-teams", leader, team);
    }
    return true;
}
