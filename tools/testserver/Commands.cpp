#include "Commands.h"

#include <cstring>
#include <iterator>

bool HandleTestEcho(CSession& session);
bool HandleDepartments(CSession& session);
bool HandleRedirections(CSession& session);
bool HandleTipTeams(CSession& session);
bool HandleMiscEvent(CSession& session);
bool HandleTestRoundTrip(CSession& session);

namespace {

constexpr CommandEntry kFrameCommands[] = {
    {"GETDEPARTEMENT", HandleDepartments}, {"GETDESCRIPTIONTABLEREDIR", HandleRedirections},
    {"GETTIPTEAMSETUPS", HandleTipTeams},  {"INSERTEVENEMENTDIVERS", HandleMiscEvent},
    {"TESTECHO", HandleTestEcho},          {"TESTROUNDTRIP", HandleTestRoundTrip},
};

} // namespace

const CommandTable g_frameCommands = MakeCommandTable(kFrameCommands);

namespace {

const CommandTable* const kTables[] = {
    &g_frameCommands,     &g_catalogueCommands, &g_staffCommands,    &g_tablesCommands,
    &g_printingCommands,  &g_paymentsCommands,  &g_deliveryCommands, &g_agendaCommands,
    &g_inventoryCommands, &g_orderCommands,     &g_billingCommands,  &g_managerCommands,
    &g_downloadCommands,
};

} // namespace

const CommandEntry* FindCommand(const char* keyword) {
    for (const CommandTable* table : kTables)
        for (int32_t i = 0; i < table->count; ++i)
            if (std::strcmp(table->entries[i].keyword, keyword) == 0)
                return &table->entries[i];
    // The echo of the test equipment answers under any longer keyword too, so
    // that tests can send keywords of every length.
    if (std::strncmp(keyword, "TESTECHO", 8) == 0)
        return FindCommand("TESTECHO");
    return nullptr;
}

const CommandTable* const* GetCommandTables(int32_t* count) {
    *count = static_cast<int32_t>(std::size(kTables));
    return kTables;
}
