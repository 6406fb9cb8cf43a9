// The bill of the held rental: every field its block carries (and zero
// everywhere else), the included tax taken out of the charge with the line
// corrected for what rounding lost, and the two discounts that change the
// taxes (kind 3, which takes its share of them, and an amount-capped one).
#include <gtest/gtest.h>

#include "agenda/RentalTable.h"
#include "billing/BillDataBlock.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/TaxTable.h"
#include "sampledata/SampleStaff.h"
#include "platform/Clock.h"
#include "staff/EmployeeTable.h"
#include "support/ParisZone.h"
#include "widgets/CalendarFields.h"

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int32_t kStart = 1797325200; // a multiple of 300

class RentalBill : public ::testing::Test {
protected:
    void SetUp() override {
        BuildSampleStaff(g_employeeTable);
        g_employeeTable.SetCurrent(kSampleWaiter);
        std::memset(g_taxTable.GetData(), 0, CTaxTable::kDataSize);
        std::memset(g_discountTable.GetData(), 0, g_discountTable.GetDataSize());
        // One tax of 15 % included in the price.
        TaxRecord& tax = g_taxTable.Record(0);
        tax.SetNameText("TVH");
        tax.SetRatePercent(15.0f);
        tax.SetFlags(0x02);
        m_rentals = std::make_unique<CRentalTable>();
        RentalItemRecord& item = m_rentals->GetItem(0);
        item.SetName("Pedalo");
        for (int32_t level = 0; level < RentalItemRecord::kHourlyRateLevels; ++level)
            item.SetHourlyRate(level, 10.0f);
        item.SetSlot(0, 15.0f, 1.0f, "1 heure");
        item.SetSlot(1, 40.0f, 4.0f, "Demi-journee");
    }
    void TearDown() override {
        std::memset(g_taxTable.GetData(), 0, CTaxTable::kDataSize);
        std::memset(g_discountTable.GetData(), 0, g_discountTable.GetDataSize());
        g_employeeTable.ClearCurrent();
    }

    // Holds rental 0 with the record, as "GETLOCATION" would give it.
    void Hold(const RentalRecord& record) {
        bool status = true;
        m_rentals->ReceiveRental(0, [&](void* buffer, int32_t count) {
            if (status) {
                const int16_t zero = 0;
                std::memcpy(buffer, &zero, sizeof zero);
                status = false;
            } else {
                std::memcpy(buffer, record.Bytes(), static_cast<size_t>(count));
            }
            return 1;
        });
    }

    static RentalRecord Ended(int32_t seconds) {
        RentalRecord record;
        record.SetStart(kStart);
        record.SetEnd(kStart + seconds);
        record.SetRentalNumber(1);
        record.SetBillTime(kStart + seconds);
        return record;
    }

    std::unique_ptr<CRentalTable> m_rentals;
};

TEST_F(RentalBill, NoneWithoutAHeldRental) {
    EXPECT_EQ(m_rentals->BuildRentalBill(), nullptr);
}

TEST_F(RentalBill, BlockCarriesTheRecordAndNothingElse) {
    RentalRecord record = Ended(5100); // 1 h 25: 19.17
    record.SetInvoiceNumber(5001);
    record.SetServiceNumber(9); // clamped to 4
    record.SetMemberNumber(-2); // read unsigned: 65534
    record.SetPayment(1, 3, 4.5f, 77);
    record.SetPaymentSlotValue(1, 12);
    record.SetDiscountReference("REF-9");
    record.SetPrintValues(0x01020304u, 0x0A0B0C0Du, 0);
    record.SetRentalNumber(250); // clamped to 100, item 99 has no rates
    Hold(record);
    // Rental number 250 is stored back as 100: its own item is not priced.
    CBill* bill = m_rentals->BuildRentalBill();
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(m_rentals->GetCurrent().GetRentalNumber(), 100);
    EXPECT_EQ(bill->Data().GetLineItemId(0), 64100);

    record.SetRentalNumber(1);
    Hold(record);
    bill = m_rentals->BuildRentalBill();
    ASSERT_NE(bill, nullptr);
    const BillDataBlock& b = bill->Data();
    const int32_t me = g_employeeTable.GetCurrent();
    std::set<size_t> written;
    auto mark = [&](size_t offset, size_t width) {
        for (size_t k = 0; k < width; ++k)
            written.insert(offset + k);
    };
    EXPECT_EQ(b.GetInt16(0), me);
    mark(0, 2);
    EXPECT_EQ(m_rentals->GetCurrent().GetBillEmployee(), me);
    EXPECT_EQ(b.GetInt16(2), 1);
    mark(2, 2);
    EXPECT_EQ(b.GetInt32(5), 5001);
    mark(5, 4);
    EXPECT_FLOAT_EQ(b.GetFloat(9), static_cast<float>(5100 / 3600.0));
    mark(9, 4);
    EXPECT_EQ(b.GetUInt16(4013), 64001);
    mark(4013, 2);
    EXPECT_EQ(b.GetUInt8(6013), 4);
    mark(6013, 1);
    // 19.17 less the included 15 %: 16.67 and 2.50 make 19.17 again.
    EXPECT_FLOAT_EQ(b.GetFloat(7013), 16.67f);
    mark(7013, 4);
    EXPECT_EQ(b.GetInt16(11017 + 2), 12);
    EXPECT_EQ(b.GetUInt8(11027 + 1), 3);
    EXPECT_FLOAT_EQ(b.GetFloat(11032 + 4), 4.5f);
    EXPECT_EQ(b.GetInt32(11052 + 4), 77);
    mark(11017, 2 * 5 + 5 + 4 * 5 + 4 * 5);
    EXPECT_STREQ(reinterpret_cast<const char*>(b.Bytes() + 11072), "REF-9");
    mark(11072, 20);
    EXPECT_FLOAT_EQ(b.GetFloat(11092), 2.50f);
    mark(11092, 4 * 5);
    EXPECT_FLOAT_EQ(b.GetFloat(11112), 16.67f);
    mark(11112, 4);
    EXPECT_EQ(b.GetInt32(11118), kStart + 5100);
    mark(11118, 4);
    EXPECT_EQ(b.GetUInt32(11154), 65534u);
    mark(11154, 4);
    EXPECT_EQ(b.GetUInt8(11158), g_employeeTable.IsTrainee(me) ? 1 : 0);
    mark(11158, 1);
    EXPECT_EQ(b.GetInt16(11201), me);
    mark(11201, 2);
    EXPECT_FLOAT_EQ(b.GetFloat(11310), 16.67f);
    mark(11310, 4 * 5);
    EXPECT_EQ(b.GetUInt32(18257), 0x01020304u);
    EXPECT_EQ(b.GetUInt32(18261), 0x0A0B0C0Du);
    mark(18257, 8);
    // The station (0 here) and the department may be 0; the rate is 0
    // without a discount; the tax-on-tax table is 0 with one tax.
    mark(11131, 1);
    mark(11200, 1);
    mark(11127, 4);
    mark(11204, 100);
    std::vector<size_t> stray;
    for (size_t k = 0; k < BillDataBlock::kSize; ++k)
        if (b.Bytes()[k] != 0 && written.count(k) == 0)
            stray.push_back(k);
    EXPECT_TRUE(stray.empty()) << "first stray byte at " << stray.front();
    // The rental keeps the taxes and bases it was billed with.
    EXPECT_FLOAT_EQ(m_rentals->GetCurrent().GetTaxAmount(0), 2.50f);
    EXPECT_FLOAT_EQ(m_rentals->GetCurrent().GetTaxBase(0), 16.67f);
}

TEST_F(RentalBill, IncludedTaxIsTakenOutAndTheLineMakesTheChargeAgain) {
    struct Case {
        const char* what;
        int32_t seconds;
        float line;
        float subtotal;
        float tax;
    };
    const Case cases[] = {
        // 1 h 40 at 10.00 beyond slot 0: 15.00 + 6.67 = 21.67.
        {"21.67: 18.84 and 2.83", 6000, 18.84f, 18.84f, 2.83f},
        // 4 h 10: 41.67 is 36.23 and 5.43, a cent short: the line takes it.
        {"41.67: the line corrected", 15000, 36.24f, 36.23f, 5.43f},
    };
    for (const Case& c : cases) {
        Hold(Ended(c.seconds));
        const CBill* bill = m_rentals->BuildRentalBill();
        ASSERT_NE(bill, nullptr) << c.what;
        EXPECT_FLOAT_EQ(bill->Data().GetLineAmount(0), c.line) << c.what;
        EXPECT_FLOAT_EQ(bill->Data().GetSubtotal(), c.subtotal) << c.what;
        EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(0), c.tax) << c.what;
    }
    // 23.00 exactly (rate 12.00, 40 minutes beyond slot 0): 20.00 and 3.00.
    m_rentals->GetItem(0).SetHourlyRate(0, 12.0f);
    Hold(Ended(6000));
    const CBill* bill = m_rentals->BuildRentalBill();
    ASSERT_NE(bill, nullptr);
    EXPECT_FLOAT_EQ(bill->Data().GetLineAmount(0), 20.00f);
    EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(0), 3.00f);
    // An item exempt from the tax is charged as it is.
    m_rentals->GetItem(0).SetTaxExemptions(0x01);
    bill = m_rentals->BuildRentalBill();
    EXPECT_FLOAT_EQ(bill->Data().GetLineAmount(0), 23.00f);
    EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(0), 0.0f);
}

TEST_F(RentalBill, DiscountsOfKindThreeAndCappedChangeRateOrTaxes) {
    m_rentals->GetItem(0).SetHourlyRate(0, 12.0f); // 23.00: 20.00 and 3.00
    struct Case {
        const char* what;
        uint8_t kind;
        float rate;
        float tax;
    };
    const Case cases[] = {
        // 10 % of 20.00 and of the 3.00 tax: 2.30 over 20.00.
        {"kind 3 takes its share of the taxes", 3, 0.115f, 3.00f},
        // Amount-capped: the tax is lowered by the rate.
        {"amount-capped lowers the taxes", 0, 0.10f, 2.70f},
        {"kind 1 changes neither", 1, 0.10f, 3.00f},
    };
    for (const Case& c : cases) {
        DiscountRecord& discount = g_discountTable.Record(0);
        discount.SetNameText("Rabais");
        discount.SetType(3);
        discount.SetKind(c.kind);
        RentalRecord record = Ended(6000);
        record.SetDiscountNumber(1);
        record.SetEnteredDiscount(0.10f);
        Hold(record);
        const CBill* bill = m_rentals->BuildRentalBill();
        ASSERT_NE(bill, nullptr) << c.what;
        EXPECT_EQ(bill->Data().GetDiscountNumber(), 1) << c.what;
        EXPECT_FLOAT_EQ(bill->Data().GetDiscountRate(), c.rate) << c.what;
        EXPECT_FLOAT_EQ(m_rentals->GetCurrent().GetDiscountRate(), c.rate) << c.what;
        EXPECT_FLOAT_EQ(bill->Data().GetTaxAmount(0), c.tax) << c.what;
        EXPECT_DOUBLE_EQ(bill->GetFixedDiscount(), static_cast<double>(0.10f)) << c.what;
    }
}

TEST_F(RentalBill, ElapsedTimeIsADifferenceOfUtcSecondsAcrossTheDaylightChange) {
    ParisZone zone;
    // 01:30 to 03:30 on the clocks of 29 March 2026 is one hour: 10.00 by
    // the hour without slots.
    m_rentals->GetItem(0).SetSlot(0, 0.0f, 0.0f, "");
    m_rentals->GetItem(0).SetSlot(1, 0.0f, 0.0f, "");
    RentalRecord record;
    record.SetStart(static_cast<int32_t>(MakeLocalTime(2026, 3, 29, 1, 30, 0)));
    record.SetEnd(static_cast<int32_t>(MakeLocalTime(2026, 3, 29, 3, 30, 0)));
    record.SetRentalNumber(1);
    Hold(record);
    EXPECT_EQ(m_rentals->GetElapsedSeconds(0), 3600);
    const CBill* bill = m_rentals->BuildRentalBill();
    ASSERT_NE(bill, nullptr);
    EXPECT_FLOAT_EQ(bill->Data().GetLineQuantity(0), 1.0f);
    EXPECT_DOUBLE_EQ(m_rentals->ComputeCharge(0, 1.0, 0), 10.0);
    // Running since 23:00 the evening before: 2:05 at 01:07:40, in steps of
    // five minutes.
    RentalRecord running;
    running.SetStart(static_cast<int32_t>(MakeLocalTime(2026, 3, 28, 23, 0, 0)));
    running.SetRentalNumber(1);
    Hold(running);
    PlatSetUtcMillis(MakeLocalTime(2026, 3, 29, 1, 7, 40) * 1000 + 100);
    const int32_t minutes = m_rentals->GetElapsedSeconds(0) / 60;
    EXPECT_EQ(minutes / 60, 2);
    EXPECT_EQ(minutes % 60, 5);
}

} // namespace
