// The question of a gift card void: the stored transaction's title, amount
// and payment mode (no name for a mode outside the table), over the screen
// that asked for the void.
#include <gtest/gtest.h>

#include <cstdio>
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
    // Pays 12.345 with the sample gift card, then voids it with YES to the
    // question, shot as name; the void request must carry mode.
    void PayThenVoid(const std::string& name, int32_t mode) {
        g_eftContext.ParseCardSwipe(kSampleGiftCard, -1);
        Script("");
        ASSERT_EQ(RunCall([] {
                      return g_eftContext.PaySmartCard(3, 12.345, 0, 1001, kSampleModeGiftCard,
                                                       nullptr);
                  }),
                  1);
        const int16_t id = g_eftContext.GetLastSmartCardTrxId();
        Script("shot " + name + "\n" + kYes);
        EXPECT_EQ(RunCall([id] { return g_eftContext.VoidSmartCardTrx(0, id, 0, 1); }), 1);
        ExpectShotIn("payments", name);
        const std::vector<std::string> notes = NotesOf("SMARTCARDCHARGEQUERY");
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_NE(notes[1].find("op 7 card 1234 amount 12.35 bill 1001 employee 3 mode " +
                                std::to_string(mode) + " "),
                  std::string::npos)
            << notes[1];
    }
};

} // namespace

TEST_F(SmartCardVoidScreen, AsksWithTheStoredAmountAndMode) {
    StartServer("", 1797330000);
    PayThenVoid("smartcard_void", kSampleModeGiftCard);
}

TEST_F(SmartCardVoidScreen, StoredModeOutsideTheTableShowsNoName) {
    // The server keeps the payment under a mode the table does not have: the
    // question shows the title and amount over an empty name, and the void
    // still carries the stored mode. The first and last modes are named, so
    // that a lookup that clamped the mode into the table would show a name.
    for (const int32_t mode : {40, -1}) {
        SCOPED_TRACE(mode);
        TearDown();
        SetUp();
        g_paymentModes.Record(CPaymentModeTable::kModes - 1)
            .SetText(PaymentModeRecord::kName, PaymentModeRecord::kNameSize, "Dernier");
        ASSERT_STRNE(g_paymentModes.GetNameAt(0), "");
        std::remove(LogPath().c_str());
        StartServer("sc_store_mode " + std::to_string(mode) + "\n", 1797330000);
        PayThenVoid("smartcard_void_no_mode", mode);
    }
}
