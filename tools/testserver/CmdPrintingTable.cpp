// The keywords of the printing topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

bool HandleGetLogicalPrinters(CSession& session);

namespace {

constexpr CommandEntry kPrintingCommands[] = {
    {"GETIMPRIMANTELOGIQUE", HandleGetLogicalPrinters},
};

} // namespace

const CommandTable g_printingCommands = MakeCommandTable(kPrintingCommands);
