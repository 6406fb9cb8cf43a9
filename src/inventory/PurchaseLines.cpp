/*
 * Walks a purchase's usable lines to total them and to ask for their item data; an item value of 0
 * is a free line.
 */
#include "inventory/PurchaseLines.h"

#include "base/Numbers.h"

PurchaseTotals SumPurchase(const PurchaseRecord& record) {
    PurchaseTotals t;
    for (int32_t i = 0; i < PurchaseRecord::kUsableLines; ++i) {
        if (record.GetLineItem(i) == 0)
            continue;
        t.total += RoundMoney(record.GetLineAmount(i));
        ++t.lines;
        t.nextFree = i + 1;
    }
    t.total = RoundMoney(t.total);
    return t;
}

bool WantPurchaseLines(InventoryQueryBlock& block, const PurchaseRecord& record, int32_t which) {
    const int32_t first = which == 0 ? 0 : kPurchaseLinesPerBlock;
    const int32_t end = which == 0 ? kPurchaseLinesPerBlock : PurchaseRecord::kUsableLines;
    bool used = false;
    for (int32_t i = first; i < end; ++i) {
        const int32_t v = record.GetLineItem(i);
        if (v == 0)
            continue;
        used = true;
        // A kNotInventory line counts as used but has no item to ask for.
        if (v != PurchaseRecord::kNotInventory)
            block.Want(PurchaseSlotOf(i), v - 1);
    }
    return used;
}
