// Menu names and menu pages: the record layouts, the slot list of a page and
// of the pages chained to it (on the items of the global item table), the
// number of slots to show, and the menu choice.
#include "CatalogueTestSupport.h"

#include "catalogue/ItemTable.h"
#include "catalogue/MenuNameTable.h"
#include "catalogue/MenuPageTable.h"
#include "data/StationOptions.h"
#include "sampledata/SampleItems.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// The global item table, emptied before and after each test.
class MenuPages : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        std::memset(g_itemTable.GetData(), 0, CItemTable::kItemAreaSize);
        std::memset(g_itemTable.GetIndexEntry(0), 0, CItemTable::kIndexAreaSize);
    }
    // A live item with that id on the chain position of menu 3's chain.
    static void PutLiveItem(int32_t position, int32_t id) {
        CSaleItem item = MakeLiveItem(("Item " + std::to_string(id)).c_str());
        g_itemTable.StoreItem(item.Record().Bytes(), id, position);
    }
    static void Chain(CMenuPageTable& table, int32_t page) {
        table.GetData()[76 * page + 32] = 0x04;
    }

    std::unique_ptr<CMenuPageTable> pages = std::make_unique<CMenuPageTable>(3);
    const int32_t menuBase = 3 * 4000;
};

TEST_F(MenuPages, RecordLayout) {
    static_assert(sizeof(MenuPageRecord) == 76);
    static_assert(sizeof(MenuNameRecord) == 50);
    EXPECT_EQ(pages->GetDataSize(), 7600);
    EXPECT_EQ(pages->GetMenu(), 3);
    EXPECT_EQ(CMenuPageTable(-4).GetMenu(), 0);
    EXPECT_EQ(CMenuPageTable(99).GetMenu(), 15);
    uint8_t* page7 = pages->GetData() + 7 * 76;
    std::memset(page7, 'P', 26); // a name that fills its field
    page7[26] = 1;
    page7[27] = 2; // only 1 means protected
    const int16_t linked = 5000;
    std::memcpy(page7 + 28, &linked, 2);
    page7[32] = 0xFB; // every flag but the chain
    EXPECT_EQ(std::string(pages->GetNameAt(7)), std::string(26, 'P'));
    EXPECT_TRUE(pages->IsUsed(7));
    EXPECT_FALSE(pages->IsUsed(8));
    EXPECT_TRUE(pages->IsByte26Set(7));
    EXPECT_FALSE(pages->IsByte27Set(7));
    EXPECT_EQ(pages->GetLinkedPosition(7), 3999);
    EXPECT_FALSE(pages->IsChained(7));
    EXPECT_EQ(std::string(pages->GetNameAt(107)), std::string(pages->GetNameAt(99)));
}

TEST_F(MenuPages, UnchainedPageListsItsFortyButtons) {
    PutLiveItem(menuBase + 5 * 40 + 0, 100);
    PutLiveItem(menuBase + 5 * 40 + 39, 101);
    int32_t last = -1, count = -1, first = -1;
    EXPECT_EQ(pages->BuildPageSlots(5, &last, &count, &first), 1);
    EXPECT_EQ(count, 40);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 40);
    EXPECT_EQ(pages->GetSlotItem(0), 100);
    EXPECT_EQ(pages->GetSlotItem(1), -2);
    EXPECT_EQ(pages->GetSlotItem(39), 101);
    EXPECT_EQ(pages->GetSlotItem(40), -1);
    EXPECT_EQ(pages->GetSlotItem(-1), -1);
    EXPECT_EQ(pages->GetSlotCount(5), 40);
    // The null outputs are optional.
    EXPECT_EQ(pages->BuildPageSlots(6, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(pages->GetSlotItem(0), -2);
}

TEST_F(MenuPages, ChainOfThreePagesLeavesOutTheLastButtonOfEach) {
    Chain(*pages, 3);
    Chain(*pages, 4);
    for (int32_t s = 0; s < 120; ++s)
        g_itemTable.StoreItem(MakeLiveItem("x").Record().Bytes(), 1000 + s, menuBase + 3 * 40 + s);
    std::memset(g_itemTable.GetData(), 0, CItemTable::kItemAreaSize); // buttons only, no live item
    int32_t last = -1, count = 0, first = 0;
    pages->BuildPageSlots(4, &last, &count, &first);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(count, 117);
    EXPECT_EQ(last, 0);
    // Chain positions 39, 79 and 119 are left out.
    EXPECT_EQ(pages->GetSlotItem(38), 1038);
    EXPECT_EQ(pages->GetSlotItem(39), 1040);
    EXPECT_EQ(pages->GetSlotItem(77), 1078);
    EXPECT_EQ(pages->GetSlotItem(78), 1080);
    EXPECT_EQ(pages->GetSlotItem(116), 1118);
    EXPECT_EQ(pages->GetSlotItem(117), -1);
    // Page 5 ends the chain; page 6 stands alone.
    pages->BuildPageSlots(5, nullptr, &count, &first);
    EXPECT_EQ(first, 3);
    pages->BuildPageSlots(6, nullptr, &count, &first);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(count, 40);
}

TEST_F(MenuPages, SlotCountFollowsTheLastLiveItem) {
    Chain(*pages, 3);
    Chain(*pages, 4);
    const struct {
        int32_t lastChainPosition; // -1: no live item
        int32_t expected;
    } cases[] = {
        {-1, 40}, {10, 40},  {39, 40},   {40, 78},  {50, 78},
        {77, 78}, {78, 117}, {118, 117}, {119, 40}, // the last button of the chain is not listed
    };
    for (const auto& c : cases) {
        Clear();
        if (c.lastChainPosition >= 0)
            PutLiveItem(menuBase + 3 * 40 + c.lastChainPosition, 7);
        EXPECT_EQ(pages->GetSlotCount(4), c.expected) << c.lastChainPosition;
    }
    // A deleted item on a button does not count.
    Clear();
    CSaleItem deleted = MakeLiveItem("Old");
    deleted.Record().SetInt32(224, 1790000000);
    g_itemTable.StoreItem(deleted.Record().Bytes(), 8, -1);
    const int32_t ref = 8 + 1;
    std::memcpy(g_itemTable.GetIndexEntry(menuBase + 3 * 40 + 100), &ref, 4);
    EXPECT_EQ(pages->GetSlotCount(3), 40);
}

TEST_F(MenuPages, ChainedLastPageStaysInItsMenu) {
    Chain(*pages, 99);
    // The first button of the next menu must not appear in this menu's list.
    PutLiveItem(4 * 4000 + 0, 55);
    PutLiveItem(menuBase + 99 * 40 + 39, 56);
    int32_t last = 0, count = 0, first = 0;
    pages->BuildPageSlots(99, &last, &count, &first);
    EXPECT_EQ(first, 99);
    EXPECT_EQ(count, 40);
    EXPECT_EQ(pages->GetSlotItem(39), 56);
    EXPECT_EQ(last, 40);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_NE(pages->GetSlotItem(i), 55);
    // Pages 98 and 99 chained make a chain of two pages.
    Chain(*pages, 98);
    pages->BuildPageSlots(99, nullptr, &count, &first);
    EXPECT_EQ(first, 98);
    EXPECT_EQ(count, 78);
}

TEST_F(MenuPages, SampleWineListRunsOverTwoPages) {
    auto lunch = std::make_unique<CMenuPageTable>(kSampleMenuLunch);
    BuildSampleMenuPages(*lunch);
    BuildSampleItems(g_itemTable);
    int32_t last = 0, count = 0, first = 0;
    lunch->BuildPageSlots(kSamplePageWines + 1, &last, &count, &first);
    EXPECT_EQ(first, kSamplePageWines);
    EXPECT_EQ(count, 78);
    EXPECT_EQ(lunch->GetSlotItem(1), 35);
    EXPECT_EQ(lunch->GetSlotItem(39), 36); // the second page's first button
    EXPECT_EQ(lunch->GetSlotCount(kSamplePageWines), 78);
    EXPECT_EQ(std::string(lunch->GetNameAt(kSamplePageMains)), "Plats");
}

TEST(MenuNames, UsedMenusCodeEntryAndPick) {
    auto names = std::make_unique<CMenuNameTable>();
    EXPECT_EQ(names->GetDataSize(), 800);
    uint8_t* data = names->GetData();
    std::memcpy(data + 50 * 1, "Soir", 5);
    std::memset(data + 50 * 5, 'M', 25); // a name that fills its field
    data[50 * 5 + 25] = 0x01;
    {
        MenuCountScope menus(4);
        EXPECT_FALSE(names->IsUsed(0));
        EXPECT_TRUE(names->IsUsed(1));
        EXPECT_FALSE(names->IsUsed(5)); // beyond the menu count
        EXPECT_EQ(std::string(names->GetNameAt(5)), std::string(25, 'M'));
    }
    {
        MenuCountScope menus(6);
        EXPECT_TRUE(names->IsUsed(5));
    }
    {
        MenuCountScope menus(1);
        // One menu: menu 0 without a list.
        EXPECT_EQ(names->PickMenu(651, 0, 0, 0), 0);
    }
    // Code entry only with the station option.
    uint8_t& option43 = g_stationOptions.GetData()[43];
    const uint8_t saved = option43;
    option43 = 0;
    EXPECT_FALSE(names->IsCodeEntryMenu(5));
    option43 = 1;
    EXPECT_TRUE(names->IsCodeEntryMenu(5));
    EXPECT_FALSE(names->IsCodeEntryMenu(1));
    EXPECT_FALSE(names->IsCodeEntryMenu(21)); // clamped to menu 15
    option43 = saved;
}

} // namespace
