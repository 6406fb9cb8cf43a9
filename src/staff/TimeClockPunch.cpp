// The punch of the time clock's Accept: the proposed time is compared with
// the employee's schedule (snapping, graces, limits), questions and a
// manager's approval decide what strays from it, a punch-out also checks the
// driver and the open tables, and the punch is written into the card.
#include "staff/TimeClockSession.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "staff/EmployeeTablesScreen.h"
#include "staff/PunchReasonTable.h"
#include "staff/TimeClockConfig.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr int32_t kTimeClockManagerOperation = 9;
constexpr uint8_t kEarlyKeepsTime = 0x01;
constexpr uint8_t kLateKeepsTime = 0x02;

// A yes/no question in the user language; true for YES.
bool AskYesNo(const char* text) {
    CMessageBox box(0, text);
    return box.Run() == 1;
}

// Whether t snaps to the scheduled time s within window w, given the
// exception bits of its direction.
bool Snaps(int64_t t, int64_t s, int32_t w, int32_t exceptions) {
    if (w <= 0 || t < s - w || t > s + w)
        return false;
    if (t < s)
        return (exceptions & kEarlyKeepsTime) == 0;
    if (t > s)
        return (exceptions & kLateKeepsTime) == 0;
    return false;
}

// The employee whose rights are asked for the current one: none when nobody
// is logged in, so that the check always asks for a manager then.
int32_t RightsHolder() {
    return g_employeeTable.HasCurrent() ? CEmployeeTable::kCurrent : CEmployeeTable::kNone;
}

// The span's end, kept within the 32-bit time range.
int32_t SpanEnd(int32_t t, int32_t window) {
    const int64_t end = static_cast<int64_t>(t) + window;
    return end > INT32_MAX ? INT32_MAX : static_cast<int32_t>(end);
}

} // namespace

bool CTimeClockSession::GrantManager() {
    if (g_employeeTable.CheckPermission(kTimeClockManagerOperation, RightsHolder(), nullptr) == 0)
        return false;
    int32_t granted = g_employeeTable.GetPermittedEmployee();
    if (granted == CEmployeeTable::kCurrent)
        granted = g_employeeTable.GetCurrent();
    authoriser = ClampInt(0, granted, CEmployeeTable::kCount - 1) + 1;
    manager = 1;
    return true;
}

bool CTimeClockSession::ApproveAsManager() {
    if (manager != 0)
        return true;
    if (g_employeeTable.CheckPermission(kTimeClockManagerOperation, RightsHolder(), nullptr) != 0)
        return true;
    ShowMessageRes(kResNotAvailable, -1);
    return false;
}

int32_t CTimeClockSession::ConfirmOpenTables() {
    // Without the server's answer the check cannot be made, so the punch-out
    // it guards is refused.
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("WHOHASTABLES", 0, 0) == 0) {
        ShowMessageRes(kResNotAvailable, -1);
        return 0;
    }
    uint8_t owners[CEmployeeTable::kCount] = {};
    g_serverLink->ReceiveBlock(owners, CEmployeeTable::kCount);
    g_serverLink->CloseRequest();
    if (owners[employee] != 1)
        return 1;
    ShowMessageRes(kResOpenedTablesError, -1);
    CEmployeeTablesScreen tables(GetResText(kResOpenedTablesTitle), employee);
    int32_t autoExit = 0;
    tables.Run(&autoExit, 0, 1, nullptr);
    return 0;
}

int32_t CTimeClockSession::Punch() {
    const CTimeClockConfig& config = g_timeClockConfig;
    const TimeCardRecord& record = card->Record(currentRecord);
    const ScheduleEntry* schedule = card->GetSchedule();
    int32_t t = proposedTime;
    bool reasonNeeded = proposedTime != actualTime && config.AsksPunchChangeReason() != 0;

    // The scheduled shift the punch belongs to.
    int32_t entry = -1;
    if (punchIn) {
        entry = config.FindScheduleEntry(
            proposedTime, SpanEnd(proposedTime, config.GetPunchInSnapWindow()), schedule);
        if (entry < 0 && config.GetEarlyPunchInLimit() > 0)
            entry = config.FindScheduleEntry(
                proposedTime, SpanEnd(proposedTime, config.GetEarlyPunchInLimit()), schedule);
    } else {
        entry = config.FindScheduleEntry(record.GetPunchIn(), proposedTime, schedule);
    }
    const bool scheduled = entry >= 0;
    const int64_t s = scheduled ? schedule[entry].GetStart() : 0;
    const int64_t e = scheduled ? schedule[entry].GetEnd() : 0;

    // Snapping to the scheduled start or end.
    if (scheduled) {
        if (punchIn &&
            Snaps(t, s, config.GetPunchInSnapWindow(), config.GetPunchInSnapExceptions()))
            t = static_cast<int32_t>(s);
        else if (!punchIn &&
                 Snaps(t, e, config.GetPunchOutSnapWindow(), config.GetPunchOutSnapExceptions()))
            t = static_cast<int32_t>(e);
    }
    if (t != proposedTime) {
        char text[600];
        std::snprintf(text, sizeof text, GetResText(kResScheduleAt), FormatTime(t, 0));
        if (!AskYesNo(text))
            return 0;
    }

    // Overlaps with the shifts around it.
    if (punchIn) {
        for (int32_t i = 0; i < currentRecord; ++i) {
            const TimeCardRecord& earlier = card->Record(i);
            if (earlier.GetPunchIn() <= t &&
                static_cast<int64_t>(t) <= static_cast<int64_t>(earlier.GetPunchOut()) - 1) {
                ShowMessageRes(kResShiftExists, -1);
                return 0;
            }
        }
    } else if (record.GetPunchIn() > t) {
        ShowMessageRes(kResLaterThanOut, -1);
        return 0;
    }

    // Lateness and earliness against the schedule.
    if (scheduled) {
        if (punchIn) {
            const int32_t g = config.GetLatePunchInGrace();
            if (g > 0 && t - g > s && t > s)
                reasonNeeded = true;
        } else {
            const int32_t late = config.GetLatePunchOutGrace();
            if (late > 0 && t - late > e && t > e) {
                if (config.ConfirmsLatePunchOut() != 0) {
                    if (!AskYesNo(GetResText(kResNotScheduled)) || !ApproveAsManager())
                        return 0;
                }
                reasonNeeded = true;
            }
            const int32_t early = config.GetEarlyPunchOutGrace();
            if (early > 0 && static_cast<int64_t>(t) + early < e && t < e)
                reasonNeeded = true;
        }
    }

    // A punch-in without a shift starting soon enough.
    const int32_t limit = config.GetEarlyPunchInLimit();
    if (punchIn && limit > 0 && !(scheduled && static_cast<int64_t>(t) + limit >= s)) {
        if (!AskYesNo(GetResText(kResNotScheduled)) || !ApproveAsManager())
            return 0;
        if (config.AsksUnscheduledReason() != 0)
            reasonNeeded = true;
    }

    // An over-long shift.
    const int32_t longest = config.GetMaxShiftLength();
    if (!punchIn && longest > 0 &&
        static_cast<int64_t>(t) - record.GetPunchIn() > static_cast<int64_t>(longest)) {
        if (!AskYesNo(GetResText(kResMaximumShift)) || !ApproveAsManager())
            return 0;
        if (config.AsksLongShiftReason() != 0)
            reasonNeeded = true;
    }

    if (!punchIn) {
        if (g_employeeTable.GetDriverStatus(employee) == 0) {
            ShowMessageRes(kResDriverArrival, -1);
            return 0;
        }
        if (g_employeeTable.MustCloseTablesAtPunchOut(employee) && ConfirmOpenTables() == 0)
            return 0;
    }

    int32_t code = 0;
    if (reasonNeeded) {
        const int32_t reason = g_punchReasons.ChooseReason();
        if (reason < 0)
            return 0;
        code = ClampInt(0, reason, CPunchReasonTable::kCount - 1) + 1;
    }
    WritePunch(t, code);
    return 1;
}
