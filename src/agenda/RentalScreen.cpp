// The rentals screen of the main menu: every defined rental item as a button
// coloured by the state of its rental and labelled with its running time; the
// held rental's panel with Start, Void, Con-tinue and Invoice. Refreshed from
// the server after every input and at the latest every 5 seconds; a held
// rental is released after 5 seconds without input.
#include "agenda/RentalTable.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/Draw.h"
#include "display/InputWait.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kRefreshSeconds = 5;
constexpr int32_t kColumns = 3;
constexpr int32_t kRows = 8;
constexpr int32_t kPerPage = kColumns * kRows;
// The grid, the information panel and the action buttons beside it.
constexpr int32_t kGridTop = 22;
// The grid height must divide well by the rows: (206 - 22) / 8 gives 23 units for each row.
constexpr int32_t kGridBottom = 206;
constexpr Rect kPanel = {3, 208, 160, 286};

// A button that is not shown still exists, so the click tests in ShowRentalScreen ask IsActive
// first for each button passed through here.
void Show(CButton& button, bool shown) {
    if (shown)
        button.Draw();
    else
        button.SetVisible(0);
}

// The fill and text colours of a rental's state.
int32_t StateColour(CRentalTable& table, int32_t index) {
    // The order decides the colour. A rental open at a station shows as held whatever its times
    // say, and the end is tested before the start because a rental that has ended normally has a
    // start as well.
    if (table.IsHeld(index) != 0)
        return kUiRentalHeldFill;
    if (table.HasEnded(index) != 0)
        return kUiRentalEndedFill;
    if (table.HasStarted(index) != 0)
        return kUiRentalStartedFill;
    return kUiFreeSlotFill;
}

// The panel's five lines of the held rental.
void DrawPanel(CScreenWindow& window, CRentalTable& table, int32_t index) {
    const int32_t colour = GetUiColor(kUiReservationText);
    const int32_t height = kPanel.bottom - kPanel.top;
    auto lineY = [&](int32_t n) { return kPanel.top + static_cast<int32_t>(height * n / 5.5); };
    window.DrawText(kPanel.left + 3, lineY(1), 5, colour, table.GetName(index), -1, 0, 0);
    // Without a start there is no date, time or charge to show, so the name stands alone.
    if (table.HasStarted(index) == 0)
        return;
    // Rounded for display only; unlike RoundStartTime this does not store the result in the table.
    const int32_t start = table.GetTimes(index).GetStart() / CRentalTable::kRoundSeconds *
                          CRentalTable::kRoundSeconds;
    window.DrawText(kPanel.left + 3, lineY(2), 5, colour, GetResText(kResStartLabel), -1, 0, 0);
    window.DrawText(kPanel.left + 3, lineY(3), 5, colour, FormatDate(start, 0, 1, 1, 0), -1, 0, 0);
    const time_t t = start;
    struct tm local {};
    localtime_r(&t, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%ld:%02ld", static_cast<long>(local.tm_hour),
                  static_cast<long>(local.tm_min));
    window.DrawText(kPanel.left + 3, lineY(4), 5, colour, text, -1, 0, 0);
    // The bill is built from the current rental and not from index, so the caller must pass the
    // index of the held rental for the name, times and charge to belong together.
    const CBill* bill = table.BuildRentalBill();
    if (bill != nullptr)
        window.DrawTextRight(kPanel.right - 3, lineY(5), 5, colour,
                             FormatMoney(bill->GetSubtotal(0, 0), 0, -1), -1, 0, 0);
}

} // namespace

// Each pass of the loop fetches the times, builds a new window from them, waits for one input and
// then acts on it. The actions do not update the screen themselves; their effect shows when the
// next pass fetches and draws again.
int32_t CRentalTable::ShowRentalScreen() {
    // Collected once, before the loop: the cells show the used items without gaps, and a position
    // in this list is not the item's index.
    std::vector<int32_t> used;
    for (int32_t i = 0; i < kCount; ++i)
        if (IsUsed(i))
            used.push_back(i);
    const int32_t count = static_cast<int32_t>(used.size());
    // With 24 cells to a page, 24 items give last page 0 and 25 items give 1. Without items the
    // only page is an empty page 0.
    const int32_t lastPage = count > 1 ? (count - 1) / kPerPage : 0;
    int32_t page = 0;
    for (;;) {
        if (FetchRentalTimes() == 0)
            return -1;
        enum class Touch { None, Void, Start, Continue, Invoice, Cell, Previous, Next, Exit };
        Touch touched = Touch::None;
        int32_t chosen = -1;
        bool timedOut = false;
        {
            // The window and its buttons live only in this block, so they are gone before an
            // action runs or a message box opens. What was touched is carried out of the block in
            // touched, chosen and timedOut.
            CScreenWindow window(0, 1, 0, 0);
            window.SetUseInnerCoords(0);
            window.DrawTextCentred(120, 10, 5, GetUiColor(kUiAgendaTitleText),
                                   GetResText(kResRentals), -1, 0);
            CButton exit(178, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                         GetUiColor(kUiExitInk), &window, 0);
            exit.Draw();
            CButton previous(3, 288, 40, 316, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            previous.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowLeft), CButton::kImageFill);
            CButton next(40, 288, 77, 316, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            next.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowRight), CButton::kImageFill);
            Show(previous, lastPage >= 1);
            Show(next, lastPage >= 1);
            CButton panel(kPanel.left, kPanel.top, kPanel.right, kPanel.bottom,
                          GetUiColor(kUiReservationListFill), "", 0, &window, 0);
            panel.Draw();
            // The panel is only a painted background for DrawPanel; no touch on it is looked for
            // below.
            panel.SetVisible(0);
            CButton start(160, 208, 198, 247, GetUiColor(kUiReservationSaveFill), kResStart1088,
                          GetUiColor(kUiReservationSaveInk), &window, 0);
            CButton voidButton(198, 208, 236, 247, GetUiColor(kUiReservationVoidFill), kResVoid1092,
                               GetUiColor(kUiReservationVoidInk), &window, 0);
            CButton resume(160, 247, 198, 286, GetUiColor(kUiReservationDepositFill), kResContinue,
                           GetUiColor(kUiReservationDepositInk), &window, 0);
            CButton invoice(198, 247, 236, 286, GetUiColor(kUiAgendaActionFill), kResInvoice1091,
                            GetUiColor(kUiAgendaActionInk), &window, 0);
            // The action buttons are narrow: their labels take the largest
            // font at which they are whole.
            for (CButton* action : {&start, &voidButton, &resume, &invoice})
                action->FitFontSize(2);
            const int32_t held = GetCurrentIndex();
            // The test for kNoneHeld comes first because -1 is not the index of a rental. A held
            // rental without a start offers only Start; a started one offers Void and Invoice, and
            // Continue as well once it has an end.
            const bool started = held != kNoneHeld && HasStarted(held) != 0;
            Show(start, held != kNoneHeld && !started);
            Show(voidButton, started);
            Show(resume, started && HasEnded(held) != 0);
            Show(invoice, started);
            if (held != kNoneHeld)
                DrawPanel(window, *this, held);

            // cells and cellItems grow together, so the button at i belongs to the item at i. The
            // pointers keep each button at its address while the vector grows.
            std::vector<std::unique_ptr<CButton>> cells;
            std::vector<int32_t> cellItems;
            const int32_t width = 234 / kColumns;
            const int32_t height = (kGridBottom - kGridTop) / kRows;
            for (int32_t r = 0; r < kRows; ++r)
                for (int32_t c = 0; c < kColumns; ++c) {
                    // Items run from left to right, then down. Page 1, row 2, column 1 is position
                    // 3 * (1 * 8 + 2) + 1 = 31.
                    const int32_t p = kColumns * (page * kRows + r) + c;
                    if (p >= count)
                        continue;
                    const int32_t index = used[static_cast<size_t>(p)];
                    char label[120];
                    int32_t n = std::snprintf(label, sizeof label, "%s", GetName(index));
                    // snprintf returns the length the whole name needs, so a name that was cut off
                    // gives n at or above the size of label. The time is then left out, as label +
                    // n would lie outside the buffer.
                    if (HasStarted(index) != 0 && n >= 0 && static_cast<size_t>(n) < sizeof label) {
                        // 5400 seconds are 90 minutes and show as 1:30. The count moves in steps
                        // of 5 minutes, and stands still once the rental has an end.
                        const int32_t minutes = GetElapsedSeconds(index) / 60;
                        std::snprintf(label + n, sizeof label - static_cast<size_t>(n),
                                      "\n%ld:%02ld", static_cast<long>(minutes / 60),
                                      static_cast<long>(minutes % 60));
                    }
                    const int32_t fill = StateColour(*this, index);
                    const int32_t x1 = 3 + c * width;
                    const int32_t y1 = kGridTop + r * height;
                    // The text colour is taken as fill + 1, so in the colour list each state's
                    // text colour must directly follow its fill.
                    cells.push_back(std::make_unique<CButton>(x1, y1, x1 + width, y1 + height,
                                                              GetUiColor(fill), label,
                                                              GetUiColor(fill + 1), &window, 0));
                    cells.back()->Draw();
                    cellItems.push_back(index);
                }

            SetInputTimeout(kRefreshSeconds);
            WaitForInput(1, 0);
            timedOut = IsInputTimedOut() != 0;
            // At most one touch is taken per pass: first the action buttons, then the cells, then
            // the arrows and Exit.
            if (voidButton.IsActive() != 0 && voidButton.IsClicked() != 0)
                touched = Touch::Void;
            else if (start.IsActive() != 0 && start.IsClicked() != 0)
                touched = Touch::Start;
            else if (resume.IsActive() != 0 && resume.IsClicked() != 0)
                touched = Touch::Continue;
            else if (invoice.IsActive() != 0 && invoice.IsClicked() != 0)
                touched = Touch::Invoice;
            for (size_t i = 0; i < cells.size() && touched == Touch::None; ++i)
                if (cells[i]->IsClicked() != 0) {
                    touched = Touch::Cell;
                    chosen = cellItems[i];
                }
            if (touched == Touch::None) {
                if (previous.IsActive() != 0 && previous.IsClicked() != 0)
                    touched = Touch::Previous;
                else if (next.IsActive() != 0 && next.IsClicked() != 0)
                    touched = Touch::Next;
                else if (exit.IsClicked() != 0)
                    touched = Touch::Exit;
            }
        }
        // Saving also releases the rental, so an idle screen does not keep it from other stations.
        // If the save fails the rental stays held, and a later timeout tries again.
        if (timedOut && touched == Touch::None && GetCurrentIndex() != kNoneHeld)
            SaveRental();
        switch (touched) {
        case Touch::Void:
            // The permission is checked before the question, so an employee without it is not
            // asked. Any answer other than 1 leaves the rental held and unchanged.
            if (g_employeeTable.CheckPermission(CEmployeeTable::kPermissionVoid,
                                                CEmployeeTable::kCurrent, nullptr) != 0) {
                CMessageBox box(0, static_cast<int32_t>(kResAskVoid));
                if (box.Run() == 1)
                    VoidRental();
            }
            break;
        case Touch::Start:
            StartRental();
            break;
        case Touch::Continue:
            ContinueRental();
            break;
        case Touch::Invoice:
            InvoiceRental();
            break;
        case Touch::Cell:
            // OpenRental saves a different held rental first and itself tells the user when
            // another station has the chosen one, so its result is not needed here.
            OpenRental(chosen);
            break;
        case Touch::Previous:
            // Paging wraps round: going back from page 0 leads to the last page.
            page = page == 0 ? lastPage : page - 1;
            break;
        case Touch::Next:
            page = page == lastPage ? 0 : page + 1;
            break;
        case Touch::Exit:
            // The hold would outlast the screen, so it is given up before leaving.
            if (GetCurrentIndex() != kNoneHeld)
                SaveRental();
            return -1;
        case Touch::None:
            break;
        }
    }
}
