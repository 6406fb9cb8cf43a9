// The keywords of the order topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

// Binds each request keyword of the order topic to the function that answers it; several keywords
// may share one handler, which then reads the session's keyword to tell them apart.
bool HandleGetTable(CSession& session);
// Numbers deliveries below zero so they can't collide with tables: a counter going from 0 to 1
// gives order -1, locked for the calling station.
bool HandleNewDelivery(CSession& session);
// Any keyword containing UNLOCK drops the lock, and also the stored order once no unsettled
// quantity is left; only the exact PUTTABLENOCOMMANDUPDATE sends the order back.
bool HandlePutTable(CSession& session);
// A second table of 0 means one table only, so just one state is answered.
bool HandleTransferLock(CSession& session);
bool HandleTransferUnlock(CSession& session);
bool HandleRegionPosted(CSession& session);
bool HandleVoidLog(CSession& session);
bool HandleKitchenSend(CSession& session);
bool HandleKitchenClear(CSession& session);
bool HandleBalanceInquiry(CSession& session);
bool HandleSavedOrderNumber(CSession& session);
bool HandleAddSavedOrder(CSession& session);
bool HandleGetSavedOrder(CSession& session);
bool HandleDeleteSavedOrder(CSession& session);
bool HandleLastRound(CSession& session);
bool HandlePromoCard(CSession& session);
bool HandlePromoCardMulti(CSession& session);
bool HandleGetPromoCard(CSession& session);
bool HandleAccumulatePromoCard(CSession& session);

namespace {

// Spelling matters beyond lookup here, since HandlePutTable branches on the keyword's text.
constexpr CommandEntry kCommands[] = {
    {"ADDSAVEORDER", HandleAddSavedOrder},
    {"ADDTRANSACTIONANNULEE", HandleVoidLog},
    {"BALANCEINQUIRY", HandleBalanceInquiry},
    {"CHECKITEMCARTEPROMO", HandlePromoCard},
    {"CHECKITEMCARTEPROMOMULTI", HandlePromoCardMulti},
    {"GETCARTEPROMO", HandleGetPromoCard},
    {"ACCUMULATIONCARTEPROMO", HandleAccumulatePromoCard},
    {"CLEARSERVICERAPIDEECRANCUISINE", HandleKitchenClear},
    {"DELETESAVEORDER", HandleDeleteSavedOrder},
    {"GETLASTORDER", HandleLastRound},
    {"GETREGIONPOSTED", HandleRegionPosted},
    {"GETSAVEORDER", HandleGetSavedOrder},
    {"GETSAVEORDERNUMERO", HandleSavedOrderNumber},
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
