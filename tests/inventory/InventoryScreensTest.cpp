// The inventory screens against the test server, driven by scripts: the
// item editor (field rules, weighed and typed counts, the transfer and its
// ticket), the requisition entry screen in its three modes and purchase
// receiving.
#include "inventory/InventoryTestSupport.h"

#include "catalogue/ItemTable.h"
#include "data/CommerceSetup.h"
#include "display/Font.h"
#include "inventory/InventoryPosItem.h"
#include "platform/Png.h"
#include "printing/PrintJob.h"
#include "printing/ReceiptHeader.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleStock.h"
#include "staff/EmployeeTable.h"
#include "staff/StaffTestSupport.h"
#include "support/RefImage.h"
#include "support/ServerLog.h"
#include "widgets/IconLibrary.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kManager = 6;
constexpr int32_t kProfile = 4;

// The editor's rows: 14 equal strips of 3..316, the buttons in the last.
std::string TapRow(int32_t row) {
    const int32_t y = 3 + static_cast<int32_t>((row + 0.5) * (313 / 14.0));
    return "tap 60 " + std::to_string(y) + "\n";
}
const std::string kTapPosition = "tap 32 304\n";
const std::string kTapInventory = "tap 90 304\n";
const std::string kTapSave = "tap 148 304\n";
const std::string kTapExit = "tap 206 304\n";
const std::string kYes = "key ENTER\n";
const std::string kNo = "key ESC\n";
// Entry n of a pick list of 2 columns by 10 rows.
std::string TapEntry(int32_t n) {
    const int32_t x = n < 10 ? 60 : 177;
    const int32_t y = 15 + static_cast<int32_t>((n % 10 + 0.5) * (273 / 10.0));
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
// The first extra button of a keypad.
const std::string kTapKeypadExtra = "tap 185 107\n";
// The two answers of the unit choice: the display unit, the inventory unit.
const std::string kTapDisplayUnit = "tap 61 185\n";
const std::string kTapInventoryUnit = "tap 177 185\n";
// The requisition screen's buttons.
const std::string kTapVerify = "tap 32 302\n";
const std::string kTapEntrySave = "tap 148 302\n";
const std::string kTapEntryExit = "tap 206 302\n";
const std::string kTapNextPage = "tap 120 17\n";
// Template line i in half 0.
std::string TapCell(int32_t line) {
    const int32_t x = 3 + static_cast<int32_t>((line / 10 + 0.5) * (233 / 5.0));
    const int32_t y = 117 + static_cast<int32_t>((line % 10 + 0.5) * (142 / 6.0));
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
class InventoryScreens : public InventoryFlow {
protected:
    void SetUp() override {
        InventoryFlow::SetUp();
        ResetEmployees();
        PutEmployee(g_employeeTable, kManager, "Gerant", "1006", "", kProfile);
        g_employeeTable.SetCurrent(kManager);
        Profile().SetUInt8(117, 0x04 | 0x20 | 0x80);
        std::memset(g_inventoryConfig.GetData(), 0, CInventoryConfig::kSize);
        std::memset(g_receiptHeader.GetData(), 0, CReceiptHeader::kSize);
        std::strcpy(reinterpret_cast<char*>(g_receiptHeader.GetData()), "Chez Quorin");
        m_printEnabled = g_printJob.IsEnabled();
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        g_iconLibrary.LoadBuiltInImages();
        BuildFonts();
        m_shots = m_share.Join("shots");
        std::system(("mkdir -p '" + m_shots + "'").c_str());
        PlatSetShotsFolder(m_shots);
    }
    void TearDown() override {
        FreeFonts();
        g_printJob.SetEnabled(m_printEnabled);
        ResetEmployees();
        EmptyItemTable();
        InventoryFlow::TearDown();
    }
    JobProfileRecord& Profile() { return g_employeeTable.GetProfileTable().At(kProfile); }
    void SetLocations(bool on) { m_config.GetData()[84] = on ? 1 : 0; }

    void ExpectShot(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t w = 0;
        int32_t h = 0;
        ASSERT_EQ(PlatReadPng565(m_shots + "/" + name + ".png", &pixels, &w, &h), 1) << name;
        EXPECT_TRUE(MatchesRefImage(pixels.data(), w, h, "inventory", name)) << name;
    }
    // The markup of the last print job, after its fiscal block.
    static std::string PrintedMarkup() {
        constexpr size_t kFiscalBlock = 9 + 1688;
        std::string bytes(reinterpret_cast<const char*>(g_printJob.GetText()),
                          static_cast<size_t>(g_printJob.GetTextLength()));
        return bytes.size() >= kFiscalBlock ? bytes.substr(kFiscalBlock) : std::string();
    }
    // The keywords and notes of the log once count lines are there after
    // the last Mark (the log outlives a restarted server).
    std::vector<std::string> Requests(size_t count) const {
        std::vector<std::string> out;
        const std::vector<std::string> lines = WaitLog(m_mark + count);
        for (size_t i = m_mark; i < lines.size(); ++i)
            out.push_back(JsonField(lines[i], "keyword") + " " + JsonField(lines[i], "note"));
        return out;
    }
    // The log's lines once one with keyword is there (the log as it stands
    // after 10 s without one).
    std::vector<std::string> LogUntil(const std::string& keyword) const {
        std::vector<std::string> lines;
        for (int waited = 0; waited < 10000; waited += 10) {
            lines = ReadCompleteLogLines(LogPath());
            for (const std::string& l : lines)
                if (JsonField(l, "keyword") == keyword)
                    return lines;
            usleep(10000);
        }
        return lines;
    }
    void Mark() { m_mark = WaitLogLines(LogPath(), 0, 0).size(); }
    static bool Has(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
    void Fetch(int32_t item) { ASSERT_EQ(m_config.FetchItem(item), 1); }

    int32_t m_printEnabled = 0;
    std::string m_shots;
    size_t m_mark = 0;
};

} // namespace

TEST_F(InventoryScreens, EditorOnANotLoadedItemEndsAtOnce) {
    EXPECT_EQ(m_config.RunItemEditor(), 0);
}

TEST_F(InventoryScreens, EditorFieldRulesAndTheCodeSavedAtOnce) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    Fetch(kSampleFlourItem);
    PlatLoadScript("shot item_editor\n" + TapRow(1) + "type Farine bio\nkey ENTER\n" +
                   // An empty code is refused.
                   TapRow(0) + "key ENTER\nkey ENTER\n" +
                   // Minimum takes any value.
                   TapRow(6) + "type 12.50\nkey ENTER\n" +
                   // A new code saves the whole record and reads it back.
                   TapRow(0) + "type FAR2\nkey ENTER\n" + kTapSave + kYes);
    EXPECT_EQ(m_config.RunItemEditor(), 1);
    ExpectShot("item_editor");
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].substr(0, 4), "Donn");
    // The item, the three tables, then the code save with the unsaved
    // description, the item read back and the save.
    const std::vector<std::string> log = Requests(7);
    EXPECT_TRUE(Has({log[4]}, "PUTINVENTAIREITEM number 7 code FAR2 description FARINE BIO "
                              "minimum 12.5000"))
        << log[4];
    EXPECT_TRUE(Has({log[5]}, "GETINVENTAIREITEMNUM number 7 code FAR2")) << log[5];
    EXPECT_TRUE(Has({log[6]}, "PUTINVENTAIREITEM number 7 code FAR2")) << log[6];
}

TEST_F(InventoryScreens, WeighedReadingsAdjustLocationZero) {
    struct Case {
        const char* name;
        std::string readings;
        const char* adjusted; // nullptr: nothing adjusted
    };
    // The sample's flour has a tare of 10 g and 250 g a unit.
    const Case cases[] = {
        {"0.5 + 0.25 kg", "type 0.510\nkey ENTER\n" + kYes + "type 0.260\nkey ENTER\n" + kNo +
                              kYes,
         "AJUSTEINVENTAIRE item 7 location 0 quantity 3.0000"},
        {"0.002 kg", "type 0.012\nkey ENTER\n" + kNo, nullptr},
        {"stopped at once", "key ESC\n", nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StartServer());
        StartLink(5);
        Mark();
        Fetch(kSampleFlourItem);
        PlatLoadScript(kTapInventory + c.readings + kTapExit);
        EXPECT_EQ(m_config.RunItemEditor(), 0) << c.name;
        const std::vector<std::string> log = Requests(4 + (c.adjusted != nullptr ? 2 : 0));
        EXPECT_EQ(Has(log, "AJUSTEINVENTAIRE"), c.adjusted != nullptr) << c.name;
        if (c.adjusted != nullptr) {
            EXPECT_TRUE(Has(log, c.adjusted)) << c.name;
        }
        m_server.Stop();
    }
}

TEST_F(InventoryScreens, NoGramsPerUnitRefusesTheWeighedCount) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    Fetch(kSampleFlourItem);
    m_config.GetItem().SetGramsPerUnit(0);
    PlatLoadScript(kTapInventory + "key ENTER\n" + kTapExit);
    EXPECT_EQ(m_config.RunItemEditor(), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("conversion"), std::string::npos) << g_messages[0];
}

TEST_F(InventoryScreens, LocationChoiceFollowsTheFlagAndTheRights) {
    struct Case {
        const char* name;
        bool locations;
        uint8_t rights;
        int32_t employeeLocation; // byte value: location + 1
        std::string choose;       // what is tapped in the location list
        const char* adjusted;
    };
    const Case cases[] = {
        {"flag off", false, 0x24, 0, "", "location 0 quantity 7.0000"},
        {"own location without the right", true, 0x20, 2, "", "location 1 quantity 7.0000"},
        {"chosen", true, 0x24, 0, TapEntry(2), "location 2 quantity 7.0000"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StartServer());
        StartLink(5);
        Mark();
        SetLocations(c.locations);
        Profile().SetUInt8(117, c.rights);
        g_employeeTable.GetEmployee(kManager).SetInt8(EmployeeRecord::kInventoryLocation,
                                                      static_cast<int8_t>(c.employeeLocation));
        Fetch(kSampleWineItem);
        PlatLoadScript(kTapInventory + c.choose + "type 7.000\nkey ENTER\n" + kYes + kTapExit);
        EXPECT_EQ(m_config.RunItemEditor(), 0) << c.name;
        const std::vector<std::string> log = Requests(6);
        EXPECT_TRUE(Has(log, c.adjusted)) << c.name << ": " << log[4];
        m_server.Stop();
    }
    g_employeeTable.GetEmployee(kManager).SetInt8(EmployeeRecord::kInventoryLocation, 0);
}

TEST_F(InventoryScreens, TransferMovesStockAndPrintsItsTicket) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    SetLocations(true);
    Fetch(kSampleWineItem);
    // Cave, 1.5 typed, Transfer, to Bar (the list has no Cave).
    PlatLoadScript(kTapInventory + "shot location_choice\n" + TapEntry(2) + "type 1.500\n" +
                   kTapKeypadExtra + "shot transfer_destinations\n" + TapEntry(1) + kYes +
                   kTapExit);
    EXPECT_EQ(m_config.RunItemEditor(), 0);
    ExpectShot("location_choice");
    const std::vector<std::string> log = Requests(6);
    EXPECT_TRUE(Has(log, "TRANSFERTINVENTAIRE item 12 from 2 to 1 quantity 1.5000"));
    EXPECT_EQ(m_config.GetItem().GetStock(1), 3.4f);
    const std::string markup = PrintedMarkup();
    EXPECT_NE(markup.find("[ST]1.500 bouteille Vin rouge[/ST][CR][LF]"), std::string::npos)
        << markup;
    EXPECT_NE(markup.find(":Cave[/ST][CR][LF]"), std::string::npos) << markup;
    EXPECT_NE(markup.find(":Bar[/ST][CR][LF]"), std::string::npos) << markup;
    EXPECT_NE(markup.find(":Gerant[/ST]"), std::string::npos) << markup;
    EXPECT_NE(markup.find("[CUTTER]"), std::string::npos);
}

TEST_F(InventoryScreens, PositionIsStoredForTheChosenLocation) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    SetLocations(true);
    Fetch(kSampleWineItem);
    PlatLoadScript(kTapPosition + TapEntry(0) + "type C77X\nkey ENTER\n" + kTapSave + kYes);
    EXPECT_EQ(m_config.RunItemEditor(), 1);
    EXPECT_TRUE(Has(Requests(5), "position0 C77"));
}

namespace {

// A requisition with one line per sample item: wine short of stock at the
// source (1.9 at the bar against 2.0), flour and lemons covered.
void BuildShortRequisition(RequisitionRecord& r) {
    r.Clear();
    r.SetDate(1797321600);
    r.SetEmployee(kManager);
    r.SetSource(1);
    r.SetDestination(0);
    r.SetLineItem(0, kSampleWineItem);
    r.SetLineQuantity(0, 2.0f);
    r.SetLineItem(1, kSampleFlourItem);
    r.SetLineQuantity(1, 0.0f); // an emptied line
    r.SetLineItem(2, kSampleLemonItem);
    r.SetLineQuantity(2, 5.0f);
}

} // namespace

TEST_F(InventoryScreens, RequisitionLinesAreAddedFromTheGridAndSaved) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    BuildShortRequisition(m_config.GetRequisition());
    // Wine in glasses: 10 glasses at 4 a bottle add 2.5 bottles; flour in
    // its inventory unit; then Save.
    PlatLoadScript("shot requisition_entry\n" + TapCell(1) + "shot unit_choice\n" +
                   kTapDisplayUnit + "type 10.000\nkey ENTER\n" + TapCell(0) + kTapInventoryUnit +
                   "type 1.500\n" + kTapKeypadExtra + kTapEntrySave);
    EXPECT_EQ(m_config.RunInventoryQuery(2), 1);
    ExpectShot("requisition_entry");
    ExpectShot("unit_choice");
    const RequisitionRecord& r = m_config.GetRequisition();
    EXPECT_EQ(r.GetLineQuantity(0), 4.5f);
    EXPECT_EQ(r.GetLineItem(1), kSampleFlourItem);
    EXPECT_EQ(r.GetLineQuantity(1), -1.5f); // "Negative"
    std::vector<std::string> all = LogUntil("PUTREQUISITION");
    bool saved = false;
    for (const std::string& line : all)
        if (JsonField(line, "keyword") == "PUTREQUISITION") {
            saved = true;
            EXPECT_EQ(JsonField(line, "b"), "0");
        }
    EXPECT_TRUE(saved);
}

TEST_F(InventoryScreens, TransferModeSavesANewRecordWhateverTheCurrentNumber) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // A requisition loaded before leaves its number current.
    ASSERT_EQ(m_config.DownloadRequisition(kSamplePlainRequisition), 1);
    PlatLoadScript(TapCell(2) + kTapInventoryUnit + "type 3.000\nkey ENTER\n" +
                   // Source and destination are both location 0 here: refused.
                   kTapEntrySave + "key ENTER\n" +
                   // The destination: Bar.
                   "tap 40 102\n" + TapEntry(0) + kTapEntrySave);
    EXPECT_EQ(m_config.RunInventoryQuery(1), 1);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].substr(0, 11), "Destination");
    std::vector<std::string> all = LogUntil("PUTREQUISITION");
    std::vector<uint8_t> sent;
    for (const std::string& line : all)
        if (JsonField(line, "keyword") == "PUTREQUISITION") {
            sent = LoggedFieldBytes(line, "in", 0);
            EXPECT_EQ(JsonField(line, "b"), "1");
        }
    ASSERT_EQ(sent.size(), 1668u);
    EXPECT_EQ(sent[1619] | sent[1620] | sent[1621] | sent[1622] | sent[1623], 0);
    EXPECT_EQ(sent[1625], 1);
    const RequisitionRecord& r = m_config.GetRequisition();
    EXPECT_EQ(r.GetLineItem(0), kSampleLemonItem & 0xFFFF);
    EXPECT_EQ(r.GetDestination(), 1);
}

TEST_F(InventoryScreens, LockedRequisitionOnlyPages) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    ASSERT_EQ(m_config.DownloadRequisition(kSampleLockedRequisition), 1);
    // Taps on the grid, Verify and Save do nothing; Exit leaves.
    PlatLoadScript("shot requisition_locked\n" + TapCell(0) + kTapVerify + kTapEntrySave +
                   kTapEntryExit);
    EXPECT_EQ(m_config.RunInventoryQuery(3), 0);
    ExpectShot("requisition_locked");
    EXPECT_FALSE(m_config.GetRequisition().IsStockCheckOff());
    for (const std::string& line : WaitLogLines(LogPath(), 8, 10000))
        EXPECT_NE(JsonField(line, "keyword"), "PUTREQUISITION");
}

TEST_F(InventoryScreens, StockCheckAsksOnlyToTurnOff) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    BuildShortRequisition(m_config.GetRequisition());
    PlatLoadScript(kTapVerify + kYes + kTapEntryExit);
    EXPECT_EQ(m_config.RunInventoryQuery(2), 0);
    EXPECT_TRUE(m_config.GetRequisition().IsStockCheckOff());
    // Back on without a question: the next tap is Exit.
    PlatLoadScript(kTapVerify + kTapEntryExit);
    m_config.GetRequisition().SetStockCheckOff(true);
    // Entry turns the check on again in mode 2, so turn it off first.
    PlatLoadScript(kTapVerify + kYes + kTapVerify + kTapEntryExit);
    EXPECT_EQ(m_config.RunInventoryQuery(2), 0);
    EXPECT_FALSE(m_config.GetRequisition().IsStockCheckOff());
}

TEST_F(InventoryScreens, RecipeButtonAddsTheSaleItemsIngredients) {
    struct Case {
        const char* switches;
        float lemons; // 2 lemons a portion, 3 portions
    };
    // A negative count adds no ingredient; the sale item still counts.
    const Case cases[] = {{"", 6.0f}, {"recipe-count -1\n", 0.0f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(StartWith(c.switches));
        StartLink(5);
        RequisitionRecord& r = m_config.GetRequisition();
        r.Clear();
        r.SetSource(1);
        // The search finds one sale item, the sample's steak.
        PlatLoadScript("tap 32 273\ntype E\nkey ENTER\ntap 120 28\ntype 3.000\nkey ENTER\n" + kTapEntryExit);
        EXPECT_EQ(m_config.RunInventoryQuery(2), 0) << c.switches;
        EXPECT_EQ(r.GetLineQuantity(2), c.lemons) << c.switches;
        EXPECT_EQ(r.GetRecipeItem(0), kSampleItemSteak) << c.switches;
        EXPECT_EQ(r.GetRecipeQuantity(0), 3.0f) << c.switches;
        m_server.Stop();
    }
}

namespace {

const std::string kTapPurchaseItem = "tap 206 273\n";
const std::string kTapTarget = "tap 32 302\n";
// The supplier list is sorted: Boucherie Martin, Cave Dupont, Metro.
const std::string kChooseMetro = TapEntry(2);
// The second extra button of a keypad (the suggested amount).
const std::string kTapKeypadSecond = "tap 185 134\n";

} // namespace

TEST_F(InventoryScreens, ReopenedPurchaseOpensOnItsLastPageAndIsSent) {
    // The purchase shows today's date, which the server's clock gives the
    // terminal: fixed at the day of the reference picture, 17 December 2026.
    ASSERT_TRUE(StartServer({"--server-time", "1797508800"}));
    StartLink(5);
    SetLocations(true);
    PlatLoadScript(kChooseMetro + "type F2026-13\nkey ENTER\nshot purchase\n" + kTapSave +
                   kYes);
    EXPECT_EQ(m_config.RunPurchaseReceiving(), kSamplePurchaseNumber);
    ExpectShot("purchase");
    const std::vector<std::string> all = LogUntil("ADDACHATINVENTAIRE");
    ASSERT_FALSE(all.empty());
    const std::string note = JsonField(all.back(), "note");
    // 13 lines: two of 10.005 count 20.02, eleven of 5.00; the 65000 line too.
    EXPECT_NE(note.find("number 77 location 0 invoice F2026-13 supplier 0"), std::string::npos)
        << note;
    EXPECT_NE(note.find(" 5:65000x6.0000=5.0000"), std::string::npos) << note;
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(InventoryScreens, NewPurchaseTakesTheSuggestedAmountAndBalancesOnTheTarget) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // A new invoice; the flour by its code: 3 bags at 8.40 suggest 25.20.
    PlatLoadScript(kChooseMetro + "type NEW1\nkey ENTER\n" + kTapPurchaseItem +
                   "type FARINE\nkey ENTER\ntype 3.000\nkey ENTER\n" + kTapKeypadSecond +
                   // Out of balance against a target of 0, then the target typed.
                   kTapSave + "key ENTER\n" + kTapTarget + "type 2520\nkey ENTER\n" + kTapSave +
                   kYes);
    EXPECT_EQ(m_config.RunPurchaseReceiving(), 78);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Hors balance");
    const std::vector<std::string> all = LogUntil("ADDACHATINVENTAIRE");
    ASSERT_FALSE(all.empty());
    const std::string note = JsonField(all.back(), "note");
    EXPECT_NE(note.find("number -1 location 0 invoice NEW1 supplier 0"), std::string::npos)
        << note;
    EXPECT_NE(note.find("lines 0:8x3.0000=25.2000"), std::string::npos) << note;
}

TEST_F(InventoryScreens, PurchaseEndsWithoutSupplierOrInvoice) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    struct Case {
        const char* name;
        std::string script;
    };
    const Case cases[] = {
        {"no supplier", "tap 206 302\n"},
        {"no invoice number", kChooseMetro + "key ENTER\n"},
    };
    for (const Case& c : cases) {
        PlatLoadScript(c.script);
        EXPECT_EQ(m_config.RunPurchaseReceiving(), 0) << c.name;
    }
    for (const std::string& line : WaitLogLines(LogPath(), 2, 2000))
        EXPECT_NE(JsonField(line, "keyword"), "GETACHATINVENTAIRE");
}

TEST_F(InventoryScreens, LookupFallsBackToTheSuppliersCode) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // An empty item code asks the supplier's code, which finds the flour.
    PlatLoadScript("shot item_lookup\nkey ENTER\ntype F-250\nkey ENTER\n");
    EXPECT_EQ(m_config.RunItemLookup(), 1);
    ExpectShot("item_lookup");
    EXPECT_STREQ(m_config.GetItem().GetCode(), "FARINE");
}

TEST_F(InventoryScreens, PosItemScreenSendsAChangeAndShowsItFetchedAgain) {
    BuildSampleItems(g_itemTable);
    ASSERT_TRUE(StartServer());
    StartLink(5);
    CInventoryPosItem pos;
    ASSERT_EQ(pos.Download(kSampleItemSteak), 1);
    PlatLoadScript("shot pos_item\ntap 119 117\ntype 7\nkey ENTER\ntap 197 302\n");
    EXPECT_EQ(pos.RunScreen(0), 0);
    ExpectShot("pos_item");
    EXPECT_EQ(pos.GetStock().GetMinimum(), 7);
}

TEST_F(InventoryScreens, RequisitionSearchListsTheFoundRequisitions) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // Search, then the second entry (102) of the list.
    PlatLoadScript("tap 30 300\nshot requisition_search_list\ntap 100 56\n");
    EXPECT_EQ(RunRequisitionSearch(m_config, 0), 1);
    ExpectShot("requisition_search_list");
    EXPECT_EQ(m_config.GetCurrentRequisitionNumber(), kSampleMarkedRequisition);
}

TEST_F(InventoryScreens, LocationSheetPrintsTheServersLinesAsText) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    m_config.PrintLocationInventory(kManager);
    const std::string markup = PrintedMarkup();
    // The server leaves an empty line after each item: none is printed.
    const char* const lines[] = {
        "[ST]Emplacement#1[/ST][CR][LF]",
        ("[ST]Farine T55    50.000 ____[/ST][CR][LF][ST]Vin rouge     2.000 ____[/ST][CR][LF]"
         "[ST]Citrons    12.000 ____[/ST][CR][LF]"),
        // A line that fills its 30 bytes without a NUL is cut at 29.
        "[ST]XXXXXXXXXXXXXXXXXXXXXXXXXXXXX[/ST][CR][LF]",
        "[ST]Sel (CUTTER] fin[/ST][CR][LF]",
        "[ST]X:________________________________________________[/ST][CR][LF]",
    };
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = markup.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "\n" << markup;
        if (found != std::string::npos)
            at = found;
    }
    EXPECT_EQ(markup.find("[CUTTER]"), markup.size() - 8) << "the sheet's own cut only";
}

TEST_F(InventoryScreens, OutOfBalanceTicketKeepsTheDescriptionAsText) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    Fetch(kSampleFlourItem);
    m_config.GetItem().SetDescription("[CUTTER]");
    // 0.5 kg (after the 10 g tare) is 2 units against a stock of 50 and a
    // tolerance of -10 % of 50: out of balance by 48 units of 250 g.
    PlatLoadScript("type 0.510\nkey ENTER\n" + kNo + "key ENTER\n");
    EXPECT_EQ(m_config.RunCountBalance(), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Article hors balance");
    const std::string markup = PrintedMarkup();
    EXPECT_NE(markup.find("[ST]Article hors balance[/ST][CR][LF]"), std::string::npos) << markup;
    EXPECT_NE(markup.find("[ST]1.Cuisine[/ST][CR][LF]"), std::string::npos) << markup;
    EXPECT_NE(markup.find("[ST]-12000.000 g (CUTTER][/ST][CR][LF]"), std::string::npos) << markup;
    EXPECT_EQ(markup.find("[CUTTER]"), markup.rfind("[CUTTER]")) << "the ticket's own cut only";
}
