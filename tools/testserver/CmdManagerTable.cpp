// The keywords of the manager topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

bool HandleTransferServer(CSession& session);
bool HandleOrderBatchList(CSession& session);
bool HandleManagerSetting(CSession& session);
bool HandleEmployeeAmount(CSession& session);
bool HandleGetGroupInvoice(CSession& session);
bool HandleAddGroupInvoice(CSession& session);
bool HandleReading(CSession& session);
bool HandleCloseWhichDay(CSession& session);
bool HandleCloseTheDay(CSession& session);
bool HandleCloseTheDayResult(CSession& session);
bool HandleLastEndOfDayTime(CSession& session);

namespace {

constexpr CommandEntry kCommands[] = {
    {"ACTIVERLOTPRIXFORCE", HandleManagerSetting},
    {"ADDEMPLOYEECASHADVANCE", HandleEmployeeAmount},
    {"ADDEMPLOYEEMEALCHARGE", HandleEmployeeAmount},
    {"ADDFACTUREGROUPE", HandleAddGroupInvoice},
    {"CLOSETHEDAY", HandleCloseTheDay},
    {"CLOSEWHICHDAY", HandleCloseWhichDay},
    {"DESACTIVERLOTPRIXFORCE", HandleManagerSetting},
    {"GETCLOSETHEDAYRESULT", HandleCloseTheDayResult},
    {"GETFACTUREGROUPE", HandleGetGroupInvoice},
    {"GETLASTEODTIME", HandleLastEndOfDayTime},
    {"ORDERBATCHLIST", HandleOrderBatchList},
    {"READING", HandleReading},
    {"SETEMPLOYEEPAGERNUMBER", HandleManagerSetting},
    {"SETTERMINALDEPARTMENT", HandleManagerSetting},
    {"TRANSFERSERVER", HandleTransferServer},
};

} // namespace

const CommandTable g_managerCommands = MakeCommandTable(kCommands);
