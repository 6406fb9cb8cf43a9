// The keywords of the manager topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

// Binds the manager keywords to their handlers and publishes them as one table. A handler takes
// its header values and fields from the session and returns false when a field cannot be received.
bool HandleTransferServer(CSession& session);
bool HandleOrderBatchList(CSession& session);
// Serves four keywords and receives no field, only noting the station and the two header values. A
// request that sends fields must not be mapped to it, as they would stay unread.
bool HandleManagerSetting(CSession& session);
// Both employee keywords send the same fields, a 2-byte employee and then a 4-byte float, so one
// handler can read either.
bool HandleEmployeeAmount(CSession& session);
bool HandleGetGroupInvoice(CSession& session);
// Writes the record that HandleGetGroupInvoice looks for first: with a share folder set, contract
// 7 goes to 7.bin and a later GETFACTUREGROUPE for 7 reads it back.
bool HandleAddGroupInvoice(CSession& session);
bool HandleGetDrawer(CSession& session);
bool HandleSetDrawer(CSession& session);
bool HandleViewDeposit(CSession& session);
bool HandlePutNewDeposit(CSession& session);
bool HandleGetDeposit(CSession& session);
bool HandlePutDeposit(CSession& session);
bool HandleDepartmentDeposit(CSession& session);
bool HandleGetAutoEntry(CSession& session);
bool HandleDepositReport(CSession& session);
bool HandleCloseDepositReport(CSession& session);
bool HandleEmployeePayModes(CSession& session);
bool HandleReading(CSession& session);
bool HandleCloseWhichDay(CSession& session);
bool HandleCloseTheDay(CSession& session);
bool HandleCloseTheDayResult(CSession& session);
bool HandleLastEndOfDayTime(CSession& session);
bool HandleBigReading(CSession& session);
bool HandleGetDeclaration(CSession& session);
bool HandlePutDeclaration(CSession& session);
bool HandleGetTipTeam(CSession& session);
bool HandleStatusScreen(CSession& session);
bool HandlePutTipTeam(CSession& session);
bool HandleGetAssignedEmployees(CSession& session);
bool HandleAssignEmployee(CSession& session);

namespace {

// Rows are kept in alphabetical order of keyword, which makes a duplicate easy to spot; the
// handler order above differs.
constexpr CommandEntry kCommands[] = {
    {"ACTIVERLOTPRIXFORCE", HandleManagerSetting},
    {"ADDEMPLOYEECASHADVANCE", HandleEmployeeAmount},
    {"ADDEMPLOYEEMEALCHARGE", HandleEmployeeAmount},
    {"ADDFACTUREGROUPE", HandleAddGroupInvoice},
    {"ASSIGNEMPLOYEE", HandleAssignEmployee},
    {"BIGREADING", HandleBigReading},
    {"CLOSERAPPORTDEPOT", HandleCloseDepositReport},
    {"CLOSETHEDAY", HandleCloseTheDay},
    {"CLOSEWHICHDAY", HandleCloseWhichDay},
    {"DEPARTEMENTDEPOT", HandleDepartmentDeposit},
    {"DESACTIVERLOTPRIXFORCE", HandleManagerSetting},
    {"EMPLOYEPAYMODE", HandleEmployeePayModes},
    {"GETASSIGNEDEMPLOYEES", HandleGetAssignedEmployees},
    {"GETAUTOENTR", HandleGetAutoEntry},
    {"GETCLOSETHEDAYRESULT", HandleCloseTheDayResult},
    {"GETDECLARATION", HandleGetDeclaration},
    {"GETDEPOSIT", HandleGetDeposit},
    {"GETDRAWER", HandleGetDrawer},
    {"GETFACTUREGROUPE", HandleGetGroupInvoice},
    {"GETLASTEODTIME", HandleLastEndOfDayTime},
    {"GETSTATUSSCREEN", HandleStatusScreen},
    {"GETTIPTEAM", HandleGetTipTeam},
    {"ORDERBATCHLIST", HandleOrderBatchList},
    {"PRISEDEPOT", HandlePutNewDeposit},
    {"PUTDECLARATION", HandlePutDeclaration},
    {"PUTDEPOSIT", HandlePutDeposit},
    {"PUTTIPTEAM", HandlePutTipTeam},
    {"RAPPORTDEPOT", HandleDepositReport},
    {"READING", HandleReading},
    {"SETDRAWER", HandleSetDrawer},
    {"SETEMPLOYEEPAGERNUMBER", HandleManagerSetting},
    {"SETTERMINALDEPARTMENT", HandleManagerSetting},
    {"TRANSFERSERVER", HandleTransferServer},
    {"VOIRDEPOT", HandleViewDeposit},
};

} // namespace

// Built from the whole array, whose static storage lasts as long as the program, so the table may
// refer to its rows.
const CommandTable g_managerCommands = MakeCommandTable(kCommands);
