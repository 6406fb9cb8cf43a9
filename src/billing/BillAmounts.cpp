// The money rules of a bill: subtotal, discount, taxes, tips, balance, change
// and the recalculation after a settlement screen changed the bill. Doubles
// are computed from the block's floats; the products that the bill has always
// made in single precision stay single.
#include "base/Numbers.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxTable.h"
#include "data/Settings.h"
#include "staff/EmployeeTable.h"

namespace {

constexpr int32_t kTaxes = BillDataBlock::kTaxes;

// Keeps 0 and out-of-range numbers away from the discount table, whose per-discount calls take the
// zero-based d - 1.
bool IsDiscountNumber(int32_t d) {
    return d >= 1 && d <= 29;
}

int32_t TipIndex(int32_t tipLine) {
    return ClampInt(0, tipLine - 1, 4);
}

} // namespace

// Sums the billable lines once and keeps the sum in the block behind m_subtotalValid, which is why
// a const method writes to m_data. The sum must be stored before the discount is taken, since
// GetDiscountAmount reads it from there. Lines of 40 and 60 with rate 0.1 and taxes of 5 give 100
// - 10 + 5 = 95.
double CBill::GetSubtotal(int32_t lessDiscount, int32_t plusTaxes) const {
    if (m_subtotalValid == 0) {
        float sum = 0;
        for (int32_t i = 0; i < BillDataBlock::kLines; ++i)
            if (IsLineBillable(i))
                sum += m_data.GetLineAmount(i);
        m_data.SetSubtotal(sum);
        m_subtotalValid = 1;
    }
    double x = m_data.GetSubtotal();
    if (lessDiscount != 0)
        x -= GetDiscountAmount();
    if (plusTaxes != 0)
        x += GetTaxTotal();
    return RoundMoney(x);
}

// Works on the subtotal and rate as they stand in the block and refreshes neither, so after a line
// change GetSubtotal has to run first.
double CBill::GetDiscountAmount() const {
    float product = m_data.GetSubtotal() * m_data.GetDiscountRate();
    return RoundMoney(product);
}

double CBill::GetTaxTotal() const {
    double sum = 0;
    for (int32_t t = 0; t < kTaxes; ++t)
        sum += m_data.GetTaxAmount(t);
    return RoundMoney(sum);
}

double CBill::ComputeTipAmount(int32_t, int32_t lessDiscount, const BillDataBlock* block) const {
    const BillDataBlock& data = block != nullptr ? *block : m_data;
    int32_t tipLine = data.GetTipLine();
    // Without a tip line the sum below is never used.
    if (tipLine == 0)
        return 0;
    bool regularPrices = g_settings.IsOption134Bit1();
    double sum = 0;
    CSaleItem item;
    for (int32_t i = 0; i < BillDataBlock::kLines; ++i) {
        float amount = data.GetLineAmount(i);
        if (amount == 0)
            continue;
        // Must precede the item lookup: on these lines the id field holds a popup code, which
        // Recalculate takes apart, and not an item id.
        if ((data.GetLineFlags(i) & BillDataBlock::kNonItemLine) != 0) {
            sum += amount;
            continue;
        }
        g_itemTable.GetItem(data.GetLineItemId(i), item);
        if (!item.IsLoaded() || !item.CountsForTip())
            continue;
        // With the option on, the tip follows the regular price and not the amount charged: two
        // pieces at 10 sold for 15 add 20. Miscellaneous items keep their line amount.
        if (regularPrices && !item.IsMiscItem()) {
            float product = item.GetRegularPrice() * data.GetLineQuantity(i);
            sum += RoundMoney(product);
        } else {
            sum += amount;
        }
    }
    int32_t t = TipIndex(tipLine);
    if (lessDiscount != 0 && g_settings.GetTaxFlag65(t)) {
        float product = data.GetSubtotal() * data.GetDiscountRate();
        sum -= product;
    }
    return RoundMoney(sum * g_settings.GetTipRate(t, 0));
}

// Splits the tip between the bill's tip index and the shared indexes right after it, in proportion
// to their rates. The first call fixes the split; while m_tipSharesValid is set, later calls
// return the kept shares and ignore the tip argument. A tip of 15 at rate 15, followed by a shared
// index at rate 5, gives 15 * 5 / 15 = 5 to the second and leaves 10 with the first.
double CBill::GetTipShare(int32_t line, const double* tip) const {
    line = ClampInt(0, line, 4);
    if (m_tipSharesValid != 0)
        return m_tipShares[line];
    double whole = tip != nullptr ? *tip : static_cast<double>(m_data.GetTipAmount());
    int32_t s = TipIndex(m_data.GetTipLine());
    for (double& share : m_tipShares)
        share = 0;
    m_tipShares[s] = whole;
    double rateS = g_settings.GetTipRate(s, 1);
    if (rateS > 0) {
        for (int32_t j = s + 1; j <= 4; ++j) {
            // Sharing covers one unbroken run: the first index that is not shared ends it, even if
            // a later one is.
            if (!g_settings.IsTipShared(j))
                break;
            m_tipShares[j] = RoundMoney(whole * g_settings.GetTipRate(j, 1) / rateS);
            // Taking each rounded share off the first one leaves the rounding cents there, so the
            // shares still add up to the whole tip.
            m_tipShares[s] -= m_tipShares[j];
        }
    }
    m_tipSharesValid = 1;
    return m_tipShares[line];
}

// Decides whether the tip is part of what the guest owes. Without a tip line, a nonzero tip is
// considered just for employees with flag 95, and the settings of index 0 then apply. A computed
// tip is 0 without a tip line, so that path is open to a stored tip alone.
double CBill::TipBeforeDue(bool computed, bool* counts) const {
    double tip = m_data.GetTipAmount();
    if (computed)
        tip = ComputeTipAmount(GetEmployeeNumber(), 1, nullptr);
    int32_t tipLine = m_data.GetTipLine();
    *counts = false;
    if (tipLine == 0 && !(g_employeeTable.HasTipFlag95(GetEmployeeNumber()) && tip != 0))
        return 0;
    *counts = g_settings.IsTipFlag1(TipIndex(tipLine));
    return *counts ? tip : 0;
}

double CBill::GetTipDue(SettlementMode mode) const {
    bool counts;
    return TipBeforeDue(ComputesTip(mode), &counts);
}

double CBill::GetTipDue() const {
    bool counts;
    return TipBeforeDue(false, &counts);
}

// Leaves out exceptSlot, so a screen can ask what that slot would have to cover; a value outside 0
// to 4 counts every payment. Overpayment gives 0 and not a negative balance: total 50 with 60 paid
// is 0, and so is a refund of -20 with -25 paid.
double CBill::GetBalanceDue(SettlementMode mode, int32_t exceptSlot) const {
    if (PaysMemberAccount(mode))
        return 0;
    double total = GetSubtotal(1, 1) + GetTipDue(mode);
    double paid = 0;
    for (int32_t s = 0; s < BillDataBlock::kSlots; ++s)
        if (s != exceptSlot)
            paid += m_data.GetPaymentAmount(s);
    double balance = RoundMoney(total - paid);
    if ((total < 0 && balance > 0) || (total >= 0 && balance < 0))
        return 0;
    return balance;
}

double CBill::GetChangeDue() const {
    double total = GetSubtotal(1, 1) + GetTipDue();
    int32_t highest = 0;
    for (int32_t s = 0; s < BillDataBlock::kSlots; ++s) {
        float amount = m_data.GetPaymentAmount(s);
        if (amount != 0) {
            total -= amount;
            highest = s;
        }
    }
    double r = RoundMoney(total);
    // The limit lies just short of one cent, so an overpayment of exactly 0.01 still counts when
    // the double is slightly off.
    if (r <= -0.009 && !g_paymentModes.GivesNoChange(GetPaymentMode(highest)))
        return -r;
    return 0;
}

// Transfers are left out because they move an amount without counting as paid here.
double CBill::GetPaidAmount() const {
    double sum = 0;
    for (int32_t s = 0; s < BillDataBlock::kSlots; ++s) {
        float amount = m_data.GetPaymentAmount(s);
        if (amount != 0 && GetPaymentMode(s) != CPaymentModeTable::kTransferMode)
            sum += amount;
    }
    return sum;
}

// Uses the same choice of lines as ComputeTipAmount, but with a percentage from the settings and a
// minimum. At 15 percent and a threshold of 50, a sum of 80 suggests 12.00 and a sum of 40
// suggests 0; a refund of -80 passes the mirrored test and gives -12.00.
double CBill::ComputeSuggestedTip() const {
    double rate = g_settings.GetFloat1447For(*this) / 100;
    if (rate == 0)
        return 0;
    bool regularPrices = g_settings.IsOption134Bit1();
    double sum = 0;
    CSaleItem item;
    for (int32_t i = 0; i < BillDataBlock::kLines; ++i) {
        float amount = m_data.GetLineAmount(i);
        if (amount == 0)
            continue;
        if (IsNonItemLine(i)) {
            sum += amount;
            continue;
        }
        if (!IsItemLine(i))
            continue;
        g_itemTable.GetItem(GetLineItemId(i), item);
        if (!item.IsLoaded() || !item.CountsForTip())
            continue;
        if (regularPrices && !item.IsMiscItem())
            sum += RoundMoney(static_cast<double>(item.GetRegularPrice()) * GetLineQuantity(i));
        else
            sum += amount;
    }
    double threshold = g_settings.GetFloat1634();
    if ((sum >= 0 && sum >= threshold) || (sum < 0 && sum <= -threshold))
        return RoundMoney(rate * sum);
    return 0;
}

// Rewrites the tip, taxes, subtotal and discount rate in the block. Stored tax bases and
// tax-on-tax amounts are copied and never written back, so a second run does not add the tip to
// them twice. The steps depend on their order: the tip feeds the bases, the bases feed the taxes,
// and the taxes feed the discount limit.
int32_t CBill::Recalculate() {
    // 1. Working tax bases and tax-on-tax amounts.
    double base[kTaxes];
    double onTax[kTaxes][kTaxes];
    for (int32_t t = 0; t < kTaxes; ++t) {
        base[t] = m_data.GetTaxBase(t);
        for (int32_t k = 0; k < kTaxes; ++k)
            onTax[t][k] = m_data.GetTaxOnTax(t, k);
    }

    // 2. Division sums of the billable lines.
    double divisions[CDiscountTable::kDivisions] = {};
    CSaleItem item;
    for (int32_t i = 0; i < BillDataBlock::kLines; ++i) {
        if (!IsLineBillable(i))
            continue;
        int32_t division = 0;
        if (IsNonItemLine(i)) {
            int32_t code = GetLineItemId(i);
            // The same item object serves each line, so the mark of the previous line has to go
            // first; otherwise a choice that fills nothing would inherit that line's division.
            item.ClearLoaded();
            item.SetFromPopupChoice(&g_popupTable, GetLinePopupNumber(i),
                                    CPopupTable::GetQualifierOfCode(code),
                                    CPopupTable::GetChoiceOfCode(code) - 1);
            if (item.IsLoaded())
                division = item.GetDivision();
        } else if (IsItemLine(i)) {
            g_itemTable.GetItem(GetLineItemId(i), item);
            if (item.IsLoaded())
                division = item.GetDivision();
        }
        // Lines without a loaded item fall into division 0, and a division beyond the range into
        // the nearest end, so each billable amount is counted once.
        divisions[ClampInt(0, division, CDiscountTable::kDivisions - 1)] += GetLineAmount(i);
    }

    // 3. Automatic tip before the discount.
    int32_t employee = GetEmployeeNumber();
    m_data.SetTipAmount(static_cast<float>(ComputeTipAmount(employee, 0, nullptr)));

    // 4. A taxable tip joins the bases of the taxes that tax tips.
    int32_t tipLine = m_data.GetTipLine();
    // Stays 0 when the tip is not taxed, which leaves step 15 no tip part to protect.
    double taxableTip = 0;
    if (tipLine != 0 && g_settings.GetTaxFlag60(tipLine - 1)) {
        double tip = m_data.GetTipAmount();
        for (int32_t t = 0; t < kTaxes; ++t) {
            if (!g_taxTable.IsDefined(t) || !g_taxTable.IsFlag04Clear(t))
                continue;
            base[t] += tip;
            // A tax can bear just the taxes numbered below it. The tax on the tip is parked in
            // onTax here and reaches the base in step 6.
            for (int32_t k = 0; k < t; ++k)
                if (g_taxTable.IsDefined(k) && g_taxTable.IsFlag04Clear(k))
                    onTax[t][k] += g_taxTable.ComputeTax(k, tip, 0, 1);
        }
        taxableTip = tip;
    }

    // 5. Taxes exempted by the discount.
    int32_t d = GetDiscountNumber();
    bool exempt[kTaxes] = {};
    if (IsDiscountNumber(d) && g_discountTable.HasTaxException(d - 1)) {
        for (int32_t t = 0; t < kTaxes; ++t) {
            if (!g_discountTable.ReducesTaxBase(d - 1, g_taxTable.GetGroup(t) - 1)) {
                base[t] = 0;
                // Zeroing the base is not enough: step 6 may add taxes on taxes to it again, so
                // step 8 needs this mark to keep the tax at 0.
                exempt[t] = true;
            }
        }
    }

    // 6. Taxes on taxes; 7. grouped taxes.
    for (int32_t t = 0; t < kTaxes; ++t)
        if (g_taxTable.IsDefined(t) && g_taxTable.IsFlag01Clear(t))
            for (int32_t k = 0; k < t; ++k)
                base[t] += onTax[t][k];
    g_taxTable.GroupTaxes(base, 0);

    // 8. The taxes: the threshold is tested on the rounded tax, the stored
    // amount is the unrounded one.
    for (int32_t t = 0; t < kTaxes; ++t) {
        double amount = 0;
        if (g_taxTable.IsDefined(t) && !exempt[t] && g_taxTable.ComputeTax(t, base[t], 1, 0) != 0)
            amount = g_taxTable.ComputeTax(t, base[t], 0, 0);
        m_data.SetTaxAmount(t, static_cast<float>(amount));
    }

    // 9. Automatic tip after the discount.
    m_data.SetTipAmount(static_cast<float>(ComputeTipAmount(employee, 1, nullptr)));

    // 10. Subtotal of all lines, billable or not; the cache flag stays.
    float lines = 0;
    for (int32_t i = 0; i < BillDataBlock::kLines; ++i)
        lines += m_data.GetLineAmount(i);
    m_data.SetSubtotal(lines);
    double subtotal = lines;

    // 11. Discount rate.
    double rate = d == 0 ? 0 : g_discountTable.ComputeRate(d, subtotal, m_fixedDiscount, divisions);
    m_data.SetDiscountRate(static_cast<float>(rate));

    // Splits the discounts in two. A capped one also lowers the taxes (steps 12 and 15) and is
    // limited by the subtotal alone; any other leaves those two steps out and may reach subtotal
    // plus taxes.
    bool capped = IsDiscountNumber(d) && g_discountTable.IsAmountCapped(d - 1);
    // 12. A discounted base outside a tax's thresholds loses the tax.
    if (capped)
        for (int32_t t = 0; t < kTaxes; ++t)
            if (g_taxTable.ComputeTax(t, RoundMoney(base[t] * (1 - rate)), 1, 0) == 0)
                m_data.SetTaxAmount(t, 0);

    // 13. A kind-3 discount also covers the taxes.
    if (IsDiscountNumber(d) && subtotal != 0 && g_discountTable.IsKindThree(d - 1)) {
        // The rate stays a share of the subtotal even when taxes are covered: subtotal 100, rate
        // 0.1 and taxes of 15 cover 11.50, so the rate becomes 0.115 and GetDiscountAmount yields
        // the full 11.50.
        float rateF = m_data.GetDiscountRate();
        float covered = lines * rateF;
        for (int32_t t = 0; t < kTaxes; ++t) {
            float product = rateF * m_data.GetTaxAmount(t);
            covered += product;
        }
        rate = RoundMoney(covered) / subtotal;
        m_data.SetDiscountRate(static_cast<float>(rate));
    }

    // 14. The discount never exceeds the subtotal (plus taxes for the kinds
    // that cover them).
    if (IsDiscountNumber(d) && subtotal != 0) {
        double limit = subtotal;
        if (!capped)
            for (int32_t t = 0; t < kTaxes; ++t)
                limit += m_data.GetTaxAmount(t);
        double discount = subtotal * rate;
        // Both signs are tested so that a refund is limited as well. With a limit and subtotal of
        // 20, a rate of 1.5 would take 30 and is cut to 1.
        if ((limit > 0 && discount > limit) || (limit < 0 && discount < limit)) {
            rate = limit / subtotal;
            rate = RoundMoney(subtotal * rate) / subtotal;
            m_data.SetDiscountRate(static_cast<float>(rate));
        }
    }

    // 15. The discount lowers the taxes, except their part on an undiscounted tip.
    if (capped) {
        bool tipUndiscounted = tipLine != 0 && !g_settings.GetTaxFlag65(tipLine - 1);
        for (int32_t t = 0; t < kTaxes; ++t) {
            double tipPart = 0;
            if (tipUndiscounted && g_taxTable.IsFlag04Clear(t)) {
                tipPart = g_taxTable.ComputeTax(t, taxableTip, 0, 1);
                if (g_taxTable.IsFlag01Clear(t)) {
                    // Builds up the lower taxes on the tip in ascending order, since each may
                    // itself bear those before it. For a tip of 10 with plain taxes of 5 and 10
                    // percent, the second has 1.00 + 0.05 = 1.05 on the tip.
                    double lower = 0;
                    for (int32_t k = 0; k < t; ++k) {
                        if (!g_taxTable.IsDefined(k) || !g_taxTable.IsFlag04Clear(k))
                            continue;
                        double on = g_taxTable.IsFlag01Clear(k) ? taxableTip + lower : taxableTip;
                        lower += g_taxTable.ComputeTax(k, on, 0, 1);
                    }
                    tipPart += g_taxTable.ComputeTax(t, lower, 0, 1);
                }
            }
            double amount = m_data.GetTaxAmount(t);
            // Just the part that is not on the tip shrinks: a tax of 6 with 1 on the tip and a
            // rate of 0.1 becomes 6 - 0.5 = 5.50.
            amount -= (amount - tipPart) * rate;
            m_data.SetTaxAmount(t, static_cast<float>(RoundMoney(amount)));
        }
    }

    // 16. Every tax to cents.
    for (int32_t t = 0; t < kTaxes; ++t)
        m_data.SetTaxAmount(t, static_cast<float>(RoundMoney(m_data.GetTaxAmount(t))));
    return 1;
}
