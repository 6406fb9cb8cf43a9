// The report menu of the manager functions and its period reports: each
// asks how far back (or which interval) and runs the reading of that kind.
#include "base/Text.h"
#include "link/ServerLink.h"
#include "manager/Reading.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/ButtonGrid.h"
#include "widgets/DateTimePicker.h"
#include "widgets/KeypadBox.h"

#include "display/DialogResult.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

// Shows a menu of period reports and runs the one picked. Five of them share one path: a thin
// method supplies a title and a reading kind from 100 to 104, and ReportCountBack asks for a
// number and hands it to RunReading. The interval report, kind 105, asks for two times instead.
// Each pick gets a new CReading, and the menu returns after it until the user leaves.
constexpr int32_t kLast = 1;

} // namespace

// Returns 0 when the keypad is cancelled, otherwise what RunReading returns.
int32_t CReading::ReportCountBack(int32_t employee, int32_t output, int32_t printAllowed,
                                  uint32_t titleResId, int32_t kind) {
    const std::string title = std::string(GetResText(titleResId)) + "=>";
    int32_t back = 0;
    {
        CKeypadBox keypad(title.c_str(), "");
        keypad.SetNumericMode(2);
        keypad.AddButtonRes(static_cast<int32_t>(kResLast), kLast, 0, -1);
        const int32_t result = keypad.Run();
        if (result == kDialogCancelled)
            return 0;
        // The Last key gives neither of the two results tested here, so back stays 0, the same as
        // an accepted empty entry. An accepted "3" gives back = 3.
        if (result == kDialogAccepted)
            back = static_cast<int32_t>(std::strtol(keypad.GetText(), nullptr, 10));
    }
    return RunReading(employee, kind, output, printAllowed, back, 0);
}

int32_t CReading::ReportPerEndOfDay(int32_t employee, int32_t output, int32_t printAllowed) {
    return ReportCountBack(employee, output, printAllowed, 1360, 100);
}
int32_t CReading::ReportWeekly(int32_t employee, int32_t output, int32_t printAllowed) {
    return ReportCountBack(employee, output, printAllowed, 1361, 101);
}
int32_t CReading::ReportMonthly(int32_t employee, int32_t output, int32_t printAllowed) {
    return ReportCountBack(employee, output, printAllowed, 1362, 102);
}
int32_t CReading::ReportYearly(int32_t employee, int32_t output, int32_t printAllowed) {
    return ReportCountBack(employee, output, printAllowed, 1363, 103);
}
int32_t CReading::ReportPeriodic(int32_t employee, int32_t output, int32_t printAllowed) {
    return ReportCountBack(employee, output, printAllowed, 1364, 104);
}

int32_t CReading::ReportByTimeGap(int32_t employee, int32_t output, int32_t printAllowed) {
    int32_t start = 0;
    int32_t end = 0;
    // Without a link, or when the request is refused, both times stay 0 and the picker still
    // opens. The start is read before the end, so the two blocks must keep this order.
    if (g_serverLink != nullptr && g_serverLink->OpenRequest("GETLASTEODTIME", 0, 0) != 0) {
        g_serverLink->ReceiveBlock(&start, sizeof start);
        g_serverLink->ReceiveBlock(&end, sizeof end);
        g_serverLink->CloseRequest();
    }
    int32_t from = 0;
    int32_t to = 0;
    {
        CDateTimePicker picker(static_cast<int32_t>(kResTimeGap));
        picker.SetTimes(start, 0, end);
        if (picker.Run(start, 0) == -1)
            return 0;
        from = picker.GetStartTime();
        to = picker.GetEndTime();
    }
    // The two times take the places that hold back and 0 for the other kinds.
    return RunReading(employee, 105, output, printAllowed, from, to);
}

int32_t RunReportMenu(int32_t employee) {
    using Report = int32_t (CReading::*)(int32_t, int32_t, int32_t);
    // One row ties a menu code to its label, the permission that shows it and the report it runs,
    // so each code must be unique.
    struct Entry {
        int32_t code;
        uint32_t labelResId;
        bool (CEmployeeTable::*gate)(int32_t) const;
        Report report;
    };
    static constexpr Entry kEntries[] = {
        {1, 1353, &CEmployeeTable::MayReportPerDay, &CReading::ReportPerEndOfDay},
        {2, 1354, &CEmployeeTable::MayReportWeekly, &CReading::ReportWeekly},
        {3, 1355, &CEmployeeTable::MayReportMonthly, &CReading::ReportMonthly},
        {4, 1356, &CEmployeeTable::MayReportYearly, &CReading::ReportYearly},
        {5, 1357, &CEmployeeTable::MayReportPeriodic, &CReading::ReportPeriodic},
        {6, 1358, &CEmployeeTable::MayReportByTimeGap, &CReading::ReportByTimeGap},
    };
    CEmployeeTable& t = g_employeeTable;
    // The grid is rebuilt on each pass, so the permissions are asked again. They are asked for
    // kCurrent, not for the employee parameter, which is only passed on to the report.
    for (;;) {
        int32_t code = -1;
        {
            CButtonGrid grid(static_cast<int32_t>(kResReport));
            for (const Entry& e : kEntries)
                if ((t.*e.gate)(CEmployeeTable::kCurrent))
                    grid.AddOptionRes(static_cast<int32_t>(e.labelResId), e.code);
            code = grid.Run();
        }
        if (code == -1)
            return 0;
        for (const Entry& e : kEntries) {
            if (e.code != code)
                continue;
            // When memory runs out, the report is skipped and the menu shows again.
            std::unique_ptr<CReading> reading(new (std::nothrow) CReading);
            if (reading)
                ((*reading).*e.report)(employee, 0, 1);
        }
    }
}
