#pragma once
// One run of the time clock for one employee: the card received from the
// server, the shift the next punch belongs to, the proposed punch time and
// what the user chose on the screen. The screen (TimeClockScreen.cpp), the
// punch rules (TimeClockPunch.cpp), the edits and breaks (TimeClockEdits.cpp)
// and the printouts (TimeClockPrint.cpp) all work on it; this header holds
// no screen.
#include <cstdint>
#include <memory>

#include "staff/BreakTypeTable.h"
#include "staff/TimeCard.h"

class CPrintJob;

// t with the seconds of its local minute dropped; an invalid time unchanged.
int32_t TimeToMinute(int32_t t);

// One job the employee may punch in as: a job number of the job names table
// and the first of his five clock-job slots that holds it.
struct TimeClockJob {
    int32_t job = 0;
    int32_t slot = 0;
};

class CTimeClockSession {
public:
    static constexpr int32_t kListRows = 10;
    static constexpr int32_t kMaxJobs = 5;
    // List cells of a row.
    static constexpr int32_t kPunchInDate = 0;
    static constexpr int32_t kPunchInTime = 1;
    static constexpr int32_t kPunchOutDate = 2;
    static constexpr int32_t kPunchOutTime = 3;

    // employee is clamped into 0..199.
    explicit CTimeClockSession(int32_t employee);
    ~CTimeClockSession();
    CTimeClockSession(const CTimeClockSession&) = delete;
    CTimeClockSession& operator=(const CTimeClockSession&) = delete;

    // After the card arrived: builds the break types of the reply.
    void TakeBreakTypes();
    // The next punch, the breaks of an open shift, the actual time now and
    // the proposed (rounded) time; false when the card is full.
    bool Analyse(int32_t now);
    // The jobs of the employee's clock jobs, and the manager flag of the
    // current employee's profile.
    void PrepareScreen();
    // Job buttons are shown for a punch-in when the settings or the current
    // employee's profile ask for a job.
    bool OffersJobs() const;
    // The record shown in list row 0..9, or -1 for an empty row: the last 10
    // complete shifts before a punch-in, or the last 9 and the open shift.
    int32_t GetListRecord(int32_t row) const;
    // A cell exists only for a valid time.
    bool HasCell(int32_t record, int32_t column) const;
    // The punch of the screen's Accept: 1 when it was written into the card.
    int32_t Punch();
    // Writes a punch at t with reason code into the current record.
    void WritePunch(int32_t t, int32_t reasonCode);
    // The punch made without the screen: no question, no reason.
    void WriteQuickPunch();
    // Edit mode and breaks; each returns 1 when it changed the card.
    int32_t Edit();
    int32_t RemovePunch();
    int32_t RemoveShift();
    int32_t StartBreak();
    int32_t CancelBreak();
    // 0 when the new time may replace the selected cell's time, else the
    // message that refuses it (590 or 591).
    int32_t CheckEditedTime(int32_t record, int32_t column, int32_t t) const;
    // The amounts of the shift go to the first record's other amount, the
    // later records move up. Also lowers the current record.
    void RemoveShiftAt(int32_t record);
    // Asks whether the current employee is a time-clock manager now (the
    // permission check with its override); granted: manager and authoriser
    // are set.
    bool GrantManager();

    // Printouts on job (markup only; Print... begin, render and end them on
    // g_printJob). now is the time the printout is made.
    void AppendPunchReceipt(CPrintJob& job, int32_t now) const;
    void AppendBreakReceipt(CPrintJob& job, int32_t slot, int32_t now) const;
    void AppendTimeCard(CPrintJob& job, int32_t now) const;
    void PrintPunchReceipt() const;
    void PrintBreakReceipt(int32_t slot) const;
    void PrintTimeCard() const;

    int32_t employee = 0;
    std::unique_ptr<CTimeCard> card;
    std::unique_ptr<CBreakTypeTable> breakTypes;
    int32_t currentRecord = -1;
    bool punchIn = true;
    ShiftBreaks breaks;
    int32_t actualTime = 0;
    int32_t proposedTime = 0;
    int32_t minuteStep = 60;
    TimeClockJob jobs[kMaxJobs];
    int32_t jobCount = 0;
    int32_t chosenJob = 0; // 1-based, 0 = none
    int32_t manager = 0;
    int32_t authoriser = 0; // number + 1 of the employee who granted, 0 = none
    int32_t punchMode = 1;
    int32_t selectedRecord = -1;
    int32_t selectedColumn = -1;
    int32_t removalDone = 0;
    int32_t messageCount = 0;

private:
    void ClearSelection() {
        selectedRecord = -1;
        selectedColumn = -1;
    }
    // A manager's approval: granted with the manager flag, else by a
    // permission check now (which does not change the authoriser).
    bool ApproveAsManager();
    int32_t ConfirmOpenTables();
};
