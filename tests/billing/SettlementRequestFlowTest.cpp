// Requests of the settlement screen and the recalls against the test
// server: the logged reprint of a closed bill printed before, the closed
// bill stored again with it, browsing from an invoice number, and the lower
// recall arrow that the last invoice of the list does not offer.
#include "BillFlowSupport.h"
#include "BillTestSupport.h"
#include "base/DataFiles.h"
#include "billing/InvoiceRecall.h"
#include "billing/SettlementScreen.h"
#include "data/IdStore.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "sampledata/SampleBilling.h"
#include "support/TempDir.h"
#include "widgets/DialogScreen.h"
#include "support/ServerLog.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kReprintCell = "tap 206 273\n";
constexpr const char* kExitCell = "tap 206 302\n";
constexpr const char* kLowerArrow = "tap 197 74\n";

class SettlementRequestFlow : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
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
        g_orderDoc.Clear();
        g_idStore.SavePendingPayment(0, 0);
        g_employeeTable.GetProfileTable().GetRecord(0)[30] = 1; // may settle
        m_bill = NewBill();
    }
    void TearDown() override {
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        g_employeeTable.GetProfileTable().GetRecord(0)[30] = 0;
        ResetBillTables(m_items);
        DialogScreen::TearDown();
    }

    void StartServer(const std::string& switches) {
        std::ofstream(m_share.Join("control.txt")) << switches;
        ASSERT_TRUE(m_server.Start(m_share.Path(), m_share.Join("server.log"),
                                   {"--control", m_share.Join("control.txt")}));
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(5);
    }

    // The logged requests among keywords, waiting for count of them.
    std::vector<std::string> Logged(const std::vector<std::string>& keywords, size_t count) const {
        std::vector<std::string> out;
        for (int i = 0; i < 300; ++i) {
            out.clear();
            for (const std::string& line : ReadCompleteLogLines(m_share.Join("server.log")))
                for (const std::string& k : keywords)
                    if (JsonField(line, "keyword") == k)
                        out.push_back(line);
            if (out.size() >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return out;
    }

    CTempDir m_share;
    CFlowServer m_server;
    std::vector<int32_t> m_items;
    std::unique_ptr<CBill> m_bill;
};

TEST_F(SettlementRequestFlow, ReprintOfAPrintedClosedBillIsLoggedAndStoredAgain) {
    StartServer("");
    struct Case {
        const char* name;
        uint8_t copies;
        bool logged;
    };
    const Case cases[] = {{"printed before", 1, true}, {"never printed", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_share.WriteFile("server.log", "");
        BuildSampleClosedBill(*m_bill);
        // Paid in cash only, so that no card terminal is asked.
        m_bill->Data().SetPaymentMode(0, kSampleModeCash);
        m_bill->Data().SetCopyCount(c.copies);
        Script(std::string(kReprintCell) + kExitCell);
        EXPECT_EQ(RunCall([&] {
                      return RunSettlementScreen(*m_bill, SettlementMode::ClosedBill, 0, 0,
                                                 kNoPresetAmount);
                  }),
                  kSettleExit);
        const auto log = Logged({"INSERTEVENEMENTDIVERS", "PUTCLOSEDTABLE"}, c.logged ? 2 : 1);
        ASSERT_EQ(log.size(), c.logged ? 2u : 1u);
        if (c.logged) {
            EXPECT_EQ(JsonField(log[0], "keyword"), "INSERTEVENEMENTDIVERS");
            EXPECT_EQ(JsonField(log[0], "a"), "1");
            const auto fields = LoggedFields(log[0]);
            ASSERT_GE(fields.size(), 2u);
            EXPECT_EQ(fields[0].hex, "00000000"); // employee 0
            EXPECT_EQ(fields[1].hex, "89130000"); // invoice 5001
        }
        EXPECT_EQ(JsonField(log.back(), "keyword"), "PUTCLOSEDTABLE");
    }
}

TEST_F(SettlementRequestFlow, BrowsingFromAnInvoiceNumberAsksItsPlaceFirst) {
    StartServer("");
    Script(kExitCell);
    EXPECT_EQ(RunCall([&] { return BrowseClosedBills(*m_bill, 0, 5001); }), 1);
    const auto log = Logged({"GETORDERCHRONO", "GETFACTURECHRONO", "GETINVOICE"}, 3);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETORDERCHRONO");
    EXPECT_EQ(LoggedFields(log[0])[0].hex, "89130000");
    EXPECT_EQ(JsonField(log[1], "keyword"), "GETFACTURECHRONO");
    EXPECT_EQ(m_bill->GetBillNumber(), 5001);
}

// The lowest invoice number the server can send: the invoice is asked for
// as -number - 1, which is 2147483647, without an overflow. (The server has
// no such invoice: the browse says so and stays on the entry until the
// script ends it.)
TEST_F(SettlementRequestFlow, LowestInvoiceNumberIsAskedForWithoutOverflow) {
    StartServer("recall-first -2147483648\nrecall-invoices 1\n");
    Script("key ENTER\n");
    try {
        BrowseClosedBills(*m_bill, 0, 0);
    } catch (const ScriptUsedUp&) {
    }
    const auto log = Logged({"GETINVOICE"}, 1);
    ASSERT_GE(log.size(), 1u);
    ASSERT_GE(LoggedFields(log[0]).size(), 1u);
    EXPECT_EQ(LoggedFields(log[0])[0].hex, "ffffff7f");
}

TEST_F(SettlementRequestFlow, LastInvoiceOfTheListOffersNoLowerArrow) {
    StartServer("");
    int32_t voided = -1;
    // The latest invoice is the last of the list: the lower arrow's touch
    // does nothing and Exit ends the recall after one request.
    Script(std::string(kLowerArrow) + kExitCell);
    EXPECT_EQ(RunCall([&] { return RecallClosedBill(*m_bill, 7, &voided); }), 1);
    EXPECT_TRUE(m_bill->IsLastInList());
    // A second request would be logged by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Logged({"GETINVOICE"}, 1).size(), 1u);
}

} // namespace
