// The inventory item editor: the current item's texts, units, thresholds,
// costs, supplier, category and position codes, its count at a location
// (typed or weighed) with the adjustment or the transfer to another location
// and its printed ticket, and the save.
#include "inventory/InventoryConfig.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "inventory/InventoryGroupTable.h"
#include "inventory/InventoryLocationTable.h"
#include "inventory/InventoryTicket.h"
#include "inventory/SupplierTable.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

// CountItemAt recognises the extra keypad button by this result, so it must differ from the
// results the box gives for its own keys.
constexpr int32_t kTransferButton = 1;

// The values are at once the order on the screen, the index into kRowText and the strip number for
// StripTop. RowColours also compares them by range, so moving or inserting a row can change its
// colour group as well as its place.
enum Row : int32_t {
    kRowCode,
    kRowDescription,
    kRowCategory,
    kRowPurchase,
    kRowInventory,
    kRowRecipe,
    kRowMinimum,
    kRowMaximum,
    kRowWaste,
    kRowPreparation,
    kRowEnergy,
    kRowSupplier,
    kRowOrderCode,
    kRows
};

// Entries are matched to Row by position alone. A missing entry would still compile and leave a
// resource id of 0 at the end, so extend this list together with the enum.
constexpr uint32_t kRowText[kRows] = {
    kResCode,      kResDescription, kResCategory, kResPurchase, kResInventoryUnit,
    kResRecipe732, kResMinimum,     kResMaximum,  kResWaste,    kResPreparation,
    kResEnergy,    kResSupplier,    kResOrderCode};

// The screen's 13 rows and the bottom strip share the area in 14 equal strips.
constexpr int32_t kTop = 3;
constexpr int32_t kBottom = 316;
constexpr int32_t kLeft = 3;
constexpr int32_t kRight = 236;
// The purchase and inventory rows stop at this x, and their factor buttons fill the rest up to
// kRight.
constexpr int32_t kFactorLeft = 176;

// One strip is (316 - 3) / 14 = 22.36 pixels high. Multiplying before truncating keeps the
// rounding from adding up: strip 1 starts at 25 and strip 13 at 293, where whole steps of 22 would
// give 289.
int32_t StripTop(int32_t strip) {
    return kTop + static_cast<int32_t>(strip * ((kBottom - kTop) / 14.0));
}

// Picks one of three colour groups by the row's place in the enum: up to category, up to recipe,
// and the rest. The ink is read at element + 1, so each fill id must be followed directly by its
// ink id.
void RowColours(int32_t row, int32_t& fill, int32_t& ink) {
    const int32_t element = row <= kRowDescription || row == kRowCategory ? kUiStockItemIdentityFill
                            : row <= kRowRecipe                           ? kUiStockItemUnitsFill
                                                                          : kUiStockItemLevelsFill;
    fill = GetUiColor(element);
    ink = GetUiColor(element + 1);
}

// A text box titled "%s=>" with the row's text; true on ENTER.
bool AskText(uint32_t resId, int32_t maxLength, std::string& out) {
    char title[99];
    std::snprintf(title, sizeof title, "%s=>", GetResText(resId));
    CTextEntryBox box(title);
    box.SetMaxLength(maxLength);
    if (box.Run() != kDialogAccepted)
        return false;
    // out changes only on ENTER. An empty text also counts as accepted, so the caller decides
    // whether empty is allowed.
    out = box.GetText();
    return true;
}

// Hands back the typed characters, not a number: EditItemField puts money text through ParseAmount
// and the other amounts through atof.
bool AskAmount(uint32_t resId, bool money, std::string& out) {
    char title[99];
    std::snprintf(title, sizeof title, "%s=>", GetResText(resId));
    CKeypadBox box(title, "");
    if (money)
        box.SetMoneyMode(8);
    else
        box.SetAmountMode(8, 2);
    box.SetSinglePrecision(1);
    if (box.Run() != kDialogAccepted)
        return false;
    out = box.GetText();
    return true;
}

bool AskYes(const char* text) {
    CMessageBox question(0, text);
    return question.Run() == 1;
}

} // namespace

// The row's button text: "label: value".
static std::string EditorRowText(const InventoryItemRecord& item, int32_t row,
                                 CInventoryGroupTable& groups, CSupplierTable& suppliers) {
    char text[200];
    const char* label = GetResText(kRowText[row]);
    switch (row) {
    case kRowCode:
        std::snprintf(text, sizeof text, "%s: %s", label, item.GetCode());
        break;
    case kRowDescription:
        std::snprintf(text, sizeof text, "%s: %s", label, item.GetDescription());
        break;
    case kRowCategory:
        std::snprintf(text, sizeof text, "%s: %s", label, groups.GetNameAt(item.GetCategory()));
        break;
    case kRowPurchase:
        std::snprintf(text, sizeof text, "%s: %s", label, item.GetPurchaseUnit());
        break;
    case kRowInventory:
        std::snprintf(text, sizeof text, "%s: %s", label, item.GetInventoryUnit());
        break;
    case kRowRecipe:
        std::snprintf(text, sizeof text, "%s: %s", label, item.GetRecipeUnit());
        break;
    case kRowMinimum:
        std::snprintf(text, sizeof text, "%s: %.02f", label,
                      static_cast<double>(item.GetMinimum()));
        break;
    case kRowMaximum:
        std::snprintf(text, sizeof text, "%s: %.02f", label,
                      static_cast<double>(item.GetMaximum()));
        break;
    case kRowWaste:
        std::snprintf(text, sizeof text, "%s: %.02f", label, static_cast<double>(item.GetWaste()));
        break;
    case kRowPreparation:
        std::snprintf(text, sizeof text, "%s: %s", label,
                      FormatMoney(static_cast<double>(item.GetPreparationCost()), 0, -1));
        break;
    case kRowEnergy:
        std::snprintf(text, sizeof text, "%s: %.02f", label, static_cast<double>(item.GetEnergy()));
        break;
    case kRowSupplier:
        std::snprintf(text, sizeof text, "%s: %s", label, suppliers.GetNameAt(item.GetSupplier()));
        break;
    default:
        std::snprintf(text, sizeof text, "%s: %s", label, item.GetOrderCode());
        break;
    }
    return text;
}

// The transfer ticket of a move between two locations.
static void PrintTransferTicket(const InventoryItemRecord& item, CInventoryLocationTable& locations,
                                int32_t from, int32_t to, float quantity) {
    // MoveStock calls this after the stock has moved, so a ticket that cannot be started loses the
    // paper and not the transfer.
    if (!BeginInventoryTicket())
        return;
    AppendInventoryTicketHead(GetNowSeconds());
    g_printJob.AppendFormat("[ST]%s[/ST][CR][LF]", GetStationResText(kResInterLocationTransfer));
    AppendInventoryTicketBy(g_employeeTable.GetCurrent());
    g_printJob.AppendFormat("[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResFrom),
                            PrintSafeText(locations.GetNameAt(from), 99));
    g_printJob.AppendFormat("[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResTo),
                            PrintSafeText(locations.GetNameAt(to), 99));
    g_printJob.AppendFormat(
        "[ST]%s %.9s %s[/ST][CR][LF]", CInventoryConfig::FormatQuantity(quantity),
        PrintSafeText(item.GetInventoryUnit(), InventoryItemRecord::kUnitSize),
        PrintSafeText(item.GetDescription(), InventoryItemRecord::kDescriptionSize));
    EndInventoryTicket();
}

// Asks for one field and stores it in m_item, where it waits for the save button. The code row is
// the exception: it saves the record at once, and edits still waiting from other rows go with it.
// Returns 0 when the entry was cancelled or refused; the category and supplier rows return 1 even
// when nothing was picked.
int32_t CInventoryConfig::EditItemField(int32_t row, CInventoryGroupTable& groups,
                                        CSupplierTable& suppliers) {
    std::string typed;
    switch (row) {
    case kRowCode:
        if (!AskText(kResCode, 19, typed))
            return 0;
        if (typed.empty()) {
            ShowMessageRes(kResIllegalData, -1);
            return 0;
        }
        m_item.SetCode(typed.substr(0, 19).c_str());
        // The code is saved at once with the whole record, then read back.
        if (SaveItem(m_itemNumber) != 0)
            FetchItem(m_itemNumber);
        return 1;
    case kRowDescription:
        if (!AskText(kResDescription, 39, typed))
            return 0;
        if (typed.empty()) {
            ShowMessageRes(kResIllegalData, -1);
            return 0;
        }
        m_item.SetDescription(typed.substr(0, 39).c_str());
        return 1;
    case kRowCategory: {
        const int32_t choice = groups.PickFromList(kResYourChoice, 0, 0, 0);
        if (choice != -1)
            m_item.SetCategory(choice);
        return 1;
    }
    case kRowPurchase:
    case kRowInventory:
    case kRowRecipe:
        if (!AskText(kRowText[row], 9, typed))
            return 0;
        // The three units share one path, with the box title taken from kRowText. An empty unit is
        // accepted here, unlike an empty code or description.
        typed = typed.substr(0, 9);
        if (row == kRowPurchase)
            m_item.SetPurchaseUnit(typed.c_str());
        else if (row == kRowInventory)
            m_item.SetInventoryUnit(typed.c_str());
        else
            m_item.SetRecipeUnit(typed.c_str());
        return 1;
    case kRowMinimum:
    case kRowMaximum:
    case kRowWaste:
    case kRowEnergy: {
        if (!AskAmount(kRowText[row], false, typed))
            return 0;
        // atof gives 0 for a text without a number, so confirming an empty entry sets the value to
        // 0.
        const float v = static_cast<float>(std::atof(typed.c_str()));
        if (row == kRowMinimum)
            m_item.SetMinimum(v);
        else if (row == kRowMaximum)
            m_item.SetMaximum(v);
        else if (row == kRowWaste)
            m_item.SetWaste(v);
        else
            m_item.SetEnergy(v);
        return 1;
    }
    case kRowPreparation:
        if (!AskAmount(kResPreparation, true, typed))
            return 0;
        m_item.SetPreparationCost(static_cast<float>(ParseAmount(NarrowToWide(typed.c_str()))));
        return 1;
    case kRowSupplier: {
        const int32_t choice = suppliers.PickSupplier();
        if (choice != -1)
            m_item.SetSupplier(choice);
        return 1;
    }
    default:
        if (!AskText(kResOrderCode, 14, typed))
            return 0;
        m_item.SetOrderCode(typed.substr(0, 14).c_str());
        return 1;
    }
}

// Counts the current item at one location and books it after a yes/no question, returning 1 once
// the stock was changed. Unlike RunCountBalance it books a weighed count without the balance test.
// From the keypad the same typed number can instead become a transfer, which MoveStock finishes.
int32_t CInventoryConfig::CountItemAt(CInventoryLocationTable& locations) {
    const int32_t location = ChooseLocation(locations, true);
    if (location < 0)
        return 0;
    // When IsEnabled is 0 the location is 0, so the title and question leave out its name and no
    // transfer is offered.
    const bool named = IsEnabled() != 0;
    double count = 0;
    if (m_item.IsWeighed()) {
        count = ReadWeighedCount();
        // This stops the -1 of a missing factor as well as totals too small to count; a typed 0 is
        // accepted in the other branch.
        if (count <= 0.009)
            return 0;
    } else {
        char title[99];
        std::snprintf(title, sizeof title, "%s=>",
                      named ? locations.GetNameAt(location) : GetResText(kResInventory));
        CKeypadBox box(title, "");
        box.SetAmountMode(8, 3);
        const int32_t me = g_employeeTable.GetCurrent();
        if (named && g_employeeTable.MayTransferBetweenLocations(me))
            box.AddButtonRes(static_cast<int32_t>(kResTransfer), kTransferButton, 0, -1);
        const int32_t result = box.Run();
        // The text is read before the result is tested because both ENTER and the transfer button
        // use it: ENTER as the new stock, the transfer button as the amount to move.
        const float typed = static_cast<float>(std::atof(box.GetText()));
        if (result == kTransferButton) {
            CPickList list(static_cast<int32_t>(kResInventory), 2, 10);
            for (int32_t l = 0; l < kInventoryLocations; ++l) {
                // The source is left out so that stock cannot be moved onto itself; the other
                // locations follow the same rule as in ChooseLocation.
                if (l == location || (!locations.IsUsed(l) && m_item.GetStock(l) == 0))
                    continue;
                char text[CPickList::kTextSlot];
                std::snprintf(text, sizeof text, "%s\r%s", locations.GetNameAt(l),
                              FormatQuantity(m_item.GetStock(l)));
                list.AddEntry(text, l, 0, nullptr);
            }
            const int32_t to = list.Run(0);
            if (to < 0)
                return 0;
            return MoveStock(locations, location, to, typed);
        }
        if (result != kDialogAccepted)
            return 0;
        count = typed;
    }
    char question[300];
    // The resource text is the format string itself and is given two texts, the quantity and then
    // the unit, so each wording of it must expect them in that order.
    std::snprintf(question, sizeof question, GetResText(kResAdjustTo), FormatQuantity(count),
                  m_item.GetInventoryUnit());
    if (named) {
        // The longer question is built in a separate string because snprintf must not read from
        // the buffer it is writing to.
        const std::string withLocation =
            std::string(question) + "\r(" + locations.GetNameAt(location) + ")";
        std::snprintf(question, sizeof question, "%s", withLocation.c_str());
    }
    if (!AskYes(question))
        return 0;
    if (AdjustStock(m_itemNumber, location, static_cast<float>(count)) == 0)
        return 0;
    FetchItem(m_itemNumber);
    return 1;
}

// Asks, transfers, reads the item again and prints the ticket, in that order; a no or a failed
// transfer ends it before anything is printed. quantity is the amount to move, not the new stock
// of either location.
int32_t CInventoryConfig::MoveStock(CInventoryLocationTable& locations, int32_t from, int32_t to,
                                    float quantity) {
    char question[300];
    // The first name is copied because GetNameAt is called again below; the copy stays intact
    // whatever that call does to the text returned earlier.
    const std::string from_name = locations.GetNameAt(from);
    std::snprintf(question, sizeof question, "%s %s %s\r%s -> %s?", GetResText(kResTransfer),
                  FormatQuantity(quantity), m_item.GetInventoryUnit(), from_name.c_str(),
                  locations.GetNameAt(to));
    if (!AskYes(question))
        return 0;
    if (TransferStock(m_itemNumber, from, to, quantity) == 0)
        return 0;
    FetchItem(m_itemNumber);
    PrintTransferTicket(m_item, locations, from, to, quantity);
    return 1;
}

// Each pass builds the whole screen from m_item, waits for input and handles it, so an edit shows
// on the next pass. Returns 1 only after a confirmed and successful save; leaving, a missing item
// or a failed allocation gives 0.
int32_t CInventoryConfig::RunItemEditor() {
    if (m_itemNumber == kNone)
        return 0;
    std::unique_ptr<CInventoryGroupTable> groups(new (std::nothrow) CInventoryGroupTable);
    std::unique_ptr<CSupplierTable> suppliers(new (std::nothrow) CSupplierTable);
    std::unique_ptr<CInventoryLocationTable> locations(new (std::nothrow) CInventoryLocationTable);
    if (!groups || !suppliers || !locations)
        return 0;
    for (;;) {
        // A failed code save leaves no current item: nothing more to edit.
        if (m_itemNumber == kNone)
            return 0;
        // The window is declared before its buttons and so destroyed after them, which matters
        // because they are given its address.
        CScreenWindow window(0, 1, 0, 0);
        window.FillRect(0, 0, 239, 319, GetUiColor(kUiStockItemBackground), 0);
        std::unique_ptr<CButton> rows[kRows];
        for (int32_t r = 0; r < kRows; ++r) {
            int32_t fill = 0;
            int32_t ink = 0;
            RowColours(r, fill, ink);
            const bool withFactor = r == kRowPurchase || r == kRowInventory;
            rows[r].reset(new CButton(
                kLeft, StripTop(r), withFactor ? kFactorLeft : kRight, StripTop(r + 1), fill,
                EditorRowText(m_item, r, *groups, *suppliers).c_str(), ink, &window, 0));
            rows[r]->SetTextAlign(1);
        }
        char factor[32];
        std::snprintf(factor, sizeof factor, "%.02f",
                      static_cast<double>(m_item.GetPurchaseFactor()));
        CButton purchaseFactor(kFactorLeft, StripTop(kRowPurchase), kRight,
                               StripTop(kRowPurchase + 1), GetUiColor(kUiStockItemUnitsFill),
                               factor, GetUiColor(kUiStockItemUnitsInk), &window, 0);
        std::snprintf(factor, sizeof factor, "%.02f",
                      static_cast<double>(m_item.GetRecipeFactor()));
        // The recipe factor stands beside the inventory unit because it converts that unit into
        // recipe units, as in RunCountBalance.
        CButton recipeFactor(kFactorLeft, StripTop(kRowInventory), kRight,
                             StripTop(kRowInventory + 1), GetUiColor(kUiStockItemUnitsFill), factor,
                             GetUiColor(kUiStockItemUnitsInk), &window, 0);
        const int32_t y1 = StripTop(kRows);
        // 233 / 4 gives 58, so three buttons are 58 wide and exit, which runs to kRight, takes the
        // spare pixel.
        const int32_t w = (kRight - kLeft) / 4;
        CButton position(kLeft, y1, kLeft + w, kBottom, GetUiColor(kUiStockItemViewFill),
                         kResPosition, GetUiColor(kUiStockItemViewInk), &window, 0);
        CButton inventory(kLeft + w, y1, kLeft + 2 * w, kBottom, GetUiColor(kUiStockItemViewFill),
                          kResInventory, GetUiColor(kUiStockItemViewInk), &window, 0);
        CButton save(kLeft + 2 * w, y1, kLeft + 3 * w, kBottom, GetUiColor(kUiStockItemSaveFill),
                     kResSave, GetUiColor(kUiStockItemSaveInk), &window, 0);
        CButton exit(kLeft + 3 * w, y1, kRight, kBottom, GetUiColor(kUiExitFill), kResExit,
                     GetUiColor(kUiExitInk), &window, 0);
        for (auto& row : rows)
            row->Draw();
        for (CButton* b : {&purchaseFactor, &recipeFactor, &position, &inventory, &save, &exit})
            b->Draw();
        WaitForInput(1, 0);

        bool handled = false;
        for (int32_t r = 0; r < kRows && !handled; ++r) {
            if (rows[r]->IsClicked() == 0)
                continue;
            handled = true;
            EditItemField(r, *groups, *suppliers);
        }
        if (handled)
            continue;
        // The two factor buttons only show their values.
        if (purchaseFactor.IsClicked() != 0 || recipeFactor.IsClicked() != 0)
            continue;
        if (position.IsClicked() != 0) {
            // The list shows each location's present position code instead of its stock. The new
            // code stays in m_item until the record is saved.
            const int32_t location = ChooseLocation(*locations, false);
            std::string typed;
            if (location >= 0 && AskText(kResPosition, 3, typed))
                m_item.SetPosition(location, typed.substr(0, 3).c_str());
        } else if (inventory.IsClicked() != 0) {
            // Counts and transfers are booked at once and do not wait for the save button.
            CountItemAt(*locations);
        } else if (save.IsClicked() != 0) {
            CMessageBox question(0, static_cast<int32_t>(kResDoYouAcceptThisTransaction));
            // A no or a failed save goes on to the next pass, where the test at the top of the
            // loop ends the editor if no item is current any more.
            if (question.Run() == 1 && SaveItem(m_itemNumber) != 0)
                return 1;
        } else if (exit.IsClicked() != 0) {
            return 0;
        }
    }
}
