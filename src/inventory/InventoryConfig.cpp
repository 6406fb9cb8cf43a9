// The requests of the inventory object: the current item and its stock, the
// current requisition, the query block and a sale item's recipe.
#include "inventory/InventoryConfig.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "display/MessageBox.h"
#include "inventory/RequisitionIndexTable.h"
#include "inventory/RequisitionLines.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// True also tells the callers that g_serverLink is not null, which is why they use it unchecked
// afterwards. Both parameters are narrowed to 16 bits.
bool Open(const char* keyword, int32_t a, int32_t b) {
    return g_serverLink != nullptr && g_serverLink->OpenRequest(keyword, static_cast<int16_t>(a),
                                                                static_cast<int16_t>(b)) != 0;
}

} // namespace

// The query block lives as long as the object, so the query methods dereference it without a test.
CInventoryConfig::CInventoryConfig() : m_query(new InventoryQueryBlock) {}

CInventoryConfig::~CInventoryConfig() = default;

int32_t CInventoryConfig::FetchItem(int32_t number) {
    // Reset before anything can fail. If the request does not open, m_item still holds the former
    // record, so the number, not HasItem, tells whether this fetch succeeded.
    m_itemNumber = kNone;
    if (!Open("GETINVENTAIREITEMNUM", 0, 0))
        return 0;
    const int16_t wire = static_cast<int16_t>(number);
    g_serverLink->SendBlock(&wire, sizeof wire);
    g_serverLink->ReceiveBlock(m_item.Bytes(), InventoryItemRecord::kSize);
    g_serverLink->CloseRequest();
    if (!m_item.HasCode())
        return 0;
    m_itemNumber = number;
    return 1;
}

int32_t CInventoryConfig::FetchItemByOrderCode(const char* code) {
    m_itemNumber = kNone;
    if (!Open("GETINVENTAIREITEMPLU", 0, 0))
        return 0;
    char field[15] = {};
    // A null code is sent as an empty one. Shorter codes are padded with zeros; one of 15
    // characters or more fills the field with no terminator, which the fixed-length send allows.
    std::strncpy(field, code != nullptr ? code : "", sizeof field);
    int16_t number = 0;
    g_serverLink->SendBlock(field, sizeof field);
    // The number comes before the record, and both are read before the request is closed. Whether
    // an item was found is judged only afterwards, by the record's order code.
    g_serverLink->ReceiveBlock(&number, sizeof number);
    g_serverLink->ReceiveBlock(m_item.Bytes(), InventoryItemRecord::kSize);
    g_serverLink->CloseRequest();
    if (!m_item.HasOrderCode())
        return 0;
    m_itemNumber = number;
    return 1;
}

int32_t CInventoryConfig::SaveItem(int32_t number) {
    if (!Open("PUTINVENTAIREITEM", 0, 0))
        return 0;
    const int16_t wire = static_cast<int16_t>(number);
    g_serverLink->SendBlock(&wire, sizeof wire);
    g_serverLink->SendBlock(m_item.Bytes(), InventoryItemRecord::kSize);
    g_serverLink->CloseRequest();
    // No reply is read, so 1 means that the record was sent, not that the server confirmed it.
    m_itemNumber = number;
    return 1;
}

int32_t CInventoryConfig::AdjustStock(int32_t item, int32_t location, float quantity) {
    if (!Open("AJUSTEINVENTAIRE", item, ClampInt(0, location, kInventoryLocations - 1)))
        return 0;
    // Item and location travel as the request's parameters, the quantity as its only block. m_item
    // is left as it was, so its stock figures change only with a new fetch.
    g_serverLink->SendBlock(&quantity, sizeof quantity);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t CInventoryConfig::TransferStock(int32_t item, int32_t from, int32_t to, float quantity) {
    // Both locations share one parameter: from 2 to 5 gives 2 * 100 + 5 = 205.
    const int32_t b =
        ClampInt(0, from, kInventoryLocations - 1) * 100 + ClampInt(0, to, kInventoryLocations - 1);
    if (!Open("TRANSFERTINVENTAIRE", item, b))
        return 0;
    g_serverLink->SendBlock(&quantity, sizeof quantity);
    g_serverLink->CloseRequest();
    return 1;
}

const char* CInventoryConfig::FormatQuantity(double quantity) {
    char* out = NextScratchBuffer();
    std::snprintf(out, 500, "%.03f", quantity);
    return out;
}

int32_t CInventoryConfig::DownloadRequisition(int32_t number) {
    m_requisitionNumber = kNone;
    if (!Open("GETREQUISITION", 0, 0))
        return 0;
    const int32_t wire = number;
    int16_t status = 0;
    g_serverLink->SendBlock(&wire, sizeof wire);
    g_serverLink->ReceiveBlock(m_requisition.Bytes(), RequisitionRecord::kSize);
    // The status follows the record, so m_requisition is already overwritten when -1 reports a
    // failure; the current number then stays -1.
    g_serverLink->ReceiveBlock(&status, sizeof status);
    g_serverLink->CloseRequest();
    if (status == -1)
        return 0;
    m_requisitionNumber = number;
    return 1;
}

int32_t CInventoryConfig::SaveRequisition(int32_t number, int32_t transfer) {
    if (number != kNone)
        m_requisition.MarkUpdateOf(number);
    if (!Open("PUTREQUISITION", 0, transfer))
        return 0;
    int8_t status = 0;
    g_serverLink->SendBlock(m_requisition.Bytes(), RequisitionRecord::kSize);
    g_serverLink->ReceiveBlock(&status, sizeof status);
    g_serverLink->CloseRequest();
    // -1 means too little stock, anything lower an internal error, and 0 or more a successful
    // save. Both failures show their message and leave the current number unchanged.
    if (status == -1) {
        ShowMessageRes(kResInsufficientStock, -1);
        return 0;
    }
    if (status < -1) {
        ShowMessageRes(kResInternalError, -1);
        return 0;
    }
    m_requisitionNumber = number;
    return 1;
}

void CInventoryConfig::StartRequisition(int32_t t) {
    // Clearing comes first, as it would wipe the fields set below.
    m_requisition.Clear();
    m_requisition.SetDate(t);
    const int32_t me = g_employeeTable.GetCurrent();
    m_requisition.SetEmployee(me);
    m_requisition.SetSource(g_commerceSetup.GetInventoryLocation());
    m_requisition.SetDestination(g_employeeTable.GetInventoryLocation(me));
    m_requisition.SetStation(g_idStore.GetStationNumber());
    m_requisitionNumber = kNone;
}

int32_t CInventoryConfig::QueryInventory(InventoryQueryBlock& block) {
    if (!Open("QUERYINFOINVENTORY", 0, 0))
        return 0;
    g_serverLink->SendBlock(block.Bytes(), InventoryQueryBlock::kSize);
    // The reply overwrites the block that was sent, so the wanted lines must be filled in before
    // the call and the results are read from the same block.
    g_serverLink->ReceiveBlock(block.Bytes(), InventoryQueryBlock::kSize);
    g_serverLink->CloseRequest();
    return 1;
}

void CInventoryConfig::FillTemplateSlots(CRequisitionIndexTable& index, int32_t templateIndex) {
    // This only prepares the shared block; QueryInventory must follow to get the figures.
    WantTemplateSlots(*m_query, index, templateIndex);
}

int32_t CInventoryConfig::QueryItem(int32_t number) {
    // Drops the lines wanted by an earlier query, along with its results, since the screens share
    // this block.
    m_query->Clear();
    m_query->Want(0, number);
    return QueryInventory();
}

int32_t CInventoryConfig::FetchRecipe(int32_t saleItem, RecipeIngredients& out) {
    // Emptied first, so a request that does not open leaves no ingredients from an earlier recipe.
    out = RecipeIngredients{};
    if (!Open("GETRECETTEITEM", 0, 0))
        return 0;
    int32_t count = 0;
    g_serverLink->SendBlock(&saleItem, sizeof saleItem);
    g_serverLink->ReceiveBlock(&count, sizeof count);
    // Both arrays arrive at their full 40 entries whatever the count, so they are read whole;
    // entries from count on are not part of the recipe.
    g_serverLink->ReceiveBlock(out.items, sizeof out.items);
    g_serverLink->ReceiveBlock(out.quantities, sizeof out.quantities);
    g_serverLink->CloseRequest();
    // The reply holds 40 ingredients: a count beyond them reads nothing more.
    out.count = ClampInt(0, count, RecipeIngredients::kMax);
    return 1;
}

double CountTolerance(const InventoryItemRecord& item, int32_t location) {
    const double tolerance = item.GetTolerance();
    // A negative tolerance is a percentage of the location's reference: -5 with a reference of 200
    // gives 200 * 5 / 100 = 10.
    if (tolerance < 0)
        return static_cast<double>(item.GetReference(location)) * -tolerance / 100;
    const double factor = item.GetRecipeFactor();
    // Otherwise it is an amount that the recipe factor converts to inventory units: 30 with a
    // factor of 10 gives 3. A factor of 0 gives no tolerance instead of a division by zero.
    return factor != 0 ? tolerance / factor : 0;
}

int32_t IsCountBalanced(const InventoryItemRecord& item, int32_t location, double count) {
    const double t = CountTolerance(item, location);
    const double s = item.GetStock(location);
    // The margin applies to both sides of the stock: a stock of 50 with a tolerance of 10 tests
    // the count against 40 to 60.
    return InRangeDouble(s - t, count, s + t);
}
