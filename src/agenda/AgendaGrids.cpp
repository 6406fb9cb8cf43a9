// The full-screen grids on which a host picks a table period or a starter a
// golf start of a day: the booked persons and the places left on every
// button, refreshed from the server at least every 5 seconds.
#include "agenda/AgendaGrids.h"
#include "agenda/AgendaConfig.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The longest wait of one pass. When it runs out with nothing touched, the grid loop goes round
// again on the same page: it fetches the counts anew and rebuilds the window from them.
constexpr int32_t kRefreshSeconds = 5;
// 2 columns of kRows cells, the shape RunPeriodGrid gives to CellBox. Its page test holds the same
// size as + 15, so the two must change together.
constexpr int32_t kPeriodsPerPage = 16;
// 3 columns of kRows cells; the page test in RunStartGrid holds the same size as + 23.
constexpr int32_t kStartsPerPage = 24;
// The list area of the grid, below the date and above the buttons.
constexpr int32_t kListTop = 26;
constexpr int32_t kListBottom = 286;
// The list height of 260 divided by 8 gives rows of 32, so the last row ends at 26 + 256 = 282,
// just inside kListBottom.
constexpr int32_t kRows = 8;

// What a pass of a grid leads to.
enum class GridTouch { None, Cell, Next, Previous, Exit, List, Confirm, Course };

// The frame shared by both grids: the date, the bottom buttons and the page
// arrows. Buttons that are not shown do not react.
struct GridFrame {
    // Null until Build has run, and Touched dereferences them without a test, so Build must come
    // first. The buttons are made with the address of the window; both grids declare the frame
    // after the window, so it is destroyed before it.
    std::unique_ptr<CButton> exit, previous, next, blank, list, confirm;

    void Build(CScreenWindow& window, int32_t day, int32_t lastPage, bool withList,
               bool withConfirm) {
        window.DrawTextCentred(120, 8, 5, GetUiColor(kUiAgendaTitleText),
                               FormatDate(day, 0, 1, 1, 1), -1, 0);
        previous =
            std::make_unique<CButton>(3, 288, 40, 316, GetUiColor(kUiArrowFill), "", 0, &window, 0);
        previous->SetImage(g_iconLibrary.GetBuiltIn(kImgArrowLeft), CButton::kImageFill);
        next = std::make_unique<CButton>(40, 288, 77, 316, GetUiColor(kUiArrowFill), "", 0, &window,
                                         0);
        next->SetImage(g_iconLibrary.GetBuiltIn(kImgArrowRight), CButton::kImageFill);
        // With a single page both arrows are hidden. Otherwise both are drawn, even on the first
        // and last page, where Touched ignores the one that leads nowhere.
        if (lastPage > 0) {
            previous->Draw();
            next->Draw();
        } else {
            previous->SetVisible(0);
            next->SetVisible(0);
        }
        // Fills the strip from 77 to 119 between the arrows and the list button. It is drawn and
        // then made invisible, so it leaves its colour but does not act as a button.
        blank = std::make_unique<CButton>(77, 288, 119, 316, GetUiColor(kUiAgendaBlankFill), "", 0,
                                          &window, 0);
        blank->Draw();
        blank->SetVisible(0);
        list = std::make_unique<CButton>(119, 288, 178, 316, GetUiColor(kUiAgendaActionFill),
                                         kResReservationsList, GetUiColor(kUiAgendaActionInk),
                                         &window, 0);
        Show(*list, withList);
        confirm =
            std::make_unique<CButton>(154, 3, 236, 23, GetUiColor(kUiAgendaActionFill), kResConfirm,
                                      GetUiColor(kUiAgendaActionInk), &window, 0);
        Show(*confirm, withConfirm);
        exit = std::make_unique<CButton>(178, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                                         GetUiColor(kUiExitInk), &window, 0);
        exit->Draw();
    }

    static void Show(CButton& button, bool shown) {
        if (shown)
            button.Draw();
        else
            button.SetVisible(0);
    }

    // The touched frame button, in the grids' order of tests.
    GridTouch Touched(int32_t page, int32_t lastPage) const {
        // The page limits are tested together with the touch, so a page move reported here keeps
        // the page within 0 and lastPage. Next touched on the last page falls through to None, and
        // the grid is simply shown again.
        if (next->IsClicked() != 0 && page < lastPage)
            return GridTouch::Next;
        if (previous->IsClicked() != 0 && page > 0)
            return GridTouch::Previous;
        if (exit->IsClicked() != 0)
            return GridTouch::Exit;
        if (list->IsClicked() != 0)
            return GridTouch::List;
        if (confirm->IsClicked() != 0)
            return GridTouch::Confirm;
        return GridTouch::None;
    }
};

// The cell of position k of a page in a grid of columns x 8 rows.
void CellBox(int32_t k, int32_t columns, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
    // Here k counts from 0 within the page. With 3 columns a cell is 78 wide and 32 high, so k = 5
    // falls in column 2, row 1 and gets x 159 to 237, y 58 to 90.
    const int32_t width = 234 / columns;
    const int32_t height = (kListBottom - kListTop) / kRows;
    const int32_t column = k % columns;
    const int32_t row = k / columns;
    *x1 = 3 + column * width;
    *x2 = *x1 + width;
    *y1 = kListTop + row * height;
    *y2 = *y1 + height;
}

// The page moves and Confirm, which keep the grid on screen.
void FollowWithinGrid(GridTouch touched, int32_t& page, CAgendaConfig& config, int32_t kind) {
    // Values other than these three change nothing, so the caller's loop just starts its next
    // pass. Both grids call this after their window block has ended, so the grid window is already
    // gone when the confirmation runs.
    if (touched == GridTouch::Next)
        ++page;
    else if (touched == GridTouch::Previous)
        --page;
    else if (touched == GridTouch::Confirm)
        config.ConfirmReservation(kind);
}

int32_t LastPage(int32_t count, int32_t perPage) {
    // The page index is zero-based: 16 periods at 16 a page give 15 / 16 = 0, while 17 give 16 /
    // 16 = 1. An empty grid also answers 0, which hides the arrows.
    return count > 0 ? (count - 1) / perPage : 0;
}

} // namespace

// Returns the index of the touched period, -1 for Exit or a failed fetch, and -2 for the
// reservations list. The places left in the period are written to io only when a cell was touched,
// and io may be null.
int32_t CAgendaConfig::RunPeriodGrid(int32_t day, int32_t* io) {
    int32_t page = 0;
    for (;;) {
        int16_t booked[kPeriodCount] = {};
        if (!FetchTablePeriods(day, booked))
            return -1;
        int32_t count = 0;
        for (int32_t p = 0; p < kPeriodCount; ++p)
            count += IsPeriodShown(p) ? 1 : 0;
        const int32_t lastPage = LastPage(count, kPeriodsPerPage);
        // The shown periods are counted again on each pass, so a page kept from the pass before is
        // brought back into range if there are now fewer pages.
        page = ClampInt(0, page, lastPage);
        GridTouch touched = GridTouch::None;
        int32_t chosen = -1;
        {
            // The block ends the window and its buttons before the touch is acted on; touched and
            // chosen live outside it to carry the result over.
            CScreenWindow window(0, 1, 0, 0);
            window.SetUseInnerCoords(0);
            GridFrame frame;
            frame.Build(window, day, lastPage, HasReservationsListButton(kTablePeriods),
                        IsConfirmationOn() != 0);
            std::vector<std::unique_ptr<CButton>> cells;
            std::vector<int32_t> periods;
            int32_t k = 0;
            for (int32_t p = 0; p < kPeriodCount; ++p) {
                if (!IsPeriodShown(p))
                    continue;
                // Position counts shown periods only, so hidden ones leave no gap in the grid. It
                // must advance before the page test, or periods on earlier pages would not be
                // counted.
                const int32_t position = k++;
                if (position < page * kPeriodsPerPage || position > page * kPeriodsPerPage + 15)
                    continue;
                int32_t freeFlag = 1;
                const int32_t remaining = GetPeriodRemaining(p, booked, &freeFlag);
                const int32_t offset = GetPeriodStartOffset(p);
                char label[80];
                // The offset is in minutes: 750 gives 12:30. This first part stays far below 80
                // characters, so n is a valid place to append the second line.
                int32_t n = std::snprintf(
                    label, sizeof label, "%2ld:%02ld (%ld)", static_cast<long>(offset / 60),
                    static_cast<long>(offset % 60), static_cast<long>(booked[p]));
                // A period without a limit answers kNoLimit and gets no line for the places left.
                if (remaining < kNoLimit)
                    std::snprintf(label + n, sizeof label - static_cast<size_t>(n), "\r%s %ld",
                                  GetResText(kResBalanceDue), static_cast<long>(remaining));
                // Full wins over booked. The ink is read as fill + 1 below, so the colour id after
                // each of these fills must be its ink.
                const int32_t fill = remaining <= 0  ? kUiAgendaFullSlotFill
                                     : freeFlag == 0 ? kUiAgendaBookedSlotFill
                                                     : kUiFreeSlotFill;
                int32_t x1, y1, x2, y2;
                CellBox(position - page * kPeriodsPerPage, 2, &x1, &y1, &x2, &y2);
                cells.push_back(std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(fill), label,
                                                          GetUiColor(fill + 1), &window, 0));
                cells.back()->Draw();
                periods.push_back(p);
            }
            SetInputTimeout(kRefreshSeconds);
            WaitForInput(1, 0);
            // cells and periods are filled in step, so index i names the same period in both. The
            // first touched cell wins, and the frame buttons are asked only if no cell was
            // touched.
            for (size_t i = 0; i < cells.size() && touched == GridTouch::None; ++i)
                if (cells[i]->IsClicked() != 0) {
                    touched = GridTouch::Cell;
                    chosen = periods[i];
                    if (io != nullptr)
                        *io = GetPeriodRemaining(chosen, booked, nullptr);
                }
            if (touched == GridTouch::None)
                touched = frame.Touched(page, lastPage);
        }
        if (touched == GridTouch::Cell)
            return chosen;
        if (touched == GridTouch::Exit)
            return -1;
        if (touched == GridTouch::List)
            return -2;
        FollowWithinGrid(touched, page, *this, kTablePeriods);
    }
}

// Packs course and start into one number: start 37 on course 2 returns 2037, Exit or a failed
// fetch there -2001 and the list -2002. The course must travel back because the user can change it
// here.
int32_t CAgendaConfig::RunStartGrid(int32_t day, int32_t* io, int32_t* sumOut, int32_t course) {
    if (course < 0 || course >= kCourseCount)
        course = 0;
    int32_t page = 0;
    for (;;) {
        int16_t booked[kStartCount] = {};
        uint8_t flags[kStartCount] = {};
        if (!FetchGolfStarts(day, course, booked, flags))
            return -(course * 1000 + 1);
        int32_t count = 0;
        for (int32_t s = 0; s < kStartCount; ++s)
            count += IsStartDefined(s) ? 1 : 0;
        const int32_t lastPage = LastPage(count, kStartsPerPage);
        page = ClampInt(0, page, lastPage);
        GridTouch touched = GridTouch::None;
        int32_t chosen = -1;
        {
            CScreenWindow window(0, 1, 0, 0);
            window.SetUseInnerCoords(0);
            GridFrame frame;
            frame.Build(window, day, lastPage, HasReservationsListButton(kGolfStarts),
                        IsConfirmationOn() != 0);
            CButton courseButton(3, 3, 86, 23, GetUiColor(kUiAgendaCourseFill),
                                 GetCourseName(course), GetUiColor(kUiAgendaCourseInk), &window, 0);
            // The course button is drawn only when there is a second course to switch to; the
            // touch test below repeats the condition.
            GridFrame::Show(courseButton, GetCourseCount() > 1);
            std::vector<std::unique_ptr<CButton>> cells;
            std::vector<int32_t> starts;
            int32_t k = 0;
            for (int32_t s = 0; s < kStartCount; ++s) {
                if (!IsStartDefined(s))
                    continue;
                const int32_t position = k++;
                if (position < page * kStartsPerPage || position > page * kStartsPerPage + 23)
                    continue;
                int32_t freeFlag = 1;
                const int32_t remaining = GetStartRemaining(s, booked, &freeFlag);
                char label[80];
                std::snprintf(label, sizeof label, "%5s\r%s(%ld)", FormatStartTime(s),
                              GetStartLetter(s), static_cast<long>(booked[s]));
                int32_t fill, text;
                // The order of the tests decides the colour: bit 0 of the server's flag comes
                // before full, and full before booked. Only a start with none of these shows its
                // own colour.
                if ((flags[s] & 1) != 0) {
                    fill = GetUiColor(kUiAgendaMarkedSlotFill);
                    text = GetUiColor(kUiAgendaMarkedSlotInk);
                } else if (remaining <= 0) {
                    fill = GetUiColor(kUiAgendaFullSlotFill);
                    text = GetUiColor(kUiAgendaFullSlotInk);
                } else if (freeFlag == 0) {
                    fill = GetUiColor(kUiAgendaBookedSlotFill);
                    text = GetUiColor(kUiAgendaBookedSlotInk);
                } else {
                    // The text takes palette entry 15 when the fill comes out as 0, and entry 0
                    // otherwise.
                    const int32_t own = GetStartColour(s) + 1;
                    fill = GetPaletteColor(own);
                    text = GetPaletteColor(fill == 0 ? 15 : 0);
                }
                int32_t x1, y1, x2, y2;
                CellBox(position - page * kStartsPerPage, 3, &x1, &y1, &x2, &y2);
                cells.push_back(
                    std::make_unique<CButton>(x1, y1, x2, y2, fill, label, text, &window, 0));
                cells.back()->Draw();
                starts.push_back(s);
            }
            SetInputTimeout(kRefreshSeconds);
            WaitForInput(1, 0);
            if (GetCourseCount() > 1 && courseButton.IsClicked() != 0)
                touched = GridTouch::Course;
            for (size_t i = 0; i < cells.size() && touched == GridTouch::None; ++i)
                if (cells[i]->IsClicked() != 0) {
                    touched = GridTouch::Cell;
                    chosen = starts[i];
                    // sumOut is filled only when io is given too; a caller passing sumOut alone
                    // gets nothing.
                    if (io != nullptr) {
                        *io = GetStartRemaining(chosen, booked, nullptr);
                        if (sumOut != nullptr)
                            *sumOut = GetStartRemainingFrom(chosen, booked);
                    }
                }
            if (touched == GridTouch::None)
                touched = frame.Touched(page, lastPage);
        }
        // Steps round the courses, with two of them 0, 1, 0. No return follows, so the next pass
        // fetches the new course's counts and keeps the page number as far as it fits.
        if (touched == GridTouch::Course)
            course = (course + 1) % GetCourseCount();
        if (touched == GridTouch::Cell)
            return course * 1000 + chosen;
        if (touched == GridTouch::Exit)
            return -(course * 1000 + 1);
        if (touched == GridTouch::List)
            return -(course * 1000 + 2);
        FollowWithinGrid(touched, page, *this, kGolfStarts);
    }
}
