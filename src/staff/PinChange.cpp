#include "staff/EmployeeTable.h"

int32_t CEmployeeTable::ChangePin(int32_t /*employee*/) {
    return 0;
}
