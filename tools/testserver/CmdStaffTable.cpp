// The keywords of the staff topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

bool HandleGetAccessSystem(CSession& session);
bool HandleCheckTerminal(CSession& session);
bool HandleCheckQueueLane(CSession& session);
bool HandleGetDriverStatus(CSession& session);
bool HandleTimeCard(CSession& session);
bool HandleCheckEmail(CSession& session);
bool HandleWhoHasTables(CSession& session);
bool HandleAbsentEmployees(CSession& session);
bool HandleDailyAbsents(CSession& session);
bool HandlePresentEmployees(CSession& session);
bool HandleDailyTimeCards(CSession& session);
bool HandleScheduledEmployees(CSession& session);
bool HandleDailySchedule(CSession& session);
bool HandleOnBreakEmployees(CSession& session);
bool HandleGetEmployeeTables(CSession& session);

namespace {

constexpr CommandEntry kStaffCommands[] = {
    {"GETACCESSYSTEME", HandleGetAccessSystem},
    {"CHECKTERMINAL", HandleCheckTerminal},
    {"CHECKQUEUELANE", HandleCheckQueueLane},
    {"GETDRIVERSTATUS", HandleGetDriverStatus},
    {"HORODATEUR", HandleTimeCard},
    {"CHECKEMAIL", HandleCheckEmail},
    {"WHOHASTABLES", HandleWhoHasTables},
    {"GETCEDULEPASPUNCHIN", HandleAbsentEmployees},
    {"GETCEDULEPASPUNCHINJOUR", HandleDailyAbsents},
    {"GETWORKINGEMPLOYEE", HandlePresentEmployees},
    {"GETWORKINGEMPLOYEEJOUR", HandleDailyTimeCards},
    {"GETCEDULEEMPLOYEE", HandleScheduledEmployees},
    {"GETCEDULEEMPLOYEEJOUR", HandleDailySchedule},
    {"GETPAUSEDEMPLOYEE", HandleOnBreakEmployees},
    {"GETEMPLOYETABLES", HandleGetEmployeeTables},
};

} // namespace

const CommandTable g_staffCommands = MakeCommandTable(kStaffCommands);
