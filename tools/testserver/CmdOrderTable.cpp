// The keywords of the order topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

bool HandleGetTable(CSession& session);
bool HandleNewDelivery(CSession& session);
bool HandlePutTable(CSession& session);
bool HandleTransferLock(CSession& session);
bool HandleTransferUnlock(CSession& session);
bool HandleRegionPosted(CSession& session);
bool HandleVoidLog(CSession& session);
bool HandleKitchenSend(CSession& session);
bool HandleKitchenClear(CSession& session);
bool HandleBalanceInquiry(CSession& session);

namespace {

constexpr CommandEntry kCommands[] = {
    {"ADDTRANSACTIONANNULEE", HandleVoidLog},
    {"BALANCEINQUIRY", HandleBalanceInquiry},
    {"CLEARSERVICERAPIDEECRANCUISINE", HandleKitchenClear},
    {"GETREGIONPOSTED", HandleRegionPosted},
    {"GETTABLE", HandleGetTable},
    {"GETTABLE1", HandleGetTable},
    {"NEWLIVRAISON", HandleNewDelivery},
    {"PUTTABLE", HandlePutTable},
    {"PUTTABLENOCOMMAND", HandlePutTable},
    {"PUTTABLENOCOMMANDUPDATE", HandlePutTable},
    {"PUTTABLEUNLOCK", HandlePutTable},
    {"PUTTABLEUNLOCKNOCOMMAND", HandlePutTable},
    {"SENDSERVICERAPIDEECRANCUISINE", HandleKitchenSend},
    {"TRANSFERTABLELOCK", HandleTransferLock},
    {"TRANSFERTABLEUNLOCK", HandleTransferUnlock},
};

} // namespace

const CommandTable g_orderCommands = MakeCommandTable(kCommands);
