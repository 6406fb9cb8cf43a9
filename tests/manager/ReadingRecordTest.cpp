// The reading record against bytes laid by hand at each offset, the bounds
// of the counts the server sends, and the reading object's buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "manager/Reading.h"
#include "manager/ReadingRecord.h"

namespace {

using R = ReadingRecord;

// Copies the value's bytes in the machine's own order. memcpy is needed because many fields start
// at odd offsets, where a cast pointer would be misaligned. T is named at each call so that the
// field's width decides how many bytes are written, not the literal's type. There is no bounds
// check: offset plus the size of T must stay within the record.
template <typename T> void Put(R& r, size_t offset, T value) {
    std::memcpy(r.Bytes() + offset, &value, sizeof value);
}

// Offsets are plain numbers rather than the record's own constants, so a constant that moves makes
// this test fail instead of moving along with it.
TEST(ReadingRecord, FieldsReadTheirOwnBytes) {
    // The record is over 180,000 bytes long, hence the heap rather than the stack.
    auto r = std::make_unique<R>();
    Put<int8_t>(*r, 4, 1);
    Put<int16_t>(*r, 5, 6);
    Put<int16_t>(*r, 15, 4);
    Put<int16_t>(*r, 17, 12);
    Put<int16_t>(*r, 19, 18);
    // Lists are mostly probed at their last entry, where a wrong start or entry size shows most.
    // Here 21 + 2 * 99 = 219, and the two bytes end at 221, where the division quantities begin.
    Put<int16_t>(*r, 21 + 2 * 99, 7);
    Put<double>(*r, 221 + 8 * 3, 2.5);
    Put<double>(*r, 1021, 1.25);
    Put<double>(*r, 1029, 33.0);
    Put<double>(*r, 1037 + 8 * 99, 44.5);
    Put<double>(*r, 1837, 9.75);
    Put<double>(*r, 1845 + 8 * 4, 3.2);
    Put<int16_t>(*r, 1885 + 2 * 39, 5);
    Put<double>(*r, 1965 + 8 * 39, 12.65);
    Put<double>(*r, 2285 + 8 * 29, 1.5);
    Put<int16_t>(*r, 2525 + 2 * 29, 3);
    Put<double>(*r, 2585, 607.85);
    Put<double>(*r, 2593, 530.0);
    Put<double>(*r, 2601 + 8 * 39, 70.0);
    Put<double>(*r, 2921 + 8 * 39, 7.0);
    // 3323 + 4 * 215 = 4183, so this float ends at 4187, exactly where the delivery fee starts.
    Put<float>(*r, 3323 + 4 * 215, 2.75f);
    Put<double>(*r, 4187, 4.0);
    Put<float>(*r, 4195, 81.5f);
    Put<int16_t>(*r, 4199, 2);
    Put<double>(*r, 4201, 19.0);
    Put<double>(*r, 4209, 3.0);
    Put<double>(*r, 4217, 21.0);
    Put<int32_t>(*r, 4225, 1797246000);
    Put<int32_t>(*r, 4229, 1797296340);
    Put<int16_t>(*r, 4233, 8);
    Put<int16_t>(*r, 4235, 1);
    Put<double>(*r, 4237, 40.0);
    Put<int16_t>(*r, 4245 + 2 * 199, 321);
    Put<int32_t>(*r, 179957, 11);
    Put<int16_t>(*r, 179961, 3);
    Put<double>(*r, 179963, 15230.75);
    Put<int32_t>(*r, 179971, 1797220800);
    Put<double>(*r, 179975 + 8 * 4, 0.5);
    // The four price levels of 32 bytes from 180015 end here: 180015 + 128 = 180143.
    Put<double>(*r, 180143, 5.0);
    Put<int32_t>(*r, 180151, 1797220800);
    Put<int32_t>(*r, 180155, 1797307140);

    EXPECT_EQ(r->GetTrainingFlag(), 1);
    EXPECT_EQ(r->GetPromotionalItems(), 6);
    EXPECT_EQ(r->GetShiftNumber(), 4);
    EXPECT_EQ(r->GetMeals(), 12);
    EXPECT_EQ(r->GetCustomers(), 18);
    EXPECT_EQ(r->GetSalesUnits(99), 7);
    EXPECT_EQ(r->GetDivisionQuantity(3), 2.5);
    EXPECT_EQ(r->GetRentalQuantity(), 1.25);
    EXPECT_EQ(r->GetMealValue(), 33.0);
    EXPECT_EQ(r->GetDivisionAmount(99), 44.5);
    EXPECT_EQ(r->GetRentalAmount(), 9.75);
    EXPECT_EQ(r->GetTaxAmount(4), 3.2);
    EXPECT_EQ(r->GetModeCount(39), 5);
    EXPECT_EQ(r->GetModeAmount(39), 12.65);
    EXPECT_EQ(r->GetDiscountAmount(29), 1.5);
    EXPECT_EQ(r->GetDiscountCount(29), 3);
    EXPECT_EQ(r->GetTotal(), 607.85);
    EXPECT_EQ(r->GetSubTotal(), 530.0);
    EXPECT_EQ(r->GetDepartmentSales(39), 70.0);
    EXPECT_EQ(r->GetDepartmentDeduction(39), 7.0);
    // Exact comparison holds because the getters return stored values without arithmetic, and 2.75
    // has an exact float form.
    EXPECT_EQ(r->GetAmountTableEntry(215), 2.75f);
    EXPECT_EQ(r->GetDeliveryFee(), 4.0);
    EXPECT_EQ(r->GetOpenedTables(), 81.5f);
    EXPECT_EQ(r->GetVoidCount(), 2);
    EXPECT_EQ(r->GetVoidTotal(), 19.0);
    EXPECT_EQ(r->GetCancelledCount(), 3.0);
    EXPECT_EQ(r->GetCancelledTotal(), 21.0);
    EXPECT_EQ(r->GetFirstOrder(), 1797246000);
    EXPECT_EQ(r->GetLastOrder(), 1797296340);
    EXPECT_EQ(r->GetDrawerOpenings(), 8);
    EXPECT_EQ(r->GetDuplicates(), 1);
    EXPECT_EQ(r->GetSalesWithoutContribution(), 40.0);
    EXPECT_EQ(r->GetDeliveryNumber(199), 321);
    EXPECT_EQ(r->GetDeliveries(), 11);
    EXPECT_EQ(r->GetClosedShifts(), 3);
    EXPECT_EQ(r->GetCumulativeTotal(), 15230.75);
    EXPECT_EQ(r->GetEndOfDayTime(), 1797220800);
    EXPECT_EQ(r->GetSelfWorkerTax(4), 0.5);
    EXPECT_EQ(r->GetDiscountWithoutContribution(), 5.0);
    EXPECT_EQ(r->GetPeriodStart(), 1797220800);
    EXPECT_EQ(r->GetPeriodEnd(), 1797307140);
    // An index outside a list reads nothing of its neighbour.
    EXPECT_EQ(r->GetSalesUnits(100), 0);
    // Unchecked, index -1 would read the eight bytes at 1957, which belong to mode counts 36 to
    // 39, and the last of those was set to 5 above.
    EXPECT_EQ(r->GetModeAmount(-1), 0.0);
}

// Entries are packed without padding, so each is filled field by field at its own offset. Using
// the last entry multiplies an error in the entry size: one byte too many per item would be 1999
// bytes off.
TEST(ReadingRecord, EntriesOfTheLists) {
    auto r = std::make_unique<R>();
    // 4647 + 12 * 1999 = 28635; the entry's 12 bytes end at 28647, where the item count is stored.
    const size_t item = 4647 + 12 * 1999;
    // Above 32767, so a getter that read the number as signed would return -536.
    Put<uint16_t>(*r, item, 65000);
    Put<float>(*r, item + 2, 9.5f);
    Put<float>(*r, item + 6, 2.0f);
    Put<int8_t>(*r, item + 10, 1);
    Put<int8_t>(*r, item + 11, -1);
    const size_t payment = 28649 + 9 * 999;
    // Above 127, to prove that the mode is read as an unsigned byte.
    Put<uint8_t>(*r, payment, 239);
    Put<float>(*r, payment + 1, 25.5f);
    Put<int32_t>(*r, payment + 5, -1);
    const size_t invoice = 37651 + 11 * 1999;
    Put<int32_t>(*r, invoice, -1004);
    Put<float>(*r, invoice + 4, 12.0f);
    Put<int8_t>(*r, invoice + 8, 5);
    Put<int16_t>(*r, invoice + 9, 10005);
    const size_t deposit = 59653 + 12 * 199;
    Put<double>(*r, deposit, 150.0);
    Put<int32_t>(*r, deposit + 8, 1797250000);
    const size_t level = 180015 + 32 * 3;
    Put<double>(*r, level, 100.0);
    Put<double>(*r, level + 8, 20.0);
    Put<double>(*r, level + 16, 3.0);
    Put<int32_t>(*r, level + 24, 7);
    Put<int32_t>(*r, level + 28, 6);
    // Order types use the same 32-byte layout as price levels, with the meals at byte 28.
    Put<int32_t>(*r, 180159 + 32 * 5 + 28, 9);
    const size_t dispatch = 131953 + 640 * 74;
    // Stored negative on purpose: the getter returns the magnitude, 42.
    Put<int16_t>(*r, dispatch + 102, -42);
    Put<float>(*r, dispatch + 112, 22.5f);
    // Fifteen bytes are the fourteen characters and their terminator.
    std::memcpy(r->Bytes() + dispatch + 145, "12 rue du Port", 15);
    Put<int32_t>(*r, dispatch + 632, 1797260000);

    const ReadingItemEntry i = r->GetItem(1999);
    EXPECT_EQ(i.numberPlusOne, 65000);
    EXPECT_EQ(i.amount, 9.5f);
    EXPECT_EQ(i.quantity, 2.0f);
    EXPECT_EQ(i.feeFlag, 1);
    EXPECT_EQ(i.popupFlag, -1);
    const ReadingPaymentEntry p = r->GetPayment(999);
    EXPECT_EQ(p.mode, 239);
    EXPECT_EQ(p.amount, 25.5f);
    EXPECT_EQ(p.reference, -1);
    const ReadingInvoiceEntry v = r->GetInvoice(1999);
    EXPECT_EQ(v.invoice, -1004);
    EXPECT_EQ(v.amount, 12.0f);
    EXPECT_EQ(v.orderType, 5);
    EXPECT_EQ(v.table, 10005);
    const ReadingDepositEntry d = r->GetDeposit(199);
    EXPECT_EQ(d.amount, 150.0);
    EXPECT_EQ(d.time, 1797250000);
    const ReadingLevelFigures f = r->GetPriceLevel(3);
    EXPECT_EQ(f.sales, 100.0);
    EXPECT_EQ(f.mealValue, 20.0);
    EXPECT_EQ(f.discounts, 3.0);
    EXPECT_EQ(f.customers, 7);
    EXPECT_EQ(f.meals, 6);
    EXPECT_EQ(r->GetOrderType(5).meals, 9);
    EXPECT_EQ(r->GetDispatchNumber(74), 42);
    EXPECT_EQ(r->GetDispatchAmount(74), 22.5f);
    EXPECT_STREQ(r->GetDispatchText(74), "12 rue du Port");
    EXPECT_EQ(r->GetDispatchTime(74), 1797260000);
    // Past the last entry of a list: an empty entry, not the next field.
    EXPECT_EQ(r->GetItem(2000).numberPlusOne, 0);
    EXPECT_EQ(r->GetPayment(1000).mode, 0);
    // Past the end the text is still a readable empty string, so callers can use it without a null
    // check.
    EXPECT_EQ(r->GetDispatchText(75)[0], 0);
    EXPECT_EQ(r->GetPriceLevel(4).sales, 0.0);
}

// A count below zero reads as 0 and one above the capacity reads as the capacity, so a loop up to
// the count never leaves its list.
TEST(ReadingRecord, CountsFromTheServerStayWithinTheirLists) {
    const struct {
        const char* what;
        size_t offset;
        bool wide; // int32 instead of int16
        // A pointer to the getter lets one loop check every list.
        int32_t (R::*count)() const;
        int32_t capacity;
    } lists[] = {
        {"delivery numbers", 4645, false, &R::GetDeliveryNumberCount, 200},
        {"items", 28647, false, &R::GetItemCount, 2000},
        {"payments", 37649, false, &R::GetPaymentCount, 1000},
        {"invoices", 59651, false, &R::GetInvoiceCount, 2000},
        {"deposits", 62053, false, &R::GetDepositCount, 200},
        {"pre-authorisations", 74063, false, &R::GetPreAuthCount, 200},
        {"dispatch", 179953, true, &R::GetDispatchCount, 75},
    };
    auto r = std::make_unique<R>();
    for (const auto& list : lists) {
        SCOPED_TRACE(list.what);
        // For the items, 2001 must read as 2000. 32767 is the largest value an int16 count can
        // carry.
        const struct {
            int32_t sent;
            int32_t read;
        } values[] = {{-5, 0},
                      {0, 0},
                      {1, 1},
                      {list.capacity, list.capacity},
                      {list.capacity + 1, list.capacity},
                      {32767, list.capacity}};
        for (const auto& v : values) {
            // The width must match the field. An int16 written over the dispatch count would leave
            // the upper half of the previous -5 in place, while an int32 written over a narrow
            // count would spill into the two bytes after it.
            if (list.wide)
                Put<int32_t>(*r, list.offset, v.sent);
            else
                Put<int16_t>(*r, list.offset, static_cast<int16_t>(v.sent));
            EXPECT_EQ(((*r).*list.count)(), v.read) << v.sent;
        }
    }
    // A huge int32 dispatch count too.
    Put<int32_t>(*r, 179953, 2000000000);
    // This value needs all 32 bits: its low 16 bits alone are negative as an int16 and would give
    // 0.
    EXPECT_EQ(r->GetDispatchCount(), 75);
}

TEST(ReadingRecord, DispatchTextWithoutTerminatorEndsBeforeTheTime) {
    auto r = std::make_unique<R>();
    const size_t entry = 131953;
    // Fills the rest of the entry, time included, so no zero byte inside it can end the text.
    std::memset(r->Bytes() + entry + 145, 'x', 640 - 145);
    const std::string text = r->GetDispatchText(0);
    // The text starts at byte 145 and the time at 632, which leaves 487 characters.
    EXPECT_EQ(text.size(), 632u - 145u);
    EXPECT_EQ(text.find_first_not_of('x'), std::string::npos);
}

TEST(ReadingRecord, TotalsAndTheObjectsBuffers) {
    ReadingTotalsRecord totals;
    for (int32_t k = 0; k < 7; ++k) {
        // Gives 1.5, 3.0 and so on up to 10.5 in slot 6, all exact in binary.
        const double v = 1.5 * (k + 1);
        std::memcpy(totals.Bytes() + 8 * k, &v, 8);
    }
    EXPECT_EQ(totals.GetTotal(0), 1.5);
    EXPECT_EQ(totals.GetTotal(6), 10.5);
    // Slot 7 is one past the last total and reads as 0.
    EXPECT_EQ(totals.GetTotal(7), 0.0);

    auto reading = std::make_unique<CReading>();
    // The buffer's allocation can fail, so the test stops here rather than read through a missing
    // record.
    ASSERT_TRUE(reading->HasReadingBuffer());
    ASSERT_NE(reading->GetStatTable(), nullptr);
    const uint8_t* bytes = reading->GetReadingRecord()->Bytes();
    // Counting gives one failure with a total instead of one for each wrong byte.
    size_t nonZero = 0;
    for (int32_t i = 0; i < R::kSize; ++i)
        nonZero += bytes[i] != 0;
    for (int32_t i = 0; i < CReading::kStatTableSize; ++i)
        nonZero += reading->GetStatTable()[i] != 0;
    EXPECT_EQ(nonZero, 0u);
}

} // namespace
