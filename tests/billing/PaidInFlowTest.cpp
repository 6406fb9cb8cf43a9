// The paid-in against the test server: its invoice number, the payments
// settled into it, the record sent raw with "AJOUTEFACTURE" and its refusal,
// the gift card that cannot be loaded yet, the trainee's simulated run and
// the slip.
#include "BillFlowSupport.h"
#include "BillTestSupport.h"
#include "base/DataFiles.h"
#include "base/Text.h"
#include "billing/PaidIn.h"
#include "data/IdStore.h"
#include "data/StationOptions.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "printing/PrintJob.h"
#include "sampledata/SampleBilling.h"
#include "staff/JobProfileTable.h"
#include "support/ServerLog.h"
#include "support/TempDir.h"
#include "widgets/DialogScreen.h"

#include <chrono>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kPaidInMode = 20;
// The taps are screen positions, so these scripts depend on the layout of the payment dialog.
constexpr const char* kCashCell = "tap 60 130\n";
constexpr const char* kAcceptCell = "tap 148 302\n";
constexpr const char* kYes = "key ENTER\n";
constexpr const char* kNo = "key ESC\n";

// Fixture that plays a scripted user against RunPaidIn. The script answers the dialogs, the
// server's log shows what was requested, and the print job's text shows the slip. Each test checks
// these against the function's result and the bill.
class PaidInFlow : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
        // Each char becomes one char16_t, which fits ASCII paths.
        std::u16string disk;
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        m_share.WriteFile("station/trxpaym.dat", std::string(18, '\0'));
        m_share.WriteFile("file93.dat", "");
        SetMasterStationSource(nullptr);
        ResetBillTables(m_items);
        BuildSamplePaymentModes(g_paymentModes);
        // Cash asks its amount.
        g_paymentModes.Record(kSampleModeCash).SetUInt8(PaymentModeRecord::kDefaultAmount, 0);
        // Turns mode 20 into a paid-in mode. Its name is the one expected on the slip.
        PaymentModeRecord& paidIn = g_paymentModes.Record(kPaidInMode);
        paidIn.SetText(PaymentModeRecord::kName, PaymentModeRecord::kNameSize, "Encaisse");
        paidIn.SetUInt8(PaymentModeRecord::kPaidInMode, 1);
        g_orderDoc.Clear();
        g_idStore.SavePendingPayment(0, 0);
        uint8_t* profile = g_employeeTable.GetProfileTable().GetRecord(0);
        profile[30] = 1; // may settle
        // Role code 0 makes the run a trainee's simulation, so the other tests need 1 here.
        profile[JobProfileRecord::kRoleCode] = 1;
        // The plus turns the lambda, which captures nothing, into a plain function pointer.
        SetStationLanguageSource(+[] { return int32_t{1}; });
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        g_printJob.ResetText(nullptr);
        m_bill = NewBill();
    }
    void TearDown() override {
        // The link goes before the server it talks to stops. In the test that starts no server the
        // pointer is null, and delete accepts that.
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        g_printJob.SetEnabled(0);
        g_printJob.ResetText(nullptr);
        SetStationLanguageSource(nullptr);
        // Byte 53 is set by the test of the references; the options are global, so it goes back to
        // 0 here.
        g_stationOptions.GetData()[53] = 0;
        uint8_t* profile = g_employeeTable.GetProfileTable().GetRecord(0);
        profile[30] = 0;
        profile[JobProfileRecord::kRoleCode] = 0;
        ResetBillTables(m_items);
        DialogScreen::TearDown();
    }

    // Has to run before the paid-in wherever requests are expected, since it creates the link. The
    // switches are written and the file closed before the server starts; an empty string leaves
    // the server at its defaults.
    void StartServer(const std::string& switches) {
        std::ofstream(m_share.Join("control.txt")) << switches;
        ASSERT_TRUE(m_server.Start(m_share.Path(), m_share.Join("server.log"),
                                   {"--control", m_share.Join("control.txt")}));
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(5);
    }

    // Keyword and note of each request after the station access checks.
    std::vector<std::string> Requests(size_t count) const {
        // The server writes its log on its own time, so this reads it again every 10 ms, up to 300
        // times or about three seconds. Each round starts with an empty list because the log is
        // read from its beginning. When time runs out the shorter list comes back, so callers
        // check the size first.
        std::vector<std::string> out;
        for (int i = 0; i < 300; ++i) {
            out.clear();
            for (const std::string& line : ReadCompleteLogLines(m_share.Join("server.log"))) {
                const std::string keyword = JsonField(line, "keyword");
                if (keyword == "NUMEROFACTURES" || keyword == "AJOUTEFACTURE")
                    out.push_back(keyword + " " + JsonField(line, "note"));
            }
            if (out.size() >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return out;
    }

    // Queues the script before the call, since the dialogs take their input from it while
    // RunPaidIn runs.
    int32_t PaidIn(const std::string& script, int32_t mode, void* extra = nullptr) {
        Script(script);
        return RunCall([&] { return RunPaidIn(m_bill.get(), mode, 0, extra); });
    }

    // The slip's markup after the sales-recording block.
    static std::string Markup() {
        const char* text = reinterpret_cast<const char*>(g_printJob.GetText());
        const int32_t length = g_printJob.GetTextLength();
        // The block in front has a fixed length of 1697 characters. A text no longer than that has
        // no slip, and the result is empty.
        return length > 1697 ? std::string(text + 1697, static_cast<size_t>(length - 1697))
                             : std::string();
    }

    // Declared before the server, so the folder is destroyed after it.
    CTempDir m_share;
    CFlowServer m_server;
    std::vector<int32_t> m_items;
    std::unique_ptr<CBill> m_bill;
};

TEST_F(PaidInFlow, FourTendersArePaidInAsMinusTheirSum) {
    StartServer("invoice-number 7001\n");
    std::string script;
    // Amounts are typed in cents: "1000" is 10.00. The four add up to 10.00 + 5.00 + 2.50 + 1.25 =
    // 18.75.
    for (const char* amount : {"1000", "500", "250", "125"})
        script += std::string(kCashCell) + "type " + amount + "\nkey ENTER\n";
    script += std::string(kAcceptCell) + kYes;
    EXPECT_EQ(PaidIn(script, kPaidInMode), 1);
    const auto requests = Requests(2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "NUMEROFACTURES number 7001");
    // Each slot reads mode:amount:reference. The paid-in mode takes slot 0 with minus the sum, and
    // the cash tenders fill the other four, so the bill as a whole comes to zero.
    EXPECT_EQ(requests[1], "AJOUTEFACTURE bill 7001 slots 20:-18.75:0 0:10.00:0 0:5.00:0 0:2.50:0 "
                           "0:1.25:0 flag 0 reference ");
    EXPECT_EQ(m_bill->GetBillNumber(), 7001);
    EXPECT_FLOAT_EQ(m_bill->GetPaymentAmount(0), -18.75f);

    const std::string markup = Markup();
    EXPECT_NE(markup.find("[CENTER][ST]CHECK#7001[/ST][/CENTER][CR][LF][LF]"), std::string::npos);
    EXPECT_NE(markup.find("[LARGE][CENTER][ST]PAID IN[/ST][/CENTER][/LARGE][CR][LF][LF]"
                          "[ST]PAID IN Encaisse[/ST][CR][LF][LF]"
                          "[LARGE][ST]Amount $18.75[/ST][/LARGE][CR][LF][LF]"
                          "       Comptant[ST] [/ST]  $10.00   [CR][LF]"),
              std::string::npos);
    EXPECT_EQ(markup.find("TRAINING"), std::string::npos);
    EXPECT_NE(markup.find("[CUTTER]"), std::string::npos);
}

TEST_F(PaidInFlow, DepositTakenOverAsksNothingAndNamesItsModeLarge) {
    // No invoice number is set here, so the server hands out kSampleNextInvoice.
    StartServer("");
    // The reservation's deposit, already paid by card: nothing is asked.
    SetPayment(*m_bill, 0, kSampleModeCard, 50.0f);
    m_bill->Data().SetPaymentReference(0, 4242);
    m_bill->Data().SetMemberNumber(12);
    // With an empty script a dialog would find no answer; the run has to finish without one.
    Script("");
    EXPECT_EQ(RunCall([&] {
                  return RunPaidIn(m_bill.get(), CPaymentModeTable::kDepositMode, 1, nullptr);
              }),
              1);
    const auto requests = Requests(2);
    ASSERT_EQ(requests.size(), 2u);
    // The card payment moves from slot 0 to slot 1 and keeps its reference 4242. Slot 0 takes the
    // deposit mode with -50.00.
    EXPECT_EQ(requests[1], "AJOUTEFACTURE bill " + std::to_string(kSampleNextInvoice) +
                               " slots 33:-50.00:0 1:50.00:4242 0:0.00:0 "
                               "0:0.00:0 0:0.00:0 flag 0 reference ");
    EXPECT_EQ(m_bill->GetMemberNumber(), 12);
    const std::string markup = Markup();
    EXPECT_NE(markup.find("[MAXSIZE][CENTER][ST]Depot[/ST][/CENTER][/MAXSIZE][CR][LF][LF]"),
              std::string::npos);
    EXPECT_EQ(markup.find("PAID IN"), std::string::npos);
}

TEST_F(PaidInFlow, RefusedRecordAsksAgainAndMayBeGivenUp) {
    StartServer("paidin-status 1\n");
    // A quick paid-in asks for the amount directly, so the script has no tap on a payment cell or
    // on Accept. One cash tender of the same amount is entered for it.
    g_paymentModes.Record(kPaidInMode).SetUInt8(PaymentModeRecord::kQuickPaidIn, 1);
    // 25.00; YES; "Reference exist"; the question again, NO.
    EXPECT_EQ(
        PaidIn(std::string("type 2500\nkey ENTER\n") + kYes + "key ENTER\n" + kNo, kPaidInMode), 0);
    const auto requests = Requests(2);
    ASSERT_EQ(requests.size(), 2u);
    // The record is logged although it was refused. Giving up at the second question sends nothing
    // more, so there are still two requests.
    EXPECT_EQ(requests[1], "AJOUTEFACTURE bill " + std::to_string(kSampleNextInvoice) +
                               " slots 20:-25.00:0 0:25.00:0 0:0.00:0 0:0.00:0 "
                               "0:0.00:0 flag 0 reference ");
    EXPECT_EQ(Markup(), ""); // no slip
}

TEST_F(PaidInFlow, ReferenceOfSpacesIsAskedAgainAndPrintsAsText) {
    StartServer("");
    // The station option and the mode's option bit below are set together to have a reference
    // asked for.
    g_stationOptions.GetData()[53] = 1; // modes may require unique references
    PaymentModeRecord& paidIn = g_paymentModes.Record(kPaidInMode);
    paidIn.SetUInt8(PaymentModeRecord::kQuickPaidIn, 1);
    paidIn.SetUInt8(PaymentModeRecord::kOptions290, 0x04);
    // 12.00; a reference of spaces, asked again; one that holds markup; YES.
    EXPECT_EQ(PaidIn(std::string("type 1200\nkey ENTER\nkey 32\nkey 32\nkey ENTER\n") +
                         "type AB[CUTTER]\nkey ENTER\n" + kYes,
                     kPaidInMode),
              1);
    const auto requests = Requests(2);
    ASSERT_EQ(requests.size(), 2u);
    // The server gets the reference as it was typed, with flag 1 to go with it.
    EXPECT_EQ(requests[1], "AJOUTEFACTURE bill " + std::to_string(kSampleNextInvoice) +
                               " slots 20:-12.00:0 0:12.00:0 0:0.00:0 0:0.00:0 "
                               "0:0.00:0 flag 1 reference AB[CUTTER]");
    // On the slip the opening bracket is printed as a parenthesis. Otherwise the printer markup in
    // the reference would be read as a cutter command.
    EXPECT_NE(Markup().find("[ST]REF: AB(CUTTER][/ST][CR][LF]"), std::string::npos);
}

TEST_F(PaidInFlow, NegativeQuickPaidInPrintsANegativeAmount) {
    StartServer("");
    g_paymentModes.Record(kPaidInMode).SetUInt8(PaymentModeRecord::kQuickPaidIn, 1);
    // The tap takes the place of ENTER after the amount and makes it negative.
    EXPECT_EQ(PaidIn(std::string("type 1500\ntap 185 107\n") + kYes, kPaidInMode), 1);
    // The signs are the reverse of a normal paid-in: slot 0 holds +15.00 and the cash tender
    // -15.00.
    EXPECT_FLOAT_EQ(m_bill->GetPaymentAmount(0), 15.0f);
    EXPECT_FLOAT_EQ(m_bill->GetPaymentAmount(1), -15.0f);
    EXPECT_NE(Markup().find("[LARGE][ST]Amount $-15.00[/ST][/LARGE]"), std::string::npos);
}

TEST_F(PaidInFlow, TraineeRecordsNothingAndGetsTheBanner) {
    StartServer("");
    // Role code 0 selects the simulated run; SetUp had set 1.
    g_employeeTable.GetProfileTable().GetRecord(0)[JobProfileRecord::kRoleCode] = 0;
    g_paymentModes.Record(kPaidInMode).SetUInt8(PaymentModeRecord::kQuickPaidIn, 1);
    // The trainee's run ends with 1 like a real one and prints a slip. Only the banner and the
    // missing "AJOUTEFACTURE" tell them apart.
    EXPECT_EQ(PaidIn(std::string("type 2500\nkey ENTER\n") + kYes, kPaidInMode), 1);
    EXPECT_NE(Markup().find("****TRAINING****"), std::string::npos);
    const auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u); // the invoice number only
    // rfind from position 0 matches only at the start, so this tests the prefix.
    EXPECT_EQ(requests[0].rfind("NUMEROFACTURES", 0), 0u);
}

TEST_F(PaidInFlow, GiftCardThatCannotBeLoadedRecordsNothing) {
    StartServer("");
    // The card, 20.00 in cash, Accept, YES; the load is not available; the
    // question again, NO.
    const std::string script = std::string("type 123456\nkey ENTER\n") + kCashCell +
                               "type 2000\nkey ENTER\n" + kAcceptCell + kYes + "key ENTER\n" + kNo;
    // The result is 0 and no record is sent, although the cash was accepted: the card is loaded
    // before the record goes out.
    EXPECT_EQ(PaidIn(script, kSampleModeGiftCard), 0);
    const auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("NUMEROFACTURES", 0), 0u);
    // The settlement's Accept opened the drawer; no slip followed.
    EXPECT_EQ(Markup().find("PAID IN"), std::string::npos);
}

TEST_F(PaidInFlow, WithoutAnInvoiceNumberTheUserIsToldAndNothingIsSent) {
    // No server link: the request cannot be opened.
    EXPECT_EQ(PaidIn("shot no_invoice_number\nkey ENTER\n", kPaidInMode), 1);
    struct stat info {};
    EXPECT_EQ(stat((shots_ + "/no_invoice_number.png").c_str(), &info), 0)
        << "no message was shown";
    EXPECT_EQ(Markup(), "");
    // Mode -1 asks nothing.
    EXPECT_EQ(PaidIn("", -1), 0);
}

} // namespace
