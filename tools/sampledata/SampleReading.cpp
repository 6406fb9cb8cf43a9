#include "sampledata/SampleReading.h"

#include "sampledata/SampleBilling.h"

#include <cstdio>

namespace {

using R = ReadingRecord;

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

    const int32_t items = large ? R::kItemSlots : 3;
    const int32_t payments = large ? R::kPaymentSlots : 2;
    const int32_t invoices = large ? R::kInvoiceSlots : 2;
    const int32_t dispatch = large ? R::kDispatchSlots : 1;
    for (int32_t i = 0; i < items; ++i) {
        const size_t at = static_cast<size_t>(R::kItems + ReadingItemEntry::kSize * i);
        r.SetUInt16(at, static_cast<uint16_t>(1 + i % 100));
        r.SetFloat(at + 2, 4.5f * static_cast<float>(1 + i % 7));
        r.SetFloat(at + 6, static_cast<float>(1 + i % 3));
    }
    r.SetInt16(R::kItemCount, static_cast<int16_t>(items));
    for (int32_t i = 0; i < payments; ++i) {
        const size_t at = static_cast<size_t>(R::kPayments + ReadingPaymentEntry::kSize * i);
        r.SetUInt8(at, static_cast<uint8_t>(i % 2 == 0 ? kSampleModeCash : kSampleModeCard));
        r.SetFloat(at + 1, 25.0f + static_cast<float>(i % 50));
        r.SetInt32(at + 5, 1000 + i);
    }
    r.SetInt16(R::kPaymentCount, static_cast<int16_t>(payments));
    for (int32_t i = 0; i < invoices; ++i) {
        const size_t at = static_cast<size_t>(R::kInvoices + ReadingInvoiceEntry::kSize * i);
        r.SetInt32(at, 5000 + i);
        r.SetFloat(at + 4, 30.0f + static_cast<float>(i % 40));
        r.SetInt8(at + 8, 0);
        r.SetInt16(at + 9, static_cast<int16_t>(100 + 1 + i % 30));
    }
    r.SetInt16(R::kInvoiceCount, static_cast<int16_t>(invoices));
    for (int32_t i = 0; i < dispatch; ++i)
        SetDispatch(r, i, static_cast<int16_t>(1 + i), 22.5f,
                    kSampleReadingPeriodStart + 3600 * 12);
    r.SetInt32(R::kDispatchCount, dispatch);
    r.SetInt32(R::kDeliveries, dispatch);
}
