// The bill's money rules: automatic, shared and due tips, balance, change and
// paid amount, the suggested tip, and the recalculation of taxes and the
// discount rate.
#include "BillTestSupport.h"
#include "sampledata/SampleTaxes.h"

#include <optional>

namespace {

constexpr uint8_t kNonItem = BillDataBlock::kNonItemLine;
constexpr uint8_t kAddedToDue = 0x01;
constexpr uint8_t kShared = 0x02;

class BillAmountsTest : public BillRulesTest {};

// The bill's tip line counts from 1, with 0 for none, while GetTipShare counts from 0. A shared
// line gets the tip x its rate / the selected line's rate: 9.00 x 5 / 10 = 4.50. The selected line
// keeps what is left, 0 with two shared lines. Each share comes from the full 9.00; taken from the
// remainder, the second would be 2.25.
TEST_F(BillAmountsTest, TipSharesComeFromTheWholeTip) {
    struct Case {
        const char* name;
        float rates[3];
        uint8_t flags[3];
        double shares[3];
    };
    const Case cases[] = {
        {"one shared line", {10, 5, 0}, {0, kShared, 0}, {4.50, 4.50, 0}},
        {"two shared lines", {10, 5, 5}, {0, kShared, kShared}, {0.00, 4.50, 4.50}},
        {"not shared stops", {10, 5, 5}, {0, 0, kShared}, {9.00, 0, 0}},
        {"selected line at 0 %", {0, 5, 5}, {0, kShared, kShared}, {9.00, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t i = 0; i < 3; ++i)
            SetTipLine(i, c.rates[i], c.flags[i]);
        auto bill = NewBill();
        bill->Data().SetTipLine(1);
        bill->Data().SetTipAmount(9.0f);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_NEAR(bill->GetTipShare(i, nullptr), c.shares[i], 1e-9) << "line " << i;
        EXPECT_EQ(bill->GetTipShare(4, nullptr), 0);
    }
}

TEST_F(BillAmountsTest, TipSharesStayCachedUntilCleared) {
    SetTipLine(0, 10, 0);
    SetTipLine(1, 5, kShared);
    auto bill = NewBill();
    bill->Data().SetTipLine(1);
    // A tip passed by pointer stands in for the bill's stored one, but a cached share wins over
    // it: 20 still gives the 4.50 worked out from 9. After the clear it gives 20 x 5 / 10 = 10.
    // Code that changes the tip must clear the cache before it reads shares again.
    const double tip = 9;
    EXPECT_DOUBLE_EQ(bill->GetTipShare(1, &tip), 4.5);
    const double other = 20;
    EXPECT_DOUBLE_EQ(bill->GetTipShare(1, &other), 4.5);
    bill->ClearTipShareCache();
    EXPECT_DOUBLE_EQ(bill->GetTipShare(1, &other), 10);
}

TEST_F(BillAmountsTest, AutomaticTipSumsTheLinesThatCountForTips) {
    PutItem({.id = 20, .regularPrice = 12.5f});
    PutItem({.id = 21, .countsForTip = false});
    PutItem({.id = 22, .type = kItemTypeMisc, .regularPrice = 50});
    SetTipLine(0, 15, 0);
    auto bill = NewBill();
    SetLine(*bill, 0, 20, 2, 20);
    SetLine(*bill, 1, 21, 1, 10);
    SetLine(*bill, 2, 0x0102, 1, 5, kNonItem);
    SetLine(*bill, 3, 22, 1, 4); // a misc item always counts at its amount
    bill->Data().SetSubtotal(39);
    bill->Data().SetDiscountRate(0.1f);

    EXPECT_DOUBLE_EQ(bill->ComputeTipAmount(0, 0, nullptr), 0); // no tip line selected
    bill->Data().SetTipLine(1);
    EXPECT_DOUBLE_EQ(bill->ComputeTipAmount(0, 0, nullptr), 4.35); // 29.00 x 15 %
    // Less the discount only when the tip line is computed after it.
    EXPECT_DOUBLE_EQ(bill->ComputeTipAmount(0, 1, nullptr), 4.35);
    SetSettingsByte(65, 1);
    EXPECT_DOUBLE_EQ(bill->ComputeTipAmount(0, 1, nullptr), 3.77); // (29.00 - 3.90) x 15 %
    SetSettingsByte(65, 0);
    // At the regular price: 12.50 x 2 instead of the line amount.
    SetSettingsByte(134, 1);
    // 25 + 5 + 4 = 34, and 15 % of that is 5.10. The non-item line keeps its amount, and so does
    // the misc item, although its regular price is 50.
    EXPECT_DOUBLE_EQ(bill->ComputeTipAmount(0, 0, nullptr), 5.1);
    // Another block: its own lines and tip line.
    auto block = std::make_unique<BillDataBlock>();
    block->SetTipLine(1);
    block->SetLineAmount(0, 100);
    block->SetLineFlags(0, kNonItem);
    EXPECT_DOUBLE_EQ(bill->ComputeTipAmount(0, 0, block.get()), 15);
}

TEST_F(BillAmountsTest, TipDueNeedsATipLineOrTheTipRight) {
    PutItem({.id = 20});
    struct Case {
        const char* name;
        uint8_t tipLine;
        bool tipRight;
        uint8_t flagsOfLine1, flagsOfLine2;
        std::optional<SettlementMode> mode; // none: a bill outside the settlement
        double due;
    };
    const Case cases[] = {
        {"no line, no right", 0, false, kAddedToDue, 0, std::nullopt, 0},
        {"no line, right, line 1 adds", 0, true, kAddedToDue, 0, std::nullopt, 5},
        {"no line, right, line 1 does not add", 0, true, 0, kAddedToDue, std::nullopt, 0},
        {"line 2 adds", 2, false, 0, kAddedToDue, std::nullopt, 5},
        {"line 2 does not add", 2, false, kAddedToDue, 0, std::nullopt, 0},
        {"open bill: computed again", 2, false, 0, kAddedToDue, SettlementMode::OpenBill, 2},
        {"closed bill: computed again", 2, false, 0, kAddedToDue, SettlementMode::ClosedBill, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTipLine(0, 10, c.flagsOfLine1);
        SetTipLine(1, 10, c.flagsOfLine2);
        SetTipRight(c.tipRight);
        auto bill = NewBill();
        SetLine(*bill, 0, 20, 1, 20);
        bill->Data().SetTipLine(c.tipLine);
        bill->Data().SetTipAmount(5);
        EXPECT_DOUBLE_EQ(c.mode ? bill->GetTipDue(*c.mode) : bill->GetTipDue(), c.due);
    }
}

TEST_F(BillAmountsTest, BalanceChangeAndPaidAmount) {
    g_paymentModes.Record(3).SetInt8(PaymentModeRecord::kChangeRule, 1); // gives no change
    struct Payment {
        uint8_t mode;
        float amount;
    };
    struct Case {
        const char* name;
        float total;
        Payment payments[2];
        int32_t exceptSlot;
        double balance, change, paid;
    };
    // An exceptSlot of -1 leaves no payment out; leaving out slot 0 gives a balance of 10 - 3 = 7,
    // while the paid amount still counts 4 + 3. An excess is rounded to the cent, so 0.004 gives
    // no change and 0.006 gives 0.01, provided the last payment's mode gives change. On a refund
    // the negative balance is the change to hand back, less what was already paid back.
    const Case cases[] = {
        {"nothing paid", 10, {{0, 0}, {0, 0}}, -1, 10, 0, 0},
        {"part paid", 10, {{0, 4}, {0, 0}}, -1, 6, 0, 4},
        {"slot left out", 10, {{0, 4}, {0, 3}}, 0, 7, 0, 7},
        {"overpaid by 0.004", 10, {{0, 10.004f}, {0, 0}}, -1, 0, 0, 10.004f},
        {"overpaid by 0.006 in cash", 10, {{3, 6}, {0, 4.006f}}, -1, 0, 0.01, 10.006},
        {"overpaid by 0.006, no-change mode last", 10, {{0, 6}, {3, 4.006f}}, -1, 0, 0, 10.006},
        {"transfer counts but is not paid", 10, {{27, 4}, {0, 0}}, -1, 6, 0, 0},
        {"refund without payment", -10, {{0, 0}, {0, 0}}, -1, -10, 10, 0},
        {"refund partly paid back", -10, {{0, -4}, {0, 0}}, -1, -6, 6, -4},
        {"refund overpaid back", -10, {{0, -12}, {0, 0}}, -1, 0, 0, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bill = NewBill();
        SetLine(*bill, 0, 0x0101, 1, c.total, kNonItem);
        for (int32_t s = 0; s < 2; ++s)
            SetPayment(*bill, s, c.payments[s].mode, c.payments[s].amount);
        EXPECT_NEAR(bill->GetBalanceDue(SettlementMode::OpenBill, c.exceptSlot), c.balance, 1e-9);
        EXPECT_NEAR(bill->GetChangeDue(), c.change, 1e-9);
        // The payments are floats, so 4.006 is not exact and the unrounded sum needs a wider
        // tolerance than the balance and the change.
        EXPECT_NEAR(bill->GetPaidAmount(), c.paid, 1e-5);
        EXPECT_EQ(bill->GetBalanceDue(SettlementMode::MemberAccount, -1), 0);
        EXPECT_EQ(bill->GetBalanceDue(SettlementMode::MemberPrepaid, -1), 0);
    }
}

TEST_F(BillAmountsTest, BalanceIncludesTaxesLessDiscountAndADueTip) {
    SetTipLine(0, 10, kAddedToDue);
    auto bill = NewBill();
    SetLine(*bill, 0, 0x0101, 1, 100, kNonItem);
    bill->Data().SetTaxAmount(0, 5);
    bill->Data().SetTaxAmount(1, 10.47f);
    bill->Data().SetDiscountRate(0.1f);
    // The line's flag puts the tip into the balance: 100 + 15.47 - 10 = 105.47, plus the stored 3
    // or the recomputed 10. The recomputed tip is taken on the 100 before the discount.
    bill->Data().SetTipLine(1);
    bill->Data().SetTipAmount(3);
    EXPECT_DOUBLE_EQ(bill->GetSubtotal(0, 0), 100);
    EXPECT_DOUBLE_EQ(bill->GetDiscountAmount(), 10);
    EXPECT_DOUBLE_EQ(bill->GetSubtotal(1, 1), 105.47);
    // The stored tip where the mode does not compute it, the recomputed one
    // where it does.
    EXPECT_NEAR(bill->GetBalanceDue(SettlementMode::Rental, -1), 108.47, 1e-9);
    EXPECT_NEAR(bill->GetBalanceDue(SettlementMode::OpenBill, -1), 115.47,
                1e-9); // 10 % of 100 on the lines
}

TEST_F(BillAmountsTest, SubtotalIsCachedUntilClear) {
    auto bill = NewBill();
    SetLine(*bill, 0, 0x0101, 1, 10, kNonItem);
    EXPECT_DOUBLE_EQ(bill->GetSubtotal(0, 0), 10);
    // The new line is not seen until the cache is cleared, so code that edits lines must clear it
    // before reading a total.
    SetLine(*bill, 1, 0x0101, 1, 5, kNonItem);
    EXPECT_DOUBLE_EQ(bill->GetSubtotal(0, 0), 10);
    bill->ClearSubtotalCache();
    EXPECT_DOUBLE_EQ(bill->GetSubtotal(0, 0), 15);
}

TEST_F(BillAmountsTest, SuggestedTipFromItsThreshold) {
    PutItem({.id = 20});
    SetSettingsFloat(1447, 15);
    SetSettingsFloat(1634, 20);
    struct Case {
        float amount;
        double tip;
    };
    // Setting 1447 acts as the rate and 1634 as the threshold, which is reached at exactly 20: 20
    // x 15 % = 3. The size of the amount is compared without its sign, so -30 gives -4.50 and -10
    // gives 0.
    const Case cases[] = {{30, 4.5}, {10, 0}, {-30, -4.5}, {-10, 0}, {20, 3}};
    for (const Case& c : cases) {
        auto bill = NewBill();
        bill->Data().SetTableNumber(150);
        SetLine(*bill, 0, 20, 1, c.amount);
        EXPECT_DOUBLE_EQ(bill->ComputeSuggestedTip(), c.tip) << c.amount;
    }
    SetSettingsByte(71, 1); // no suggested tip on table bills
    auto bill = NewBill();
    bill->Data().SetTableNumber(150);
    SetLine(*bill, 0, 20, 1, 30);
    EXPECT_DOUBLE_EQ(bill->ComputeSuggestedTip(), 0);
}

// Runs Recalculate against the sample taxes and discounts. The tables are filled after the base
// setup, and a test may then change single records before it recalculates.
class RecalculateTest : public BillAmountsTest {
protected:
    void SetUp() override {
        BillAmountsTest::SetUp();
        BuildSampleTaxes(g_taxTable);
        BuildSampleDiscounts(g_discountTable);
    }

    // A bill of 100.00 on one special line (division 0), with the bases the
    // order document would have stored.
    static std::unique_ptr<CBill> BillOf100(float federalBase, float provincialBase,
                                            float includedBase, float federalOnProvincial) {
        auto bill = NewBill();
        SetLine(*bill, 0, 64001, 1, 100);
        BillDataBlock& d = bill->Data();
        // Recalculate starts from these stored bases, not from the line amount, so a test can put
        // a base of 3 on the bill of 100. The tax on tax is an amount of money, not a rate: 5 is
        // the federal tax on 100.
        d.SetTaxBase(kSampleTaxFederal, federalBase);
        d.SetTaxBase(kSampleTaxProvincial, provincialBase);
        d.SetTaxBase(kSampleTaxIncluded, includedBase);
        d.SetTaxOnTax(kSampleTaxProvincial, kSampleTaxFederal, federalOnProvincial);
        return bill;
    }

    // A discount of type 1 (per division) of 120 % on division 0.
    static void SetOverDiscount(int32_t index, uint8_t kind) {
        // The table index counts from 0 but the bill's discount number from 1, so index 10 is
        // chosen as number 11. For type 1 the percentage is the division's byte at the same index.
        DiscountRecord& record = g_discountTable.Record(index);
        record.SetNameText("Trop");
        record.SetType(1);
        record.SetKind(kind);
        g_divisionTable.Record(0).SetDiscountByte(index, 120);
    }
};

TEST_F(RecalculateTest, TaxOnTaxCascades) {
    auto bill = BillOf100(100, 100, 0, 5);
    EXPECT_EQ(bill->Recalculate(), 1);
    EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(kSampleTaxFederal), 5.00f);
    // 10.47375 rounds to 10.47.
    EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(kSampleTaxProvincial), 10.47f); // 9.975 % of 105
    EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(kSampleTaxIncluded), 0);
    EXPECT_FLOAT_EQ(bill->Data().GetSubtotal(), 100);
    EXPECT_FLOAT_EQ(bill->Data().GetDiscountRate(), 0);
}

TEST_F(RecalculateTest, GroupedTaxesAreChargedOnTheirCarrier) {
    // The included tax put in the provincial tax's group.
    g_taxTable.Record(kSampleTaxIncluded).SetGroupByte(2);
    // The 2 is 5 % of the provincial base of 40. Outside the group the provincial tax would be
    // 9.975 % of 42, or 4.19; with the 60 added, 102 gives 10.1745, rounded to 10.17.
    auto bill = BillOf100(100, 40, 60, 2);
    bill->Recalculate();
    // 9.975 % of 42 + 60 on the provincial tax; the included tax gives its base up.
    EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(kSampleTaxProvincial), 10.17f);
    EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(kSampleTaxIncluded), 0);
}

TEST_F(RecalculateTest, ATaxBelowItsThresholdIsNotCharged) {
    // The federal 0.15 brings the provincial base to 3.15, still under that tax's threshold, so 0
    // is charged instead of 0.31.
    auto bill = BillOf100(3, 3, 0, 0.15f);
    bill->Recalculate();
    EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(kSampleTaxFederal), 0.15f);
    EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(kSampleTaxProvincial), 0); // from 4.00 up
}

TEST_F(RecalculateTest, KindThreeDiscountAlsoCoversTheTaxes) {
    // With a federal base alone the taxes total 5.00. The discount comes to 15.00 + 0.75, and
    // 15.75 over the subtotal of 100 is the rate of 0.1575. The tax itself is not lowered.
    auto bill = BillOf100(100, 0, 0, 0);
    bill->Data().SetDiscountNumber(kSampleDiscountPercentType3 + 1); // kind 3
    bill->SetDiscountAmount(0.15);                                   // its 15 %
    bill->Recalculate();
    EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(kSampleTaxFederal), 5.00f);
    EXPECT_FLOAT_EQ(bill->Data().GetDiscountRate(), 0.1575f); // 15.00 + 15 % of 5.00
    EXPECT_DOUBLE_EQ(bill->GetDiscountAmount(), 15.75);
}

TEST_F(RecalculateTest, ADiscountAboveTheBillIsCutBack) {
    struct Case {
        const char* name;
        uint8_t kind;
        float rate;
        float federal;
    };
    // The discount starts at 120.00. Kind 2 is held to 100, which leaves nothing to tax; kind 1 is
    // held to 100 + 5, so code that reads the rate must accept values above 1.
    const Case cases[] = {
        // Capped kinds stop at the subtotal and the discount takes the taxes down.
        {"capped kind", 2, 1.0f, 0},
        // Kinds 1 and 3 stop at the subtotal plus the taxes, which stay.
        {"kind 1", 1, 1.05f, 5.00f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetOverDiscount(10, c.kind);
        auto bill = BillOf100(100, 0, 0, 0);
        bill->Data().SetDiscountNumber(11);
        bill->Recalculate();
        EXPECT_FLOAT_EQ(bill->Data().GetDiscountRate(), c.rate);
        EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(kSampleTaxFederal), c.federal);
    }
}

TEST_F(RecalculateTest, TaxExemptionOfTheDiscountDropsTheTax) {
    // The staff discount exempts the provincial tax group.
    auto bill = BillOf100(100, 100, 0, 5);
    bill->Data().SetDiscountNumber(kSampleDiscountStaff + 1);
    bill->Recalculate();
    EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(kSampleTaxProvincial), 0);
    EXPECT_GT(bill->Data().GetTaxAmount(kSampleTaxFederal), 0);
}

TEST_F(RecalculateTest, ATaxableTipJoinsTheBasesAndIsRecomputed) {
    SetTipLine(0, 10, 0);
    SetSettingsByte(60, 1); // the tip of line 1 is taxable
    auto bill = BillOf100(100, 100, 0, 5);
    // The bill is given a tip line but no tip amount. Recalculate works out the tip, which must
    // come before the taxes because it raises their bases to 110. The federal 0.50 on the tip then
    // joins the provincial base: 115.50 x 9.975 % = 11.52.
    bill->Data().SetTipLine(1);
    bill->Recalculate();
    EXPECT_FLOAT_EQ(bill->Data().GetTipAmount(), 10); // 10 % of the special line
    EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(kSampleTaxFederal), 5.50f);
    // 9.975 % of 110 + 5.00 + 0.50.
    EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(kSampleTaxProvincial), 11.52f);
}

} // namespace
