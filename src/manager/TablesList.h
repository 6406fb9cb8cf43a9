#pragma once
// The manager functions' tables list: an open table picked and handed to the
// table transfer.
#include <cstdint>

class CEmployeeTable;

// The tables list for the current employee (employee is not used): the
// floor plan when it is on, else (or when the floor plan asks for the list)
// the tables screen; the transfer's result, 0 when no table was chosen.
int32_t ShowTablesList(CEmployeeTable& employees, int32_t employee);
