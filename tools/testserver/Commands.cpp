#include "Commands.h"

#include <cstring>

bool HandleTestEcho(CSession& session);
bool HandleDepartments(CSession& session);
bool HandleRedirections(CSession& session);
bool HandleTipTeams(CSession& session);
bool HandleMiscEvent(CSession& session);
bool HandleTestRoundTrip(CSession& session);

namespace {

const CommandEntry kCommands[] = {
    {"GETDEPARTEMENT", HandleDepartments}, {"GETDESCRIPTIONTABLEREDIR", HandleRedirections},
    {"GETTIPTEAMSETUPS", HandleTipTeams},  {"INSERTEVENEMENTDIVERS", HandleMiscEvent},
    {"TESTECHO", HandleTestEcho},          {"TESTROUNDTRIP", HandleTestRoundTrip},
};

} // namespace

const CommandEntry* FindCommand(const char* keyword) {
    for (const CommandEntry& entry : kCommands)
        if (std::strcmp(entry.keyword, keyword) == 0)
            return &entry;
    // The echo of the test equipment answers under any longer keyword too, so
    // that tests can send keywords of every length.
    if (std::strncmp(keyword, "TESTECHO", 8) == 0)
        return FindCommand("TESTECHO");
    return nullptr;
}

const CommandEntry* GetCommands(int32_t* count) {
    *count = static_cast<int32_t>(sizeof kCommands / sizeof kCommands[0]);
    return kCommands;
}
