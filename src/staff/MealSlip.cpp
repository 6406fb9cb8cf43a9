// The employee meal voucher. Its layout comes with the staff screens; until
// then a meal payment prints no voucher.
#include "staff/EmployeeTable.h"

int32_t CEmployeeTable::PrintMealSlip(int32_t, int32_t, int32_t, double, int32_t) {
    return 0;
}
