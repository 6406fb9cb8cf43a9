// The tender entry and its charge step: the check-digit and expiry rules,
// the amount keypad and the order of its checks, the tip part of an
// overpayment, and the charge channels whose services are not built yet,
// on the headless screen with scripted input.
#include "BillTestSupport.h"
#include "billing/SettlementTender.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "payments/RoomLink.h"
#include "sampledata/SampleBilling.h"
#include "support/RefImage.h"
#include "widgets/DialogScreen.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

TEST(CardNumberRule, AcceptsOnlyLengthsWithAValidCheckDigit) {
    struct Case {
        const char* number;
        int32_t valid;
    };
    const Case cases[] = {
        {"4111111111111111", 1},                       // 16 digits, Luhn sum 30
        {"4111111111111112", 0},                       // last digit changed
        {"41111111111111", 0},                         // 14 digits: never valid
        {"378282246310005", 1},                        // 15 digits
        {"378282246310006", 0},  {"4222222222222", 1}, // 13 digits
        {"4222222222223", 0},    {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(IsValidCardNumber(nullptr, c.number), c.valid);
    }
}

// Runs the cases under the Paris time zone, restoring the zone after.
class ParisTime : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        m_hadZone = old != nullptr;
        if (m_hadZone)
            m_zone = old;
        setenv("TZ", "Europe/Paris", 1);
        tzset();
    }
    void TearDown() override {
        if (m_hadZone)
            setenv("TZ", m_zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    bool m_hadZone = false;
    std::string m_zone;
};

TEST_F(ParisTime, CardExpiryIsTheLocalMonth) {
    // 31 March 2026 23:30 UTC is already 1 April 01:30 in Paris (summer time
    // began on 29 March); 25 October 2026 is the day summer time ends.
    struct tm utc {};
    utc.tm_year = 126;
    utc.tm_mon = 2;
    utc.tm_mday = 31;
    utc.tm_hour = 23;
    utc.tm_min = 30;
    const int32_t monthChange = static_cast<int32_t>(timegm(&utc));
    utc = {};
    utc.tm_year = 126;
    utc.tm_mon = 9;
    utc.tm_mday = 25;
    utc.tm_hour = 12;
    const int32_t autumnChange = static_cast<int32_t>(timegm(&utc));
    struct Case {
        const char* name;
        int32_t month;
        int32_t year;
        int32_t now;
        int32_t expired;
    };
    const Case cases[] = {
        {"12/79 is December 2079", 12, 79, monthChange, 0},
        {"01/80 is January 1980", 1, 80, monthChange, 1},
        {"the current local month is still valid", 4, 26, monthChange, 0},
        {"the UTC month is already past in Paris", 3, 26, monthChange, 1},
        {"autumn change day, current month", 10, 26, autumnChange, 0},
        {"autumn change day, month before", 9, 26, autumnChange, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsCardExpired(c.month, c.year, c.now), c.expired);
    }
}

class TenderRulesTest : public BillRulesTest {
protected:
    void SetUp() override {
        BillRulesTest::SetUp();
        BuildSamplePaymentModes(g_paymentModes);
    }
};

TEST_F(TenderRulesTest, TipPartOfAnOverpayment) {
    struct Case {
        const char* name;
        int32_t mode;
        double amount;
        double rest;
        double billTip;
        int32_t refund;
        double tip;
    };
    const Case cases[] = {
        {"no change, 3 % fee on 10.00", kSampleModeNoChange, 30.00, 20.00, 0, 0, 9.70},
        {"no change, no overpayment", kSampleModeNoChange, 20.00, 20.00, 0, 0, 0},
        {"cash, bill tip 5.00, overpaid 8.00", kSampleModeCash, 28.00, 20.00, 5.00, 0, 5.00},
        {"cash, overpaid less than the bill tip", kSampleModeCash, 23.00, 20.00, 5.00, 0, 3.00},
        {"cash, no bill tip", kSampleModeCash, 28.00, 20.00, 0, 0, 0},
        {"cash refund within a negative tip", kSampleModeCash, -28.00, -20.00, -5.00, 1, -5.00},
        {"cash refund with a positive tip", kSampleModeCash, -28.00, -20.00, 5.00, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ComputeTenderTip(c.mode, c.amount, c.rest, c.billTip, c.refund), c.tip, 1e-9);
    }
}

TEST_F(TenderRulesTest, MemberCreditAndRoomChangeAmounts) {
    struct Credit {
        double limit;
        double available;
        double amount;
        int32_t exceeds;
    };
    const Credit credits[] = {
        {100.00, 40.00, 40.00, 0},   // exactly the available credit
        {100.00, 40.00, 40.0009, 0}, // within the margin
        {100.00, 40.00, 40.01, 1},   // one cent more
        {0, 0, 500.00, 0},           // no limit
        {100.00, 0, 0, 0},           // nothing charged
    };
    for (const Credit& c : credits) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(ExceedsMemberCredit(c.limit, c.available, c.amount), c.exceeds);
    }
    EXPECT_DOUBLE_EQ(GetRoomChargeAmount(1, 80.00, 50.00), 30.00);
    EXPECT_DOUBLE_EQ(GetRoomChargeAmount(0, 80.00, 0), 80.00);
}

// One tender with the settlement screen's usual arguments.
struct Tender {
    SettlementMode settlementMode = SettlementMode::OpenBill;
    int32_t mode = kSampleModeCash;
    double preset = 0;
    double minimum = 0;
    double balanceDue = 20.00;
    int32_t mustBalance = 0;
    int32_t refund = 0;
    int32_t slot = 0;
    int32_t capAtBalance = 1;
    int32_t reference = 0;
    char cardNumber[20] = {};
    char cardExpiry[10] = {};
    double amount = 0;
    double tip = 0;
    int16_t trx = 0;
};

class TenderEntryTest : public DialogScreen {
protected:
    // Extra keypad buttons sit at the right, one under the other.
    static constexpr const char* kFirstExtra = "tap 185 107\n";
    static constexpr const char* kSecondExtra = "tap 185 134\n";
    static constexpr const char* kThirdExtra = "tap 185 161\n";

    void SetUp() override {
        DialogScreen::SetUp();
        ResetBillTables(m_items);
        BuildSamplePaymentModes(g_paymentModes);
        m_bill = NewBill();
        SetLine(*m_bill, 0, 0x0101, 1, 20, BillDataBlock::kNonItemLine);
        m_bill->Data().SetBillNumber(4321);
    }
    void TearDown() override {
        // The next test starts with no card in the context.
        g_eftContext.ResetForOperation(0);
        std::memset(g_eftContext.GetData(), 0, static_cast<size_t>(g_eftContext.GetDataSize()));
        std::memset(g_roomLink.GetData(), 0, static_cast<size_t>(g_roomLink.GetDataSize()));
        ResetBillTables(m_items);
        DialogScreen::TearDown();
    }

    int32_t Run(const std::string& script, Tender& t) {
        Script(script);
        return RunCall([&] {
            return RunTenderEntry(*m_bill, t.settlementMode, "Paiement", &t.mode, t.preset,
                                  t.minimum, &t.reference, t.cardNumber, t.cardExpiry, &t.amount, 1,
                                  &t.tip, t.balanceDue, &t.trx, t.mustBalance, t.refund, 0, t.slot,
                                  t.capAtBalance, 0);
        });
    }

    void ExpectPicture(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_EQ(PlatReadPng565(shots_ + "/" + name + ".png", &pixels, &width, &height), 1);
        EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "billing", name));
    }

    std::vector<int32_t> m_items;
    std::unique_ptr<CBill> m_bill;
};

TEST_F(TenderEntryTest, CashAmountIsKeyedAndOverpaymentIsChange) {
    Tender t;
    EXPECT_EQ(Run("type 2500\nshot tender_cash\nkey ENTER\n", t), 1);
    ExpectPicture("tender_cash");
    EXPECT_DOUBLE_EQ(t.amount, 25.00);
    EXPECT_EQ(t.mode, kSampleModeCash);
    EXPECT_DOUBLE_EQ(t.tip, 0); // cash gives change and the bill has no tip
}

TEST_F(TenderEntryTest, KeypadButtonsGiveTheirValues) {
    SetSettingsFloat(1640 + 4 * 1, 50.0f); // quick tenders 2 and 4 only
    SetSettingsFloat(1640 + 4 * 3, 100.0f);
    struct Case {
        const char* name;
        SettlementMode settlementMode;
        int32_t refund;
        double balanceDue;
        std::string script;
        int32_t result;
        double amount;
    };
    const Case cases[] = {
        {"complete with nothing keyed", SettlementMode::OpenBill, 0, 20.00, kFirstExtra, 1, 20.00},
        {"complete with an amount keyed", SettlementMode::OpenBill, 0, 20.00,
         std::string("type 1200\n") + kFirstExtra, 1, 12.00},
        {"complete on a refund stores the negative balance", SettlementMode::OpenBill, 1, -20.00,
         kFirstExtra, 1, -20.00},
        {"first quick tender present", SettlementMode::OpenBill, 0, 20.00, kSecondExtra, 1, 50.00},
        {"second quick tender present", SettlementMode::OpenBill, 0, 20.00, kThirdExtra, 1, 100.00},
        {"keyed amount on a refund is negated", SettlementMode::OpenBill, 1, -20.00,
         "type 500\nkey ENTER\n", 1, -5.00},
        {"negative button with an amount", SettlementMode::PaidIn, 0, 0,
         std::string("type 500\n") + "tap 185 188\n", 1, -5.00},
        {"negative button with nothing keyed", SettlementMode::PaidIn, 0, 0, "tap 185 188\n", 0, 0},
        {"cancelled", SettlementMode::OpenBill, 0, 20.00, "key ESC\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tender t;
        t.settlementMode = c.settlementMode;
        t.refund = c.refund;
        t.balanceDue = c.balanceDue;
        EXPECT_EQ(Run(c.script, t), c.result);
        if (c.result == 1) {
            EXPECT_DOUBLE_EQ(t.amount, c.amount);
        }
    }
}

TEST_F(TenderEntryTest, ChecksRunInTheirOrder) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t mustBalance;
        double minimum;
        double proposed;
        std::string script;
        int32_t result;
        double amount;
    };
    const Case cases[] = {
        // Too small for the balance but above the minimum: only "You must
        // balance" is shown (one Enter), then the tender ends.
        {"must balance before minimum", kSampleModeCash, 1, 15.00, 0,
         "type 1600\nkey ENTER\nkey ENTER\n", 0, 0},
        {"below the minimum", kSampleModeCash, 0, 15.00, 0, "type 1000\nkey ENTER\nkey ENTER\n", 0,
         0},
        {"zero with a balance due", kSampleModeCash, 0, 0, 0, "key ENTER\n", 0, 0},
        {"above the proposed amount", kSampleModeCash, 0, 0, 10.00,
         "type 1500\nkey ENTER\nkey ENTER\n", 0, 0},
        // 600.00 US$ is lowered to the 500.00 ceiling, then converted.
        {"ceiling before conversion", kSampleModeForeign, 0, 0, 0, "type 60000\nkey ENTER\n", 1,
         375.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_bill = NewBill();
        SetLine(*m_bill, 0, 0x0101, 1, 400, BillDataBlock::kNonItemLine);
        if (c.proposed != 0)
            m_bill->SetProposedAmount(c.proposed);
        Tender t;
        t.mode = c.mode;
        t.mustBalance = c.mustBalance;
        t.minimum = c.minimum;
        t.balanceDue = c.mode == kSampleModeForeign ? 400.00 : 20.00;
        EXPECT_EQ(Run(c.script, t), c.result);
        if (c.result == 1) {
            EXPECT_DOUBLE_EQ(t.amount, c.amount);
        }
    }
}

TEST_F(TenderEntryTest, KeyedCardOfAModeWithoutTerminal) {
    // Interface kind 0: the card is keyed, its expiry checked, and the
    // payment stored without a charge.
    Tender t;
    t.mode = kSampleModeCard;
    t.preset = 10.00;
    EXPECT_EQ(Run("type 4500123412341234\nkey ENTER\ntype 1230\nkey ENTER\n", t), 1);
    EXPECT_STREQ(t.cardNumber, "4500123412341234");
    EXPECT_STREQ(t.cardExpiry, "3012"); // kept as YYMM
    EXPECT_DOUBLE_EQ(t.amount, 10.00);

    // Over the amount's keypad the tender's lines tell the card's last
    // digits and that an expiry is held, never which; the keypads that took
    // them left no digits on the screen.
    Tender shown;
    shown.mode = kSampleModeCard;
    EXPECT_EQ(Run("type 4500123412341234\nkey ENTER\ntype 1230\nkey ENTER\n"
                  "shot tender_keyed_card\ntype 1000\nkey ENTER\n",
                  shown),
              1);
    ExpectPicture("tender_keyed_card");
    EXPECT_DOUBLE_EQ(shown.amount, 10.00);

    Tender expired;
    expired.mode = kSampleModeCard;
    expired.preset = 10.00;
    EXPECT_EQ(Run("type 4500123412341234\nkey ENTER\ntype 0180\nkey ENTER\nkey ENTER\n", expired),
              0);
}

TEST_F(TenderEntryTest, ChannelsNotBuiltYetStoreNothing) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t terminalKind;
        std::string script;
        int32_t result;
    };
    const Case cases[] = {
        // Confirmation, then "Not available".
        {"member charge", kSampleModeMember, 0, "key ENTER\nkey ENTER\n", 0},
        // Confirmed, then the card number asked and left: nothing charged.
        {"card on the kind-1 terminal", kSampleModeCard, 1, "key ENTER\nkey ESC\n", 0},
        {"card answered NO", kSampleModeCard, 1, "key ESC\n", 0},
        // No room link: stored without a question or a charge.
        {"room charge without a room link", kSampleModeRoom, 0, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_eftContext.GetData()[EftConfigRecord::kInterfaceKind] =
            static_cast<uint8_t>(c.terminalKind);
        Tender t;
        t.mode = c.mode;
        t.preset = 10.00;
        // A swiped card: no keyed card data on this screen.
        Script(c.script);
        const int32_t result = RunCall([&] {
            return RunTenderEntry(*m_bill, SettlementMode::OpenBill, "Paiement", &t.mode, t.preset,
                                  0, &t.reference, t.cardNumber, t.cardExpiry, &t.amount, 1, &t.tip,
                                  20.00, &t.trx, 0, 0, c.mode, 0, 1, 0);
        });
        EXPECT_EQ(result, c.result);
        if (c.result == 1) {
            EXPECT_DOUBLE_EQ(t.amount, 10.00);
        }
    }
}

} // namespace

#include "billing/TipSelection.h"
#include "data/SmallTables.h"

namespace {

class SelectionScreenTest : public TenderEntryTest {
protected:
    void TearDown() override {
        std::memset(g_segmentTable.GetData(), 0, static_cast<size_t>(g_segmentTable.GetDataSize()));
        TenderEntryTest::TearDown();
    }
    int32_t Tip(const std::string& script) {
        Script(script);
        return RunCall([&] { return RunTipSelection(*m_bill, SettlementMode::PaidIn, 0); });
    }
};

TEST_F(SelectionScreenTest, TipLineIsChosenAndTheBillKeepsItsOwn) {
    SetTipLine(0, 10.0f, 0x01);
    SetTipName(0, "Service");
    SetTipLine(1, 5.0f, 0x02); // shares the line before: not selectable
    SetTipName(1, "Cuisine");
    SetTipLine(2, 15.0f, 0x01);
    SetTipName(2, "Groupe");
    m_bill->Data().SetTipLine(3);
    // Line 1, then Accept.
    EXPECT_EQ(Tip("tap 60 188\nshot tip_selection\ntap 120 302\n"), 1);
    ExpectPicture("tip_selection");
    EXPECT_EQ(m_bill->GetTipLine(), 3);
    // The shared line and an unset line do nothing; "None" then Accept.
    EXPECT_EQ(Tip("tap 60 216\ntap 60 274\ntap 60 159\ntap 120 302\n"), 0);
    // Exit leaves the bill's line as it was.
    EXPECT_EQ(Tip("tap 60 188\ntap 197 302\n"), -1);
    EXPECT_EQ(m_bill->GetTipLine(), 3);
}

TEST_F(SelectionScreenTest, SegmentPagesAndNamedSegmentsOnly) {
    std::memcpy(g_segmentTable.GetData(), "Affaires", 9); // 35 bytes a name
    std::memcpy(g_segmentTable.GetData() + 12 * 35, "Touristes", 10);
    Script("shot segment_selection\ntap 60 156\n");
    EXPECT_EQ(RunCall([&] { return RunSegmentSelection(*m_bill, SettlementMode::OpenBill, 0, 0); }),
              0);
    ExpectPicture("segment_selection");
    // Previous on page 0 does nothing; an unnamed segment does nothing; next
    // page, then segment 12 (choice 2).
    Script("tap 60 274\ntap 60 179\ntap 177 274\ntap 60 202\n");
    EXPECT_EQ(RunCall([&] { return RunSegmentSelection(*m_bill, SettlementMode::OpenBill, 0, 1); }),
              12);
}

} // namespace
