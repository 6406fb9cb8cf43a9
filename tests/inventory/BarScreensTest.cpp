// The bar functions against the test server, driven by scripts: the report
// questions and printouts, the bar balance, the manual inventory receipt,
// the shift, key and memory commands, the bottle, count and calibration
// screens and the running bills of a section's bar memory file.
#include "inventory/InventoryTestSupport.h"

#include "base/Text.h"
#include "catalogue/ItemTable.h"
#include "display/Font.h"
#include "inventory/BarConfig.h"
#include "inventory/BarPluTable.h"
#include "inventory/BarRecords.h"
#include "inventory/BarSizeTable.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/Png.h"
#include "printing/BillGolden.h"
#include "printing/PrintJob.h"
#include "printing/ReceiptHeader.h"
#include "sampledata/SampleBar.h"
#include "sampledata/SampleInventory.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SampleStaff.h"
#include "staff/EmployeeTable.h"
#include "staff/StaffTestSupport.h"
#include "support/RefImage.h"
#include "support/ServerLog.h"
#include "widgets/IconLibrary.h"
#include "widgets/ScreenWindow.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The server's time, for the printed date lines: 12:00 UTC on Tuesday, 15
// December 2026.
constexpr int64_t kNoon = 1797336000;
// Enter also closes the one-button messages, so a script line with this key must stand exactly
// where a question or a message is open.
const std::string kYes = "key ENTER\n";
// Escape answers No, and it also abandons a keypad or a product question. The screens that ask for
// one product after another are left this way, which is why their scripts end with it.
const std::string kNo = "key ESC\n";
// Closes a message.
const std::string kOk = "key ENTER\n";
// Extra button n of a keypad.
std::string TapExtra(int32_t n) {
    // Button 0 is touched at y 107 and each further one 27 pixels lower, so button 1 is at y 134.
    // What a button means depends on the keypad: the employee's own section is button 1 in the
    // report question but button 0 in the manual inventory one.
    return "tap 185 " + std::to_string(107 + 27 * n) + "\n";
}
// Entry n of a pick list of 2 columns by 10 rows.
std::string TapEntry(int32_t n) {
    // Entries 0 to 9 fill the left column, 10 to 19 the right one.
    const int32_t x = n < 10 ? 60 : 177;
    // The half aims at the middle of a row, each row being 27.3 pixels high. Entry 1 gives 1.5 *
    // 27.3 = 40.95, cut to 40, so the touch falls at y 55.
    const int32_t y = 15 + static_cast<int32_t>((n % 10 + 0.5) * (273 / 10.0));
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
// The three answers of the calibration choice.
const std::string kTapEmptyBottle = "tap 38 185\n";
const std::string kTapFullBottle = "tap 116 185\n";
const std::string kTapCalibrationExit = "tap 194 185\n";
// The running bills' buttons.
const std::string kTapNextPage = "tap 58 302\n";
const std::string kTapBillsExit = "tap 207 302\n";
// The seven fields of the order screen's pending-item queue, lent to the
// bar balance of the sample's manager.
struct OrderScreenSlots {
    // The arrays are parallel: one index describes one queued item. An item is stored plus one, so
    // that 0 can mark a free slot. All start at zero and keep their contents between calls to Run,
    // which is what lets a second balance add to the first.
    int16_t items[100] = {};
    float quantities[100] = {};
    int32_t merges[100] = {};
    int32_t forced[100] = {};
    double prices[100] = {};
    uint8_t levels[100] = {};
    int32_t flags[100] = {};
    int32_t Run() {
        // Passing the seven arrays turns the report into the balance. The tests that print pass
        // nullptr for all of them.
        return g_barConfig.RunBarReport(kSampleManager, 0, items, quantities, merges, forced,
                                        prices, levels, flags);
    }
};
// An empty text is allowed: it confirms the keypad with nothing typed, which the product question
// takes as a code that fits every product offered.
std::string Typed(const std::string& text) {
    return "type " + text + "\nkey ENTER\n";
}

// Fixture for the scripted screens. SetUp fills the global tables with the samples and sends
// printing to the spool, a test then calls Start for a server with an empty log, loads its script
// and runs one function. The script must be loaded before the call, because the function returns
// only once its questions are answered. Results are read from three places: the server's log, the
// text of the print job and the saved screen shots.
class BarScreens : public InventoryFlow {
protected:
    void SetUp() override {
        // The base fixture is set up first and taken down last, so that all the steps here run
        // inside its lifetime.
        InventoryFlow::SetUp();
        ResetEmployees();
        BuildSampleStaff(g_employeeTable);
        // The staff table has to be built before its manager can be made the current employee.
        g_employeeTable.SetCurrent(kSampleManager);
        BuildSampleBarConfig(g_barConfig);
        BuildSampleBarPlus(g_barPlus);
        BuildSampleBarSizes(g_barSizes);
        // Clearing the whole header first leaves every field but the name at zero, so nothing from
        // an earlier test gets into the printouts.
        std::memset(g_receiptHeader.GetData(), 0, CReceiptHeader::kSize);
        std::strcpy(reinterpret_cast<char*>(g_receiptHeader.GetData()), "Chez Quorin");
        // The print switch is global to the program, so its value is kept here and put back by
        // TearDown.
        m_printEnabled = g_printJob.IsEnabled();
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        // The unnamed stream creates an empty file and closes it again within this statement.
        std::ofstream(m_share.Join("file93.dat"));
        g_iconLibrary.LoadBuiltInImages();
        BuildFonts();
        m_shots = m_share.Join("shots");
        // The folder has to exist before a script's "shot" line writes its picture there;
        // ExpectShot later reads the same folder. The quotes keep a path with spaces in one piece.
        std::system(("mkdir -p '" + m_shots + "'").c_str());
        PlatSetShotsFolder(m_shots);
    }
    void TearDown() override {
        FreeFonts();
        g_printJob.SetEnabled(m_printEnabled);
        // The tables outlive the fixture, so they are zeroed again to keep the sample away from
        // the next test.
        std::memset(g_barConfig.GetData(), 0, CBarConfig::kSize);
        std::memset(g_barPlus.GetData(), 0, CBarPluTable::kDataSize);
        std::memset(g_barSizes.GetData(), 0, CBarSizeTable::kDataSize);
        ResetEmployees();
        EmptyItemTable();
        InventoryFlow::TearDown();
    }
    // Compares a picture that the script has already taken, so it is called after the function
    // under test has returned. A missing file ends only this helper, not the test that called it.
    void ExpectShot(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t w = 0;
        int32_t h = 0;
        ASSERT_EQ(PlatReadPng565(m_shots + "/" + name + ".png", &pixels, &w, &h), 1) << name;
        EXPECT_TRUE(MatchesRefImage(pixels.data(), w, h, "inventory", name)) << name;
    }
    static std::string PrintedMarkup() {
        // The job's text begins with a block of 9 + 1688 = 1697 bytes that is not markup and would
        // spoil the comparison with the golden files.
        constexpr size_t kFiscalBlock = 9 + 1688;
        std::string bytes(reinterpret_cast<const char*>(g_printJob.GetText()),
                          static_cast<size_t>(g_printJob.GetTextLength()));
        // A text shorter than the block, such as that of a job just reset, counts as no markup.
        // One of exactly 1697 bytes gives an empty string as well.
        return bytes.size() >= kFiscalBlock ? bytes.substr(kFiscalBlock) : std::string();
    }
    static ::testing::AssertionResult MatchesBarGolden(const std::string& name) {
        return MatchesGolden(Readable(PrintedMarkup()), "../../inventory/" + name);
    }
    // The keyword and note of the server's log line i.
    std::string Request(size_t i) const {
        // Both parts are joined by one space, so an expected value reads like "GETBARREPORT
        // section 1 shift 0 count 8". Numbering starts at 0 with the first request since Start.
        return JsonField(Line(i), "keyword") + " " + JsonField(Line(i), "note");
    }
    // Reads the log as it stands, without waiting for more lines. An empty result is how the tests
    // show that nothing was sent.
    std::vector<std::string> Keywords() const {
        std::vector<std::string> out;
        for (const std::string& l : ReadCompleteLogLines(LogPath()))
            out.push_back(JsonField(l, "keyword"));
        return out;
    }
    // The server afresh, with a log of its own.
    void Start(const std::string& switches = "") {
        // The old server is stopped before its log is removed, so it cannot write to the new one.
        // From here on Request(0) is the first request of the new server.
        m_server.Stop();
        std::remove(LogPath().c_str());
        // Each switch is a line of its own and must end in a line break. The fixed time keeps the
        // printed dates equal to those in the golden files.
        ASSERT_TRUE(StartWith("server-time " + std::to_string(kNoon) + "\n" + switches));
        StartLink(5);
    }
    static std::string Message(uint32_t id) { return GetResText(id); }

    int32_t m_printEnabled = 0;
    std::string m_shots;
};

} // namespace

// Shift 0 is the current one and 1 is kept for the cumulative report, so a typed number of shifts
// back is sent plus one: 1 back becomes shift 2, 3 back becomes shift 4. All sections are sent as
// -1, and there a Yes or No takes the place of the shift keypad, Yes meaning cumulative.
TEST_F(BarScreens, ReportQuestionsSendTheSectionAndTheShift) {
    struct Case {
        const char* name;
        std::string answers;
        const char* sent;
    };
    const Case cases[] = {
        {"current shift of section 1", Typed("1") + Typed("0"), "section 1 shift 0"},
        {"one shift back", Typed("1") + Typed("1"), "section 1 shift 2"},
        {"cumulative", Typed("1") + TapExtra(0), "section 1 shift 1"},
        {"the employee's section, three back", TapExtra(1) + Typed("3"), "section 1 shift 4"},
        {"all sections, current", TapExtra(0) + kNo, "section -1 shift 0"},
        {"all sections, cumulative", TapExtra(0) + kYes, "section -1 shift 1"},
    };
    for (const Case& c : cases) {
        Start("bar-report-count 0\n");
        g_messages.clear();
        PlatLoadScript(c.answers + kOk);
        EXPECT_EQ(g_barConfig.RunBarReport(kSampleManager, 0, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr),
                  0)
            << c.name;
        EXPECT_EQ(Request(0), std::string("GETBARREPORT ") + c.sent + " count 0") << c.name;
        // An empty report: an empty job, then the message.
        ASSERT_EQ(g_messages.size(), 1u) << c.name;
        EXPECT_EQ(g_messages[0], Message(441)) << c.name;
        EXPECT_TRUE(PrintedMarkup().empty()) << c.name;
    }
    // Abandoned at the section: nothing is sent.
    Start();
    PlatLoadScript(kNo);
    EXPECT_EQ(g_barConfig.RunBarReport(kSampleManager, 1, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr),
              0);
    // The log is new since the last Start, so any keyword in it would come from the abandoned
    // question.
    EXPECT_TRUE(Keywords().empty());
}

TEST_F(BarScreens, InterfaceErrorAndLongRepliesFromTheServer) {
    // A negative count is the server's way of reporting an error. It ends in another message than
    // an empty report, but the function returns 0 for both.
    Start("bar-report-count -1\n");
    PlatLoadScript(Typed("1") + Typed("0") + kOk);
    EXPECT_EQ(g_barConfig.RunBarReport(kSampleManager, 0, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr),
              0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], Message(692));
    m_server.Stop();
    // 2,001 entries announced: the 2,000 slots are read, the zero ones name
    // no active PLU and print nothing.
    g_messages.clear();
    Start("bar-report-count 2001\n");
    // No Enter for a message follows here, since the report is expected to run through without
    // one.
    PlatLoadScript(Typed("1") + Typed("0"));
    EXPECT_EQ(g_barConfig.RunBarReport(kSampleManager, 0, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr),
              1);
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(BarScreens, ComparisonReportOfTwoLevelsEndsConsolidated) {
    Start();
    PlatLoadScript(Typed("1") + Typed("0"));
    EXPECT_EQ(g_barConfig.RunBarReport(kSampleManager, 0, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(Request(0), "GETBARREPORT section 1 shift 0 count 8");
    EXPECT_TRUE(MatchesBarGolden("bar_comparison"));
}

TEST_F(BarScreens, PouredReportOfAllSectionsShowsMissingPlus) {
    Start();
    PlatLoadScript(TapExtra(0) + kYes);
    // The second argument of 1 selects the poured report instead of the comparison.
    EXPECT_EQ(g_barConfig.RunBarReport(kSampleManager, 1, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(Request(0), "GETBARREPORT section -1 shift 1 count 10");
    EXPECT_TRUE(MatchesBarGolden("bar_poured"));
}

TEST_F(BarScreens, FamilyOneComparesInactivePlusToo) {
    // Byte 40 of the configuration holds the family. It is changed after SetUp has built the
    // sample and before the report reads it.
    g_barConfig.GetData()[40] = 1;
    g_barConfig.GetData()[49] = 0; // no operator keys
    // A name is printed as text, never as markup.
    g_barPlus.GetPlu(4).SetName("Rhum [CUTTER]");
    Start();
    PlatLoadScript(Typed("1") + Typed("0"));
    EXPECT_EQ(g_barConfig.RunBarReport(kSampleManager, 0, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr),
              1);
    EXPECT_TRUE(MatchesBarGolden("bar_comparison_family1"));
    const std::string markup = PrintedMarkup();
    // Only the opening bracket is replaced, by a round one. That is enough to stop "[CUTTER]" in
    // the name from being read as a tag.
    EXPECT_NE(markup.find("[ST]Rhum (CUTTER][/ST]"), std::string::npos);
    // The first and the last place found are the same, so the printout has no second cutter tag
    // that the name could have brought in.
    EXPECT_EQ(markup.find("[CUTTER]"), markup.rfind("[CUTTER]"));
}

TEST_F(BarScreens, BalanceQueuesTheUnbalancedItemsOfTheEmployeesKey) {
    Start();
    OrderScreenSlots q;
    // The question comes over the order screen.
    auto screen = std::make_unique<CScreenWindow>(0, 1, 0, 0);
    // The picture is taken while the question is still open; the Enter after it then answers Yes.
    PlatLoadScript("shot bar_balance_question\n" + kYes);
    // The balance returns 0 even when it has queued items, so the result shows only in the arrays.
    EXPECT_EQ(q.Run(), 0);
    ExpectShot("bar_balance_question");
    EXPECT_EQ(Request(0), "GETBARREPORT section 1 shift 0 count 8");
    // Key 2 only: the beer's 50 cl (factor 2) in 25 cl units at half the
    // price, and the house cocktail by volume; the 10150 names nothing.
    EXPECT_EQ(q.items[0], kSampleItemBeer + 1);
    // One 50 cl glass counts as two units of 25 cl. The price is halved to match, 4.5 a unit, so
    // that the total stays at 9.
    EXPECT_EQ(q.quantities[0], 2.0f);
    EXPECT_DOUBLE_EQ(q.prices[0], 4.5);
    EXPECT_EQ(q.forced[0], 1);
    EXPECT_EQ(q.levels[0], 2);
    EXPECT_EQ(q.items[1], kSampleItemNightCocktail + 1);
    EXPECT_EQ(q.quantities[1], 2.0f);
    EXPECT_EQ(q.forced[1], 0);
    // A zero item marks the end of the queue: of the eight entries received, only two products
    // were queued.
    EXPECT_EQ(q.items[2], 0);
    EXPECT_TRUE(g_messages.empty());
    // The open balance is kept: a second balance adds to it.
    PlatLoadScript(kYes);
    EXPECT_EQ(q.Run(), 0);
    // The same two units are added to the same slot, 2 + 2 = 4, instead of taking a new one.
    EXPECT_EQ(q.quantities[0], 4.0f);
    m_server.Stop();
    // Nothing to balance, and No sends nothing.
    Start("bar-report-count 0\n");
    // One script serves both calls that follow: Yes and the closing of the message for the first,
    // No for the second.
    PlatLoadScript(kYes + kOk + kNo);
    EXPECT_EQ(q.Run(), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], Message(1256));
    EXPECT_EQ(q.Run(), 0);
    // The single line is the request of the first call, so the refused one has added nothing.
    EXPECT_EQ(WaitLog(1).size(), 1u);
}

TEST_F(BarScreens, TheHundredAndFirstItemIsNotBalanced) {
    // The sample PLUs are removed first, so that the 101 made here are the only ones that can be
    // queued.
    std::memset(g_barPlus.GetData(), 0, CBarPluTable::kDataSize);
    for (int32_t p = 0; p < 101; ++p) {
        BarPluRecord& r = g_barPlus.GetPlu(p);
        r.SetName("P");
        r.SetPluNumber(p + 1);
        r.SetFlags(1);
        // Each PLU gets an item of its own, 2000 to 2100. Equal items would be added together in
        // one slot and the queue would never fill up.
        r.SetSize(0, "", 2000 + p, 0.0f);
    }
    Start("bar-report-distinct 1\n");
    OrderScreenSlots q;
    PlatLoadScript(kYes + kOk);
    EXPECT_EQ(q.Run(), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], Message(194));
    // The last slot holds 2000 + 99, the hundredth item. The first hundred therefore stay queued,
    // and only the one after them meets the message.
    EXPECT_EQ(q.items[99], 2099);
}

TEST_F(BarScreens, ManualInventoryReceipt) {
    Start();
    // The first extra button takes the employee's own section here, which is why the request names
    // section 1.
    PlatLoadScript(TapExtra(0));
    EXPECT_EQ(g_barConfig.RunManualInventoryReceipt(kSampleManager), 1);
    EXPECT_EQ(Request(0), "GETMANUALINVENTORY section 1 b 0 count 3");
    EXPECT_TRUE(MatchesBarGolden("bar_inventory_receipt"));
    m_server.Stop();
    // Nothing counted: nothing printed, nothing said.
    g_printJob.ResetText(nullptr);
    Start("manual-inventory-count 0\n");
    PlatLoadScript(Typed("2"));
    EXPECT_EQ(g_barConfig.RunManualInventoryReceipt(kSampleManager), 0);
    EXPECT_EQ(Request(0), "GETMANUALINVENTORY section 2 b 0 count 0");
    EXPECT_TRUE(g_messages.empty());
    // A fixed bar section is asked as stored, -2 included.
    Start("manual-inventory-count 0\n");
    JobProfileRecord& profile = g_employeeTable.GetProfileTable().At(kSampleProfileManager);
    // Bit 0x40 of profile byte 131 fixes the employee to the stored section. The other bits are
    // kept.
    profile.SetUInt8(131, profile.GetUInt8(131) | 0x40);
    g_employeeTable.GetEmployee(kSampleManager).SetInt16(EmployeeRecord::kBarSection, -2);
    // No script is loaded for this call: with a fixed section there is no keypad to answer.
    EXPECT_EQ(g_barConfig.RunManualInventoryReceipt(kSampleManager), 0);
    EXPECT_EQ(Request(0), "GETMANUALINVENTORY section -2 b 0 count 0");
}

TEST_F(BarScreens, ShiftKeyAndMemoryCommandsCarryTheirNumbersInTheHeader) {
    struct Case {
        const char* name;
        // A pointer to the member function lets one loop run three different commands, all of
        // which take the employee and return 1 when something was sent.
        int32_t (CBarConfig::*run)(int32_t);
        std::string answers;
        const char* sent; // nullptr: nothing
        uint32_t message; // 0: none
    };
    const Case cases[] = {
        {"close all shifts", &CBarConfig::RunCloseBarShift, TapExtra(0) + kYes,
         "CLOSEBARSHIFT a -1 b 0", 0},
        {"close the employee's section", &CBarConfig::RunCloseBarShift, TapExtra(1) + kYes,
         "CLOSEBARSHIFT a 1 b 0", 0},
        {"close refused", &CBarConfig::RunCloseBarShift, Typed("3") + kNo, nullptr, 0},
        {"assign the key", &CBarConfig::RunAssignBarKey, kYes, "ASSIGNEMPLOYEOP a 0 b 5", 0},
        {"empty every memory", &CBarConfig::RunEmptyBarMemory, TapExtra(0) + kYes,
         "DELBARBUFFER a -1 b 0", 0},
        {"empty workstation 31", &CBarConfig::RunEmptyBarMemory, Typed("31") + kYes,
         "DELBARBUFFER a 31 b 0", 0},
        {"workstation 32", &CBarConfig::RunEmptyBarMemory, Typed("32") + kOk, nullptr, 1},
    };
    for (const Case& c : cases) {
        Start();
        g_messages.clear();
        PlatLoadScript(c.answers);
        // A refused or invalid answer returns 0 and must leave the log empty, while a command that
        // was sent returns 1.
        EXPECT_EQ((g_barConfig.*c.run)(kSampleManager), c.sent != nullptr ? 1 : 0) << c.name;
        if (c.sent != nullptr)
            EXPECT_EQ(Request(0), c.sent) << c.name;
        else
            EXPECT_TRUE(Keywords().empty()) << c.name;
        EXPECT_EQ(g_messages.size(), c.message != 0 ? 1u : 0u) << c.name;
        if (c.message != 0 && !g_messages.empty()) {
            // The message names the highest workstation allowed. 31 was accepted in the case
            // before, so the limit lies between 31 and 32.
            EXPECT_NE(g_messages[0].find("31"), std::string::npos) << g_messages[0];
        }
    }
    // Family 1 keeps no bar memory to empty; an employee without a bar
    // section has no key to take.
    Start();
    g_barConfig.GetData()[40] = 1;
    // Returns at once without asking anything, so it needs no script.
    EXPECT_EQ(g_barConfig.RunEmptyBarMemory(kSampleManager), 0);
    // A stored section of -2 stands for an employee without a bar section.
    g_employeeTable.GetEmployee(kSampleManager).SetInt16(EmployeeRecord::kBarSection, -2);
    g_messages.clear();
    PlatLoadScript(kOk);
    EXPECT_EQ(g_barConfig.RunAssignBarKey(kSampleManager), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], Message(176));
    EXPECT_TRUE(Keywords().empty());
}

// Answers from 0 to 39 are returned as typed. A number out of range and an abandoned question both
// give -1, but only the first shows a message, so a caller cannot tell them apart by the result.
TEST_F(BarScreens, SectionQuestionKeepsToSectionsZeroToThirtyNine) {
    PlatLoadScript("shot bar_section_keypad\n" + TapExtra(1));
    EXPECT_EQ(g_barConfig.AskBarSection(), kSampleManagerBarSection);
    ExpectShot("bar_section_keypad");
    PlatLoadScript(Typed("40") + kOk);
    EXPECT_EQ(g_barConfig.AskBarSection(), -1);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("39"), std::string::npos) << g_messages[0];
    PlatLoadScript(Typed("39"));
    EXPECT_EQ(g_barConfig.AskBarSection(), 39);
    PlatLoadScript(kNo);
    EXPECT_EQ(g_barConfig.AskBarSection(), -1);
}

TEST_F(BarScreens, ProductCodeFindsActivePlus) {
    struct Case {
        const char* name;
        // 1 limits the search to products that are weighed.
        int32_t weighed;
        std::string script;
        int32_t found;
        size_t messages;
    };
    // The code is matched by its beginning and without regard to case, so "bie" finds the beer. A
    // single match is returned at once, while several open the pick list. Without a match a
    // message appears and the code is asked again, hence the Enter and the Escape at the end of
    // those scripts.
    const Case cases[] = {
        {"one exact match, no list", 0, Typed("bie"), 0, 0},
        {"a prefix of two codes", 0, Typed("VIN") + "shot bar_plu_list\n" + TapEntry(1), 2, 0},
        {"the inactive rum is not found", 0, Typed("RHUM") + kOk + kNo, -1, 1},
        {"weighed only", 1, Typed("") + TapEntry(0), 3, 0},
        {"no weighed beer", 1, Typed("BIE") + kOk + kNo, -1, 1},
    };
    for (const Case& c : cases) {
        g_messages.clear();
        PlatLoadScript(c.script);
        EXPECT_EQ(g_barConfig.PickBarPlu(c.weighed), c.found) << c.name;
        EXPECT_EQ(g_messages.size(), c.messages) << c.name;
    }
    // The picture was taken by the second case, the one where two codes begin with VIN.
    ExpectShot("bar_plu_list");
}

TEST_F(BarScreens, BottlesAreAddedAndSubtracted) {
    Start();
    g_barPlus.GetPlu(2).SetWeighing(0, 0, 0.0f); // the red wine has no bottle size
    // Four rounds in section 1. Two beers are subtracted by the second extra button and confirmed;
    // zero beers are added; the red wine, entry 1 of the list, stops at the message about its
    // missing bottle size; three of the other wine are entered but refused. The last Escape leaves
    // the product question.
    PlatLoadScript(Typed("1") + Typed("BIE") + "shot bottle_entry\ntype 2\n" + TapExtra(1) + kYes +
                   Typed("BIE") + "type 0\n" + TapExtra(0) + Typed("VIN") + TapEntry(1) + kOk +
                   Typed("VIN") + TapEntry(0) + Typed("3") + kNo + kNo);
    EXPECT_EQ(g_barConfig.RunAddBottleInventory(), 1);
    ExpectShot("bottle_entry");
    // Subtracting is the same command with a negative number of bottles.
    EXPECT_EQ(Request(0), "ADDBARPLUBOTTLEINVENTORY plu 0 section 1 bottles -2.0000");
    // Only the first round reached the server: zero bottles, a missing bottle size and a refusal
    // send nothing.
    EXPECT_EQ(WaitLog(1).size(), 1u);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], Message(758));
}

TEST_F(BarScreens, CountsByHandAndOnTheScale) {
    Start();
    // Typed units of the beer as the start inventory.
    PlatLoadScript(Typed("1") + Typed("BIE") + Typed("24") + kYes + kNo);
    // 1 sets the start inventory and 0, as further down, the current one.
    EXPECT_EQ(g_barConfig.RunSetPluInventory(1), 1);
    EXPECT_EQ(Request(0), "SETPLUSTARTINVENTORY plu 0 section 1 quantity 24");
    // The gin weighed twice (0.450 and 0.900 kg net of its 500 g bottle),
    // then once at 1.001 kg: whole grams, nearest.
    PlatLoadScript(TapExtra(1) + Typed("GIN") + Typed("0.950") + kYes + Typed("1.400") + kNo +
                   kYes + Typed("GIN") + Typed("1.501") + kNo + kYes + kNo);
    EXPECT_EQ(g_barConfig.RunSetPluInventory(0), 1);
    // The sum is sent once, after the last weighing: 950 - 500 = 450 and 1400 - 500 = 900 make
    // 1350 grams. After each weighing Yes asks for another and No ends them; the Yes after that
    // confirms the total.
    EXPECT_EQ(Request(1), "SETPLUCURRENTINVENTORY plu 3 section 1 quantity 1350");
    // The second gin count starts again from zero and does not add to the 1350 before it.
    EXPECT_EQ(Request(2), "SETPLUCURRENTINVENTORY plu 3 section 1 quantity 1001");
}

TEST_F(BarScreens, CalibrationSendsTheTareAndTenTimesTheRatio) {
    Start();
    // The gin is calibrated with both weights. It is then chosen a second time and left by Exit
    // without weighing, which must not send the old values again.
    PlatLoadScript(Typed("GIN") + "shot calibration_choice\n" + kTapEmptyBottle + Typed("0.500") +
                   kTapFullBottle + Typed("1.165") + kTapCalibrationExit + Typed("GIN") +
                   kTapCalibrationExit + kNo);
    EXPECT_EQ(g_barConfig.RunCalibration(), 1);
    ExpectShot("calibration_choice");
    // The tare is the empty bottle in grams. The full one leaves 1165 - 500 = 665 grams net, and
    // the ratio of 9.5 travels as the whole number 95, which keeps its one decimal.
    EXPECT_EQ(Request(0), "SETBARPLUINVENTORYCALIBRATION plu 3 b 0 tare 500 ratio 95");
    EXPECT_EQ(WaitLog(1).size(), 1u);
}

TEST_F(BarScreens, RunningBillsPageThroughTheBarMemory) {
    Start();
    BuildSampleItems(g_itemTable);
    std::vector<uint8_t> file(kBarMemoryFileSize);
    BuildSampleBarMemory(file.data());
    std::system(("mkdir -p '" + m_share.Join("BARBUFS") + "'").c_str());
    // The unnamed stream is closed at the end of the statement, so the file is complete on disk
    // before the screen opens it. The file's name is the section given to RunRunningBills.
    std::ofstream(m_share.Join("BARBUFS/1.BUF"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    PlatLoadScript("shot running_bills\n" + kTapNextPage + "shot running_bills_page1\n" +
                   kTapBillsExit);
    EXPECT_EQ(g_barConfig.RunRunningBills(1), 1);
    ExpectShot("running_bills");
    ExpectShot("running_bills_page1");
    // Page 0 holds running bills: their names are asked (and not shown).
    EXPECT_EQ(Request(0), "GETRUNNINGBILLNAMES count 2");
    // A count past 1000 is no names: nothing more is read, the list is the
    // same.
    Start("running-bill-names-count 1001\n");
    PlatLoadScript("shot running_bills_again\n" + kTapBillsExit);
    EXPECT_EQ(g_barConfig.RunRunningBills(1), 1);
    EXPECT_EQ(Request(0), "GETRUNNINGBILLNAMES count 1001");
    std::vector<uint16_t> first;
    std::vector<uint16_t> again;
    int32_t w = 0;
    int32_t h = 0;
    ASSERT_EQ(PlatReadPng565(m_shots + "/running_bills.png", &first, &w, &h), 1);
    ASSERT_EQ(PlatReadPng565(m_shots + "/running_bills_again.png", &again, &w, &h), 1);
    // Equal pixels with and without usable names show that the names have no influence on what is
    // drawn.
    EXPECT_EQ(first, again);
}

TEST_F(BarScreens, ShortBarMemoryFileIsAnInternalError) {
    std::system(("mkdir -p '" + m_share.Join("BARBUFS") + "'").c_str());
    // One byte below and one above 2,200. The shorter file is refused with a message, while the
    // longer one opens as usual, its extra byte doing no harm.
    for (size_t size : {size_t{2199}, size_t{2201}}) {
        g_messages.clear();
        std::vector<char> bytes(size, 0);
        std::ofstream(m_share.Join("BARBUFS/7.BUF"), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The short file needs its message closed; the long one shows the screen, which waits for
        // Exit.
        PlatLoadScript(size == 2199 ? kOk : kTapBillsExit);
        EXPECT_EQ(g_barConfig.RunRunningBills(7), size == 2199 ? 0 : 1) << size;
        EXPECT_EQ(g_messages.size(), size == 2199 ? 1u : 0u) << size;
    }
    ASSERT_EQ(g_messages.size(), 0u);
    g_messages.clear();
    PlatLoadScript(kOk);
    // No file was written for section 12, so this is the case of a missing file.
    EXPECT_EQ(g_barConfig.RunRunningBills(12), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], Message(398));
}

namespace {

// The running bills' file rewritten while the screen waits: the first idle
// pass takes away its running bills, the first pass after the 5-second
// refresh touches Exit.
struct FileChanger {
    // The idle feeder is a plain function without an argument, so its state has to be static. It
    // outlasts a test and must be reset before each use.
    static inline std::string path;
    static inline int64_t changedAt = 0;
    static inline bool exited = false;
    static void Feed() {
        // Each idle pass lets a millisecond pass, as a script's wait does.
        PlatSleep(1);
        // A time of zero means that the file has not been rewritten yet. Setting it below makes
        // sure that this happens once.
        if (changedAt == 0) {
            std::vector<uint8_t> file(kBarMemoryFileSize);
            BuildSampleBarMemory(file.data());
            // Two bytes at offset 7 of every entry are cleared, which leaves no entry counted as a
            // running bill while the rest of the sample stays as it was.
            for (int32_t i = 0; i < kBarMemoryEntries; ++i)
                std::memset(file.data() + i * BarMemoryEntry::kSize + 7, 0, 2);
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(file.data()),
                       static_cast<std::streamsize>(file.size()));
            changedAt = PlatGetUtcMillis();
        } else if (!exited && PlatGetUtcMillis() - changedAt > 5000) {
            // Set before the touch, so that later idle passes do not touch Exit again.
            exited = true;
            PlatInjectTap(207, 302);
        }
    }
};

} // namespace

TEST_F(BarScreens, RunningBillsShowAFileChangedDuringTheirWait) {
    Start();
    std::vector<uint8_t> file(kBarMemoryFileSize);
    BuildSampleBarMemory(file.data());
    std::system(("mkdir -p '" + m_share.Join("BARBUFS") + "'").c_str());
    FileChanger::path = m_share.Join("BARBUFS/1.BUF");
    FileChanger::changedAt = 0;
    FileChanger::exited = false;
    std::ofstream(FileChanger::path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    // The feeder takes the place of a script: the screen would wait without end if nothing touched
    // Exit.
    PlatSetIdleFeeder(&FileChanger::Feed);
    EXPECT_EQ(g_barConfig.RunRunningBills(1), 1);
    // Removed at once, or the idle passes of later tests would go on calling it.
    PlatSetIdleFeeder(nullptr);
    // Shows that the screen stayed open past the refresh and was closed by the feeder's own touch.
    EXPECT_TRUE(FileChanger::exited);
    // The names are asked for the first reading only: the second shows the
    // file without running bills.
    EXPECT_EQ(Request(0), "GETRUNNINGBILLNAMES count 2");
    size_t asked = 0;
    for (const std::string& k : Keywords())
        asked += k == "GETRUNNINGBILLNAMES" ? 1 : 0;
    EXPECT_EQ(asked, 1u);
}

TEST_F(BarScreens, RecipeOfTheSelectedGroupsItem) {
    Start();
    BuildSampleItems(g_itemTable);
    std::vector<uint8_t> file(kBarMemoryFileSize);
    BuildSampleBarMemory(file.data());
    std::system(("mkdir -p '" + m_share.Join("BARBUFS") + "'").c_str());
    std::ofstream(m_share.Join("BARBUFS/1.BUF"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    // The second group's marker (the manager's house wine), Recipe, the
    // recipe's Exit, then the screen's Exit.
    PlatLoadScript("tap 7 84\ntap 135 302\ntap 200 300\n" + kTapBillsExit);
    EXPECT_EQ(g_barConfig.RunRunningBills(1), 1);
    bool asked = false;
    // The request is looked for by keyword, since the same log also holds the one for the bills'
    // names.
    for (const std::string& l : WaitLog(3))
        if (JsonField(l, "keyword") == "CMDRECETTE") {
            asked = true;
            // The space after the number keeps a longer item number that begins with the same
            // digits from matching.
            EXPECT_NE(
                JsonField(l, "note").find("item " + std::to_string(kSampleItemHouseWine) + " "),
                std::string::npos)
                << l;
        }
    EXPECT_TRUE(asked);
    // Without the grouping option no group is chosen and there is no Recipe.
    g_barConfig.GetData()[49] = 0x01;
    // The same places are touched as before, but the recipe's own Exit is left out because no
    // recipe should open.
    PlatLoadScript("tap 7 84\ntap 135 302\n" + kTapBillsExit);
    EXPECT_EQ(g_barConfig.RunRunningBills(1), 1);
    size_t recipes = 0;
    for (const std::string& k : Keywords())
        recipes += k == "CMDRECETTE" ? 1 : 0;
    // The server and its log are still those of the first run, so the one request counted is the
    // earlier one.
    EXPECT_EQ(recipes, 1u);
}
