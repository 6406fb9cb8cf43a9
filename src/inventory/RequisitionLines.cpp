/*
 * Changes the quantity lines of a requisition record in place and maps them onto inventory query
 * slots. A line counts as free when its quantity is 0, and adding, recipe expansion and query
 * filling all rest on that test. ExpandRecipe looks for room before it changes the record through
 * AddRequisitionQuantity. DescribeRequisitionLine reads the slot that FillRequisitionQuery asked
 * for, so the block has to be filled first.
 */
#include "inventory/RequisitionLines.h"

#include "inventory/RequisitionIndexTable.h"

#include <cstdio>

namespace {

constexpr int32_t kLines = RequisitionRecord::kLines;

bool IsFree(const RequisitionRecord& record, int32_t line) {
    return record.GetLineQuantity(line) == 0;
}

// The first line that is free or holds item (compared on its low 16 bits).
int32_t FindLine(const RequisitionRecord& record, int32_t item) {
    const int32_t wire = static_cast<uint16_t>(item);
    for (int32_t j = 0; j < kLines; ++j)
        if (IsFree(record, j) || record.GetLineItem(j) == wire)
            return j;
    return -1;
}

} // namespace

int32_t AddRequisitionQuantity(RequisitionRecord& record, int32_t item, float quantity) {
    const int32_t j = FindLine(record, item);
    if (j < 0)
        return -1;
    if (IsFree(record, j)) {
        record.SetLineItem(j, item);
        record.SetLineQuantity(j, quantity);
    } else {
        // A sum of exactly 0 makes the line free again, whatever item id it still carries.
        record.SetLineQuantity(j, record.GetLineQuantity(j) + quantity);
    }
    return j;
}

bool ExpandRecipe(RequisitionRecord& record, int32_t saleItem, float count,
                  const RecipeIngredients& recipe) {
    const int32_t n = recipe.count < 0                         ? 0
                      : recipe.count > RecipeIngredients::kMax ? RecipeIngredients::kMax
                                                               : recipe.count;
    // Counts the lines that are free or already hold an ingredient. With 199 lines in use, one of
    // them holding an ingredient, room is 2, so a recipe of three ingredients is refused.
    int32_t room = 0;
    for (int32_t j = 0; j < kLines; ++j) {
        bool fits = IsFree(record, j);
        for (int32_t k = 0; k < n && !fits; ++k)
            fits = record.GetLineItem(j) == static_cast<uint16_t>(recipe.items[k]);
        if (fits)
            ++room;
    }
    int32_t slot = -1;
    for (int32_t k = 0; k < RequisitionRecord::kRecipeLines && slot < 0; ++k)
        if (record.GetRecipeQuantity(k) == 0 || record.GetRecipeItem(k) == saleItem)
            slot = k;
    // Both tests come before the first write, so a refusal here leaves the record as it was.
    if (room < n || slot < 0)
        return false;
    for (int32_t k = 0; k < n; ++k)
        AddRequisitionQuantity(record, recipe.items[k], count * recipe.quantities[k]);
    if (record.GetRecipeQuantity(slot) != 0 && record.GetRecipeItem(slot) == saleItem) {
        record.SetRecipeQuantity(slot, record.GetRecipeQuantity(slot) + count);
    } else {
        record.SetRecipeItem(slot, saleItem);
        record.SetRecipeQuantity(slot, count);
    }
    return true;
}

// The margin absorbs float rounding: with 2.0 in stock, a quantity of 2.00005 is not short, but
// 2.5 is.
bool IsShortOfStock(float onHand, float quantity) {
    return static_cast<double>(onHand) < static_cast<double>(quantity) - 0.0001;
}

void WantTemplateSlots(InventoryQueryBlock& block, CRequisitionIndexTable& index,
                       int32_t templateIndex) {
    block.Clear();
    if (templateIndex < 0 || templateIndex > 39)
        return;
    // The slot number equals the template line, so lines of other kinds leave gaps. The cast turns
    // a stored id of -25536 into 40000.
    for (int32_t i = 0; i < CRequisitionIndexTable::kLines; ++i)
        if (index.IsItemLine(templateIndex, i))
            block.Want(i, static_cast<uint16_t>(index.GetLineId(templateIndex, i)));
}

void FillRequisitionQuery(InventoryQueryBlock& block, CRequisitionIndexTable& index,
                          int32_t templateIndex, const RequisitionRecord& record) {
    WantTemplateSlots(block, index, templateIndex);
    for (int32_t j = 0; j < kLines; ++j)
        if (!IsFree(record, j))
            block.Want(InventoryQueryBlock::kTemplateSlots + j, record.GetLineItem(j));
}

RequisitionLineText DescribeRequisitionLine(const InventoryQueryBlock& block,
                                            const RequisitionRecord& record, int32_t line) {
    const float q = record.GetLineQuantity(line);
    const int32_t slot = InventoryQueryBlock::kTemplateSlots + line;
    char text[200];
    std::snprintf(text, sizeof text, "%s %.5s %.19s",
                  CInventoryConfig::FormatQuantity(
                      static_cast<double>(q) * static_cast<double>(block.GetDisplayFactor(slot))),
                  block.GetDisplayUnit(slot), block.GetName(slot));
    RequisitionLineText out;
    out.text = text;
    // The stock is compared with the unscaled quantity; the display factor applies to the text
    // only.
    out.shortOfStock = IsShortOfStock(block.GetStock(slot, record.GetSource()), q);
    return out;
}
