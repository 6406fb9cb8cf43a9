/*
 * Builds sample shift readings by writing figures at byte offsets of a ReadingRecord and its
 * totals record. BuildReadingFixture picks one by name; the known names start from
 * BuildSampleReading, which clears both records and fills a small or a full base, and then
 * overwrite parts of it. Figures not overwritten stay from the base. The item, invoice and payment
 * setters also set the count of their table, so slots are filled upwards from 0.
 */
#include "sampledata/SampleReading.h"

#include "sampledata/SampleBilling.h"
#include "sampledata/SampleItems.h"

#include <cstdio>
#include <string>

namespace {

using R = ReadingRecord;

// Writes one dispatch entry but not kDispatchCount, which the caller has to set. The number is
// stored negated: 41 becomes -41. It also goes into the address, so the entries differ in their
// text.
void SetDispatch(ReadingRecord& r, int32_t i, int16_t number, float amount, int32_t time) {
    const size_t at = static_cast<size_t>(R::kDispatch + R::kDispatchSize * i);
    r.SetInt16(at + 102, static_cast<int16_t>(-number));
    r.SetFloat(at + 112, amount);
    char text[40];
    std::snprintf(text, sizeof text, "12 rue du Port #%d", static_cast<int>(number));
    r.SetText(at + R::kDispatchText, R::kDispatchTextSize, text);
    r.SetInt32(at + 632, time);
}

} // namespace

void BuildSampleReading(ReadingRecord& r, ReadingTotalsRecord& totals, bool large) {
    r.Clear();
    totals.Clear();
    r.SetInt16(R::kShiftNumber, kSampleReadingShift);
    r.SetInt16(R::kMeals, 12);
    r.SetInt16(R::kCustomers, 18);
    r.SetDouble(R::kModeAmounts + 8 * kSampleModeCash, kSampleReadingCash);
    r.SetInt16(R::kModeCounts + 2 * kSampleModeCash, 9);
    r.SetDouble(R::kModeAmounts + 8 * kSampleModeCard, kSampleReadingCard);
    r.SetInt16(R::kModeCounts + 2 * kSampleModeCard, 2);
    r.SetDouble(R::kTotal, kSampleReadingCash + kSampleReadingCard);
    r.SetDouble(R::kSubTotal, 530.00);
    r.SetDouble(R::kSalesWithoutContribution, 40.00);
    r.SetDouble(R::kDiscountWithoutContribution, 5.00);
    r.SetInt32(R::kFirstOrder, kSampleReadingPeriodStart + 7 * 3600);
    r.SetInt32(R::kLastOrder, kSampleReadingPeriodEnd - 3 * 3600);
    r.SetInt32(R::kEndOfDayTime, kSampleReadingEndOfDay);
    r.SetInt32(R::kPeriodStart, kSampleReadingPeriodStart);
    r.SetInt32(R::kPeriodEnd, kSampleReadingPeriodEnd);
    r.SetInt16(R::kClosedShifts, 3);
    r.SetDouble(R::kCumulativeTotal, 15230.75);
    for (int32_t k = 0; k < ReadingTotalsRecord::kTotals; ++k)
        totals.SetDouble(static_cast<size_t>(8 * k), 100.0 * (k + 1));

    // A full reading uses each slot of the four tables; the small one has 3 items, 2 payments, 2
    // invoices and 1 dispatch entry.
    const int32_t items = large ? R::kItemSlots : 3;
    const int32_t payments = large ? R::kPaymentSlots : 2;
    const int32_t invoices = large ? R::kInvoiceSlots : 2;
    const int32_t dispatch = large ? R::kDispatchSlots : 1;
    // Remainders make the entries vary in a repeatable way: slot 8 gets item 8, quantity 1 + 2 = 3
    // and amount 4.5 * 2 = 9.00.
    for (int32_t i = 0; i < items; ++i)
        SetReadingItem(r, i, i % 100, static_cast<float>(1 + i % 3),
                       4.5f * static_cast<float>(1 + i % 7), 0, 0);
    for (int32_t i = 0; i < payments; ++i)
        SetReadingPayment(r, i, i % 2 == 0 ? kSampleModeCash : kSampleModeCard,
                          25.0f + static_cast<float>(i % 50), 1000 + i);
    for (int32_t i = 0; i < invoices; ++i)
        SetReadingInvoice(r, i, 5000 + i, 30.0f + static_cast<float>(i % 40), 0,
                          static_cast<int16_t>(100 + 1 + i % 30));
    for (int32_t i = 0; i < dispatch; ++i)
        SetDispatch(r, i, static_cast<int16_t>(1 + i), 22.5f,
                    kSampleReadingPeriodStart + 3600 * 12);
    r.SetInt32(R::kDispatchCount, dispatch);
    r.SetInt32(R::kDeliveries, dispatch);
}

// The item is stored as number + 1, which leaves 0 for an empty entry. The count becomes i + 1
// whatever it was, so writing slot 2 after slot 5 would cut the table to three entries.
void SetReadingItem(ReadingRecord& r, int32_t i, int32_t number, float quantity, float amount,
                    int8_t fee, int8_t popup) {
    const size_t at = static_cast<size_t>(R::kItems + ReadingItemEntry::kSize * i);
    r.SetUInt16(at, static_cast<uint16_t>(number + 1));
    r.SetFloat(at + 2, amount);
    r.SetFloat(at + 6, quantity);
    r.SetInt8(at + 10, fee);
    r.SetInt8(at + 11, popup);
    r.SetInt16(R::kItemCount, static_cast<int16_t>(i + 1));
}

// Fields are packed without padding, so the 2-byte table number sits at the odd offset 9, right
// after the type byte. The count is set as for items.
void SetReadingInvoice(ReadingRecord& r, int32_t i, int32_t number, float amount, int8_t type,
                       int16_t table) {
    const size_t at = static_cast<size_t>(R::kInvoices + ReadingInvoiceEntry::kSize * i);
    r.SetInt32(at, number);
    r.SetFloat(at + 4, amount);
    r.SetInt8(at + 8, type);
    r.SetInt16(at + 9, table);
    r.SetInt16(R::kInvoiceCount, static_cast<int16_t>(i + 1));
}

// The mode is one unsigned byte, which leaves room for the values from 200 up that member
// categories use; amount and reference follow without a gap, at 1 and 5.
void SetReadingPayment(ReadingRecord& r, int32_t i, int32_t mode, float amount, int32_t reference) {
    const size_t at = static_cast<size_t>(R::kPayments + ReadingPaymentEntry::kSize * i);
    r.SetUInt8(at, static_cast<uint8_t>(mode));
    r.SetFloat(at + 1, amount);
    r.SetInt32(at + 5, reference);
    r.SetInt16(R::kPaymentCount, static_cast<int16_t>(i + 1));
}

namespace {

// Price levels and order types share this layout, three doubles and then two 4-byte integers; base
// chooses the table and k the entry.
void SetLevel(ReadingRecord& r, int32_t base, int32_t k, double sales, double mealValue,
              double discounts, int32_t customers, int32_t meals) {
    const size_t at = static_cast<size_t>(base + ReadingLevelFigures::kSize * k);
    r.SetDouble(at, sales);
    r.SetDouble(at + 8, mealValue);
    r.SetDouble(at + 16, discounts);
    r.SetInt32(at + 24, customers);
    r.SetInt32(at + 28, meals);
}

void SetDivision(ReadingRecord& r, int32_t d, double quantity, double amount) {
    r.SetDouble(static_cast<size_t>(R::kDivisionQuantities + 8 * d), quantity);
    r.SetDouble(static_cast<size_t>(R::kDivisionAmounts + 8 * d), amount);
}

void SetAmountEntry(ReadingRecord& r, int32_t i, float amount) {
    r.SetFloat(static_cast<size_t>(R::kAmountTable + 4 * i), amount);
}

// Every section of a close of shift, each figure distinct so that a wrong
// field, sign or order shows in the text.
void BuildSections(ReadingRecord& r, ReadingTotalsRecord& totals) {
    // Meals 12, customers 18 and the period times are kept from this small reading, while the
    // item, invoice and payment tables are rewritten from slot 0 and so replace its entries.
    BuildSampleReading(r, totals, false);
    for (int32_t k = 0; k < ReadingTotalsRecord::kTotals; ++k)
        totals.SetDouble(static_cast<size_t>(8 * k), 1000.0 + 111.11 * k);
    // Divisions 1 (starters), 2 (mains), 3 (sides: a quantity, no amount),
    // 5 (wines); drinks (6) sold nothing though an entry names a drink.
    SetDivision(r, 1, 8, 72.00);
    SetDivision(r, 2, 6, 118.50);
    SetDivision(r, 3, 4, 0);
    SetDivision(r, 5, 2, 64.00);
    r.SetDouble(R::kRentalQuantity, 1.5);
    r.SetDouble(R::kRentalAmount, 30.00);
    int32_t i = 0;
    SetReadingItem(r, i++, 1, 3, 19.50f, 0, 0);                   // soup
    SetReadingItem(r, i++, 6, 3, 66.00f, 0, 0);                   // steak
    SetReadingItem(r, i++, 0, 1, 3.00f, 0, 1);                    // the cooking popup, a main
    SetReadingItem(r, i++, kSampleItemLast + 1, 1, 13.50f, 0, 0); // no longer in the item table
    SetReadingItem(r, i++, 22, 2, 6.00f, 0, 0); // a drink: its division sold nothing
    SetReadingItem(r, i++, 4, 2, 19.00f, 0, 0); // snails
    SetReadingItem(r, i++, 12, 4, 0.00f, 0, 0); // chips, free
    SetReadingItem(r, i++, 7, 2, 39.00f, 0, 0); // salmon
    SetReadingItem(r, i++, 5, 1, 4.00f, 1, 0);  // a per-item delivery fee
    SetReadingItem(r, i++, 0, 9, 99.00f, 0, 0); // an empty entry
    // SetReadingItem stores number + 1, so passing 0 gave 1; this puts 0 in the slot just written
    // to make it empty. The count still includes it: ten entries, the last one blank.
    r.SetUInt16(static_cast<size_t>(R::kItems + ReadingItemEntry::kSize * (i - 1)), 0);
    // The sum of the division amounts, 72.00 + 118.50 + 0 + 64.00; the rental's 30.00 is not in
    // it.
    r.SetDouble(R::kSubTotal, 254.50);
    // Subtotal less the discounts set below, plus the two taxes: 254.50 - 7.25 + 12.10 + 24.14 =
    // 283.49.
    r.SetDouble(R::kTotal, 283.49);
    // Discounts: the general one, discount 0 granted three times for
    // nothing, discount 2.
    r.SetDouble(R::kDiscountAmounts, 5.25);
    r.SetInt16(R::kDiscountCounts, 2);
    // Index 0 is the general discount and discount n sits at n + 1, so this is discount 0, with a
    // count but no amount.
    r.SetInt16(R::kDiscountCounts + 2 * 1, 3);
    r.SetDouble(R::kDiscountAmounts + 8 * 3, 2.00);
    r.SetInt16(R::kDiscountCounts + 2 * 3, 1);
    r.SetDouble(R::kTaxAmounts, 12.10);
    r.SetDouble(R::kTaxAmounts + 8, 24.14);
    // Tip lines 0 and 1, the price modes' two amounts, credit fees, the
    // charged tips of the waiter and the bartender.
    SetAmountEntry(r, 211, 6.00f);
    SetAmountEntry(r, 212, 4.50f);
    SetAmountEntry(r, 201, 100.00f);
    SetAmountEntry(r, 205, 90.50f);
    SetAmountEntry(r, 206, 15.00f);
    SetAmountEntry(r, 200, 1.75f);
    SetAmountEntry(r, 0, 8.75f);
    SetAmountEntry(r, 6, 3.20f);
    r.SetFloat(R::kOpenedTables, 42.00f);
    // Payment modes: cash, card, US dollars; the gift voucher listed always.
    r.SetDouble(R::kModeAmounts + 8 * kSampleModeCash, 150.00);
    r.SetInt16(R::kModeCounts + 2 * kSampleModeCash, 5);
    r.SetDouble(R::kModeAmounts + 8 * kSampleModeCard, 80.25);
    r.SetInt16(R::kModeCounts + 2 * kSampleModeCard, 3);
    r.SetDouble(R::kModeAmounts + 8 * kSampleModeForeign, 40.00);
    r.SetInt16(R::kModeCounts + 2 * kSampleModeForeign, 1);
    // Sales by price level, order type and department.
    SetLevel(r, R::kPriceLevels, 0, 200.00, 150.00, 5.00, 12, 8);
    // Sales by level, by order type and by department each add up to the subtotal of 254.50, for
    // example 200.00 + 54.50 here and 180.00 + 74.50 below. Change one figure and its partner has
    // to follow.
    SetLevel(r, R::kPriceLevels, 1, 54.50, 30.00, 2.25, 6, 0);
    SetLevel(r, R::kOrderTypes, 0, 180.00, 150.00, 5.00, 10, 8);
    SetLevel(r, R::kOrderTypes, 2, 74.50, 30.00, 2.25, 8, 4);
    r.SetDouble(R::kDepartmentSales, 200.00);
    r.SetDouble(R::kDepartmentDeductions, 10.00);
    r.SetDouble(R::kDepartmentSales + 8, 54.50);
    // Counters.
    r.SetInt16(R::kDrawerOpenings, 7);
    r.SetInt16(R::kDuplicates, 2);
    r.SetInt16(R::kVoidCount, 4);
    r.SetDouble(R::kVoidTotal, 23.50);
    r.SetDouble(R::kCancelledCount, 3.0);
    r.SetDouble(R::kCancelledTotal, 11.25);
    r.SetInt16(R::kPromotionalItems, 5);
    r.SetDouble(R::kMealValue, 180.00);
    // Deposits.
    r.SetDouble(R::kDeposits, 100.00);
    // A deposit takes 12 bytes, an 8-byte amount and a 4-byte time, so the second one starts at 12
    // and its time at 20.
    r.SetInt32(R::kDeposits + 8, kSampleReadingPeriodStart + 5 * 3600);
    r.SetDouble(R::kDeposits + 12, 50.00);
    r.SetInt32(R::kDeposits + 20, kSampleReadingPeriodStart + 9 * 3600 + 1800);
    r.SetInt16(R::kDepositCount, 2);
    // Deliveries: six numbers, three at 2.50, fees 12.00 of which 4.00 per item.
    for (int32_t n = 0; n < 6; ++n)
        r.SetInt16(static_cast<size_t>(R::kDeliveryNumbers + 2 * n),
                   static_cast<int16_t>(1000 * (n + 1)));
    r.SetInt16(R::kDeliveryNumberCount, 6);
    r.SetInt32(R::kDeliveries, 3);
    r.SetDouble(R::kDeliveryFee, 2.50);
    SetAmountEntry(r, 210, 12.00f);
    // Sales units, training and invoices.
    r.SetInt16(R::kSalesUnits, 5);
    r.SetInt16(R::kSalesUnits + 2 * 3, 12);
    r.SetInt8(R::kTrainingFlag, 1);
    int32_t v = 0;
    // The numbers are not in order, and -999 and -1500 mirror 999 and 1500 while -1200 has no
    // positive twin.
    SetReadingInvoice(r, v++, 1500, 20.00f, 1, 5);
    SetReadingInvoice(r, v++, 1234, 12.50f, 0, 105);
    SetReadingInvoice(r, v++, 1020, 8.00f, 3, -7);
    SetReadingInvoice(r, v++, 1100, 31.00f, 2, 50);
    SetReadingInvoice(r, v++, 999, 5.00f, 0, 110);
    SetReadingInvoice(r, v++, -999, 6.00f, 0, 111);
    SetReadingInvoice(r, v++, -1500, 9.00f, 0, 112);
    SetReadingInvoice(r, v++, -1200, 4.50f, 1, 10001);
    SetReadingInvoice(r, v++, 10001, 16.00f, 5, 10001);
    SetReadingInvoice(r, v++, 1300, 7.00f, -2, 120);
    // Payment transactions: cash, a transfer, member categories 0 and 3, a
    // paid-out to a supplier, a transfer between bills (left out).
    int32_t p = 0;
    SetReadingPayment(r, p++, kSampleModeCash, 25.00f, 4001);
    SetReadingPayment(r, p++, kSampleModeCash, 15.00f, -1);
    // Member categories are stored as 200 + category, so 203 is category 3. Category 0 comes
    // twice, 30.00 + 5.00 = 35.00.
    SetReadingPayment(r, p++, 200, 30.00f, 77);
    SetReadingPayment(r, p++, 203, 12.50f, 78);
    SetReadingPayment(r, p++, 200, 5.00f, 79);
    SetReadingPayment(r, p++, kSampleModePaidOut, 9.99f, 2);
    SetReadingPayment(r, p++, kSampleModeTransfer, 18.00f, 4100);
    SetReadingPayment(r, p++, kSampleModeCard, 80.25f, 4002);
    // The self-worker invoice's taxes.
    r.SetDouble(R::kSelfWorkerTaxes, 1.03);
    r.SetDouble(R::kSelfWorkerTaxes + 8, 2.05);
}

} // namespace

bool BuildReadingFixture(const char* name, ReadingRecord& r, ReadingTotalsRecord& totals) {
    // A null name counts as empty and ends in the unknown case below; building a std::string from
    // a null pointer is undefined.
    const std::string fixture = name != nullptr ? name : "";
    if (fixture == "sections" || fixture == "dispatch") {
        BuildSections(r, totals);
        if (fixture == "sections") {
            // The base reading left one dispatch entry; a count of 0 takes it out of use though
            // its bytes remain.
            r.SetInt32(R::kDispatchCount, 0);
        } else {
            SetDispatch(r, 0, 41, 18.50f, kSampleReadingPeriodStart + 3600 * 11);
            SetDispatch(r, 1, 42, 27.25f, kSampleReadingPeriodStart + 3600 * 13 + 600);
            // Has to follow SetDispatch, which wrote the address for number 42 into this same
            // field of slot 1.
            r.SetText(static_cast<size_t>(R::kDispatch + R::kDispatchSize + R::kDispatchText),
                      R::kDispatchTextSize, "3 [CUTTER] place Verte");
            r.SetInt32(R::kDispatchCount, 2);
        }
        return true;
    }
    if (fixture == "large") {
        // 2,000 items over the 100 divisions (item n of division n), every
        // division sold; the invoices and payments sized so that a reading
        // with every section stays just inside its print job.
        BuildSampleReading(r, totals, true);
        for (int32_t d = 0; d < R::kDivisionSlots; ++d)
            SetDivision(r, d, 20 + d % 7, 150.0 + 2.5 * d);
        r.SetDouble(R::kSubTotal, 18375.00);
        // Set after the fill, which left both counts at the full number of slots; the setters
        // would overwrite them if called later.
        r.SetInt16(R::kInvoiceCount, static_cast<int16_t>(kLargeFixtureInvoices));
        r.SetInt16(R::kPaymentCount, static_cast<int16_t>(kLargeFixturePayments));
        return true;
    }
    // An unknown name leaves both records cleared, so no figures of an earlier fixture remain in
    // them.
    r.Clear();
    totals.Clear();
    return false;
}
