// Leaving the order screen against the test server: a quick-service order
// joined to an existing running bill (and put back when the bill is full),
// the cancelled entries reaching the server before the release, the called
// quick-service bill reported cancelled, and the quick-service Save and Load
// of the Special menu with the expected date of the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OrderFlowSupport.h"
#include "OrderScreenSupport.h"
#include "order/OrderScreen.h"
#include "order/SavedOrder.h"
#include "printing/PrintJob.h"
#include "staff/JobProfileTable.h"

namespace {

// Scripts are plain text with one command per line, so each fragment ends in its own newline and
// fragments can be joined with +.
constexpr const char* kTapSpecial = "tap 148 280\n";
constexpr const char* kYes = "key ENTER\n";

constexpr int32_t kBeer = 30;   // 4.00
constexpr int32_t kFries = 31;  // 2.50
constexpr int32_t kSalt = 32;   // a modifier
constexpr int32_t kCheese = 33; // sold by weight

// Turns the index of a Special menu entry into a touch at the middle of its cell. The grid has 3
// columns of 8 rows filled column by column, so k / 8 is a whole-number column and k % 8 the row.
// For k = 9 that is column 1, row 1: x = 3 + 116 = 119 and y = 29 + 44 = 73. Indexes 0 to 23 land
// on the grid.
std::string TapEntry(int32_t k) {
    const int32_t x = 3 + static_cast<int32_t>((k / 8 + 0.5) * 233.0 / 3.0);
    const int32_t y = 29 + static_cast<int32_t>((k % 8 + 0.5) * 239.0 / 8.0);
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Fixture for the flows that need the test server. Its helpers work on the one global document, so
// their order matters: StoreRunningBill() builds a bill there and puts it on the server, and
// Order() or QuickOrder() then replaces it with the order under test. What the server received is
// checked afterwards through its log.
class OrderLeaveFlow : public OrderFlow {
protected:
    void SetUp() override {
        OrderFlow::SetUp();
        Item({kBeer, kItemTypeRegular, 4.0f});
        Item({kFries, kItemTypeRegular, 2.5f});
        Item({kSalt, kItemTypeModifier, 0.5f});
        Item({kCheese, kItemTypeScale, 10.0f});
        // The void log belongs to the global document and is handed out const, hence the cast. It
        // is cleared before and after each test so that cancelled entries do not carry over into
        // another one.
        const_cast<VoidLogRecord&>(g_orderDoc.GetVoidLog()).Clear();
    }
    void TearDown() override {
        const_cast<VoidLogRecord&>(g_orderDoc.GetVoidLog()).Clear();
        OrderFlow::TearDown();
    }
    // Gives the live record in the employee table, not a copy, so a change applies to the next
    // permission check. The sample waiter must have a profile, because the pointer is dereferenced
    // at once.
    static JobProfileRecord& WaiterProfile() {
        return *const_cast<JobProfileRecord*>(g_employeeTable.GetProfile(kSampleWaiter));
    }
    // Starts an empty order owned by the sample waiter. The number is narrowed to 16 bits, so it
    // has to stay within 32767; the 10005 and 10006 used here fit.
    static void Order(int32_t number) {
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(static_cast<int16_t>(number));
        g_orderDoc.SetOwnerEmployee(kSampleWaiter);
    }
    // The running bill number on the server with lines of beer: the first
    // blocks hold 199, 200, ... lines as given.
    static void StoreRunningBill(int32_t number, const std::vector<int32_t>& lines) {
        // The bill is built in the global document itself, so any order already there is lost;
        // call this before QuickOrder(). An ASSERT that fails in here leaves only this helper, not
        // the calling test.
        Order(number);
        const uint8_t flags = 0;
        // The position in the list is the block: {199} puts 199 lines in block 0 and leaves the
        // others empty.
        for (size_t b = 0; b < lines.size(); ++b)
            for (int32_t l = 0; l < lines[b]; ++l)
                ASSERT_EQ(
                    g_orderDoc.AddLine(static_cast<int32_t>(b), kBeer, 0, 1.0f, 0, 4.0, &flags, 0),
                    1);
        ASSERT_EQ(g_orderDoc.PutTable(1, 0), 1);
    }
    // A quick-service order of two fries salted.
    static void QuickOrder() {
        Order(50);
        const uint8_t plain = 0;
        // The modifier flag ties the salt to the fries line before it, which is why a merge has to
        // move the two as a pair.
        const uint8_t modifier = OrderLineBlock::kFlagModifier;
        ASSERT_EQ(g_orderDoc.AddLine(0, kFries, 0, 2.0f, 0, 2.5, &plain, 0), 1);
        ASSERT_EQ(g_orderDoc.AddLine(0, kSalt, 0, 2.0f, 0, 0.5, &modifier, 0), 1);
    }
    // Where entry code stands in the Special menu of the current order.
    static int32_t EntryIndex(int32_t code) {
        // A second screen is started on the current order just to read its menu, so the order and
        // the waiter's rights must be set before the index is asked for.
        COrderScreen probe(g_orderDoc, 0);
        probe.Start();
        const std::vector<int32_t> codes = probe.SpecialMenuCodes();
        const auto found = std::find(codes.begin(), codes.end(), code);
        EXPECT_NE(found, codes.end()) << "no entry " << code;
        // For a missing code this is the size of the list, an index past the last entry; the
        // failure has been recorded above and the test goes on.
        return static_cast<int32_t>(found - codes.begin());
    }
    // Whether the server logged the request ("KEYWORD a b"), or a request of
    // the keyword alone; the log is read until it shows or 5 s pass.
    bool Logged(const std::string& request) const {
        // An expectation that a request was not logged uses up all 50 attempts, so it costs the
        // full 5 s.
        for (int32_t attempt = 0; attempt < 50; ++attempt) {
            for (const std::string& line : ReadCompleteLogLines(m_share.Join("server.log"))) {
                const std::string keyword = JsonField(line, "keyword");
                const std::string full =
                    keyword + " " + JsonField(line, "a") + " " + JsonField(line, "b");
                // The whole log since the start is searched, so an earlier request can satisfy the
                // check too. A bare keyword matches whatever its a and b are.
                if (full == request || keyword == request)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Counts once without waiting. The result serves as the index of the next line to come, so
    // wait with Logged() for any request still under way before taking it.
    size_t LoggedCount() const { return ReadCompleteLogLines(m_share.Join("server.log")).size(); }
};

TEST_F(OrderLeaveFlow, MergesIntoExistingRunningBill) {
    Start();
    // Block 0 of the running bill has room for one line: the fries and their
    // salt go together into block 1.
    StoreRunningBill(10005, {199});
    QuickOrder();
    // Kept to compare addresses after the merge, which works with a temporary copy of the
    // document.
    uint8_t* const scratch = g_orderDoc.GetScratchBuffer();
    EXPECT_EQ(g_orderDoc.MergeIntoRunningBill(10005, kSampleWaiter), 1);
    const OrderDataRecord& d = g_orderDoc.LiveData();
    EXPECT_EQ(d.GetOrderNumber(), 10005);
    // Still 199: the free line was not filled with the fries alone, which would have parted them
    // from their salt.
    EXPECT_EQ(g_orderDoc.GetLineCount(0), 199);
    ASSERT_EQ(g_orderDoc.GetLineCount(1), 2);
    EXPECT_EQ(d.GetLineItem(1, 0), kFries);
    EXPECT_EQ(d.GetLineQuantity(1, 0), 2.0f);
    EXPECT_EQ(d.GetLinePrice(1, 0), 2.5f);
    EXPECT_EQ(d.GetLineItem(1, 1), kSalt);
    EXPECT_EQ(d.GetLineFlags(1, 1), OrderLineBlock::kFlagModifier);
    EXPECT_TRUE(g_orderDoc.IsModified());
    // The copy was destroyed without freeing the document's buffer.
    EXPECT_EQ(g_orderDoc.GetScratchBuffer(), scratch);
    EXPECT_FALSE(g_orderDoc.SharesScratch());
    // In the log, a is the number of the bill and b the employee handed to the merge.
    EXPECT_TRUE(Logged("GETTABLE 10005 " + std::to_string(kSampleWaiter)));
}

TEST_F(OrderLeaveFlow, FullRunningBillRestoresTheOrder) {
    Start();
    // Round brackets matter here: they make kBlocks entries of 200, the limit of a block, while
    // braces would make a list of two numbers.
    StoreRunningBill(10006, std::vector<int32_t>(COrderDocument::kBlocks, 200));
    QuickOrder();
    uint8_t* const scratch = g_orderDoc.GetScratchBuffer();
    // The refusal shows one message, which has to be answered before the call can return its -1.
    EXPECT_EQ(Answered(1, [] { return g_orderDoc.MergeIntoRunningBill(10006, kSampleWaiter); }),
              -1);
    ASSERT_EQ(OrderMessages::Texts().size(), 1u);
    EXPECT_EQ(OrderMessages::Texts()[0], "Impossible transfer");
    const OrderDataRecord& d = g_orderDoc.LiveData();
    // The quick-service order is back under its own number and in block 0, with nothing left of
    // the full bill.
    EXPECT_EQ(d.GetOrderNumber(), 50);
    ASSERT_EQ(g_orderDoc.GetLineCount(0), 2);
    EXPECT_EQ(d.GetLineItem(0, 0), kFries);
    EXPECT_EQ(d.GetLineItem(0, 1), kSalt);
    EXPECT_EQ(g_orderDoc.GetLineCount(1), 0);
    EXPECT_EQ(g_orderDoc.GetScratchBuffer(), scratch);
    EXPECT_FALSE(g_orderDoc.SharesScratch());
    // The bill was fetched for the merge, so the refusal has to release it on the server as well.
    EXPECT_TRUE(Logged("TRANSFERTABLEUNLOCK 10006 0"));
}

TEST_F(OrderLeaveFlow, CancelledEntriesReachTheServerBeforeTheRelease) {
    Start();
    // Bit 0x80 of byte 153 refuses the cancel. With it set, Exit would ask for a manager number
    // and the script below would not fit.
    WaiterProfile().SetUInt8(153, WaiterProfile().GetUInt8(153) & ~0x80);
    ASSERT_EQ(Open(115), 1);
    g_orderDoc.SetShowStatusPanel(0);
    // The request made by opening the table must be in the log before the lines are counted;
    // arriving later, it would shift the indexes used below.
    ASSERT_TRUE(Logged("GETTABLE"));
    const size_t before = LoggedCount();
    const uint8_t flags = 0;
    ASSERT_EQ(g_orderDoc.AddLine(0, kFries, 0, 3.0f, 0, 2.5, &flags, 0), 1);
    // The three fries were not sent, so Exit asks whether to cancel them and the script has to
    // confirm.
    Script(std::string(kTapExit) + kYes);
    EXPECT_EQ(RunCall([] { return g_orderDoc.RunOrderScreen(0); }), 27);
    ASSERT_EQ(g_orderDoc.ReleaseTable(), 1);
    // Exactly two new lines are expected, and their order is the point: the cancelled entries
    // first, then the release of the table.
    const std::vector<std::string> log = Log(before + 2);
    ASSERT_EQ(log.size(), before + 2);
    EXPECT_EQ(JsonField(log[before], "keyword"), "ADDTRANSACTIONANNULEE");
    // The entry carries item 31 with quantity -3, the entered quantity negated, at the unit price
    // 2.5.
    EXPECT_NE(JsonField(log[before], "note").find("[0 31 -3 2.5 0]"), std::string::npos)
        << JsonField(log[before], "note");
    EXPECT_EQ(JsonField(log[before + 1], "keyword"), "TRANSFERTABLEUNLOCK");
    EXPECT_EQ(JsonField(log[before + 1], "a"), "115");
}

TEST_F(OrderLeaveFlow, ExitReportsTheCalledQuickServiceBillCancelled) {
    Start();
    QuickOrder();
    // With the snapshot taken the fries no longer count as unsent entries, so Exit asks nothing
    // and the script is the touch alone.
    g_orderDoc.TakeServerSnapshot();
    g_orderDoc.LiveData().SetBillInt32(0, OrderBillRecord::kInvoiceNumber, 7);
    Script(kTapExit);
    EXPECT_EQ(RunCall([] { return g_orderDoc.RunOrderScreen(0); }), 27);
    // Only the keyword is checked, not the numbers logged with it.
    EXPECT_TRUE(Logged("ADDCANCELLED"));
}

TEST_F(OrderLeaveFlow, QuickServiceSaveAndLoad) {
    // The server numbers saved orders from 41, which is the number typed when the order is loaded
    // below.
    Start("saveorder_first 41\n");
    WaiterProfile().SetUInt8(148, WaiterProfile().GetUInt8(148) | 0x08 | 0x10);
    // Clears two bits: 0x80, which would refuse the cancel at Exit, and 0x10, which the expected
    // date test sets to get its date picker. Without the picker the script goes straight to the
    // reference.
    WaiterProfile().SetUInt8(153, WaiterProfile().GetUInt8(153) & ~0x90);
    WaiterProfile().SetUInt8(2318, WaiterProfile().GetUInt8(2318) & ~0x01);
    Order(50);
    const uint8_t flags = 0;
    ASSERT_EQ(g_orderDoc.AddLine(0, kBeer, 0, 3.0f, 0, 4.0, &flags, 0), 1);
    g_orderDoc.TakeServerSnapshot();
    // "Save order" asks the reference; the saved order ends the screen.
    Script(kTapSpecial + TapEntry(EntryIndex(21)) +
           "wait 10\nshot save_reference\ntype SMITH\nkey ENTER\n" + kYes);
    EXPECT_EQ(RunCall([] { return g_orderDoc.RunOrderScreen(0); }), 5);
    ExpectShotIn("order", "save_reference");

    // "Load order" of an empty quick-service order, kept on the server.
    Order(50);
    // Loading does not end the screen, so the script leaves it with Exit and confirms the
    // question.
    Script(kTapSpecial + TapEntry(EntryIndex(22)) +
           "wait 10\nshot load_sequence\ntype 41\nkey ENTER\n" + kYes + kTapExit + kYes);
    EXPECT_EQ(RunCall([] { return g_orderDoc.RunOrderScreen(0); }), 27);
    ExpectShotIn("order", "load_sequence");
    ASSERT_EQ(g_orderDoc.GetLineCount(0), 1);
    EXPECT_EQ(g_orderDoc.GetLineItem(0, 0), kBeer);
    EXPECT_EQ(g_orderDoc.GetQuantity(0, 0), 3.0);
    EXPECT_TRUE(Logged("GETSAVEORDER 0 0"));
    EXPECT_FALSE(Logged("DELETESAVEORDER 0 0"));
}

TEST_F(OrderLeaveFlow, ExpectedDateIsTheLocalMidnightOfThePickedDay) {
    // Sets the local time zone for the length of the test; the expected dates below are midnights
    // in Paris.
    ParisTime paris;
    Start("saveorder_first 41\n");
    WaiterProfile().SetUInt8(153, (WaiterProfile().GetUInt8(153) | 0x10) & ~0x80);
    WaiterProfile().SetUInt8(2318, WaiterProfile().GetUInt8(2318) & ~0x01);
    struct Case {
        const char* name;
        std::string picker;
        int32_t date;
    };
    // From 25 October 2026, the day the clocks go back: its 25th, the 28th
    // of March five months on (the clocks go forward), or "None".
    const std::string kDay25 = "tap 19 216\n";
    const std::string kAccept = "tap 148 302\n";
    // Five touches lead from October to March. The 25th of October 2026 and the 28th of March 2027
    // are both Sundays in the fifth week shown, so the same cell picks either.
    const std::string kNextMonth = "tap 206 17\n";
    // The 25th of October still begins in summer time, UTC+2, so its midnight is 22:00 UTC the day
    // before, 1792879200. The 28th of March begins in winter time, UTC+1, so its midnight is 23:00
    // UTC, 1806188400. Using the offset of the current moment for both would put the October date
    // an hour out.
    const Case cases[] = {
        {"autumn", kDay25 + kAccept, 1792879200},
        {"spring",
         kNextMonth + kNextMonth + kNextMonth + kNextMonth + kNextMonth + kDay25 + kAccept,
         1806188400},
        {"none", "tap 32 302\n", 0},
    };
    // Follows the server's numbering: the three cases are saved as 41, 42 and 43.
    int32_t number = 41;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 10:00 UTC on 25 October 2026, 11:00 in Paris and so already past the change of that
        // night.
        PlatSetUtcMillis(1792922400000LL);
        Order(50);
        const uint8_t flags = 0;
        ASSERT_EQ(g_orderDoc.AddLine(0, kBeer, 0, 1.0f, 0, 4.0, &flags, 0), 1);
        // The name of the case doubles as the reference typed for the saved order.
        Script(c.picker + "type " + c.name + "\nkey ENTER\n" + kYes);
        EXPECT_EQ(RunCall([] { return RunSaveOrder(g_orderDoc); }), 1);
        SavedOrderRecord record;
        // Read back from the server, so the date is checked after its whole way there and back.
        ASSERT_EQ(RequestSavedOrder(0, number, "", record), 1);
        EXPECT_EQ(record.GetExpectedDate(), c.date);
        ++number;
    }
    // The clock is shared by the tests and has to be put back.
    PlatSetUtcMillis(kNowMillis);
}

TEST_F(OrderLeaveFlow, SavedOrderSlipWeighsScaleLinesAndNamesTheMember) {
    m_share.WriteFile("file93.dat", "");
    // The print job is global, so its three settings are noted here and restored at the end. The
    // checks in between are EXPECTs, which lets a failing test still reach the restore.
    const int32_t enabled = g_printJob.IsEnabled();
    const int32_t kind = g_printJob.GetPrinterKind();
    const int32_t printer = g_printJob.GetDefaultPrinter();
    g_printJob.SetEnabled(1);
    g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
    g_printJob.SetDefaultPrinter(1);
    auto r = std::make_unique<SavedOrderRecord>();
    r->SetNumber(41);
    r->SetReference("W");
    auto line = [&](int32_t k, uint16_t item, float q, float price) {
        r->SetUInt16(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineItem), item);
        r->SetFloat(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLinePrice), price);
        r->SetFloat(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineQuantity), q);
    };
    line(0, kCheese, 1.25f, 10.0f);
    line(1, kBeer, 2.0f, 4.0f);
    WaiterProfile().SetUInt8(148, 0);
    struct Case {
        int8_t decimals; // settings byte 592; 0 gives 3
        bool member;
        std::string cheese;
        bool memberLines;
    };
    // The weight 1.25 is right-aligned in five characters: two decimals give " 1.25", one gives "
    // 1.2" and three give "1.250".
    const Case cases[] = {
        {2, false, "[ST] 1.25kg Item33                   [/ST][CR][LF]", false},
        {1, false, "[ST]  1.2kg Item33                   [/ST][CR][LF]", false},
        {0, true, "[ST]1.250kg Item33                   [/ST][CR][LF]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.decimals));
        SetByte(592, static_cast<uint8_t>(c.decimals));
        r->SetMemberCode(c.member ? "M77" : "");
        // Without the reset the text of the previous case would still be there to be found.
        g_printJob.ResetText(nullptr);
        PrintSavedOrderSlip(*r, kSampleWaiter);
        const std::string text(reinterpret_cast<const char*>(g_printJob.GetText()),
                               static_cast<size_t>(g_printJob.GetTextLength()));
        // The item number is 3 for the cheese and two beers, although the quantities add up to
        // 3.25.
        EXPECT_NE(text.find(c.cheese + "[ST] 2 Item30                   [/ST][CR][LF]"
                                       "[LF][ST]Item number=3[/ST][CR][LF]"),
                  std::string::npos)
            << text;
        // The member's code and name follow the number (both empty until
        // the member requests are built).
        EXPECT_EQ(text.find("[ST]SEQ: 41[/ST][CR][LF][ST]CODE:[/ST][CR][LF][ST]NAME:[/ST]") !=
                      std::string::npos,
                  c.memberLines)
            << text;
    }
    g_printJob.SetEnabled(enabled);
    g_printJob.SetPrinterKind(kind, 0);
    g_printJob.SetDefaultPrinter(printer);
}

} // namespace
