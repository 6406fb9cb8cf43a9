// Card texts: the three forms, refused texts, POS-pad service codes and the
// payment mode a card belongs to, on the sample's payment modes.
#include "widgets/DialogScreen.h"

#include "billing/PaymentModeTable.h"
#include "display/MessageBox.h"
#include "payments/EftContext.h"
#include "sampledata/SampleBilling.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_shown;

class RecordingPanel : public CMessagePanel {
public:
    void DrawPanel() override {}
    int32_t IsPanelClicked() override { return 0; }
    void KeepOnScreen() override {}
};

class EftCardParse : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
        g_shown.clear();
        SetMessagePanelMaker([](const char* text) -> CMessagePanel* {
            g_shown.push_back(text);
            return new RecordingPanel;
        });
        BuildSamplePaymentModes(g_paymentModes);
        m_eft = std::make_unique<CEftContext>();
    }
    void TearDown() override {
        SetMessagePanelMaker(nullptr);
        for (int32_t m = 0; m < CPaymentModeTable::kModes; ++m)
            g_paymentModes.Record(m).Clear();
        DialogScreen::TearDown();
    }
    std::unique_ptr<CEftContext> m_eft;
};

const std::string kVisa = "4511111111111111";

} // namespace

TEST_F(EftCardParse, SplitsTheTextFormsAndFindsTheMode) {
    struct Case {
        const char* name;
        std::string text;
        int32_t preferred;
        int32_t mode;
        const char* number;
        const char* expiry;
        const char* code;
        int32_t manual;
        int32_t posPad;
    };
    const std::vector<Case> cases = {
        {"track 1", "B" + kVisa + "^DUPONT/MARIE^2512101123456789", -1, kSampleModeCard,
         kVisa.c_str(), "2512", "101", 0, 0},
        {"track 2", kVisa + "=2512101999", -1, kSampleModeCard, kVisa.c_str(), "2512", "101", 0,
         0},
        {"composed", "M" + kVisa + "=1225101", -1, kSampleModeCard, kVisa.c_str(), "1225", "101",
         1, 0},
        // A plain number needs a smart-card or unique-reference mode.
        {"plain number", kVisa, -1, 0, kVisa.c_str(), "", "", 0, 0},
        {"track 2 cut in the expiry", kVisa + "=25", -1, 0, "", "", "", 0, 0},
        {"20 digits", "45111111111111111111=2512101", -1, 0, "", "", "", 0, 0},
        {"19 digits out of range", "4611111111111111111=2512101", -1, 0,
         "4611111111111111111", "2512", "101", 0, 0},
        // A POS-pad service code: track 2 goes to the POS-pad mode; track 1
        // is refused.
        {"track 2 code 220", kVisa + "=2512220", -1, kSampleModePosPad, kVisa.c_str(), "2512",
         "220", 0, 1},
        {"track 2 code 201", kVisa + "=2512201", -1, kSampleModeCard, kVisa.c_str(), "2512",
         "201", 0, 0},
        {"track 1 code 120", "B" + kVisa + "^X^2512120", -1, 0, "", "", "", 0, 0},
        {"test card in its own mode", "4111111111111111=2812101", -1, kSampleModeCredit,
         "4111111111111111", "2812", "101", 0, 0},
        // A POS-pad service code finds the mode that uses the POS pad.
        {"test card through the POS pad", "4111111111111111=2812220", -1, kSampleModePosPad,
         "4111111111111111", "2812", "220", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_eft->ParseCardSwipe(c.text.c_str(), c.preferred), c.mode);
        EXPECT_EQ(m_eft->GetCardText(), c.text);
        EXPECT_STREQ(m_eft->GetCardNumber(), c.number);
        EXPECT_STREQ(m_eft->GetCardExpiry(), c.expiry);
        EXPECT_STREQ(m_eft->GetServiceCode(), c.code);
        EXPECT_EQ(m_eft->IsManualEntry(), c.manual);
        EXPECT_EQ(m_eft->IsPosPadRequired(), c.posPad);
    }
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(EftCardParse, PreferredModeCountsTwiceSoTheOperatorIsAsked) {
    const std::string text = kVisa + "=2512101";
    // Without a preferred mode Visa is the only candidate: no question.
    Script("");
    EXPECT_EQ(m_eft->ParseCardSwipe(text.c_str(), -1), kSampleModeCard);
    // Preferred and met again at its own number: "Select paymode" waits for
    // an answer (the script has none).
    Script("");
    EXPECT_THROW(m_eft->ParseCardSwipe(text.c_str(), kSampleModeCard), ScriptUsedUp);
}

TEST_F(EftCardParse, CardEntryReadsAndTypedNumbers) {
    struct Case {
        const char* name;
        int32_t result;
        std::string entry;
        int32_t taken;
        size_t messages;
        const char* script;
    };
    const std::vector<Case> cases = {
        {"typed in range", 13, kVisa, 2, 0, ""},
        {"typed out of range", 13, "4111111111111111", -1, 0, ""},
        // The mode, preferred and met again, is offered twice.
        {"read of the mode", 14, kVisa + "=2512101", 1, 0, "tap 61 185\n"},
        {"read of no mode", 14, "4111111111111111=2812101", -1, 1, "key ENTER\n"},
        {"left", 27, kVisa, -1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_shown.clear();
        Script(c.script);
        EXPECT_EQ(m_eft->TakeCardEntry(c.result, c.entry.c_str(), kSampleModeCard), c.taken);
        EXPECT_EQ(g_shown.size(), c.messages);
    }
    // Four characters count as no card: the boxes are asked (left here);
    // five are a card already swiped.
    m_eft->ParseCardSwipe("4511", -1);
    Script("key ESC\n");
    EXPECT_EQ(m_eft->EnterCardData(kSampleModeCard), 0);
    m_eft->ParseCardSwipe("45111", -1);
    EXPECT_EQ(m_eft->EnterCardData(kSampleModeCard), 1);
}

TEST_F(EftCardParse, AuthorisationLengthFollowsTheInterfaceKind) {
    struct Case {
        int32_t kind;
        int32_t length;
    };
    for (const Case& c : std::vector<Case>{{5, 6}, {1, 24}, {2, 24}, {8, 24}, {3, 24}}) {
        SCOPED_TRACE(c.kind);
        m_eft->GetData()[EftConfigRecord::kInterfaceKind] = static_cast<uint8_t>(c.kind);
        EXPECT_EQ(m_eft->GetAuthNumberMaxLength(), c.length);
    }
}

TEST(CardExpiry, OnlyFourDigitsOfAMonthAreReadable) {
    struct Case {
        const char* typed;
        int32_t readable;
    } cases[] = {
        {"1228", 1}, {"0100", 1},  {"1328", 0}, {"0028", 0}, {"", 0},
        {"122", 0},  {"12280", 0}, {"1a28", 0}, {"12 8", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReadableCardExpiry(c.typed), c.readable) << c.typed;
}
