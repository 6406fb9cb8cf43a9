// The keywords of the staff topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

// Ties the request keywords of the staff topic to the functions that answer them. The handlers
// share one signature, taking the session and returning a bool, which lets a single table hold
// them all. They are declared here by hand instead of through a header, so a name or parameter
// that differs from the definition shows up only when linking. A new request needs both a
// declaration and a table entry.
bool HandleGetAccessSystem(CSession& session);
bool HandleCheckTerminal(CSession& session);
bool HandleCheckQueueLane(CSession& session);
bool HandleGetDriverStatus(CSession& session);
bool HandleTimeCard(CSession& session);
bool HandleWhoHasTables(CSession& session);
bool HandleAbsentEmployees(CSession& session);
bool HandleDailyAbsents(CSession& session);
bool HandlePresentEmployees(CSession& session);
bool HandleDailyTimeCards(CSession& session);
bool HandleScheduledEmployees(CSession& session);
bool HandleDailySchedule(CSession& session);
bool HandleOnBreakEmployees(CSession& session);
bool HandleGetEmployeeTables(CSession& session);
bool HandleWhoIsWorking(CSession& session);
bool HandleWhoHasDeposit(CSession& session);
bool HandleDriversStatus(CSession& session);
bool HandleCheckEmailInbox(CSession& session);
bool HandleGetEmailListFolder(CSession& session);
bool HandleGetEmail(CSession& session);
bool HandleNewEmail(CSession& session);
bool HandleDeleteEmail(CSession& session);
bool HandlePutEmployee(CSession& session);
bool HandleChargedTipTransfer(CSession& session);
bool HandleGetWeather(CSession& session);
bool HandlePutWeather(CSession& session);
bool HandleGetDeliveryCheck(CSession& session);
bool HandleGetDeliveryInfo(CSession& session);
bool HandleClearDeliveryInfo(CSession& session);

namespace {

// Some keywords begin with another one, such as GETEMAILLISTFOLDER with GETEMAIL, so they are
// distinct only when compared whole. The entries are compile-time constants and the array lasts
// for the whole run.
constexpr CommandEntry kStaffCommands[] = {
    {"GETACCESSYSTEME", HandleGetAccessSystem},
    {"CHECKTERMINAL", HandleCheckTerminal},
    {"CHECKQUEUELANE", HandleCheckQueueLane},
    {"GETDRIVERSTATUS", HandleGetDriverStatus},
    {"HORODATEUR", HandleTimeCard},
    {"CHECKEMAIL", HandleCheckEmailInbox},
    {"WHOHASTABLES", HandleWhoHasTables},
    {"GETCEDULEPASPUNCHIN", HandleAbsentEmployees},
    {"GETCEDULEPASPUNCHINJOUR", HandleDailyAbsents},
    {"GETWORKINGEMPLOYEE", HandlePresentEmployees},
    {"GETWORKINGEMPLOYEEJOUR", HandleDailyTimeCards},
    {"GETCEDULEEMPLOYEE", HandleScheduledEmployees},
    {"GETCEDULEEMPLOYEEJOUR", HandleDailySchedule},
    {"GETPAUSEDEMPLOYEE", HandleOnBreakEmployees},
    {"GETEMPLOYETABLES", HandleGetEmployeeTables},
    {"WHOSWORKING", HandleWhoIsWorking},
    {"WHOHASDEPOSIT", HandleWhoHasDeposit},
    {"DRIVERSSTATUS", HandleDriversStatus},
    {"GETEMAILLISTFOLDER", HandleGetEmailListFolder},
    {"GETEMAIL", HandleGetEmail},
    {"NEWEMAIL", HandleNewEmail},
    {"DELETEEMAIL", HandleDeleteEmail},
    {"PUTEMPLOYE", HandlePutEmployee},
    {"CHARGEDTIPTRANSFER", HandleChargedTipTransfer},
    {"GETMETEO", HandleGetWeather},
    {"PUTMETEO", HandlePutWeather},
    {"GETINFOLIVRAISON", HandleGetDeliveryCheck},
    {"GETDELIVERYINFO", HandleGetDeliveryInfo},
    {"CLEARDELIVERYINFO", HandleClearDeliveryInfo},
};

} // namespace

// A const at namespace scope is private to its source file unless an extern declaration comes
// before it, so other files can reach this table only if Commands.h declares it that way.
const CommandTable g_staffCommands = MakeCommandTable(kStaffCommands);
