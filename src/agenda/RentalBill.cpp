// The bill of the current rental and its invoicing. The rental's bill and
// its invoicing are not built yet: the bill is returned empty and the
// invoicing answers "Not available".
#include "agenda/RentalTable.h"

#include "display/MessageBox.h"

CBill* CRentalTable::BuildRentalBill() {
    m_bill.Clear();
    return &m_bill;
}

int32_t CRentalTable::InvoiceRental() {
    ShowMessageRes(176, -1);
    return 0;
}
