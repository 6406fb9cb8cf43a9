// The table requests against the test server: numbers and new running
// bills, member assignments, plan assignments, table voids, the open-table
// and reservation lists, and the payment voids of an order's bills.
#include "TableFlowSupport.h"

#include "billing/PaymentModeTable.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleStaffScreens.h"
#include "tables/FloorPlanScreen.h"
#include "tables/FloorPlanTable.h"
#include "tables/TableOperations.h"

#include <cstdlib>
#include <ctime>
#include <memory>

// Each line of the script given to StartServer sets the reply to one request, so the 123 and 10042
// expected below come from the script and are not computed by the client.
TEST_F(TableFlow, NumbersAndNewRunningBills) {
    StartServer("auto-table 123\nrunning-bill 10042\nnewtable-status 1\n");
    EXPECT_EQ(RequestAutoTableNumber(&g_orderDoc, 30), 123);
    EXPECT_EQ(RequestRunningBillNumber(), 10042);
    // A new-table status of 1 makes the call return 0 after a message that the scripted Enter
    // closes; the bill number and table still go out, as the log shows.
    EXPECT_EQ(Answer("key ENTER\n", [] { return RequestNewTable(&g_orderDoc, 10050, 2); }), 0);
    const auto lines = LogExactly(3);
    EXPECT_EQ(Requests(lines),
              (std::vector<std::string>{"GETAUTOTABLENUMBER 0 30", "GETRUNNINGBILLNUMBER 0 0",
                                        "NEWTABLE 10050 2"}));
}

TEST_F(TableFlow, MemberAssignmentSendsTheListOnceAndEmptiesIt) {
    StartServer("");
    EXPECT_EQ(g_orderDoc.AddMemberEntry(11, 0), 1);
    EXPECT_EQ(g_orderDoc.AddMemberEntry(12, 0), 1);
    // Member 11 is already in the list, so the second add shows a message and returns 0. The list
    // keeps its two entries, which is why the note further down reads count 2.
    EXPECT_EQ(Answer("key ENTER\n", [] { return g_orderDoc.AddMemberEntry(11, 0); }), 0);
    EXPECT_EQ(g_orderDoc.SendMemberAssignment(2, 5004), 1);
    EXPECT_EQ(g_orderDoc.GetMemberEntryCount(), 0);
    // The first send emptied the list, so this one has nothing to send and returns 0. The single
    // logged request proves that it never reached the server.
    EXPECT_EQ(g_orderDoc.SendMemberAssignment(2, 5004), 0);
    const auto lines = LogExactly(1);
    EXPECT_EQ(Requests(lines)[0], "AFFECTATIONMEMBRE 2 0");
    EXPECT_EQ(Note(lines[0]), "count 2 invoice 5004 members 11:0 12:0");
}

// Codes are limited to 0..100 before they are sent: 150 goes out as 100 and -3 as 0. Both calls
// still return 1, so the caller is not told that its code was changed.
TEST_F(TableFlow, CancelAssignmentsClampsThePlanCode) {
    StartServer("");
    auto plans = std::make_unique<CFloorPlanTable>();
    EXPECT_EQ(plans->CancelAssignments(150), 1);
    EXPECT_EQ(plans->CancelAssignments(-3), 1);
    EXPECT_EQ(Requests(LogExactly(2)),
              (std::vector<std::string>{"CANCELASSIGNATIONS 0 100", "CANCELASSIGNATIONS 0 0"}));
}

TEST_F(TableFlow, TableVoidReportsTheServersAnswer) {
    // The first number is the table and the second the result the server gives for it; the note
    // checked at the end repeats the 5 of table 104.
    StartServer("annule 101 -1 0\nannule 102 -2 0\nannule 103 -4 0\nannule 104 5 0\n");
    const struct {
        int32_t table, mode;
        const char* script; // one Enter per message shown
    } cases[] = {
        {101, 2, "key ENTER\n"},
        {102, 1, "key ENTER\n"},
        {103, 2, "key ENTER\n"},
        {104, 2, "key ENTER\n"},
        {104, 1, ""},
    };
    // The same server result can be reported or stay silent depending on the mode: table 104
    // answers 5 both times, yet only mode 2 shows a message. The return value is 0 in all five
    // cases, so it can't tell them apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(Answer(c.script, [&] { return g_orderDoc.VoidTable(c.table, 2, c.mode); }), 0);
    }
    const auto lines = LogExactly(5);
    // Log entries follow the order of the cases, so index 3 is table 104 with mode 2.
    EXPECT_EQ(Requests(lines)[3], "ANNULETABLE 104 2");
    EXPECT_EQ(Note(lines[3]), "result 5 region 0");
}

TEST_F(TableFlow, OpenTablesOfThreeEntriesAndOfTwelveHundred) {
    SampleTableRows rows;
    for (int32_t k = 0; k < 3; ++k) {
        SampleTableRows::Row row;
        // Each column gets a value derived from k, so that a mixed-up column shows: entry 2 must
        // read back as employee 3, table 103, status 3 and station 2.
        row.employee = static_cast<int16_t>(k + 1);
        row.key = static_cast<int16_t>(101 + k);
        row.status = static_cast<uint8_t>(k + 1);
        row.station = static_cast<uint8_t>(k);
        row.name = "Nom" + std::to_string(k);
        rows.rows.push_back(row);
    }
    m_share.MakeFolder("testserver");
    const std::vector<uint8_t> bytes = EncodeEmployeeTables(rows, true);
    // The 998 in the reply file's name is the second value of the request, as the log check below
    // confirms.
    m_share.WriteFile("testserver/GETEMPLOYETABLES-998.bin",
                      std::string(bytes.begin(), bytes.end()));
    StartServer("");
    auto plans = std::make_unique<CFloorPlanTable>();
    TableStatusList& list = plans->GetScreenList();
    EXPECT_EQ(FetchOpenTables(*plans, 1), 3);
    EXPECT_EQ(list.owner[2], 3);
    EXPECT_EQ(list.table[2], 103);
    EXPECT_EQ(list.state[2], 3);
    EXPECT_EQ(list.station[2], 2);
    EXPECT_STREQ(list.names[1], "Nom1");
    EXPECT_EQ(Requests(Log(1))[0], "GETEMPLOYETABLES 1 998");

    // The old link belongs to the server just stopped. It is deleted and set to null before the
    // second start so that no dangling pointer is left behind.
    m_server.Stop();
    delete g_serverLink;
    g_serverLink = nullptr;
    StartServer("employee-tables-many 1\n");
    // Emptied so that entries of the first fetch can't satisfy the checks on the second.
    list.Clear();
    // With 1001 entries reported, index 1000 is the last one in the list.
    EXPECT_EQ(FetchOpenTables(*plans, 1), 1001);
    // Entry 1000 read from its own place in every column.
    const SampleTableRows many = BuildManyEmployeeTables();
    const SampleTableRows::Row& last = many.rows[1000];
    EXPECT_EQ(list.owner[1000], last.employee);
    EXPECT_EQ(list.table[1000], last.key);
    EXPECT_EQ(list.state[1000], last.status);
    EXPECT_EQ(list.station[1000], last.station);
    EXPECT_EQ(list.linkedTable[1000], last.extra2);
    // The link is still in step: the next request is answered.
    EXPECT_EQ(FetchOpenTables(*plans, 0), 1001);
}

TEST_F(TableFlow, ReservedTablesOfAPeriod) {
    // Times are in seconds and the list holds minutes before the start: table 3 gives 1797330000 -
    // 1797325200 = 4800 s, or 80 minutes, and table 7 gives 1200 s, or 20 minutes.
    StartServer("period 3 1797325200\nperiod 7 1797328800\nperiod 9 1797328800\n");
    auto plans = std::make_unique<CFloorPlanTable>();
    TableStatusList& list = plans->GetScreenList();
    const int32_t start = 1797330000;
    // The excluded table 9 still counts in the returned 3: its entry stays in the list with table
    // number 0, so callers must skip zeros.
    EXPECT_EQ(FetchReservedTables(*plans, start, 9, 0), 3);
    EXPECT_EQ(list.table[0], 103);
    EXPECT_EQ(list.minutes[0], 80);
    EXPECT_EQ(list.table[1], 107);
    EXPECT_EQ(list.minutes[1], 20);
    EXPECT_EQ(list.table[2], 0); // the excluded table marks none
    const auto lines = LogExactly(1);
    EXPECT_EQ(Note(lines[0]), "start 1797330000 word 9997 tables 3 7 9");
}

namespace {

// Writes a payment straight into the bill record, without the document's own payment steps. Modes
// take one byte per slot, amounts and references four, so slot 2 lies 2 bytes into the modes but 8
// into the amounts.
void Slot(int32_t bill, int32_t slot, int32_t mode, float amount, int32_t reference) {
    using R = OrderBillRecord;
    OrderDataRecord& d = g_orderDoc.LiveData();
    const size_t s = static_cast<size_t>(slot);
    d.SetBillByte(bill, R::kPaymentModes + s, static_cast<uint8_t>(mode));
    d.SetBillFloat(bill, R::kPaymentAmounts + 4 * s, amount);
    d.SetBillInt32(bill, R::kPaymentRefs + 4 * s, reference);
}

} // namespace

// The walk goes bill by bill and slot by slot: slot 0 of bill 0 is voided and its reference
// becomes 0, slot 1 refuses, and bill 1 is never touched. Voids made before the refusal are not
// rolled back.
TEST_F(TableFlow, PaymentVoidsStopAtARefusedSlot) {
    BuildSamplePaymentModes(g_paymentModes);
    OrderDataRecord& d = g_orderDoc.LiveData();
    d.SetOrderNumber(105);
    d.SetBillEntry(0, 0, 1);
    d.SetBillEntry(1, 0, 2);
    Slot(0, 0, 0, 5.0f, 77);
    Slot(0, 1, CPaymentModeTable::kRoomChargeMode, 10.0f, 78);
    Slot(1, 0, 0, 3.0f, 88);
    // The room charge's reversal is refused.
    EXPECT_EQ(Answer("key ESC\n", [] { return g_orderDoc.VoidAllPayments(); }), 0);
    EXPECT_EQ(d.GetBillPaymentRef(0, 0), 0);
    EXPECT_EQ(d.GetBillPaymentMode(0, 1), CPaymentModeTable::kRoomChargeMode);
    EXPECT_EQ(d.GetBillPaymentRef(0, 1), 78);
    EXPECT_EQ(d.GetBillPaymentRef(1, 0), 88);
    // Amounts stay: only the built bill reads them.
    EXPECT_EQ(d.GetBillPaymentAmount(0, 0), 5.0f);
}

TEST_F(TableFlow, DeliveryOffsetsTouchOnlySettledSeatReferences) {
    OrderDataRecord& d = g_orderDoc.LiveData();
    d.SetOrderNumber(-12);
    // The values sit around the edges of the settled range: 3001 and 3100 lose 3000 and become
    // seats 1 and 100, while 3000 and 4001 lie outside and stay.
    const int16_t refs[] = {3001, 3000, 4001, 3100};
    for (int32_t e = 0; e < 4; ++e)
        d.SetBillEntry(0, e, refs[e]);
    d.SetBlockUsed(0, 3001);
    // Just below the range, so it must survive, while block 0 goes from 3001 back to 1.
    d.SetBlockUsed(99, 2999);
    d.SetReferenceOffset(3000);
    Slot(0, 0, 0, 4.0f, 5);
    EXPECT_EQ(g_orderDoc.VoidFirstPaymentAndOffsets(0), 1);
    EXPECT_EQ(d.GetBillEntry(0, 0), 1);
    EXPECT_EQ(d.GetBillEntry(0, 1), 3000);
    EXPECT_EQ(d.GetBillEntry(0, 2), 4001);
    EXPECT_EQ(d.GetBillEntry(0, 3), 100);
    EXPECT_EQ(d.GetBlockUsed(0), 1);
    EXPECT_EQ(d.GetBlockUsed(99), 2999);
    EXPECT_EQ(d.GetReferenceOffset(), 0);
    // Bill indexes end at 99, so 100 is refused with 0.
    EXPECT_EQ(g_orderDoc.VoidFirstPaymentAndOffsets(100), 0);
}

TEST_F(TableFlow, EmptyBillsAloneHaveTheirPaymentsVoided) {
    BuildSamplePaymentModes(g_paymentModes);
    OrderDataRecord& d = g_orderDoc.LiveData();
    d.SetOrderNumber(106);
    // Bill 0 still holds a line on its seat; bills 1 and 3 are empty, bill 3
    // with nothing paid; bill 2 is not in use.
    for (int32_t b : {0, 1, 3})
        d.SetBillEntry(b, 0, static_cast<int16_t>(b + 1));
    // Bill 0's entry is 1, which means seat index 0: entries count seats from 1, line items from
    // 0.
    d.SetLineItem(0, 0, 6);
    d.SetLineQuantity(0, 0, 2.0f);
    Slot(0, 0, 0, 8.0f, 41);
    Slot(1, 0, 0, 4.0f, 42);
    // Slot 1 is left unset to show that a gap doesn't end the walk over a bill's slots; the
    // reference in slot 2 must be cleared too.
    Slot(1, 2, 0, 1.0f, 43);
    Slot(2, 0, 0, 9.0f, 44);
    EXPECT_EQ(g_orderDoc.BillHasQuantity(0), 1);
    EXPECT_EQ(g_orderDoc.BillHasQuantity(1), 0);
    EXPECT_EQ(g_orderDoc.VoidPaymentsOfEmptyBills(), 1);
    EXPECT_EQ(d.GetBillPaymentRef(0, 0), 41);
    EXPECT_EQ(d.GetBillPaymentRef(1, 0), 0);
    EXPECT_EQ(d.GetBillPaymentRef(1, 2), 0);
    EXPECT_EQ(d.GetBillPaymentRef(2, 0), 44);
    // A refused slot of an empty bill ends the walk with 0 and keeps it.
    Slot(3, 1, CPaymentModeTable::kRoomChargeMode, 6.0f, 45);
    EXPECT_EQ(Answer("key ESC\n", [] { return g_orderDoc.VoidPaymentsOfEmptyBills(); }), 0);
    EXPECT_EQ(d.GetBillPaymentRef(3, 1), 45);
    // Bills outside 0..99 are refused, bills not in use count as done.
    EXPECT_EQ(g_orderDoc.VoidBillPayments(-1), 0);
    EXPECT_EQ(g_orderDoc.VoidBillPayments(100), 0);
    // The 1 means nothing was left to do, not that payments were voided: reference 44 is still
    // there afterwards.
    EXPECT_EQ(g_orderDoc.VoidBillPayments(2), 1);
    EXPECT_EQ(d.GetBillPaymentRef(2, 0), 44);
}

TEST_F(TableFlow, FirstPaymentOfEachBillIsVoidedUntilARefusal) {
    BuildSamplePaymentModes(g_paymentModes);
    OrderDataRecord& d = g_orderDoc.LiveData();
    d.SetOrderNumber(107);
    for (int32_t b = 0; b < 3; ++b)
        d.SetBillEntry(b, 0, static_cast<int16_t>(b + 1));
    // Bill 0 paid in slots 1 and 2 (slot 0 empty), bill 1 refuses its room
    // charge, bill 2 is never reached.
    Slot(0, 1, 0, 5.0f, 51);
    Slot(0, 2, 0, 2.0f, 52);
    Slot(1, 0, CPaymentModeTable::kRoomChargeMode, 7.0f, 53);
    Slot(2, 0, 0, 3.0f, 54);
    // Unlike VoidAllPayments, this takes one payment per bill: bill 0 gives up slot 1, its first
    // filled one, and keeps 52 in slot 2. The walk then ends with 0 at bill 1, whose reference 53
    // remains.
    EXPECT_EQ(Answer("key ESC\n", [] { return g_orderDoc.VoidAllPaymentsAndOffsets(); }), 0);
    EXPECT_EQ(d.GetBillPaymentRef(0, 2), 52);
    EXPECT_EQ(d.GetBillPaymentRef(1, 0), 53);
    EXPECT_EQ(d.GetBillPaymentRef(2, 0), 54);
}
