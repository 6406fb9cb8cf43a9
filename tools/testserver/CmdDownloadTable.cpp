// The keywords of the download topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

// Ties each download keyword to the handler that answers it and gives the list out as
// g_downloadCommands. The handlers are declared here by hand, so one whose parameters change
// elsewhere fails at link time, not when this code compiles. A new keyword needs both a
// declaration and a row.
bool HandleGetNewIds(CSession& session);
bool HandleGetTime(CSession& session);
bool HandleGetLocations(CSession& session);
bool HandleGetAdjustReasons(CSession& session);
bool HandleGetPopups(CSession& session);
bool HandleGetMenu(CSession& session);
bool HandleGetEmployees(CSession& session);
bool HandleGetPayModes(CSession& session);
bool HandleGetAgendaConfig(CSession& session);
bool HandleGetCommerce(CSession& session);
bool HandleGetDistributor(CSession& session);
bool HandleGetInventoryConfig(CSession& session);
bool HandleGetInventoryPosConfig(CSession& session);
bool HandleGetPrinter(CSession& session);
bool HandleGetEftConfig(CSession& session);

namespace {

// The keyword is the text matched to a request and need not resemble the handler's name:
// "GETRAISONAJUSTEMENT" goes to HandleGetAdjustReasons.
constexpr CommandEntry kDownloadCommands[] = {
    {"GETNEWIDS", HandleGetNewIds},
    {"GETTIME", HandleGetTime},
    {"GETLOCATIONS", HandleGetLocations},
    {"GETRAISONAJUSTEMENT", HandleGetAdjustReasons},
    {"GETPOPUP", HandleGetPopups},
    {"GETMENU", HandleGetMenu},
    {"GETEMPLOYES", HandleGetEmployees},
    {"GETPAYMODES", HandleGetPayModes},
    {"GETAGENDACFG", HandleGetAgendaConfig},
    {"GETCOMMERCE", HandleGetCommerce},
    {"GETDISTRIBUTOR", HandleGetDistributor},
    {"GETINVENTORYCFG", HandleGetInventoryConfig},
    {"GETINVENTORYPOSCFG", HandleGetInventoryPosConfig},
    {"GETPRINTER", HandleGetPrinter},
    {"GETEFTCONFIG", HandleGetEftConfig},
};

} // namespace

// A const at namespace scope is local to its file unless declared extern beforehand, so other code
// reaches it only through such a declaration.
const CommandTable g_downloadCommands = MakeCommandTable(kDownloadCommands);
