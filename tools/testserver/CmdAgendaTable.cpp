// The keywords of the agenda topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

const CommandTable g_agendaCommands = {nullptr, 0};
