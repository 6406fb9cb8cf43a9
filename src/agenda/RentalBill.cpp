// The bill of the current rental. The rental charge is not built yet: the
// rental's bill is returned empty.
#include "agenda/RentalTable.h"

CBill* CRentalTable::BuildRentalBill() {
    m_bill.Clear();
    return &m_bill;
}
