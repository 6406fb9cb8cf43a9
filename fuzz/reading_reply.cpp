// Fuzzes the "READING" reply: any 180,463 bytes laid over the reading record
// and the totals block that follows it, then every accessor over every entry
// its count allows and one past each list, the dispatch texts as markup
// makes them safe, and the totals.
#include "manager/ReadingRecord.h"
#include "printing/PrintMarkup.h"

#include <cstdint>
#include <cstring>
#include <memory>

// Each input is judged on its own: the two static records are reset, filled from the input and
// then read through their accessors. There is no expected value to compare with, so a failure
// shows only as a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto reading = std::make_unique<ReadingRecord>();
    static ReadingTotalsRecord totals;
    // Both records outlive the call and a short input overwrites only their beginning, so without
    // the reset bytes of an earlier input would remain and a failure could not be repeated from
    // its own input.
    reading->Clear();
    totals.Clear();
    // An input shorter than the record is copied whole and leaves the totals as reset; a longer
    // one spills into the totals, and what is left after both is ignored.
    const size_t recordPart =
        size < static_cast<size_t>(ReadingRecord::kSize) ? size : ReadingRecord::kSize;
    std::memcpy(reading->Bytes(), data, recordPart);
    if (size > recordPart) {
        const size_t rest = size - recordPart;
        std::memcpy(totals.Bytes(), data + recordPart,
                    rest < static_cast<size_t>(ReadingTotalsRecord::kSize)
                        ? rest
                        : ReadingTotalsRecord::kSize);
    }
    const ReadingRecord& r = *reading;
    // Volatile keeps the optimiser from dropping the reads. The sum itself means nothing and may
    // become NaN.
    volatile double sink = 0;
    for (int32_t k = -1; k <= ReadingTotalsRecord::kTotals; ++k)
        sink = sink + totals.GetTotal(k);
    sink = sink + r.GetTrainingFlag() + r.GetPromotionalItems() + r.GetShiftNumber() +
           r.GetMeals() + r.GetCustomers() + r.GetRentalQuantity() + r.GetMealValue() +
           r.GetRentalAmount() + r.GetTotal() + r.GetSubTotal() + r.GetDeliveryFee() +
           r.GetOpenedTables() + r.GetVoidCount() + r.GetVoidTotal() + r.GetCancelledCount() +
           r.GetCancelledTotal() + r.GetFirstOrder() + r.GetLastOrder() + r.GetDrawerOpenings() +
           r.GetDuplicates() + r.GetSalesWithoutContribution() + r.GetDeliveries() +
           r.GetClosedShifts() + r.GetCumulativeTotal() + r.GetEndOfDayTime() +
           r.GetDiscountWithoutContribution() + r.GetPeriodStart() + r.GetPeriodEnd();
    // One index runs through all these tables, so the accessors must accept positions outside
    // their own table, -1 and kAmountSlots included.
    for (int32_t i = -1; i <= ReadingRecord::kAmountSlots; ++i) {
        sink = sink + r.GetSalesUnits(i) + r.GetDivisionQuantity(i) + r.GetDivisionAmount(i) +
               r.GetTaxAmount(i) + r.GetModeCount(i) + r.GetModeAmount(i) + r.GetDiscountAmount(i) +
               r.GetDiscountCount(i) + r.GetDepartmentSales(i) + r.GetDepartmentDeduction(i) +
               r.GetAmountTableEntry(i) + r.GetSelfWorkerTax(i) + r.GetPriceLevel(i).sales +
               r.GetOrderType(i).meals;
    }
    // The bound comes from the reply itself. A count of 0 still asks for entries -1 and 0.
    for (int32_t i = -1; i <= r.GetDeliveryNumberCount(); ++i)
        sink = sink + r.GetDeliveryNumber(i);
    for (int32_t i = -1; i <= r.GetItemCount(); ++i) {
        const ReadingItemEntry e = r.GetItem(i);
        sink = sink + e.numberPlusOne + e.amount + e.quantity + e.feeFlag + e.popupFlag;
    }
    for (int32_t i = -1; i <= r.GetPaymentCount(); ++i) {
        const ReadingPaymentEntry e = r.GetPayment(i);
        sink = sink + e.mode + e.amount + e.reference;
    }
    for (int32_t i = -1; i <= r.GetInvoiceCount(); ++i) {
        const ReadingInvoiceEntry e = r.GetInvoice(i);
        sink = sink + e.invoice + e.amount + e.orderType + e.table;
    }
    for (int32_t i = -1; i <= r.GetDepositCount(); ++i) {
        const ReadingDepositEntry e = r.GetDeposit(i);
        sink = sink + e.amount + e.time;
    }
    // These entries are reached by a raw pointer, so only existing ones may be touched. Reading
    // the last byte of the last entry proves the whole list lies in the record: with 3 entries
    // that is byte 3 * kPreAuthSize - 1. The test for a positive count keeps preAuths - 1 from
    // turning into a huge size_t.
    const int32_t preAuths = r.GetPreAuthCount();
    if (preAuths > 0) {
        const uint8_t* last =
            r.GetPreAuths() + static_cast<size_t>(preAuths - 1) * ReadingRecord::kPreAuthSize;
        sink = sink + last[ReadingRecord::kPreAuthSize - 1];
    }
    for (int32_t i = -1; i <= r.GetDispatchCount(); ++i) {
        const char* text = r.GetDispatchText(i);
        sink = sink + r.GetDispatchNumber(i) + r.GetDispatchAmount(i) + r.GetDispatchTime(i) +
               static_cast<double>(std::strlen(PrintSafeText(text, 500)));
    }
    (void)sink;
    return 0;
}
