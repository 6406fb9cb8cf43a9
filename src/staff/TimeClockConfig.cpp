#include "staff/TimeClockConfig.h"

#include "base/Numbers.h"
#include "staff/EmployeeTable.h"
#include "widgets/CalendarFields.h"

int32_t CTimeClockConfig::GetMinuteStep() const {
    switch (GetRoundingRule()) {
    case 1:
    case 3:
    case 5:
        return 300;
    case 2:
    case 4:
    case 6:
        return 900;
    default:
        return 60;
    }
}

int32_t CTimeClockConfig::RoundPunchTime(int32_t time, int32_t punchIn) const {
    if (IsValidTime(time) == 0)
        return time;
    PlatCalendar local{};
    if (!GetLocalFields(time, &local))
        return time;
    const int32_t m = local.minute;
    // The start of the local hour: the local minute and second taken off the
    // time itself, so that an hour that occurs twice on the autumn change day
    // keeps the occurrence the time lies in.
    const int64_t hourStart = static_cast<int64_t>(time) - local.second - 60 * m;
    int32_t minute = m;
    switch (GetRoundingRule()) {
    case 1:
        minute = 5 * ((m + 2) / 5);
        break;
    case 2:
        minute = 15 * ((m + 7) / 15);
        break;
    case 3:
        minute = 5 * ((m + 4) / 5);
        break;
    case 4:
        minute = 15 * ((m + 14) / 15);
        break;
    case 5:
        minute = punchIn != 0 ? 5 * ((m + 4) / 5) : 5 * (m / 5);
        break;
    case 6:
        minute = punchIn != 0 ? 15 * ((m + 14) / 15) : 15 * (m / 15);
        break;
    default:
        break;
    }
    // A minute of 60 is the next full hour.
    return static_cast<int32_t>(hourStart + 60 * minute);
}

int32_t CTimeClockConfig::CheckClockIn(int32_t refresh, int32_t employee) const {
    if (employee >= CEmployeeTable::kCount)
        return 1;
    if (IsPunchRequired() == 0)
        return 1;
    if (!g_employeeTable.MustClockIn(employee))
        return 1;
    // A failed refresh goes on with the last access block.
    if (refresh != 0)
        g_employeeTable.RefreshAccess(0);
    return g_employeeTable.IsClockedIn(employee) ? 1 : 0;
}
