#include "staff/TimeClockConfig.h"

#include "base/Numbers.h"
#include "link/ServerLink.h"
#include "staff/EmployeeTable.h"
#include "staff/TimeCard.h"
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

int32_t CTimeClockConfig::IsOpenAt(int32_t t) const {
    const int32_t opening = GetOpeningMinute();
    const int32_t closing = GetClosingMinute();
    if (opening == closing)
        return 1;
    PlatCalendar local{};
    if (!GetLocalFields(t, &local))
        return 1;
    const int32_t now = local.hour * 60 + local.minute;
    if (opening < closing)
        return opening <= now && now <= closing ? 1 : 0;
    // A window over midnight.
    return closing < now && now < opening ? 0 : 1;
}

int32_t CTimeClockConfig::FindScheduleEntry(int32_t start, int32_t end,
                                            const ScheduleEntry* schedule) const {
    if (schedule == nullptr)
        return -1;
    // 64-bit bounds, so that the +1 and -1 of the rules never wrap.
    const int64_t a = start;
    const int64_t b = end;
    for (int32_t i = 0; i < CTimeCard::kScheduleCount; ++i) {
        const ScheduleEntry& entry = schedule[i];
        if (!entry.Counts())
            continue;
        const int64_t s = entry.GetStart();
        const int64_t e = entry.GetEnd();
        if ((s == a && e == b) || (s <= a && a <= e - 1) || (s + 1 <= b && b <= e) ||
            (a + 1 <= s && s <= b - 1))
            return i;
    }
    return -1;
}

int32_t CTimeClockConfig::ReleaseTimeCard(int32_t employee) const {
    if (employee < 0 || employee >= CEmployeeTable::kCount)
        return 0;
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest(CTimeCard::kKeyword, CTimeCard::kModeRelease,
                                  static_cast<int16_t>(employee)) == 0)
        return 0;
    g_serverLink->CloseRequest();
    return 1;
}
