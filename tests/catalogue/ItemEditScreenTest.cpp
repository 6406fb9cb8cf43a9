// The item maintenance screen on the headless screen: its four tabs, the
// price rule, the links and options it stores, the printer routing list and
// the opening rules. The test server lists the logical printers.
#include "CatalogueEditSupport.h"
#include "CatalogueTestSupport.h"

#include "catalogue/ItemEditScreen.h"
#include "printing/LogicalPrinterTable.h"

#include <cmath>

namespace {

const std::string kConfigTab = Tap(32, 17);
const std::string kLinksTab = Tap(90, 17);
const std::string kOptionsTab = Tap(148, 17);
const std::string kBeatClockTab = Tap(206, 17);
const std::string kExit = Tap(197, 302);

// An existing item on position 4,013 (menu 1, page 0, slot 13).
constexpr int32_t kId = 7;
constexpr int32_t kPosition = 4013;

class ItemEditScreen : public CatalogueEditTest {
protected:
    void SetUp() override {
        CatalogueEditTest::SetUp();
        BuildEditCatalogue();
        const CSaleItem stored = MakeEditItem();
        g_itemTable.StoreItem(stored.Record().Bytes(), kId, kPosition);
        StartServer();
    }

    // Runs the screen on the existing item with the script; its result.
    int32_t RunOnItem(const std::string& script) {
        Script(script);
        return RunCall([&] { return EditItemScreen(m_item, kId, kPosition, -1, nullptr); });
    }

    CSaleItem m_item;
};

TEST_F(ItemEditScreen, ShowsEachTabAndExitSendsNothing) {
    // "Compile" is ticked on the last tab shown, and Exit then sends nothing.
    EXPECT_EQ(RunOnItem("shot item_config\n" + kLinksTab + "shot item_links\n" + kOptionsTab +
                        "shot item_options\n" + kBeatClockTab + "shot item_beat_clock\n" +
                        kOptionsTab + Tap(41, 159) + kExit),
              1);
    ExpectShotIn("catalogue", "item_config");
    ExpectShotIn("catalogue", "item_links");
    ExpectShotIn("catalogue", "item_options");
    ExpectShotIn("catalogue", "item_beat_clock");
    EXPECT_EQ(m_item.Record().GetUInt8(ItemRecord::kCompile), 1);
    EXPECT_EQ(Requests(), std::vector<std::string>{"GETIMPRIMANTELOGIQUE 0 0"});
}

TEST_F(ItemEditScreen, PriceRuleFillsTheOtherModesOfAnEmptyLevelOnly) {
    struct Case {
        const char* name;
        int32_t level;
        int32_t mode;
        float before[4]; // modes 0..3 of the level
        float regular;
        float after[4];
        float regularAfter;
    };
    const Case cases[] = {
        {"mode 0 of an empty level", 0, 0, {0, 0, 0, 0}, 0, {4.5f, 4.5f, 4.5f, 4.5f}, 4.5f},
        {"mode 0 keeps a regular price", 1, 0, {0, 0, 0, 0}, 2.0f, {4.5f, 4.5f, 4.5f, 4.5f}, 2.0f},
        {"mode 0 after mode 2 was set",
         0,
         0,
         {4.5f, 4.5f, 3.0f, 4.5f},
         4.5f,
         {4.5f, 4.5f, 3.0f, 4.5f},
         4.5f},
        {"mode 0 beside one other price", 0, 0, {1.0f, 0, 3.0f, 0}, 0, {4.5f, 0, 3.0f, 0}, 0},
        {"another mode changes its cell", 0, 2, {0, 0, 0, 0}, 0, {0, 0, 4.5f, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemRecord r;
        for (int32_t m = 0; m < 4; ++m)
            r.SetFloat(ItemRecord::PriceOffset(c.level, m), c.before[m]);
        r.SetFloat(ItemRecord::kRegularPrice, c.regular);
        EnterItemPrice(r, c.level, c.mode, 4.5f);
        for (int32_t m = 0; m < 4; ++m)
            EXPECT_EQ(r.GetFloat(ItemRecord::PriceOffset(c.level, m)), c.after[m]) << "mode " << m;
        EXPECT_EQ(r.GetFloat(ItemRecord::kRegularPrice), c.regularAfter);
        // The other level is never touched.
        for (int32_t m = 0; m < 4; ++m)
            EXPECT_EQ(r.GetFloat(ItemRecord::PriceOffset(1 - c.level, m)), 0.0f);
    }
}

TEST_F(ItemEditScreen, TypedPriceGoesThroughTheRule) {
    // Level 1 of the item has 21.00 in mode 0 only; 4.50 typed in its mode 0
    // fills the three empty modes, and the regular price keeps 18.50.
    EXPECT_EQ(RunOnItem(Tap(126, 188) + "type 450\nkey ENTER\n" + kExit), 1);
    for (int32_t m = 0; m < 4; ++m)
        EXPECT_EQ(m_item.GetPrice(1, m), 4.5f) << "mode " << m;
    EXPECT_EQ(m_item.GetRegularPrice(), 18.5f);
    EXPECT_EQ(m_item.GetPrice(0, 1), 0.0f);
}

TEST_F(ItemEditScreen, RemarkPageOfTheCurrentMenuAsAModifier) {
    // A new item on menu 3, page 1: the second remark is page 1 of menu 3,
    // answered as a modifier.
    Script(kLinksTab + Tap(61, 73) + TapEntry(2) + kYes + kExit);
    EXPECT_EQ(RunCall([&] { return EditItemScreen(m_item, -2, 3 * 4000 + 40, -1, nullptr); }), 1);
    EXPECT_EQ(m_item.GetRemarkPage(1), -302);
    EXPECT_EQ(m_item.GetRemarkPage(0), 0);
}

TEST_F(ItemEditScreen, ItemsPerTaxQuantityAreClampedAndStoredLessOne) {
    const struct {
        const char* typed;
        int32_t stored;
    } cases[] = {{"300", 254}, {"0", 0}, {"12", 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(
            RunOnItem(kOptionsTab + Tap(197, 245) + "type " + c.typed + "\nkey ENTER\n" + kExit),
            1);
        EXPECT_EQ(m_item.Record().GetUInt8(ItemRecord::kTaxQuantity), c.stored);
    }
    ItemRecord r;
    StoreItemTaxQuantity(r, -5);
    EXPECT_EQ(r.GetUInt8(ItemRecord::kTaxQuantity), 0);
}

TEST_F(ItemEditScreen, TaxRowsListOnlyTheDefinedTaxes) {
    // Taxes 0 and 2 are defined: row 1 is tax 2, whose two boxes flip its
    // two bits; tax 1 is never offered.
    EXPECT_EQ(RunOnItem(kOptionsTab + Tap(197, 80) + Tap(197, 101) + kExit), 1);
    EXPECT_EQ(m_item.Record().GetUInt8(ItemRecord::kTaxFlags + 2), 0x02);
    EXPECT_EQ(m_item.Record().GetUInt8(ItemRecord::kTaxFlags + 0), 0x01);
    EXPECT_EQ(m_item.Record().GetUInt8(ItemRecord::kTaxFlags + 1), 0x01);
}

TEST_F(ItemEditScreen, PrinterRoutingStoresNoneAPrinterOrTheReceipt) {
    CLogicalPrinterTable printers;
    std::vector<int32_t> used;
    for (int32_t p = 0; p < CLogicalPrinterTable::kCount; ++p)
        if (printers.IsUsed(p))
            used.push_back(p);
    ASSERT_GE(used.size(), 2u);
    const struct {
        int32_t entry;
        int32_t stored;
    } cases[] = {
        {0, 0},
        {2, used[1] + 1},
        {static_cast<int32_t>(used.size()) + 1, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Slot #3 (the third of seven rows from y 60 to 145).
        EXPECT_EQ(RunOnItem(Tap(177, 60 + 12 * 2 + 6) + TapEntry(c.entry) + kExit), 1);
        EXPECT_EQ(m_item.Record().GetUInt8(ItemRecord::kPrinters + 2), c.stored);
    }
    // Leaving the list keeps the value.
    EXPECT_EQ(RunOnItem(Tap(177, 66) + kListExit + kExit), 1);
    EXPECT_EQ(m_item.Record().GetUInt8(ItemRecord::kPrinters), 1);
}

TEST_F(ItemEditScreen, BeatTheClockTimesAreTheTypedMinutesOfTheDay) {
    // Paris, on both days the clocks change and on an ordinary day.
    const struct {
        int month;
        int day;
    } days[] = {{3, 29}, {10, 25}, {12, 15}};
    const struct {
        const char* typed;
        int32_t minutes;
    } times[] = {{"1730", 1050}, {"0015", 15}, {"2359", 1439}};
    for (const auto& d : days) {
        for (const auto& t : times) {
            SCOPED_TRACE(std::to_string(d.month) + "/" + std::to_string(d.day) + " " + t.typed);
            ParisClock clock;
            ParisClock::SetLocal(2026, d.month, d.day, 12, 0);
            EXPECT_EQ(RunOnItem(kBeatClockTab + Tap(177, 74) + "type " + t.typed + "\nkey ENTER\n" +
                                kExit),
                      1);
            EXPECT_EQ(m_item.Record().GetInt16(ItemRecord::kTimeTo), t.minutes);
        }
    }
}

TEST_F(ItemEditScreen, StartPriceTakesTheNegativeButton) {
    const std::string kStartPrice = Tap(119, 102);
    EXPECT_EQ(RunOnItem(kBeatClockTab + kStartPrice + "type 250\n" + TapExtra(0) + kExit), 1);
    EXPECT_EQ(m_item.Record().GetFloat(ItemRecord::kStartPrice), -2.5f);
    EXPECT_EQ(RunOnItem(kBeatClockTab + kStartPrice + "type 125\nkey ENTER\n" + kExit), 1);
    EXPECT_EQ(m_item.Record().GetFloat(ItemRecord::kStartPrice), 1.25f);
    EXPECT_EQ(RunOnItem(kBeatClockTab + kStartPrice + "type 999\nkey ESC\n" + kExit), 1);
    EXPECT_EQ(m_item.Record().GetFloat(ItemRecord::kStartPrice), 4.0f);
}

TEST_F(ItemEditScreen, ProtectedPageNeedsTheRightToEditItems) {
    g_menuPageTables[1]->Record(0).SetInt8(MenuPageRecord::kProtected, 1);
    g_employeeTable.GetProfileTable().At(0).SetInt8(74, 1);
    Script("key ENTER\n");
    EXPECT_EQ(RunCall([&] { return EditItemScreen(m_item, kId, kPosition, -1, nullptr); }), 0);
    EXPECT_EQ(EditRecordingButton::Texts(), std::vector<std::string>{"Not available"});
    EXPECT_TRUE(Requests().empty());

    // With the right the screen opens.
    g_employeeTable.GetProfileTable().At(0).SetInt8(74, 0);
    EXPECT_EQ(RunOnItem(kExit), 1);
}

TEST_F(ItemEditScreen, NothingToEditOpensNothing) {
    Script("");
    EXPECT_EQ(RunCall([&] { return EditItemScreen(m_item, -2, -1, -1, nullptr); }), 0);
    EXPECT_EQ(RunCall([&] { return EditItemScreen(m_item, -2, 64000, 16, nullptr); }), 0);
    EXPECT_TRUE(Requests().empty());
}

} // namespace
