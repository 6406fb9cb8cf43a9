/*
 * Turns record indexes into byte offsets and copies text fields out of records. The static index
 * methods clamp first, so an index out of range reaches the first or last entry instead of memory
 * outside the array; the accessors here build on such clamps when an offset depends on two indexes
 * or several arrays.
 */
#include "inventory/InventoryRecords.h"

#include "base/Numbers.h"
#include "base/Text.h"

#include <cstring>

const char* InventoryFieldText(const uint8_t* field, int32_t width) {
    char* out = NextScratchBuffer();
    int32_t n = 0;
    // Capping the length at 499 puts the terminator at index 499 at the latest, whatever width is
    // passed.
    while (n < width && n < 499 && field[n] != 0)
        ++n;
    std::memcpy(out, field, static_cast<size_t>(n));
    out[n] = 0;
    return out;
}

int32_t InventoryItemRecord::Location(int32_t location) {
    return ClampInt(0, location, kInventoryLocations - 1);
}

int32_t RequisitionRecord::Line(int32_t line) {
    return ClampInt(0, line, kLines - 1);
}

int32_t RequisitionRecord::RecipeLine(int32_t line) {
    return ClampInt(0, line, kRecipeLines - 1);
}

int32_t InventoryQueryBlock::Slot(int32_t slot) {
    return ClampInt(0, slot, kSlots - 1);
}

// A slot's row is 50 floats, or 200 bytes: slot 2, location 3 lies at 1500 + 400 + 12 = 1912.
float InventoryQueryBlock::GetStock(int32_t slot, int32_t location) const {
    return GetFloat(kStock + 200 * Slot(slot) +
                    4 * ClampInt(0, location, kInventoryLocations - 1));
}

void InventoryQueryBlock::SetStock(int32_t slot, int32_t location, float q) {
    SetFloat(kStock + 200 * Slot(slot) + 4 * ClampInt(0, location, kInventoryLocations - 1), q);
}

void InventoryQueryBlock::SetSlotData(int32_t slot, const char* name, const char* displayUnit,
                                      float displayFactor, const char* purchaseUnit,
                                      float purchaseFactor, const char* inventoryUnit,
                                      float purchaseCost) {
    const int32_t s = Slot(slot);
    SetText(kNames + kNameSize * s, kNameSize, name);
    SetText(kDisplayUnits + kUnitSize * s, kUnitSize, displayUnit);
    SetFloat(kDisplayFactors + 4 * s, displayFactor);
    SetText(kPurchaseUnits + kUnitSize * s, kUnitSize, purchaseUnit);
    SetFloat(kPurchaseFactors + 4 * s, purchaseFactor);
    SetText(kInventoryUnits + kUnitSize * s, kUnitSize, inventoryUnit);
    SetFloat(kPurchaseCosts + 4 * s, purchaseCost);
}

int32_t PurchaseRecord::Line(int32_t line) {
    // Stops at 498 although the arrays hold 500 entries.
    return ClampInt(0, line, kUsableLines - 1);
}

const char* SpecialInventoryReply::GetLine(int32_t line) const {
    return InventoryFieldText(Bytes() + 1 + kLineSize * ClampInt(0, line, kLines - 1), kLineSize);
}

void SpecialInventoryReply::SetLine(int32_t line, const char* t) {
    SetText(1 + static_cast<size_t>(kLineSize) * ClampInt(0, line, kLines - 1), kLineSize, t);
}
