// The keywords of the staff topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

bool HandleGetAccessSystem(CSession& session);
bool HandleCheckTerminal(CSession& session);
bool HandleCheckQueueLane(CSession& session);
bool HandleGetDriverStatus(CSession& session);

namespace {

constexpr CommandEntry kStaffCommands[] = {
    {"GETACCESSYSTEME", HandleGetAccessSystem},
    {"CHECKTERMINAL", HandleCheckTerminal},
    {"CHECKQUEUELANE", HandleCheckQueueLane},
    {"GETDRIVERSTATUS", HandleGetDriverStatus},
};

} // namespace

const CommandTable g_staffCommands = MakeCommandTable(kStaffCommands);
