// The keywords of the order topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

const CommandTable g_orderCommands = {nullptr, 0};
