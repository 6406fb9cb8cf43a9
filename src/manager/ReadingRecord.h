/*
 * Gives typed access to two fixed-size byte images, adding accessors but no data of their own to
 * CByteRecord. Single values are read straight from a constant offset. Indexed values go through
 * At, which turns an index into base plus step times index, and list counts pass through Bounded,
 * so a caller takes a count and then asks for one entry at a time. The entry structs are the
 * unpacked form of what the lists hold, and their kSize is the step inside the record. Offsets,
 * steps and capacities depend on each other and must be changed together, within the asserted
 * total size.
 */
#pragma once
// The reading of sales as "READING" returns it: the reading record and the
// totals block that follows it. Every count of a list comes from the server
// and is bounded to the list's capacity by its accessor, so no entry is ever
// read outside its list.
#include "link/ByteRecord.h"

#include <cstdint>

// One item or popup sold, or a per-item delivery fee.
struct ReadingItemEntry {
    // Distance in bytes from one entry to the next in the record. The struct itself takes 20 bytes
    // for its five 4-byte members, so the record must not be cast to an array of it; entries are
    // unpacked one at a time.
    static constexpr int32_t kSize = 12;
    int32_t numberPlusOne; // 0 = empty
    float amount;
    float quantity;
    int32_t feeFlag;
    int32_t popupFlag;
};

struct ReadingPaymentEntry {
    // Three 4-byte members make 12 bytes in memory against 9 in the record, so not every value is
    // stored at the width of its member.
    static constexpr int32_t kSize = 9;
    int32_t mode; // 0..39, or 200 + c for member category c
    float amount;
    int32_t reference;
};

struct ReadingInvoiceEntry {
    // The record packs into 11 bytes what takes 16 in memory; a loop over raw bytes must step by
    // kSize, not by sizeof.
    static constexpr int32_t kSize = 11;
    int32_t invoice;
    float amount;
    int32_t orderType;
    int32_t table;
};

struct ReadingDepositEntry {
    // Eight bytes of amount and four of time, without the padding a compiler usually adds after
    // the time to align the double.
    static constexpr int32_t kSize = 12;
    double amount;
    int32_t time;
};

struct ReadingLevelFigures {
    // One block layout serves both price levels and order types. Four price levels take 4 x 32 =
    // 128 bytes, from 180015 to 180143, where the next field starts.
    static constexpr int32_t kSize = 32;
    double sales;
    double mealValue;
    double discounts;
    int32_t customers;
    int32_t meals;
};

class ReadingRecord : public CByteRecord<180355> {
public:
    // Byte offsets from the start of the record. Fields are packed: kSalesUnits at 21 plus 100
    // entries of 2 bytes gives 221, which is kDivisionQuantities. Many offsets are odd, so a value
    // must be read through the getters and not through a typed pointer into the bytes.
    static constexpr int32_t kTrainingFlag = 4;
    static constexpr int32_t kPromotionalItems = 5;
    static constexpr int32_t kShiftNumber = 15;
    static constexpr int32_t kMeals = 17;
    static constexpr int32_t kCustomers = 19;
    static constexpr int32_t kSalesUnits = 21; // int16[100]
    static constexpr int32_t kDivisionQuantities = 221;
    static constexpr int32_t kRentalQuantity = 1021;
    static constexpr int32_t kMealValue = 1029;
    static constexpr int32_t kDivisionAmounts = 1037;
    static constexpr int32_t kRentalAmount = 1837;
    static constexpr int32_t kTaxAmounts = 1845;
    static constexpr int32_t kModeCounts = 1885;
    static constexpr int32_t kModeAmounts = 1965;
    static constexpr int32_t kDiscountAmounts = 2285;
    static constexpr int32_t kDiscountCounts = 2525;
    static constexpr int32_t kTotal = 2585;
    static constexpr int32_t kSubTotal = 2593;
    static constexpr int32_t kDepartmentSales = 2601;
    static constexpr int32_t kDepartmentDeductions = 2921;
    // The table takes 216 x 4 = 864 bytes and ends at 4187, where kDeliveryFee starts. The
    // department deductions end at 2921 + 320 = 3241, so the 82 bytes before this table have no
    // accessor.
    static constexpr int32_t kAmountTable = 3323; // float32[216]
    static constexpr int32_t kDeliveryFee = 4187;
    static constexpr int32_t kOpenedTables = 4195;
    static constexpr int32_t kVoidCount = 4199;
    static constexpr int32_t kVoidTotal = 4201;
    // Eight bytes wide, unlike the 2-byte kVoidCount, because this count is read as a double; the
    // next field therefore starts at 4217.
    static constexpr int32_t kCancelledCount = 4209;
    static constexpr int32_t kCancelledTotal = 4217;
    static constexpr int32_t kFirstOrder = 4225;
    static constexpr int32_t kLastOrder = 4229;
    static constexpr int32_t kDrawerOpenings = 4233;
    static constexpr int32_t kDuplicates = 4235;
    static constexpr int32_t kSalesWithoutContribution = 4237;
    static constexpr int32_t kDeliveryNumbers = 4245;
    static constexpr int32_t kDeliveryNumberCount = 4645;
    // A list with a stored count keeps that count right behind its last slot, used or not: 4647 +
    // 2000 x 12 = 28647, which is kItemCount.
    static constexpr int32_t kItems = 4647;
    static constexpr int32_t kItemCount = 28647;
    static constexpr int32_t kPayments = 28649;
    static constexpr int32_t kPaymentCount = 37649;
    static constexpr int32_t kInvoices = 37651;
    static constexpr int32_t kInvoiceCount = 59651;
    static constexpr int32_t kDeposits = 59653;
    static constexpr int32_t kDepositCount = 62053;
    static constexpr int32_t kPreAuths = 62063;
    static constexpr int32_t kPreAuthSize = 60;
    static constexpr int32_t kPreAuthCount = 74063;
    static constexpr int32_t kDispatch = 131953;
    static constexpr int32_t kDispatchSize = 640;
    static constexpr int32_t kDispatchCount = 179953;
    static constexpr int32_t kDeliveries = 179957;
    static constexpr int32_t kClosedShifts = 179961;
    static constexpr int32_t kCumulativeTotal = 179963;
    static constexpr int32_t kEndOfDayTime = 179971;
    static constexpr int32_t kSelfWorkerTaxes = 179975;
    static constexpr int32_t kPriceLevels = 180015;
    static constexpr int32_t kDiscountWithoutContribution = 180143;
    static constexpr int32_t kPeriodStart = 180151;
    static constexpr int32_t kPeriodEnd = 180155;
    static constexpr int32_t kOrderTypes = 180159;

    // Capacities of the lists.
    static constexpr int32_t kSalesUnitSlots = 100;
    static constexpr int32_t kDivisionSlots = 100;
    static constexpr int32_t kTaxSlots = 5;
    static constexpr int32_t kModeSlots = 40;
    static constexpr int32_t kDiscountSlots = 30;
    static constexpr int32_t kDepartmentSlots = 40;
    static constexpr int32_t kAmountSlots = 216;
    static constexpr int32_t kDeliveryNumberSlots = 200;
    // Raising a capacity without moving the offsets would let an index run into the list's own
    // count: item 2000 would start at 28647, on kItemCount.
    static constexpr int32_t kItemSlots = 2000;
    static constexpr int32_t kPaymentSlots = 1000;
    static constexpr int32_t kInvoiceSlots = 2000;
    static constexpr int32_t kDepositSlots = 200;
    static constexpr int32_t kPreAuthSlots = 200;
    static constexpr int32_t kDispatchSlots = 75;
    static constexpr int32_t kPriceLevelSlots = 4;
    static constexpr int32_t kOrderTypeSlots = 6;
    // A dispatch entry's text runs from byte 145 up to its time at 632.
    static constexpr int32_t kDispatchText = 145;
    static constexpr int32_t kDispatchTextSize = 632 - 145;

    int32_t GetTrainingFlag() const { return GetInt8(kTrainingFlag); }
    int32_t GetPromotionalItems() const { return GetInt16(kPromotionalItems); }
    int32_t GetShiftNumber() const { return GetInt16(kShiftNumber); }
    int32_t GetMeals() const { return GetInt16(kMeals); }
    int32_t GetCustomers() const { return GetInt16(kCustomers); }
    int32_t GetSalesUnits(int32_t k) const {
        return GetInt16(At(kSalesUnits, 2, k, kSalesUnitSlots));
    }
    double GetDivisionQuantity(int32_t d) const {
        return GetDouble(At(kDivisionQuantities, 8, d, kDivisionSlots));
    }
    double GetRentalQuantity() const { return GetDouble(kRentalQuantity); }
    double GetMealValue() const { return GetDouble(kMealValue); }
    double GetDivisionAmount(int32_t d) const {
        return GetDouble(At(kDivisionAmounts, 8, d, kDivisionSlots));
    }
    double GetRentalAmount() const { return GetDouble(kRentalAmount); }
    double GetTaxAmount(int32_t t) const { return GetDouble(At(kTaxAmounts, 8, t, kTaxSlots)); }
    int32_t GetModeCount(int32_t m) const { return GetInt16(At(kModeCounts, 2, m, kModeSlots)); }
    double GetModeAmount(int32_t m) const { return GetDouble(At(kModeAmounts, 8, m, kModeSlots)); }
    double GetDiscountAmount(int32_t k) const {
        return GetDouble(At(kDiscountAmounts, 8, k, kDiscountSlots));
    }
    int32_t GetDiscountCount(int32_t k) const {
        return GetInt16(At(kDiscountCounts, 2, k, kDiscountSlots));
    }
    double GetTotal() const { return GetDouble(kTotal); }
    double GetSubTotal() const { return GetDouble(kSubTotal); }
    double GetDepartmentSales(int32_t p) const {
        return GetDouble(At(kDepartmentSales, 8, p, kDepartmentSlots));
    }
    double GetDepartmentDeduction(int32_t p) const {
        return GetDouble(At(kDepartmentDeductions, 8, p, kDepartmentSlots));
    }
    float GetAmountTableEntry(int32_t i) const {
        return GetFloat(At(kAmountTable, 4, i, kAmountSlots));
    }
    double GetDeliveryFee() const { return GetDouble(kDeliveryFee); }
    float GetOpenedTables() const { return GetFloat(kOpenedTables); }
    int32_t GetVoidCount() const { return GetInt16(kVoidCount); }
    double GetVoidTotal() const { return GetDouble(kVoidTotal); }
    double GetCancelledCount() const { return GetDouble(kCancelledCount); }
    double GetCancelledTotal() const { return GetDouble(kCancelledTotal); }
    int32_t GetFirstOrder() const { return GetInt32(kFirstOrder); }
    int32_t GetLastOrder() const { return GetInt32(kLastOrder); }
    int32_t GetDrawerOpenings() const { return GetInt16(kDrawerOpenings); }
    int32_t GetDuplicates() const { return GetInt16(kDuplicates); }
    double GetSalesWithoutContribution() const { return GetDouble(kSalesWithoutContribution); }
    int32_t GetDeliveryNumberCount() const {
        return Bounded(GetInt16(kDeliveryNumberCount), kDeliveryNumberSlots);
    }
    int32_t GetDeliveryNumber(int32_t i) const {
        return GetInt16(At(kDeliveryNumbers, 2, i, kDeliveryNumberSlots));
    }
    int32_t GetItemCount() const { return Bounded(GetInt16(kItemCount), kItemSlots); }
    ReadingItemEntry GetItem(int32_t i) const;
    int32_t GetPaymentCount() const { return Bounded(GetInt16(kPaymentCount), kPaymentSlots); }
    ReadingPaymentEntry GetPayment(int32_t i) const;
    int32_t GetInvoiceCount() const { return Bounded(GetInt16(kInvoiceCount), kInvoiceSlots); }
    ReadingInvoiceEntry GetInvoice(int32_t i) const;
    int32_t GetDepositCount() const { return Bounded(GetInt16(kDepositCount), kDepositSlots); }
    ReadingDepositEntry GetDeposit(int32_t i) const;
    int32_t GetPreAuthCount() const { return Bounded(GetInt16(kPreAuthCount), kPreAuthSlots); }
    // The incomplete pre-authorisation records, kPreAuthSize bytes each.
    const uint8_t* GetPreAuths() const { return Bytes() + kPreAuths; }
    // The only list count read as 32 bits; its four bytes end at 179957, where kDeliveries begins.
    int32_t GetDispatchCount() const { return Bounded(GetInt32(kDispatchCount), kDispatchSlots); }
    // The number is stored negated, so a stored -12 comes back as 12. For an index outside the
    // list, 102 is added to an offset already past the record, which still reads 0.
    int32_t GetDispatchNumber(int32_t i) const {
        return -GetInt16(At(kDispatch, kDispatchSize, i, kDispatchSlots) + 102);
    }
    float GetDispatchAmount(int32_t i) const {
        return GetFloat(At(kDispatch, kDispatchSize, i, kDispatchSlots) + 112);
    }
    // The entry's text, read within its bytes 145..631 even when the server
    // left no terminator; a scratch buffer.
    const char* GetDispatchText(int32_t i) const;
    int32_t GetDispatchTime(int32_t i) const {
        return GetInt32(At(kDispatch, kDispatchSize, i, kDispatchSlots) + 632);
    }
    int32_t GetDeliveries() const { return GetInt32(kDeliveries); }
    int32_t GetClosedShifts() const { return GetInt16(kClosedShifts); }
    double GetCumulativeTotal() const { return GetDouble(kCumulativeTotal); }
    int32_t GetEndOfDayTime() const { return GetInt32(kEndOfDayTime); }
    double GetSelfWorkerTax(int32_t t) const {
        return GetDouble(At(kSelfWorkerTaxes, 8, t, kTaxSlots));
    }
    ReadingLevelFigures GetPriceLevel(int32_t level) const {
        return Level(At(kPriceLevels, ReadingLevelFigures::kSize, level, kPriceLevelSlots));
    }
    double GetDiscountWithoutContribution() const {
        return GetDouble(kDiscountWithoutContribution);
    }
    int32_t GetPeriodStart() const { return GetInt32(kPeriodStart); }
    int32_t GetPeriodEnd() const { return GetInt32(kPeriodEnd); }
    // Type 5, the last, starts at 180159 + 5 x 32 = 180319 and ends at 180351, four bytes before
    // the end of the record.
    ReadingLevelFigures GetOrderType(int32_t type) const {
        return Level(At(kOrderTypes, ReadingLevelFigures::kSize, type, kOrderTypeSlots));
    }

    // Clamps a count taken from the record to 0..capacity: -1 gives 0, and 2500 against 2000 slots
    // gives 2000. Loops up to the result need no check of their own.
    static int32_t Bounded(int32_t count, int32_t capacity) {
        return count < 0 ? 0 : count > capacity ? capacity : count;
    }

private:
    // The offset of entry i of a list; an index outside the list gives an
    // offset past the record, which reads 0.
    static size_t At(int32_t base, int32_t step, int32_t i, int32_t slots) {
        // Payment 3 lies at 28649 + 9 x 3 = 28676. The index is tested before the offset is
        // computed because a bad one could still land inside the record: payment -1 would give
        // 28640, in the last item slot, and read as a plausible value.
        return i >= 0 && i < slots ? static_cast<size_t>(base + step * i)
                                   : static_cast<size_t>(kSize);
    }
    // Receives its offset from At, so it must cope with one that lies past the record when the
    // level or type is out of range.
    ReadingLevelFigures Level(size_t at) const;
};
// The object must be exactly the byte image. A data member or a virtual function added to the
// class would change its size and stop the build here.
static_assert(sizeof(ReadingRecord) == 180355);

// Seven totals T0..T6 and 52 bytes not read; the grand total of a reading
// is T0 - T6 + T1 + T2 + T3 + T4 + T5.
class ReadingTotalsRecord : public CByteRecord<108> {
public:
    static constexpr int32_t kTotals = 7;
    // The index needs its own check here: total 7 would start at byte 56, still inside the 108
    // bytes, so unread bytes would come back as an amount.
    double GetTotal(int32_t k) const {
        return k >= 0 && k < kTotals ? GetDouble(static_cast<size_t>(8 * k)) : 0.0;
    }
};
static_assert(sizeof(ReadingTotalsRecord) == 108);
