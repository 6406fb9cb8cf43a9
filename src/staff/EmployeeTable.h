#pragma once
// The employee table and the current employee. Least form until the staff
// tables land: no employee is logged in and every profile reads as zeroed
// (no price mode imposed, the employee chooses it, start page 0).
#include <cstdint>

class CEmployeeTable {
public:
    int32_t GetCurrent() const { return 0; }
    bool HasCurrent() const { return false; }
    int32_t GetPriceMode(int32_t) const { return -1; }
    bool MayChoosePriceMode(int32_t) const { return true; }
    int32_t GetPriceLevelN(int32_t, int32_t) const { return 0; }
};

extern CEmployeeTable g_employeeTable;
