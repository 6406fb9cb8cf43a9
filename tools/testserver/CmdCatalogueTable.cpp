// The keywords of the catalogue topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

bool HandleGetCountdowns(CSession& session);
bool HandleSetCountdown(CSession& session);

namespace {

constexpr CommandEntry kCatalogueCommands[] = {
    {"GETCOUNTDOWNS", HandleGetCountdowns},
    {"SETCOUNTDOWN", HandleSetCountdown},
};

} // namespace

const CommandTable g_catalogueCommands = MakeCommandTable(kCatalogueCommands);
