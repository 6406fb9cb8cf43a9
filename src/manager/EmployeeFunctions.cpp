// The work teams, bar section and status screen of the employees, in their
// least form until they are built: each shows "Not available" and does
// nothing (the bar section chooser answers -1).
#include "display/MessageBox.h"
#include "staff/EmployeeTable.h"

int32_t CEmployeeTable::RunTeamAssignment(int32_t) {
    return ShowNotAvailable();
}
int32_t CEmployeeTable::RunStatusScreen(int32_t) {
    return ShowNotAvailable();
}

int32_t CEmployeeTable::ChooseBarSection(int32_t) {
    ShowNotAvailable();
    return -1;
}
