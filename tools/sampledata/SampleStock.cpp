/*
 * Supplies the sample inventory from one item table and a few fixed lists. Item records and query
 * slots both look their item up through FindItem, so they show the same stock and units. The table
 * replies are raw buffers that are zeroed at full size and then filled at fixed offsets, so the
 * caller must provide at least that many bytes. The record builders clear their record before
 * anything else, so a false result leaves it empty.
 */
#include "sampledata/SampleStock.h"

#include "sampledata/SampleItems.h"

#include <algorithm>
#include <cstring>

namespace {

// Text is cut at size bytes, and text that fills the field has no terminating zero.
void PutText(uint8_t* field, size_t size, const char* text) {
    std::memset(field, 0, size);
    std::memcpy(field, text, std::min(std::strlen(text), size));
}

struct StockItem {
    int32_t number;
    const char* code;
    const char* description;
    const char* orderCode;
    const char* displayUnit;
    // Display units in one inventory unit: a bottle is 4 glasses, and 250 g is 0.25 kg, so 50
    // units of flour show as 12.5 kg.
    float displayFactor;
    const char* purchaseUnit;
    float purchaseFactor;
    const char* inventoryUnit;
    float purchaseCost;
    bool weighed;
    // One quantity per location, in the order of BuildSampleLocationNames.
    float stock[3];
};

// The order here is the order SampleStockItemNumber reports. The literals are split after \xE8
// because the letters c and e are hex digits and would be read as part of the escape.
const StockItem kItems[] = {
    {kSampleFlourItem, "FARINE", "Farine T55", "F-250", "kg", 0.25f, "sac", 10.0f, "250 g",
     8.40f, true, {50.0f, 0.0f, 4.0f}},
    {kSampleWineItem, "VINR", "Vin rouge", "VR-75", "verre", 4.0f, "caisse", 6.0f, "bouteille",
     27.00f, false, {2.0f, 1.9f, 36.0f}},
    {kSampleLemonItem, "CITRON", "Citrons", "CIT-1", "pi\xE8" "ce", 1.0f, "filet", 0.0f, "pi\xE8" "ce",
     3.20f, false, {12.0f, 20.0f, 0.0f}},
};

// Comparing the low 16 bits also finds a number that went through an int16_t: 40000 comes back as
// -25536, and both have the same low bits. It follows that 65543 finds item 7 as well.
const StockItem* FindItem(int32_t number) {
    for (const StockItem& item : kItems)
        if (item.number == number || (item.number & 0xFFFF) == (number & 0xFFFF))
            return &item;
    return nullptr;
}

} // namespace

void BuildSampleSuppliers(uint8_t* reply) {
    // Names take 255 * 40 = 10,200 bytes, followed by two columns of 255 bytes at 10200 and 10455,
    // which end at 10,710.
    std::memset(reply, 0, 10710);
    const char* names[] = {"Metro", "", "Boucherie Martin", "Cave Dupont"};
    const uint8_t flags[] = {0x03, 0x01, 0x01, 0x00};
    const uint8_t exemptions[] = {0x00, 0x02, 0x10, 0x00};
    for (int32_t i = 0; i < 4; ++i) {
        PutText(reply + 40 * i, 40, names[i]);
        reply[10200 + i] = flags[i];
        reply[10455 + i] = exemptions[i];
    }
}

void BuildSampleLocationNames(uint8_t* reply) {
    std::memset(reply, 0, 1250);
    PutText(reply + 0, 25, "Cuisine");
    PutText(reply + 25, 25, "Bar");
    PutText(reply + 50, 25, "Cave");
}

void BuildSampleInventoryGroups(uint8_t* reply) {
    std::memset(reply, 0, 48000);
    PutText(reply + 0, 240, "\xC9picerie");
    PutText(reply + 240, 240, "Boissons");
}

void BuildSampleRequisitionIndex(uint8_t* reply) {
    std::memset(reply, 0, 31000);
    uint8_t* record = reply + 775 * kSampleTemplate;
    PutText(record, 25, "Cuisine");
    struct Line {
        int32_t index;
        int16_t id;
        uint8_t kind;
        int8_t colour;
    };
    const Line lines[] = {
        {0, kSampleFlourItem, 1, 3},
        {1, kSampleWineItem, 1, 5},
        {2, static_cast<int16_t>(kSampleLemonItem), 1, 0},
        {10, kSampleItemSteak, 5, 7},
        {11, 0 * 100 + 0, 6, 9},
        {20, 0, 7, 11},
        {17, 1, 7, 4},
    };
    for (const Line& line : lines) {
        uint8_t* at = record + 25 + 14 * line.index;
        std::memcpy(at, &line.id, 2);
        at[2] = line.kind;
        at[3] = static_cast<uint8_t>(line.colour);
    }
}

bool BuildSampleStockItem(int32_t number, InventoryItemRecord& record) {
    record.Clear();
    const StockItem* item = FindItem(number);
    if (item == nullptr)
        return false;
    record.SetCode(item->code);
    record.SetDescription(item->description);
    record.SetOrderCode(item->orderCode);
    record.SetInventoryUnit(item->inventoryUnit);
    record.SetPurchaseUnit(item->purchaseUnit);
    record.SetRecipeUnit(item->weighed ? "g" : "cl");
    // Recipe units in one inventory unit: 250 g for the flour, 75 cl for a bottle of wine.
    record.SetRecipeFactor(item->weighed ? 250.0f : 75.0f);
    record.SetPurchaseFactor(item->purchaseFactor);
    for (int32_t l = 0; l < 3; ++l) {
        record.SetStock(l, item->stock[l]);
        record.SetPosition(l, l == 0 ? "A1" : "B2");
    }
    record.SetSupplier(kSampleMetroSupplier);
    record.SetCategory(item->weighed ? 0 : 1);
    record.SetMinimum(2.0f);
    record.SetMaximum(60.0f);
    if (item->weighed) {
        record.SetWeighed(true);
        record.SetGramsPerUnit(250);
        record.SetTare(10);
        record.SetTolerance(-10.0f);
        record.SetReference(0, 50.0f);
    } else {
        record.SetTolerance(2.0f);
    }
    return true;
}

int32_t SampleStockItemCount() {
    return static_cast<int32_t>(sizeof kItems / sizeof kItems[0]);
}

// i must be from 0 to SampleStockItemCount() - 1; it is not checked.
int32_t SampleStockItemNumber(int32_t i) {
    return kItems[i].number;
}

// The lookup comes before any write, so an unknown number leaves the block as it was.
bool FillSampleQuerySlot(InventoryQueryBlock& block, int32_t slot, int32_t number) {
    const StockItem* item = FindItem(number);
    if (item == nullptr)
        return false;
    block.SetSlotData(slot, item->description, item->displayUnit, item->displayFactor,
                      item->purchaseUnit, item->purchaseFactor, item->inventoryUnit,
                      item->purchaseCost);
    for (int32_t l = 0; l < 3; ++l)
        block.SetStock(slot, l, item->stock[l]);
    return true;
}

// Knows 101 to 103. They carry the same lines and are dated one hour apart; 103 is also locked.
bool BuildSampleRequisition(int32_t number, RequisitionRecord& record) {
    record.Clear();
    if (number < kSamplePlainRequisition || number > kSampleLockedRequisition)
        return false;
    record.SetStation(1);
    record.SetEmployee(6);
    record.SetDate(1797318000 + 3600 * (number - kSamplePlainRequisition)); // 15 Dec 2026 07:00 UTC
    record.SetSource(2);
    record.SetDestination(0);
    record.SetLineItem(0, kSampleWineItem);
    record.SetLineQuantity(0, 2.0001f);
    record.SetLineItem(1, kSampleFlourItem);
    record.SetLineQuantity(1, 3.0f);
    if (number == kSampleLockedRequisition)
        record.SetUInt8(RequisitionRecord::kLocked, 1);
    return true;
}

void BuildSamplePurchase(PurchaseRecord& record) {
    record.Clear();
    for (int32_t i = 0; i < 13; ++i) {
        const int32_t item = i == 5 ? PurchaseRecord::kNotInventory
                                    : (i % 3 == 0   ? kSampleFlourItem
                                       : i % 3 == 1 ? kSampleWineItem
                                                    : kSampleLemonItem) + 1;
        record.SetLineItem(i, item);
        record.SetLineQuantity(i, static_cast<float>(i + 1));
        // The first two amounts have a third decimal, which tests rounding: 2 * 10.005 + 11 * 5 is
        // nominally 75.01.
        record.SetLineAmount(i, i < 2 ? 10.005f : 5.0f);
    }
    record.SetInvoice(kSamplePurchaseInvoice);
    record.SetSupplier(kSampleMetroSupplier);
    record.SetDate(1797318000);
}

int32_t SampleRecipeSaleItem() {
    return kSampleItemSteak;
}
