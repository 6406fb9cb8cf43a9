// The time clock: an employee punches in and out, takes and ends breaks,
// chooses the job he works as, prints his time card and reads his messages;
// a time-clock manager corrects the listed shifts. The card is loaded from
// the server and, on leaving, saved when something was recorded, else
// released.
#include "staff/TimeClockConfig.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/SmallTables.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "inventory/InventoryConfig.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "staff/StationMessages.h"
#include "staff/TimeClockSession.h"
#include "widgets/Button.h"
#include "widgets/CalendarFields.h"
#include "widgets/IconLibrary.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The screen's rows: the grid lines of the staff screens.
constexpr int32_t kJobRows[] = {31, 60, 88, 117, 145, 174};
constexpr int32_t kListLeft = 80;
constexpr int32_t kListTop = 3;
constexpr int32_t kListRight = 236;
constexpr int32_t kListBottom = 174;
// Ten rows of 17.1 fill the 171 units between top and bottom. DrawList multiplies by the row
// number before truncating, so fractions don't add up: row 1 starts at 3 + 17 = 20 and row 9 ends
// at 3 + 171 = 174.
constexpr float kListRowHeight = 17.1f;
// Column c lies between edges c and c + 1, in the order of the session's kPunchInDate to
// kPunchOutTime; the outer edges must equal kListLeft and kListRight.
constexpr int32_t kCellEdges[] = {80, 107, 159, 186, 236};

// Tells RunTimeClock what to do with the card: give it back unsaved, save it and finish, or save
// it and go on to the receipts. Only Punched can make the run return 1.
enum class Leave { Release, Save, Punched };

// The new-message count of the employee; 0 when it cannot be asked.
int32_t AskMessageCount(int32_t employee) {
    // The pointer is tested before the request is opened, and CloseRequest below is reached only
    // for a request that did open.
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("CHECKEMAIL", 0, static_cast<int16_t>(employee)) == 0)
        return 0;
    int16_t count = 0;
    g_serverLink->ReceiveBlock(&count, sizeof count);
    g_serverLink->CloseRequest();
    return count;
}

std::unique_ptr<CButton> MakeButton(CPanel* window, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t fillId, const char* label, int32_t inkId) {
    // The button is drawn here, but the caller must keep it alive until after WaitForInput, since
    // the click is asked of the same object.
    auto button = std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(fillId), label,
                                            GetUiColor(inkId), window, 0);
    button->Draw();
    return button;
}

std::unique_ptr<CButton> MakeArrow(CPanel* window, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                   bool up) {
    auto button =
        std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(kUiArrowFill), "", 0, window, 0);
    button->SetImage(g_iconLibrary.GetBuiltIn(up ? kImgArrowUp : kImgArrowDown),
                     CButton::kImageFill);
    button->Draw();
    return button;
}

// One touchable cell of the shift list.
struct ListCell {
    // The panel only senses the touch. Record and column travel with it because the position in
    // the vector says nothing about them: empty rows and missing times add no cell.
    std::unique_ptr<CPanel> area;
    int32_t record;
    int32_t column;
};

// The text of a list cell: the day of the month or the time of the punch.
const char* CellText(const TimeCardRecord& r, int32_t column) {
    // The columns come in pairs: 0 and 1 read the punch-in, 2 and 3 the punch-out. Within a pair
    // the first shows the day and the second the time.
    const int32_t t = column < CTimeClockSession::kPunchOutDate ? r.GetPunchIn() : r.GetPunchOut();
    if (column == CTimeClockSession::kPunchInTime || column == CTimeClockSession::kPunchOutTime)
        return FormatTime(t, 0);
    PlatCalendar local{};
    GetLocalFields(t, &local);
    // A scratch buffer is used instead of a local array because the pointer is returned to the
    // caller.
    char* text = NextScratchBuffer();
    std::snprintf(text, kScratchBufferSize, "%ld", static_cast<long>(local.day));
    return text;
}

// Paints the list and collects its touch areas in one pass, so that what is shown and what can be
// touched agree. The panels have the window as parent, so cells must be emptied or destroyed
// before it.
void DrawList(CScreenWindow& window, const CTimeClockSession& s, std::vector<ListCell>& cells) {
    window.FillRect(kListLeft, kListTop, kListRight, kListBottom, GetUiColor(kUiTimeClockListFill),
                    -1);
    for (int32_t row = 0; row < CTimeClockSession::kListRows; ++row) {
        const int32_t record = s.GetListRecord(row);
        if (record < 0)
            continue;
        const TimeCardRecord& r = s.card->Record(record);
        const int32_t top =
            kListTop + static_cast<int32_t>(static_cast<float>(row) * kListRowHeight);
        // Computed by the same formula as the top of the next row, so neighbouring rows share an
        // edge without gaps.
        const int32_t bottom =
            kListTop + static_cast<int32_t>(static_cast<float>(row + 1) * kListRowHeight);
        for (int32_t column = 0; column < 4; ++column) {
            // A missing time gets neither text nor a touch area, so a cell without a time, such as
            // the punch-out of an open shift, can't be selected for editing.
            if (!s.HasCell(record, column))
                continue;
            const int32_t left = kCellEdges[column];
            const int32_t right = kCellEdges[column + 1];
            const bool selected = s.selectedRecord == record && s.selectedColumn == column;
            int32_t ink = GetUiColor(kUiTimeClockListText);
            // The selected cell swaps the two list colours. The bar is inset by one unit on each
            // side to stay off the neighbouring cells.
            if (selected) {
                window.FillRect(left + 1, top + 1, right - 1, bottom - 1,
                                GetUiColor(kUiTimeClockListText), -1);
                ink = GetUiColor(kUiTimeClockListFill);
            }
            window.DrawTextCentred((left + right) / 2, (top + bottom) / 2, 5, ink,
                                   CellText(r, column), -1, 0);
            auto area = std::make_unique<CPanel>(left, top, right, bottom, -1, &window, 0, 0);
            area->SetActive();
            cells.push_back({std::move(area), record, column});
        }
    }
}

// Moves the proposed time, kept within the valid time range.
void MoveProposed(CTimeClockSession& s, int32_t seconds) {
    // The sum is made in 64 bits because a day added near the end of the 32-bit range would
    // overflow before the limits could be applied.
    const int64_t moved = static_cast<int64_t>(s.proposedTime) + seconds;
    s.proposedTime = static_cast<int32_t>(moved < kFirstValidTime
                                              ? kFirstValidTime
                                              : (moved > kLastValidTime ? kLastValidTime : moved));
}

// Each pass builds the whole screen from the session, waits for one input and lets the first
// matching control act. Handlers change only the session and continue, so the next pass shows the
// new state; the widgets themselves are never updated. The loop ends only through a return, whose
// value decides the fate of the card.
Leave RunScreen(CTimeClockSession& s) {
    const CTimeClockConfig& config = g_timeClockConfig;
    for (;;) {
        // Asked again on each pass, so the count on the button is renewed after the messages have
        // been read.
        if (config.ShowsMessages() != 0)
            s.messageCount = AskMessageCount(s.employee);
        const bool punchMode = s.punchMode != 0;
        const bool selection = s.selectedRecord >= 0;

        CScreenWindow window(0, 1, 0, 0);
        window.SetUseInnerCoords(0);

        CButton title(3, 3, 80, 31, GetUiColor(kUiTimeClockTitleFill), "",
                      GetUiColor(kUiTimeClockTitleInk), &window, 0);
        title.Draw();
        title.SetUseInnerCoords(0);
        title.DrawText(5, 5, 2, GetUiColor(kUiTimeClockTitleInk),
                       g_employeeTable.GetNameAt(s.employee), -1, 0, 0);
        if (punchMode)
            title.DrawTextRes(5, 15, 5, GetUiColor(kUiTimeClockTitleInk),
                              s.punchIn ? kResPunchIn : kResPunchOut, -1, 0);

        std::vector<ListCell> cells;
        DrawList(window, s, cells);

        std::vector<std::unique_ptr<CButton>> jobButtons;
        if (s.OffersJobs()) {
            // Job j takes the space between edges j and j + 1. The six edges of kJobRows hold five
            // jobs, which is kMaxJobs; raising that limit needs more edges here.
            for (int32_t j = 0; j < s.jobCount; ++j) {
                const bool chosen = s.chosenJob == j + 1;
                jobButtons.push_back(
                    MakeButton(&window, 3, kJobRows[j], 80, kJobRows[j + 1],
                               chosen ? kUiTimeClockChosenJobFill : kUiTimeClockJobFill,
                               g_distributors.GetNameAt(s.jobs[j].job),
                               chosen ? kUiTimeClockChosenJobInk : kUiTimeClockJobInk));
            }
        }

        // An arrow carries the signed number of seconds it adds to the proposed time, so one
        // handler serves all six.
        struct Arrow {
            std::unique_ptr<CButton> button;
            int32_t seconds;
        };
        std::vector<Arrow> arrows;
        if (punchMode) {
            const int32_t lefts[] = {3, 119, 177};
            const int32_t rights[] = {119, 177, 236};
            // From left to right the arrows move by a day, an hour and the configured minute step;
            // the upper row adds and the lower row subtracts.
            const int32_t steps[] = {86400, 3600, s.minuteStep};
            for (int32_t k = 0; k < 3; ++k) {
                arrows.push_back(
                    {MakeArrow(&window, lefts[k], 174, rights[k], 202, true), steps[k]});
                arrows.push_back(
                    {MakeArrow(&window, lefts[k], 231, rights[k], 259, false), -steps[k]});
            }
            window.DrawTextCentred(61, 216, 5, GetUiColor(kUiTimeClockTimeText),
                                   FormatDate(s.proposedTime, 0, 1, 0, 1), -1, 0);
            window.DrawTextCentred(177, 216, 5, GetUiColor(kUiTimeClockTimeText),
                                   FormatTime(s.proposedTime, 0), -1, 0);
        }

        std::unique_ptr<CButton> removePunch;
        std::unique_ptr<CButton> removeShift;
        std::unique_ptr<CButton> punch;
        std::unique_ptr<CButton> edit;
        if (!punchMode) {
            const bool punchOutCell = s.selectedColumn >= CTimeClockSession::kPunchOutDate;
            // The punch-out can be removed only from the shift just before the coming punch-in:
            // with currentRecord 5, that is column 2 or 3 of record 4. Any other selected cell
            // offers removal of the whole shift, except a punch-out cell of the current record,
            // which offers neither. The two buttons share one place, so at most one may exist.
            if (selection && s.punchIn && punchOutCell && s.selectedRecord == s.currentRecord - 1)
                removePunch = MakeButton(&window, 3, 259, 61, 288, kUiTimeClockActionFill,
                                         GetResText(kResRemovePunch), kUiTimeClockActionInk);
            else if (selection && !(punchOutCell && s.selectedRecord == s.currentRecord))
                removeShift = MakeButton(&window, 3, 259, 61, 288, kUiTimeClockActionFill,
                                         GetResText(kResRemoveShift), kUiTimeClockActionInk);
            // Once removalDone is set there is no button back to punch mode, and Accept saves the
            // card instead of punching.
            if (s.removalDone == 0)
                punch = MakeButton(&window, 61, 259, 119, 288, kUiTimeClockActionFill,
                                   GetResText(kResPunch), kUiTimeClockActionInk);
            if (selection)
                edit = MakeButton(&window, 119, 259, 177, 288, kUiTimeClockActionFill,
                                  GetResText(kResEdit), kUiTimeClockActionInk);
        }
        std::unique_ptr<CButton> timeCard;
        if (config.ShowsTimeCardButton() != 0)
            timeCard = MakeButton(&window, 177, 259, 236, 288, kUiTimeClockCommandFill,
                                  GetResText(kResTimeCard), kUiTimeClockCommandInk);
        std::unique_ptr<CButton> messages;
        if (config.ShowsMessages() != 0) {
            char label[100];
            std::snprintf(label, sizeof label, GetResText(kResMsg),
                          static_cast<long>(s.messageCount));
            messages = MakeButton(&window, 3, 288, 61, 316, kUiTimeClockActionFill, label,
                                  kUiTimeClockActionInk);
        }
        std::unique_ptr<CButton> startBreak;
        std::unique_ptr<CButton> cancelBreak;
        // At most one break button is built. A running break can only be cancelled; without one, a
        // break can start only while a slot is free, and with no free slot neither button appears.
        if (punchMode && config.AllowsBreaks() != 0) {
            if (s.breaks.RunningSlot() < 0 && s.breaks.freeSlot >= 0)
                startBreak = MakeButton(&window, 61, 288, 119, 316, kUiTimeClockCommandFill,
                                        GetResText(kResBreak), kUiTimeClockCommandInk);
            else if (s.breaks.RunningSlot() >= 0)
                cancelBreak = MakeButton(&window, 61, 288, 119, 316, kUiTimeClockCommandFill,
                                         GetResText(kResCancelBreak), kUiTimeClockCommandInk);
        }
        std::unique_ptr<CButton> accept;
        // Accept is withheld while a job must still be picked. With two jobs chosenJob starts at 0
        // and the button is missing until one is touched; with a single job it starts at 1 and
        // Accept is there at once.
        if (!(punchMode && s.OffersJobs() && s.chosenJob == 0))
            accept = MakeButton(&window, 119, 288, 177, 316, kUiTimeClockCommandFill,
                                GetResText(kResAccept), kUiTimeClockCommandInk);
        auto exit =
            MakeButton(&window, 177, 288, 236, 316, kUiExitFill, GetResText(kResExit), kUiExitInk);

        WaitForInput(1, 0);

        bool acted = false;
        for (size_t j = 0; j < jobButtons.size() && !acted; ++j) {
            if (jobButtons[j]->IsClicked()) {
                s.chosenJob = static_cast<int32_t>(j) + 1;
                acted = true;
            }
        }
        jobButtons.clear();
        if (acted)
            continue;
        for (ListCell& cell : cells) {
            if (!cell.area->IsClicked())
                continue;
            // The selection is stored before the rights are asked, so a refusal has to take it
            // back below.
            s.selectedRecord = cell.record;
            s.selectedColumn = cell.column;
            if (s.manager == 0)
                s.GrantManager();
            // GrantManager sets the flag itself, hence the second test. Success leaves punch mode,
            // which on the next pass replaces the arrows by the edit and removal buttons.
            if (s.manager != 0) {
                s.punchMode = 0;
            } else {
                s.selectedRecord = -1;
                s.selectedColumn = -1;
            }
            acted = true;
            break;
        }
        cells.clear();
        if (acted)
            continue;
        // Buttons that don't suit the current mode were never built, so each pointer is tested
        // before its click is asked.
        if (edit && edit->IsClicked()) {
            s.Edit();
            continue;
        }
        if (removePunch && removePunch->IsClicked()) {
            s.RemovePunch();
            continue;
        }
        if (removeShift && removeShift->IsClicked()) {
            s.RemoveShift();
            continue;
        }
        for (Arrow& arrow : arrows) {
            if (!arrow.button->IsClicked())
                continue;
            // The order matters: the permission check comes last, so a manager is asked for only
            // when the settings don't allow the change and no manager is known yet.
            if (config.AllowsPunchTimeChange() != 0 || s.manager != 0 || s.GrantManager())
                MoveProposed(s, arrow.seconds);
            else
                ShowMessageRes(kResNotAvailable, -1);
            acted = true;
            break;
        }
        arrows.clear();
        if (acted)
            continue;
        if (punch && punch->IsClicked()) {
            // Back to punching: the selection is dropped so that no cell stays highlighted while
            // its edit buttons are gone.
            s.punchMode = 1;
            s.selectedRecord = -1;
            s.selectedColumn = -1;
            continue;
        }
        if (messages && messages->IsClicked()) {
            ShowStationMessages(s.employee);
            continue;
        }
        if (accept && accept->IsClicked()) {
            // Accept has two meanings. In edit mode, or after a removal, it saves the corrections
            // without a punch; otherwise it punches. When Punch returns 0 the screen stays, and
            // the proposed time is unchanged because Punch snaps a local copy.
            if (s.punchMode == 0 || s.removalDone != 0)
                return Leave::Save;
            if (s.Punch() != 0)
                return Leave::Punched;
            continue;
        }
        if (startBreak && startBreak->IsClicked()) {
            // A break that changed the card ends the run with a save; otherwise the screen stays
            // open. Cancelling works the same way.
            if (s.StartBreak() != 0)
                return Leave::Save;
            continue;
        }
        if (cancelBreak && cancelBreak->IsClicked()) {
            if (s.CancelBreak() != 0)
                return Leave::Save;
            continue;
        }
        if (timeCard && timeCard->IsClicked()) {
            s.PrintTimeCard();
            continue;
        }
        if (exit->IsClicked())
            return Leave::Release;
    }
}

} // namespace

int32_t CTimeClockConfig::RunTimeClock(int32_t employee) {
    // Tested before the session exists because its constructor clamps: number 200 would otherwise
    // open the card of employee 199.
    if (employee < 0 || employee >= CEmployeeTable::kCount)
        return 0;
    CTimeClockSession session(employee);
    if (session.card->Load(employee) == 0)
        return 0;
    // A card held elsewhere is neither saved nor released.
    if (session.card->IsBusy() != 0) {
        ShowMessageRes(kResBusy, -1);
        return 0;
    }
    // One reading of the clock serves both the opening hours and the punch, so they can't fall on
    // different sides of a limit.
    const int32_t now = GetNowSeconds();
    // From here on this run holds the card, so each way out must either save or release it.
    if (IsOpenAt(now) == 0) {
        ReleaseTimeCard(employee);
        ShowMessageRes(kResClosed, -1);
        return 0;
    }
    if (!session.Analyse(now)) {
        ReleaseTimeCard(employee);
        ShowMessageRes(kResTimeCardIsFull, -1);
        return 0;
    }
    session.TakeBreakTypes();

    // Without the punch screen the punch is written and saved directly: no question, no job choice
    // and no receipt.
    if (UsesPunchScreen() == 0) {
        session.WriteQuickPunch();
        return session.card->Save(employee) != 0 ? 1 : 0;
    }

    if (!session.punchIn) {
        const TimeCardRecord& open = session.card->Record(session.currentRecord);
        // The record stores a slot, not a job, so the name in the question is looked up through
        // the employee's clock jobs.
        const int32_t job = g_employeeTable.GetClockJob(employee, open.GetJobSlot());
        char question[700];
        std::snprintf(question, sizeof question, GetResText(kResContinuePunchOut),
                      g_employeeTable.GetNameAt(employee), g_distributors.GetNameAt(job));
        CMessageBox box(0, question);
        if (box.Run() != 1) {
            ReleaseTimeCard(employee);
            return 0;
        }
    }
    // Must precede RunScreen, which relies on the job list, the preselected job and the manager
    // flag set here.
    session.PrepareScreen();

    switch (RunScreen(session)) {
    case Leave::Release:
        ReleaseTimeCard(employee);
        return 0;
    case Leave::Save:
        session.card->Save(employee);
        return 0;
    case Leave::Punched:
        break;
    }
    // The punch counts only once the server has it: the receipts follow the
    // save, and a save that cannot be sent is reported.
    if (session.card->Save(employee) == 0) {
        ShowMessageRes(kResNotDone, -1);
        return 0;
    }
    if (PrintsPunchReceipt() != 0)
        session.PrintPunchReceipt();
    if (PrintsInventoryAfterPunch() != 0)
        g_inventoryConfig.PrintLocationInventory(employee);
    return 1;
}
