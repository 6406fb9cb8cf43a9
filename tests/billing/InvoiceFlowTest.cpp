// The invoice requests against the test server: what each sends, and what
// the terminal makes of each answer.
#include "BillFlowSupport.h"
#include "BillTestSupport.h"
#include "billing/BillWireRecord.h"
#include "billing/InvoiceRequests.h"
#include "data/CommerceSetup.h"
#include "order/OrderDocument.h"
#include "sampledata/SampleBilling.h"

#include <fstream>

namespace {

// Fixture for the billing requests. SetUp starts a test server with a prepared control file and
// opens the link; a test then calls the request functions and reads the server's log, where entry
// i is the i-th request sent. What is checked is therefore both the function's result and the
// bytes that reached the server.
class InvoiceFlow : public LinkFlow {
protected:
    void SetUp() override {
        LinkFlow::SetUp();
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before the server gets its path.
        std::ofstream(m_share.Join("control.txt"))
            << "invoice-occupied 7001\ninvoice-opened 7002\ninvoice-open 7003\n";
        // A fatal failure here leaves SetUp at once, so no link is opened to a server that did not
        // start.
        ASSERT_TRUE(StartServer({"--control", m_share.Join("control.txt")}));
        StartLink(5);
    }
    // The employee table and the commerce setup are globals that outlive a test. The departments
    // of employees 3 and 4 and byte 456 go back to 0, so that the next test does not inherit a
    // department.
    void TearDown() override {
        for (int32_t e : {3, 4})
            g_employeeTable.GetRecord(e)[EmployeeRecord::kDepartment] = 0;
        g_commerceSetup.GetData()[456] = 0;
        LinkFlow::TearDown();
    }

    // Fills a wire record from the bill, the direction that the last argument 0 selects. The
    // expected hash is taken over these bytes.
    static std::unique_ptr<BillWireRecord> Packed(CBill& bill) {
        auto record = std::make_unique<BillWireRecord>();
        CBill::ConvertWireRecord(bill, *record, 0);
        return record;
    }
};

TEST_F(InvoiceFlow, SendsClosedBillsAndRecalledInvoicesInTheirRecord) {
    auto bill = NewBill();
    BuildSampleClosedBill(*bill);
    bill->Data().SetBillNumber(6001);
    bill->SetRequestEmployee(12);
    bill->SetInvoiceCursor(40);
    // The expected hash comes from a copy packed before the first send, so nothing SendBill may
    // change in the bill can slip into the expectation.
    auto copy = NewBill();
    copy->CopyFrom(*bill);
    const uint32_t expected = Fnv1a(Packed(*copy)->Bytes(), BillWireRecord::kSize);

    EXPECT_EQ(SendBill(*bill, SettlementMode::ClosedBill), 1);
    EXPECT_EQ(SendBill(*bill, SettlementMode::RecalledInvoice), 1);
    EXPECT_EQ(SendBill(*bill, SettlementMode::RecalledQueueLane), 1);
    // These two modes send nothing and return 0; the log must hold exactly the three requests
    // above.
    EXPECT_EQ(SendBill(*bill, SettlementMode::OpenBill), 0);
    EXPECT_EQ(SendBill(*bill, SettlementMode::BrowsedInvoice), 0);
    std::vector<std::string> log = WaitLog(3);
    ASSERT_EQ(log.size(), 3u);

    EXPECT_EQ(JsonField(log[0], "keyword"), "PUTCLOSEDTABLE");
    EXPECT_EQ(JsonField(log[0], "a"), "0");
    EXPECT_EQ(JsonField(log[0], "b"), "0");
    std::vector<LoggedField> fields = LoggedFields(log[0]);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].size, 19236);
    EXPECT_EQ(fields[0].fnv, expected);
    // Entries 1 and 2 are the recalled invoice and the recalled queue lane. Both use the same
    // keyword, with the request employee 12 in "b", where the closed bill has 0.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(JsonField(log[i], "keyword"), "PUTINVOICE");
        EXPECT_EQ(JsonField(log[i], "a"), "0");
        EXPECT_EQ(JsonField(log[i], "b"), "12");
        fields = LoggedFields(log[i]);
        ASSERT_EQ(fields.size(), 2u);
        // The invoice cursor 40 is 0x28, sent as four bytes with the lowest first. It precedes the
        // record, which is why there are two fields here and one for the closed bill.
        EXPECT_EQ(fields[0].hex, "28000000");
        EXPECT_EQ(fields[1].fnv, expected);
    }
}

TEST_F(InvoiceFlow, SendBillTellsWhenItsRequestDidNotOpen) {
    auto bill = NewBill();
    BuildSampleClosedBill(*bill);
    // Another request is still open: one request at a time.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    // The refused send returns 0 and must leave no bytes in the open request's stream.
    EXPECT_EQ(SendBill(*bill, SettlementMode::ClosedBill), 0);
    int32_t size = 4;
    uint8_t field[4] = {1, 2, 3, 4};
    // Finishes the echo by hand: the length, the four bytes, the answer of the same length, then
    // the close. Had the refused send written anything, this exchange would be out of step, and
    // the log would not hold the echo alone.
    g_serverLink->SendBlock(&size, sizeof size);
    g_serverLink->SendBlock(field, size);
    g_serverLink->ReceiveBlock(field, size);
    g_serverLink->CloseRequest();
    std::vector<std::string> log = WaitLog(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "TESTECHO");
}

// Goes through the results of FetchBillByInvoice: 1 for a closed bill read into the bill, 2 for an
// open order read into g_orderDoc, 3 for an invoice held elsewhere and 0 for an unknown one. With
// 0 and 2 the bill keeps its earlier content.
TEST_F(InvoiceFlow, FetchBillByInvoiceTellsClosedHeldAndUnknownInvoices) {
    // A closed bill sent earlier comes back as it was sent.
    auto sent = NewBill();
    BuildSampleClosedBill(*sent);
    sent->Data().SetBillNumber(6002);
    // This send is log entry 0, so the fetches below start at entry 1.
    ASSERT_EQ(SendBill(*sent, SettlementMode::ClosedBill), 1);

    auto bill = NewBill();
    EXPECT_EQ(FetchBillByInvoice(*bill, 6002, 7), 1);
    EXPECT_EQ(bill->GetBillNumber(), 6002);
    EXPECT_EQ(bill->GetTableNumber(), kSampleClosedTable);
    EXPECT_EQ(bill->GetPaymentMode(0), kSampleModeCard);
    EXPECT_FLOAT_EQ(bill->GetPaymentAmount(1), 23.31f);
    EXPECT_EQ(bill->GetRequestEmployee(), 7);
    EXPECT_TRUE(bill->IsClosed());

    EXPECT_EQ(FetchBillByInvoice(*bill, kSampleClosedInvoice, 250), 1);
    EXPECT_EQ(bill->GetBillNumber(), kSampleClosedInvoice);
    // The employee is limited to 199 at the top: 250 is kept in the bill as 199 and sent as 199.
    // At the bottom, -5 becomes -1.
    EXPECT_EQ(bill->GetRequestEmployee(), 199);

    // Who holds the table is shown in a message box: in a child whose boxes
    // are answered by Enter, which reports the result as its exit status.
    for (int32_t invoice : {7001, 7002}) {
        ChildOutcome child = RunInChild([&] {
            const int32_t got = FetchBillByInvoice(*bill, invoice, invoice == 7001 ? -5 : 3);
            // _exit does not flush the stdio buffers, so output of the child would be lost without
            // this call.
            std::fflush(nullptr);
            // _exit ends the child without running exit handlers or static destructors, which
            // belong to the test process. Status 0 stands for result 3 together with the limited
            // employee number.
            _exit(got == 3 && bill->GetRequestEmployee() == (invoice == 7001 ? -1 : 3) ? 0 : 1);
        });
        EXPECT_TRUE(child.exited) << invoice;
        EXPECT_EQ(child.status, 0) << invoice;
    }
    EXPECT_EQ(FetchBillByInvoice(*bill, 9999, 3), 0);       // unknown
    EXPECT_EQ(bill->GetBillNumber(), kSampleClosedInvoice); // left as it was
    // The invoice of an open order: the order comes into the document.
    g_orderDoc.Clear();
    // The order arrives in g_orderDoc, with item 12 on its first line, which is why the document
    // is cleared before and after.
    EXPECT_EQ(FetchBillByInvoice(*bill, 7003, 7), 2);
    EXPECT_EQ(bill->GetBillNumber(), kSampleClosedInvoice);
    EXPECT_EQ(g_orderDoc.GetLineItem(0, 0), 12);
    g_orderDoc.Clear();

    // One send and six fetches make seven entries; the held, unknown and open invoices are logged
    // like the others.
    std::vector<std::string> log = WaitLog(7);
    ASSERT_EQ(log.size(), 7u);
    // The employees in call order. "199" is already the limited form of 250, while "-5" is turned
    // into "-1" at the comparison below.
    const std::string b[] = {"7", "199", "-5", "3", "3", "7"};
    const int32_t invoices[] = {6002, kSampleClosedInvoice, 7001, 7002, 9999, 7003};
    for (size_t i = 0; i < 6; ++i) {
        const std::string& line = log[i + 1];
        SCOPED_TRACE(invoices[i]);
        EXPECT_EQ(JsonField(line, "keyword"), "GETTABLEBYFACTURE");
        EXPECT_EQ(JsonField(line, "a"), "0");
        EXPECT_EQ(JsonField(line, "b"), b[i] == "-5" ? "-1" : b[i]);
        std::vector<LoggedField> fields = LoggedFields(line);
        // Only the first two fields are common to the six answers: the invoice number and a block
        // of 50 bytes. Answers that bring a bill or an order may have more.
        ASSERT_GE(fields.size(), 2u);
        EXPECT_EQ(fields[0].hex, HexOf(&invoices[i], 4));
        EXPECT_EQ(fields[1].size, 50);
        EXPECT_EQ(JsonField(line, "result"), "ok");
    }
}

TEST_F(InvoiceFlow, RedistributionCarriesTheOwnersDepartment) {
    // The table stores the department plus one, so that 0 can mean none. The 6 stored here is sent
    // as 5.
    g_employeeTable.GetRecord(3)[EmployeeRecord::kDepartment] = 5 + 1;
    g_commerceSetup.GetData()[456] = 9;
    // Marking the first and the last byte lets the comparison of all 400 show a shifted or
    // shortened table.
    uint8_t table[400] = {};
    table[0] = 2;
    table[399] = 7;
    EXPECT_EQ(SendRedistribution(nullptr, 5001, table, 77, 3, 4, 1), 1);
    // Employee 4 has no department, so the 9 from the commerce setup is sent in its place. The
    // department follows the first employee, not the second: employee 3 has one here and it is not
    // used.
    EXPECT_EQ(SendRedistribution(nullptr, 5002, table, 78, 4, 3, 0), 1); // no department
    std::vector<std::string> log = WaitLog(2);
    ASSERT_EQ(log.size(), 2u);
    // The columns match the field numbers. Column 1 is only a placeholder, since field 1 is the
    // 400-byte table and is compared separately.
    const int32_t expected[2][5] = {{5001, 0, 77, 5, 1}, {5002, 0, 78, 9, 0}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(JsonField(log[i], "keyword"), "ADDREDISTRIBUEE");
        EXPECT_EQ(JsonField(log[i], "a"), i == 0 ? "3" : "4");
        EXPECT_EQ(JsonField(log[i], "b"), i == 0 ? "4" : "3");
        std::vector<LoggedField> fields = LoggedFields(log[i]);
        ASSERT_EQ(fields.size(), 5u);
        EXPECT_EQ(fields[0].hex, HexOf(&expected[i][0], 4));
        EXPECT_EQ(fields[1].hex, HexOf(table, 400));
        EXPECT_EQ(fields[2].hex, HexOf(&expected[i][2], 4));
        EXPECT_EQ(fields[3].hex, HexOf(&expected[i][3], 4));
        EXPECT_EQ(fields[4].hex, HexOf(&expected[i][4], 4));
    }
}

TEST_F(InvoiceFlow, CancelledBillSendsItsNumberKindsDepartmentAndTraining) {
    // Stored plus one again: 3 in the table is sent as department 2.
    g_employeeTable.GetRecord(4)[EmployeeRecord::kDepartment] = 2 + 1;
    auto bill = NewBill();
    bill->Data().SetEmployee(4);
    bill->Data().SetBillNumber(8123);
    bill->Data().SetTableNumber(50);
    bill->Data().SetKind(7); // read as kind 3
    bill->Data().SetSubKind(5);
    bill->Data().SetTrainingFlag(1);
    EXPECT_EQ(SendCancelledBill(*bill, 4), 1);
    std::vector<std::string> log = WaitLog(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "ADDCANCELLED");
    EXPECT_EQ(JsonField(log[0], "a"), "4");
    EXPECT_EQ(JsonField(log[0], "b"), "4");
    std::vector<LoggedField> fields = LoggedFields(log[0]);
    ASSERT_EQ(fields.size(), 6u);
    // The types give the widths on the wire: four bytes for these numbers, two for the table
    // number.
    const int32_t number = 8123, department = 2, training = 1;
    const int16_t table = 50;
    EXPECT_EQ(fields[0].hex, HexOf(&number, 4));
    EXPECT_EQ(fields[1].hex, HexOf(&table, 2));
    // The sub-kind comes before the kind, each in a single byte.
    EXPECT_EQ(fields[2].hex, "05");
    EXPECT_EQ(fields[3].hex, "03");
    EXPECT_EQ(fields[4].hex, HexOf(&department, 4));
    EXPECT_EQ(fields[5].hex, HexOf(&training, 4));
}

TEST_F(InvoiceFlow, LineRemarksComeForTheItemLinesUpToTheLastBillableLine) {
    auto bill = NewBill();
    SetLine(*bill, 0, 12, 1, 5);
    SetLine(*bill, 1, 0x0101, 1, 1, BillDataBlock::kNonItemLine);
    SetLine(*bill, 2, 13, 1, 5);
    SetLine(*bill, 5, 12, 2, 10);
    SetLine(*bill, 9, 14, 0, 0); // not billable
    EXPECT_EQ(bill->GetLineRemark(12), nullptr);
    bill->FetchLineRemarks();
    ASSERT_TRUE(bill->HasLineRemarks());
    // The first remark fills its 25 bytes without a NUL.
    EXPECT_STREQ(bill->GetLineRemark(12), "Sans gluten, servir froid");
    EXPECT_STREQ(bill->GetLineRemark(13), "Remarque 14");
    EXPECT_EQ(bill->GetLineRemark(14), nullptr);
    std::vector<std::string> log = WaitLog(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETCOMPLEMENTARYITEMINFO");
    EXPECT_EQ(JsonField(log[0], "a"), "6");
    std::vector<LoggedField> fields = LoggedFields(log[0]);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].hex, "0d0000000e00000000000d00");
    // Six lines of 25 bytes each make the 150 bytes of the answer.
    EXPECT_EQ(fields[1].size, 150);

    // A bill without billable lines asks nothing.
    auto empty = NewBill();
    empty->FetchLineRemarks();
    EXPECT_FALSE(empty->HasLineRemarks());
    EXPECT_EQ(empty->GetLineRemark(0), nullptr);
    // The echo serves as a marker: when it is the second entry, the empty bill sent nothing before
    // it.
    Echo(*g_serverLink, "TESTECHO", 0, 0, Pattern(4));
    log = WaitLog(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(JsonField(log[1], "keyword"), "TESTECHO");
}

} // namespace
