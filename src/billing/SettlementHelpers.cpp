/*
 * Walks a bill's fixed line and payment slots to total it, to collect lines for the card features,
 * and to copy payments back into the record they came from. The bill itself is read here, while
 * the results land in shared globals: the live order, the current rental, the card context and the
 * club member. Saving takes two steps. SavePaymentLines copies the bill into the order or rental
 * in memory, and SaveChargedPayment then stores that record, so the copy has to come first.
 */
#include "billing/SettlementHelpers.h"

#include "agenda/RentalTable.h"
#include "base/Numbers.h"
#include "billing/Bill.h"
#include "billing/InvoiceRequests.h"
#include "billing/PaymentModeTable.h"
#include "billing/SettlementState.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/SaleItem.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"

#include <cstdio>
#include <cstring>

namespace {

using B = BillDataBlock;

// A number written through "%d" into a zeroed buffer of which size bytes are
// kept, so that a longer number is cut without a terminator.
void FormatCut(char* out, size_t size, int32_t value) {
    char buffer[99] = {};
    std::snprintf(buffer, sizeof buffer, "%d", value);
    // Copying all size bytes also wipes old digits: 42 with size 4 writes '4', '2' and two zeros,
    // while 12345 leaves "1234". size must stay within the buffer's 99 bytes.
    std::memcpy(out, buffer, size);
}

// Looks at the mode alone, so a room-charge slot counts even when its amount is 0.
bool HasRoomCharge(const CBill& bill) {
    for (int32_t s = 0; s < B::kSlots; ++s)
        if (bill.GetPaymentMode(s) == CPaymentModeTable::kRoomChargeMode)
            return true;
    return false;
}

void SaveIntoOrderBill(const CBill& bill, int32_t index) {
    using R = OrderBillRecord;
    OrderDataRecord& order = g_orderDoc.LiveData();
    // An index out of range is brought to the nearest valid bill, so the offsets below stay inside
    // the bill records.
    const int32_t b = ClampInt(0, index, OrderDataRecord::kBills - 1);
    const size_t at = OrderDataRecord::BillAt(b);
    // The slot fields are parallel packed arrays, hence the strides of 2, 4, 1 and 4 bytes. Empty
    // slots are written too, which clears a payment that the bill no longer has.
    for (int32_t s = 0; s < B::kSlots; ++s) {
        order.SetInt16(at + R::kPaymentWords + 2 * static_cast<size_t>(s), bill.GetPaymentTrxId(s));
        order.SetFloat(at + R::kPaymentAmounts + 4 * static_cast<size_t>(s),
                       bill.GetPaymentAmount(s));
        order.SetUInt8(at + R::kPaymentModes + static_cast<size_t>(s),
                       static_cast<uint8_t>(bill.GetPaymentMode(s)));
        order.SetInt32(at + R::kPaymentRefs + 4 * static_cast<size_t>(s),
                       bill.GetPaymentReference(s));
    }
    uint8_t status = bill.Data().GetStatusFlags();
    // Both card bits are dropped before being set again from the bill, and the other bits survive:
    // 0x1D becomes 0x09, then 0x19 when only the promotion card is assigned.
    uint8_t flags = static_cast<uint8_t>(order.GetBillByte(b, R::kFlags) & ~(0x10 | 0x04));
    if ((status & B::kPromoAssigned) != 0)
        flags |= 0x10;
    if ((status & B::kFidelityAssigned) != 0)
        flags |= 0x04;
    order.SetBillByte(b, R::kFlags, flags);
    order.SetBillFloat(b, R::kAdjustment, static_cast<float>(bill.GetPaymentAdjustment()));
    order.SetBillByte(b, R::kTipLine, static_cast<uint8_t>(bill.GetTipLine()));
    order.SetBillByte(b, R::kDiscountNumber, bill.Data().GetDiscountNumber());
    order.SetBillFloat(b, R::kDiscountValue, static_cast<float>(bill.GetFixedDiscount()));
    // The field is zeroed first so that a shorter reference leaves no tail of the previous one.
    std::memset(order.Bytes() + at + R::kDiscountRef, 0, R::kDiscountRefSize);
    std::memcpy(order.Bytes() + at + R::kDiscountRef, bill.GetDiscountReference(),
                std::strlen(bill.GetDiscountReference()));
    // Without a room charge the text area is left as it was. With one, the room number starts at
    // offset 0, the guest number at 19, the folio at 24 and the guest name at 30.
    if (HasRoomCharge(bill)) {
        uint8_t* text = order.Bytes() + at + R::kBillText;
        std::memset(text, 0, 16);
        std::memcpy(text, bill.GetRoomNumber(), std::strlen(bill.GetRoomNumber()));
        FormatCut(reinterpret_cast<char*>(text + 19), 4, bill.GetGuestNumber());
        FormatCut(reinterpret_cast<char*>(text + 24), 5, bill.GetFolioNumber());
        std::memset(text + 30, 0, 16);
        std::memcpy(text + 30, bill.GetRoomGuestName(), std::strlen(bill.GetRoomGuestName()));
    }
}

void SaveIntoRental(const CBill& bill) {
    RentalRecord& rental = g_rentals.GetCurrent();
    for (int32_t s = 0; s < B::kSlots; ++s) {
        rental.SetPaymentSlotValue(s, bill.GetPaymentTrxId(s));
        rental.SetPayment(s, bill.GetPaymentMode(s), bill.GetPaymentAmount(s),
                          bill.GetPaymentReference(s));
    }
    uint8_t status = bill.Data().GetStatusFlags();
    // The rental keeps the same two card states in other bits than the order: promotion is 0x02
    // and fidelity 0x01. Old bits 0x07 with only fidelity assigned give 0x05.
    int32_t bits = rental.GetOptionBits() & ~0x03;
    if ((status & B::kPromoAssigned) != 0)
        bits |= 0x02;
    if ((status & B::kFidelityAssigned) != 0)
        bits |= 0x01;
    rental.SetOptionBits(bits);
    rental.SetBillValue(bill.Data().GetFidelityResult());
    rental.SetDiscountNumber(bill.Data().GetDiscountNumber());
    rental.SetEnteredDiscount(static_cast<float>(bill.GetFixedDiscount()));
    rental.SetDiscountReference(bill.GetDiscountReference());
    if (HasRoomCharge(bill)) {
        // Each array is one byte longer than the cut, so the zeroed last byte ends the string even
        // when the number fills its field.
        char guest[5] = {};
        char folio[6] = {};
        FormatCut(guest, 4, bill.GetGuestNumber());
        FormatCut(folio, 5, bill.GetFolioNumber());
        rental.SetRoomCharge(bill.GetRoomNumber(), guest, folio, bill.GetRoomGuestName());
    }
}

} // namespace

double GetFidelityEligibleAmount(const CBill& bill, int32_t collect) {
    // Emptied before the scan so that a repeated collection does not add the same lines twice.
    if (collect != 0)
        g_eftContext.ClearPending();
    double sum = 0;
    CSaleItem item;
    for (int32_t i = 0; i < B::kLines; ++i) {
        double amount = bill.GetLineAmount(i);
        if (amount == 0)
            continue;
        bool counts;
        bool itemLine = false;
        if (bill.IsSpecialLine(i)) {
            // A special line has no division of its own here and is judged by division 0.
            counts = g_divisionTable.IsFlag02Clear(0);
        } else if (bill.IsNonItemLine(i)) {
            counts =
                g_divisionTable.IsFlag02Clear(g_popupTable.GetDivision(bill.GetLinePopupNumber(i)));
        } else {
            g_itemTable.GetItem(bill.GetLineItemId(i), item);
            // A line whose item could not be loaded earns nothing.
            counts = item.IsLoaded() && g_divisionTable.IsFlag02Clear(item.GetDivision());
            itemLine = true;
        }
        if (!counts)
            continue;
        // Special and non-item lines add to the sum but are not put on the pending list, so that
        // list can total less than the returned amount.
        if (collect != 0 && itemLine)
            g_eftContext.AddPending(static_cast<int16_t>(bill.GetLineItemId(i)),
                                    static_cast<float>(bill.GetLineQuantity(i)),
                                    static_cast<float>(amount));
        sum += amount;
    }
    // The deduction touches only the sum; the pending lines keep their full amounts. Lines of
    // 30.00 with 50.00 paid this way give -20.00, which is returned as 0.
    if (g_eftContext.TestConfigFlag8() != 0)
        for (int32_t s = 0; s < B::kSlots; ++s)
            if (bill.GetPaymentAmount(s) != 0 && g_paymentModes.IsEftKind16(bill.GetPaymentMode(s)))
                sum -= bill.GetPaymentAmount(s);
    return sum < 0 ? 0 : sum;
}

int32_t CollectPromoCardLines(const CBill& bill, int32_t collect) {
    if (collect != 0)
        g_clubMember.ClearItemLines();
    int32_t found = 0;
    for (int32_t i = 0; i < B::kLines; ++i) {
        // Unlike the fidelity sum, no division is checked: an item line with a nonzero amount,
        // even a negative one, is enough.
        if (bill.GetLineAmount(i) == 0 || bill.IsSpecialLine(i) || bill.IsNonItemLine(i))
            continue;
        found = 1;
        if (collect != 0)
            g_clubMember.AddItemLine(bill.GetLineItemId(i),
                                     static_cast<float>(bill.GetLineQuantity(i)),
                                     static_cast<float>(bill.GetLineAmount(i)),
                                     bill.GetLineService(i), bill.GetPriceLevel());
    }
    return found;
}

bool HoldsOutsideCharge(const CBill& bill) {
    // Both tests are needed, since a slot with amount 0 may still carry a mode.
    for (int32_t i = 0; i < B::kSlots; ++i)
        if (bill.GetPaymentAmount(i) != 0 &&
            g_paymentModes.IsChargedOutside(bill.GetPaymentMode(i)))
            return true;
    return false;
}

int32_t SaveChargedPayment(const SettlementState& s, int32_t paymentMode) {
    const CBill& bill = *s.bill;
    if (!g_paymentModes.IsChargedOutside(paymentMode) || bill.IsTrainingBill())
        return 1;
    // Neither the order nor the rental call is handed the bill, so the payment must already be in
    // that record. A closed bill is sent directly from s.bill.
    if (s.mode == SettlementMode::OpenBill)
        return g_orderDoc.PutTableNoCommand(0, 0);
    if (s.mode == SettlementMode::Rental)
        return g_rentals.StoreHeld();
    if (s.mode == SettlementMode::ClosedBill) {
        // A queue-lane bill still unpaid is stored with its placeholder
        // alone, which holds no payment: nothing is gained by sending it.
        if (s.placeholderSetAside && RoundMoney(bill.GetBalanceDue(s.mode, -1)) != 0)
            return 1;
        SendBill(*s.bill, s.recalledFrom);
    }
    // Reached by modes that have no record to store here, and after a closed bill was sent.
    return 1;
}

// billIndex matters only for an open bill. Other modes, and a rental when none is held, write
// nothing and still return 1.
int32_t SavePaymentLines(const CBill& bill, SettlementMode mode, int32_t billIndex) {
    // Mode 0 writes into the order's bill record, mode 1 into the current
    // rental when this station holds one.
    if (mode == SettlementMode::OpenBill)
        SaveIntoOrderBill(bill, billIndex);
    else if (mode == SettlementMode::Rental &&
             g_rentals.GetCurrentIndex() != CRentalTable::kNoneHeld)
        SaveIntoRental(bill);
    return 1;
}
