/*
 * Fills the time slot block and the big reading with fixed figures at computed byte offsets. Both
 * builders clear their whole target first, so only non-zero figures need to be written. Totals are
 * not summed by the code but written beside the values they cover, so a changed value needs its
 * total changed too. The group ids set in the time slots are the row numbers used for the hourly
 * figures.
 */
#include "sampledata/SampleStatistics.h"

#include "manager/StatisticsRecords.h"
#include "sampledata/SampleStaff.h"

#include <cstring>

namespace {

// The block holds three columns: starts from byte 0, ends from 400, ids from 800. Slot 3 uses
// bytes 6, 406 and 803. The slot must stay below 200, or one column runs into the next. Times are
// minutes since midnight, so 9:05 is 545.
void SetSlot(uint8_t (&block)[kSampleTimeSlotBlockSize], int32_t slot, int16_t start, int16_t end,
             int8_t id) {
    std::memcpy(block + 2 * slot, &start, 2);
    std::memcpy(block + 400 + 2 * slot, &end, 2);
    block[800 + slot] = static_cast<uint8_t>(id);
}

// block is a byte offset in the record, while row and v count doubles of 8 bytes.
void SetValue(CByteRecord<180355>& r, int32_t block, int32_t row, int32_t v, double value) {
    r.SetDouble(static_cast<size_t>(block + (row * BigReadingRecord::kValues + v) * 8), value);
}

// The totals sit in the row straight after the last data row.
void SetTotal(CByteRecord<180355>& r, int32_t block, int32_t v, double value) {
    SetValue(r, block, BigReadingRecord::kRows, v, value);
}

} // namespace

void BuildSampleTimeSlots(uint8_t (&block)[kSampleTimeSlotBlockSize]) {
    std::memset(block, 0, sizeof block);
    SetSlot(block, 0, 9 * 60 + 5, 11 * 60, 0);
    SetSlot(block, 1, 11 * 60, 12 * 60, 1);
    SetSlot(block, 2, 12 * 60, 13 * 60, 1);
    SetSlot(block, 3, 13 * 60, 14 * 60, 1);
    // The number of slots set above, kept in the block's last byte.
    block[1000] = 4;
}

void BuildSampleBigReading(CByteRecord<180355>& r) {
    r.Clear();
    using B = BigReadingRecord;
    const double marieTotal = kSampleStatMarieFood + kSampleStatMarieDrinks;
    SetValue(r, B::kSalesPerEmployee, kSampleWaiter, 0, kSampleStatMarieFood);
    SetValue(r, B::kSalesPerEmployee, kSampleWaiter, 1, kSampleStatMarieDrinks);
    SetValue(r, B::kSalesPerEmployee, kSampleWaiter, 8, marieTotal);
    // This employee's column 8 stays zero, but the totals row counts the 0.01: 165.75 + 0.01 =
    // 165.76.
    SetValue(r, B::kSalesPerEmployee, kSampleWaiterWithPassword, 3, 0.01);
    SetTotal(r, B::kSalesPerEmployee, 0, kSampleStatMarieFood);
    SetTotal(r, B::kSalesPerEmployee, 1, kSampleStatMarieDrinks);
    SetTotal(r, B::kSalesPerEmployee, 3, 0.01);
    SetTotal(r, B::kSalesPerEmployee, 8, marieTotal + 0.01);

    SetValue(r, B::kUnitsPerEmployee, kSampleWaiter, 0, 7.0);
    SetValue(r, B::kUnitsPerEmployee, kSampleWaiter, 1, 12.5);
    SetValue(r, B::kUnitsPerEmployee, kSampleWaiter, 8, 19.5);
    SetTotal(r, B::kUnitsPerEmployee, 0, 7.0);
    SetTotal(r, B::kUnitsPerEmployee, 1, 12.5);
    SetTotal(r, B::kUnitsPerEmployee, 8, 19.5);

    // The 11:00 - 14:00 group: units, averages, seats, sales, worked time,
    // payroll, an unread value 7 and the balance.
    const double hour[9] = {42.0, 23.81, 30.0, 33.33, kSampleStatHourSales, 12.5,
                            kSampleStatHourPayroll, 77.0, 750.00};
    // Only group 1 has figures, so the totals row repeats them. They agree with each other: 1000 /
    // 42 is 23.81, 1000 / 30 is 33.33, and 1000 - 250 is 750.
    for (int32_t v = 0; v < 9; ++v) {
        SetValue(r, B::kHourlyActivity, 1, v, hour[v]);
        SetTotal(r, B::kHourlyActivity, v, hour[v]);
    }
    // 30 + 12 = 42, the same units as the first hourly activity value.
    SetValue(r, B::kHourlyUnits, 1, 0, 30.0);
    SetValue(r, B::kHourlyUnits, 1, 1, 12.0);
    SetValue(r, B::kHourlyUnits, 1, 8, 42.0);
    SetTotal(r, B::kHourlyUnits, 0, 30.0);
    SetTotal(r, B::kHourlyUnits, 1, 12.0);
    SetTotal(r, B::kHourlyUnits, 8, 42.0);
    r.SetInt32(B::kStatus, 1);
}
