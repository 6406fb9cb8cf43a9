// The reversal of one payment and the receipts the payments call for, on
// the headless screen with scripted input: each script holds exactly the
// answers the operation must ask for.
#include "billing/SettlementPayments.h"
#include "BillTestSupport.h"
#include "data/StationOptions.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "sampledata/SampleBilling.h"
#include "widgets/DialogScreen.h"

#include <string>

namespace {

class SettlementPaymentsTest : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
        ResetBillTables(m_items);
        BuildSamplePaymentModes(g_paymentModes);
        m_bill = NewBill();
        SetLine(*m_bill, 0, 0x0101, 1, 30, BillDataBlock::kNonItemLine);
        m_bill->Data().SetBillNumber(4321);
        m_bill->Data().SetMemberNumber(5);
    }
    void TearDown() override {
        g_clubMember.GetData()[ClubOptionsRecord::kChargePayMode] = 0;
        g_stationOptions.GetData()[53] = 0;
        g_employeeTable.GetProfileTable().GetRecord(0)[154] = 0;
        ResetBillTables(m_items);
        DialogScreen::TearDown();
    }

    int32_t Void(const std::string& script, int32_t slot, SettlementMode mode) {
        Script(script);
        return RunCall([&] { return VoidPayment(*m_bill, slot, mode); });
    }

    std::vector<int32_t> m_items;
    std::unique_ptr<CBill> m_bill;
};

TEST_F(SettlementPaymentsTest, VoidAsksOnlyForPaymentsMadeOutside) {
    SetPayment(*m_bill, 0, kSampleModeCash, 10);
    SetPayment(*m_bill, 1, kSampleModeCard, 20);
    EXPECT_EQ(Void("", -1, SettlementMode::OpenBill), 0);
    EXPECT_EQ(Void("", 5, SettlementMode::OpenBill), 0);
    EXPECT_EQ(Void("", 2, SettlementMode::OpenBill), 1); // empty slot
    EXPECT_EQ(Void("", 0, SettlementMode::OpenBill), 1); // cash: nothing to reverse, no question
    // A card void goes to the payment terminal, which an interface of kind
    // 6 does not reach from the station: nothing is sent and nothing voided.
    g_eftContext.GetData()[EftConfigRecord::kInterfaceKind] = 6;
    EXPECT_EQ(Void("", 1, SettlementMode::OpenBill), 0);
    // Without the card right a manager is asked; leaving that ends it
    // before any confirmation.
    g_employeeTable.GetProfileTable().GetRecord(0)[154] = 0x01;
    EXPECT_EQ(Void("key ESC\n", 1, SettlementMode::OpenBill), 0);
    g_eftContext.GetData()[EftConfigRecord::kInterfaceKind] = 0;
}

TEST_F(SettlementPaymentsTest, UniqueReferencePaymentsAreVoidedFromOpenBillsAndPaidInsOnly) {
    g_stationOptions.GetData()[53] = 1;
    g_paymentModes.Record(kSampleModeNoChange).SetUInt8(PaymentModeRecord::kOptions290, 0x04);
    SetPayment(*m_bill, 0, kSampleModeNoChange, 10);
    EXPECT_EQ(Void("", 0, SettlementMode::OpenBill), 1);
    EXPECT_EQ(Void("", 0, SettlementMode::PaidIn), 1);
    EXPECT_EQ(Void("key ENTER\n", 0, SettlementMode::ClosedBill), 0); // "Not available"
}

TEST_F(SettlementPaymentsTest, PrepaidModeWinsOverTheChargeItIsStoredAs) {
    SetPayment(*m_bill, 0, kSampleModeMember, 10);
    // As a member charge: the member is fetched first (not available yet),
    // then the question, then the void (not available yet).
    EXPECT_EQ(Void("key ENTER\nkey ENTER\nkey ENTER\n", 0, SettlementMode::OpenBill), 0);
    EXPECT_EQ(Void("key ENTER\nkey ESC\n", 0, SettlementMode::ClosedBill), 0); // NO: nothing sent
    // The club's prepaid mode is 36 (stored as 37): no member fetch.
    g_clubMember.GetData()[ClubOptionsRecord::kChargePayMode] = kSampleModeMember + 1;
    EXPECT_EQ(Void("key ENTER\nkey ENTER\n", 0, SettlementMode::OpenBill), 0);
    EXPECT_EQ(Void("key ESC\n", 0, SettlementMode::OpenBill), 0);
}

TEST_F(SettlementPaymentsTest, ReceiptQuestionFollowsTheModes) {
    PaymentModeRecord& asks = g_paymentModes.Record(kSampleModeForeign);
    asks.SetInt8(PaymentModeRecord::kReceipt, 1);
    PaymentModeRecord& quiet = g_paymentModes.Record(kSampleModeNoChange);
    quiet.SetInt8(PaymentModeRecord::kReceipt, 2);
    quiet.SetUInt8(PaymentModeRecord::kReprintsBill, 1);
    struct Case {
        const char* name;
        int32_t modeA;
        int32_t modeB;
        std::string script;
        int32_t result;
        int32_t deferred;
    };
    const Case cases[] = {
        {"no mode prints a receipt", kSampleModeCash, kSampleModeCash, "", 0, 0},
        {"asked, YES", kSampleModeForeign, kSampleModeCash, "key ENTER\n", 1, 0},
        {"asked, NO", kSampleModeForeign, kSampleModeCash, "key ESC\n", 0, 0},
        // A mode that does not ask silences the question of the other.
        {"one mode does not ask", kSampleModeForeign, kSampleModeNoChange, "", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPayment(*m_bill, 0, static_cast<uint8_t>(c.modeA), 10);
        SetPayment(*m_bill, 1, static_cast<uint8_t>(c.modeB), 20);
        int32_t deferred = 0;
        Script(c.script);
        EXPECT_EQ(RunCall([&] {
                      return ReprintPaymentReceipts(*m_bill, SettlementMode::OpenBill, 0, &deferred,
                                                    0);
                  }),
                  c.result);
        EXPECT_EQ(deferred, c.deferred);
    }
    // Asked again in the second phase after a NO in the first.
    SetPayment(*m_bill, 0, kSampleModeForeign, 10);
    SetPayment(*m_bill, 1, kSampleModeCash, 20);
    asks.SetUInt8(PaymentModeRecord::kReprintsBill, 1);
    int32_t deferred = 0;
    Script("key ESC\n");
    EXPECT_EQ(RunCall([&] {
                  return ReprintPaymentReceipts(*m_bill, SettlementMode::OpenBill, 0, &deferred, 0);
              }),
              0);
    Script("key ESC\n");
    EXPECT_EQ(RunCall([&] {
                  return ReprintPaymentReceipts(*m_bill, SettlementMode::OpenBill, 0, nullptr, 0);
              }),
              0);
}

} // namespace
