#pragma once
// The rules of a purchase's lines: the total (each amount rounded to the
// cent, then the sum), the line count and the next free line; and the query
// slots of its lines. One query block holds 250 lines of its own (slots
// 50..299), so lines 250..498 are asked in a second block of the same
// layout, lines 250 + k in slot 50 + k.
#include "inventory/InventoryRecords.h"

#include <cstdint>

struct PurchaseTotals {
    double total = 0;
    int32_t lines = 0;
    // One past the last used line.
    int32_t nextFree = 0;
};

PurchaseTotals SumPurchase(const PurchaseRecord& record);

// The first line of the second block.
constexpr int32_t kPurchaseLinesPerBlock = 250;

// Which block (0 or 1) and slot hold line i's item data.
inline int32_t PurchaseBlockOf(int32_t line) {
    return line < kPurchaseLinesPerBlock ? 0 : 1;
}
inline int32_t PurchaseSlotOf(int32_t line) {
    return InventoryQueryBlock::kTemplateSlots + line % kPurchaseLinesPerBlock;
}

// Wants the inventory lines of block (0: lines 0..249, 1: lines 250..498)
// in the block, keeping what is already wanted; true when any line of that
// range is used.
bool WantPurchaseLines(InventoryQueryBlock& block, const PurchaseRecord& record, int32_t which);
