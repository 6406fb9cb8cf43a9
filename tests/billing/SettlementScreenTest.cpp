// The settlement screen on the headless screen with scripted input: a bill
// paid in cash to completion, a closed bill recalled with its arrows, and
// the transfer of a balance to the station's pending payment.
#include "billing/SettlementScreen.h"
#include "BillTestSupport.h"
#include "base/DataFiles.h"
#include "base/Text.h"
#include "data/IdStore.h"
#include "flows/DrawnText.h"
#include "order/OrderDocument.h"
#include "resources/StringIds.h"
#include "sampledata/SampleBilling.h"
#include "support/RefImage.h"
#include "support/TempDir.h"
#include "widgets/DialogScreen.h"

#include <cstring>
#include <string>

namespace {

class SettlementScreenTest : public DialogScreen {
protected:
    // Cells of the screen's buttons.
    static constexpr const char* kCashCell = "tap 60 130\n"; // grid mode 0
    static constexpr const char* kExitCell = "tap 206 302\n";
    static constexpr const char* kTransferCell = "tap 148 245\n";
    static constexpr const char* kUpperArrow = "tap 197 45\n";
    static constexpr const char* kLowerArrow = "tap 197 74\n";

    void SetUp() override {
        DialogScreen::SetUp();
        std::u16string disk;
        for (char c : m_dir.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_dir.MakeFolder("station");
        // The station keeps its pending payment in this file.
        m_dir.WriteFile("station/trxpaym.dat", std::string(18, '\0'));
        ResetBillTables(m_items);
        BuildSamplePaymentModes(g_paymentModes);
        g_orderDoc.Clear();
        g_idStore.SavePendingPayment(0, 0);
        // Every employee may settle.
        g_employeeTable.GetProfileTable().GetRecord(0)[30] = 1;
        m_bill = NewBill();
        SetLine(*m_bill, 0, 0x0101, 1, 20, BillDataBlock::kNonItemLine);
        m_bill->Data().SetBillNumber(4321);
    }
    void TearDown() override {
        g_employeeTable.GetProfileTable().GetRecord(0)[30] = 0;
        g_employeeTable.GetProfileTable().GetRecord(0)[140] = 0;
        g_idStore.SavePendingPayment(0, 0);
        ResetBillTables(m_items);
        DialogScreen::TearDown();
    }

    int32_t Settle(const std::string& script, SettlementMode mode) {
        Script(script);
        return RunCall([&] { return RunSettlementScreen(*m_bill, mode, 0, 0, kNoPresetAmount); });
    }

    void ExpectPicture(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_EQ(PlatReadPng565(shots_ + "/" + name + ".png", &pixels, &width, &height), 1);
        EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "billing", name));
    }

    CTempDir m_dir;
    std::vector<int32_t> m_items;
    std::unique_ptr<CBill> m_bill;
};

TEST_F(SettlementScreenTest, CashPaymentCompletesTheBillWithItsChange) {
    // The sample's cash has no default amount and asks it: 25.00 on a
    // 20.00 bill shows the change, then the screen is done.
    EXPECT_EQ(Settle(std::string(kCashCell) + "type 2500\nkey ENTER\nkey ENTER\n",
                     SettlementMode::OpenBill),
              kSettleDone);
    EXPECT_EQ(m_bill->GetPaymentMode(0), kSampleModeCash);
    EXPECT_FLOAT_EQ(m_bill->GetPaymentAmount(0), 25.0f);
    EXPECT_TRUE(m_bill->IsClosed());
}

TEST_F(SettlementScreenTest, EarlierPaymentIsSelectedAndTheRestMustBePaid) {
    SetPayment(*m_bill, 0, kSampleModeForeign, 5);
    // With an earlier payment and a balance due neither Exit nor Skip is
    // offered; the rest is paid in cash, its amount typed.
    EXPECT_EQ(Settle(std::string("tap 80 37\nshot settle_open\n") + kCashCell +
                         "type 1500\nkey ENTER\nkey ENTER\n",
                     SettlementMode::OpenBill),
              kSettleDone);
    ExpectPicture("settle_open");
    EXPECT_FLOAT_EQ(m_bill->GetPaymentAmount(1), 15.0f);
}

// The bill's waiter at the top left and the title at the top right: a
// long name beside a running bill's title are both drawn whole, apart; a
// short name leaves the title at its own size.
TEST_F(SettlementScreenTest, HeaderKeepsTheNameAndTheTitleApart) {
    const struct {
        const char* name;
        const char* runningName;
        int32_t titleSize; // -1: any
    } cases[] = {
        {"Sam Petit", "COMPTOIR", -1},
        {"Ann", "COMPTOIR", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t* employee = g_employeeTable.GetRecord(3);
        std::memset(employee + EmployeeRecord::kName, 0, EmployeeRecord::kNameSize);
        std::memcpy(employee + EmployeeRecord::kName, c.name, std::strlen(c.name));
        m_bill->Data().SetEmployee(3);
        m_bill->Data().SetKind(1);
        m_bill->Data().SetTableNumber(10004);
        uint8_t* running = m_bill->Data().Bytes() + BillDataBlock::kRunningBillName;
        std::memset(running, 0, BillDataBlock::kRunningBillNameSize);
        std::memcpy(running, c.runningName, std::strlen(c.runningName));
        Settle(std::string("shot header\n") + kExitCell, SettlementMode::OpenBill);
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_EQ(PlatReadPng565(shots_ + "/header.png", &pixels, &width, &height), 1);
        const std::string title = std::string(GetResText(kResRunningBill)) + " " + c.runningName;
        const SearchArea top = {0, 0, 239, 12};
        bool nameShown = false;
        for (const Glyphs& g : DrawnShapes(c.name))
            nameShown = nameShown || Shows(pixels, width, height, g, top);
        EXPECT_TRUE(nameShown);
        const std::vector<Glyphs> titles = DrawnShapes(title);
        bool titleShown = false;
        for (size_t k = 0; k < titles.size(); ++k) {
            if (c.titleSize < 0 || static_cast<int32_t>(k) == c.titleSize)
                titleShown = titleShown || Shows(pixels, width, height, titles[k], top);
        }
        EXPECT_TRUE(titleShown) << title;
    }
}

TEST_F(SettlementScreenTest, RecalledClosedBillShowsNoGridAndItsArrows) {
    BuildSampleClosedBill(*m_bill);
    m_bill->SetInvoiceCursor(3);
    EXPECT_EQ(
        Settle(std::string("shot settle_closed\n") + kUpperArrow, SettlementMode::RecalledInvoice),
        kSettleSkip);
    ExpectPicture("settle_closed");
    EXPECT_EQ(Settle(kLowerArrow, SettlementMode::RecalledInvoice), kSettleAllCash);
    // At cursor 0 the upper arrow is not there: the touch does nothing.
    m_bill->SetInvoiceCursor(0);
    EXPECT_EQ(Settle(std::string(kUpperArrow) + kExitCell, SettlementMode::RecalledInvoice),
              kSettleExit);
}

TEST_F(SettlementScreenTest, TransferWithoutDestinationBecomesThePendingPayment) {
    g_employeeTable.GetProfileTable().GetRecord(0)[140] = 0x04; // transfer right
    // A pending payment still waiting is never overwritten.
    g_idStore.SavePendingPayment(12.5, 777);
    EXPECT_EQ(
        Settle(std::string(kTransferCell) + "key ENTER\n" + kExitCell, SettlementMode::Rental),
        kSettleExit);
    EXPECT_EQ(g_idStore.GetPendingPaymentValue(), 777);

    g_idStore.SavePendingPayment(0, 0);
    EXPECT_EQ(Settle(std::string(kTransferCell) + "key ENTER\n", SettlementMode::Rental),
              kSettleDone);
    EXPECT_EQ(m_bill->GetPaymentMode(0), CPaymentModeTable::kTransferMode);
    EXPECT_FLOAT_EQ(m_bill->GetPaymentAmount(0), 20.0f);
    EXPECT_EQ(g_idStore.GetPendingPaymentValue(), 4321);
    EXPECT_DOUBLE_EQ(g_idStore.GetPendingPaymentAmount(), 20.00);
}

} // namespace
