#include "staff/EmployeeTable.h"

int32_t CEmployeeTable::PrintMealSlip(int32_t, int32_t, int32_t, double, int32_t) {
    return 0;
}
int32_t CEmployeeTable::PrintCashAdvanceSlip(int32_t, int32_t, int32_t, double) {
    return 0;
}
int32_t CEmployeeTable::TransferChargedTips(int32_t) {
    return 0;
}
