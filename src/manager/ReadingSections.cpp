// The sections of a reading between its head and the declared sales amount:
// grand total and divisions with their items, totals with discounts, taxes
// and tips, the tip section, payment modes and figures, deposits and
// deliveries, and the lists of sales units, invoices and payments. Every
// name found by a number from the reply is read only when the number lies
// within its table; another number prints an empty name.
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxTable.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "delivery/DeliverySettings.h"
#include "inventory/SupplierTable.h"
#include "manager/Reading.h"
#include "manager/ReadingMarkup.h"
#include "manager/ReadingSectionText.h"
#include "payments/MemberCategoryTable.h"
#include "printing/PrintMarkup.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/SortedIdList.h"

#include "billing/Bill.h"
#include "order/OrderRecords.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace reading_text;

namespace {

// Passed wherever the code asks what the current employee may see, so it picks which parts print.
// Whose figures they are comes from v.employee instead, and the two must not be swapped.
constexpr int32_t kMe = CEmployeeTable::kCurrent;
constexpr int32_t kBigDivisions = 8;
constexpr int32_t kTipLines = 5;
constexpr int32_t kPriceModes = 4;
constexpr int32_t kEmployees = 200;
// The amount table of the reply is one flat array shared by several figures: 0 to 199 hold one
// amount per employee, 200 the credit fees, 201 to 204 and 205 to 208 the paired price-mode
// amounts, 210 the delivery fees and 211 to 215 the tip lines. A wider range here would run into
// its neighbour.
constexpr int32_t kFirstPriceModeAmount = 201;
constexpr int32_t kSecondPriceModeAmount = 205;
constexpr int32_t kFirstTipLine = 211;
// This is a payment mode number, not an amount table entry, although kCreditFeesEntry has the same
// value. Modes 200 to 239 stand for member categories 0 to 39.
constexpr int32_t kFirstCategoryMode = 200;
constexpr int32_t kCategories = 40;
// Invoice numbers at or below this value are listed as training; they are negative in the reply
// and print with the sign turned.
constexpr int32_t kLastTraining = -1000;
// A line of delivery numbers is written out as soon as it holds this many characters, so lines end
// between numbers and may run a little longer than this.
constexpr int32_t kDeliveryLineBreak = 26;
constexpr int32_t kDeliveryLineSize = 99;

CEmployeeTable& Staff() {
    return g_employeeTable;
}

// A name as a flat list of the reply may name it: empty outside the table.
const char* NameIn(CRecordTable& table, int32_t position, int32_t count) {
    // The range test must come before GetName, because position is taken straight from the reply.
    // Callers with a number that starts at 1, such as the discount slots, subtract 1 first.
    if (position < 0 || position >= count)
        return "";
    return SafeText(table.GetName(position));
}

bool HasGrandTotal(int32_t kind) {
    // Kinds 100 to 200, both ends included, print no grand total; for the others it still depends
    // on option 26.
    return !(kind >= 100 && kind <= 200);
}

bool ReadsEmployee(int32_t kind) {
    return kind == 0 || kind == 1 || kind == 2;
}

// The big-division sums of one run.
struct Sums {
    // Indexed by the group that the division table gives for each division, not by division
    // number.
    double quantity[kBigDivisions] = {};
    double amount[kBigDivisions] = {};
};

// An item or popup entry of the reply found in its table: its division and
// its name, read once.
struct SoldEntry {
    // The name is copied because one CSaleItem is refilled for each entry. It is stored as it was
    // read and made inert only when its line is printed.
    int32_t division;
    float quantity;
    float amount;
    char name[kNameBuffer];
};

void DivisionLine(CReadingMarkup& out, double quantity, const char* name, double amount,
                  double subTotal) {
    out.Format("[ST]%6.01f-%s[/ST]%9s%5s[CR][LF]", quantity, name, Money(amount),
               CReading::FormatPercentOf(amount, subTotal));
}

} // namespace

// The order is the print order and also a data dependency: AppendTotals stores v.discountSum,
// which AppendPaymentsAndFigures subtracts to get net sales. The tip section reads v.splitTotals,
// so ComputeSplitTotals has to run before this method. The sections dereference m_reading without
// testing it, so a reading must be held.
void CReading::AppendSections(ReadingSectionValues& v, CReadingMarkup& out) {
    AppendDivisions(v, out);
    AppendTotals(v, out);
    AppendTipSection(v, out);
    AppendPaymentsAndFigures(v, out);
    AppendDepositsAndDeliveries(v, out);
    AppendLists(v, out);
}

// Works in two passes: the sold entries are first sorted into divisions, then the divisions are
// walked once, printing each with its entries and adding up the big divisions on the way. The two
// rights are independent, so either list can print without the other.
void CReading::AppendDivisions(const ReadingSectionValues& v, CReadingMarkup& out) {
    const ReadingRecord& r = *m_reading;
    if (HasGrandTotal(v.kind) && g_settings.IsOption26()) {
        const ReadingTotalsRecord& t = m_totals;
        // Total 6 is taken off while totals 0 to 5 are added. With totals 0 to 6 of 100, 10, 5, 0,
        // 0, 0 and 20, the line shows 95.
        const double gt = t.GetTotal(0) - t.GetTotal(6) + t.GetTotal(1) + t.GetTotal(2) +
                          t.GetTotal(3) + t.GetTotal(4) + t.GetTotal(5);
        out.Format("[ST]%s: %s[/ST][CR][LF]", Label(kResGrandTotal), Money(gt));
        out.Append("[LF]");
    }
    CEmployeeTable& staff = Staff();
    const bool divisions = staff.ProfileAllows59(kMe);
    const bool bigDivisions = staff.ProfileAllows60(kMe);
    const double subTotal = r.GetSubTotal();

    // Each entry's item or popup is looked up once; the entries are then
    // grouped by division in list order.
    std::vector<SoldEntry> sold;
    std::vector<int32_t> byDivision;
    // Start offsets of a counting sort: the entries of division d end up in byDivision from
    // first[d] up to, but not including, first[d + 1]. The extra element gives the last division
    // an end. Entries in divisions 2, 0, 2 give the offsets 0, 1, 1, 3 and the order 1, 0, 2, so
    // division 2 owns positions 1 and 2.
    int32_t first[CDivisionTable::kCount + 1] = {};
    if (divisions) {
        const int32_t count = r.GetItemCount();
        sold.reserve(static_cast<size_t>(count));
        CSaleItem item;
        for (int32_t i = 0; i < count; ++i) {
            const ReadingItemEntry e = r.GetItem(i);
            // Entries with the fee flag are delivery fees, which the delivery section sums and
            // lists. A zero numberPlusOne names no item, since numbers are stored one higher than
            // their table position.
            if (e.feeFlag != 0 || e.numberPlusOne == 0)
                continue;
            const int32_t number = e.numberPlusOne - 1;
            SoldEntry entry{0, e.quantity, e.amount, {}};
            if (e.popupFlag != 0) {
                if (number >= CPopupTable::kCount)
                    continue; // no popup: no division to print it under
                entry.division = g_popupTable.GetDivision(number);
                CopyName(entry.name, g_popupTable.GetName(number));
            } else {
                // An item number outside the table or no longer in use has no division to go
                // under, so its line is left out. The division's own quantity and amount still
                // count, as they come from separate figures of the reply.
                if (number >= CItemTable::kItemCount || !g_itemTable.IsUsed(number))
                    continue;
                g_itemTable.GetItem(number, item);
                entry.division = item.GetDivision();
                CopyName(entry.name, item.GetName());
            }
            // This test protects the offsets: division is used as an index into first and next,
            // and the largest value allowed, kCount - 1, touches the last element of first.
            if (entry.division < 0 || entry.division >= CDivisionTable::kCount)
                continue;
            sold.push_back(entry);
            // Counted one place to the right, so that the running sum below turns the counts
            // directly into start positions.
            ++first[entry.division + 1];
        }
        for (int32_t d = 0; d < CDivisionTable::kCount; ++d)
            first[d + 1] += first[d];
        byDivision.resize(sold.size());
        // A working copy that moves forward as entries are placed, while first keeps the starts
        // for printing. Taking the entries in list order keeps that order within each division.
        int32_t next[CDivisionTable::kCount];
        std::memcpy(next, first, sizeof next);
        for (size_t i = 0; i < sold.size(); ++i)
            byDivision[static_cast<size_t>(next[sold[i].division]++)] = static_cast<int32_t>(i);
    }

    Sums sums;
    for (int32_t d = 0; d < CDivisionTable::kCount; ++d) {
        const double quantity = r.GetDivisionQuantity(d);
        const double amount = r.GetDivisionAmount(d);
        // A division with neither quantity nor amount prints nothing, and this also leaves out any
        // sold entries grouped under it.
        if (quantity == 0 && amount == 0)
            continue;
        const int32_t group = g_divisionTable.GetGroup(d);
        // Summed before the test of the divisions right, because the big divisions may be printed
        // even when the single ones are not.
        sums.quantity[group] += quantity;
        sums.amount[group] += amount;
        if (!divisions)
            continue;
        DivisionLine(out, quantity, SafeText(g_divisionTable.GetName(d)), amount, subTotal);
        // Reached only with the divisions right, which is also the condition under which first,
        // sold and byDivision were filled.
        for (int32_t k = first[d]; k < first[d + 1]; ++k) {
            const SoldEntry& e = sold[static_cast<size_t>(byDivision[static_cast<size_t>(k)])];
            out.Format("[ST][%5.01f-%s[/ST]%9s]    [CR][LF]", static_cast<double>(e.quantity),
                       SafeText(e.name), Money(e.amount));
        }
    }
    const double rentalQuantity = r.GetRentalQuantity();
    const double rentalAmount = r.GetRentalAmount();
    // Rental time prints like a division but is not added to any big-division sum, so those lines
    // do not include it.
    if ((rentalQuantity != 0 || rentalAmount != 0) && divisions)
        DivisionLine(out, rentalQuantity, Label(kResRentalTime), rentalAmount, subTotal);
    if (bigDivisions) {
        // The heading only separates the big divisions from the divisions printed above them;
        // alone they need none.
        if (divisions)
            Heading(out, kResBigDivisions);
        for (int32_t g = 0; g < kBigDivisions; ++g)
            if (sums.quantity[g] != 0 || sums.amount[g] != 0)
                DivisionLine(out, sums.quantity[g], SafeText(g_majorDivisions.GetName(g)),
                             sums.amount[g], subTotal);
    }
    if (divisions || bigDivisions)
        out.Append(kRule);
}

// Besides printing, this leaves the sum of the discounts in v.discountSum for the later sections.
// It is set to zero first, so it is also right when there was no discount.
void CReading::AppendTotals(ReadingSectionValues& v, CReadingMarkup& out) {
    const ReadingRecord& r = *m_reading;
    v.discountSum = 0;
    bool anyDiscount = false;
    // A slot counts as used when either figure is not zero, so a discount given with a zero amount
    // still gets its line.
    for (int32_t k = 0; k < ReadingRecord::kDiscountSlots; ++k)
        anyDiscount = anyDiscount || r.GetDiscountAmount(k) != 0 || r.GetDiscountCount(k) != 0;
    const double subTotal = r.GetSubTotal();
    if (anyDiscount) {
        AmountLine(out, Label(kResSubTotal), subTotal);
        for (int32_t k = 0; k < ReadingRecord::kDiscountSlots; ++k) {
            const double amount = r.GetDiscountAmount(k);
            const int32_t count = r.GetDiscountCount(k);
            if (amount == 0 && count == 0)
                continue;
            // Slot 0 has a fixed label, and slot k is entry k - 1 of the discount table: slot 3
            // prints the name at position 2.
            const char* label = k == 0 ? Label(kResDiscount)
                                       : NameIn(g_discountTable, k - 1, CDiscountTable::kCount);
            CountedLine(out, label, count, amount);
            v.discountSum += amount;
        }
        // Discount amounts are held as positive values and subtracted here: a subtotal of 100 with
        // discounts of 10 and 5 prints 85.
        AmountLine(out, Label(kResSubTotal2), subTotal - v.discountSum);
    }
    if (Staff().ProfileAllows149Bit8(kMe)) {
        // With a discount the subtotal was already printed above the discount lines, so it is
        // added here only when there was none.
        if (!anyDiscount)
            AmountLine(out, Label(kResSubTotal), subTotal);
        for (int32_t t = 0; t < ReadingRecord::kTaxSlots; ++t)
            if (r.GetTaxAmount(t) != 0)
                AmountLine(out, SafeText(g_taxTable.GetName(t)), r.GetTaxAmount(t));
    }
    double tips = 0;
    // With option 131 the tips are listed and become part of the large total: a total of 115 with
    // tips of 10 prints 125. Without it tips stays 0. The payment section reads the same option to
    // decide which tips it shows, so the two places belong together.
    if (g_settings.IsOption131()) {
        for (int32_t l = 0; l < kTipLines; ++l) {
            const float amount = r.GetAmountTableEntry(kFirstTipLine + l);
            if (amount == 0)
                continue;
            tips += amount;
            AmountLine(out, SafeText(g_settings.GetTipName(l)), amount);
        }
    }
    out.Format("[CENTER][MAXSIZE][ST]%s %s[/ST][/MAXSIZE][/CENTER][CR][LF]", Label(kResTotal),
               Money(r.GetTotal() + tips));
    out.Append("[LF]");
    if (g_settings.IsOption204()) {
        bool any = false;
        for (int32_t m = 0; m < kPriceModes; ++m) {
            // The first amount alone decides whether a mode prints; a mode with only a second
            // amount is skipped. The rule lines appear around the block only when at least one
            // mode was printed.
            const float firstAmount = r.GetAmountTableEntry(kFirstPriceModeAmount + m);
            if (firstAmount == 0)
                continue;
            const float secondAmount = r.GetAmountTableEntry(kSecondPriceModeAmount + m);
            if (!any)
                out.Append(kRuleLine);
            any = true;
            out.Format("[ST]%s[/ST][CR][LF]", SafeText(g_priceModeTable.GetName(m)));
            const float difference = firstAmount - secondAmount;
            // Three amounts go into one Format call. The first two are copied into their own
            // buffers so that the line does not depend on where FormatMoney keeps its text.
            char a[kMoneyText];
            char b[kMoneyText];
            CopyMoney(a, firstAmount);
            CopyMoney(b, secondAmount);
            out.Format("[ST]%s-%s=%s[/ST][CR][LF]", a, b, Money(difference));
        }
        if (any)
            out.Append(kRuleLine);
    }
}

// Spreads each division's amount over the splits and leaves the results in v.splitTotals for the
// tip section. The totals are cleared before the test for a reading, so without one they are all
// zero and no split line prints.
void CReading::ComputeSplitTotals(ReadingSectionValues& v) {
    for (double& total : v.splitTotals)
        total = 0;
    if (!m_reading)
        return;
    const ReadingRecord& r = *m_reading;
    bool shares[ReadingSectionValues::kSplitTotals];
    // The right is asked for v.employee, whose reading this is, and not for the current employee.
    // It is settled once per split here rather than again for every division.
    for (int32_t s = 0; s < ReadingSectionValues::kSplitTotals; ++s)
        shares[s] = g_splitNames.IsUsed(s) && Staff().HasRightAt101(v.employee, s);
    for (int32_t d = 0; d < CDivisionTable::kCount; ++d) {
        const double amount = r.GetDivisionAmount(d);
        if (amount == 0)
            continue;
        for (int32_t s = 0; s < ReadingSectionValues::kSplitTotals; ++s)
            if (shares[s])
                v.splitTotals[s] += g_divisionTable.GetSplitAmount(amount, d, s);
    }
    // Rounded once, after all divisions are added, so rounding differences do not build up. The
    // tip section tests these totals against zero, and rounding also turns tiny remainders into a
    // true zero.
    for (double& total : v.splitTotals)
        total = RoundMoney(total);
}

// The tip block prints only for kinds 0 to 2, and its heading only when at least one of its four
// parts applies. The line for opened tables at the end lies outside both conditions and can appear
// for any kind.
void CReading::AppendTipSection(const ReadingSectionValues& v, CReadingMarkup& out) {
    const ReadingRecord& r = *m_reading;
    CEmployeeTable& staff = Staff();
    if (ReadsEmployee(v.kind)) {
        const bool busboy = staff.ComputeBusboyShare(v.employee, r.GetTotal()) != 0;
        bool split = false;
        for (double total : v.splitTotals)
            split = split || total != 0;
        const bool showsCharged = staff.ReadingShowsOpenedTables(kMe);
        bool charged = false;
        // Looks through the per-employee entries of the amount table only until the first non-zero
        // one, and not at all without the right. It just decides about the heading; the lines come
        // from a second loop below.
        for (int32_t e = 0; e < kEmployees && showsCharged && !charged; ++e)
            charged = r.GetAmountTableEntry(e) != 0;
        const bool contribution = staff.HasRight2321Bit1(kMe);
        if (busboy || split || charged || contribution) {
            Heading(out, kResTip);
            if (contribution) {
                // Each part is rounded before it enters the net, so the net agrees with the
                // rounded amounts printed above it. Net sales of 1000 with 200 exempt and, under
                // option 133, a discount of 50 leave 750; a setting of 10 percent then asks for
                // 75.
                double net = RoundMoney(r.GetSubTotal());
                AmountLine(out, Label(kResNetSales), r.GetSubTotal());
                net -= RoundMoney(r.GetSalesWithoutContribution());
                AmountLine(out, Label(kResNoContribution), r.GetSalesWithoutContribution());
                const double discount = r.GetDiscountWithoutContribution();
                if (g_settings.IsOption133() && discount != 0) {
                    net -= RoundMoney(discount);
                    AmountLine(out, Label(kResNoContribDiscount), discount);
                }
                AmountLine(out, Label(kResTotal), net);
                if (net != 0)
                    AmountLine(out, Label(kResRequiredPercentage),
                               net * g_settings.GetOption132Plus8() / 100);
                out.Append("[CR][LF]");
            }
            if (busboy)
                AmountLine(out, Label(kResBusboy),
                           staff.ComputeBusboyShare(v.employee, r.GetSubTotal()));
            for (int32_t s = 0; s < ReadingSectionValues::kSplitTotals; ++s)
                if (v.splitTotals[s] != 0)
                    AmountLine(out, SafeText(g_splitNames.GetNameAt(s)), v.splitTotals[s]);
            if (showsCharged)
                for (int32_t e = 0; e < kEmployees; ++e)
                    if (r.GetAmountTableEntry(e) != 0)
                        AmountLine(out, SafeText(staff.GetNameAt(e)), r.GetAmountTableEntry(e));
            out.Append(kRuleLine);
        }
    }
    if (r.GetOpenedTables() != 0)
        AmountLine(out, Label(kResOpenedTablesLine), r.GetOpenedTables());
}

namespace {

// The cancelled-transaction count, a whole number held in a double, within
// the int32 range (0 for what is not a number).
long CancelledCount(double count) {
    // Not-a-number must be tested first, since every comparison with it is false and it would fall
    // through to the cast. The limits come before the cast because converting a double that the
    // target type cannot hold is undefined. Otherwise the fraction is dropped: 12.9 gives 12.
    if (std::isnan(count))
        return 0;
    if (count >= 2147483647.0)
        return 2147483647L;
    // The smallest value is written as a subtraction because 2147483648 itself does not fit a
    // 32-bit long.
    if (count <= -2147483648.0)
        return -2147483647L - 1;
    return static_cast<long>(std::trunc(count));
}

// The breakdowns by price level and by order type of one figure: admits
// says whether a level or type has a line, value its text.
template <typename Admits, typename Line>
void Breakdowns(const ReadingRecord& r, CReadingMarkup& out, Admits admits, Line line) {
    // Both tables of figures go through the same pair of callables, so one call prints a figure by
    // level and by type. Callers that divide by a count rely on admits to keep zero counts away
    // from line. Each right held adds its closing blank line even when no row was admitted.
    CEmployeeTable& staff = g_employeeTable;
    if (staff.HasRight149Bit32(kMe)) {
        const int32_t levels = g_settings.GetPriceLevelCount();
        for (int32_t level = 0; level < levels; ++level) {
            const ReadingLevelFigures f = r.GetPriceLevel(level);
            if (admits(f))
                line(SafeText(g_settings.GetPriceLevelName(level, 0)), f);
        }
        out.Append("[LF]");
    }
    if (staff.HasRight2321Bit2(kMe)) {
        for (int32_t type = 0; type < ReadingRecord::kOrderTypeSlots; ++type) {
            const ReadingLevelFigures f = r.GetOrderType(type);
            if (admits(f))
                line(GetStationResListItem(kResOrderTypes, type), f);
        }
        out.Append("[LF]");
    }
}

void FigureLine(CReadingMarkup& out, uint32_t resId, const char* text) {
    out.Format("[ST]%20.20s: %s[/ST][CR][LF]", Label(resId), text);
}

void CountLine(CReadingMarkup& out, uint32_t resId, long number) {
    out.Format("[ST]%20.20s: %ld[/ST][CR][LF]", Label(resId), number);
}

void LevelLine(CReadingMarkup& out, const char* name, double amount) {
    out.Format("[ST]%18.18s:   %s[/ST][CR][LF]", name, Money(amount));
}

void LevelCountLine(CReadingMarkup& out, const char* name, long number) {
    out.Format("[ST]%18.18s:   %ld[/ST][CR][LF]", name, number);
}

} // namespace

// Runs after AppendTotals, whose v.discountSum it needs. The numbered blocks are independent and
// mostly guarded by a right of the current employee, so one can be left out without changing the
// figures of the others.
void CReading::AppendPaymentsAndFigures(const ReadingSectionValues& v, CReadingMarkup& out) {
    const ReadingRecord& r = *m_reading;
    CEmployeeTable& staff = Staff();
    // 1. Tips paid.
    const bool tipsInTotal = g_settings.IsOption131();
    for (int32_t l = 0; l < kTipLines; ++l) {
        const float amount = r.GetAmountTableEntry(kFirstTipLine + l);
        // Compares two conditions in one test. With option 131 on, only tips whose flag is clear
        // are listed, with their sign kept; with it off, only tips whose flag is set, negated. A
        // flagged tip of 10 therefore prints as -10 with the option off and not at all with it on.
        if (amount == 0 || g_settings.IsTipFlag4(l) == tipsInTotal)
            continue;
        AmountLine(out, SafeText(g_settings.GetTipName(l)), tipsInTotal ? amount : -amount);
    }
    // 2. Payment modes.
    for (int32_t m = 0; m < ReadingRecord::kModeSlots; ++m) {
        const double amount = r.GetModeAmount(m);
        const int32_t count = r.GetModeCount(m);
        // An unused mode is skipped unless its table entry asks to be listed at zero. A count
        // alone, with amounts that cancel out, is enough to print the line.
        if (amount == 0 && count == 0 && !g_paymentModes.IsListedWhenZero(m))
            continue;
        CountedLine(out, SafeText(g_paymentModes.GetName(m)), count, amount);
        // The main line stays in the default currency, and this adds the converted amount. Passing
        // m where Money passes -1 formats it for that mode.
        if (g_paymentModes.IsForeignCurrency(m))
            out.Format("[ST]>>>%s<<<[/ST][CR][LF]",
                       FormatMoney(g_paymentModes.ConvertAmount(m, amount, 1), 0, m));
    }
    // 3. Credit fees.
    const float creditFees = r.GetAmountTableEntry(kCreditFeesEntry);
    if (creditFees != 0)
        AmountLine(out, Label(kResCreditFees), creditFees);
    // Net sales are the subtotal less all discounts, 85 for 100 and 15. The price-level and
    // department blocks and the averages per meal and per customer use it.
    const double netSales = r.GetSubTotal() - v.discountSum;
    // 4. By price level.
    if (staff.HasRight149Bit32(kMe)) {
        out.Append("[LF]");
        FigureLine(out, kResTotalDiscounts, Money(netSales));
        const int32_t levels = g_settings.GetPriceLevelCount();
        // Every level prints, even at zero, whereas the order types below are left out when their
        // rounded net is zero.
        for (int32_t level = 0; level < levels; ++level) {
            const ReadingLevelFigures f = r.GetPriceLevel(level);
            LevelLine(out, SafeText(g_settings.GetPriceLevelName(level, 0)), f.sales - f.discounts);
        }
    }
    // 5. By order type.
    if (staff.HasRight2321Bit2(kMe)) {
        out.Append("[LF]");
        for (int32_t type = 0; type < ReadingRecord::kOrderTypeSlots; ++type) {
            const ReadingLevelFigures f = r.GetOrderType(type);
            const double net = RoundMoney(f.sales - f.discounts);
            if (net != 0)
                LevelLine(out, GetStationResListItem(kResOrderTypes, type), net);
        }
    }
    // 6. By department.
    if (staff.HasRight149Bit128(kMe)) {
        out.Append("[LF]");
        FigureLine(out, kResTotalDiscounts, Money(netSales));
        for (int32_t d = 0; d < ReadingRecord::kDepartmentSlots; ++d) {
            // Sales alone decide whether a department prints, although the line shows sales less
            // the deduction. Rounding first hides amounts too small to show.
            if (RoundMoney(r.GetDepartmentSales(d)) == 0)
                continue;
            // The department table is optional: without it the amounts still print, with an empty
            // name.
            const char* name =
                v.departments != nullptr ? SafeText(v.departments->GetNameAt(d)) : "";
            LevelLine(out, name, r.GetDepartmentSales(d) - r.GetDepartmentDeduction(d));
        }
    }
    // 7. Closed shifts.
    if ((v.kind == 0 || v.kind == 1) && staff.ReadingShowsShiftCount(kMe)) {
        out.Append("[LF]");
        CountLine(out, kResClosedShifts, r.GetClosedShifts());
        FigureLine(out, kResCumulativeTotal, Money(r.GetCumulativeTotal()));
    }
    const bool periodKinds = v.kind >= 0 && v.kind <= 3;
    // 8. Order times.
    if (periodKinds && staff.ReadingShowsOrderTimes(kMe) && IsValidTime(r.GetFirstOrder()) &&
        IsValidTime(r.GetLastOrder())) {
        out.Append("[LF]");
        FigureLine(out, kResFirstOrder, FormatTime(r.GetFirstOrder(), 1));
        FigureLine(out, kResLastOrder974, FormatTime(r.GetLastOrder(), 1));
    }
    // 9..13. Counters.
    if (staff.ReadingShowsDrawerKicks(kMe)) {
        out.Append("[LF]");
        CountLine(out, kResDrawerKicks, r.GetDrawerOpenings());
    }
    if (staff.ReadingShowsDuplicates(kMe)) {
        out.Append("[LF]");
        CountLine(out, kResDuplicates, r.GetDuplicates());
    }
    if (staff.ReadingShowsVoids(kMe)) {
        out.Append("[LF]");
        CountLine(out, kResVoidCount, r.GetVoidCount());
        FigureLine(out, kResVoidTotal, Money(r.GetVoidTotal()));
    }
    // No blank line is added here, so these lines follow directly on the void lines when both are
    // shown.
    if (periodKinds && staff.ReadingShowsCancellations(kMe)) {
        CountLine(out, kResCancelledCount, CancelledCount(r.GetCancelledCount()));
        FigureLine(out, kResCancelledTotal, Money(r.GetCancelledTotal()));
    }
    if (staff.ReadingShowsPromoItems(kMe)) {
        out.Append("[LF]");
        CountLine(out, kResPromoItems, r.GetPromotionalItems());
    }
    const auto counted = [&out](const char* name, long n) { LevelCountLine(out, name, n); };
    const double total = r.GetTotal();
    // 14. Meals.
    bool started = false;
    // Adds one blank line before the first part of a group that really prints, whichever of its
    // rights is held. The meal parts share one flag and the customer parts another, so each group
    // is set off once.
    const auto start = [&out](bool& flag) {
        if (!flag)
            out.Append("[LF]");
        flag = true;
    };
    // Also the guard for the divisions in the meal breakdowns: a level or type without meals never
    // reaches the lambda that divides by f.meals.
    const auto hasMeals = [](const ReadingLevelFigures& f) { return f.meals != 0; };
    if (staff.ReadingShowsMealCount(kMe)) {
        start(started);
        CountLine(out, kResMeals, r.GetMeals());
        Breakdowns(r, out, hasMeals,
                   [&](const char* name, const ReadingLevelFigures& f) { counted(name, f.meals); });
    }
    const double meals = r.GetMeals();
    // The count above prints even when it is zero, but the value and the averages divide by it and
    // are left out then.
    if (meals != 0) {
        if (staff.ReadingShowsMealValue(kMe)) {
            start(started);
            FigureLine(out, kResPerMealValue, Money(r.GetMealValue() / meals));
            Breakdowns(r, out, hasMeals, [&](const char* name, const ReadingLevelFigures& f) {
                LevelLine(out, name, f.mealValue / f.meals);
            });
        }
        if (staff.ReadingShowsMealAverage(kMe)) {
            start(started);
            // The first average uses net sales, the second the reading's total. With net sales of
            // 85, a total of 100 and 4 meals they are 21.25 and 25. The tips that AppendTotals may
            // add to its large total are not included.
            FigureLine(out, kResAveragePerMeal, Money(netSales / meals));
            LevelLine(out, Label(kResWithTax), total / meals);
            Breakdowns(r, out, hasMeals, [&](const char* name, const ReadingLevelFigures& f) {
                LevelLine(out, name, (f.sales - f.discounts) / f.meals);
            });
        }
    }
    // 15. Customers.
    bool customersStarted = false;
    const auto hasCustomers = [](const ReadingLevelFigures& f) { return f.customers != 0; };
    if (staff.ReadingShowsCustomerCount(kMe)) {
        start(customersStarted);
        CountLine(out, kResCustomers, r.GetCustomers());
        Breakdowns(r, out, hasCustomers, [&](const char* name, const ReadingLevelFigures& f) {
            counted(name, f.customers);
        });
    }
    const double customers = r.GetCustomers();
    if (customers != 0 && staff.ReadingShowsCustomerAverage(kMe)) {
        start(customersStarted);
        FigureLine(out, kResAveragePerCustomer, Money(netSales / customers));
        LevelLine(out, Label(kResWithTax), total / customers);
        Breakdowns(r, out, hasCustomers, [&](const char* name, const ReadingLevelFigures& f) {
            LevelLine(out, name, (f.sales - f.discounts) / f.customers);
        });
    }
}

// Deposits can print for any kind; everything after the early return belongs to an employee's
// reading. The delivery part then goes from the list of deliveries to the fee sums and finally to
// the fees per item.
void CReading::AppendDepositsAndDeliveries(const ReadingSectionValues& v, CReadingMarkup& out) {
    const ReadingRecord& r = *m_reading;
    CEmployeeTable& staff = Staff();
    const int32_t deposits = r.GetDepositCount();
    if (staff.ReadingShowsDeposits(kMe) && deposits > 0) {
        out.Append("[LF]");
        Heading(out, kResDeposits);
        for (int32_t i = 0; i < deposits; ++i) {
            const ReadingDepositEntry d = r.GetDeposit(i);
            char date[kMoneyText];
            char time[kMoneyText];
            std::snprintf(date, sizeof date, "%s", FormatDate(d.time, 0, 1, 1, 0));
            std::snprintf(time, sizeof time, "%s", FormatTime(d.time, 0));
            // The closing [/CENTER] without an opening one is the printout's own.
            out.Format("[ST]%10s%8s%10s[/ST][/CENTER][CR][LF]", date, time, Money(d.amount));
        }
    }
    if (!ReadsEmployee(v.kind) || staff.IsProfile128NotMinus1(v.employee))
        return;
    const int32_t e = v.employee;
    // For these employees the item fees are shown separately, so they are first taken out of the
    // other delivery fees and then added back on a line of their own.
    const bool owesItemFees = staff.IsDriver(e) || staff.MayReadBack(e);
    const double itemFees = SumItemFees(r);
    const double owed = owesItemFees ? itemFees : 0;
    if (g_deliverySettings.IsDispatchMode() == 0) {
        const int32_t numbers = r.GetDeliveryNumberCount();
        if (numbers > 0) {
            out.Append("[LF]");
            Heading(out, kResDeliveries);
            char line[kDeliveryLineSize + 1] = {};
            size_t length = 0;
            for (int32_t i = 0; i < numbers; ++i) {
                // The longest 32-bit number in brackets takes 13 characters, so a piece always
                // fits here.
                char piece[16];
                const int n = std::snprintf(piece, sizeof piece, "(%ld)",
                                            static_cast<long>(r.GetDeliveryNumber(i)));
                // A piece is added only when it fits together with its terminator. As lines are
                // flushed at 26 characters, the text is at most 25 before a piece is added and 38
                // after it. Numbers of four digits take 6 characters each, so a line ends after
                // the fifth, at 30.
                if (n > 0 && length + static_cast<size_t>(n) <= kDeliveryLineSize) {
                    std::memcpy(line + length, piece, static_cast<size_t>(n));
                    length += static_cast<size_t>(n);
                    line[length] = 0;
                }
                if (length >= kDeliveryLineBreak) {
                    out.Format("[ST]%s[/ST][CR][LF]", line);
                    length = 0;
                    line[0] = 0;
                }
            }
            // Writes the last line, which did not reach the break length; nothing is left when the
            // final piece had just caused a flush.
            if (length > 0)
                out.Format("[ST]%s[/ST][CR][LF]", line);
        }
    } else {
        const int32_t dispatch = r.GetDispatchCount();
        if (dispatch > 0) {
            out.Append("[LF]");
            Heading(out, kResDeliveries);
            for (int32_t i = 0; i < dispatch; ++i) {
                char time[kMoneyText];
                std::snprintf(time, sizeof time, "%s", FormatTime(r.GetDispatchTime(i), 0));
                out.Format("[ST]%5s #%3ld%19s[/ST][CR][LF]", time,
                           static_cast<long>(r.GetDispatchNumber(i)),
                           Money(r.GetDispatchAmount(i)));
                // Calls PrintSafeText directly because the dispatch text has its own size, while
                // SafeText applies the limit for names.
                out.Format("[ST]%s[/ST][CR][LF]",
                           PrintSafeText(r.GetDispatchText(i), ReadingRecord::kDispatchTextSize));
            }
        }
    }
    const int32_t deliveries = r.GetDeliveries();
    const double byNumber = deliveries * r.GetDeliveryFee();
    const double deliveryFees = r.GetAmountTableEntry(kDeliveryFeesEntry);
    bool printed = false;
    if (deliveries > 0) {
        out.Append(kRuleLine);
        FeeNumberLine(out, Label(kResDeliveryCount), deliveries);
        FeeLine(out, Label(kResFeePerDelivery), "x", 8, r.GetDeliveryFee());
        Underline(out);
        FeeLine(out, Label(kResTotal), "", 9, byNumber);
        printed = true;
        // Removes the item fees that get their own line below. Take 4 deliveries at 2.50, delivery
        // fees of 18 and item fees of 5 owed: 10 prints first, then +13 gives 23, then +5 gives
        // 28, which equals 10 + 18. When nothing is owed the whole 18 is added here and the sum is
        // 28 at once.
        const double fees = RoundMoney(deliveryFees - owed);
        if (fees != 0) {
            FeeLine(out, Label(kResDeliveryFees), "+", 8, fees);
            Underline(out);
            FeeLine(out, Label(kResTotal), "", 9, byNumber + fees);
        }
    }
    if (!owesItemFees)
        return;
    if (itemFees != 0) {
        // With delivery lines above, the item fees continue that addition; without them they open
        // a block of their own, with no plus sign and a column one wider to keep the amounts
        // aligned.
        if (printed) {
            FeeLine(out, Label(kResItemFees), "+", 8, itemFees);
        } else {
            out.Append("[LF]");
            out.Append(kRuleLine);
            FeeLine(out, Label(kResItemFees), "", 9, itemFees);
        }
        Underline(out);
        FeeLine(out, Label(kResTotal), "", 9, byNumber + deliveryFees);
    }
    // The details skip the same entries as SumItemFees, so itemFees is the sum of the lines just
    // printed. Nothing follows when the list was empty.
    if (AppendItemFeeDetails(r, out)) {
        Underline(out);
        FeeLine(out, Label(kResTotal), "", 9, itemFees);
    }
}

namespace {

// The short label of an invoice's order type; empty for a negative type.
const char* OrderTypeLabel(const ReadingInvoiceEntry& e) {
    // The order of the tests matters: a running bill gets its label whatever its order type, and
    // type 2 on tables 0 to 99 is told apart before the general case. Negative types are caught
    // before the remainder, which would give a negative index. Other types repeat in fours, so 6
    // uses entry 2.
    if (e.table >= OrderDataRecord::kFirstRunningBill)
        return GetStationResListItem(kResServiceNames, 5);
    if (e.table >= 0 && e.table <= 99 && e.orderType == 2)
        return GetStationResListItem(kResServiceNames, 4);
    if (e.orderType < 0)
        return "";
    return GetStationResListItem(kResServiceNames, e.orderType % 4);
}

// shown is 64-bit: a training number is shown negated, and the server may send
// -2147483648, whose negation no 32-bit number holds.
void InvoiceLine(CReadingMarkup& out, const ReadingInvoiceEntry& e, int64_t shown) {
    char line[160];
    int n = std::snprintf(line, sizeof line, "[ST]%-6s", OrderTypeLabel(e));
    const size_t at = n > 0 ? static_cast<size_t>(n) : 0;
    // The table column is three characters wide in every case so that the numbers after it line
    // up. Running bills and tables 0 to 99 leave it blank, table 112 prints 12 and table -7 prints
    // 7.
    if (e.table >= OrderDataRecord::kFirstRunningBill || (e.table >= 0 && e.table <= 99))
        n = std::snprintf(line + at, sizeof line - at, "%3s", "");
    else if (e.table >= 100)
        n = std::snprintf(line + at, sizeof line - at, "%3ld", static_cast<long>(e.table - 100));
    else
        n = std::snprintf(line + at, sizeof line - at, "%3ld", static_cast<long>(-e.table));
    out.Append(line);
    out.Format("%10ld%10s[/ST][CR][LF]", static_cast<long>(shown), Money(e.amount));
}

// The invoice entries the filter keeps, sorted by number as text.
template <typename Keep>
void SortedInvoices(const ReadingRecord& r, Keep keep, std::vector<int32_t>& out) {
    // The result holds positions in the reply, not invoice numbers, so callers fetch each entry
    // again with GetInvoice. Clearing first means that a failed allocation gives an empty list,
    // and the caller then leaves out the whole section with its heading.
    out.clear();
    const int32_t count = r.GetInvoiceCount();
    CSortedIdList list(count);
    if (!list.IsAllocated())
        return;
    for (int32_t i = 0; i < count; ++i) {
        const ReadingInvoiceEntry e = r.GetInvoice(i);
        if (keep(e.invoice))
            list.AddNumber(e.invoice, i);
    }
    list.Sort(1, CSortedIdList::kWholeList, CSortedIdList::kWholeList);
    for (int32_t k = 0; k < list.GetCount(); ++k)
        out.push_back(list.GetId(k));
}

} // namespace

// Each list looks for something to print before it writes its heading, so an empty one leaves no
// trace. The vector of entries is reused by the training and the invoice list, which is possible
// because SortedInvoices empties it first.
void CReading::AppendLists(const ReadingSectionValues& v, CReadingMarkup& out) {
    const ReadingRecord& r = *m_reading;
    CEmployeeTable& staff = Staff();
    // 1. Sales units.
    if (staff.ReadingShowsSalesUnits(kMe)) {
        bool any = false;
        for (int32_t k = 0; k < ReadingRecord::kSalesUnitSlots && !any; ++k)
            any = r.GetSalesUnits(k) != 0;
        if (any) {
            out.Append("[LF]");
            Heading(out, kResSalesUnits);
            for (int32_t k = 0; k < ReadingRecord::kSalesUnitSlots; ++k)
                if (r.GetSalesUnits(k) != 0)
                    out.Format("%20.20s:[ST] [/ST]%9ld[CR][LF]", SafeText(g_statusNames.GetName(k)),
                               static_cast<long>(r.GetSalesUnits(k)));
        }
    }
    // 2. Training and 3. invoices.
    std::vector<int32_t> entries;
    if (r.GetTrainingFlag() != 0) {
        SortedInvoices(
            r, [](int32_t n) { return n <= kLastTraining; }, entries);
        if (!entries.empty()) {
            out.Append("[LF]");
            Heading(out, kResTraining);
            for (int32_t i : entries) {
                const ReadingInvoiceEntry e = r.GetInvoice(i);
                // Widened before the sign is turned, so the negation itself happens in 64 bits; an
                // entry of -1005 prints as 1005.
                InvoiceLine(out, e, -static_cast<int64_t>(e.invoice));
            }
        }
    }
    if (staff.ReadingShowsInvoices(kMe)) {
        SortedInvoices(
            r, [](int32_t n) { return n >= CBill::kFirstInvoice; }, entries);
        if (!entries.empty()) {
            out.Append("[LF]");
            Heading(out, kResInvoicesList);
            for (int32_t i : entries) {
                const ReadingInvoiceEntry e = r.GetInvoice(i);
                InvoiceLine(out, e, e.invoice);
            }
        }
    }
    // 4. Payment transactions, grouped by mode; member charges under mode 36.
    const int32_t payments = r.GetPaymentCount();
    const auto modeOf = [](const ReadingPaymentEntry& p) {
        return p.mode >= kFirstCategoryMode && p.mode < kFirstCategoryMode + kCategories
                   ? CPaymentModeTable::kMemberChargeMode
                   : p.mode;
    };
    if (staff.ReadingShowsPayments(kMe) && payments > 0) {
        // One bucket per mode keeps the payments of a mode together in the order of the reply.
        // Modes outside the slots, after member categories are mapped to their common mode, are
        // dropped because they have no bucket.
        std::vector<int32_t> byMode[ReadingRecord::kModeSlots];
        for (int32_t i = 0; i < payments; ++i) {
            const int32_t m = modeOf(r.GetPayment(i));
            if (m >= 0 && m < ReadingRecord::kModeSlots)
                byMode[m].push_back(i);
        }
        bool headed = false;
        const bool bySupplier = g_settings.IsOption30();
        for (int32_t m = 0; m < ReadingRecord::kModeSlots; ++m) {
            // The mode table can exclude a mode from this list. The heading waits for the first
            // mode that passes, so it does not print above nothing.
            if (byMode[m].empty() || !g_paymentModes.IsInPaymentTransactions(m))
                continue;
            if (!headed) {
                out.Append("[LF]");
                Heading(out, kResPaymentTransactions);
                headed = true;
            }
            out.Format("[ST]%s:[/ST][CR][LF]", SafeText(g_paymentModes.GetName(m)));
            for (int32_t i : byMode[m]) {
                const ReadingPaymentEntry p = r.GetPayment(i);
                // The reference has three readings, tested in this order: a supplier position for
                // paid-out amounts under option 30, -1 for a transfer, and otherwise a plain
                // number to print. In the supplier case -1 is just outside the table and gives an
                // empty name.
                if (m == CPaymentModeTable::kPaidOutMode && bySupplier) {
                    const char* name = v.suppliers != nullptr ? NameIn(*v.suppliers, p.reference,
                                                                       CSupplierTable::kCount)
                                                              : "";
                    out.Format("  %18.18s[ST] [/ST]%9s[CR][LF]", name, Money(p.amount));
                } else if (p.reference == -1) {
                    out.Format("  %18.18s[ST] [/ST]%9s[CR][LF]", Label(kResTransfer1001),
                               Money(p.amount));
                } else {
                    out.Format("%20ld[ST] [/ST]%9s[CR][LF]", static_cast<long>(p.reference),
                               Money(p.amount));
                }
            }
        }
    }
    // 5. Member categories.
    if (staff.ReadingShowsMemberCategories(kMe)) {
        // Adds up all payments again, whether or not the transactions above were shown. Mode 203
        // is counted under category 3.
        double sums[kCategories] = {};
        bool has[kCategories] = {};
        bool any = false;
        for (int32_t i = 0; i < payments; ++i) {
            const ReadingPaymentEntry p = r.GetPayment(i);
            const int32_t c = p.mode - kFirstCategoryMode;
            if (c < 0 || c >= kCategories)
                continue;
            sums[c] += p.amount;
            // Kept apart from the sum so that a category whose payments cancel out to zero still
            // gets its line.
            has[c] = true;
            any = true;
        }
        if (any) {
            out.Append("[LF]");
            Heading(out, kResMemberCategories);
            for (int32_t c = 0; c < kCategories; ++c) {
                if (!has[c])
                    continue;
                const char* name = v.categories != nullptr
                                       ? NameIn(*v.categories, c, CMemberCategoryTable::kCount)
                                       : "";
                out.Format("%20.20s[ST] [/ST]%9s[CR][LF]", name, Money(sums[c]));
            }
        }
    }
}
