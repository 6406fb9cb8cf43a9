// The small reference tables that screens fetch for themselves:
// "GETDEPARTEMENT", "GETDESCRIPTIONTABLEREDIR" and "GETTIPTEAMSETUPS". Each
// answers one field of the table's exact size, from the share's fixture file
// when the tests left one, else from the built-in sample.
#include "Session.h"
#include "data/SmallTables.h"

#include <cstdio>
#include <vector>

namespace {

void PutName(std::vector<uint8_t>& table, int32_t offset, int32_t size, const char* name) {
    std::snprintf(reinterpret_cast<char*>(table.data() + offset), static_cast<size_t>(size), "%s",
                  name);
}

bool SendTable(CSession& session, std::vector<uint8_t>& table) {
    session.LoadFixture(table.data(), static_cast<int32_t>(table.size()));
    return session.SendField(table.data(), static_cast<int32_t>(table.size()));
}

} // namespace

bool HandleDepartments(CSession& session) {
    static const char* const kNames[] = {"Salle", "Bar", "Terrasse", "Livraison"};
    std::vector<uint8_t> table(CDepartmentTable::kDataSize, 0);
    for (int32_t i = 0; i < 4; ++i)
        PutName(table, i * CDepartmentTable::kRecordSize, CDepartmentTable::kRecordSize, kNames[i]);
    return SendTable(session, table);
}

bool HandleRedirections(CSession& session) {
    static const char* const kNames[] = {"Cuisine", "Bar principal", "Pizza"};
    std::vector<uint8_t> table(CRedirectionTable::kDataSize, 0);
    for (int32_t i = 0; i < 3; ++i)
        PutName(table, i * CRedirectionTable::kRecordSize, CRedirectionTable::kRecordSize,
                kNames[i]);
    return SendTable(session, table);
}

bool HandleTipTeams(CSession& session) {
    std::vector<uint8_t> table(CTipTeamTable::kDataSize, 0);
    // Team 0 in use with employees 3 and 7; team 1 named but not in use.
    PutName(table, 0, CTipTeamTable::kNameSize, "Equipe midi");
    table[CTipTeamTable::kMembersOffset] = 3;
    table[CTipTeamTable::kMembersOffset + 2] = 7;
    table[CTipTeamTable::kInUseOffset] = 1;
    PutName(table, CTipTeamTable::kRecordSize, CTipTeamTable::kNameSize, "Equipe soir");
    // Team 2 in use, read as group points: waiters 2, cashiers 1, managers 1.
    const int32_t service = 2 * CTipTeamTable::kRecordSize;
    PutName(table, service, CTipTeamTable::kNameSize, "Service 2-1-1");
    table[static_cast<size_t>(service + CTipTeamTable::kMembersOffset)] = 2;
    table[static_cast<size_t>(service + CTipTeamTable::kMembersOffset + 2)] = 1;
    table[static_cast<size_t>(service + CTipTeamTable::kMembersOffset + 4)] = 1;
    table[static_cast<size_t>(service + CTipTeamTable::kInUseOffset)] = 1;
    return SendTable(session, table);
}
