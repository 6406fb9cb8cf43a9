#include "billing/SettlementHelpers.h"

#include "agenda/RentalTable.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/SaleItem.h"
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
    std::memcpy(out, buffer, size);
}

bool HasRoomCharge(const CBill& bill) {
    for (int32_t s = 0; s < B::kSlots; ++s)
        if (bill.GetPaymentMode(s) == CPaymentModeTable::kRoomChargeMode)
            return true;
    return false;
}

void SaveIntoRental(const CBill& bill) {
    RentalRecord& rental = g_rentals.GetCurrent();
    for (int32_t s = 0; s < B::kSlots; ++s) {
        rental.SetPaymentSlotValue(s, bill.GetPaymentTrxId(s));
        rental.SetPayment(s, bill.GetPaymentMode(s), bill.GetPaymentAmount(s),
                          bill.GetPaymentReference(s));
    }
    uint8_t status = bill.Data().GetStatusFlags();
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
        char guest[5] = {};
        char folio[6] = {};
        FormatCut(guest, 4, bill.GetGuestNumber());
        FormatCut(folio, 5, bill.GetFolioNumber());
        rental.SetRoomCharge(bill.GetRoomNumber(), guest, folio, bill.GetRoomGuestName());
    }
}

} // namespace

double GetFidelityEligibleAmount(const CBill& bill, int32_t collect) {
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
            counts = g_divisionTable.IsFlag02Clear(0);
        } else if (bill.IsNonItemLine(i)) {
            counts =
                g_divisionTable.IsFlag02Clear(g_popupTable.GetDivision(bill.GetLinePopupNumber(i)));
        } else {
            g_itemTable.GetItem(bill.GetLineItemId(i), item);
            counts = item.IsLoaded() && g_divisionTable.IsFlag02Clear(item.GetDivision());
            itemLine = true;
        }
        if (!counts)
            continue;
        if (collect != 0 && itemLine)
            g_eftContext.AddPending(static_cast<int16_t>(bill.GetLineItemId(i)),
                                    static_cast<float>(bill.GetLineQuantity(i)),
                                    static_cast<float>(amount));
        sum += amount;
    }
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

int32_t SavePaymentLines(const CBill& bill, int32_t mode, int32_t) {
    // Mode 0 writes into the order's bill records, which the order document
    // does not hold yet; mode 1 into the current rental,
    // when this station holds one.
    if (mode == 1 && g_rentals.GetCurrentIndex() != CRentalTable::kNoneHeld)
        SaveIntoRental(bill);
    return 1;
}
