// The rules of the requisition and purchase screens without a server: line
// filling with gaps and the 200-line limit, the recipe expansion and its
// room, the stock warning, the query slots, the grid's cells and the
// purchase totals.
#include "inventory/InventoryTemplateGrid.h"
#include "inventory/PurchaseLines.h"
#include "inventory/RequisitionIndexTable.h"
#include "inventory/RequisitionLines.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

RecipeIngredients Recipe(std::initializer_list<std::pair<int32_t, float>> parts) {
    RecipeIngredients r;
    for (const auto& [item, q] : parts) {
        r.items[r.count] = item;
        r.quantities[r.count] = q;
        ++r.count;
    }
    return r;
}

} // namespace

TEST(RequisitionLines, ItemsFillTheFirstFreeLineOrTheirOwn) {
    auto r = std::make_unique<RequisitionRecord>();
    EXPECT_EQ(AddRequisitionQuantity(*r, 7, 2.5f), 0);
    EXPECT_EQ(AddRequisitionQuantity(*r, 12, 1.0f), 1);
    EXPECT_EQ(AddRequisitionQuantity(*r, 7, 0.5f), 0); // the same item sums on its line
    EXPECT_EQ(r->GetLineQuantity(0), 3.0f);
    // An emptied line is a gap that the next new item fills.
    r->SetLineQuantity(0, 0);
    EXPECT_EQ(AddRequisitionQuantity(*r, 40000, 1.0f), 0);
    EXPECT_EQ(r->GetLineItem(0), 40000);
    // An item whose line lies after a gap gets a second line in the gap.
    r->SetLineQuantity(0, 0);
    EXPECT_EQ(AddRequisitionQuantity(*r, 12, 4.0f), 0);
    EXPECT_EQ(r->GetLineQuantity(1), 1.0f);
    EXPECT_EQ(r->GetLineQuantity(0), 4.0f);
    // 200 lines of other items: nothing changes.
    for (int32_t j = 0; j < RequisitionRecord::kLines; ++j) {
        r->SetLineItem(j, 1000 + j);
        r->SetLineQuantity(j, 1);
    }
    EXPECT_EQ(AddRequisitionQuantity(*r, 7, 1.0f), -1);
    EXPECT_EQ(AddRequisitionQuantity(*r, 1199, 1.0f), 199);
    EXPECT_EQ(r->GetLineQuantity(199), 2.0f);
}

TEST(RequisitionLines, RecipeNeedsRoomForEveryIngredient) {
    const RecipeIngredients three = Recipe({{7, 0.5f}, {12, 0.25f}, {40000, 2.0f}});
    struct Case {
        const char* name;
        int32_t freeLines;      // lines left free after filling the rest with others
        int32_t ingredientLine; // -1: no ingredient already listed
        bool added;
    };
    const Case cases[] = {
        {"three free lines", 3, -1, true},
        {"two free lines", 2, -1, false},
        {"two free lines and one ingredient listed", 2, 197, true},
    };
    for (const Case& c : cases) {
        auto r = std::make_unique<RequisitionRecord>();
        for (int32_t j = 0; j < RequisitionRecord::kLines - c.freeLines; ++j) {
            r->SetLineItem(j, 1000 + j);
            r->SetLineQuantity(j, 1);
        }
        if (c.ingredientLine >= 0)
            r->SetLineItem(c.ingredientLine, 12);
        EXPECT_EQ(ExpandRecipe(*r, 5, 2.0f, three), c.added) << c.name;
        EXPECT_EQ(r->GetRecipeQuantity(0), c.added ? 2.0f : 0.0f) << c.name;
    }
    // Twice on an empty record: the ingredients sum on their lines, the sale
    // item on its recipe slot.
    auto r = std::make_unique<RequisitionRecord>();
    ASSERT_TRUE(ExpandRecipe(*r, 5, 2.0f, three));
    ASSERT_TRUE(ExpandRecipe(*r, 5, 1.0f, three));
    EXPECT_EQ(r->GetLineQuantity(0), 1.5f);
    EXPECT_EQ(r->GetLineQuantity(1), 0.75f);
    EXPECT_EQ(r->GetLineItem(2), 40000);
    EXPECT_EQ(r->GetLineQuantity(2), 6.0f);
    EXPECT_EQ(r->GetRecipeItem(0), 5);
    EXPECT_EQ(r->GetRecipeQuantity(0), 3.0f);
    EXPECT_EQ(r->GetRecipeQuantity(1), 0.0f);
    // 50 recipe slots of other sale items: refused.
    for (int32_t k = 0; k < RequisitionRecord::kRecipeLines; ++k) {
        r->SetRecipeItem(k, 100 + k);
        r->SetRecipeQuantity(k, 1);
    }
    EXPECT_FALSE(ExpandRecipe(*r, 5, 1.0f, three));
    EXPECT_EQ(r->GetLineQuantity(0), 1.5f);
}

TEST(RequisitionLines, WarningColourBelowStockByMoreThanATenThousandth) {
    struct Case {
        float onHand;
        float quantity;
        bool warned;
    };
    const Case cases[] = {
        {2.00005f, 2.0001f, false}, {1.9f, 2.0f, true}, {2.0f, 2.0f, false}, {0.0f, 0.5f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsShortOfStock(c.onHand, c.quantity), c.warned) << c.onHand << " " << c.quantity;
}

TEST(RequisitionLines, QueryWantsTemplateItemsAndTheRecordsLines) {
    std::vector<uint8_t> reply(40 * 775, 0);
    for (int32_t i = 0; i < 50; ++i) {
        uint8_t* line = reply.data() + 25 + 14 * i;
        line[0] = static_cast<uint8_t>(100 + i);
        line[2] = i == 10 ? 5 : 1; // line 10 names a sale item
    }
    CRequisitionIndexTable index(reply.data());
    auto r = std::make_unique<RequisitionRecord>();
    for (int32_t j = 0; j < RequisitionRecord::kLines; ++j) {
        r->SetLineItem(j, 40000);
        r->SetLineQuantity(j, j == 3 ? 0.0f : 1.0f);
    }
    auto block = std::make_unique<InventoryQueryBlock>();
    FillRequisitionQuery(*block, index, 0, *r);
    EXPECT_TRUE(block->IsWanted(0));
    EXPECT_EQ(block->GetItem(49), 149);
    EXPECT_FALSE(block->IsWanted(10));
    EXPECT_FALSE(block->IsWanted(53)); // an empty line
    EXPECT_EQ(block->GetItem(249), 40000);
    for (int32_t s = 250; s < InventoryQueryBlock::kSlots; ++s)
        EXPECT_FALSE(block->IsWanted(s)) << s;
    // Outside 0..39 the template wants nothing.
    FillRequisitionQuery(*block, index, 40, *r);
    EXPECT_FALSE(block->IsWanted(0));
    EXPECT_TRUE(block->IsWanted(50));
}

TEST(TemplateGrid, CellsOfEachHalf) {
    struct Case {
        int32_t line;
        int32_t half;
        bool shown;
        Rect rect;
    };
    const Case cases[] = {
        {4, 0, true, {3, 211, 49, 235}},   // the bottom cell of the first column
        {17, 1, true, {49, 164, 96, 188}}, // column 1, third from the top
        {17, 0, false, {}},
        {0, 0, true, {3, 117, 49, 140}},
        {49, 1, true, {189, 211, 236, 235}},
    };
    for (const Case& c : cases) {
        Rect r{};
        ASSERT_EQ(CInventoryTemplateGrid::CellRect(c.line, c.half, r), c.shown) << c.line;
        if (!c.shown)
            continue;
        EXPECT_EQ(r.left, c.rect.left) << c.line;
        EXPECT_EQ(r.top, c.rect.top) << c.line;
        EXPECT_EQ(r.right, c.rect.right) << c.line;
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.line;
    }
}

TEST(PurchaseLines, TotalsRoundEachLineFirst) {
    auto p = std::make_unique<PurchaseRecord>();
    PurchaseTotals t = SumPurchase(*p);
    EXPECT_EQ(t.total, 0.0);
    EXPECT_EQ(t.lines, 0);
    EXPECT_EQ(t.nextFree, 0);
    p->SetLineItem(0, 8);
    p->SetLineAmount(0, 10.005f);
    p->SetLineItem(1, 13);
    p->SetLineAmount(1, 10.005f);
    // A line that is no inventory item counts in the total; a gap does not
    // end the lines.
    p->SetLineItem(5, PurchaseRecord::kNotInventory);
    p->SetLineQuantity(5, 42);
    p->SetLineAmount(5, 1.25f);
    t = SumPurchase(*p);
    EXPECT_DOUBLE_EQ(t.total, 21.27);
    EXPECT_EQ(t.lines, 3);
    EXPECT_EQ(t.nextFree, 6);
    p->SetLineItem(5, 0);
    t = SumPurchase(*p);
    EXPECT_DOUBLE_EQ(t.total, 20.02);
    EXPECT_EQ(t.nextFree, 2);
}

TEST(PurchaseLines, LinesPastTheBlocksRoomGoToASecondBlock) {
    auto p = std::make_unique<PurchaseRecord>();
    p->SetLineItem(0, 8);
    p->SetLineItem(249, 13);
    p->SetLineItem(250, PurchaseRecord::kNotInventory);
    p->SetLineItem(498, 40001);
    auto low = std::make_unique<InventoryQueryBlock>();
    auto high = std::make_unique<InventoryQueryBlock>();
    EXPECT_TRUE(WantPurchaseLines(*low, *p, 0));
    EXPECT_TRUE(WantPurchaseLines(*high, *p, 1));
    EXPECT_EQ(low->GetItem(50), 7);
    EXPECT_EQ(low->GetItem(299), 12);
    EXPECT_FALSE(high->IsWanted(50)); // the 65000 line asks nothing
    EXPECT_EQ(PurchaseBlockOf(498), 1);
    EXPECT_EQ(PurchaseSlotOf(498), 298);
    EXPECT_EQ(high->GetItem(298), 40000);
    EXPECT_FALSE(high->IsWanted(299));
    // Without lines past 249 no second query is wanted.
    p->SetLineItem(250, 0);
    p->SetLineItem(498, 0);
    high->Clear();
    EXPECT_FALSE(WantPurchaseLines(*high, *p, 1));
}
