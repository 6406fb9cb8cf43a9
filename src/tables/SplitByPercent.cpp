// The split-by-percentage screen: two bills at a time, their own lines and
// the lines moved in, moves and splits into the change vector, and Save,
// which sends the vector to the server and loads the rewritten table.
#include "order/OrderDocument.h"

#include "base/Text.h"
#include "billing/Bill.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/Draw.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "printing/BillPrinter.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "tables/LineItem.h"
#include "tables/PercentSplit.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/KeypadBox.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

// Also the scroll step. Ten rows of 18 units starting at y 80 end at 260, just above the button
// row at 264, so a larger count needs a new layout.
constexpr int32_t kRowsShown = 10;
// Two bills to a page: the last page, 49, shows bills 98 and 99. Bill numbers index scroll, so
// kBills has to stay at least twice this count.
constexpr int32_t kPages = 50;
constexpr int32_t kPrintKindSplit = 97;

void NotAvailable() {
    ShowMessageRes(kResNotAvailable, -1);
}

// The first test that holds decides the title, and an order matching none gets an empty one. The
// text lives in a shared scratch buffer, so the caller must not free it and should use it at once.
const char* SplitTitle(COrderDocument& order) {
    char* out = NextScratchBuffer();
    // Table 105 is shown as #5. Deliveries don't use this value: their table number is negated
    // instead, so -12 is shown as #12.
    const long shown = order.GetTableNumber() - 100;
    if (order.IsExistingTableOrder())
        std::snprintf(out, kScratchBufferSize, "%s#%ld", GetResText(kResTable), shown);
    else if (order.IsNewTableOrder())
        std::snprintf(out, kScratchBufferSize, "%s#%ld", g_settings.GetTakeOutLabel(0), shown);
    else if (order.IsQuickServiceMode5())
        std::snprintf(out, kScratchBufferSize, "%s", g_settings.GetQueueLaneLabel());
    else if (order.IsQuickService() || order.IsQuickServiceMode6())
        std::snprintf(out, kScratchBufferSize, "%s", GetResText(kResQuickService));
    else if (order.IsDelivery())
        std::snprintf(out, kScratchBufferSize, "%s#%ld", GetResText(kResDelivery),
                      static_cast<long>(-order.GetTableNumber()));
    else if (order.IsExistingRunningBill())
        std::snprintf(out, kScratchBufferSize, "%s", GetResText(kResRunningBill));
    else
        out[0] = 0;
    return out;
}

// The text of a listed row.
void RowText(COrderDocument& order, const CPercentSplit& split, const CPercentSplit::Row& row,
             int32_t bill, char* out, size_t size) {
    const ChangeVectorRecord& v = split.Vector();
    // For an entry row, index numbers a record in the change vector, and the bill and line come
    // from its source. For any other row, index is itself a line of the bill shown. Moved lines
    // are therefore still read from their old place in the order.
    const int32_t b = row.entry ? v.GetSourceBill(row.index) : bill;
    const int32_t l = row.entry ? v.GetSourceLine(row.index) : row.index;
    CSaleItem item;
    LoadLineItem(order, b, l, item);
    char name[60];
    // A message line takes its text from the order by the line's name number, not from the item.
    if (item.IsMessage() || item.IsMiscMessage())
        std::snprintf(name, sizeof name, "%.50s",
                      order.GetName(order.LiveData().GetLineName(b, l)));
    else
        std::snprintf(name, sizeof name, "%.50s", item.GetName());
    // Lines with either flag are indented and shown without a quantity.
    if (order.IsLineFlag32(b, l) || order.IsLineFlag64(b, l)) {
        std::snprintf(out, size, "     %s", name);
        return;
    }
    // An entry shows the quantity it carries; a bill's own line shows only what the split leaves
    // on it. A quantity of 2 is printed as " 2" and 1.5 as " 1.50".
    const double q = row.entry ? v.GetQuantity(row.index) : split.Remaining(b, l);
    if (IsWholeNumber(q))
        std::snprintf(out, size, "%2.00f %s", q, name);
    else
        std::snprintf(out, size, "%5.02f %s", q, name);
}

// The sales recorder's prints of the bills with more than one invoice,
// before the server rewrites them.
void PrintRecordedBills(COrderDocument& order) {
    if (!g_settings.IsSalesRecorderActive())
        return;
    bool printed = false;
    for (int32_t b = 0; b < COrderDocument::kBills; ++b) {
        if (!order.IsBillUsed(b, 0))
            continue;
        CBill* built = order.BuildBill(0, b);
        // The three arrays run in parallel, one element per invoice, and narrow below has the same
        // size, so count must not exceed 100.
        int32_t invoices[100] = {};
        int32_t times[100] = {};
        double amounts[100] = {};
        const int32_t count = order.CollectEarlierInvoices(b, 0, invoices, times, amounts, 1);
        // With no invoice or a single one there is nothing to print for this bill, and printed
        // stays as it was.
        if (count <= 1)
            continue;
        // PrintBill is given the amounts as floats, while CollectEarlierInvoices fills doubles.
        float narrow[100] = {};
        for (int32_t k = 0; k < count; ++k)
            narrow[k] = static_cast<float>(amounts[k]);
        CBill& print = order.GetPrintBill();
        print.CopyFrom(*built);
        PrintBill(print, b, 0, kPrintKindSplit, 0, count, invoices, times, narrow);
        printed = true;
    }
    // The bills are compacted as the server holds them: only once saved.
    if (printed && order.PutTable(0, 0) != 0)
        order.CompactBills();
}

} // namespace

// Each pass builds the window from the state in split, waits for input, applies the clicks and
// destroys the window again. Only split, page and scroll outlive a pass, so a handler just changes
// them and the next pass redraws. The result is 1 on Exit, on Save without changes or when the
// state can't be allocated; otherwise it is the result of OpenTable.
int32_t COrderDocument::RunSplitByPercent(int32_t) {
    std::unique_ptr<CPercentSplit> state(new (std::nothrow) CPercentSplit(*this));
    if (state == nullptr)
        return 1;
    CPercentSplit& split = *state;
    int32_t page = 0;
    // The first row shown, kept for each bill, so that paging away and back finds the list where
    // it was left.
    int32_t scroll[kBills] = {};
    for (;;) {
        // Declared outside the window's block, as both are acted on after the window has been
        // destroyed. Printing, sending and reloading therefore run without this screen open.
        bool exit = false;
        bool save = false;
        {
            CScreenWindow window(0, 1, 0, 0);
            window.SetUseInnerCoords(0);
            window.DrawTextCentred(120, 8, 5, GetUiColor(kUiBillListTitleText), SplitTitle(*this),
                                   -1, 0);
            // One bill's half of the screen for a single pass. rowButtons and rowIndex run in
            // parallel: button r stands for rows[rowIndex[r]]. The columns are declared after the
            // window their buttons point to, so they are destroyed before it.
            struct Column {
                int32_t bill;
                std::vector<CPercentSplit::Row> rows;
                std::unique_ptr<CButton> up, down, select, force, header;
                std::vector<std::unique_ptr<CButton>> rowButtons;
                std::vector<int32_t> rowIndex;
            };
            Column columns[2];
            // The same variable goes to both ListRows calls, the left bill's first, so it is
            // declared outside the column loop.
            int32_t counter = 0;
            bool selectedEntryListed = false;
            for (int32_t c = 0; c < 2; ++c) {
                Column& col = columns[c];
                // Page 3 shows bills 6 and 7, headed as seats 7 and 8.
                col.bill = 2 * page + c;
                col.rows = split.ListRows(col.bill, counter);
                // The left column spans x 3 to 118, the right one 121 to 236.
                const int32_t x0 = 3 + 118 * c;
                const int32_t x1 = x0 + 115;
                const bool marked = split.IsMarked(col.bill);
                char text[80];
                std::snprintf(text, sizeof text, "%s#%ld", GetResText(kResSeat),
                              static_cast<long>(col.bill + 1));
                col.header = std::make_unique<CButton>(
                    x0, 18, x1, 38, GetUiColor(marked ? kUiSplitMarkedSeatFill : kUiSplitSeatFill),
                    text, GetUiColor(kUiExitInk), &window, 0);
                col.header->Draw();
                // Without a source bill both columns offer to select everything. Once there is
                // one, only its own column keeps the button, which then drops the selection.
                const bool selectShown = !split.IsSplitMode() &&
                                         (split.GetSource() == -1 || split.GetSource() == col.bill);
                col.select = std::make_unique<CButton>(
                    x0, 38, x0 + 57, 62, GetUiColor(kUiQuickServiceFill),
                    split.GetSource() != -1 ? kResUnselectAll : kResSelectAll,
                    GetUiColor(kUiQuickServiceInk), &window, 0);
                col.select->SetFontSize(3);
                // A hidden button is still created, because the click handling further down calls
                // it through the pointer without a null test.
                if (selectShown)
                    col.select->Draw();
                else
                    col.select->SetVisible(0);
                // A forced share of 0 means that none is set, hence the dashes.
                if (split.GetForced(col.bill) != 0)
                    std::snprintf(text, sizeof text, "%s %ld%%", GetResText(kResForce),
                                  static_cast<long>(split.GetForced(col.bill)));
                else
                    std::snprintf(text, sizeof text, "%s - - -", GetResText(kResForce));
                col.force =
                    std::make_unique<CButton>(x0 + 58, 38, x1, 62, GetUiColor(kUiFunctionsFill),
                                              text, GetUiColor(kUiFunctionsInk), &window, 0);
                col.force->SetFontSize(3);
                // A share can be forced only in split mode and only on a marked bill.
                if (split.IsSplitMode() && marked)
                    col.force->Draw();
                else
                    col.force->SetVisible(0);
                col.up = std::make_unique<CButton>(x0, 62, x0 + 57, 80, GetUiColor(kUiArrowFill),
                                                   "", 0, &window, 0);
                col.up->SetImage(g_iconLibrary.GetBuiltIn(kImgArrowUp), CButton::kImageFill);
                col.up->Draw();
                col.down = std::make_unique<CButton>(x0 + 58, 62, x1, 80, GetUiColor(kUiArrowFill),
                                                     "", 0, &window, 0);
                col.down->SetImage(g_iconLibrary.GetBuiltIn(kImgArrowDown), CButton::kImageFill);
                col.down->Draw();
                const int32_t first = scroll[col.bill];
                for (int32_t k = first;
                     k < static_cast<int32_t>(col.rows.size()) && k < first + kRowsShown; ++k) {
                    const CPercentSplit::Row& row = col.rows[static_cast<size_t>(k)];
                    RowText(*this, split, row, col.bill, text, sizeof text);
                    // Position counts from the first visible row: with first at 10, row 12 is
                    // drawn at 80 + 18 * 2 = 116.
                    const int32_t y = 80 + 18 * (k - first);
                    auto button =
                        std::make_unique<CButton>(x0, y, x1, y + 18, GetUiColor(kUiSplitRowFill),
                                                  text, GetUiColor(kUiSplitRowInk), &window, 0);
                    button->SetFontSize(3);
                    button->SetTextAlign(1);
                    // An entry is identified by its index alone. A line index repeats from bill to
                    // bill, so the source bill must match too, or the same line number in the
                    // other column would look selected.
                    const bool selected = row.entry ? split.IsEntrySelected(row.index)
                                                    : (split.GetSource() == col.bill &&
                                                       split.IsLineSelected(row.index));
                    button->Draw();
                    if (selected)
                        button->ShowPressed();
                    col.rowButtons.push_back(std::move(button));
                    col.rowIndex.push_back(k);
                }
                // Goes through all the rows, not just the visible ones, so a selected entry that
                // is scrolled out of view still hides the Split button.
                for (const CPercentSplit::Row& row : col.rows)
                    if (row.entry && split.IsEntrySelected(row.index))
                        selectedEntryListed = true;
            }
            CButton splitButton(3, 264, 81, 290, GetUiColor(kUiTablesButtonFill),
                                split.IsSplitMode() ? kResEndSplit : kResSplit,
                                GetUiColor(kUiTablesButtonInk), &window, 0);
            // One button both enters and ends split mode. It needs a source bill and is withheld
            // while a selected entry is listed on this page.
            if (split.GetSource() != -1 && !selectedEntryListed)
                splitButton.Draw();
            else
                splitButton.SetVisible(0);
            CButton saveButton(81, 264, 158, 290, GetUiColor(kUiSaveOkFill), kResSave,
                               GetUiColor(kUiSaveOkInk), &window, 0);
            if (!split.IsSplitMode())
                saveButton.Draw();
            else
                saveButton.SetVisible(0);
            CButton exitButton(158, 264, 236, 290, GetUiColor(kUiExitFill), kResExit,
                               GetUiColor(kUiExitInk), &window, 0);
            exitButton.Draw();
            CButton previous(3, 290, 60, 316, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            previous.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowLeft), CButton::kImageFill);
            if (page >= 1)
                previous.Draw();
            else
                previous.SetVisible(0);
            CButton next(179, 290, 236, 316, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            next.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowRight), CButton::kImageFill);
            if (page < kPages - 1)
                next.Draw();
            else
                next.SetVisible(0);

            WaitForInput(1, 0);
            // Changing page here doesn't disturb the handling below: the columns keep the bills
            // they were drawn with, and page is read again only on the next pass.
            if (next.IsClicked() != 0)
                ++page;
            else if (previous.IsClicked() != 0)
                --page;
            for (Column& col : columns) {
                // Keeps a click on a row from also being taken as a click on the header, since
                // toggling the row can change the state the header test reads.
                bool rowTouched = false;
                if (!split.IsSplitMode() &&
                    (split.GetSource() == -1 || split.GetSource() == col.bill)) {
                    for (size_t r = 0; r < col.rowButtons.size(); ++r) {
                        if (col.rowButtons[r]->IsClicked() == 0)
                            continue;
                        // Set before the toggle, so that a refused row counts as touched as well.
                        rowTouched = true;
                        const CPercentSplit::Row& row =
                            col.rows[static_cast<size_t>(col.rowIndex[r])];
                        if (!split.ToggleRow(col.bill, row, col.rows))
                            NotAvailable();
                        break;
                    }
                }
                if (col.up->IsClicked() != 0 && scroll[col.bill] > 0)
                    scroll[col.bill] -= kRowsShown;
                // Moves on only if a row exists beyond the current ten. With 25 rows the start
                // goes 0, 10, 20 and stops; with 20 rows it stops at 10.
                if (col.down->IsClicked() != 0 &&
                    scroll[col.bill] + kRowsShown < static_cast<int32_t>(col.rows.size()))
                    scroll[col.bill] += kRowsShown;
                if (!split.IsSplitMode() && col.select->IsClicked() != 0) {
                    if (split.GetSource() == -1) {
                        if (!split.SelectAll(col.bill))
                            NotAvailable();
                    } else {
                        split.DropSelection();
                    }
                }
                if (split.IsSplitMode() && col.force->IsClicked() != 0) {
                    // The most this bill may be given. It serves as the refusal test, the label of
                    // the second button and the upper limit for a typed share.
                    const int32_t free = split.FreeShare(col.bill);
                    if (free <= 0) {
                        NotAvailable();
                    } else {
                        CKeypadBox keypad("% =>", "");
                        // Two digits end at 99, so a full 100 can only be given through the button
                        // that carries the free share.
                        keypad.SetMaxDigits(2);
                        keypad.AddButton("- - -", 1, 0, -1);
                        char label[20];
                        std::snprintf(label, sizeof label, "[%ld%%]", static_cast<long>(free));
                        keypad.AddButton(label, 2, 0, -1);
                        // 1 and 2 are the numbers given to the two added buttons: clear the share,
                        // or take all that is free. On 13 the typed text is read. Other answers
                        // leave the share unchanged.
                        const int32_t answer = keypad.Run();
                        if (answer == 1) {
                            split.SetForced(col.bill, 0);
                        } else if (answer == 2) {
                            split.SetForced(col.bill, free);
                        } else if (answer == 13) {
                            // Empty text reads as 0, which is in range and clears the share. With
                            // 40 free, typing 60 shows the range 0 to 40 and changes nothing.
                            const int32_t typed = std::atoi(keypad.GetText());
                            if (typed >= 0 && typed <= free)
                                split.SetForced(col.bill, typed);
                            else
                                ShowRangeMessage(0, free);
                        }
                    }
                }
                // The header acts as the target once a source bill exists: in split mode it
                // toggles the bill's mark, otherwise it moves the selection there. Outside split
                // mode the source bill's own header does nothing.
                if (split.GetSource() != -1 && !rowTouched && col.header->IsClicked() != 0) {
                    if (split.IsSplitMode()) {
                        if (!split.ToggleMark(col.bill))
                            NotAvailable();
                    } else if (col.bill != split.GetSource()) {
                        if (!split.MoveSelection(col.bill))
                            NotAvailable();
                    }
                }
            }
            if (split.GetSource() != -1 && !selectedEntryListed && splitButton.IsClicked() != 0) {
                if (split.IsSplitMode())
                    split.Split();
                else
                    split.EnterSplitMode();
            }
            exit = exitButton.IsClicked() != 0;
            // Exit wins over Save, and split mode is read after the clicks have been applied.
            save = !exit && !split.IsSplitMode() && saveButton.IsClicked() != 0;
        }
        if (exit)
            return 1;
        if (!save)
            continue;
        // Nothing was moved or split, so neither the printer nor the server is involved and the
        // table isn't reloaded.
        if (split.Vector().IsEmpty())
            return 1;
        PrintRecordedBills(*this);
        const int32_t employee = g_employeeTable.GetCurrent();
        if (g_serverLink != nullptr &&
            g_serverLink->OpenRequest("VECTORCHANGES", static_cast<int16_t>(GetTableNumber()), 0) !=
                0) {
            // The request carries the whole vector first and then the employee number, cut to two
            // bytes. Both the order and the sizes belong to the exchange with the server.
            g_serverLink->SendBlock(split.Vector().Bytes(), ChangeVectorRecord::kSize);
            const int16_t who = static_cast<int16_t>(employee);
            g_serverLink->SendBlock(&who, sizeof who);
            g_serverLink->CloseRequest();
        } else {
            // The split is lost: tell the user before the table comes back
            // as it was.
            NotAvailable();
        }
        // Runs whether or not the request was opened, so the order in memory comes from a reload
        // and the split is never applied to it locally.
        return OpenTable(GetTableNumber(), employee, 2, 1, nullptr, 0, 0);
    }
}
