/*
 * Draws a bill as a column of label and amount lines on a panel, for the settlement screens. A
 * cancelled or redistributed bill gets a single mark and nothing else. Otherwise the optional
 * number comes first, then totals or one balance line depending on the mode, then the payments
 * and, last, what is still due. One writer object is passed through these steps and holds the
 * current y, so the order of the calls is the order on the panel.
 */
#include "billing/BillSummary.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/TaxTable.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/Panel.h"

#include <cstdio>

namespace {

constexpr int32_t kNoBackground = -1;

// Writes the lines of one summary, from y = 4 down.
class CSummaryWriter {
public:
    // The width picks the text size and line step once. A panel 90 wide gets size 3 and step 6,
    // one 100 wide gets size 5 and step 9, with lines at y = 4, 13, 22.
    explicit CSummaryWriter(CPanel& panel)
        : m_panel(panel), m_width(panel.GetWidth(0)), m_colour(GetUiColor(kUiBillText)) {
        bool narrow = m_width < 100;
        m_size = narrow ? 3 : 5;
        m_step = narrow ? 6 : 9;
    }

    int32_t Y() const { return m_y; }
    int32_t Step() const { return m_step; }
    int32_t Width() const { return m_width; }

    // Label and Amount leave y alone so that both halves land on the same row; the caller must add
    // the step afterwards.
    void Label(const char* label, int32_t colour, int32_t background) {
        m_panel.DrawTextRight(m_width / 2, m_y, m_size, colour, label, background, 0, 0);
    }
    void Amount(double amount, int32_t colour, int32_t background) {
        m_panel.DrawTextRight(m_width - 2, m_y, m_size, colour, FormatMoney(amount, 0, -1),
                              background, 0, 0);
    }
    void Line(const char* label, double amount) {
        Label(label, m_colour, kNoBackground);
        Amount(amount, m_colour, kNoBackground);
        m_y += m_step;
    }
    void Line(uint32_t resId, double amount) { Line(GetStationResText(resId), amount); }
    // A name cut to nine characters.
    void ShortLine(const char* name, double amount) {
        // Nine characters and the terminator. A null name becomes an empty label, as "%.9s" must
        // not receive null.
        char label[10];
        std::snprintf(label, sizeof label, "%.9s", name == nullptr ? "" : name);
        Line(label, amount);
    }
    void Mark(uint32_t resId) {
        Label(GetStationResText(resId), m_colour, kNoBackground);
        m_y += m_step;
    }
    void Centred(const char* text) {
        m_panel.DrawTextCentred(m_width / 2, m_y, m_size, m_colour, text, kNoBackground, 0);
        m_y += m_step;
    }
    // Swaps the colours: the panel's own colour for the text, the text colour behind it.
    void Inverted(const char* label, double amount) {
        int32_t own = m_panel.GetColour();
        Label(label, own, m_colour);
        Amount(amount, own, m_colour);
        m_y += m_step;
    }

private:
    CPanel& m_panel;
    int32_t m_width;
    int32_t m_colour;
    int32_t m_size = 5;
    int32_t m_step = 9;
    int32_t m_y = 4;
};

// "#1234-3,5,...": the number, and for a table bill its first seats.
void WriteNumber(CSummaryWriter& out, const CBill& bill) {
    // The longest number, three seats and ",..." fit in 99 characters, so n stays inside the
    // buffer and the remaining size cannot wrap.
    char text[99];
    int32_t n = std::snprintf(text, sizeof text, "#%ld", static_cast<long>(bill.GetBillNumber()));
    if (bill.IsTableBill()) {
        const BillDataBlock& data = bill.Data();
        static const char* const kFormats[] = {"-%ld", ",%ld", ",%ld"};
        for (int32_t i = 0; i < 3; ++i)
            if (data.GetSeat(i) != 0)
                n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), kFormats[i],
                                   static_cast<long>(data.GetSeat(i)));
        // Only the fourth seat is tested: seats 3, 5, 7, 8 on bill 12 give "#12-3,5,7,...".
        if (data.GetSeat(3) != 0)
            std::snprintf(text + n, sizeof text - static_cast<size_t>(n), ",...");
    }
    out.Centred(text);
}

// A zero discount writes nothing, not even the second subtotal. That subtotal appears only when
// the taxes are still to follow.
void WriteDiscount(CSummaryWriter& out, const CBill& bill, bool first) {
    double discount = bill.GetDiscountAmount();
    if (discount == 0)
        return;
    // Discount numbers are stored plus one: 3 reads table entry 2, and 0 means no entry, so the
    // general label is used.
    int32_t d = bill.GetDiscountNumber();
    out.ShortLine(d != 0 ? g_discountTable.GetNameAt(d - 1) : GetStationResText(kResDiscount),
                  discount);
    if (first)
        out.Line(kResSubtotal2, bill.GetSubtotal(1, 0));
}

void WriteTaxes(CSummaryWriter& out, const CBill& bill) {
    for (int32_t t = 0; t < BillDataBlock::kTaxes; ++t)
        if (bill.GetTaxAmount(t) != 0)
            out.ShortLine(g_taxTable.GetNameAt(t), bill.GetTaxAmount(t));
}

void WriteTotals(CSummaryWriter& out, const CBill& bill) {
    out.Line(kResSubtotal, bill.GetSubtotal(0, 0));
    int32_t d = bill.GetDiscountNumber();
    // The d != 0 test must stay ahead of the table lookup, or a bill without a discount number
    // would ask for entry -1.
    bool discountFirst =
        g_settings.IsSalesRecorderActive() || (d != 0 && g_discountTable.IsAmountCapped(d - 1));
    if (discountFirst) {
        WriteDiscount(out, bill, true);
        WriteTaxes(out, bill);
    } else {
        WriteTaxes(out, bill);
        WriteDiscount(out, bill, false);
    }
    double total = bill.GetSubtotal(1, 1);
    double tip = bill.GetTipAmount();
    if (bill.GetTipLine() != 0 ||
        (g_employeeTable.HasTipFlag95(bill.GetEmployeeNumber()) && tip != 0)) {
        // The tip is added before the loop, because GetTipShare is handed the address of the same
        // variable.
        total += tip;
        for (int32_t line = 0; line < 5; ++line) {
            double share = bill.GetTipShare(line, &tip);
            if (share != 0)
                out.Line(g_settings.GetTipName(line), share);
        }
    }
    out.Line(kResTotal, total);
}

bool HasPayment(const CBill& bill) {
    for (int32_t s = 0; s < BillDataBlock::kSlots; ++s)
        if (bill.GetPaymentAmount(s) != 0)
            return true;
    return false;
}

} // namespace

int32_t ShowBillSummary(const CBill& bill, SettlementMode mode, CPanel& panel, int32_t showBalance,
                        CButton** paymentButtons, int32_t selectedSlot, int32_t showNumber) {
    CSummaryWriter out(panel);
    if (bill.IsCancelled()) {
        out.Mark(kResCancelled);
        return 1;
    }
    if (bill.IsRedistributed()) {
        out.Mark(kResRedistributed);
        return 1;
    }
    if (showNumber != 0)
        WriteNumber(out, bill);
    const bool moneyMode = IsBillSettlement(mode);
    if (moneyMode)
        WriteTotals(out, bill);
    else if (mode == SettlementMode::MemberAccount)
        out.Line(kResBalance, bill.Data().GetSubtotal());
    else if (mode == SettlementMode::MemberPrepaid)
        out.Line(kResMemberPrepaid, bill.Data().GetSubtotal());

    for (int32_t s = 0; s < BillDataBlock::kSlots; ++s) {
        float amount = bill.GetPaymentAmount(s);
        if (amount == 0)
            continue;
        // The caller's array is filled by slot, and slots without an amount are left untouched, so
        // it should be cleared beforehand. The buttons are made with new and not deleted here.
        if (paymentButtons != nullptr) {
            // Lifts the button slightly so that it surrounds its text: 3 for a step of 9, 2 for a
            // step of 6. It is drawn before the text, which then lands on top.
            const int32_t offset = static_cast<int32_t>(out.Step() / 2.8);
            auto* button = new CButton(6, out.Y() - offset, out.Width() + 6,
                                       out.Y() + out.Step() - offset, 0, "", 0, &panel, 0);
            paymentButtons[s] = button;
            button->Draw();
        }
        const char* name = g_paymentModes.GetNameAt(bill.GetPaymentMode(s));
        // selectedSlot counts from 1, so 0 highlights no payment.
        if (selectedSlot == s + 1)
            out.Inverted(name, amount);
        else
            out.Line(name, amount);
    }

    if (moneyMode && showBalance != 0) {
        double balance = bill.GetBalanceDue(mode, -1);
        double total = bill.GetSubtotal(1, 1);
        // A balance is shown only while it has the sign of the total. With a total of 50 and 20
        // paid, 30 appears; with 55 paid, -5 does not. A refund of -50 with -30 left also appears.
        bool sameSign = (balance > 0 && total > 0) || (balance < 0 && total < 0);
        // Rounding hides remainders too small to count as money, and without any payment the line
        // is left out.
        if (sameSign && RoundMoney(balance) != 0 && HasPayment(bill))
            out.Line(kResBalanceDue, balance);
    }
    return 1;
}
