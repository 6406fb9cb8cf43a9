// The question of a gift card void: the stored transaction's title, amount
// and payment mode, over the screen that asked for the void.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "billing/PaymentModeTable.h"
#include "payments/EftContext.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleCards.h"
#include "staff/StaffScreensTestSupport.h"

namespace {

class SmartCardVoidScreen : public StaffScreensTest {
protected:
    void SetUp() override {
        StaffScreensTest::SetUp();
        BuildSamplePaymentModes(g_paymentModes);
    }
    void TearDown() override {
        g_eftContext.ResetForOperation(0);
        for (int32_t m = 0; m < CPaymentModeTable::kModes; ++m)
            g_paymentModes.Record(m).Clear();
        StaffScreensTest::TearDown();
    }
};

} // namespace

TEST_F(SmartCardVoidScreen, AsksWithTheStoredAmountAndMode) {
    StartServer("", 1797330000);
    g_eftContext.ParseCardSwipe(kSampleGiftCard, -1);
    Script("");
    ASSERT_EQ(RunCall([] {
                  return g_eftContext.PaySmartCard(3, 12.345, 0, 1001, kSampleModeGiftCard,
                                                   nullptr);
              }),
              1);
    const int16_t id = g_eftContext.GetLastSmartCardTrxId();
    Script("shot smartcard_void\n" + kYes);
    EXPECT_EQ(RunCall([id] { return g_eftContext.VoidSmartCardTrx(0, id, 0, 1); }), 1);
    ExpectShotIn("payments", "smartcard_void");
    const std::vector<std::string> notes = NotesOf("SMARTCARDCHARGEQUERY");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[1].find("op 7 card 1234 amount 12.35 bill 1001 employee 3 mode 4"),
              std::string::npos)
        << notes[1];
}
