// Choosing a floor plan, removing the section assignments of plans, and
// handing the sections of a plan to waiters one after another.
#include "tables/FloorPlanTable.h"

#include "base/Text.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeListScreen.h"
#include "staff/EmployeeTable.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"

#include <algorithm>
#include <cstdio>

namespace {

// Both codes lie outside the plans 0..99, and neither is the -1 that stands for leaving the list.
constexpr int32_t kNoPlan = 100;
constexpr int32_t kAllPlans = -2;

bool AskYes(const char* text) {
    CMessageBox box(0, text);
    return box.Run() == 1;
}

} // namespace

// Each entry carries the code the list gives back, so the result doesn't depend on which plans are
// named or whether All and None are shown.
int32_t CFloorPlanTable::PickPlan(int32_t withAll, int32_t withNone) {
    CPickList list(static_cast<int32_t>(kResYourChoice), 2, 10);
    if (withNone != 0)
        list.AddEntry(GetResText(kResNone), kNoPlan, 0, nullptr);
    if (withAll != 0)
        list.AddEntry(GetResText(kResAll), kAllPlans, 0, nullptr);
    for (int32_t p = 0; p < kPlanCount; ++p) {
        if (HasPlanName(p) == 0)
            continue;
        char name[FloorPlanRecord::kNameSize + 1];
        // The precision stops the read at the end of the name field, so a name that fills it
        // without a closing zero is still read correctly.
        std::snprintf(name, sizeof name, "%.*s", FloorPlanRecord::kNameSize, GetPlanName(p));
        list.AddEntry(name, p, 0, nullptr);
    }
    return list.Run(0);
}

int32_t CFloorPlanTable::CancelAssignments(int32_t code) {
    code = std::clamp(code, 0, 100);
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("CANCELASSIGNATIONS", 0, static_cast<int16_t>(code)) == 0)
        return 0;
    g_serverLink->CloseRequest();
    return 1;
}

// Repeats a round of choosing a section and then a waiter until the user leaves the list or
// confirms that all sections are assigned. The result is 1 in either case.
int32_t CFloorPlanTable::RunWaiterAssignment(int32_t plan) {
    plan = std::clamp(plan, 0, kPlanCount - 1);
    const int32_t current = g_employeeTable.GetCurrent();
    const bool releaseSelf =
        g_employeeTable.IsRole8(current) && g_employeeTable.HasRight136Bit4(current);
    if (g_employeeTable.HasRight136Bit1(current)) {
        char text[200];
        std::snprintf(text, sizeof text, "%.25s\r%s", GetPlanName(plan),
                      GetResText(kResEraseAssignments));
        if (AskYes(text))
            CancelAssignments(plan + 1);
    }
    const FloorPlanRecord& record = GetPlan(plan);
    int32_t sections[FloorPlanRecord::kSectionCount] = {};
    int32_t count = 0;
    for (int32_t s = 0; s < FloorPlanRecord::kSectionCount; ++s)
        if (record.GetSectionSlot(s, 0) != 0)
            sections[count++] = s;
    bool assigned[FloorPlanRecord::kSectionCount] = {};
    bool first = true;
    for (;;) {
        int32_t choice = -1;
        {
            // The list is built anew each round, so that it shows the sections assigned so far.
            CPickList list(static_cast<int32_t>(kResYourChoice), 2, 10);
            list.AddEntry(GetResText(kResAll), 0, 0, nullptr);
            for (int32_t i = 0; i < count; ++i) {
                char text[40];
                std::snprintf(text, sizeof text, GetResText(kResSection146),
                              static_cast<long>(sections[i] + 1));
                list.AddEntry(text, i + 1, assigned[i] ? 1 : 0, nullptr);
            }
            choice = list.Run(0);
        }
        if (choice < 0)
            break;
        int32_t waiter = -1;
        {
            CEmployeeListScreen chooser(GetResText(kResWaiters));
            waiter = chooser.Run(1);
        }
        // Leaving the waiter list assigns nothing and leads back to the sections.
        if (waiter >= 0) {
            // Choice 0 is the All entry and becomes -1, the code for all sections. It marks no
            // single section as assigned.
            const int32_t section = choice == 0 ? -1 : sections[choice - 1];
            // A section counts as handed over only once the server has it.
            const bool sent = g_employeeTable.SetSectionAndPlan(waiter, plan, section) != 0;
            if (sent && choice > 0)
                assigned[choice - 1] = true;
            // Runs once, after the first assignment the server accepted, so leaving before that
            // doesn't touch the current employee's own section.
            if (sent && first) {
                first = false;
                if (releaseSelf)
                    g_employeeTable.SetSectionAndPlan(current, plan, -1);
            }
        }
        // With no used sections this is true at once, so the question comes after every round. It
        // also comes again in each round after a refusal, since the marks stay set.
        const bool allAssigned = std::all_of(assigned, assigned + count, [](bool a) { return a; });
        if (allAssigned && !AskYes(GetResText(kResAllAssigned)))
            break;
    }
    return 1;
}
