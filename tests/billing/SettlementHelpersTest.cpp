// The settlement helpers that ask nothing: the fidelity-eligible amount, the
// promotion-card lines and the write-back of payments into the current
// rental.
#include "billing/SettlementHelpers.h"
#include "BillTestSupport.h"
#include "agenda/RentalTable.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"

#include <string>

namespace {

// Each test builds a bill line by line, puts flags or records into the global tables, calls one
// helper and reads back its return value and the state it wrote. The eligible amount and its
// pending list go through the EFT context, while the write-back copies payments, flags and texts
// from the bill into the held rental or the order's bill record, as the settlement mode decides.
// These globals outlive a test, so the fixture wipes the EFT context afterwards and the write-back
// tests clear their target record before filling it.
constexpr uint8_t kNonItem = BillDataBlock::kNonItemLine;

class SettlementHelpersTest : public BillRulesTest {
protected:
    // The bytes and the pending list are emptied separately. Without this, flag 0x08 set by one
    // test would take card payments off the amounts of the next.
    void TearDown() override {
        std::memset(g_eftContext.GetData(), 0, static_cast<size_t>(g_eftContext.GetDataSize()));
        g_eftContext.ClearPending();
        BillRulesTest::TearDown();
    }
};

TEST_F(SettlementHelpersTest, FidelityAmountCountsTheLinesOfEligibleDivisions) {
    PutItem({.id = 20, .division = 1});
    PutItem({.id = 21, .division = 2});
    g_divisionTable.Record(2).SetFlags(DivisionRecord::kFlagNotEligible);
    // Popup 4 leads to division 2, so a non-item line gets its eligibility through its popup and
    // not through an item record.
    g_popupTable.Record(4).SetInt8(PopupRecord::kDivision, 2);
    auto bill = NewBill();
    SetLine(*bill, 0, 20, 2, 20);   // counts
    SetLine(*bill, 1, 21, 1, 10);   // division 2 is not eligible
    SetLine(*bill, 2, 64003, 1, 5); // a special line: division 0 counts
    SetLine(*bill, 3, 0x0101, 1, 3, kNonItem);
    bill->Data().SetLinePopupNumber(3, 4); // its popup's division is not eligible
    SetLine(*bill, 4, 20, 1, 0);           // no amount
    EXPECT_DOUBLE_EQ(GetFidelityEligibleAmount(*bill, 0), 25);
    EXPECT_EQ(g_eftContext.GetPendingCount(), 0);

    // An argument of 1 also collects. The special line still adds its 5 to the sum but is not
    // listed, so the list total of 20 differs from the returned 25.
    EXPECT_DOUBLE_EQ(GetFidelityEligibleAmount(*bill, 1), 25);
    ASSERT_EQ(g_eftContext.GetPendingCount(), 1); // the item line only
    EXPECT_EQ(g_eftContext.GetPendingItem(0), 20);
    EXPECT_FLOAT_EQ(g_eftContext.GetPendingQuantity(0), 2);
    EXPECT_FLOAT_EQ(g_eftContext.GetPendingAmount(0), 20);
    // Collecting again starts a new list.
    GetFidelityEligibleAmount(*bill, 1);
    // Appending to the earlier list would give 2 here.
    EXPECT_EQ(g_eftContext.GetPendingCount(), 1);
}

TEST_F(SettlementHelpersTest, FidelityCardPaymentsComeOffAndTheAmountStaysPositive) {
    PutItem({.id = 20, .division = 1});
    // These two fields together make mode 6 the card payment that the helper subtracts; mode 0
    // stays an ordinary payment.
    g_paymentModes.Record(6).SetUInt8(PaymentModeRecord::kEftMode, 1);
    g_paymentModes.Record(6).SetInt8(PaymentModeRecord::kCardKind, 16);
    auto bill = NewBill();
    SetLine(*bill, 0, 20, 1, 20);
    SetPayment(*bill, 0, 6, 15);
    SetPayment(*bill, 1, 0, 5);
    EXPECT_DOUBLE_EQ(GetFidelityEligibleAmount(*bill, 0), 20); // flag 8 off
    g_eftContext.GetData()[EftConfigRecord::kFlags] = 0x08;
    // 20 - 15 = 5. The 5 paid with mode 0 does not come off, or the result would be 0.
    EXPECT_DOUBLE_EQ(GetFidelityEligibleAmount(*bill, 0), 5);
    // Now 20 - 15 - 10 would be -5, and the helper stops at 0.
    SetPayment(*bill, 2, 6, 10);
    EXPECT_DOUBLE_EQ(GetFidelityEligibleAmount(*bill, 0), 0);
}

TEST_F(SettlementHelpersTest, PromoCardLinesAreItemLinesWithAnAmount) {
    auto bill = NewBill();
    // Each of these three lines fails one condition: a special number, a non-item line, and an
    // ordinary item without an amount.
    SetLine(*bill, 0, 64001, 1, 5);
    SetLine(*bill, 1, 0x0101, 1, 5, kNonItem);
    SetLine(*bill, 2, 12, 1, 0);
    EXPECT_EQ(CollectPromoCardLines(*bill, 0), 0);
    SetLine(*bill, 3, 12, 1, 4);
    EXPECT_EQ(CollectPromoCardLines(*bill, 0), 1);
    // The second argument does not change the count.
    EXPECT_EQ(CollectPromoCardLines(*bill, 1), 1);
}

TEST_F(SettlementHelpersTest, PaymentsGoBackIntoTheCurrentRentalOnly) {
    auto bill = NewBill();
    BillDataBlock& d = bill->Data();
    SetPayment(*bill, 0, 35, 20);
    d.SetPaymentReference(0, 4455);
    d.SetPaymentTrxId(0, -3);
    // Slots 1 to 3 stay empty, which shows below that a payment keeps its slot number and is not
    // moved up.
    SetPayment(*bill, 4, 1, 7.5f);
    d.SetStatusFlags(BillDataBlock::kPromoAssigned | BillDataBlock::kFidelityAssigned);
    d.SetFidelityResult(987654);
    d.SetDiscountNumber(4);
    d.SetDiscountReference("REF-9");
    d.SetPaymentAdjustment(1.5f);
    d.SetTipLine(2);
    d.SetRoomNumber("1204");
    d.SetGuestNumber(12345); // "%d" cut to 4 bytes
    d.SetFolioNumber(-1234); // "%d" cut to 5 bytes
    d.SetRoomGuestName("Dupont Marie");
    bill->SetDiscountAmount(2.25);

    RentalRecord& rental = g_rentals.GetCurrent();
    rental.Clear();
    // Bit 0x40 belongs to neither card flag. It is there to prove that a save changes its own bits
    // and keeps the others.
    rental.SetOptionBits(0x40);
    ASSERT_EQ(g_rentals.GetCurrentIndex(), CRentalTable::kNoneHeld);
    // The result is 1 even with no rental held, so a caller can't tell from it whether anything
    // was written.
    EXPECT_EQ(SavePaymentLines(*bill, SettlementMode::Rental, 0), 1);
    EXPECT_EQ(rental.GetPaymentAmount(0), 0); // no rental held: nothing written

    // Hold rental 3, as its "GETLOCATION" reply would.
    auto fromServer = std::make_unique<RentalRecord>();
    fromServer->SetOptionBits(0x40);
    int32_t step = 0;
    // The first read is answered with zeros and the later ones with the record's bytes. The copy
    // relies on count staying within the size of a RentalRecord.
    g_rentals.ReceiveRental(3, [&](void* buffer, int32_t count) {
        if (step++ == 0)
            std::memset(buffer, 0, static_cast<size_t>(count));
        else
            std::memcpy(buffer, fromServer->Bytes(), static_cast<size_t>(count));
        return 1;
    });
    ASSERT_EQ(g_rentals.GetCurrentIndex(), 3);

    // With a rental held, the mode alone now decides: these three report 1 as well but leave the
    // rental's payments at 0.
    for (SettlementMode mode :
         {SettlementMode::OpenBill, SettlementMode::PaidIn, SettlementMode::ClosedBill})
        EXPECT_EQ(SavePaymentLines(*bill, mode, 0), 1);
    EXPECT_EQ(g_rentals.GetCurrent().GetPaymentAmount(0), 0);

    EXPECT_EQ(SavePaymentLines(*bill, SettlementMode::Rental, 0), 1);
    const RentalRecord& held = g_rentals.GetCurrent();
    EXPECT_EQ(held.GetPaymentMode(0), 35);
    EXPECT_FLOAT_EQ(held.GetPaymentAmount(0), 20);
    EXPECT_EQ(held.GetPaymentReference(0), 4455);
    EXPECT_EQ(held.GetPaymentSlotValue(0), -3);
    EXPECT_EQ(held.GetPaymentMode(4), 1);
    EXPECT_FLOAT_EQ(held.GetPaymentAmount(4), 7.5f);
    // The two card flags of the bill become bits 0x02 and 0x01, added to the 0x40 that came with
    // the rental: 0x43 in all.
    EXPECT_EQ(held.GetOptionBits(), 0x40 | 0x02 | 0x01);
    EXPECT_EQ(held.GetBillValue(), 987654);
    EXPECT_EQ(held.GetDiscountNumber(), 4);
    EXPECT_FLOAT_EQ(held.GetEnteredDiscount(), 2.25f);
    EXPECT_STREQ(held.GetDiscountReference(), "REF-9");
    EXPECT_STREQ(held.GetRoomNumber(), "1204");
    // The cut keeps the leading characters, so 12345 comes back as 1234; the sign of the folio
    // number takes one of its 5 bytes.
    EXPECT_EQ(std::string(held.GetGuestNumber()), "1234");
    EXPECT_EQ(std::string(held.GetFolioNumber()), "-1234");
    EXPECT_STREQ(held.GetGuestName(), "Dupont Marie");

    // Flags cleared on the bill clear them in the rental.
    d.SetStatusFlags(0);
    // Saving again takes the bits from 0x43 back to 0x40, so the flags are replaced, not merely
    // added.
    SavePaymentLines(*bill, SettlementMode::Rental, 0);
    EXPECT_EQ(g_rentals.GetCurrent().GetOptionBits(), 0x40);
}

TEST_F(SettlementHelpersTest, PaymentsGoBackIntoTheOrdersBillRecord) {
    using R = OrderBillRecord;
    g_orderDoc.Clear();
    auto bill = NewBill();
    BillDataBlock& d = bill->Data();
    SetPayment(*bill, 1, 35, 12.5f);
    d.SetPaymentReference(1, 321);
    d.SetPaymentTrxId(1, 44);
    d.SetStatusFlags(BillDataBlock::kFidelityAssigned);
    d.SetPaymentAdjustment(0.75f);
    d.SetTipLine(3);
    d.SetDiscountNumber(2);
    d.SetDiscountReference("BON-12");
    d.SetRoomNumber("808");
    d.SetGuestNumber(2);
    d.SetFolioNumber(-12345); // cut to 5 bytes without terminator
    d.SetRoomGuestName("Martin");
    bill->SetDiscountAmount(3.5);
    OrderDataRecord& order = g_orderDoc.LiveData();
    // The bill carries the fidelity flag but not the promotion one, so the save must turn 0x18
    // into 0x0C: 0x10 goes, 0x04 comes, 0x08 stays.
    order.SetBillByte(99, R::kFlags, 0x10 | 0x08); // promo and fixed taxes before

    EXPECT_EQ(SavePaymentLines(*bill, SettlementMode::OpenBill, 150),
              1); // the index is clamped to 99
    EXPECT_EQ(order.GetBillPaymentMode(99, 1), 35);
    EXPECT_FLOAT_EQ(order.GetBillPaymentAmount(99, 1), 12.5f);
    EXPECT_EQ(order.GetBillPaymentRef(99, 1), 321);
    EXPECT_EQ(order.GetBillPaymentWord(99, 1), 44);
    EXPECT_EQ(order.GetBillByte(99, R::kFlags), 0x04 | 0x08);
    EXPECT_FLOAT_EQ(order.GetBillFloat(99, R::kAdjustment), 0.75f);
    EXPECT_EQ(order.GetBillByte(99, R::kTipLine), 3);
    EXPECT_EQ(order.GetBillByte(99, R::kDiscountNumber), 2);
    EXPECT_FLOAT_EQ(order.GetBillFloat(99, R::kDiscountValue), 3.5f);
    // The texts are read straight from the record's bytes, which pins their layout: room at 0,
    // guest number at 19, folio at 24 and name at 30 within the bill text.
    const char* text = reinterpret_cast<const char*>(order.Bytes() + OrderDataRecord::BillAt(99));
    EXPECT_STREQ(text + R::kDiscountRef, "BON-12");
    EXPECT_STREQ(text + R::kBillText, "808");
    // The explicit length makes the comparison include the zeros that fill the rest of the 4-byte
    // field.
    EXPECT_EQ(std::string(text + R::kBillText + 19, 4), std::string("2\0\0\0", 4));
    // Exactly 5 bytes are taken, because a plain C string read would run on past the unterminated
    // field.
    EXPECT_EQ(std::string(text + R::kBillText + 24, 5), "-1234");
    EXPECT_STREQ(text + R::kBillText + 30, "Martin");
    g_orderDoc.Clear();
}

} // namespace
