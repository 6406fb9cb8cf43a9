// The order against the test server: opening and locking, the refusals,
// local orders, new deliveries, saving with and without kitchen orders,
// the void log before a save or a release, the kitchen screen, the owner of
// a cashier's save, the transfer locks, the least region relay, and
// received orders whose length cannot be right.
#include "OrderFlowSupport.h"

#include "order/OrderWire.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleOrders.h"
#include "sampledata/SampleStaff.h"

#include <chrono>
#include <fstream>
#include <thread>
#include <memory>
#include <string>
#include <vector>

TEST_F(OrderFlow, OpensTableAndLocksIt) {
    Start();
    ASSERT_EQ(Open(kSampleOrderTable), 1);
    EXPECT_EQ(g_orderDoc.GetTableNumber(), kSampleOrderTable);
    EXPECT_EQ(g_orderDoc.GetOwnerEmployee(), kSampleWaiter);
    EXPECT_EQ(g_orderDoc.IsOpenedEmpty(), 0);
    EXPECT_EQ(g_orderDoc.GetLineCount(0), 3);
    EXPECT_EQ(g_orderDoc.GetLineCount(1), 1);
    EXPECT_EQ(g_orderDoc.GetSentQuantity(0, 0), 2.0f);
    EXPECT_EQ(g_orderDoc.GetLineItem(1, 0), kSampleItemSalmon);
    EXPECT_STREQ(g_orderDoc.GetRunningBillName(), "Famille Roy");
    EXPECT_EQ(g_orderDoc.LiveData().GetBillEntry(0, 1), 2);
    // The order as opened is kept.
    EXPECT_EQ(g_orderDoc.OpenedData().GetLineQuantity(0, 0), 2.0f);
    EXPECT_EQ(Requests(1), (Lines{"GETTABLE 112 0"}));
    EXPECT_NE(Note(0).find("TABLEOK lock 2"), std::string::npos) << Note(0);
    EXPECT_NE(Note(0).find("seats 0:3/1 1:1/1 bills [1,2]"), std::string::npos) << Note(0);
    // A table operation asks GETTABLE1 and completes nothing.
    g_orderDoc.Clear();
    ASSERT_EQ(Open(130, 2), 1);
    EXPECT_EQ(g_orderDoc.GetTableNumber(), 130);
    EXPECT_EQ(g_orderDoc.IsOpenedEmpty(), 1);
    EXPECT_EQ(Requests(2)[1], "GETTABLE1 130 0");
}

TEST_F(OrderFlow, RefusesTableOpenedElsewhere) {
    Start("reply 140 TABLEOPENED 3 255\n", 2);
    ASSERT_EQ(Open(kSampleOrderTable), 1);
    Station(3);
    std::vector<uint8_t> closed(COrderDocument::kClosedBillSize, 0x11);
    EXPECT_EQ(Answered(1,
                       [&] {
                           return g_orderDoc.OpenTable(kSampleOrderTable, kSampleCashier, 0, 1,
                                                       closed.data(), 0, 0);
                       }),
              0);
    EXPECT_EQ(OrderMessages::Texts(), (Lines{"Table opened by Marie Blanc\ron the workstation#2"}));
    int32_t marked = 0;
    std::memcpy(&marked, closed.data() + 2, 4);
    EXPECT_EQ(marked, -1);
    // The document keeps what it held.
    EXPECT_EQ(g_orderDoc.GetTableNumber(), kSampleOrderTable);
    // At the central office.
    OrderMessages::Texts().clear();
    EXPECT_EQ(Open(140, 0, 1), 0);
    EXPECT_EQ(OrderMessages::Texts(), (Lines{"Table opened\rat the central"}));
    // Silent: no message.
    OrderMessages::Texts().clear();
    EXPECT_EQ(g_orderDoc.OpenTable(140, kSampleWaiter, 0, 1, nullptr, 0, 1), 0);
    EXPECT_TRUE(OrderMessages::Texts().empty());
}

TEST_F(OrderFlow, RefusesTableOfAnotherWaiter) {
    Start("reply 141 TABLEOCCUPIED 6\nreply 142 TABLECLOSED\n");
    EXPECT_EQ(Open(141, 0, 1), 0);
    EXPECT_EQ(OrderMessages::Texts(), (Lines{"This table belongs to\rSam Petit"}));
    // A closed table is refused without a message when the opening asked.
    OrderMessages::Texts().clear();
    EXPECT_EQ(Open(142), 0);
    EXPECT_TRUE(OrderMessages::Texts().empty());
}

TEST_F(OrderFlow, QueueLaneOpensWithoutServerOrder) {
    Start();
    g_countdownTable.SubtractConsumed(2, -3);
    ASSERT_EQ(Open(52), 1);
    EXPECT_EQ(g_orderDoc.GetTableNumber(), 50);
    EXPECT_TRUE(g_orderDoc.IsQuickServiceMode5());
    EXPECT_FALSE(g_orderDoc.IsQuickService());
    EXPECT_EQ(g_orderDoc.GetOwnerEmployee(), kSampleWaiter);
    EXPECT_EQ(g_countdownTable.GetQuantity(2, 1), g_countdownTable.GetQuantity(2, 0));
    ASSERT_EQ(Open(51), 1);
    EXPECT_TRUE(g_orderDoc.IsQuickServiceMode6());
    EXPECT_EQ(Requests(2), (Lines{"GETCOUNTDOWNS 0 0", "GETCOUNTDOWNS 0 0"}));
}

TEST_F(OrderFlow, CreatesNewDelivery) {
    Start();
    ASSERT_EQ(Open(COrderDocument::kNewDelivery), 1);
    EXPECT_EQ(g_orderDoc.GetTableNumber(), -1);
    EXPECT_TRUE(g_orderDoc.IsDelivery());
    EXPECT_EQ(g_orderDoc.IsNewDeliveryCreated(), 1);
    EXPECT_EQ(g_orderDoc.GetOwnerEmployee(), kSampleWaiter);
    EXPECT_TRUE(IsValidTime(g_orderDoc.LiveData().GetOpeningTime()));
    EXPECT_EQ(Requests(1), (Lines{"NEWLIVRAISON 0 0"}));
    EXPECT_EQ(Note(0), "client -1 delivery -1");
    // Its first save, then it is held by the server like any order.
    ASSERT_EQ(g_orderDoc.AddLine(0, kSampleItemSoup, 0, 1.0f, 0, 4.0, nullptr, 0), 1);
    ASSERT_EQ(g_orderDoc.PutTable(1, 1), 1);
    EXPECT_EQ(Requests(2)[1], "PUTTABLEUNLOCK -1 0");
    // A delivery's changed marks go one save later: sent as changed now.
    EXPECT_NE(Note(1).find("seats 0:1/1"), std::string::npos) << Note(1);
}

TEST_F(OrderFlow, SavesWithAndWithoutKitchenOrders) {
    Start();
    ASSERT_EQ(Open(kSampleOrderTable), 1);
    const int32_t line = g_orderDoc.GetLineCount(1);
    ASSERT_EQ(g_orderDoc.AddLine(1, kSampleItemSteak, 0, 2.0f, 0, 12.0, nullptr, 0), 1);
    std::strcpy(g_orderDoc.GetOrderMessage(), "Sans sel");
    // Without kitchen orders the new line stays new.
    ASSERT_EQ(g_orderDoc.PutTableNoCommand(0, 0), 1);
    EXPECT_EQ(g_orderDoc.GetSentQuantity(1, line), 0.0f);
    EXPECT_EQ(g_orderDoc.GetLastEmployee(), kSampleWaiter);
    // With them, it counts as sent; the saved seat carries its changed mark.
    ASSERT_EQ(g_orderDoc.PutTable(0, 0), 1);
    EXPECT_EQ(g_orderDoc.GetSentQuantity(1, line), 2.0f);
    EXPECT_EQ(Requests(3), (Lines{"GETTABLE 112 0", "PUTTABLENOCOMMAND 112 0", "PUTTABLE 112 0"}));
    EXPECT_NE(Note(1).find("seats 0:3/1 1:2/1"), std::string::npos) << Note(1);
    EXPECT_NE(Note(2).find("msg [Sans sel]"), std::string::npos) << Note(2);
    // The saved order comes back whole on the next opening.
    g_orderDoc.Clear();
    ASSERT_EQ(Open(kSampleOrderTable), 1);
    EXPECT_EQ(g_orderDoc.GetLineItem(1, line), kSampleItemSteak);
    EXPECT_EQ(g_orderDoc.GetSentQuantity(1, line), 2.0f);
    EXPECT_EQ(g_orderDoc.GetLinePrice(1, line), 12.0);
}

TEST_F(OrderFlow, UpdateVariantTakesServerCopy) {
    Start();
    ASSERT_EQ(Open(kSampleOrderTable), 1);
    ASSERT_EQ(g_orderDoc.AddLine(0, kSampleItemSteak, 0, 1.0f, 0, 12.0, nullptr, 0), 1);
    ASSERT_EQ(g_orderDoc.PutTableNoCommandUpdate(), 1);
    for (int32_t l = 0; l < 4; ++l)
        EXPECT_EQ(g_orderDoc.GetSentQuantity(0, l), g_orderDoc.GetQuantity(0, l)) << l;
    EXPECT_EQ(g_orderDoc.GetLineCount(0), 4);
    EXPECT_EQ(Requests(2)[1], "PUTTABLENOCOMMANDUPDATE 112 0");
}

TEST_F(OrderFlow, SaveAndReleaseFlushVoidLogFirst) {
    Start();
    ASSERT_EQ(Open(kSampleOrderTable), 1);
    ASSERT_EQ(g_orderDoc.LogVoidedLine(0, kSampleItemSoup, 0, -1.0f, 4.5), 1);
    // While another request is open, the flush fails and keeps the log.
    ASSERT_EQ(g_serverLink->OpenRequest("GETREGIONPOSTED", 1, 0), 1);
    EXPECT_EQ(g_orderDoc.FlushVoidLog(), 0);
    int16_t region = 0;
    g_serverLink->ReceiveBlock(&region, 2);
    g_serverLink->CloseRequest();
    EXPECT_EQ(g_orderDoc.GetVoidLog().GetCount(), 1);
    ASSERT_EQ(g_orderDoc.PutTable(0, 0), 1);
    EXPECT_EQ(g_orderDoc.GetVoidLog().GetCount(), 0);
    ASSERT_EQ(g_orderDoc.LogVoidedLine(1, kSampleItemSalmon, 1, -2.0f, 17.0), 1);
    ASSERT_EQ(g_orderDoc.ReleaseTable(), 1);
    EXPECT_EQ(Requests(6),
              (Lines{"GETTABLE 112 0", "GETREGIONPOSTED 1 0", "ADDTRANSACTIONANNULEE 0 0",
                     "PUTTABLE 112 0", "ADDTRANSACTIONANNULEE 0 0", "TRANSFERTABLEUNLOCK 112 0"}));
    EXPECT_EQ(Note(2), "order 112 new 0 owner 0 employee 0 department 0 level 0 count 1 "
                       "[0 1 -1 4.5 0]");
    EXPECT_EQ(Note(4), "order 112 new 0 owner 0 employee 0 department 0 level 0 count 1 "
                       "[1 7 -2 17 1]");
    // Released: another station may open the table.
    Station(3);
    EXPECT_EQ(Open(kSampleOrderTable), 1);
    // An empty log sends nothing.
    EXPECT_EQ(g_orderDoc.FlushVoidLog(), 1);
    EXPECT_EQ(Log(7).size(), 7u);
}

TEST_F(OrderFlow, KitchenScreenClearedWhenEmpty) {
    Start();
    SetByte(6, 8);
    g_stationOptions.GetData()[57] = 1;
    // Quick service asks a name (settings byte 7 clear): none is given.
    ASSERT_EQ(Open(50, 0, 1), 1);
    EXPECT_EQ(g_orderDoc.SendToKitchenScreen(), 1);
    ASSERT_EQ(g_orderDoc.AddLine(0, kSampleItemSoup, 0, 1.0f, 0, 4.0, nullptr, 0), 1);
    EXPECT_EQ(g_orderDoc.SendToKitchenScreen(), 1);
    // A table order never feeds the kitchen screen.
    g_orderDoc.LiveData().SetOrderNumber(105);
    EXPECT_EQ(g_orderDoc.SendToKitchenScreen(), 0);
    EXPECT_EQ(g_orderDoc.ClearKitchenScreen(), 0);
    EXPECT_EQ(Requests(3), (Lines{"GETCOUNTDOWNS 0 0", "CLEARSERVICERAPIDEECRANCUISINE 0 0",
                                  "SENDSERVICERAPIDEECRANCUISINE 50 0"}));
    EXPECT_NE(Note(2).find("seats 0:1/1"), std::string::npos) << Note(2);
    // Quick-service saves leave every line unsent.
    g_orderDoc.LiveData().SetOrderNumber(50);
    ASSERT_EQ(g_orderDoc.PutTable(0, 0), 1);
    EXPECT_EQ(g_orderDoc.GetSentQuantity(0, 0), 0.0f);
}

TEST_F(OrderFlow, CashierSaveKeepsOwner) {
    Start();
    g_employeeTable.GetProfileTable()
        .At(kSampleProfileCashier)
        .SetInt8(JobProfileRecord::kRoleCode, 9);
    ASSERT_EQ(Open(kSampleOrderTable), 1);
    g_employeeTable.SetCurrent(kSampleCashier);
    ASSERT_EQ(g_orderDoc.PutTable(0, 0), 1);
    // The cashier is the owner on the wire, the waiter in the header.
    EXPECT_EQ(Requests(2)[1], "PUTTABLE 112 0");
    EXPECT_EQ(Note(1).substr(0, 38), "order 112 header-owner " + std::to_string(kSampleWaiter) +
                                         " owner " + std::to_string(kSampleCashier) + " numbe");
    EXPECT_EQ(g_orderDoc.GetOwnerEmployee(), kSampleWaiter);
    EXPECT_EQ(g_orderDoc.GetLastEmployee(), kSampleCashier);
    // Also when the request cannot be opened, the owner is put back.
    ASSERT_EQ(g_serverLink->OpenRequest("GETREGIONPOSTED", 1, 0), 1);
    EXPECT_EQ(g_orderDoc.PutTable(0, 0), 0);
    EXPECT_EQ(g_orderDoc.GetOwnerEmployee(), kSampleWaiter);
    int16_t region = 0;
    g_serverLink->ReceiveBlock(&region, 2);
    g_serverLink->CloseRequest();
}

TEST_F(OrderFlow, LocksAndUnlocks) {
    // 105, 106 and the running bill 12000 hold orders on the server; 300 does not.
    Start("lock-state 105 0\nlock-state 106 0\nlock-state 12000 0\n"
          "lock-state 301 254\nlock-state 12001 254\n");
    // Quick service cannot be locked: refused before anything is sent.
    EXPECT_EQ(Answered(1, [] { return g_orderDoc.LockTransferTables(50, 0); }), 0);
    EXPECT_EQ(OrderMessages::Texts(), (Lines{"Illegal data"}));
    EXPECT_EQ(Answered(1, [] { return g_orderDoc.LockTransferTables(105, 1000); }), 0);
    // A running bill is locked; with no second table two words are read.
    EXPECT_EQ(g_orderDoc.LockTransferTables(12000, 0), 1);
    EXPECT_EQ(g_orderDoc.LockTransferTables(105, 106), 1);
    OrderMessages::Texts().clear();
    EXPECT_EQ(Answered(1, [] { return g_orderDoc.LockTransferTables(105, 300); }), 0);
    EXPECT_EQ(Answered(1, [] { return g_orderDoc.LockTransferTables(301, 0); }), 0);
    EXPECT_EQ(Answered(1, [] { return g_orderDoc.LockTransferTables(12001, 0); }), 0);
    EXPECT_EQ(OrderMessages::Texts(), (Lines{"The table does not exist anymore",
                                             "Table being accessed", "Table being accessed"}));
    // Unlocks refuse what no lock takes, without a request.
    EXPECT_EQ(g_orderDoc.UnlockTransferTables(50, 0), 0);
    EXPECT_EQ(g_orderDoc.UnlockTransferTables(105, 1200), 0);
    EXPECT_EQ(g_orderDoc.UnlockTransferTables(-4, 12000), 1);
    EXPECT_EQ(Requests(9), (Lines{"TRANSFERTABLELOCK 12000 0", "TRANSFERTABLELOCK 105 106",
                                  "TRANSFERTABLELOCK 105 300", "TRANSFERTABLEUNLOCK 105 300",
                                  "TRANSFERTABLELOCK 301 0", "TRANSFERTABLEUNLOCK 301 0",
                                  "TRANSFERTABLELOCK 12001 0", "TRANSFERTABLEUNLOCK 12001 0",
                                  "TRANSFERTABLEUNLOCK -4 12000"}));
    EXPECT_EQ(Note(0), "lock 12000:0");
    EXPECT_EQ(Note(1), "lock 105:0 106:0");
    EXPECT_EQ(Note(2), "lock 105:0 300:255");
    // Another station finds the running bill locked.
    Station(4);
    EXPECT_EQ(Answered(1, [] { return g_orderDoc.LockTransferTables(106, 0); }), 0);
}

TEST_F(OrderFlow, ReceivedLengthsThatCannotBeRight) {
    Start("order-cut 10\n");
    // The last section is cut: the seats before it are read.
    ASSERT_EQ(Open(kSampleOrderTable), 1);
    EXPECT_EQ(g_orderDoc.GetLineCount(0), 3);
    EXPECT_EQ(g_orderDoc.GetLineCount(1), 1);
    EXPECT_EQ(g_orderDoc.LiveData().GetBillEntry(0, 0), 0);
    g_orderDoc.ReleaseTable();
    // A length beyond any order is a broken transfer: nothing is read into
    // the buffer and the program ends.
    Switches("order-length 400000\n");
    const ChildOutcome outcome = LinkFlow::RunInChild(
        [] { g_orderDoc.OpenTable(kSampleOrderTable, kSampleWaiter, 0, 1, nullptr, 0, 0); });
    ASSERT_TRUE(outcome.exited) << outcome.stderrText;
    EXPECT_EQ(outcome.status, 255) << outcome.stderrText;
}

namespace {
// The relay requests of the log, as their notes without the hash.
Lines RelayNotes(const std::vector<std::string>& log) {
    Lines out;
    for (const std::string& line : log) {
        if (JsonField(line, "keyword") != "DELIVERYCENTRALREQUEST")
            continue;
        const std::string note = JsonField(line, "note");
        out.push_back(note.substr(0, note.find(" hash")));
    }
    return out;
}
} // namespace

TEST_F(OrderFlow, RegionTwoOrderGoesThroughTheRelay) {
    // Table 105 is held by region 2; the void finds it there too.
    Start("region 105 2\nlock-state 105 0\nannule 105 1 2\n");
    g_stationOptions.GetData()[14] = 1;
    g_stationOptions.GetData()[39] = 3;
    // A delivery of a region-2 client: its first save posts it there, the
    // next one relays the saved order to where it was posted.
    ASSERT_EQ(Open(COrderDocument::kNewDelivery), 1);
    g_orderDoc.SetRegion(2);
    ASSERT_EQ(g_orderDoc.AddLine(0, kSampleItemSoup, 0, 1.0f, 0, 4.0, nullptr, 0), 1);
    ASSERT_EQ(g_orderDoc.PutTable(1, 1), 1);
    EXPECT_EQ(g_orderDoc.LiveData().GetPostedRegion(), 2);
    ASSERT_EQ(g_orderDoc.PutTable(1, 1), 1);
    // Table 105: locked at region 2 before it is opened, unlocked there
    // when released, and voided there after the server voided it.
    g_orderDoc.Clear();
    ASSERT_EQ(g_orderDoc.OpenTable(105, kSampleWaiter, 0, 1, nullptr, 1, 0), 1);
    ASSERT_EQ(g_orderDoc.ReleaseTable(), 1);
    EXPECT_EQ(g_orderDoc.VoidTable(105, kSampleWaiter, 0), 0);
    const std::vector<std::string> log = Log(17);
    EXPECT_EQ(RelayNotes(log),
              (Lines{"request 1 target 1 inner NEWORDER a 0 b 0 length 356185",
                     "request 2 target 1 inner EXISTINGORDER a 0 b 0 length 356185",
                     "request 3 target 1 inner LOCKORDER a 105 b 0 length 0",
                     "request 4 target 1 inner UNLOCKORDER a 105 b 0 length 0",
                     "request 5 target 1 inner VOIDORDER a 0 b 0 length 356185"}));
    Lines keywords;
    for (const std::string& line : log)
        if (JsonField(line, "keyword").rfind("DELIVERYCENTRAL", 0) != 0)
            keywords.push_back(JsonField(line, "keyword"));
    EXPECT_EQ(keywords, (Lines{"NEWLIVRAISON", "PUTTABLEUNLOCK", "PUTTABLEUNLOCK",
                               "GETREGIONPOSTED", "TRANSFERTABLELOCK", "GETTABLE",
                               "TRANSFERTABLEUNLOCK", "ANNULETABLE"}));
}

TEST_F(OrderFlow, RegionLockThatNeverAnswersIsUndone) {
    Start("region 105 2\nlock-state 105 0\nrelay-never-ready 1\n");
    g_stationOptions.GetData()[14] = 1;
    g_stationOptions.GetData()[39] = 3;
    EXPECT_EQ(Answered(1, [] {
                  return g_orderDoc.OpenTable(105, kSampleWaiter, 0, 1, nullptr, 1, 0);
              }),
              0);
    EXPECT_EQ(OrderMessages::Texts(), (Lines{"Communication error"}));
    // The table's own lock is given back and the order is not asked for.
    Lines requests = Requests(3);
    requests.resize(3);
    EXPECT_EQ(requests, (Lines{"GETREGIONPOSTED 105 0", "TRANSFERTABLELOCK 105 0",
                               "DELIVERYCENTRALREQUEST 1 0"}));
    // The last request: the table's lock given back, after the queries.
    bool unlocked = false;
    for (int i = 0; i < 100 && !unlocked; ++i) {
        const std::vector<std::string> log = WaitLogLines(m_share.Join("server.log"), 1, 100);
        unlocked = !log.empty() && JsonField(log.back(), "keyword") == "TRANSFERTABLEUNLOCK" &&
                   JsonField(log.back(), "a") == "105";
        if (!unlocked)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(unlocked);
}

TEST_F(OrderFlow, RegionOrderHeldByAnotherStationIsAskedAgainOrLeft) {
    Start("region 105 2\nlock-state 105 0\n", 2);
    g_stationOptions.GetData()[14] = 1;
    g_stationOptions.GetData()[39] = 3;
    ASSERT_EQ(g_orderDoc.OpenTable(105, kSampleWaiter, 0, 1, nullptr, 1, 0), 1);
    // The table's own lock given back, the branch's kept: station 3 finds it
    // in access at the branch and does not retry.
    ASSERT_EQ(g_orderDoc.UnlockTransferTables(105, 0), 1);
    Station(3);
    g_orderDoc.Clear();
    Script("key ESC\n");
    EXPECT_EQ(RunCall([] { return g_orderDoc.OpenTable(105, kSampleWaiter, 0, 1, nullptr, 1, 0); }),
              0);
    const std::vector<std::string> log = Log(11);
    Lines relayed = RelayNotes(log);
    EXPECT_EQ(relayed, (Lines{"request 1 target 1 inner LOCKORDER a 105 b 0 length 0",
                              "request 2 target 1 inner LOCKORDER a 105 b 0 length 0"}));
    // Its own lock of the table given back last.
    EXPECT_EQ(JsonField(log.back(), "keyword") + " " + JsonField(log.back(), "a"),
              "TRANSFERTABLEUNLOCK 105");
}
