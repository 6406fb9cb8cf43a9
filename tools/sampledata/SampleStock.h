#pragma once
// The sample restaurant's inventory: three locations, a weighed item, a
// bottle item counted in glasses and an item numbered above 32,767; the
// suppliers (one without a name), the groups, a requisition template of
// every line kind, three requisitions, a reopened purchase of 13 lines, the
// point-of-sale stock of the sale items and a recipe of three ingredients.
#include "inventory/InventoryRecords.h"

#include <cstdint>

constexpr int32_t kSampleStockLocations = 3; // "Cuisine", "Bar", "Cave"
constexpr int32_t kSampleFlourItem = 7;      // weighed: 250 g a unit, tolerance -10 %
constexpr int32_t kSampleWineItem = 12;      // bottles shown as 4 glasses each
constexpr int32_t kSampleLemonItem = 40000;
constexpr int32_t kSampleUnnamedSupplier = 1;
constexpr int32_t kSampleMetroSupplier = 0;
constexpr int32_t kSampleTemplate = 0;
constexpr int32_t kSamplePlainRequisition = 101;
constexpr int32_t kSampleMarkedRequisition = 102;
constexpr int32_t kSampleLockedRequisition = 103;
constexpr const char* kSamplePurchaseInvoice = "F2026-13";
constexpr int32_t kSamplePurchaseNumber = 77;

// The replies of the four on-demand tables.
void BuildSampleSuppliers(uint8_t* reply);        // 10,710 bytes
void BuildSampleLocationNames(uint8_t* reply);    // 1,250 bytes
void BuildSampleInventoryGroups(uint8_t* reply);  // 48,000 bytes
void BuildSampleRequisitionIndex(uint8_t* reply); // 31,000 bytes
// The item of number, false for an unknown number (its record stays zero).
bool BuildSampleStockItem(int32_t number, InventoryItemRecord& item);
// The item numbers the sample knows, in order.
int32_t SampleStockItemCount();
int32_t SampleStockItemNumber(int32_t i);
// The server's side of a query slot for item number (false: unknown).
bool FillSampleQuerySlot(InventoryQueryBlock& block, int32_t slot, int32_t number);
// Requisition number, false for an unknown number.
bool BuildSampleRequisition(int32_t number, RequisitionRecord& record);
void BuildSamplePurchase(PurchaseRecord& record);
// The recipe of the sample's first sale item: 3 ingredients.
int32_t SampleRecipeSaleItem();
