#pragma once
// The floor plan screen: one plan drawn into the screen, its tables coloured
// and labelled from the server's list of open tables, and the shown number
// of the table touched (or a button's code) returned.
#include <cstdint>

class CFloorPlanTable;
class TableStatusList;

// Results other than a shown number 0..899.
constexpr int32_t kFloorPlanExit = -1;
constexpr int32_t kFloorPlanFunctions = -2;
constexpr int32_t kFloorPlanQuickService = -3;
constexpr int32_t kFloorPlanNumber = -4;
constexpr int32_t kFloorPlanTransfer = -5;

// mode 1 choose the table to open, 2 choose an open table or a free target
// (excluded is then the framed source, or -1), 3 choose a table for a
// reservation period (periodStart, secondExcluded and partySize).
int32_t RunFloorPlanScreen(CFloorPlanTable* plans, int32_t plan, int32_t section, int32_t* autoExit,
                           int32_t mode, int32_t employee, int32_t excluded, int32_t periodStart,
                           int32_t secondExcluded, int32_t partySize);

// What one cycle of the screen knows when it evaluates a table.
struct FloorPlanView {
    int32_t mode = 1;
    int32_t employee = 0;
    int32_t plan = -1;
    int32_t section = -1;
    int32_t names = 0;
    int32_t partySize = 0;
    int32_t count = 0; // entries of the list
};

// How one plan table is drawn and whether it may be chosen.
struct PlanTableLook {
    char number[16] = {};
    char second[16] = {};
    char state[16] = {};
    int32_t guests = 0;
    int32_t fill = 0;   // RGB565
    int32_t frame = 0;  // RGB565
    int32_t listed = 0; // found in the list (also through its twin)
    int32_t listedItself = 0;
    int32_t twin = 0;
    int32_t accessible = 0;
    int32_t greyed = 0;
    int32_t heldElsewhere = 0; // open at another workstation
};

// Evaluates plan table t (0..299) of the view's plan against the list.
PlanTableLook EvaluatePlanTable(const CFloorPlanTable& plans, const TableStatusList& list,
                                const FloorPlanView& view, int32_t t);

// Draws plan view.plan (0..99) of plans as one cycle of the screen draws it
// (the plan area, the plan scaled into it, its tables as the view sees them
// in the plans' list, excluded framed), without the buttons and without
// waiting: for checks that any plan draws within the screen's cost.
void DrawFloorPlan(CFloorPlanTable& plans, const FloorPlanView& view, int32_t excluded);

// "GETEMPLOYETABLES" (names, 998) into the plans' list: the entry count
// kept, 0 when the request could not be opened.
int32_t FetchOpenTables(CFloorPlanTable& plans, int32_t names);
// "GETTABLEPERIODDETAIL" for the period into the plans' list: the entries
// filled, 0 when the request could not be opened.
int32_t FetchReservedTables(CFloorPlanTable& plans, int32_t periodStart, int32_t excluded,
                            int32_t secondExcluded);
