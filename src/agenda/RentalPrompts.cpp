// The questions the rental operations ask the user; kept apart from the
// rental table so that the table itself includes no screen.
#include "agenda/RentalTable.h"
#include "resources/StringIds.h"
#include "widgets/MessageBoxDialog.h"

int32_t CRentalTable::ContinueRental() {
    if (m_currentIndex == kNoneHeld)
        return 0;
    CMessageBox box(0, kResContinueRental);
    if (box.Run() != 1)
        return 0;
    // Back to running: the time counts on from the first start; the payments
    // already taken stay.
    m_current.SetEnd(0);
    m_current.SetPrintCount(0);
    m_current.SetDiscountNumber(0);
    m_current.SetEnteredDiscount(0.0f);
    SaveRental();
    return 0;
}
