// The list views of the open tables screen: open tables of an employee,
// deliveries, batch orders and running bills, 15 entries a page, each view
// with its own request words, removal, sort key, touch and action buttons.
#include "staff/EmployeeTablesScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "delivery/Delivery.h"
#include "delivery/DeliverySettings.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "tables/FloorPlanTable.h"
#include "tables/TableOperations.h"
#include "widgets/Button.h"
#include "widgets/MessageBoxDialog.h"

namespace {

// ToggleSelection stops adding at this count in view 8 and at kSelectionSize in the other views.
// m_selection needs room for this many values, since nothing else bounds the write.
constexpr int32_t kBatchLimit = 20;

// The sizes stay fractions and are cut to whole pixels only after multiplying, so rounding does
// not add up. The column edges fall at 3, 73, 144 and 215.
constexpr float kColumnWidth = (215.0f - 3.0f) / 3.0f;
// Five rows share the height from 15 to 288, with edges at 15, 69, 124, 178, 233 and 288, where
// the action buttons begin.
constexpr float kRowHeight = (288.0f - 15.0f) / 5.0f;

// The two words RunList hands to Fetch to choose what a view lists.
struct ViewWords {
    int32_t kind;
    int32_t who; // 0 stands for the viewed employee
};

// Several views share one request and differ only later: 4 and 5 ask for the same list and offer
// different actions, while 7 asks the same as 1 and 6 and is narrowed in PrepareList.
ViewWords WordsOf(int32_t view, int32_t viewed) {
    switch (view) {
    case 2:
        return {0, -1};
    case 3:
        return {0, -2};
    case 4:
    case 5:
        return {0, -3};
    case 8:
        return {2, viewed};
    case 9:
        return {3, viewed};
    case 11:
        return {0, viewed};
    default: // 1, 6, 7
        return {4, viewed};
    }
}

// In these views touching an entry ends RunList with EntryValue. View 2 also ends on a touch, but
// returns the absolute key instead.
bool ReturnsEntry(int32_t view) {
    return view == 1 || view == 6 || view == 7 || view == 9 || view == 11;
}

// In these views a touch changes the selection and the list stays open, so RunList also has to
// highlight the selected entries.
bool Selects(int32_t view) {
    return view == 3 || view == 4 || view == 5 || view == 8;
}

// A button that does not apply is still created, only hidden, so RunList can ask every pointer for
// a click without a null test.
std::unique_ptr<CButton> MakeButton(CPanel* window, int32_t x1, int32_t x2, uint32_t label,
                                    int32_t fillId, int32_t inkId, bool shown) {
    auto button = std::make_unique<CButton>(x1, 288, x2, 316, GetUiColor(fillId), GetResText(label),
                                            GetUiColor(inkId), window, 0);
    if (shown)
        button->Draw();
    else
        button->SetVisible(0);
    return button;
}

} // namespace

// RunList takes -1 from here to mean that no number could be had.
int32_t CEmployeeTablesScreen::RequestNewNumber(bool runningBill) {
    // A new take-out order draws from the automatic numbers of group 30.
    return runningBill ? RequestRunningBillNumber() : RequestAutoTableNumber(nullptr, 30);
}

// Keys from 100 to 9999 carry a table number raised by 100, so 105 gives 5. Keys outside that
// range come back unchanged.
int32_t CEmployeeTablesScreen::EntryValue(int32_t i) const {
    const int32_t key = m_entries->key[i];
    if (key >= 100 && key <= 9999)
        return key - 100;
    return key;
}

// The value must be in the form ToggleSelection stores, which for view 8 is the key less 100.
bool CEmployeeTablesScreen::IsSelected(int32_t value) const {
    for (int32_t k = 0; k < m_selectionCount; ++k)
        if (m_selection[k] == value)
            return true;
    return false;
}

// View 8, and view 3 in driver assign mode, collect several values and drop one that is touched
// again. Otherwise there is one value at most, and touching it again asks for confirmation anew.
void CEmployeeTablesScreen::ToggleSelection(int32_t view, int32_t value) {
    const bool toggles = view == 8 || (view == 3 && g_deliverySettings.IsDriverAssignMode() != 0);
    // The old selection is gone before the new delivery is confirmed, so a refused confirmation
    // leaves nothing selected.
    if (!toggles) {
        // One delivery at most: the new one replaces the selection.
        m_selectionCount = 0;
    } else {
        for (int32_t k = 0; k < m_selectionCount; ++k) {
            if (m_selection[k] != value)
                continue;
            // The stored value lacks the 100 that the lock calls expect, so it is added back. If
            // the unlock returns 0 the entry stays selected, which keeps the selection in step
            // with the locks.
            if (view == 8 && g_orderDoc.UnlockTransferTables(value + 100, 0) == 0)
                return;
            // Closes the gap and keeps the order of the rest: removing 7 from 5, 7, 9 leaves 5, 9.
            for (int32_t j = k; j + 1 < m_selectionCount; ++j)
                m_selection[j] = m_selection[j + 1];
            --m_selectionCount;
            return;
        }
    }
    const int32_t limit = view == 8 ? kBatchLimit : kSelectionSize;
    // A full selection ignores the touch, and this comes before the lock so that no table is
    // locked without being recorded.
    if (m_selectionCount >= limit)
        return;
    // View 8 must get the lock before a table counts as selected. The other views go through
    // ConfirmDelivery, where view 4 passes 1 so that the question is asked whatever the setting
    // says.
    const int32_t accepted = view == 8 ? g_orderDoc.LockTransferTables(value + 100, 0)
                                       : ConfirmDelivery(value, view == 4 ? 1 : 0);
    if (accepted != 0)
        m_selection[m_selectionCount++] = value;
}

void CEmployeeTablesScreen::PrepareList(int32_t view) {
    TableEntryList& e = *m_entries;
    // Runs from the last entry down, so a removal does not disturb the indexes still to be
    // visited.
    for (int32_t i = e.count - 1; i >= 0; --i) {
        // View 7 drops entries with a negative employee, which FormatListLabel labels as take-out.
        // View 11 drops keys from 10000 up, which are labelled by name instead of number.
        if ((view == 7 && e.employee[i] < 0) || (view == 11 && e.key[i] >= 10000))
            e.Remove(i);
    }
    // Billed deliveries have negative keys. Sorting by absolute value places -12 between 11 and 13
    // instead of ahead of all the positive ones.
    if (view == 1 || view == 9)
        e.SortByTextKey();
    else
        e.SortByAbsoluteKey();
}

// Views 8 and 2 to 5 need only a number. The others build a full label and a short one, and the
// short one is used when the owner has to be shown as well.
void CEmployeeTablesScreen::FormatListLabel(int32_t view, int32_t i, char* out, size_t size,
                                            int32_t namesShown) const {
    const TableEntryList& e = *m_entries;
    const int32_t key = e.key[i];
    if (view == 8) {
        std::snprintf(out, size, "%d", key - 100);
        return;
    }
    if (view >= 2 && view <= 5) {
        // The minus sign marks a billed delivery, so -12 is shown as 12 followed by the billed
        // word. View 3 prints the key as it is.
        if (key < 0 && view != 3)
            std::snprintf(out, size, "%d %s", -key, GetResText(kResBilled));
        else
            std::snprintf(out, size, "%d", key);
        return;
    }
    const int32_t t = key - 100;
    const int32_t a = e.employee[i];
    const char* status = StatusText(e.status[i]);
    char name[TableEntryList::kNameSize + 1];
    e.GetName(i, name);
    char label[CButton::kLabelSize];
    char shortText[CButton::kLabelSize];
    if (a < 0) {
        std::snprintf(label, sizeof label, "%d\r%s", t, GetResText(kResTakeOut));
        std::snprintf(shortText, sizeof shortText, "%d %s", t, GetResText(kResTakeOut));
    } else if (key < 10000) {
        // A table without a name falls back to its number, even when names are wanted.
        if (namesShown != 0 && name[0] != 0) {
            std::snprintf(label, sizeof label, "%-.10s\r(%d)%s", name, t, status);
            std::snprintf(shortText, sizeof shortText, "%-.10s", name);
        } else {
            std::snprintf(label, sizeof label, "%d\r%s", t, status);
            std::snprintf(shortText, sizeof shortText, "%d %s", t, status);
        }
    } else {
        std::snprintf(label, sizeof label, "%-.10s\r%s", name, status);
        std::snprintf(shortText, sizeof shortText, "%-.10s", name);
    }
    const int32_t v = m_viewedEmployee;
    // An entry is the viewed employee's own when the numbers match. With the option off every
    // negative employee also counts as own; with it on only -1 - v does, so for employee 4 that is
    // -5. The upper bound keeps numbers beyond the employee table from getting an owner label.
    // RunList applies the same ownership test for the colours, so change both together.
    const bool bit4 = g_settings.IsOption720Bit4();
    const bool other =
        a != v && !(a < 0 && !bit4) && !(a == -1 - v && bit4) && a < CEmployeeTable::kCount;
    if (other)
        FormatOwnerLabel(a, shortText, out, size);
    else
        std::snprintf(out, size, "%s", label);
}

// Returns 1 without asking when the setting does not call for it and no void is intended.
// Otherwise it shows the delivery and returns the answer of the box; no link, a refused request or
// an unknown delivery all give 0.
int32_t CEmployeeTablesScreen::ConfirmDelivery(int32_t number, int32_t forVoid) {
    if (forVoid == 0 && g_deliverySettings.IsByte16Two() == 0)
        return 1;
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETINFOLIVRAISON", static_cast<int16_t>(number), 0) == 0)
        return 0;
    int16_t found = 0;
    CDelivery delivery;
    // The reads must follow the order of the reply: the found flag, then the whole record. The
    // record is read even when the flag is 0, and the request is closed before the result is
    // judged.
    g_serverLink->ReceiveBlock(&found, sizeof found);
    g_serverLink->ReceiveBlock(delivery.GetRecord(), CDelivery::GetRecordSize());
    g_serverLink->CloseRequest();
    if (found == 0)
        return 0;
    char text[CButton::kLabelSize * 2];
    // The delivery number is negated for display, so a record holding -57 is shown as #57.
    std::snprintf(text, sizeof text, "%s\r%s\r#%ld\r%s", delivery.FormatPhone(),
                  delivery.GetAddress(), -static_cast<long>(delivery.GetDeliveryNumber()),
                  FormatMoney(delivery.GetTotal(), 0, -1));
    CMessageBox box(0, text);
    return box.Run();
}

// Prints the entries RunList has already fetched and filtered, over all pages, without asking the
// server again.
void CEmployeeTablesScreen::PrintTablesList() {
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return;
    const TableEntryList& e = *m_entries;
    g_printJob.AppendText("[RESET]");
    g_receiptHeader.AppendToJob(&g_printJob);
    g_printJob.AppendDateTimeLine(GetNowSeconds(), 1, 0);
    g_printJob.AppendText("[CR][LF]");
    g_printJob.AppendFormat("[ST]%s:[/ST][CR][LF]", GetStationResText(kResOpenedTablesListBy));
    g_printJob.AppendFormat(
        "[ST]%s[/ST][CR][LF]",
        PrintSafeText(g_employeeTable.GetNameAt(m_viewedEmployee), EmployeeRecord::kNameSize));
    g_printJob.AppendText("[CR][LF]");
    g_printJob.AppendFormat("[CPRESS][ST]%-6s%-8s%-20s%-6s[/ST][/CPRESS][CR][LF]",
                            GetStationResText(kResTable611), GetStationResText(kResStatus),
                            GetStationResText(kResEmployee), GetStationResText(kResTime614));
    // One pass over the list for each employee groups the lines by employee without re-sorting the
    // list on the screen. Entries with a negative employee match no pass and are not printed.
    for (int32_t employee = 0; employee < CEmployeeTable::kCount; ++employee) {
        for (int32_t i = 0; i < e.count; ++i) {
            if (e.employee[i] != employee)
                continue;
            char table[32];
            // Keys from 10000 up have no table number to print, so the name takes its place. The
            // line format below cuts either one to five characters.
            if (e.key[i] < 10000) {
                std::snprintf(table, sizeof table, "%ld", static_cast<long>(e.key[i] - 100));
            } else {
                char name[TableEntryList::kNameSize + 1];
                e.GetName(i, name);
                std::snprintf(table, sizeof table, "%.19s",
                              PrintSafeText(name, TableEntryList::kNameSize));
            }
            // Only the low four bits choose the text, and values above 4 share the last one:
            // status 18 gives 2 and text 151, status 23 gives 7, held to 4, and text 153.
            const char* status = GetStationResText(149 + std::min(e.status[i] % 16, 4));
            const long minutes = e.minutes[i];
            // The widths match the heading of 6, 8 and 20 characters, the last being 19 and a
            // space. 135 minutes print as 2:15, and 255 prints as 4:15+.
            g_printJob.AppendFormat(
                "[CPRESS][ST]%-6.5s%-8.8s%-19.19s %ld:%02ld%c[/ST][/CPRESS][CR][LF]", table, status,
                PrintSafeText(g_employeeTable.GetNameAt(employee), EmployeeRecord::kNameSize),
                minutes / 60, minutes % 60, e.minutes[i] == 255 ? '+' : ' ');
        }
    }
    g_printJob.AppendText("[CR][LF]");
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
}

// Fetches the list once, then draws, waits and handles one touch per pass until there is a result.
// It returns -1 for Exit, an entry's value, a new number, or an action code (1 to 5, or 8). The
// codes come from views that select, so they are not mixed up with entry values.
int32_t CEmployeeTablesScreen::RunList(int32_t takeOut, int32_t view, char* nameOut) {
    const int32_t namesShown =
        view == 9 || (view == 1 && (takeOut != 0 || g_settings.IsOption163Positive())) ? 1 : 0;
    const ViewWords words = WordsOf(view, m_viewedEmployee);
    Fetch(words.kind, words.who);
    PrepareList(view);
    const TableEntryList& e = *m_entries;

    int32_t page = 0;
    for (;;) {
        Draw();
        char header[32];
        std::snprintf(header, sizeof header, "%.14s", g_employeeTable.GetNameAt(m_viewedEmployee));
        DrawText(1, 8, 5, GetUiColor(kUiTitleText), header, -1, 0, 0);
        DrawText(117, 8, 5, GetUiColor(kUiTitleText), m_title, -1, 0, 0);

        // Worked out anew on each pass, so the action buttons appear or vanish right after a touch
        // changes the selection.
        const bool selected = m_selectionCount > 0;
        auto exitButton = MakeButton(this, 177, 236, kResExit, kUiExitFill, kUiExitInk, true);
        auto print = MakeButton(this, 119, 177, kResPrint395, kUiTablesListActionFill,
                                kUiTablesListActionInk, view == 1 || (view == 8 && selected));
        auto up = MakeArrow(this, 215, 31, 236, 145, true, true);
        auto down = MakeArrow(this, 215, 145, 236, 259, false, true);
        // Several buttons share a place in the bottom row. Their view conditions exclude each
        // other, so at most one of them is shown there; keep that true when adding a view.
        auto modify = MakeButton(this, 61, 119, kResModify, kUiTablesListActionFill,
                                 kUiTablesListActionInk, view == 3 && selected);
        auto close = MakeButton(this, 119, 177, kResClose519, kUiTablesListCloseFill,
                                kUiTablesListCloseInk, view == 3 && selected);
        auto review = MakeButton(this, 3, 61, kResReview, kUiTablesListActionFill,
                                 kUiTablesListActionInk, view == 5 && selected);
        auto reprint = MakeButton(this, 61, 119, kResReprint, kUiTablesListActionFill,
                                  kUiTablesListActionInk, view == 5 && selected);
        // View 5 offers Void too, on the free place beside Reprint.
        auto voidButton = view == 5
                              ? MakeButton(this, 119, 177, kResVoid521, kUiTablesListCloseFill,
                                           kUiTablesListCloseInk, selected)
                              : MakeButton(this, 61, 119, kResVoid521, kUiTablesListCloseFill,
                                           kUiTablesListCloseInk, view == 4 && selected);
        auto newButton =
            MakeButton(this, 119, 177, kResNew, kUiNewOrderFill, kUiNewOrderInk, view == 9);

        std::unique_ptr<CButton> entries[kListPerPage];
        int32_t indexes[kListPerPage] = {};
        bool touchable[kListPerPage] = {};
        for (int32_t k = 0; k < kListPerPage; ++k) {
            const int32_t i = page * kListPerPage + k;
            // On a short last page the remaining pointers stay null, which the touch loop tests
            // for.
            if (i >= e.count)
                break;
            char label[CButton::kLabelSize];
            FormatListLabel(view, i, label, sizeof label, namesShown);
            const int32_t a = e.employee[i];
            const int32_t v = m_viewedEmployee;
            const bool bit4 = g_settings.IsOption720Bit4();
            const bool own = a == v || (a < 0 && !bit4) || (a == -1 - v && bit4);
            int32_t fill = GetPaletteColor(own ? 10 : 14);
            // View 8 and billed entries keep the plain own or other fill. The rest take a colour
            // from the time open and the status.
            if (view != 8 && e.key[i] >= 0) {
                // Bit 0x10 is a flag apart from the low four bits: status 20 sets the flag and
                // also has low value 4, so both arguments are 1.
                const int32_t colour =
                    g_floorPlans.GetTableColour(e.minutes[i], (e.status[i] & 0x10) != 0 ? 1 : 0,
                                                std::min(e.status[i] % 16, 4) == 4 ? 1 : 0);
                if (own || g_floorPlans.IsStateRecordActive() == 0)
                    fill = colour;
            }
            // Station 0 never blocks an entry. Any other number than this station's changes the
            // fill and makes the entry untouchable here.
            const bool elsewhere =
                e.station[i] != 0 && e.station[i] != g_idStore.GetStationNumber();
            if (elsewhere)
                fill = GetPaletteColor(5);
            // Done last, so the selection colour wins over all the fills chosen above.
            if (Selects(view)) {
                const int32_t shownNumber = view == 3   ? e.key[i]
                                            : view == 8 ? e.key[i] - 100
                                                        : std::abs(e.key[i]);
                if (IsSelected(shownNumber))
                    fill = GetPaletteColor(14);
            }
            // Entries fill row by row: k = 7 gives column 1 and row 2, a button from 73 to 144
            // across and 124 to 178 down.
            const int32_t c = k % 3;
            const int32_t r = k / 3;
            entries[k] = std::make_unique<CButton>(
                3 + static_cast<int32_t>(static_cast<float>(c) * kColumnWidth),
                15 + static_cast<int32_t>(static_cast<float>(r) * kRowHeight),
                3 + static_cast<int32_t>(static_cast<float>(c + 1) * kColumnWidth),
                15 + static_cast<int32_t>(static_cast<float>(r + 1) * kRowHeight), fill, label,
                GetPaletteColor(0), this, 0);
            entries[k]->FitFontSize(kSmallestEntrySize);
            entries[k]->Draw();
            if (elsewhere)
                entries[k]->SetVisible(0);
            indexes[k] = i;
            touchable[k] = !elsewhere;
        }

        WaitForInput(1, 0);

        int32_t result = kStay;
        if (exitButton->IsClicked() != 0) {
            result = -1;
        } else if (down->IsClicked() != 0) {
            // Moves on only if the next page has an entry: with 15 entries 15 < 15 fails, with 16
            // the second page opens.
            if ((page + 1) * kListPerPage < e.count)
                ++page;
        } else if (up->IsClicked() != 0) {
            if (page >= 1)
                --page;
        } else {
            bool touched = false;
            for (int32_t k = 0; k < kListPerPage && !touched; ++k) {
                if (!entries[k] || !touchable[k] || entries[k]->IsClicked() == 0)
                    continue;
                touched = true;
                const int32_t i = indexes[k];
                if (ReturnsEntry(view)) {
                    // The caller's buffer must hold kNameSize + 1 characters, though at most ten
                    // of the name are copied.
                    if (nameOut != nullptr) {
                        char name[TableEntryList::kNameSize + 1];
                        e.GetName(i, name);
                        std::snprintf(nameOut, TableEntryList::kNameSize + 1, "%.10s", name);
                    }
                    result = EntryValue(i);
                } else if (view == 2) {
                    result = std::abs(e.key[i]);
                } else {
                    const int32_t value = view == 8 ? std::abs(e.key[i]) - 100 : std::abs(e.key[i]);
                    ToggleSelection(view, value);
                }
            }
            // The action buttons are asked only when no entry took the touch.
            if (!touched) {
                if (modify->IsClicked() != 0) {
                    result = 1;
                } else if (close->IsClicked() != 0) {
                    result = 2;
                } else if (review->IsClicked() != 0) {
                    result = 3;
                } else if (reprint->IsClicked() != 0) {
                    result = 4;
                } else if (voidButton->IsClicked() != 0) {
                    // Without the permission the result stays kStay, so the list is simply drawn
                    // again with its selection intact.
                    if (g_employeeTable.CheckPermission(CEmployeeTable::kPermissionVoid,
                                                        CEmployeeTable::kCurrent, nullptr) != 0)
                        result = 5;
                } else if (print->IsClicked() != 0) {
                    // View 8 hands its selection back to the caller to print, while view 1 prints
                    // here and stays open.
                    if (view == 8)
                        result = 8;
                    else
                        PrintTablesList();
                } else if (newButton->IsClicked() != 0) {
                    const int32_t number = RequestNewNumber(true);
                    if (number != -1) {
                        // View 9 returns plain numbers for both old and new bills, so this flag is
                        // what tells the caller that the number is new.
                        m_resultIsNew = 1;
                        result = number;
                    } else {
                        ShowMessageRes(kResNotAvailable, -1);
                    }
                }
            }
        }
        for (auto& button : entries)
            button.reset();
        if (result != kStay)
            return result;
    }
}
