// Saved orders and rounds against the test server: saving under a taken
// reference asks again, loading by number and by reference keeps or
// deletes the saved order, and the last round of a seat or of the table.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "OrderFlowSupport.h"
#include "order/SavedOrder.h"
#include "printing/PrintJob.h"

namespace {

// Drives the save, load, last round and slip calls from end to end: scripted keys and taps answer
// their dialogs, and the tests compare the result, the order document and the server's log.
// Requests gives the command lines and Note the server's remark on the request at the same index;
// both run on across the calls of one test. The order document and the print job are globals, so
// what one call leaves in them is the starting point of the next. The slip test starts no server
// and reads the print job's text instead.
class SavedOrderFlow : public OrderFlow {
protected:
    void SetUp() override {
        OrderFlow::SetUp();
        Item({30, kItemTypeRegular, 4.0f});
        Item({31, kItemTypeRegular, 2.5f});
    }
    static void TwoLines() {
        const uint8_t flags = 0;
        // The arguments start with seat, item, packed byte, quantity, text and price, so the two
        // lines lie at different seats. A failed assertion leaves only this helper, and the
        // calling test would run on.
        ASSERT_EQ(g_orderDoc.AddLine(0, 30, 0, 2, 0, 4.0, &flags, 0), 1);
        ASSERT_EQ(g_orderDoc.AddLine(1, 31, 0, 1, 0, 2.5, &flags, 0), 1);
    }
    static int32_t Save(const std::string& script) {
        // The script has to be in place before the call, because the dialog reads its keys while
        // RunCall is still waiting for the result.
        Script(script);
        return RunCall([] { return RunSaveOrder(g_orderDoc); });
    }
    static int32_t Load(int32_t seat, const std::string& script) {
        Script(script);
        return RunCall([=] { return RunLoadOrder(g_orderDoc, seat); });
    }
};

// After a reference ENTER confirms the save. After a load the answer decides about the server's
// copy: ENTER keeps it and ESC deletes it.
const std::string kYes = "key ENTER\n";
const std::string kNo = "key ESC\n";

} // namespace

TEST_F(SavedOrderFlow, SavesOrderUnderReference) {
    // The server hands out numbers from 41 on, a new one for each attempt to save.
    Start("saveorder_first 41\n");
    TwoLines();
    EXPECT_EQ(Save("type SMITH\nkey ENTER\n" + kYes), 1);
    // The same reference again: "Reference exist", then another one.
    EXPECT_EQ(
        Save("type   SMITH\nkey ENTER\n" + kYes + "key ENTER\n" + "type JONES\nkey ENTER\n" + kYes),
        1);
    // Three attempts make three pairs: a number is fetched, then the order is sent under it. The
    // refused reference costs a whole pair, since the retry fetches a number again.
    EXPECT_EQ(Requests(6),
              (Lines{"GETSAVEORDERNUMERO 0 0", "ADDSAVEORDER 0 0", "GETSAVEORDERNUMERO 0 0",
                     "ADDSAVEORDER 0 0", "GETSAVEORDERNUMERO 0 0", "ADDSAVEORDER 0 0"}));
    EXPECT_EQ(Note(1), "number 41 reference SMITH lines 2 result 1");
    // Number 42 is used up by the refused attempt, so JONES is saved as 43.
    EXPECT_EQ(Note(3), "number 42 reference SMITH lines 2 result 0");
    ASSERT_EQ(OrderMessages::Texts().size(), 1u);
    EXPECT_EQ(OrderMessages::Texts()[0], "Reference exist");
    EXPECT_EQ(Note(5), "number 43 reference JONES lines 2 result 1");
    // Left at the reference: nothing is asked of the server.
    EXPECT_EQ(Save("key ESC\n"), 0);
    // Asking for a seventh request and still getting six shows that the cancelled save sent none.
    EXPECT_EQ(Requests(7).size(), 6u);
}

TEST_F(SavedOrderFlow, LoadsSavedOrderByNumberAndByReference) {
    Start("saveorder_first 7\n");
    TwoLines();
    ASSERT_EQ(Save("type SMITH\nkey ENTER\n" + kYes), 1);
    ASSERT_EQ(Save("type JONES\nkey ENTER\n" + kYes), 1);
    // The order is emptied so that the lines found below can only come from the saved record.
    g_orderDoc.Clear();
    // By number, kept on the server.
    EXPECT_EQ(Load(2, "type 0007\nkey ENTER\n" + kYes), 1);
    // The lines were saved from seats 0 and 1, but both land in the seat given to the load.
    EXPECT_EQ(g_orderDoc.GetLineCount(2), 2);
    EXPECT_EQ(g_orderDoc.GetLineItem(2, 0), 30);
    EXPECT_EQ(g_orderDoc.GetQuantity(2, 0), 2.0);
    EXPECT_EQ(g_orderDoc.GetLineItem(2, 1), 31);
    EXPECT_EQ(Note(4), "by number 7 result 1 number 7");
    // By reference, deleted: the delete names the loaded record's number.
    EXPECT_EQ(Load(3, "tap 185 107\ntype JONES\nkey ENTER\n" + kNo), 1);
    EXPECT_EQ(g_orderDoc.GetLineCount(3), 2);
    Lines requests = Requests(7);
    ASSERT_EQ(requests.size(), 7u);
    // Requests 0 to 3 belong to the two saves and 4 to the load by number, so the load by
    // reference is 5 and its delete 6.
    EXPECT_EQ(requests[5], "GETSAVEORDER 1 0");
    EXPECT_EQ(requests[6], "DELETESAVEORDER 0 0");
    EXPECT_EQ(Note(6), "number 8 removed 1");
    // Gone now: "Order not found", and a number too large for an int32 is
    // refused before any request.
    EXPECT_EQ(Load(3, "type 8\nkey ENTER\nkey ENTER\n"), 0);
    EXPECT_EQ(Note(7), "by number 8 result -1");
    EXPECT_EQ(Load(3, "type 4294967303\nkey ENTER\nkey ENTER\n"), 0);
    // 4294967303 is 2 to the power 32 plus 7. Cut to 32 bits it would load order 7, which is still
    // on the server; the count stays at eight because nothing was sent.
    EXPECT_EQ(Requests(9).size(), 8u);
    EXPECT_EQ(OrderMessages::Texts(),
              (std::vector<std::string>{"Order not found", "Order not found"}));
}

TEST_F(SavedOrderFlow, RepeatsLastRoundOfSeatAndOfTable) {
    // Seat round: item 11 x2 at entry 0; table round: item 12 x1 at 29, 13 x3 at 4.
    uint8_t fixture[360] = {};
    // Each round takes 180 bytes: 30 two-byte items, then from byte 60 on 30 four-byte quantities.
    // The seat's round starts at 0 and the table's at 180, so the last quantity, entry 29 of the
    // table, ends at 180 + 60 + 116 + 4 = 360.
    auto put = [&](int32_t base, int32_t k, int16_t item, float q) {
        std::memcpy(fixture + base + 2 * k, &item, 2);
        std::memcpy(fixture + base + 60 + 4 * k, &q, 4);
    };
    put(0, 0, 12, 2.0f);
    put(180, 29, 13, 1.0f);
    put(180, 4, 14, 3.0f);
    m_share.MakeFolder("testserver");
    // The length is passed because the fixture is full of zero bytes, at the first of which a
    // plain C string would end.
    m_share.WriteFile("testserver/GETLASTORDER.bin",
                      std::string(reinterpret_cast<const char*>(fixture), sizeof fixture));
    Start();
    int16_t items[30];
    float quantities[30];
    // Seat 2 goes out as seat 3 in the request, which counts from one. The third argument picks
    // the round: 0 for the seat, 1 for the table.
    ASSERT_EQ(RequestLastRound(112, 2, 0, items, quantities), 1);
    ASSERT_EQ(QueueRound(g_orderDoc, items, quantities), 1);
    const OrderScreenArea& s = g_orderDoc.ScreenArea();
    EXPECT_EQ(s.queueItem[0], 12);
    EXPECT_EQ(s.queueQuantity[0], 2.0f);
    EXPECT_EQ(s.queueItem[1], 0);
    ASSERT_EQ(RequestLastRound(112, 2, 1, items, quantities), 1);
    ASSERT_EQ(QueueRound(g_orderDoc, items, quantities), 1);
    // Slot 0 still holds the seat's round, so the table's goes behind it. Entries are queued from
    // the last one back, which puts item 13 of entry 29 before item 14 of entry 4.
    EXPECT_EQ(s.queueItem[1], 13);
    EXPECT_EQ(s.queueItem[2], 14);
    EXPECT_EQ(s.queueQuantity[2], 3.0f);
    EXPECT_EQ(Requests(2), (Lines{"GETLASTORDER 112 3", "GETLASTORDER 112 3"}));
    EXPECT_EQ(Note(0), "order 112 seat 3 type 0");
    EXPECT_EQ(Note(1), "order 112 seat 3 type 1");
}

TEST_F(SavedOrderFlow, SavedOrderSlipWithAndWithoutAmounts) {
    m_share.WriteFile("file93.dat", "");
    // The print job outlives the test, so its settings are kept here and put back at the end.
    const int32_t enabled = g_printJob.IsEnabled();
    const int32_t kind = g_printJob.GetPrinterKind();
    const int32_t printer = g_printJob.GetDefaultPrinter();
    g_printJob.SetEnabled(1);
    g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
    g_printJob.SetDefaultPrinter(1);
    g_employeeTable.GetEmployee(kSampleWaiter)
        .SetText(EmployeeRecord::kName, EmployeeRecord::kNameSize, "Julie");
    auto r = std::make_unique<SavedOrderRecord>();
    r->SetNumber(41);
    // The slip must show this opening bracket as a parenthesis, so that the typed text does not
    // read as the cutter command that ends the slip.
    r->SetReference("Bob [CUTTER]");
    auto line = [&](int32_t k, uint16_t item, float q, float price) {
        r->SetUInt16(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineItem), item);
        r->SetFloat(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLinePrice), price);
        r->SetFloat(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineQuantity), q);
    };
    // 2 x 4.00 = 8.00 and 1.5 x 2.50 = 3.75 make the total of 11.75. The line of the unknown item
    // would add 1.00, so the total also shows that it is left out.
    line(0, 30, 2, 4);
    line(1, 31, 1.5f, 2.5f);
    line(2, 29, 1, 1); // no such item: not printed
    auto* profile = const_cast<JobProfileRecord*>(g_employeeTable.GetProfile(kSampleWaiter));
    const std::string kHead = "[LARGE][CENTER][ST]Saved order[/ST][/CENTER][/LARGE][CR][LF][LF]";
    const std::string kEnd = "[LF][ST]REF: Bob (CUTTER][/ST][CR][LF][ST]SEQ: 41[/ST][CR][LF]"
                             "[LF][ST]BY: Julie[/ST][CR][LF][LF]"
                             "[BARCODE][ST]41[/ST][/BARCODE][CR][LF]" +
                             std::string(GetStationResText(203)) + "[CUTTER]";
    struct Case {
        uint8_t right148;
        std::string body;
    };
    for (const Case& c :
         {Case{0x20, "[ST] 2 Item30                   [/ST]$8.00[CR][LF]"
                     "[ST] 1.50 Item31                   [/ST]$3.75[CR][LF]"
                     "[LF][ST]Item number=3[/ST][CR][LF][ST]TOTAL=$11.75[/ST][CR][LF]"},
          Case{0, "[ST] 2 Item30                   [/ST][CR][LF]"
                  "[ST] 1.50 Item31                   [/ST][CR][LF]"
                  "[LF][ST]Item number=3[/ST][CR][LF]"}}) {
        // Bit 0x20 of this profile byte lets the amounts through; without it the line prices and
        // the TOTAL line are both missing.
        profile->SetUInt8(148, c.right148);
        // Without this the second slip would follow the first in the text, and the search would
        // find the first heading again.
        g_printJob.ResetText(nullptr);
        PrintSavedOrderSlip(*r, kSampleWaiter);
        const std::string text(reinterpret_cast<const char*>(g_printJob.GetText()),
                               static_cast<size_t>(g_printJob.GetTextLength()));
        const size_t at = text.find(kHead);
        ASSERT_NE(at, std::string::npos);
        // The comparison runs to the end of the text, so anything printed after the closing cutter
        // command fails too.
        EXPECT_EQ(text.substr(at + kHead.size()), c.body + kEnd);
    }
    g_printJob.SetEnabled(enabled);
    g_printJob.SetPrinterKind(kind, 0);
    g_printJob.SetDefaultPrinter(printer);
}
