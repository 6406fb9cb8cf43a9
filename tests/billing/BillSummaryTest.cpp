// The bill summary panel: which lines it writes in which order for each kind
// of bill and settlement mode (read from the payment buttons it places), its
// two layouts, and four reference pictures.
#include "billing/BillSummary.h"
#include "BillTestSupport.h"
#include "display/Colours.h"
#include "display/InputWaitFixture.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleTaxes.h"
#include "support/RefImage.h"
#include "widgets/Button.h"
#include "widgets/Panel.h"
#include "widgets/ScreenWindow.h"

#include <array>
#include <functional>
#include <string>

namespace {

// The tables the summary reads are global, so they are emptied before and after each test and
// filled from samples in between. Tests then build a bill, draw a surface, call ShowBillSummary on
// it and look at the buttons or the pixels left behind.
class BillSummaryTest : public HeadlessScreenTest {
protected:
    void SetUp() override {
        HeadlessScreenTest::SetUp();
        // The reset has to come before the samples, since it would take them away again.
        ResetBillTables(m_items);
        BuildSampleTaxes(g_taxTable);
        BuildSampleDiscounts(g_discountTable);
        BuildSamplePaymentModes(g_paymentModes);
        SetTipName(0, "SERVICE");
        SetTipName(1, "CUISINE");
        // The whole 240 by 320 screen is painted white, so the pictures don't depend on what was
        // drawn earlier.
        DrawRect(0, 0, 239, 319, 0xFFFF, kFillSolid);
    }
    void TearDown() override {
        ResetBillTables(m_items);
        HeadlessScreenTest::TearDown();
    }

    // A table bill of 40.00 with both taxes, paid in part by card and cash.
    static std::unique_ptr<CBill> TableBill() {
        // The amounts are 25 + 15 = 40.00 and taxes of 6.19, so 46.19 in total; payments of 30
        // leave 16.19 open. Slot 1 stays empty between the two payments, so the tests also see how
        // a gap is treated.
        auto bill = NewBill();
        BillDataBlock& d = bill->Data();
        d.SetTableNumber(112);
        d.SetBillNumber(1234);
        SetLine(*bill, 0, 0x0101, 1, 25, BillDataBlock::kNonItemLine);
        SetLine(*bill, 1, 0x0102, 1, 15, BillDataBlock::kNonItemLine);
        d.SetTaxAmount(kSampleTaxFederal, 2.0f);
        d.SetTaxAmount(kSampleTaxProvincial, 4.19f);
        SetPayment(*bill, 0, kSampleModeCard, 20);
        SetPayment(*bill, 2, kSampleModeCash, 10);
        return bill;
    }

    // The line of each payment button, counted from the first line.
    static std::vector<int32_t> ButtonLines(const CPanel& panel, CButton* const* buttons,
                                            int32_t step) {
        std::vector<int32_t> lines;
        for (int32_t s = 0; s < 5; ++s) {
            if (buttons[s] == nullptr)
                continue;
            const int32_t offset = static_cast<int32_t>(step / 2.8);
            lines.push_back((buttons[s]->GetY() - panel.GetY() - 4 + offset) / step);
        }
        return lines;
    }

    // The buttons placed by ShowBillSummary belong to the caller. Setting each pointer to null
    // keeps a second call harmless.
    static void DeleteButtons(std::array<CButton*, 5>& buttons) {
        for (CButton*& b : buttons) {
            delete b;
            b = nullptr;
        }
    }

    std::vector<int32_t> m_items;
};

TEST_F(BillSummaryTest, LinesBeforeThePaymentsDependOnTheModeAndTheBill) {
    struct Case {
        const char* name;
        SettlementMode mode;
        int32_t showNumber;
        std::function<void(CBill&)> change;
        std::vector<int32_t> lines; // of the payments in slots 0 and 2
    };
    const Case cases[] = {
        // S-TOTAL, two taxes, TOTAL.
        {"open bill", SettlementMode::OpenBill, 0, [](CBill&) {}, {4, 5}},
        {"closed bill with number", SettlementMode::ClosedBill, 1, [](CBill&) {}, {5, 6}},
        {"rental", SettlementMode::Rental, 0, [](CBill&) {}, {4, 5}},
        {"paid-in", SettlementMode::PaidIn, 0, [](CBill&) {}, {0, 1}},
        {"deposit", SettlementMode::Deposit, 0, [](CBill&) {}, {0, 1}},
        {"gift card", SettlementMode::SmartCardSale, 0, [](CBill&) {}, {0, 1}},
        {"member account", SettlementMode::MemberAccount, 0, [](CBill&) {}, {1, 2}},
        {"member prepaid", SettlementMode::MemberPrepaid, 0, [](CBill&) {}, {1, 2}},
        // A capped discount first, then S-TOTAL#2.
        {"capped discount",
         SettlementMode::OpenBill,
         0,
         [](CBill& b) {
             // A bill stores a discount as its table index plus 1, which leaves 0 for no discount.
             b.Data().SetDiscountNumber(kSampleDiscountAmount + 1);
             b.Data().SetDiscountRate(0.125f);
         },
         {6, 7}},
        // A kind 1 discount after the taxes, no S-TOTAL#2.
        {"kind 1 discount",
         SettlementMode::OpenBill,
         0,
         [](CBill& b) {
             b.Data().SetDiscountNumber(kSampleDiscountPercent + 1);
             b.Data().SetDiscountRate(0.1f);
         },
         {5, 6}},
        // A discount number without an amount shows nothing.
        {"discount of 0",
         SettlementMode::OpenBill,
         0,
         [](CBill& b) { b.Data().SetDiscountNumber(kSampleDiscountAmount + 1); },
         {4, 5}},
        // The tip on the selected line and its shared line.
        {"shared tip",
         SettlementMode::OpenBill,
         0,
         [](CBill& b) {
             SetTipLine(0, 10, 0);
             SetTipLine(1, 5, 0x02);
             b.Data().SetTipLine(1);
             b.Data().SetTipAmount(4);
         },
         {6, 7}},
        // A tip without tip line counts with the tip right, under tip line 1.
        {"tip right",
         SettlementMode::OpenBill,
         0,
         [](CBill& b) {
             // The right is global and not part of the bill. The reset at the start of the next
             // turn has to withdraw it, because the case that follows expects the same tip to be
             // left out.
             SetTipRight(true);
             b.Data().SetTipAmount(3);
         },
         {5, 6}},
        {"tip without right",
         SettlementMode::OpenBill,
         0,
         [](CBill& b) { b.Data().SetTipAmount(3); },
         {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases change tip lines and rights besides the bill, so the tables are rebuilt in each
        // turn and no case depends on the one before.
        ResetBillTables(m_items);
        BuildSampleTaxes(g_taxTable);
        BuildSampleDiscounts(g_discountTable);
        BuildSamplePaymentModes(g_paymentModes);
        auto bill = TableBill();
        c.change(*bill);
        CPanel panel(3, 40, 159, 250, GetPaletteColor(7), nullptr, 0, 0);
        panel.Draw();
        std::array<CButton*, 5> buttons{};
        EXPECT_EQ(ShowBillSummary(*bill, c.mode, panel, 0, buttons.data(), 0, c.showNumber), 1);
        // Slot 1 has no payment, so its pointer must stay null.
        EXPECT_EQ(buttons[1], nullptr);
        // The step of 9 holds because this panel is wide enough for the larger lines.
        EXPECT_EQ(ButtonLines(panel, buttons.data(), 9), c.lines);
        DeleteButtons(buttons);
    }
}

TEST_F(BillSummaryTest, CancelledAndRedistributedBillsShowOneMark) {
    for (bool cancelled : {true, false}) {
        auto bill = TableBill();
        if (cancelled)
            bill->Data().SetStatusFlags(BillDataBlock::kCancelled);
        // The redistribution is set in both turns, so the first bill is cancelled as well as
        // redistributed and the second only redistributed.
        bill->Data().SetRedistribution(40, 1);
        CPanel panel(3, 40, 159, 250, GetPaletteColor(7), nullptr, 0, 0);
        panel.Draw();
        std::array<CButton*, 5> buttons{};
        EXPECT_EQ(ShowBillSummary(*bill, SettlementMode::OpenBill, panel, 1, buttons.data(), 1, 1),
                  1);
        // No payment is shown on such a bill although it has two, so there is nothing to delete
        // here.
        for (CButton* b : buttons)
            EXPECT_EQ(b, nullptr);
    }
}

TEST_F(BillSummaryTest, NarrowPanelsUseSmallerLines) {
    // The two widths sit on either side of the limit: 99 takes the small lines and 100 already the
    // large ones.
    for (int32_t inner : {99, 100}) {
        auto bill = TableBill();
        CPanel panel(0, 40, inner + 6, 250, GetPaletteColor(7), nullptr, 0, 0);
        ASSERT_EQ(panel.GetWidth(0), inner);
        panel.Draw();
        std::array<CButton*, 5> buttons{};
        // In paid-in mode nothing is written before the payments, so the first button shows the
        // bare top margin.
        ShowBillSummary(*bill, SettlementMode::PaidIn, panel, 0, buttons.data(), 0, 0);
        ASSERT_NE(buttons[0], nullptr);
        ASSERT_NE(buttons[2], nullptr);
        const int32_t step = inner < 100 ? 6 : 9;
        // The payments of slots 0 and 2 lie exactly one step apart, so the empty slot between them
        // takes no line.
        EXPECT_EQ(buttons[2]->GetY() - buttons[0]->GetY(), step) << inner;
        // The first button lies 2 below the panel's top with the small lines (4 - 2) and 1 below
        // with the large ones (4 - 3).
        EXPECT_EQ(buttons[0]->GetY() - panel.GetY(), 4 - (inner < 100 ? 2 : 3)) << inner;
        DeleteButtons(buttons);
    }
}

// Compares the whole back buffer with a stored picture, so a change anywhere on the screen fails
// the test, not only one inside the summary.
class BillSummaryPicture : public BillSummaryTest {
protected:
    void Expect(const std::string& name) {
        EXPECT_TRUE(MatchesRefImage(GetBackBuffer(), 240, 320, "billing", name));
    }
};

TEST_F(BillSummaryPicture, SettlementPanelWithPaymentsAndBalance) {
    auto bill = TableBill();
    bill->Data().SetDiscountNumber(kSampleDiscountAmount + 1);
    bill->Data().SetDiscountRate(0.125f);
    // The settlement screen's summary panel.
    CScreenWindow window(0, 1, 5, 0);
    CPanel panel(3, 13, 159, 117, GetUiColor(83), &window, 1, 1);
    panel.Draw();
    // The buttons are part of the picture, so they are deleted only after the comparison.
    std::array<CButton*, 5> buttons{};
    ShowBillSummary(*bill, SettlementMode::OpenBill, panel, 1, buttons.data(), 3, 0);
    Expect("summary_settle");
    DeleteButtons(buttons);
}

TEST_F(BillSummaryPicture, NarrowPanel) {
    auto bill = TableBill();
    CScreenWindow window(0, 1, 5, 0);
    CPanel panel(10, 30, 115, 160, GetUiColor(83), &window, 1, 1);
    panel.Draw();
    // The button array may be null even though the bill has payments; there is then nothing to
    // delete.
    ShowBillSummary(*bill, SettlementMode::OpenBill, panel, 1, nullptr, 1, 0);
    Expect("summary_narrow");
}

TEST_F(BillSummaryPicture, CancelledBill) {
    auto bill = TableBill();
    bill->Data().SetStatusFlags(BillDataBlock::kCancelled);
    CScreenWindow window(0, 1, 5, 0);
    CPanel panel(3, 13, 159, 117, GetUiColor(83), &window, 1, 1);
    panel.Draw();
    ShowBillSummary(*bill, SettlementMode::OpenBill, panel, 1, nullptr, 0, 1);
    Expect("summary_cancelled");
}

TEST_F(BillSummaryPicture, BillNumberWithItsFirstSeats) {
    auto bill = TableBill();
    // The 0 stands between used seats, so the picture fixes how a gap in the seat list is shown.
    const uint8_t seats[] = {3, 0, 5, 9};
    for (int32_t i = 0; i < 4; ++i)
        bill->Data().SetSeat(i, seats[i]);
    // A button of the bill chooser, the summary drawn on its face.
    CButton chooser(20, 30, 220, 120, GetUiColor(83), "", 0, nullptr, 0);
    chooser.Draw();
    // The summary is drawn on a button here, so the surface it takes need not be a panel.
    ShowBillSummary(*bill, SettlementMode::OpenBill, chooser, 0, nullptr, 0, 1);
    Expect("summary_number");
}

} // namespace
