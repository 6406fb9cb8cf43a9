// The settlement screen's discount, member and prepaid-transfer buttons on
// the headless screen with scripted input.
#include "BillTestSupport.h"
#include "billing/SettlementScreen.h"
#include "data/IdStore.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "platform/Png.h"
#include "sampledata/SampleBilling.h"
#include "widgets/DialogScreen.h"

#include <string>

namespace {

// Each constant is one line of input script, with its own newline so that they can be joined by
// concatenation. The numbers are x and y in screen pixels, so a change of the button layout has to
// be followed here.
constexpr const char* kDiscountsCell = "tap 90 245\n";
constexpr const char* kAssignMemberCell = "tap 148 216\n";
constexpr const char* kTransferCell = "tap 148 245\n";
constexpr const char* kExitCell = "tap 206 302\n";
constexpr const char* kFirstDiscount = "tap 61 179\n";
constexpr const char* kSelectionAccept = "tap 120 302\n";
constexpr const char* kKeypadExtra = "tap 185 107\n";

class SettlementActionsTest : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
        ResetBillTables(m_items);
        BuildSamplePaymentModes(g_paymentModes);
        g_orderDoc.Clear();
        g_employeeTable.GetProfileTable().GetRecord(0)[30] = 1; // may settle
        m_bill = NewBill();
        SetLine(*m_bill, 0, 0x0101, 1, 20, BillDataBlock::kNonItemLine);
        m_bill->Data().SetBillNumber(4321);
        m_bill->Data().SetTime(static_cast<int32_t>(kNowMillis / 1000));
    }
    void TearDown() override {
        g_employeeTable.GetProfileTable().GetRecord(0)[30] = 0;
        // The whole option block is cleared, not just bytes 51 and 79, so options set by a test
        // never reach the next one.
        std::memset(g_clubMember.GetData(), 0, static_cast<size_t>(g_clubMember.GetDataSize()));
        ResetBillTables(m_items);
        DialogScreen::TearDown();
    }

    // Returns the screen's exit code. The screen works on m_bill itself, so a test reads the
    // result from that bill afterwards.
    int32_t Settle(const std::string& script, SettlementMode mode) {
        Script(script);
        return RunCall([&] { return RunSettlementScreen(*m_bill, mode, 0, 0, kNoPresetAmount); });
    }

    // True when the shots differ in the middle of the screen, where the
    // message box and the keypad appear.
    bool BoxOpened(const std::string& before, const std::string& during) const {
        std::vector<uint16_t> a, b;
        int32_t w = 0, h = 0;
        if (PlatReadPng565(shots_ + "/" + before + ".png", &a, &w, &h) != 1 ||
            PlatReadPng565(shots_ + "/" + during + ".png", &b, &w, &h) != 1)
            return false;
        // Compares one pixel, x 120 and y 160, on a screen 240 pixels wide: the index is 160 * 240
        // + 120. A shot that can't be read gives false above, so a missing one fails the test.
        return a[160 * 240 + 120] != b[160 * 240 + 120];
    }

    std::vector<int32_t> m_items;
    std::unique_ptr<CBill> m_bill;
};

// Table records count from 0 and the bill's discount numbers from 1, so record 0 is found on the
// bill as number 1. Leaving through Exit keeps the discount.
TEST_F(SettlementActionsTest, DiscountChosenOnAClosedBillStaysOnIt) {
    DiscountRecord& d = g_discountTable.Record(0);
    d.SetNameText("Dix");
    d.SetValueField(0.10f);
    d.SetOpenToAll(1);
    EXPECT_EQ(Settle(std::string(kDiscountsCell) + kFirstDiscount + kSelectionAccept + kExitCell,
                     SettlementMode::ClosedBill),
              kSettleExit);
    EXPECT_EQ(m_bill->GetDiscountNumber(), 1);
    EXPECT_NEAR(m_bill->GetFixedDiscount(), 0.10, 1e-6);
}

TEST_F(SettlementActionsTest, MemberAndPrepaidActionsEndWithNotAvailableAndChangeNothing) {
    uint8_t* options = g_clubMember.GetData();
    options[ClubOptionsRecord::kByte51] = 1;     // Assign member offered
    // Both buttons depend on these options, and without them the taps below would open nothing.
    options[ClubOptionsRecord::kFlags79] = 0x04; // prepaid transfer offered
    // The member look-up is not available yet.
    EXPECT_EQ(Settle(std::string("shot a_before\n") + kAssignMemberCell +
                         "shot a_message\nkey ENTER\n" + kExitCell,
                     SettlementMode::ClosedBill),
              kSettleExit);
    EXPECT_TRUE(BoxOpened("a_before", "a_message"));
    EXPECT_EQ(m_bill->GetMemberNumber(), 0);

    // Mode 10: more than the prepaid balance is refused (1074); the whole
    // balance needs the target member, whom the look-up cannot give.
    m_bill->Data().SetSubtotal(30.0f);
    // The amount is typed in cents: 5000 is 50.00 against a balance of 30.00, so it is refused and
    // the second ENTER closes the message. The second round uses the keypad's extra key to take
    // the whole balance.
    EXPECT_EQ(Settle(std::string("shot t_before\n") + kTransferCell +
                         "shot t_keypad\ntype 5000\nkey ENTER\nkey ENTER\n" + kTransferCell +
                         kKeypadExtra + "shot t_message\nkey ENTER\n" + kExitCell,
                     SettlementMode::MemberPrepaid),
              kSettleExit);
    EXPECT_TRUE(BoxOpened("t_before", "t_keypad"));
    EXPECT_TRUE(BoxOpened("t_before", "t_message"));
    // Neither the refused amount nor the unfinished transfer may have touched the subtotal.
    EXPECT_FLOAT_EQ(m_bill->Data().GetSubtotal(), 30.0f);
}

} // namespace
