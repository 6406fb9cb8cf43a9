#pragma once
// The manager functions' tables list: an open table picked and handed to the
// table transfer.
#include <cstdint>

class CEmployeeTable;

// The tables list for the current employee (employee is not used); the
// transfer's result, 0 when no table was chosen. Until the manager functions
// are built it shows "Not available" and returns 0.
int32_t ShowTablesList(CEmployeeTable& employees, int32_t employee);
