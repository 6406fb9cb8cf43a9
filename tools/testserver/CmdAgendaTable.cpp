// The keywords of the agenda topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

bool HandleAllRentals(CSession& session);
bool HandleGetRental(CSession& session);
bool HandlePutRental(CSession& session);

namespace {

constexpr CommandEntry kCommands[] = {
    {"GETALLLOCATION", HandleAllRentals},
    {"GETLOCATION", HandleGetRental},
    {"PUTLOCATION", HandlePutRental},
};

} // namespace

const CommandTable g_agendaCommands = MakeCommandTable(kCommands);
