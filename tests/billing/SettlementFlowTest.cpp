// The settlement's requests against the test server: the balance moved to a
// seat of another table, and the copy count of a closed bill reprinted as
// its receipt.
#include "BillFlowSupport.h"
#include "BillTestSupport.h"
#include "base/DataFiles.h"
#include "base/Text.h"
#include "billing/InvoiceRecall.h"
#include "billing/PaidOut.h"
#include "billing/PaymentTransfer.h"
#include "billing/SettlementPayments.h"
#include "billing/SettlementScreen.h"
#include "catalogue/TaxTable.h"
#include "data/IdStore.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "printing/PrintJob.h"
#include "sampledata/SampleBilling.h"
#include "staff/JobProfileTable.h"
#include "support/TempDir.h"
#include "widgets/DialogScreen.h"
#include "support/ServerLog.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The recall, transfer and paid-out fixtures below derive from this one, so what is set up or
// undone here holds for them too.
class SettlementFlow : public DialogScreen {
protected:
    static constexpr const char* kTransferCell = "tap 148 245\n";
    static constexpr const char* kExitCell = "tap 206 302\n";

    void SetUp() override {
        DialogScreen::SetUp();
        std::u16string disk;
        // The path is widened one char at a time, which suits plain ASCII folder names.
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        m_share.WriteFile("station/trxpaym.dat", std::string(18, '\0'));
        SetMasterStationSource(nullptr);
        ResetBillTables(m_items);
        BuildSamplePaymentModes(g_paymentModes);
        g_orderDoc.Clear();
        // The pending payment lives in a global store and a transfer test checks that it ends at
        // 0, so it has to start from 0.
        g_idStore.SavePendingPayment(0, 0);
        uint8_t* profile = g_employeeTable.GetProfileTable().GetRecord(0);
        profile[30] = 1;      // may settle
        profile[140] = 0x04;  // transfer
        profile[2323] = 0x01; // to another table
        m_bill = NewBill();
        SetLine(*m_bill, 0, 0x0101, 1, 20, BillDataBlock::kNonItemLine);
        m_bill->Data().SetBillNumber(4321);
    }
    void TearDown() override {
        // The link goes before the server it talks to. The pointer is then nulled, because a test
        // may already have deleted its own link, and deleting null does nothing.
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        uint8_t* profile = g_employeeTable.GetProfileTable().GetRecord(0);
        profile[30] = 0;
        profile[140] = 0;
        profile[2323] = 0;
        g_idStore.SavePendingPayment(0, 0);
        ResetBillTables(m_items);
        DialogScreen::TearDown();
    }

    void StartServer(const std::string& switches) {
        // The temporary stream is closed at the end of this statement, so the switches are on disk
        // before the server starts and reads them. A failed ASSERT leaves only this helper, before
        // the link is made; the test itself goes on.
        std::ofstream(m_share.Join("control.txt")) << switches;
        ASSERT_TRUE(m_server.Start(m_share.Path(), m_share.Join("server.log"),
                                   {"--control", m_share.Join("control.txt")}));
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(5);
    }

    // Waits until the log has the wanted number of lines or the time is up. The result may
    // therefore be shorter, and callers check its size before they index it.
    std::vector<std::string> Log(size_t count) const {
        return WaitLogLines(m_share.Join("server.log"), count, 5000);
    }

    int32_t Settle(const std::string& script, SettlementMode mode) {
        Script(script);
        return RunCall([&] { return RunSettlementScreen(*m_bill, mode, 0, 0, kNoPresetAmount); });
    }

    CTempDir m_share;
    CFlowServer m_server;
    std::vector<int32_t> m_items;
    std::unique_ptr<CBill> m_bill;
};

// Table 5 goes to the server as its number 105, and seat 2 as 1, since seats count from 0 there.
// The first request asks who holds the table, and only the second moves the money.
TEST_F(SettlementFlow, TransfersTheBalanceToASeatOfAnotherTable) {
    StartServer("");
    // Yes, table 5 (number 105), seat 2: held by the current employee 0.
    EXPECT_EQ(Settle(std::string(kTransferCell) + "key ENTER\ntype 5\nkey ENTER\ntype 2\n" +
                         "key ENTER\n",
                     SettlementMode::Rental),
              kSettleDone);
    EXPECT_EQ(m_bill->GetPaymentMode(0), CPaymentModeTable::kTransferMode);
    EXPECT_FLOAT_EQ(m_bill->GetPaymentAmount(0), 20.0f);
    EXPECT_EQ(g_idStore.GetPendingPaymentValue(), 0); // a table took it
    const auto log = Log(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "QUELEMPLOYETABLE");
    EXPECT_EQ(JsonField(log[0], "a"), "105");
    EXPECT_EQ(JsonField(log[1], "keyword"), "TRANSFERTPAIEMENTDESTINATION");
    EXPECT_EQ(JsonField(log[1], "a"), "105");
    EXPECT_EQ(JsonField(log[1], "b"), "1");
    const auto fields = LoggedFields(log[1]);
    ASSERT_GE(fields.size(), 3u);
    // Numbers are logged as their bytes in little-endian order: 4321 is 0x10E1, which gives e1 10
    // 00 00, and 20.0f is 0x41A00000, which gives 00 00 a0 41.
    EXPECT_EQ(fields[0].hex, "e1100000"); // bill 4321
    EXPECT_EQ(fields[1].hex, "0000a041"); // 20.0f
}

// The first two cases are refused for the number typed; the other three type the same valid table
// and seat and differ only in the server's switch. The last ENTER of each script closes the
// message, and then the exit cell leaves the screen.
TEST_F(SettlementFlow, RefusedTransfersLeaveTheBillAsItWas) {
    struct Case {
        const char* name;
        std::string switches;
        std::string script;
    };
    const Case cases[] = {
        {"table 900 is illegal", "", "key ENTER\ntype 900\nkey ENTER\nkey ENTER\n"},
        {"seat 0 is illegal", "", "key ENTER\ntype 5\nkey ENTER\ntype 0\nkey ENTER\nkey ENTER\n"},
        {"no such table", "table-missing 105\n",
         "key ENTER\ntype 5\nkey ENTER\ntype 2\nkey ENTER\nkey ENTER\n"},
        {"table being accessed", "transfer-status 254\n",
         "key ENTER\ntype 5\nkey ENTER\ntype 2\nkey ENTER\nkey ENTER\n"},
        {"guest already has a transfer", "transfer-status 1\n",
         "key ENTER\ntype 5\nkey ENTER\ntype 2\nkey ENTER\nkey ENTER\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartServer(c.switches);
        // The result is kSettleExit and not kSettleDone: after a refusal the settlement screen is
        // still open and has to be left by its button.
        EXPECT_EQ(Settle(std::string(kTransferCell) + c.script + kExitCell, SettlementMode::Rental),
                  kSettleExit);
        EXPECT_FLOAT_EQ(m_bill->GetPaymentAmount(0), 0.0f);
        // Each case needs a server started with its own switches, so link and server are taken
        // down in the loop. Emptying the log keeps the lines of one case out of the next.
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        m_share.WriteFile("server.log", "");
    }
}

// The mode asks for two printed copies, but the server is told once per reprint, not once per
// slip.
TEST_F(SettlementFlow, ClosedBillReprintedAsReceiptCountsOneCopy) {
    StartServer("");
    BuildSampleClosedBill(*m_bill);
    PaymentModeRecord& card = g_paymentModes.Record(kSampleModeCard);
    card.SetInt8(PaymentModeRecord::kReceipt, 2); // prints without asking
    card.SetUInt8(PaymentModeRecord::kReprintsBill, 1);
    card.SetUInt8(PaymentModeRecord::kTwoCopies, 1);
    // The empty script is enough because receipt value 2 prints without a question.
    Script("");
    EXPECT_EQ(RunCall([&] {
                  return ReprintPaymentReceipts(*m_bill, SettlementMode::ClosedBill, 0, nullptr, 0);
              }),
              1);
    const auto log = Log(1);
    ASSERT_GE(log.size(), 1u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "INCREASECOPIECLOSEDFACTURE");
    // 5001 is 0x1389, so its little-endian bytes are 89 13 00 00.
    EXPECT_EQ(LoggedFields(log[0])[0].hex, "89130000"); // invoice 5001
    size_t copies = 0;
    for (const auto& line : log)
        copies += JsonField(line, "keyword") == "INCREASECOPIECLOSEDFACTURE" ? 1 : 0;
    EXPECT_EQ(copies, 1u);
}

} // namespace

namespace {

class RecallFlow : public SettlementFlow {
protected:
    static constexpr const char* kUpperArrow = "tap 197 45\n";
    static constexpr const char* kLowerArrow = "tap 197 74\n";

    // Joins keyword and note of each logged request, so a whole exchange can be compared as one
    // list, order included.
    std::vector<std::string> Notes(size_t count) const {
        std::vector<std::string> notes;
        for (const auto& line : Log(count))
            notes.push_back(JsonField(line, "keyword") + " " + JsonField(line, "note"));
        return notes;
    }
};

TEST_F(RecallFlow, ClosedInvoicesStepBackFromTheLatestAndStopAtTheEnds) {
    StartServer("");
    // Starts at -1 so that the 0 checked below must have been written by the call.
    int32_t voided = -1;
    // Latest (place 2), previous twice to place 0, where the upper arrow is
    // gone, then next once and Exit.
    Script(std::string(kUpperArrow) + kUpperArrow + kUpperArrow + kLowerArrow + kExitCell);
    EXPECT_EQ(RunCall([&] { return RecallClosedBill(*m_bill, 7, &voided); }), 1);
    EXPECT_EQ(voided, 0);
    // Two steps back and one forward end at place 1, which is invoice 5002. Four requests are
    // expected for five taps: the third upper tap falls where the arrow no longer is and sends
    // nothing, and Exit sends nothing either.
    EXPECT_EQ(m_bill->GetBillNumber(), 5002);
    const std::vector<std::string> expected = {
        "GETINVOICE first 0 employee 7 cursor 999999999 place 2",
        "GETINVOICE first 0 employee 7 cursor 1 place 1",
        "GETINVOICE first 0 employee 7 cursor 0 place 0",
        "GETINVOICE first 0 employee 7 cursor 1 place 1",
    };
    EXPECT_EQ(Notes(expected.size()), expected);
}

TEST_F(RecallFlow, QueueLaneWithoutInvoicesShowsNoScreen) {
    StartServer("recall-invoices 0\n");
    Script("key ENTER\n"); // "No queue lane"
    // The result is 0 when there is nothing to show, and the one ENTER only closes the message.
    // The request carries first 1 here, where the closed bills above send first 0.
    EXPECT_EQ(RunCall([&] { return RecallQueueLaneBill(*m_bill, 3, nullptr); }), 0);
    EXPECT_EQ(Notes(1), std::vector<std::string>{"GETINVOICE first 1 employee 3 cursor 0 place 0"});
}

// Each step takes two requests: one turns the position into a reference, the next fetches the
// invoice by it. The reference is sent as a negative cursor, which keeps it apart from the places
// used by the plain recall. It is not the bill number: cursor -5003 brings bill 5002.
TEST_F(RecallFlow, BrowsingStartsAtTheLatestAndAsksByReference) {
    StartServer("");
    // In browsing both arrows are always offered: previous, then Exit.
    Script(std::string(kUpperArrow) + kExitCell);
    EXPECT_EQ(RunCall([&] { return BrowseClosedBills(*m_bill, 0, 0); }), 1);
    EXPECT_EQ(m_bill->GetBillNumber(), 5002);
    // Each request names the employee of the bill browsed from.
    const std::string employee = std::to_string(kSampleClosedEmployee);
    const std::vector<std::string> expected = {
        "GETFACTURECHRONO position 2 found",
        "GETINVOICE first 0 employee " + employee + " cursor -5004 place 2",
        "GETFACTURECHRONO position 1 found",
        "GETINVOICE first 0 employee " + employee + " cursor -5003 place 1",
    };
    EXPECT_EQ(Notes(expected.size()), expected);
}

} // namespace

namespace {

// Transfers between payment modes, with their slip spooled to the share.
class PaymentTransferFlow : public SettlementFlow {
protected:
    void SetUp() override {
        SettlementFlow::SetUp();
        m_share.WriteFile("file93.dat", "");
        // The plus sign turns the lambda into a plain function pointer, and the constant 1 fixes
        // the station's language so that the slip's words can be compared.
        SetStationLanguageSource(+[] { return int32_t{1}; });
        g_printJob.SetEnabled(1);
        // With the spool kind the slip's text can be read back from the print job, which is what
        // Markup does. The text is emptied last so that each test sees only its own slip.
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        g_printJob.ResetText(nullptr);
    }
    void TearDown() override {
        g_printJob.SetEnabled(0);
        g_printJob.ResetText(nullptr);
        SetStationLanguageSource(nullptr);
        // The role code decides between a real transfer and a training one, and the base TearDown
        // doesn't reset it. Left at 1, it would turn the trainee tests into real transfers.
        g_employeeTable.GetProfileTable().GetRecord(0)[JobProfileRecord::kRoleCode] = 0;
        SettlementFlow::TearDown();
    }
    // The slip's markup after the sales-recording block.
    static std::string Markup() {
        const char* text = reinterpret_cast<const char*>(g_printJob.GetText());
        const int32_t length = g_printJob.GetTextLength();
        // The first 1697 bytes are the sales-recording block. A text no longer than that holds no
        // slip and gives an empty string.
        return length > 1697 ? std::string(text + 1697, static_cast<size_t>(length - 1697))
                             : std::string();
    }
    // 115.00 from the first listed mode (cash) to the first one left (card).
    static constexpr const char* kTransferScript = "type 11500\nkey ENTER\ntap 60 28\n"
                                                   "tap 60 28\nkey ENTER\n";
};

TEST_F(PaymentTransferFlow, HeaderWordsCarryTheTagAndTheNegatedEmployee) {
    StartServer("");
    struct Case {
        int32_t tag;
        int32_t employee;
        int32_t negate;
        const char* header;
    };
    // The tag travels as a signed byte: 200 becomes 200 - 256 = -56, and 300 is first limited to
    // 254, which gives -2. The employee is limited to 199, so 250 is sent as 199. With negate set
    // it is sent as -employee - 1: 5 gives -6, and 0 gives -1, which keeps employee 0 distinct
    // from the normal form.
    const Case cases[] = {
        {0, 5, 0, "a 0 b 5"},        {200, 5, 0, "a -56 b 5"}, {254, 0, 0, "a -2 b 0"},
        {300, 250, 0, "a -2 b 199"}, {0, 5, 1, "a 0 b -6"},    {0, 0, 1, "a 0 b -1"},
        {0, 199, 1, "a 0 b -200"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPaymentModeTable::TransferPayment(g_paymentModes, 0, 38, c.tag, 3, c.employee,
                                                     1.5, 10.25, c.negate, 0),
                  1);
    const auto log = Log(std::size(cases));
    // The size is asserted because the loop uses one index for both the log and the cases, pairing
    // them in the order of the calls.
    ASSERT_EQ(log.size(), std::size(cases));
    for (size_t i = 0; i < log.size(); ++i)
        EXPECT_EQ(JsonField(log[i], "note"),
                  std::string(cases[i].header) +
                      " from 0 to 38 amount 10.25 tip 1.50 by 3 extra 0");
}

TEST_F(PaymentTransferFlow, ManagerTransferSendsAndPrintsItsSlip) {
    StartServer("");
    // Role code 1 makes this a real transfer. The code is 0 in the trainee test below, which runs
    // the same script.
    g_employeeTable.GetProfileTable().GetRecord(0)[JobProfileRecord::kRoleCode] = 1;
    Script(kTransferScript);
    EXPECT_EQ(RunCall([&] { return RunPaymentTransferScreen(g_paymentModes, 4); }), 1);
    // The station access check may ask the server first.
    std::string transfer;
    // The request is found by its keyword and not by its place, since other requests may be logged
    // around it.
    for (const auto& line : Log(2))
        if (JsonField(line, "keyword") == "TRANSFERPAYMENT")
            transfer = JsonField(line, "note");
    EXPECT_EQ(transfer, "a 0 b 4 from 0 to 1 amount 115.00 tip 0.00 by 0 extra 0");
    const std::string markup = Markup();
    EXPECT_EQ(markup.find("TRAINING"), std::string::npos);
    EXPECT_NE(markup.find("[CENTER][ST]Payment transfer[/ST][/CENTER][CR][LF][LF]"),
              std::string::npos);
    EXPECT_NE(markup.find("[ST]Comptant->Visa[/ST][CR][LF][ST]$115.00[/ST][CR][LF]"
                          "[LF][LF][LF][ST]X:"),
              std::string::npos);
    EXPECT_NE(markup.find("[CUTTER]"), std::string::npos);
}

TEST_F(PaymentTransferFlow, TraineeGetsTheSlipWithItsBannerAndNothingIsSent) {
    StartServer("");
    Script(kTransferScript);
    // The trainee's run also returns 1: to the caller it looks like a completed transfer, and only
    // the banner and the server's log tell the difference.
    EXPECT_EQ(RunCall([&] { return RunPaymentTransferScreen(g_paymentModes, 4); }), 1);
    EXPECT_NE(Markup().find("****TRAINING****"), std::string::npos);
    // The station access check may ask the server; the transfer is not sent.
    EXPECT_EQ(m_share.ReadFile("server.log").find("TRANSFERPAYMENT"), std::string::npos);
    // An amount of 0 ends before the lists.
    Script("key ENTER\n");
    // This time the result is 0, as no transfer was made.
    EXPECT_EQ(RunCall([&] { return RunPaymentTransferScreen(g_paymentModes, 4); }), 0);
}

} // namespace

namespace {

// The rate is in percent, so 15.0f is 15 %, not a fraction. Flag 0x01 puts a tax on the amount
// alone; without it the tax is also taken on the taxes before it.
void PutTax(int32_t tax, const char* name, float rate, uint8_t flags) {
    TaxRecord& record = g_taxTable.Record(tax);
    record.SetText(TaxRecord::kName, TaxRecord::kNameSize, name);
    record.SetFloat(TaxRecord::kRate, rate);
    record.SetUInt8(TaxRecord::kFlags, flags);
}

class PaidOutSplit : public BillRulesTest {};

// The net is the amount divided by the sum of the rates: 115 / 1.15 = 100 and 125 / 1.25 = 100.
// For the compound case the factor is 1.15 x 1.10 = 1.265, so 126.50 gives 100, and the second tax
// is 10 % of 115 = 11.50.
TEST_F(PaidOutSplit, IncludedTaxesComeOutOfTheAmount) {
    struct Case {
        const char* name;
        double amount;
        bool secondApplied;
        uint8_t secondFlags;
        double net;
        double tax0;
        double tax1;
    };
    // Tax 0 at 15 %; tax 1 at 10 %, on the amount alone (0x01) or on the
    // amount with tax 0 (compound).
    const Case cases[] = {
        {"one tax of 15 %", 115.00, false, 0x01, 100.00, 15.00, 0},
        {"negative keeps its sign", -115.00, false, 0x01, -100.00, -15.00, 0},
        {"two taxes on the amount alone", 125.00, true, 0x01, 100.00, 15.00, 10.00},
        {"compound second tax", 126.50, true, 0x00, 100.00, 15.00, 11.50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutTax(0, "TPS", 15.0f, 0x01);
        PutTax(1, "TVQ", 10.0f, c.secondFlags);
        const bool applied[5] = {true, c.secondApplied, false, false, false};
        // Left without values on purpose of the check: a tax that isn't applied must still be
        // written as 0, as the rows with one tax expect.
        double taxes[5];
        EXPECT_NEAR(SplitIncludedTaxes(c.amount, applied, taxes), c.net, 1e-9);
        EXPECT_NEAR(taxes[0], c.tax0, 1e-9);
        EXPECT_NEAR(taxes[1], c.tax1, 1e-9);
    }
}

class PaidOutFlow : public PaymentTransferFlow {};

// A paid-out is a transfer from cash, mode 0, to mode 38, followed by a separate request that
// records the expense with its reference.
TEST_F(PaidOutFlow, BooksTheCashRecordsTheExpenseAndPrintsItsSlip) {
    StartServer("");
    g_employeeTable.GetProfileTable().GetRecord(0)[JobProfileRecord::kRoleCode] = 1;
    SetSettingsByte(444, 2); // a reference is asked and the expense recorded
    // 20.00, a reference that holds markup, YES.
    Script("type 2000\nkey ENTER\ntype AB[CUTTER]\nkey ENTER\nkey ENTER\n");
    EXPECT_EQ(RunCall([&] { return RunPaidOut(nullptr, 38, nullptr, -99, -1); }), 1);
    std::string transfer;
    std::string expense;
    for (const auto& line : Log(3)) {
        if (JsonField(line, "keyword") == "TRANSFERPAYMENT")
            transfer = JsonField(line, "note");
        if (JsonField(line, "keyword") == "PUTPAIDOUT")
            expense = JsonField(line, "note");
    }
    EXPECT_EQ(transfer, "a 0 b 0 from 0 to 38 amount 20.00 tip 0.00 by 0 extra 0");
    // The first 75 characters end right after "reference AB", so the rest of the reference is left
    // out of the comparison.
    EXPECT_EQ(expense.substr(0, 75),
              "operator 0 employee 0 net 20.00 taxes 0.00 0.00 0.00 0.00 0.00 reference AB");
    const std::string markup = Markup();
    EXPECT_NE(markup.find("[LARGE][CENTER][ST]PAID-OUT[/ST][/CENTER][/LARGE]"), std::string::npos);
    // The opening bracket of the typed text is printed as a parenthesis. Otherwise the reference
    // would be read as markup, and [CUTTER] would cut the paper in the middle of the slip.
    EXPECT_NE(markup.find("[ST]REF: AB(CUTTER][/ST][CR][LF]"), std::string::npos);
    EXPECT_EQ(markup.find("TOTAL"), std::string::npos); // no taxes apart
}

TEST_F(PaidOutFlow, SupplierIsPickedFromTheServersList) {
    StartServer("");
    g_employeeTable.GetProfileTable().GetRecord(0)[JobProfileRecord::kRoleCode] = 1;
    // With this option the supplier list comes before the amount, so the script starts with a tap
    // on its second row.
    SetSettingsByte(30, 1); // paid-outs name their supplier
    // The list is sorted and skips the unnamed supplier: Boucherie Martin,
    // Cave Dupont, Metro. Cave Dupont (3), 20.00, YES.
    Script("tap 60 56\ntype 2000\nkey ENTER\nkey ENTER\n");
    EXPECT_EQ(RunCall([&] { return RunPaidOut(nullptr, 38, nullptr, -99, -1); }), 1);
    SetSettingsByte(30, 0);
    std::string transfer;
    for (const auto& line : Log(2))
        if (JsonField(line, "keyword") == "TRANSFERPAYMENT")
            transfer = JsonField(line, "note");
    // The supplier's number 3 travels in the tag of the transfer, where the paid-out without a
    // supplier sends 0. The 30 characters compared end after the whole units of the amount.
    EXPECT_EQ(transfer.substr(0, 30), "a 3 b 0 from 0 to 38 amount 20");
}

TEST_F(PaidOutFlow, TraineeIsSimulatedWithTheBanner) {
    StartServer("");
    Script("type 1500\ntap 185 107\nkey ENTER\n"); // Negative, then YES
    EXPECT_EQ(RunCall([&] { return RunPaidOut(nullptr, 38, nullptr, -99, -1); }), 1);
    EXPECT_NE(Markup().find("****TRAINING****"), std::string::npos);
    EXPECT_NE(Markup().find("$-15.00"), std::string::npos);
    EXPECT_EQ(m_share.ReadFile("server.log").find("TRANSFERPAYMENT"), std::string::npos);
}

} // namespace
