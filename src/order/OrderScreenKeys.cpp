// The order screen's key area: the current key page's grid, the menu-page
// zone of item keys, and what each key action does when pressed.
#include "order/OrderScreen.h"

#include "agenda/AgendaConfig.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/PaidIn.h"
#include "billing/PaidOut.h"
#include "billing/PaymentModeTable.h"
#include "billing/SettlementPrompts.h"
#include "billing/SettlementScreen.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/MenuPageTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "manager/SmartCardBalances.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "printing/OpenReceipt.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/DateTimePicker.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/TextEntryBox.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// The code of the keypad's "Regular" button and also what its Run() returns when that button is
// pressed. It must stay different from 13, the result of a confirmed entry.
constexpr int32_t kRegularPrice = 2;
// Goes into overridePrice when "Regular" is chosen instead of a typed price. The armed override
// has no separate flag for this case, so the value itself has to carry it.
constexpr double kRegularPriceOverride = 100000.0;

// An amount typed on the keypad, read in the "C" form.
double ParseTypedAmount(const char* text) {
    // from_chars leaves the value alone when it finds no number or one out of range, so empty text
    // reads as 0.
    double value = 0;
    // from_chars doesn't skip leading blanks and would fail on them.
    while (*text == ' ')
        ++text;
    // The decimal sign is a point whatever the locale, and reading stops at the first character
    // that doesn't fit: "12.50" gives 12.5.
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

void NotAvailable() {
    ShowMessageRes(kResNotAvailable, -1);
}

// Dark means that each of the three low bytes is below 25: 0x181818 (24 each) is dark, while
// 0x190000 is not. DrawKeyPage uses it to pick a label colour that stands out from the key's fill.
bool IsDarkColour(int32_t colour) {
    return (colour & 0xFF) < 25 && ((colour >> 8) & 0xFF) < 25 && ((colour >> 16) & 0xFF) < 25;
}

// The range tests come before the array access and guard it. DrawKeyPage and RunKeyAction use the
// set without a null test, so their page numbers must have passed this check, as BuildKeys does
// for the page it draws.
bool MenuExists(int32_t menu) {
    return menu >= 0 && menu < g_settings.GetMenuCount() && menu < 16 &&
           g_keyPageSets[menu] != nullptr;
}

// The local midnight that starts the day of t.
int32_t StartOfLocalDay(int32_t t) {
    const time_t when = t;
    struct tm local {};
    localtime_r(&when, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime work out whether summer time holds at midnight. On the day the clocks change,
    // the flag of t itself may be wrong for midnight and would move the result by an hour.
    local.tm_isdst = -1;
    return static_cast<int32_t>(mktime(&local));
}

// The cells of the page's used area that lie under a larger key, worked out
// once per pass: in column order, a key not under an earlier one spreads
// over its spans.
struct CoveredCells {
    // True for a cell under a key that starts in another cell. The key's own top left cell stays
    // false, so it still gets drawn.
    bool cell[KeyPageRecord::kColumns][KeyPageRecord::kRows] = {};
};
// A key at (0,0) spanning 2 by 2 marks (0,1), (1,0) and (1,1). Columns and rows must not exceed
// the record's own dimensions, as the array is indexed without a further check.
CoveredCells FindCoveredCells(CKeyPageSet& set, int32_t page, int32_t columns, int32_t rows) {
    CoveredCells covered;
    for (int32_t c = 0; c < columns; ++c)
        for (int32_t r = 0; r < rows; ++r) {
            // A covered cell doesn't spread its own spans, so where two keys overlap the one met
            // first wins.
            if (covered.cell[c][r])
                continue;
            const int32_t columnSpan = set.GetCellColumnSpan(page, c, r);
            const int32_t rowSpan = set.GetCellRowSpan(page, c, r);
            // The bounds cut a span off at the edge of the used area, which also keeps the writes
            // inside the array.
            for (int32_t dc = 0; dc < columnSpan && c + dc < columns; ++dc)
                for (int32_t dr = 0; dr < rowSpan && r + dr < rows; ++dr)
                    if (dc != 0 || dr != 0)
                        covered.cell[c + dc][r + dr] = true;
        }
    return covered;
}

} // namespace

// Gives the other source files access to the helper, which is local to this one.
int32_t OrderScreenStartOfDay(int32_t t) {
    return StartOfLocalDay(t);
}

// Rebuilds the key list for one pass from the document's page stack. The page on top may be a key
// page or a menu page (10000 and up). A menu page is drawn inside the current key page if that
// page reserves a zone for it, otherwise alone over the whole key area.
void COrderScreen::BuildKeys() {
    keys.clear();
    // DrawKeyPage may move these zones to a cell of its page. Without the reset, a page that has
    // no zone cells would keep the zones of the page before.
    menuZone = Rect{3, 100, 236, 268};
    remarkZone = Rect{3, 100, 236, 268};
    popupZone = Rect{3, 29, 236, 268};
    // Makes sure there is a top page to read below; an empty stack starts with the order's own key
    // page.
    if (doc.GetPageDepth() == 0)
        doc.PushPage(doc.GetKeyPage(), 1, 0);
    const int32_t top = doc.GetTopPage();
    int32_t keyPage = doc.GetCurrentKeyPage();
    if (keyPage < 0)
        keyPage = top;
    // A page number is menu * 100 + page: 1234 is page 34 of menu 12. The clamps keep both parts
    // in range even for a negative number or a menu page number.
    const int32_t menu = ClampInt(0, keyPage / 100, 15);
    const int32_t page = ClampInt(0, keyPage % 100, 99);
    CKeyPageSet* set = MenuExists(menu) ? g_keyPageSets[menu] : nullptr;

    // Only the two actions that place the menu zone count. A cell that just places the remark
    // popup leaves no room for a menu page.
    bool hasZone = false;
    if (set != nullptr) {
        const int32_t columns = set->GetColumnsUsed(page);
        const int32_t rows = set->GetRowsUsed(page);
        const CoveredCells covered = FindCoveredCells(*set, page, columns, rows);
        for (int32_t c = 0; c < columns && !hasZone; ++c)
            for (int32_t r = 0; r < rows; ++r) {
                if (covered.cell[c][r])
                    continue;
                const int32_t action = set->GetCellAction(page, c, r);
                if (action == KeyActionCurrentScreen || action == KeyActionScreenRemarkPopup) {
                    hasZone = true;
                    break;
                }
            }
    }
    const bool topIsKeyPage = top >= 0 && top < 10000;
    const bool topIsMenuPage = top >= 10000 && top < 20000;
    if (set != nullptr) {
        // The page is stored one higher than its number, so page 5 of menu 2 is stored as 206.
        // RunKeyAction stores it in the same way.
        if (set->IsInvoiceAssignPage(page))
            doc.LiveData().SetBlockInvoicePage(seat, static_cast<int16_t>(menu * 100 + page + 1));
        if (topIsKeyPage || (topIsMenuPage && hasZone))
            DrawKeyPage(menu * 100 + page);
    }
    // Must follow DrawKeyPage, which sets menuZone from the page's zone cell.
    if (topIsMenuPage)
        DrawMenuZone(top - 10000);
}

// Draws one key page and adds its keys to the list. Cells that place a zone get no button; they
// only set the rectangles that DrawMenuZone and the remark pages work in.
void COrderScreen::DrawKeyPage(int32_t keyPage) {
    const int32_t menu = keyPage / 100;
    const int32_t page = keyPage % 100;
    CKeyPageSet& set = *g_keyPageSets[menu];
    // At least 1, as both counts are divisors below.
    const int32_t columns = ClampInt(1, set.GetColumnsUsed(page), 10);
    const int32_t rows = ClampInt(1, set.GetRowsUsed(page), 20);
    // The key area is 233 wide (3 to 236) and 168 high (100 to 268). The steps stay fractional and
    // only the corners are cut to whole numbers, so neighbours share an edge: with 4 columns the
    // step is 58.25, and the first key ends at 61 where the second begins.
    const double sx = 233.0 / columns;
    const double sy = 168.0 / rows;
    // Size 3 unless the grid is dense: from 9 columns (25 / 9 = 2) or 17 rows (50 / 17 = 2) it
    // drops to 2.
    int32_t pageFont = 3;
    if (25 / columns < pageFont)
        pageFont = 25 / columns;
    if (50 / rows < pageFont)
        pageFont = 50 / rows;
    // True while fewer obligatory keys were pressed than the page asks for. RunKeyAction does the
    // counting.
    const bool obligatory = set.GetObligatoryCount(page) > doc.GetObligatoryPressed();
    const CoveredCells covered = FindCoveredCells(set, page, columns, rows);
    for (int32_t c = 0; c < columns; ++c) {
        for (int32_t r = 0; r < rows; ++r) {
            if (covered.cell[c][r])
                continue;
            const int32_t action = set.GetCellAction(page, c, r);
            const int32_t x1 = static_cast<int32_t>(3 + c * sx);
            const int32_t x2 =
                static_cast<int32_t>(3 + (c + set.GetCellColumnSpan(page, c, r)) * sx);
            const int32_t y1 = static_cast<int32_t>(100 + r * sy);
            const int32_t y2 =
                static_cast<int32_t>(100 + (r + set.GetCellRowSpan(page, c, r)) * sy);
            // The current-screen cell moves only the menu zone, the remark popup cell only the
            // remark and popup zones, and the combined cell moves all three. With several such
            // cells on a page, the last one in column order decides.
            if (action == KeyActionCurrentScreen || action == KeyActionRemarkPopup ||
                action == KeyActionScreenRemarkPopup) {
                const Rect zone{x1, y1, x2, y2};
                if (action != KeyActionRemarkPopup)
                    menuZone = zone;
                if (action != KeyActionCurrentScreen) {
                    remarkZone = zone;
                    popupZone = zone;
                }
                continue;
            }
            const int32_t fill = set.GetCellColour(page, c, r);
            const int32_t labelColour = GetPaletteColor(IsDarkColour(fill) ? 15 : 0);
            std::string caption = set.GetCellCaption(page, c, r, 1);
            // Stays -1 for keys that aren't items, which skips the countdown and the availability
            // test below.
            const int32_t item = action == KeyActionMenuItem ? set.GetCellArgument(page, c, r) : -1;
            if (item >= 0) {
                CSaleItem sale;
                g_itemTable.GetItem(item, sale);
                // The countdown number is held one higher than its table index, and 0 means the
                // item has none. The quantity goes on a line of its own above the caption, such as
                // "(12)".
                if (sale.GetCountdown() > 0) {
                    char prefix[40];
                    std::snprintf(prefix, sizeof prefix, "(%ld)\r",
                                  static_cast<long>(
                                      g_countdownTable.GetQuantity(sale.GetCountdown() - 1, 1)));
                    caption = prefix + caption;
                }
            }
            bool enabled = true;
            // Here the availability test depends on the option; DrawMenuZone makes it for every
            // named item.
            if (item >= 0 && g_settings.IsOption176Clear() &&
                doc.CheckItemAvailable(item, 0.0f) == 0)
                enabled = false;
            if (!set.IsCellAvailable(page, c, r))
                enabled = false;
            // Until the obligatory keys are done, the other keys of the page are held back, but
            // only in an order that was opened empty. With two obligatory keys and one pressed, 2
            // > 1 still holds them.
            if (obligatory && !set.IsCellObligatory(page, c, r) && doc.IsOpenedEmpty() != 0)
                enabled = false;

            CButton* b = AddButton(x1, y1, x2, y2, fill, caption.c_str(), labelColour);
            const float cellFont = set.GetCellFontSize(page, c, r);
            // A size set on the cell wins over the page's size; 0 means that none is set.
            b->SetFontSize(cellFont != 0.0f ? static_cast<int32_t>(cellFont) : pageFont);
            bool hidden = false;
            // The icon is tested first, so a member invoice key with its own icon shows no check
            // mark and isn't hidden by the option.
            if (set.HasCellIcon(page, c, r)) {
                b->SetImage(set.GetCellIcon(page, c, r), set.GetCellIconPlacement(page, c, r));
            } else if (action == KeyActionMemberInvoice) {
                if (g_settings.IsOption14Bit4())
                    hidden = true;
                else
                    b->SetCheckImage(doc.ScreenArea().memberInvoice != 0 ? 1 : 0);
            }
            if (hidden)
                b->SetVisible(0);
            else
                painted.Paint(*b, enabled ? -1 : labelColour);
            // The cell's column and row are kept because RunKeyAction reads the action from the
            // set again when the key is pressed. A hidden key stays in the list, but disabled.
            keys.push_back(OrderScreenKey{b, keyPage, c, r, enabled && !hidden, false});
        }
    }
}

// Fills the menu zone with up to 40 item keys, 4 columns of 10, going down each column first. A
// menu without a page table draws nothing.
void COrderScreen::DrawMenuZone(int32_t menuPage) {
    const int32_t menu = menuPage / 100;
    const int32_t page = menuPage % 100;
    if (menu < 0 || menu >= g_settings.GetMenuCount() || menu >= 16 ||
        g_menuPageTables[menu] == nullptr)
        return;
    CMenuPageTable& pages = *g_menuPageTables[menu];
    // Comes before the slot count and the slot items are read for this page.
    pages.BuildPageSlots(page, nullptr, nullptr, nullptr);
    const int32_t slots = pages.GetSlotCount(page);
    // Exactly 40 slots still fit. From 41 on, the last cell becomes the "Other page" key and each
    // sub-page shows 39 slots.
    const bool paging = slots > 40;
    // The last sub-page is (slots - 1) / 39: 78 slots give 1 and 79 give 2. The clamp brings a
    // sub-page number that is too high for this page back into range.
    const int32_t subPage = paging ? ClampInt(0, doc.GetTopSubPage(), (slots - 1) / 39) : 0;
    const double w = (menuZone.right - menuZone.left) / 4.0;
    const double h = (menuZone.bottom - menuZone.top) / 10.0;
    for (int32_t c = 0; c < 4; ++c) {
        for (int32_t r = 0; r < 10; ++r) {
            const int32_t k = c * 10 + r;
            const int32_t x1 = static_cast<int32_t>(menuZone.left + c * w);
            const int32_t y1 = static_cast<int32_t>(menuZone.top + r * h);
            const int32_t x2 = static_cast<int32_t>(menuZone.left + (c + 1) * w);
            const int32_t y2 = static_cast<int32_t>(menuZone.top + (r + 1) * h);
            if (paging && k == 39) {
                CButton* b = AddButton(x1, y1, x2, y2, GetPaletteColor(15),
                                       GetResText(kResOtherPage), GetPaletteColor(0));
                b->SetFontSize(3);
                b->Draw();
                // Carries no item, so its column is -1; HandleKeys goes by the otherPage flag
                // before it looks at the column.
                OrderScreenKey key{b, 10000 + menuPage, -1, r, true, true};
                keys.push_back(key);
                continue;
            }
            // Sub-page 1 starts at slot 39, as sub-page 0 showed slots 0 to 38.
            const int32_t slot = paging ? subPage * 39 + k : k;
            const int32_t item = pages.GetSlotItem(slot);
            if (item < 0) {
                // An empty slot gets no key, and its cache entry is cleared so that it doesn't
                // keep an earlier item.
                if (k < COrderDocument::kKeyCacheEntries)
                    doc.ClearKeyCacheEntry(k);
                continue;
            }
            CSaleItem sale;
            g_itemTable.GetItem(item, sale);
            std::string caption;
            if (sale.GetCountdown() > 0) {
                char prefix[40];
                std::snprintf(
                    prefix, sizeof prefix, "(%ld)\r",
                    static_cast<long>(g_countdownTable.GetQuantity(sale.GetCountdown() - 1, 1)));
                caption = prefix;
            }
            caption += sale.GetName();
            // An item without a name gets its own colours and can't be ordered, whatever its
            // availability.
            const bool named = sale.HasName();
            const int32_t fill = GetUiColor(named ? kUiItemKeyFill : kUiUnnamedItemKeyFill);
            const int32_t text = GetUiColor(named ? kUiItemKeyInk : kUiUnnamedItemKeyInk);
            const bool enabled = named && doc.CheckItemAvailable(item, 0.0f) != 0;
            CButton* b = AddButton(x1, y1, x2, y2, fill, caption.c_str(), text);
            b->SetFontSize(3);
            b->Draw();
            // The cross goes on after Draw so that it lies over the finished key. The enabled flag
            // stored below makes HandleKeys refuse the key as well.
            if (!enabled) {
                b->DrawCross(text);
                b->SetVisible(0);
            }
            // For these keys the column holds the item id, not a grid column; HandleKeys takes the
            // item from there.
            keys.push_back(OrderScreenKey{b, 10000 + menuPage, item, r, enabled, false});
        }
    }
}

// Handles at most one key per pass. A disabled key does nothing but still returns 1, so the caller
// knows that the touch was on a key.
int32_t COrderScreen::HandleKeys() {
    int32_t pressed = 0;
    for (const OrderScreenKey& key : keys) {
        if (key.button->IsClicked() == 0)
            continue;
        pressed = 1;
        if (key.otherPage) {
            const int32_t menuPage = key.page - 10000;
            const int32_t menu = menuPage / 100;
            CMenuPageTable& pages = *g_menuPageTables[menu];
            // The index of the last sub-page, worked out as in DrawMenuZone. With 90 slots it is
            // 89 / 39 = 2, so the key steps through 0, 1, 2 and back to 0.
            const int32_t extra = (pages.GetSlotCount(menuPage % 100) - 1) / 39;
            const int32_t next = doc.GetTopSubPage() + 1;
            doc.SetTopSubPage(next > extra ? 0 : next);
            break;
        }
        if (!key.enabled)
            break;
        if (key.page >= 10000) {
            // Starts from a fresh record so that no forced price or merge choice of an earlier
            // item stays behind. The item is only noted here and is added later as the pending
            // action.
            pending = OrderItemToAdd{};
            pending.item = key.column;
            pending.quantity = quantity;
            pendingAction = kPendingAddItem;
            break;
        }
        RunKeyAction(key.page, key.column, key.row);
        break;
    }
    return pressed;
}

// Replaces the items on the seat's lines by their counterparts at another place in the menus. Each
// line keeps its distance from its page's linked position, now counted from the reference. A line
// without a usable counterpart keeps its item.
void COrderScreen::ShiftLinesTo(int32_t reference) {
    const int32_t menuCount = g_settings.GetMenuCount();
    OrderDataRecord& d = doc.LiveData();
    for (int32_t l = 0; l < COrderDocument::kLines; ++l) {
        if (!doc.HasQuantity(seat, l) || doc.IsLineFlag32(seat, l) || doc.IsLineFlag64(seat, l))
            continue;
        const int32_t position = g_itemTable.FindPosition(d.GetLineItem(seat, l), -1, -1);
        if (position < 0)
            continue;
        // A position is menu * 4000 + rest, with 40 positions to a page: 4085 is menu 1, rest 85,
        // page 2.
        const int32_t menu = position / 4000;
        const int32_t rest = position % 4000;
        if (menu < 0 || menu > menuCount || menu >= 16 || g_menuPageTables[menu] == nullptr)
            continue;
        const int32_t linked = g_menuPageTables[menu]->GetLinkedPosition(rest / 40);
        // 0 means that the page has no link, so its items don't shift.
        if (linked == 0)
            continue;
        // With rest 85, a linked position of 81 and a reference of 121, the target is 125: 4 past
        // the reference, as the item was 4 past the link.
        const int32_t target = rest + reference - linked;
        if (target < 0 || target > menuCount * 4000 - 1)
            continue;
        const int32_t id = g_itemTable.GetItemAtPosition(target);
        // The upper limit also keeps the id within the 16 bits that the line stores.
        if (id < 0 || id > 63999 || !g_itemTable.IsUsed(id))
            continue;
        d.SetLineItem(seat, l, static_cast<uint16_t>(id));
        doc.MarkBillChanged(seat, 1);
    }
}

// Runs the action of one key page cell. The steps before the switch apply to every key whatever
// its action, so they also happen when the action is then refused or cancelled. Adding an item,
// tendering, saving and loading are only noted in pendingAction, for a later step to carry out.
void COrderScreen::RunKeyAction(int32_t keyPage, int32_t column, int32_t row) {
    const int32_t menu = keyPage / 100;
    const int32_t page = keyPage % 100;
    CKeyPageSet& set = *g_keyPageSets[menu];
    if (set.IsInvoiceAssignPage(page))
        doc.LiveData().SetBlockInvoicePage(seat, static_cast<int16_t>(menu * 100 + page + 1));
    // DrawKeyPage compares this count with the page's number of obligatory keys to release the
    // others.
    if (set.IsCellObligatory(page, column, row))
        doc.SetObligatoryPressed(doc.GetObligatoryPressed() + 1);
    // Held one higher than the item number, with 0 for none.
    const int32_t autoItem = set.GetCellAutoItem(page, column, row);
    if (autoItem > 0)
        doc.MarkAutoItemAdded(autoItem - 1);
    const int32_t action = set.GetCellAction(page, column, row);
    // Takes no cell, so it has to follow GetCellAction for this cell, before another cell is read.
    const int32_t argument = set.GetLastArgument();
    const int32_t shift = set.GetCellPosition(page, column, row);
    if (shift > 0)
        ShiftLinesTo(shift);

    OrderScreenArea& area = doc.ScreenArea();
    switch (action) {
    case KeyActionMenuItem:
        pending = OrderItemToAdd{};
        pending.item = argument;
        pending.quantity = quantity;
        pendingAction = kPendingAddItem;
        break;
    case KeyActionMenuScreen: {
        // The page is kept unless three things hold: the employee has the right, the menu has a
        // page table and the page's byte is clear. A page pushed with 0 can be dropped after use,
        // as the employee selection does below.
        const int32_t keep =
            g_employeeTable.HasRight99(CEmployeeTable::kCurrent) && g_menuPageTables[menu]
                ? (g_menuPageTables[menu]->IsByte26Set(argument % 100) ? 1 : 0)
                : 1;
        // Page 12 of menu 2 is pushed as 10212, the form that BuildKeys takes for a menu page.
        doc.PushPage(10000 + menu * 100 + argument, keep, 0);
        break;
    }
    case KeyActionEmployeeSelection: {
        // The employee can only be changed while the order's snapshot is empty.
        if (!doc.IsSnapshotEmpty()) {
            NotAvailable();
            break;
        }
        const int32_t employee = g_employeeTable.PromptEmployee(
            argument, set.NeedsPassword(page, column, row) ? 1 : 0, kResEmployeeNumber);
        // Both checks come before the first change, so a cancelled prompt or a refused station
        // leaves the owner and the current employee as they were.
        if (employee < 0 || g_employeeTable.CheckStationAccess(employee, 0) == 0)
            break;
        doc.SetOwnerEmployee(employee);
        doc.SetLastEmployee(employee);
        g_employeeTable.SetCurrent(employee);
        // The payment employee follows the new one only if the present one may be replaced.
        if (g_employeeTable.IsPaymentEmployeeReplaceable(g_employeeTable.GetPaymentEmployee()))
            g_employeeTable.SetPaymentEmployee(employee);
        if (doc.GetTopKeep() == 0)
            doc.PopPage();
        break;
    }
    case KeyActionComment: {
        char* message = doc.GetOrderMessage();
        if (message[0] != '\0') {
            char text[200];
            std::snprintf(text, sizeof text, GetResText(kResKeepMessage), message);
            CMessageBox box(0, text);
            // 1 keeps the present message; any other answer goes on to the entry box.
            if (box.Run() == 1)
                break;
        }
        CTextEntryBox box(kResMessage);
        // 29 characters and the terminator fill the 30 bytes written below. Change both together.
        box.SetMaxLength(29);
        // Only a confirmed entry (13) replaces the message, and confirming an empty one clears it.
        if (box.Run() == 13)
            std::snprintf(message, 30, "%.29s", box.GetText());
        break;
    }
    case KeyActionServiceSelection:
        doc.SetServiceNumber(ClampInt(0, argument, 9));
        if (g_settings.IsOption140())
            pendingAction = kPendingServiceSeat;
        if (g_settings.IsOption447())
            doc.ClearPageHistory();
        break;
    case KeyActionOpenCashDrawer: {
        const int32_t current = g_employeeTable.GetCurrent();
        // Besides the right to open the drawer, an employee whose profile lacks the bit may do so
        // only while the order has no quantities.
        if (!g_employeeTable.MayOpenDrawer(current) ||
            (!g_employeeTable.ProfileAllows148Bit128(current) && doc.HasAnyQuantity())) {
            NotAvailable();
            break;
        }
        g_employeeTable.OpenCashDrawer(current, current);
        break;
    }
    case KeyActionNextItemPromo:
    case KeyActionPromoModeToggle:
    case KeyActionPromoPlusModeToggle: {
        if (g_employeeTable.CheckPermission(3, CEmployeeTable::kCurrent, nullptr) == 0) {
            NotAvailable();
            break;
        }
        // The three promo keys share one armed state. While it is armed, pressing any of them only
        // disarms it, so changing from one promo to another takes two presses.
        if (discountArmed) {
            discountArmed = false;
            break;
        }
        discountArmed = true;
        // At most one of the two flags is set; the next-item key leaves both false.
        discountKeep = action == KeyActionPromoModeToggle;
        discountPlus = action == KeyActionPromoPlusModeToggle;
        discountPercent = argument;
        std::snprintf(discountText, sizeof discountText, "%.24s",
                      set.GetCellCaption(page, column, row, 0));
        break;
    }
    case KeyActionGroupSelection:
        doc.PushPage(argument, 1, 0);
        break;
    case KeyActionGroupJump:
        doc.PushPage(argument, 0, 0);
        break;
    // Takes one of three ways: the paid-out mode opens the paid-out screen, a mode without option
    // 281 becomes a quick tender of this order, and a mode with it runs a paid-in.
    case KeyActionPaymentButton: {
        // A payment key carries its mode in the cell's position value, not in its argument.
        const int32_t mode = shift;
        if (mode == CPaymentModeTable::kPaidOutMode) {
            if (g_employeeTable.CheckPermission(6, CEmployeeTable::kCurrent, nullptr) == 0) {
                NotAvailable();
                break;
            }
            // Empties the document's built bill, which the paid-out screen is about to use.
            doc.GetBuiltBill().Clear();
            RunPaidOut(&doc.GetBuiltBill(), mode, nullptr, CEmployeeTable::kCurrent, -1);
            break;
        }
        if (!g_paymentModes.IsOption281Set(mode)) {
            // Stored one higher than the mode, so mode 0 is stored as 1.
            area.presetPaymentMode = mode + 1;
            double amount = set.GetCellAmount(page, column, row);
            // The sign of the key's amount is a switch: -20 tenders 20 and, in quick service with
            // the option on, also turns printing off.
            if (amount < 0) {
                amount = -amount;
                if (doc.IsQuickService() && g_settings.IsOption9())
                    area.noPrint = 1;
            }
            // 0 means that the key has no amount and becomes the marker for that. An amount above
            // 99999.99 becomes a real 0. The else matters, as that 0 must not turn into the
            // marker.
            if (amount == 0)
                amount = kNoPresetAmount;
            else if (amount > 99999.99)
                amount = 0;
            area.presetAmount = amount;
            pendingAction = kPendingQuickTender;
            break;
        }
        // These two kinds of payment mode also need the employee's smart card right and a
        // configured interface, before the general permission is checked.
        if ((g_paymentModes.IsEftKind12(mode) || g_paymentModes.IsEftKind15(mode)) &&
            (!g_employeeTable.MayUseSmartCard(CEmployeeTable::kCurrent) ||
             g_eftContext.GetSmartCardInterface() <= 0)) {
            NotAvailable();
            break;
        }
        if (g_employeeTable.CheckPermission(7, CEmployeeTable::kCurrent, nullptr) == 0) {
            NotAvailable();
            break;
        }
        doc.GetBuiltBill().Clear();
        RunPaidIn(&doc.GetBuiltBill(), mode, 0, 0);
        break;
    }
    case KeyActionReceiptButton: {
        COpenReceipt receipt;
        receipt.Run(1);
        break;
    }
    case KeyActionModeSelection:
        g_priceModeTable.SetCurrentMode(argument);
        break;
    case KeyActionReservationAgendaLink:
        g_agendaConfig.ShowAgenda(1, set.GetCellAgendaEntry(page, column, row),
                                  set.GetCellAgendaDay(page, column, row));
        // The picked value is one higher than the item id, and 0 means that nothing was picked.
        // The quantity comes from the agenda here, not from the screen.
        if (g_agendaConfig.GetPickedStart() > 0) {
            pending = OrderItemToAdd{};
            pending.item = g_agendaConfig.GetPickedStart() - 1;
            pending.quantity = g_agendaConfig.GetPickedValue();
            pendingAction = kPendingAddItem;
            area.pendingItem = 0;
        }
        break;
    case KeyActionDateSelection: {
        const int32_t tag = doc.GetTagTime();
        if (IsValidTime(tag) != 0) {
            char text[300];
            std::snprintf(text, sizeof text, "%s\r%s", GetResText(kResKeepDate),
                          FormatDate(tag, 0, 1, 1, 0));
            CMessageBox box(0, text);
            // 1 keeps the date already set; without a valid date the question is skipped.
            if (box.Run() == 1)
                break;
        }
        CDateTimePicker picker("");
        picker.SetMode(1);
        if (picker.Run(GetNowSeconds(), 0) == 13) {
            // Only the day counts: a pick of 14:30 is stored as 00:00 of that day, and the
            // countdowns are loaded for the same moment.
            const int32_t day = StartOfLocalDay(picker.GetStartTime());
            doc.SetTagTime(day);
            g_countdownTable.Download(day);
        }
        break;
    }
    case KeyActionInsertModeToggle:
        insertMode = !insertMode;
        break;
    case KeyActionMemberFileButton:
        g_clubMember.RunLookupScreen(1, 0, 0, 0);
        break;
    case KeyActionItemPriceChange: {
        if (g_employeeTable.CheckPermission(4, CEmployeeTable::kCurrent, nullptr) == 0) {
            NotAvailable();
            break;
        }
        const double amount = set.GetCellAmount(page, column, row);
        // A key with its own amount works as a toggle. With 5 armed, another press of 5 disarms
        // it, while a key for 7 replaces it and stays armed.
        if (amount != 0) {
            if (overrideArmed && overridePrice == amount)
                overrideArmed = false;
            else {
                overrideArmed = true;
                overridePrice = amount;
            }
            break;
        }
        CKeypadBox box(kResUnitPrice, "");
        box.SetMoneyMode(7);
        box.AddButtonRes(kResRegular, kRegularPrice, 0, -1);
        const int32_t result = box.Run();
        if (result == kRegularPrice) {
            overrideArmed = true;
            overridePrice = kRegularPriceOverride;
        } else if (result == 13) {
            // Confirming an empty entry arms a price of 0, as the text then reads as 0.
            overrideArmed = true;
            overridePrice = ParseTypedAmount(box.GetText());
        } else {
            // Leaving the box in any other way also drops an override that was armed before.
            overrideArmed = false;
        }
        break;
    }
    case KeyActionPriceLevelChange:
        // Only configured levels: the count itself is one past the last.
        if (doc.IsSnapshotEmpty() && argument >= 0 && argument < g_settings.GetPriceLevelCount()) {
            doc.SetPriceLevel(argument);
            // Read back from the document, so the screen shows the level the document holds.
            priceLevel = doc.GetPriceLevel();
        } else {
            NotAvailable();
        }
        break;
    case KeyActionBarSize:
    case KeyActionBarMemory:
        NotAvailable();
        break;
    case KeyActionSaveOrder:
        pendingAction = kPendingSaveOrder;
        break;
    case KeyActionLoadOrder:
        pendingAction = kPendingLoadOrder;
        break;
    case KeyActionBalanceTracked:
        if (g_employeeTable.MayPaidInAlt(CEmployeeTable::kCurrent))
            ShowAmountByReference();
        else
            NotAvailable();
        break;
    case KeyActionMemberInvoice:
        // Flips between 0 and 1; DrawKeyPage shows the state as the key's check mark.
        area.memberInvoice = area.memberInvoice != 0 ? 0 : 1;
        break;
    case KeyActionBalanceFidelityCard:
        // Needs both the employee's right and a configured interface, as does the smart card
        // balance below.
        if (g_employeeTable.HasRight2322Bit2(CEmployeeTable::kCurrent) &&
            g_eftContext.GetFidelityInterface() > 0)
            RunFidelitySmartCard(g_employeeTable.GetCurrent());
        else
            NotAvailable();
        break;
    case KeyActionBalanceSmartCard:
        if (g_employeeTable.MayInquireSmartCardBalance(CEmployeeTable::kCurrent) &&
            g_eftContext.GetSmartCardInterface() > 0)
            RunGiftSmartCard(g_employeeTable.GetCurrent());
        else
            NotAvailable();
        break;
    case KeyActionBalancePromoCard:
        if (g_employeeTable.MayUsePromoCard(CEmployeeTable::kCurrent))
            g_clubMember.ShowPromoCardStatement(nullptr, 0);
        else
            NotAvailable();
        break;
    default:
        break;
    }
}
