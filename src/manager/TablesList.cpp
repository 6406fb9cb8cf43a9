/*
 * Has an open table picked on the floor plan or from the employee's list, then starts the order
 * document's table transfer with it.
 */
#include "manager/TablesList.h"

#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "order/OrderDocument.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "staff/EmployeeTablesScreen.h"
#include "tables/FloorPlanScreen.h"
#include "tables/FloorPlanTable.h"

namespace {
constexpr int32_t kPickOpenTable = 2;
constexpr int32_t kTransferList = 7;
constexpr int32_t kMe = CEmployeeTable::kCurrent;
} // namespace

int32_t ShowTablesList(CEmployeeTable& employees, int32_t /*employee*/) {
    // This starting value opens the list when the floor plan is off. The floor plan returns the
    // same value to ask for the list.
    int32_t table = kFloorPlanNumber;
    if (g_commerceSetup.IsFloorPlanOn(0))
        table = RunFloorPlanScreen(&g_floorPlans, employees.GetFloorPlan(kMe),
                                   employees.GetSection(kMe), nullptr, kPickOpenTable,
                                   employees.GetCurrent(), -1, 0, 0, 0);
    if (table == kFloorPlanNumber) {
        CEmployeeTablesScreen list(GetResText(kResTablesList), employees.GetCurrent());
        table = list.Run(nullptr, 0, kTransferList, nullptr);
    }
    // A negative table means that nothing was picked.
    if (table < 0)
        return 0;
    return g_orderDoc.RunTransferTable(0, table + 100);
}
