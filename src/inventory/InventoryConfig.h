#pragma once
// The inventory object: the inventory configuration that the server sends
// with the reference data (only its locations flag is read; the record is
// never stored), and the working state of every inventory screen: the
// current inventory item and its number, the current requisition and its
// number, and the query block of the requisition and purchase screens (on
// the heap). The screens are its operations.
#include "data/FixedRecord.h"
#include "inventory/InventoryRecords.h"
#include "link/ByteRecord.h"

#include <cstdint>
#include <memory>

class CInventoryGroupTable;
class CInventoryLocationTable;
class CSupplierTable;

// The ingredients of a sale item as "GETRECETTEITEM" gives them: count
// clamped to the 40 the reply holds.
struct RecipeIngredients {
    static constexpr int32_t kMax = 40;
    int32_t count = 0;
    int32_t items[kMax] = {};
    float quantities[kMax] = {};
};

class CInventoryConfig : public CFixedRecord {
public:
    static constexpr int32_t kSize = 447;
    static constexpr int32_t kNone = -1;

    CInventoryConfig();
    ~CInventoryConfig() override;

    int32_t GetDataSize() const override { return kSize; }
    uint8_t* GetData() override { return m_record.Bytes(); }

    // Stock is kept by location: byte 84 is exactly 1.
    int32_t IsEnabled() const { return m_record.GetUInt8(84) == 1 ? 1 : 0; }

    // The current item and its number (-1 while none is loaded).
    InventoryItemRecord& GetItem() { return m_item; }
    int32_t GetCurrentItemNumber() const { return m_itemNumber; }
    // The current requisition and its number (-1 for a new one or none).
    RequisitionRecord& GetRequisition() { return m_requisition; }
    int32_t GetCurrentRequisitionNumber() const { return m_requisitionNumber; }
    void ForgetRequisitionNumber() { m_requisitionNumber = kNone; }
    InventoryQueryBlock& GetQueryBlock() { return *m_query; }

    // The item requests. Item numbers travel as their low 16 bits.
    // FetchItem: 1 when an item with a code came back (it becomes current).
    int32_t FetchItem(int32_t number);
    // FetchItemByOrderCode: by the supplier's code (15 bytes sent); 1 when
    // the item came back with an order code.
    int32_t FetchItemByOrderCode(const char* code);
    int32_t SaveItem(int32_t number);
    int32_t AdjustStock(int32_t item, int32_t location, float quantity);
    int32_t TransferStock(int32_t item, int32_t from, int32_t to, float quantity);
    int32_t HasItem() const { return m_item.HasCode() ? 1 : 0; }
    // "%.03f" in a scratch buffer.
    static const char* FormatQuantity(double quantity);

    // The requisition requests.
    int32_t DownloadRequisition(int32_t number);
    // number -1 saves a new requisition; another number marks the record as
    // its update. transfer 1 carries it out at once. 1 when saved.
    int32_t SaveRequisition(int32_t number, int32_t transfer);
    // A new record dated t for the current employee: from the station's
    // location to the employee's. The current number becomes -1.
    void StartRequisition(int32_t t);

    // "QUERYINFOINVENTORY" with the block as filled; 1 when it was sent.
    int32_t QueryInventory() { return QueryInventory(*m_query); }
    // The same request with another block of the same layout.
    static int32_t QueryInventory(InventoryQueryBlock& block);
    // Clears the block and wants the item lines of template (0..39; others
    // want none) in slots 0..49.
    void FillTemplateSlots(class CRequisitionIndexTable& index, int32_t templateIndex);
    // The single-item query: slot 0 alone.
    int32_t QueryItem(int32_t number);
    // "GETRECETTEITEM"; 1 when the request was opened.
    int32_t FetchRecipe(int32_t saleItem, RecipeIngredients& out);

    // "GETACHATINVENTAIRE": number becomes the purchase's number, or -1 for
    // a new one (record cleared); 0 when the request could not be opened.
    static int32_t FetchPurchase(int32_t supplier, const char* invoice, PurchaseRecord& record,
                                 int32_t& number);
    // "ADDACHATINVENTAIRE": the server's result, 0 when not sent.
    static int32_t SendPurchase(int32_t number, int32_t location, const PurchaseRecord& record);

    // "RECHERCHEINV": the chosen number, or -1.
    int32_t SearchItemsByCode(const char* code);
    int32_t SearchRecipeItems();
    int32_t SearchItemsByGroup(int32_t group);

    // The location an action works on: 0 without locations, the employee's
    // own without the right to see them all, else the chosen one (-1 when
    // the list was left). withStock: the second line of each entry is the
    // stock (else the position code).
    int32_t ChooseLocation(CInventoryLocationTable& locations, bool withStock);
    // The counted quantity of weighed readings (0 when they were stopped
    // at once); -1 when grams per unit is below 1 (after the message).
    double ReadWeighedCount();

    // The screens (their own files).
    int32_t RunItemLookup();
    int32_t RunItemEditor();
    void PrintLocationInventory(int32_t employee);
    int32_t RunCountBalance();
    int32_t RunInventoryQuery(int32_t mode);
    int32_t RunPurchaseReceiving();

private:
    // The item editor's steps (InventoryItemEditor.cpp): one row's field
    // edit, the count at a chosen location and the move between two.
    int32_t EditItemField(int32_t row, CInventoryGroupTable& groups, CSupplierTable& suppliers);
    int32_t CountItemAt(CInventoryLocationTable& locations);
    int32_t MoveStock(CInventoryLocationTable& locations, int32_t from, int32_t to,
                      float quantity);

    CByteRecord<kSize> m_record;
    InventoryItemRecord m_item;
    int32_t m_itemNumber = kNone;
    RequisitionRecord m_requisition;
    int32_t m_requisitionNumber = kNone;
    std::unique_ptr<InventoryQueryBlock> m_query;
};

extern CInventoryConfig g_inventoryConfig;

// Searches a requisition, or starts one when newRequisition is 1; 1 when the
// current requisition is ready for the entry screen, 0 when the user left.
int32_t RunRequisitionSearch(CInventoryConfig& config, int32_t newRequisition);

// The tolerance of a weighed count, in inventory units, at location.
double CountTolerance(const InventoryItemRecord& item, int32_t location);
// 1 when count lies within the tolerance of the stock at location.
int32_t IsCountBalanced(const InventoryItemRecord& item, int32_t location, double count);
