// The keywords of the tables topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

bool HandleFloorPlans(CSession& session);

namespace {

constexpr CommandEntry kCommands[] = {
    {"GETGSTTABLE", HandleFloorPlans},
};

} // namespace

const CommandTable g_tablesCommands = MakeCommandTable(kCommands);
