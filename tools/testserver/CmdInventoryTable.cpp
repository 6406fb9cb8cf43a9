// The keywords of the inventory topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

// Binds each inventory keyword to the function that answers it and publishes the result as one
// table. The handlers are declared here by hand, since their definitions sit in other source
// files; the signature must match the definition exactly, because a different parameter type would
// declare another overload and the link would fail.
bool HandleSuppliers(CSession& session);
bool HandleRequisitionIndex(CSession& session);
bool HandleInventoryGroups(CSession& session);
bool HandleLocationNames(CSession& session);
bool HandleGetInventoryItem(CSession& session);
bool HandleGetInventoryItemByCode(CSession& session);
bool HandlePutInventoryItem(CSession& session);
bool HandleAdjustInventory(CSession& session);
bool HandleTransferInventory(CSession& session);
bool HandleSpecialInventory(CSession& session);
bool HandleGetPosItem(CSession& session);
// Serves both MNINVENTAIREPOSITEM and MXINVENTAIREPOSITEM. The keyword is not an argument, so
// whatever tells the two apart has to come from the session.
bool HandlePosChangeInt(CSession& session);
// Shared by the COST, ADJUST, WASTE and RETURN keywords; PURCHASEINVENTAIREPOSITEM has its own
// handler, so a change here does not reach it.
bool HandlePosChangeFloat(CSession& session);
bool HandlePosPurchase(CSession& session);
bool HandleGetRequisition(CSession& session);
bool HandlePutRequisition(CSession& session);
bool HandleSearchRequisitions(CSession& session);
bool HandleQueryInventory(CSession& session);
bool HandleInventoryRecipe(CSession& session);
bool HandleInventorySearch(CSession& session);
bool HandleGetPurchase(CSession& session);
bool HandleAddPurchase(CSession& session);
// The bar dispensing link (CmdBar.cpp).
bool HandleGetBarReport(CSession& session);
bool HandleGetManualInventory(CSession& session);
// One handler for DELBARBUFFER, CLOSEBARSHIFT and ASSIGNEMPLOYEOP: changing what it reads or sends
// changes all three requests.
bool HandleBarCommand(CSession& session);
bool HandleAddBottles(CSession& session);
bool HandleSetPluInventory(CSession& session);
bool HandleCalibration(CSession& session);
bool HandleRunningBillNames(CSession& session);

namespace {

// A new keyword needs a row here as well as a declaration above. The unnamed namespace keeps this
// array private, so other topic tables can reuse the name kCommands.
constexpr CommandEntry kCommands[] = {
    {"GETFOURNISSEURS", HandleSuppliers},
    {"GETINDEXREQUISITION", HandleRequisitionIndex},
    {"GETINVENTORYGROUPS", HandleInventoryGroups},
    {"GETLOCATIONNAMES", HandleLocationNames},
    {"GETINVENTAIREITEMNUM", HandleGetInventoryItem},
    {"GETINVENTAIREITEMPLU", HandleGetInventoryItemByCode},
    {"PUTINVENTAIREITEM", HandlePutInventoryItem},
    {"AJUSTEINVENTAIRE", HandleAdjustInventory},
    {"TRANSFERTINVENTAIRE", HandleTransferInventory},
    {"GETSPECIALINVENTORY", HandleSpecialInventory},
    {"GETINVENTAIREPOSITEM", HandleGetPosItem},
    {"MNINVENTAIREPOSITEM", HandlePosChangeInt},
    {"MXINVENTAIREPOSITEM", HandlePosChangeInt},
    {"COSTINVENTAIREPOSITEM", HandlePosChangeFloat},
    {"ADJUSTINVENTAIREPOSITEM", HandlePosChangeFloat},
    {"PURCHASEINVENTAIREPOSITEM", HandlePosPurchase},
    {"WASTEINVENTAIREPOSITEM", HandlePosChangeFloat},
    {"RETURNINVENTAIREPOSITEM", HandlePosChangeFloat},
    {"GETREQUISITION", HandleGetRequisition},
    {"PUTREQUISITION", HandlePutRequisition},
    {"RECHERCHEREQUISITION", HandleSearchRequisitions},
    {"QUERYINFOINVENTORY", HandleQueryInventory},
    {"GETRECETTEITEM", HandleInventoryRecipe},
    {"RECHERCHEINV", HandleInventorySearch},
    {"GETACHATINVENTAIRE", HandleGetPurchase},
    {"ADDACHATINVENTAIRE", HandleAddPurchase},
    {"GETBARREPORT", HandleGetBarReport},
    {"GETMANUALINVENTORY", HandleGetManualInventory},
    {"DELBARBUFFER", HandleBarCommand},
    {"CLOSEBARSHIFT", HandleBarCommand},
    {"ASSIGNEMPLOYEOP", HandleBarCommand},
    {"ADDBARPLUBOTTLEINVENTORY", HandleAddBottles},
    {"SETPLUCURRENTINVENTORY", HandleSetPluInventory},
    {"SETPLUSTARTINVENTORY", HandleSetPluInventory},
    {"SETBARPLUINVENTORYCALIBRATION", HandleCalibration},
    {"GETRUNNINGBILLNAMES", HandleRunningBillNames},
};

} // namespace

// The array is passed without a count, so adding a row needs no change here. A const at namespace
// scope stays local to its file unless an extern declaration comes first.
const CommandTable g_inventoryCommands = MakeCommandTable(kCommands);
