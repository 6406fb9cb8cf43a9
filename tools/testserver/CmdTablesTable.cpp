// The keywords of the tables topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

const CommandTable g_tablesCommands = {nullptr, 0};
