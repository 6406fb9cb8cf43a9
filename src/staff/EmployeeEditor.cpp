#include "staff/EmployeeTable.h"

int32_t CEmployeeTable::EditEmployee(int32_t /*employee*/) {
    return 0;
}
int32_t CEmployeeTable::PutEmployee(int32_t /*employee*/) {
    return 0;
}
int32_t CEmployeeTable::SetSection(int32_t /*employee*/, int32_t /*section*/) {
    return 0;
}
int32_t CEmployeeTable::SetSectionAndPlan(int32_t, int32_t, int32_t) {
    return 0;
}
const char* CEmployeeTable::GetUserName(int32_t) {
    return nullptr;
}
const char* CEmployeeTable::GetUserPassword(int32_t) {
    return nullptr;
}
