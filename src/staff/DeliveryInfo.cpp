#include "staff/EmployeeTable.h"

int32_t CEmployeeTable::ShowDeliveryInfo(int32_t /*employee*/) {
    return 0;
}
