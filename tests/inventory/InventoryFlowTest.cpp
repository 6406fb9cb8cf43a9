// The inventory requests against the test server: the four on-demand
// tables, the item and its stock, the requisitions, the query block, the
// recipe, the searches and a sale item's stock at the point of sale.
#include "inventory/InventoryTestSupport.h"

#include "display/MessageBox.h"
#include "inventory/InventoryConfig.h"
#include "inventory/InventoryGroupTable.h"
#include "inventory/InventoryLocationTable.h"
#include "inventory/InventoryPosItem.h"
#include "inventory/RequisitionIndexTable.h"
#include "inventory/SupplierTable.h"
#include "display/Colours.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleStock.h"
#include "staff/EmployeeTable.h"
#include "support/ParisZone.h"
#include "support/ServerLog.h"
#include "widgets/MessagePanel.h"

#include <cstdlib>
#include <functional>
#include <iterator>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

// Drives the inventory client against a test server and checks both ends: what the calls return
// and what the server logged. The usual order is StartServer, or StartWith with switches that bend
// the replies, then StartLink, then the calls. Line, Note and WaitLog read the log back by
// position, so a request added in the middle of a test shifts the later log indexes. Taps and keys
// for lists and messages are scripted with PlatLoadScript before the call that consumes them, and
// message texts are collected in the shared g_messages.
TEST_F(InventoryFlow, TablesComeFromTheServer) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    CSupplierTable suppliers;
    EXPECT_STREQ(suppliers.GetName(0), "Metro");
    // The supplier without a name still answers its flags by index.
    EXPECT_FALSE(suppliers.IsUsed(kSampleUnnamedSupplier));
    EXPECT_TRUE(suppliers.HasFlag1(kSampleUnnamedSupplier));
    EXPECT_FALSE(suppliers.HasFlag2(kSampleUnnamedSupplier));
    EXPECT_FALSE(suppliers.IsTaxApplied(kSampleUnnamedSupplier, 1));
    EXPECT_TRUE(suppliers.HasFlag2(0));
    CInventoryLocationTable locations;
    EXPECT_STREQ(locations.GetName(2), "Cave");
    // List lines count from one: location 1 is shown as "2.", while the getters take the index
    // from zero.
    EXPECT_STREQ(locations.FormatListLine(1, 0, 0, 0), "2.Bar");
    CInventoryGroupTable groups;
    EXPECT_STREQ(groups.GetName(1), "Boissons");
    CRequisitionIndexTable index;
    EXPECT_STREQ(index.GetName(kSampleTemplate), "Cuisine");
    EXPECT_TRUE(index.IsItemLine(kSampleTemplate, 0));
    EXPECT_TRUE(index.IsSaleItemLine(kSampleTemplate, 10));
    EXPECT_TRUE(index.IsMenuPageLine(kSampleTemplate, 11));
    EXPECT_TRUE(index.IsGroupLine(kSampleTemplate, 20));
    // 40000 is too large for a signed 16-bit value. The cast compares the low 16 bits, so the
    // check holds whether the getter hands back 40000 or -25536.
    EXPECT_EQ(static_cast<uint16_t>(index.GetLineId(kSampleTemplate, 2)), 40000);
    EXPECT_EQ(index.GetLineColor(kSampleTemplate, 0), GetPaletteColor(3));
    // One log line for each table, in the order the tables are declared above: suppliers first,
    // the requisition index last. Moving a declaration changes these indexes.
    const std::vector<std::string> log = WaitLog(4);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETFOURNISSEURS");
    EXPECT_EQ(JsonField(log[3], "keyword"), "GETINDEXREQUISITION");
}

// The tables can also be built from reply bytes in memory, which lets this test set flags and
// unterminated names that the sample data may not have.
TEST_F(InventoryFlow, SupplierTableEdgesWithoutAServer) {
    std::vector<uint8_t> reply(CSupplierTable::kReplySize, 0);
    // Names are 40 bytes apart, so this fills record 254, the last one. Index 300 is clamped to it
    // further down, and -5 is clamped to record 0.
    std::memcpy(reply.data() + 40 * 254, "Dernier", 7);
    std::memset(reply.data() + 0, 'A', 40); // a name that fills its field
    reply[CSupplierTable::kFlagsOffset + 254] = 0x02;
    // One byte of exemptions for each supplier, one bit for each tax: 0x01 is bit 0 for tax 0,
    // 0x10 is bit 4 for tax 4. A set bit means the tax is not applied.
    reply[CSupplierTable::kExemptionsOffset + 0] = 0x01;  // tax 0 exempt
    reply[CSupplierTable::kExemptionsOffset + 254] = 0x10; // tax 4 exempt
    CSupplierTable table(reply.data());
    EXPECT_STREQ(table.GetName(300), "Dernier");
    EXPECT_EQ(std::string(table.GetName(-5)), std::string(40, 'A'));
    EXPECT_TRUE(table.HasFlag2(300));
    // The tax number is clamped like the supplier index: 7 becomes 4 and -1 becomes 0, and both
    // land on a bit that was set above.
    EXPECT_FALSE(table.IsTaxApplied(254, 7));  // tax 4
    EXPECT_FALSE(table.IsTaxApplied(0, -1));   // tax 0
    EXPECT_TRUE(table.IsTaxApplied(0, 1));
    // A table whose request cannot be opened is empty and applies every tax.
    CSupplierTable empty(nullptr);
    EXPECT_FALSE(empty.IsUsed(0));
    EXPECT_FALSE(empty.HasFlag1(0));
    EXPECT_TRUE(empty.IsTaxApplied(0, 0));

    std::vector<uint8_t> names(CInventoryLocationTable::kReplySize, 0);
    // Location names are 25 bytes apart with no room for a NUL when full, so the getter has to
    // stop at the field's width by itself.
    std::memset(names.data() + 25 * 3, 'L', 25);
    CInventoryLocationTable locations(names.data());
    EXPECT_EQ(std::string(locations.GetName(3)), std::string(25, 'L'));

    std::vector<uint8_t> index(31000, 0);
    index[25 + 14 * 4 + 2] = 1;
    index[25 + 14 * 4 + 3] = 0; // colour 0 of the palette: text in colour 15
    index[25 + 14 * 5 + 3] = 3;
    CRequisitionIndexTable templates(index.data());
    if (GetPaletteColor(0) == 0) {
        EXPECT_EQ(templates.GetLineTextColor(0, 4), GetPaletteColor(15));
    }
    EXPECT_EQ(templates.GetLineTextColor(0, 5), GetPaletteColor(0));
    EXPECT_TRUE(templates.IsItemLine(0, 4));
    EXPECT_FALSE(templates.IsItemLine(0, 60)); // line 49
}

TEST_F(InventoryFlow, ItemIsFetchedSavedAdjustedAndTransferred) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // Item 40,000 travels as its low 16 bits.
    ASSERT_EQ(m_config.FetchItem(kSampleLemonItem), 1);
    // The current number is the full 40,000 that was asked for, although only 16 bits of it were
    // sent.
    EXPECT_EQ(m_config.GetCurrentItemNumber(), kSampleLemonItem);
    EXPECT_STREQ(m_config.GetItem().GetCode(), "CITRON");
    // 40,000 is 0x9C40, and the low byte travels first: 0x40, then 0x9c.
    EXPECT_EQ(LoggedFieldBytes(Line(0), "in", 0), (std::vector<uint8_t>{0x40, 0x9c}));
    // An unknown number comes back without a code: not found.
    EXPECT_EQ(m_config.FetchItem(999), 0);
    // A failed fetch also drops the current number, so the lemon item fetched before no longer
    // counts as current.
    EXPECT_EQ(m_config.GetCurrentItemNumber(), -1);
    // By the supplier's code.
    ASSERT_EQ(m_config.FetchItemByOrderCode("F-250"), 1);
    EXPECT_EQ(m_config.GetCurrentItemNumber(), kSampleFlourItem);
    // The order code is sent as its whole 15-byte field, not as the five characters of "F-250".
    EXPECT_EQ(LoggedFieldBytes(Line(2), "in", 0).size(), 15u);
    EXPECT_EQ(m_config.FetchItemByOrderCode("NONE"), 0);
    EXPECT_EQ(m_config.GetCurrentItemNumber(), -1);

    // The failed search just above left no current item, so the flour item is fetched again before
    // it is edited and saved.
    ASSERT_EQ(m_config.FetchItem(kSampleFlourItem), 1);
    m_config.GetItem().SetDescription("Farine bio");
    EXPECT_EQ(m_config.SaveItem(kSampleFlourItem), 1);
    EXPECT_NE(Note(5).find("description Farine bio"), std::string::npos);
    EXPECT_EQ(m_config.AdjustStock(kSampleFlourItem, 2, 7.5f), 1);
    EXPECT_EQ(JsonField(Line(6), "b"), "2");
    EXPECT_EQ(m_config.TransferStock(kSampleFlourItem, 2, 1, 1.5f), 1);
    // Both locations share one number: 2 * 100 + 1 = 201, the source in the hundreds and the
    // destination below.
    EXPECT_EQ(JsonField(Line(7), "b"), "201");
    ASSERT_EQ(m_config.FetchItem(kSampleFlourItem), 1);
    // These values come from a fresh fetch, so they show what the server kept: 7.5 in location 2
    // less the 1.5 moved is 6.0, and location 1 holds the 1.5.
    EXPECT_EQ(m_config.GetItem().GetStock(2), 6.0f);
    EXPECT_EQ(m_config.GetItem().GetStock(1), 1.5f);
    EXPECT_STREQ(m_config.GetItem().GetDescription(), "Farine bio");
}

TEST_F(InventoryFlow, RequisitionIsLoadedAndSavedWithItsUpdateMark) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    ASSERT_EQ(m_config.DownloadRequisition(kSampleLockedRequisition), 1);
    EXPECT_EQ(m_config.GetCurrentRequisitionNumber(), kSampleLockedRequisition);
    EXPECT_TRUE(m_config.GetRequisition().IsLocked());
    // Saving number 57 marks the record as its update.
    ASSERT_EQ(m_config.SaveRequisition(57, 0), 1);
    EXPECT_EQ(m_config.GetCurrentRequisitionNumber(), 57);
    std::vector<uint8_t> sent = LoggedFieldBytes(Line(1), "in", 0);
    ASSERT_EQ(sent.size(), 1668u);
    // Byte 1619 is the update mark, and the four bytes after it hold the number as a 32-bit
    // integer, low byte first. 57 fits in the first of them, so the other three must be zero.
    EXPECT_EQ(sent[1619], 1);
    EXPECT_EQ(sent[1620], 57);
    EXPECT_EQ(sent[1621] | sent[1622] | sent[1623], 0);
    // The second argument of SaveRequisition travels as "b": 0 here, 1 in the save below.
    EXPECT_EQ(JsonField(Line(1), "b"), "0");
    // A new one leaves the mark bytes as they are (zero in a new record).
    m_config.StartRequisition(1797318000);
    EXPECT_EQ(m_config.GetCurrentRequisitionNumber(), -1);
    // The record has to be started afresh before this save. Saving with -1 does not clear the
    // mark, so the bytes for 57 would otherwise be sent again.
    ASSERT_EQ(m_config.SaveRequisition(-1, 1), 1);
    sent = LoggedFieldBytes(Line(2), "in", 0);
    ASSERT_EQ(sent.size(), 1668u);
    EXPECT_EQ(sent[1619] | sent[1620] | sent[1621] | sent[1622] | sent[1623], 0);
    EXPECT_EQ(JsonField(Line(2), "b"), "1");
    // Saving a new requisition does not give it a number on this side: it stays -1.
    EXPECT_EQ(m_config.GetCurrentRequisitionNumber(), -1);
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(InventoryFlow, RequisitionStatusesOfTheServer) {
    struct Case {
        const char* switches;
        int32_t saved;
        const char* message;
    };
    // Negative statuses fail the save and show a message; zero and positive ones both count as
    // saved, and 5 stands in for the positive ones.
    const Case cases[] = {
        {"putrequisition-status -1\n", 0, "Inventaire insuffisant"},
        {"putrequisition-status -2\n", 0, "Erreur interne"},
        {"putrequisition-status 0\n", 1, nullptr},
        {"putrequisition-status 5\n", 1, nullptr},
    };
    for (const Case& c : cases) {
        g_messages.clear();
        ASSERT_TRUE(StartWith(c.switches));
        StartLink(5);
        // A config of its own for each case, so that a number kept by an earlier successful save
        // cannot pass for this one's result.
        CInventoryConfig config;
        // Enter closes the message of the failing cases. It must be loaded before the save, which
        // shows the message itself.
        PlatLoadScript("key ENTER\n");
        EXPECT_EQ(config.SaveRequisition(kSamplePlainRequisition, 0), c.saved) << c.switches;
        EXPECT_EQ(config.GetCurrentRequisitionNumber(),
                  c.saved != 0 ? kSamplePlainRequisition : -1);
        if (c.message != nullptr) {
            // An ASSERT, because the next line reads the first message and there must be one.
            ASSERT_EQ(g_messages.size(), 1u) << c.switches;
            EXPECT_EQ(g_messages[0], c.message);
        } else {
            EXPECT_TRUE(g_messages.empty()) << c.switches;
        }
        m_server.Stop();
    }
}

TEST_F(InventoryFlow, RefusedRequisitionLeavesNoNumber) {
    ASSERT_TRUE(StartWith("getrequisition-status -1\n"));
    StartLink(5);
    // The call returns 0 on a refusal. A caller must go by that result or by the number, not by
    // the record, which is filled even then.
    ASSERT_EQ(m_config.DownloadRequisition(kSamplePlainRequisition), 1 - 1);
    EXPECT_EQ(m_config.GetCurrentRequisitionNumber(), -1);
    // The record area was written over all the same.
    EXPECT_EQ(m_config.GetRequisition().GetSource(), 2);
}

TEST_F(InventoryFlow, QueryFillsTheWantedSlots) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    CRequisitionIndexTable index;
    m_config.FillTemplateSlots(index, kSampleTemplate);
    // Slots 0..49 belong to the 50 template lines. This asks for slot 249, far past them, to show
    // that the reply fills it too.
    m_config.GetQueryBlock().Want(50 + 199, kSampleWineItem);
    ASSERT_EQ(m_config.QueryInventory(), 1);
    // A reference to the config's own block, taken after the query, so the reads below see what
    // the reply wrote into it.
    InventoryQueryBlock& block = m_config.GetQueryBlock();
    EXPECT_STREQ(block.GetName(0), "Farine T55");
    EXPECT_STREQ(block.GetName(2), "Citrons"); // 40,000 zero-extended
    EXPECT_EQ(block.GetItem(2), 40000);
    EXPECT_FALSE(block.IsWanted(10)); // a sale item line is not asked
    EXPECT_STREQ(block.GetDisplayUnit(249), "verre");
    EXPECT_EQ(block.GetDisplayFactor(249), 4.0f);
    // The log lists slot:item pairs. Item 12 appears twice, for slots 1 and 249, so one item may
    // be asked for in several slots. Nothing stands between 2 and 249: the sale item, menu page
    // and group lines were left out.
    EXPECT_NE(Note(1).find("wanted 0:7 1:12 2:40000 249:12"), std::string::npos) << Note(1);
    // A template outside 0..39 wants nothing.
    m_config.FillTemplateSlots(index, 40);
    EXPECT_FALSE(m_config.GetQueryBlock().IsWanted(0));
    // A query for one item uses slot 0, which the call above has just emptied.
    ASSERT_EQ(m_config.QueryItem(kSampleFlourItem), 1);
    EXPECT_NE(Note(2).find("wanted 0:7"), std::string::npos);
}

TEST_F(InventoryFlow, RecipeCountIsClampedToTheReply) {
    struct Case {
        const char* switches;
        int32_t count;
    };
    // The reply has room for 40 ingredients, so a count of 41 is read as 40, and a negative count
    // as 0.
    const Case cases[] = {{"", 3}, {"recipe-count 41\n", 40}, {"recipe-count -1\n", 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(StartWith(c.switches));
        StartLink(5);
        RecipeIngredients recipe;
        ASSERT_EQ(m_config.FetchRecipe(SampleRecipeSaleItem(), recipe), 1);
        EXPECT_EQ(recipe.count, c.count) << c.switches;
        // The entries are copied whatever the count says: the third one is there even when the
        // count is 0, so a loop over them must be bounded by the count.
        EXPECT_EQ(recipe.items[2], kSampleLemonItem);
        m_server.Stop();
    }
}

TEST_F(InventoryFlow, SearchesSendTheirKindAndText) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // A code of more than 19 characters is cut to 19: no item has it.
    PlatLoadScript("key ENTER\nkey ENTER\n");
    EXPECT_EQ(m_config.SearchItemsByCode("FARINE_AND_MORE_THAN_19"), -1);
    // "b" tells the kind of search: 0 by code here, 2 by group below.
    EXPECT_EQ(JsonField(Line(0), "b"), "0");
    // Matching the word "count" right after the text proves the cut: "FARINE_AND_MORE_THA" is 19
    // characters, and a twentieth would break the match.
    EXPECT_NE(Note(0).find("text FARINE_AND_MORE_THA count"), std::string::npos) << Note(0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Item introuvable");
    // One match by code returns at once, without a list.
    EXPECT_EQ(m_config.SearchItemsByCode("FAR"), kSampleFlourItem);
    // Group 250 is sent as "199": no item there.
    g_messages.clear();
    // Group numbers are clamped to 199 and sent as text. An empty group reports "Liste vide",
    // where a search by code reports "Item introuvable".
    EXPECT_EQ(m_config.SearchItemsByGroup(250), -1);
    EXPECT_EQ(JsonField(Line(2), "b"), "2");
    EXPECT_NE(Note(2).find("text 199 "), std::string::npos);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Liste vide");
}

TEST_F(InventoryFlow, NegativeSearchCountListsNothing) {
    ASSERT_TRUE(StartWith("inventory-search-count -3\n"));
    StartLink(5);
    // A negative count ends the search with -1 and no message, unlike a group without items in the
    // test above. No key is scripted here, as no message is expected.
    EXPECT_EQ(m_config.SearchItemsByGroup(0), -1);
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(InventoryFlow, SearchCountsBeyondTheReplyListItsFiveHundred) {
    // The list's page buttons and its rows (one column of 10).
    const std::string next = "tap 119 302\n";
    const std::string exit = "tap 197 302\n";
    // The middle of a row, with rows 27.3 pixels high from y = 15: row 0 is tapped at 15 + 13 =
    // 28, row 9 at 15 + 259 = 274.
    const auto row = [](int r) {
        return "tap 119 " + std::to_string(15 + static_cast<int>((r + 0.5f) * 27.3f)) + "\n";
    };
    // Fifty Nexts: the last one finds no page beyond the 50th.
    std::string lastPage;
    for (int page = 0; page < 50; ++page)
        lastPage += next;
    // The reply holds 500 entries, which is 50 pages of 10. At 600 and at 500 the last row is an
    // entry with number 0, so tapping it returns 0 and the Exit is not needed. At 499 that row
    // holds nothing, the tap does not choose, and Exit returns -1.
    const struct {
        const char* what;
        int32_t count;
        std::string script;
        int32_t chosen;
    } cases[] = {
        {"600: the first entry is the match", 600, row(0), kSampleFlourItem},
        // The 500th entry, sent empty, is the last row of the 50th page.
        {"600: 500 entries listed", 600, lastPage + row(9) + exit, 0},
        {"500: 500 entries listed", 500, lastPage + row(9) + exit, 0},
        {"499: the last row is empty", 499, lastPage + row(9) + exit, -1},
    };
    // The server's log runs on over its restarts: one line a case.
    size_t line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(StartWith("inventory-search-count " + std::to_string(c.count) + "\n"));
        StartLink(5);
        PlatLoadScript(c.script);
        EXPECT_EQ(m_config.SearchItemsByCode("FAR"), c.chosen);
        const std::string note = Note(line++);
        // The log shows the count as the server sent it, 600 included, which proves that the limit
        // of 500 is applied by the client.
        EXPECT_NE(note.find("count " + std::to_string(c.count)), std::string::npos) << note;
        EXPECT_TRUE(g_messages.empty());
        m_server.Stop();
    }
}

TEST_F(InventoryFlow, PosStockChangesAreSentAndFetchedAgain) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    CInventoryPosItem pos;
    // The first log line is this download. Each change below adds two more, the change and a new
    // fetch, so three changes bring the log to the seven lines awaited further down.
    ASSERT_EQ(pos.Download(kSampleItemSteak), 1);
    EXPECT_EQ(pos.GetItemId(), kSampleItemSteak);
    EXPECT_EQ(pos.GetStock().GetQuantity(), 12.5f);
    EXPECT_EQ(pos.SetMinimum(7), 1);
    EXPECT_EQ(pos.GetStock().GetMinimum(), 7);
    EXPECT_EQ(pos.RecordPurchase(2.5f, 30.0f), 1);
    // 12.5 + 2.5 bought. The figure is read from the fetched stock, and the waste below takes 1
    // off it.
    EXPECT_EQ(pos.GetStock().GetQuantity(), 15.0f);
    EXPECT_EQ(pos.RecordWaste(1), 1);
    EXPECT_EQ(pos.GetStock().GetQuantity(), 14.0f);
    const std::vector<std::string> log = WaitLog(7);
    EXPECT_EQ(JsonField(log[1], "keyword"), "MNINVENTAIREPOSITEM");
    EXPECT_EQ(JsonField(log[2], "keyword"), "GETINVENTAIREPOSITEM");
    EXPECT_EQ(JsonField(log[3], "keyword"), "PURCHASEINVENTAIREPOSITEM");
    EXPECT_NE(JsonField(log[3], "note").find("value 2.5000 price 30.0000"), std::string::npos);

    // The other four changes: each sends the item's id and its value, then
    // fetches the stock again.
    struct Case {
        const char* keyword;
        std::function<int32_t()> send;
        const char* note;
    };
    // The calls are only stored here and run in the loop below, in this order. The order matters
    // for the last quantity: the adjustment sets 10 before the return takes 1 away.
    const Case cases[] = {
        {"MXINVENTAIREPOSITEM", [&] { return pos.SetMaximum(40); }, " value 40"},
        {"COSTINVENTAIREPOSITEM", [&] { return pos.SetCost(3.25f); }, " value 3.2500"},
        {"ADJUSTINVENTAIREPOSITEM", [&] { return pos.AdjustQuantity(10.0f); }, " value 10.0000"},
        {"RETURNINVENTAIREPOSITEM", [&] { return pos.RecordReturn(1.0f); }, " value 1.0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.send(), 1) << c.keyword;
    const std::vector<std::string> all = WaitLog(7 + 2 * std::size(cases));
    ASSERT_EQ(all.size(), 7 + 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string& change = all[7 + 2 * i];
        EXPECT_EQ(JsonField(change, "keyword"), cases[i].keyword);
        EXPECT_EQ(JsonField(change, "note"),
                  "item " + std::to_string(kSampleItemSteak) + cases[i].note);
        EXPECT_EQ(JsonField(all[8 + 2 * i], "keyword"), "GETINVENTAIREPOSITEM");
    }
    EXPECT_EQ(pos.GetStock().GetMaximum(), 40);
    EXPECT_EQ(pos.GetStock().GetCost(), 3.25f);
    EXPECT_EQ(pos.GetStock().GetQuantity(), 9.0f); // 10 set, 1 returned
}

namespace {

// The picker's buttons: its first extra choice ("Search"), Accept and Exit.
constexpr const char* kTapSearch = "tap 30 300\n";
constexpr const char* kTapAccept = "tap 148 300\n";
constexpr const char* kTapExit = "tap 206 300\n";

} // namespace

TEST_F(InventoryFlow, AcceptStartsANewRequisitionAtTheNextFullHour) {
    // The full hour is a local one, so the zone must be fixed for the test. In the second case the
    // clock jumps from 02:00 to 03:00, and the next full hour is still only 30 minutes away:
    // 1774744200 + 1800.
    ParisZone paris;
    struct Case {
        int32_t now;
        int32_t expected;
    };
    const Case cases[] = {
        {1797321120, 1797321600}, // 15 Dec 2026 08:52 -> 09:00
        {1774744200, 1774746000}, // 29 Mar 2026 01:30 CET -> 03:00 CEST
    };
    ASSERT_TRUE(StartServer());
    StartLink(5);
    for (const Case& c : cases) {
        // A record loaded before, which Accept replaces; the server's time
        // of that reply sets the clock, so now is set afterwards.
        ASSERT_EQ(m_config.DownloadRequisition(kSamplePlainRequisition), 1);
        // The cast comes before the multiplication because the milliseconds do not fit in 32 bits.
        // The extra 100 ms put the clock just after the full second.
        PlatSetUtcMillis(static_cast<int64_t>(c.now) * 1000 + 100);
        PlatLoadScript(kTapAccept);
        EXPECT_EQ(RunRequisitionSearch(m_config, 1), 1);
        const RequisitionRecord& r = m_config.GetRequisition();
        EXPECT_EQ(r.GetDate(), c.expected) << c.now;
        EXPECT_EQ(r.GetLineQuantity(0), 0.0f); // a new, empty record
        EXPECT_EQ(r.GetEmployee(), g_employeeTable.GetCurrent());
        // No number: the requisition loaded above must not stay current, or the new record would
        // be taken for it.
        EXPECT_EQ(m_config.GetCurrentRequisitionNumber(), -1);
    }
}

TEST_F(InventoryFlow, SearchListsTheRequisitionsAndLoadsTheChosenOne) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // Search, then the second entry (102) of the list.
    PlatLoadScript(std::string(kTapSearch) + "tap 100 56\n");
    EXPECT_EQ(RunRequisitionSearch(m_config, 0), 1);
    EXPECT_EQ(m_config.GetCurrentRequisitionNumber(), kSampleMarkedRequisition);
    // The search reply only lists the requisitions; choosing an entry sends a second request for
    // the full record.
    const std::vector<std::string> log = WaitLog(2);
    EXPECT_EQ(JsonField(log[0], "keyword"), "RECHERCHEREQUISITION");
    EXPECT_EQ(JsonField(log[1], "keyword"), "GETREQUISITION");
    EXPECT_NE(JsonField(log[1], "note").find("number 102"), std::string::npos);
}

TEST_F(InventoryFlow, SearchCountsOutsideTheReplyShowAnEmptyList) {
    struct Case {
        const char* switches;
        bool empty;
    };
    // Only 1 to 120 entries are listed. A larger count empties the list, unlike the item search,
    // which shows its first 500 entries when told 600.
    const Case cases[] = {
        {"requisition-search-count 0\n", true},   {"requisition-search-count 121\n", true},
        {"requisition-search-count -3\n", true},  {"requisition-search-count 600\n", true},
        {"requisition-search-count 1\n", false},  {"requisition-search-count 120\n", false},
    };
    for (const Case& c : cases) {
        g_messages.clear();
        ASSERT_TRUE(StartWith(c.switches));
        StartLink(5);
        // Search; Enter on the message or Exit of the list; then Exit.
        PlatLoadScript(std::string(kTapSearch) + (c.empty ? "key ENTER\n" : "tap 200 300\n") +
                       kTapExit);
        // The result is 0 in both kinds of case, since the last tap leaves the picker without a
        // requisition.
        EXPECT_EQ(RunRequisitionSearch(m_config, 0), 0) << c.switches;
        EXPECT_EQ(g_messages.size(), c.empty ? 1u : 0u) << c.switches;
        // The count check above does not stop the test, so this guards the read of the first
        // message.
        if (c.empty && !g_messages.empty()) {
            EXPECT_EQ(g_messages[0], "Liste vide");
        }
        m_server.Stop();
    }
}
