// The review of a delivery's bills with the hand-over to a driver, and the
// read-only list of an order's lines, seat by seat.
#include "order/OrderDocument.h"

#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/BillSummary.h"
#include "billing/PrintAndSettle.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "delivery/DeliverySettings.h"
#include "display/Colours.h"
#include "display/Draw.h"
#include "display/InputWait.h"
#include "resources/StringIds.h"
#include "staff/EmployeeListScreen.h"
#include "staff/EmployeeTable.h"
#include "tables/LineItem.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/ScreenWindow.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Added to values 1..3999, giving 4001..7999, which still fit an int16 and lie outside the range
// that gets marked.
constexpr int32_t kDriverMark = 4000;

// The list area between the arrows and the buttons: two columns of 15 rows,
// the last of which stays empty.
constexpr int32_t kListTop = 26;
// The height of 260 over 15 rows gives 17 for each row in integer division, so the 14 usable rows
// end at 264.
constexpr int32_t kListBottom = 286;
constexpr int32_t kRows = 15;
constexpr int32_t kUsableRows = 14;
constexpr int32_t kMaxBreaks = 50;

} // namespace

// Returns 1 once the order has an owner and its entries are marked, 0 when the user leaves or no
// driver passes the checks. A driver of 0..199 is taken without a screen; for any other value the
// option decides between the review with the driver list and the current employee.
int32_t COrderDocument::RunBillPicker(int32_t showBills, int32_t driver) {
    int32_t result = 1;
    int32_t chosen = g_employeeTable.GetCurrent();
    if (driver >= 0 && driver <= 199) {
        chosen = driver;
    } else if (g_commerceSetup.IsOption450Bit8()) {
        result = 0;
        bool choose = true;
        if (showBills != 0 && IsBillUsed(0, 0)) {
            int32_t k = 0;
            // Counts the used bills from 0 up to the first unused one; a used bill behind a gap is
            // not counted. With bills 0, 1 and 3 in use, k is 2.
            while (k < kBills && IsBillUsed(k, 0))
                ++k;
            int32_t i = 0;
            for (;;) {
                // The click is kept here so that the window and its buttons are destroyed at the
                // end of the inner block, before the next bill's window or the driver list is
                // built.
                int32_t touched = 0; // 1 exit, 2 previous, 3 next, 4 close
                {
                    CBill* bill = BuildBill(0, i);
                    CScreenWindow window(0, 1, 0, 0);
                    window.SetUseInnerCoords(0);
                    char text[80];
                    // The table number is shown with its sign turned: -12 appears as #12.
                    std::snprintf(text, sizeof text, "%s#%ld", GetResText(kResDelivery),
                                  static_cast<long>(-GetTableNumber()));
                    window.DrawTextRight(236, 3, 5, GetUiColor(kUiBillPickerHeaderText), text, -1,
                                         0, 0);
                    if (bill->GetBillNumber() != 0) {
                        std::snprintf(text, sizeof text, "#%ld",
                                      static_cast<long>(bill->GetBillNumber()));
                        window.DrawTextCentred(120, 18, 5, GetUiColor(kUiBillPickerHeaderText),
                                               text, -1, 0);
                    }
                    CPanel summary(3, 30, 236, 256, GetUiColor(kUiBillPickerSummaryFill), &window,
                                   0, 0);
                    summary.Draw();
                    ShowBillSummary(*bill, SettlementMode::OpenBill, summary, 0, nullptr, 0, 0);
                    CButton previous(3, 3, 49, 23, GetUiColor(kUiArrowFill), "", 0, &window, 0);
                    previous.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowLeft), CButton::kImageFill);
                    if (i > 0)
                        previous.Draw();
                    else
                        previous.SetVisible(0);
                    CButton next(60, 3, 106, 23, GetUiColor(kUiArrowFill), "", 0, &window, 0);
                    next.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowRight), CButton::kImageFill);
                    if (i < k - 1)
                        next.Draw();
                    else
                        next.SetVisible(0);
                    CButton close(3, 288, 119, 316, GetUiColor(kUiBillPickerCloseFill),
                                  kResClose519, GetUiColor(kUiBillPickerCloseInk), &window, 0);
                    close.Draw();
                    CButton exit(119, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                                 GetUiColor(kUiExitInk), &window, 0);
                    exit.Draw();
                    WaitForInput(1, 0);
                    if (exit.IsClicked() != 0)
                        touched = 1;
                    else if (previous.IsClicked() != 0)
                        touched = 2;
                    else if (next.IsClicked() != 0)
                        touched = 3;
                    else if (close.IsClicked() != 0)
                        touched = 4;
                }
                // Leaves before the owner is set, a bill is printed or an entry is marked.
                if (touched == 1)
                    return 0;
                if (touched == 2)
                    --i;
                if (touched == 3)
                    ++i;
                // Close goes on to the choice of a driver; with touched still 0 the same bill is
                // drawn again.
                if (touched == 4)
                    break;
            }
        }
        if (choose) {
            int32_t e = -1;
            {
                CEmployeeListScreen chooser(GetResText(kResSelectDriver));
                if (g_deliverySettings.UsesDriverStatusFilter() != 0) {
                    chooser.SetDriverFilterListed();
                    chooser.SetDriverFilterUnlisted();
                }
                chooser.ClearOption1331();
                e = chooser.Run(1);
            }
            // The tests run from left to right: a choice other than -1, then station access, then
            // the password, which is checked only when byte 25 is not 0. If one fails, result
            // stays 0 and the order keeps its owner.
            if (e != -1 && g_employeeTable.CheckStationAccess(e, 0) != 0 &&
                (g_deliverySettings.GetByte25() == 0 || g_employeeTable.CheckPassword(0, e) != 0)) {
                chosen = e;
                result = 1;
            }
        }
    }
    if (result != 1)
        return result;
    SetOwnerEmployee(chosen);
    OrderDataRecord& d = Live();
    // Block statuses and first bill entries share the index i but are marked independently. A
    // status of 2 becomes 4002, which the range test passes over in a later run.
    for (int32_t i = 0; i < kBlocks; ++i) {
        const int32_t status = d.GetBlockUsed(i);
        if (status >= 1 && status <= kDriverMark - 1)
            d.SetBlockUsed(i, static_cast<int16_t>(status + kDriverMark));
        const int32_t first = d.GetBillEntry(i, 0);
        if (first >= 1 && first <= kDriverMark - 1) {
            // Printed before its entry is marked, and only while unmarked: an entry of 17 is
            // printed and becomes 4017, so a second hand-over does not print it again.
            PrintBillThroughRecorder(*this, i);
            d.SetBillEntry(i, 0, static_cast<int16_t>(first + kDriverMark));
        }
    }
    return 1;
}

namespace {

struct ListedLine {
    int32_t seat;
    int32_t line;
};

struct PagePlace {
    int32_t column; // 0 or 1 within the page
    int32_t row;
    bool header;
};

} // namespace

// Returns 0 for exit, 1 for OK and 100 plus the seat for a guest header. The lines are collected
// first, then each gets a fixed place, and the loop draws the places of the page shown. Mode 0
// takes lines with a quantity, other modes those whose quantity differs from what was sent.
int32_t COrderDocument::RunBillLineList(int32_t mode, int32_t okAllowed) {
    std::vector<ListedLine> lines;
    for (int32_t s = 0; s < kBlocks; ++s) {
        for (int32_t l = 0; l < kLines; ++l) {
            const bool listed =
                mode == 0 ? HasQuantity(s, l) : GetQuantity(s, l) != m_store->sentQuantity[s][l];
            if (!listed)
                continue;
            CSaleItem item;
            if (LoadLineItem(*this, s, l, item))
                lines.push_back({s, l});
        }
    }
    // With OK allowed and nothing to list, the answer is OK without opening a window.
    if (okAllowed != 0 && lines.empty())
        return 1;
    // Pagination: where each line goes, page by page.
    struct Placed {
        int32_t page, column, row;
        bool header;
    };
    // Runs parallel to lines: places[k] belongs to lines[k].
    std::vector<Placed> places;
    int32_t page = 0;
    int32_t column = 0;
    int32_t row = 0;
    int32_t breaks = 0;
    int32_t lastSeatOnPage = -1;
    for (const ListedLine& entry : lines) {
        bool header = entry.seat != lastSeatOnPage;
        // A header takes two rows and a line one. Twelve lines of one seat fill a column (2 + 12 =
        // 14); the thirteenth would need a fifteenth row and goes to the next column, without a
        // new header if that is on the same page.
        if (row + 1 + (header ? 2 : 0) > kUsableRows) {
            ++column;
            row = 0;
            // Column 2 turns into column 0 of the next page. After 50 breaks the column number
            // goes on growing instead, and the drawing loop skips columns above 1.
            if (column % 2 == 0 && breaks < kMaxBreaks) {
                // A new page: the seat's guest header comes again.
                ++breaks;
                ++page;
                column = 0;
                header = true;
            }
        }
        places.push_back({page, column, row, header});
        row += 1 + (header ? 2 : 0);
        lastSeatOnPage = entry.seat;
    }
    const int32_t lastPage = page;
    int32_t shown = 0;
    // OK appears once the last page has been shown, which is at once for a single page; the flag
    // stays set when the user pages back.
    bool lastReached = lastPage == 0;
    const int32_t rowHeight = (kListBottom - kListTop) / kRows;
    for (;;) {
        int32_t result = -1;
        {
            CScreenWindow window(0, 1, 0, 0);
            window.SetUseInnerCoords(0);
            window.DrawTextCentred(120, 10, 5, GetUiColor(kUiBillListTitleText),
                                   GetResText(mode == 1 ? kResReviewOrder : kResViewTable), -1, 0);
            CButton ok(3, 288, 119, 316, GetUiColor(kUiSaveOkFill), kResOk,
                       GetUiColor(kUiSaveOkInk), &window, 0);
            if (okAllowed != 0 && lastReached)
                ok.Draw();
            else
                ok.SetVisible(0);
            CButton exit(119, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                         GetUiColor(kUiExitInk), &window, 0);
            exit.Draw();
            CButton previous(3, 3, 49, 23, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            previous.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowLeft), CButton::kImageFill);
            if (shown > 0)
                previous.Draw();
            else
                previous.SetVisible(0);
            CButton next(190, 3, 236, 23, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            next.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowRight), CButton::kImageFill);
            if (shown < lastPage)
                next.Draw();
            else
                next.SetVisible(0);
            // Held by pointer, so that a growing vector does not move the buttons; declared after
            // the window, they are destroyed before it. headerSeats holds each button's seat at
            // the same index.
            std::vector<std::unique_ptr<CButton>> headers;
            std::vector<int32_t> headerSeats;
            for (size_t k = 0; k < lines.size(); ++k) {
                const Placed& at = places[k];
                if (at.page != shown || at.column > 1)
                    continue;
                const int32_t s = lines[k].seat;
                const int32_t l = lines[k].line;
                const int32_t x0 = 3 + 117 * at.column;
                int32_t y = kListTop + at.row * rowHeight;
                char text[160];
                if (at.header) {
                    std::snprintf(text, sizeof text, "%s#%ld", GetResText(kResGuest),
                                  static_cast<long>(s + 1));
                    headers.push_back(std::make_unique<CButton>(
                        x0, y, x0 + 116, y + 2 * rowHeight, GetUiColor(kUiBillPickerGuestFill),
                        text, GetUiColor(kUiBillPickerGuestInk), &window, 0));
                    headers.back()->Draw();
                    headerSeats.push_back(s);
                    // The line follows below its header: with the header at row 0, covering 26 to
                    // 60, the line starts at 60 and the next one, placed at row 3, at 77.
                    y += 2 * rowHeight;
                }
                CSaleItem item;
                LoadLineItem(*this, s, l, item);
                char name[110];
                if (item.IsMessage() || item.IsMiscMessage())
                    std::snprintf(name, sizeof name, "%.98s", GetName(Live().GetLineName(s, l)));
                else
                    std::snprintf(name, sizeof name, "%.98s", item.GetName());
                char label[120];
                if (g_settings.IsOption24())
                    std::snprintf(label, sizeof label, "<%d>%.25s", GetLineNumberHigh(s, l) + 1,
                                  name);
                else
                    std::snprintf(label, sizeof label, "%.25s", name);
                // Outside mode 0 the change since sending is shown: 5 now and 3 sent give 2, while
                // 1 now and 3 sent give -2.
                const double q =
                    mode == 0 ? GetQuantity(s, l) : GetQuantity(s, l) - m_store->sentQuantity[s][l];
                const bool attached = IsLineFlag32(s, l) || IsLineFlag64(s, l);
                if (attached) {
                    std::snprintf(text, sizeof text, "      %.25s", name);
                } else if (item.IsScaleItem() || (item.IsTare() && item.AsksQuantity())) {
                    // A setting of 0 counts as 1 and one of 7 as 3, so that one of the three
                    // formats applies.
                    const int32_t decimals = std::clamp(g_settings.GetWeightDecimals(), 1, 3);
                    const char* format = decimals == 1   ? "%5.01f%s %-25.25s"
                                         : decimals == 2 ? "%5.02f%s %-25.25s"
                                                         : "%5.03f%s %-25.25s";
                    std::snprintf(text, sizeof text, format, q, g_settings.GetWeightUnit(), label);
                } else if (IsWholeNumber(q)) {
                    std::snprintf(text, sizeof text, "%2.00f %-25.25s", q, label);
                } else {
                    std::snprintf(text, sizeof text, "%5.02f %-25.25s", q, label);
                }
                // At most 13 characters remain: for a quantity of 2, three go to the number and
                // its space and ten to the label.
                text[13] = 0;
                const bool quiet =
                    item.IsMessage() || item.IsMiscMessage() || item.IsRemark() || attached;
                window.DrawText(x0, y, 3, GetUiColor(quiet ? kUiSplitRowInk : kUiSplitRowFill),
                                text, -1, 0, 0);
            }
            WaitForInput(1, 0);
            // Clicks are tested in a fixed order, headers first; once result is set, the later
            // tests do nothing.
            for (size_t h = 0; h < headers.size() && result < 0; ++h)
                if (headers[h]->IsClicked() != 0)
                    result = 100 + headerSeats[h];
            if (result < 0 && exit.IsClicked() != 0)
                result = 0;
            if (result < 0 && okAllowed != 0 && lastReached && ok.IsClicked() != 0)
                result = 1;
            if (result < 0 && shown < lastPage && next.IsClicked() != 0) {
                ++shown;
                if (shown == lastPage)
                    lastReached = true;
            }
            if (result < 0 && shown > 0 && previous.IsClicked() != 0)
                --shown;
        }
        // A page change leaves result at -1, so the loop builds a new window for the page now
        // shown.
        if (result >= 0)
            return result;
    }
}
