// Fuzzes the inventory replies: the same bytes laid over every reply record
// and table (item, requisition, search entries, query block, purchase,
// point-of-sale stock, location sheet; suppliers, locations, groups and
// templates), then every accessor with indexes taken from the input, a recipe
// reply expanded into the requisition, and the purchase's totals and line
// queries as its screen makes them.
#include "base/Numbers.h"
#include "inventory/InventoryConfig.h"
#include "inventory/InventoryGroupTable.h"
#include "inventory/InventoryLocationTable.h"
#include "inventory/PurchaseLines.h"
#include "inventory/RequisitionIndexTable.h"
#include "inventory/RequisitionLines.h"
#include "inventory/SupplierTable.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

template <typename R> void Lay(R& record, const uint8_t* data, size_t size) {
    std::memcpy(record.Bytes(), data, size < static_cast<size_t>(R::kSize) ? size : R::kSize);
}

std::vector<uint8_t> Padded(const uint8_t* data, size_t size, size_t length) {
    std::vector<uint8_t> out(length, 0);
    std::memcpy(out.data(), data, size < length ? size : length);
    return out;
}

size_t Length(const char* text) {
    return std::strlen(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int32_t at = size > 0 ? static_cast<int8_t>(data[size - 1]) * 5 : 0;
    size_t sink = 0;

    InventoryItemRecord item;
    Lay(item, data, size);
    sink += Length(item.GetCode()) + Length(item.GetDescription()) + Length(item.GetOrderCode()) +
            Length(item.GetPosition(at)) + Length(item.GetRecipeUnit()) +
            static_cast<size_t>(IsCountBalanced(item, at, item.GetStock(at)));

    RequisitionRecord requisition;
    Lay(requisition, data, size);
    sink += static_cast<size_t>(requisition.GetLineItem(at)) +
            static_cast<size_t>(requisition.GetRecipeItem(at));
    // A "GETRECETTEITEM" reply (count, 40 items, 40 quantities) expanded
    // into that requisition, its count taken raw.
    RecipeIngredients recipe;
    const std::vector<uint8_t> reply = Padded(data, size, 4 + sizeof recipe.items +
                                                              sizeof recipe.quantities);
    std::memcpy(&recipe.count, reply.data(), 4);
    std::memcpy(recipe.items, reply.data() + 4, sizeof recipe.items);
    std::memcpy(recipe.quantities, reply.data() + 4 + sizeof recipe.items,
                sizeof recipe.quantities);
    sink += static_cast<size_t>(ExpandRecipe(requisition, at, 1.0f, recipe));

    RequisitionSearchEntry entry;
    Lay(entry, data, size);
    InventorySearchEntry search;
    Lay(search, data, size);
    sink += Length(entry.GetLabel()) + Length(search.GetText());

    auto block = std::make_unique<InventoryQueryBlock>();
    Lay(*block, data, size);
    sink += Length(block->GetName(at)) + Length(block->GetDisplayUnit(at)) +
            Length(block->GetPurchaseUnit(at)) + Length(block->GetInventoryUnit(at)) +
            static_cast<size_t>(block->GetStock(at, at) > 0);

    auto purchase = std::make_unique<PurchaseRecord>();
    Lay(*purchase, data, size);
    sink += Length(purchase->GetInvoice()) + static_cast<size_t>(purchase->GetLineItem(at));
    // The purchase as its screen reads it: the totals and both query blocks
    // of its lines, each line's data read from its own block and slot.
    const PurchaseTotals totals = SumPurchase(*purchase);
    sink += static_cast<size_t>(totals.lines + totals.nextFree) + (totals.total > 0);
    for (int32_t which = 0; which < 2; ++which) {
        block->Clear();
        if (!WantPurchaseLines(*block, *purchase, which))
            continue;
        for (int32_t line = which * kPurchaseLinesPerBlock;
             line < (which + 1) * kPurchaseLinesPerBlock && line < PurchaseRecord::kUsableLines;
             ++line)
            if (PurchaseBlockOf(line) == which)
                sink += Length(block->GetName(PurchaseSlotOf(line)));
    }

    // The point-of-sale stock as its screen formats it.
    PosInventoryItemRecord stock;
    Lay(stock, data, size);
    sink += Length(CInventoryConfig::FormatQuantity(stock.GetQuantity())) +
            Length(FormatMoney(static_cast<double>(stock.GetCost()) * stock.GetQuantity(), 0, -1)) +
            static_cast<size_t>(stock.GetMinimum() ^ stock.GetMaximum());

    auto sheet = std::make_unique<SpecialInventoryReply>();
    Lay(*sheet, data, size);
    sink += Length(sheet->GetLine(at));

    const std::vector<uint8_t> suppliers = Padded(data, size, CSupplierTable::kReplySize);
    auto supplierTable = std::make_unique<CSupplierTable>(suppliers.data());
    sink += Length(supplierTable->GetName(at)) +
            static_cast<size_t>(supplierTable->IsTaxApplied(at, at) + supplierTable->HasFlag2(at));

    const std::vector<uint8_t> names = Padded(data, size, CInventoryLocationTable::kReplySize);
    auto locations = std::make_unique<CInventoryLocationTable>(names.data());
    sink += Length(locations->GetName(at)) + Length(locations->FormatListLine(at, 0, 0, 0));

    const std::vector<uint8_t> groups = Padded(data, size, 48000);
    auto groupTable = std::make_unique<CInventoryGroupTable>(groups.data());
    sink += Length(groupTable->GetName(at));

    const std::vector<uint8_t> index = Padded(data, size, 31000);
    auto templates = std::make_unique<CRequisitionIndexTable>(index.data());
    sink += Length(templates->GetName(at)) +
            static_cast<size_t>(templates->GetLineKind(at, at) + templates->GetLineId(at, at) +
                                templates->GetLineTextColor(at, at));
    volatile size_t kept = sink;
    (void)kept;
    return 0;
}
