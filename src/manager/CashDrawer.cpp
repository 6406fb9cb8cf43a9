// The employee's cash drawer, opened through the commerce setup's drawer
// device; an employee who must wait for the drawer sees the notice until it
// is dismissed.
#include "data/CommerceSetup.h"
#include "display/MessageBox.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"

namespace {}

int32_t CEmployeeTable::OpenCashDrawer(int32_t employee, int32_t eventCode) {
    const int32_t drawer = GetDrawer(employee);
    if (drawer < 0)
        return drawer;
    g_commerceSetup.OpenDrawerAndLog(drawer, eventCode);
    if (eventCode >= 0 && eventCode <= 199 && MustWaitForDrawer(employee))
        return ShowMessageRes(kResWaitingForDrawer, 0);
    return 0;
}
