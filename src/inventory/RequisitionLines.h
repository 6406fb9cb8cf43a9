#pragma once
// The rules of a requisition's lines: adding an item's quantity (one line
// per item, gaps filled first), the recipe expansion of a sale item into its
// ingredients, the stock warning and the query slots the entry screen wants.
#include "inventory/InventoryConfig.h"
#include "inventory/InventoryRecords.h"

#include <cstdint>
#include <string>

class CRequisitionIndexTable;

// Adds quantity of item to the first line that is free or holds the item;
// the line index, or -1 when all 200 lines hold other items.
int32_t AddRequisitionQuantity(RequisitionRecord& record, int32_t item, float quantity);

// Adds count portions of sale item saleItem: each ingredient's quantity
// times count on its line, and count on the recipe slot of the sale item.
// false (nothing changed) when the free lines and the ingredients' own lines
// cannot hold every ingredient, or no recipe slot is free.
bool ExpandRecipe(RequisitionRecord& record, int32_t saleItem, float count,
                  const RecipeIngredients& recipe);

// The line shows in the warning colour: the stock at the source is below the
// line's quantity by more than a ten-thousandth.
bool IsShortOfStock(float onHand, float quantity);

// Clears the block and wants the template's item lines in slots 0..49
// (none for a template outside 0..39).
void WantTemplateSlots(InventoryQueryBlock& block, CRequisitionIndexTable& index,
                       int32_t templateIndex);

// Clears the block and wants the template's item lines (slots 0..49) and the
// record's non-empty lines (slot 50 + line).
void FillRequisitionQuery(InventoryQueryBlock& block, CRequisitionIndexTable& index,
                          int32_t templateIndex, const RequisitionRecord& record);

// Line j of a requisition as the entry screen lists it: the quantity in the
// display unit, the unit and the name of its query slot, and whether it
// shows in the warning colour (short of stock at the source).
struct RequisitionLineText {
    std::string text;
    bool shortOfStock = false;
};
RequisitionLineText DescribeRequisitionLine(const InventoryQueryBlock& block,
                                            const RequisitionRecord& record, int32_t line);
