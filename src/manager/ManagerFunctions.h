#pragma once
// The functions the manager menu carries out itself, each for the current
// employee and back to its menu when it ends.
#include <cstdint>

class CEmployeeTable;

// Hands one of the employee's open tables over to another employee.
void RunEmployeeTransfer();
// Orders the marked tables at once; unmarked or declined tables are unlocked.
void RunBatchOrder();
// Switches a forced price batch on for some minutes, on, or off.
void RunForcedPriceBatches();
// Makes the employee's department this workstation's.
void AssignStationDepartment();
// Sets an employee's pager number.
void SetPagerNumber();
// A staff meal (advance 0) or a cash advance (advance 1) paid from a drawer.
void RunMealOrAdvance(int32_t advance);
// Asks the sales recorder for the periodic sales summary of a past month.
void RequestPeriodicSummary();
// Voids a table, a running bill or items.
void RunVoidMenu();
void RunSpecialFunctions();
// The group invoice of a contract: re-printed, or new and recorded.
void RunGroupInvoice(CEmployeeTable& employees, int32_t employee);
