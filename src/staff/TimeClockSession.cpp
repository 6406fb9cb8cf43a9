// The working state of one time-clock run: what the card says the next punch
// is, the list of shifts shown, the jobs offered, and the writing of punches
// and shift removals into the card.
#include "staff/TimeClockSession.h"

#include "base/Numbers.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "staff/TimeClockConfig.h"
#include "widgets/CalendarFields.h"

int32_t TimeToMinute(int32_t t) {
    PlatCalendar local{};
    // The calendar fields are read only for a valid time; if the conversion fails too, t comes
    // back as it was.
    if (IsValidTime(t) == 0 || !GetLocalFields(t, &local))
        return t;
    // Subtracting the local seconds is enough, with no conversion back: 08:15:42 loses 42 and
    // becomes 08:15:00.
    return t - local.second;
}

CTimeClockSession::CTimeClockSession(int32_t employee_)
    : employee(ClampInt(0, employee_, CEmployeeTable::kCount - 1)),
      card(std::make_unique<CTimeCard>()) {}

CTimeClockSession::~CTimeClockSession() = default;

void CTimeClockSession::TakeBreakTypes() {
    breakTypes = std::make_unique<CBreakTypeTable>(card->GetBreakTypes());
}

bool CTimeClockSession::Analyse(int32_t now) {
    const NextPunch next = card->FindNextPunch();
    // On a full card nothing is assigned, so the session keeps its initial values and must not be
    // used for a punch.
    if (next.IsFull())
        return false;
    currentRecord = next.record;
    punchIn = next.punchIn;
    breaks = punchIn ? ShiftBreaks() : card->FindBreaks(currentRecord, now);
    actualTime = now;
    // Only the proposal is rounded. The actual time is kept beside it and stored with the punch,
    // and Punch compares the two to decide whether a reason may be needed.
    proposedTime = g_timeClockConfig.RoundPunchTime(now, punchIn ? 1 : 0);
    minuteStep = g_timeClockConfig.GetMinuteStep();
    return true;
}

void CTimeClockSession::PrepareScreen() {
    jobCount = 0;
    for (int32_t k = 0; k < EmployeeRecord::kClockJobCount; ++k) {
        const int32_t job = g_employeeTable.GetClockJob(employee, k);
        bool seen = false;
        // Repeated jobs are listed once, with their first slot: clock jobs 4, 4, 7, 4, 7 give job
        // 4 in slot 0 and job 7 in slot 2.
        for (int32_t j = 0; j < jobCount; ++j)
            seen = seen || jobs[j].job == job;
        if (!seen && jobCount < kMaxJobs) {
            jobs[jobCount].job = job;
            jobs[jobCount].slot = k;
            ++jobCount;
        }
    }
    chosenJob = jobCount == 1 ? 1 : 0;
    // Nobody logged in reads as employee 0: no one is a manager then.
    manager =
        g_employeeTable.HasCurrent() && g_employeeTable.IsTimeClockManager(CEmployeeTable::kCurrent)
            ? 1
            : 0;
}

bool CTimeClockSession::OffersJobs() const {
    if (!punchIn)
        return false;
    // The profile asked is that of the employee logged in, who need not be the one punching.
    return g_timeClockConfig.AsksJobAtPunchIn() != 0 ||
           g_employeeTable.ChoosesJobAtPunchIn(CEmployeeTable::kCurrent);
}

int32_t CTimeClockSession::GetListRecord(int32_t row) const {
    if (row < 0 || row >= kListRows || currentRecord < 0)
        return -1;
    // Shifts sit at the bottom of the list. With currentRecord 3, a punch-in gives first = -7, so
    // rows 7 to 9 show records 0 to 2; a punch-out gives -6, so rows 6 to 9 show records 0 to 3.
    const int32_t first = currentRecord - (punchIn ? kListRows : kListRows - 1);
    const int32_t record = first + row;
    if (record < 0 || record >= CTimeCard::kRecordCount)
        return -1;
    return record;
}

bool CTimeClockSession::HasCell(int32_t record, int32_t column) const {
    if (record < 0 || record >= CTimeCard::kRecordCount)
        return false;
    const TimeCardRecord& r = card->Record(record);
    return column < kPunchOutDate ? r.HasPunchIn() : r.HasPunchOut();
}

void CTimeClockSession::WritePunch(int32_t t, int32_t reasonCode) {
    TimeCardRecord& r = card->Record(currentRecord);
    if (punchIn) {
        r.SetPunchIn(t);
        r.SetActualPunchIn(actualTime);
        int32_t slot = 0;
        // chosenJob counts from 1. Without a valid choice the first listed job is taken, and slot
        // 0 if PrepareScreen never ran.
        if (chosenJob >= 1 && chosenJob <= jobCount)
            slot = jobs[chosenJob - 1].slot;
        else if (jobCount > 0)
            slot = jobs[0].slot;
        r.SetJobSlot(slot);
        // The flag marks a job offered because of the profile alone; when the setting asks
        // everybody it stays untouched.
        if (g_timeClockConfig.AsksJobAtPunchIn() == 0 &&
            g_employeeTable.ChoosesJobAtPunchIn(CEmployeeTable::kCurrent))
            r.SetFlags(r.GetFlags() | TimeCardRecord::kJobChosenByProfile);
        r.SetPunchInReason(reasonCode);
        return;
    }
    r.SetPunchOut(t);
    r.SetActualPunchOut(actualTime);
    r.SetPunchOutReason(reasonCode);
    // Breaks are cut at the written punch-out, which may be snapped or moved, not at the actual
    // time.
    r.CutBreaksAt(t);
}

void CTimeClockSession::WriteQuickPunch() {
    if (punchIn) {
        // Only the two times are written; job slot, flags and reason of the record stay as they
        // are.
        TimeCardRecord& r = card->Record(currentRecord);
        r.SetPunchIn(proposedTime);
        r.SetActualPunchIn(actualTime);
        return;
    }
    // The open shift keeps its punch-in; the punch-out is written as an
    // accepted punch without a reason.
    WritePunch(proposedTime, 0);
}

int32_t CTimeClockSession::CheckEditedTime(int32_t record, int32_t column, int32_t t) const {
    const TimeCardRecord& r = card->Record(record);
    if (column < kPunchOutDate) {
        if (r.HasPunchOut() && t > r.GetPunchOut())
            return kResLaterThanOut;
        // Touching shifts are allowed: if the previous one ends at 12:00, a punch-in at 12:00
        // passes and one at 11:59 is refused.
        if (record > 0 && t < card->Record(record - 1).GetPunchOut())
            return kResShiftExists;
        return 0;
    }
    if (t < r.GetPunchIn())
        return kResLaterThanOut;
    // Nothing follows the current record, so only earlier shifts are compared with their
    // successor, which may itself still be empty.
    if (record < currentRecord && record + 1 < CTimeCard::kRecordCount) {
        const TimeCardRecord& next = card->Record(record + 1);
        if (next.HasPunchIn() && t > next.GetPunchIn())
            return kResShiftExists;
    }
    return 0;
}

void CTimeClockSession::RemoveShiftAt(int32_t record) {
    const TimeCardRecord& r = card->Record(record);
    // Summed in float32 as the card keeps them, before the records move.
    float sum = card->Record(0).GetOtherAmount() + r.GetCashAdvance();
    sum = sum + r.GetMealCharge();
    const float carried = static_cast<float>(RoundMoney(sum));
    // The sum must be complete by now, since r refers to a place in the card that the move
    // refills. For record 3 with cash advance 20.00 and meal charge 3.50, an other amount of 5.00
    // in record 0 becomes 28.50.
    card->RemoveRecord(record);
    card->Record(0).SetOtherAmount(carried);
    if (currentRecord > 0)
        --currentRecord;
}
