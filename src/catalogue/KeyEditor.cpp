// The key editor: one key of a key page, its captions, function, colour,
// icon, shift reference, size and flags. The cell is changed in place; Exit
// puts back the page as it was when the editor opened, and only the key page
// editor's Save sends it to the server.
#include "catalogue/KeyPageSet.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageChooser.h"
#include "catalogue/MenuPageTable.h"
#include "catalogue/PriceModeTable.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "resources/StringIds.h"
#include "staff/EmployeeListScreen.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Together these give 33 cells. The key editor fills the first 32 with function names and keeps
// the last one for the forced description check box.
constexpr int32_t kFunctionColumns = 3;
constexpr int32_t kFunctionRows = 11;
// Not a real price but a marker, stored in place of an amount. On a payment key the plus sign
// stands for "complete" and the minus sign for "complete, no invoice"; on a price change key the
// positive value stands for the regular price.
constexpr double kCompleteAmount = 200000.0;
// The amount text of the markers keeps its first 8 characters.
constexpr size_t kShortAmountLength = 8;

// The colours are passed as UI colour ids and resolved here. The button keeps a pointer to its
// window, so the window has to be declared before the returned button and outlive it.
std::unique_ptr<CButton> MakeButton(CPanel* window, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t fillId, int32_t inkId, const char* label,
                                    bool leftAligned) {
    auto button = std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(fillId), label,
                                            GetUiColor(inkId), window, 0);
    if (leftAligned)
        button->SetTextAlign(1);
    return button;
}

const char* Res(uint32_t id) {
    return GetResText(id);
}

// A whole number from a keypad titled title; false unless accepted.
bool AskNumber(const char* title, int32_t digits, int32_t* out) {
    // When the keypad is left, out keeps the caller's value. Accepted text without digits gives 0
    // through strtol, so callers have to check the range themselves.
    CKeypadBox pad(title, "");
    pad.SetNumericMode(digits);
    if (pad.Run() != kDialogAccepted)
        return false;
    *out = static_cast<int32_t>(std::strtol(pad.GetText(), nullptr, 10));
    return true;
}

// The text is built in a scratch buffer, which the caller neither owns nor frees.
const char* TitleOf(uint32_t labelResId) {
    char* out = NextScratchBuffer();
    std::snprintf(out, kScratchBufferSize, "%s=>", Res(labelResId));
    return out;
}

// The promotion percentage of a key: 100 is kept as 0, others clamped 1..99.
bool AskPromoValue(int32_t* value) {
    // Because typed values are clamped to at least 1, a stored 0 can stand for 100 without doubt:
    // typing 100 gives 0, typing 0 or nothing gives 1, and typing 250 gives 99.
    int32_t n = 0;
    if (!AskNumber(Res(kResPromoPercent), 3, &n))
        return false;
    *value = n == 100 ? 0 : ClampInt(1, n, 99);
    return true;
}

// The kind is cut to one byte and the value to two unsigned bytes, so callers must stay within
// 0..255 and 0..65535. Caption, icon text and position are left alone; functions that need those
// changed do it themselves.
void SetKind(KeyPageRecord& record, size_t cell, int32_t kind, int32_t value) {
    record.SetUInt8(cell + KeyCellRecord::kActionKind, static_cast<uint8_t>(kind));
    record.SetUInt16(cell + KeyCellRecord::kValue, static_cast<uint16_t>(value));
}

// The caption lines emptied and the first one named.
void SetCaption(KeyPageRecord& record, size_t cell, const char* name) {
    // One clear covers both caption lines, which relies on the second line's field following the
    // first directly in the cell. Without it an old second line would remain under the new name.
    std::memset(record.Bytes() + cell + KeyCellRecord::kLine1, 0, 2 * KeyCellRecord::kLineSize);
    char cut[KeyCellRecord::kLineSize];
    std::snprintf(cut, sizeof cut, "%.24s", name != nullptr ? name : "");
    record.SetText(cell + KeyCellRecord::kLine1, KeyCellRecord::kLineSize, cut);
}

// An amount keypad titled "Amount=>" with extra buttons (label, value); the
// result and the typed amount.
int32_t AskAmount(const uint32_t* labels, const int32_t* values, int32_t count, double* typed) {
    // The return value is either kDialogAccepted or the value of the extra button pressed, so the
    // values passed in must differ from the dialog's own results. The typed amount is parsed
    // whatever the result, since a button such as "no invoice" also uses it.
    CKeypadBox pad(TitleOf(kResAmount), "");
    pad.SetMoneyMode(7);
    for (int32_t i = 0; i < count; ++i)
        pad.AddButtonRes(static_cast<int32_t>(labels[i]), values[i], 0, -1);
    const int32_t result = pad.Run();
    *typed = ParseAmount(NarrowToWide(pad.GetText()));
    return result;
}

// What function i of the list asks and stores in the cell.
void RunKeyFunction(CKeyPageSet& set, int32_t menu, int32_t page, int32_t column, int32_t row,
                    int32_t function) {
    // The record is a reference into the page set, so every write below changes the live page. In
    // the branches that ask something first, leaving the question returns before the cell is
    // touched, except for the bar memory question. The function number is the index in the
    // editor's name list, so the KeyAction values and that list must keep the same order.
    KeyPageRecord& record = set.Page(page);
    const size_t cell = KeyPageRecord::CellOffset(column, row);
    // The amount is written to the kText field, which also holds the icon name. Clearing kShowIcon
    // marks that text as not being an icon, and the value is set to 0 because the amount carries
    // the information.
    auto amountKey = [&](int32_t kind, double amount) {
        set.SetCellAmount(page, column, row, amount);
        record.SetUInt8(cell + KeyCellRecord::kShowIcon, 0);
        SetKind(record, cell, kind, 0);
    };
    // May be null for a menu without a page table; the two functions that need the pages check for
    // it before asking anything.
    CMenuPageTable* pages = g_menuPageTables[menu];
    switch (function) {
    case KeyActionMenuItem: {
        if (pages == nullptr)
            return;
        const int32_t p = pages->PickFromList(kResYourChoice, 0, 0, 0);
        if (p < 0)
            return;
        CPickList list(kResYourChoice, 2, 10);
        // The button positions of one page are consecutive. Page 3 of menu 2 starts at 2 x 4000 +
        // 3 x 40 = 8120 and ends at 8159.
        const int32_t first = menu * CItemTable::kPositionsPerMenu + p * CItemTable::kSlotsPerPage;
        for (int32_t slot = 0; slot < CItemTable::kSlotsPerPage; ++slot) {
            // An empty button gives -2 and is left out of the list. The entry's value is the item
            // id, not the slot, so the key will refer to the item even if it later moves to
            // another button.
            const int32_t id = g_itemTable.GetItemAtPosition(first + slot);
            if (id >= 0)
                list.AddEntry(g_itemTable.GetNameAt(id), id, 0, nullptr);
        }
        const int32_t id = list.Run(0);
        if (id < 0)
            return;
        SetCaption(record, cell, g_itemTable.GetNameAt(id));
        // The id is stored plus one, as in the button index: item 0 becomes 1. That leaves value 0
        // with kind 0 for a key without a function, which is what KeyActionNone stores.
        SetKind(record, cell, 0, id + 1);
        return;
    }
    case KeyActionMenuScreen: {
        if (pages == nullptr)
            return;
        const int32_t p = pages->PickFromList(kResYourChoice, 0, 0, 0);
        if (p < 0)
            return;
        SetCaption(record, cell, pages->GetNameAt(p));
        SetKind(record, cell, 0, 64000 + p);
        return;
    }
    case KeyActionEmployeeSelection: {
        CEmployeeListScreen screen(Res(kResWaiters));
        const int32_t e = screen.Run(1);
        if (e < 0)
            return;
        SetCaption(record, cell, g_employeeTable.GetNameAt(e));
        // Here the value is the employee's number as it is, without the plus one used for items,
        // because kind 1 already tells that the key has a function.
        SetKind(record, cell, 1, e);
        return;
    }
    case KeyActionServiceSelection: {
        int32_t n = 0;
        if (!AskNumber(Res(kResServiceNumber), 2, &n))
            return;
        // The service number is part of the kind, not of the value: services 1 to 10 become kinds
        // 3 to 12, so service 4 is stored as kind 6. A number outside that range shows the message
        // and leaves the key as it was.
        if (InRange(1, n, 10) != 0)
            SetKind(record, cell, n + 2, 0);
        else
            ShowRangeMessage(1, 10);
        return;
    }
    case KeyActionNextItemPromo:
    case KeyActionPromoModeToggle:
    case KeyActionPromoPlusModeToggle: {
        int32_t value = 0;
        if (!AskPromoValue(&value))
            return;
        // The three promotion functions ask the same percentage and differ just in the kind
        // stored: 14 for the next item, 19 for the mode toggle and 24 for the plus mode toggle.
        const int32_t kind = function == KeyActionNextItemPromo     ? 14
                             : function == KeyActionPromoModeToggle ? 19
                                                                    : 24;
        SetKind(record, cell, kind, value);
        return;
    }
    case KeyActionGroupSelection:
    case KeyActionGroupJump: {
        const int32_t chosen = ChooseKeyPage(g_settings.GetMenuCount() == 1 ? 0 : -1);
        // Selection and jump store the same chosen key page and differ in the kind alone. The
        // caption is not replaced, unlike for items, employees or price modes.
        if (chosen >= 0)
            SetKind(record, cell, function == KeyActionGroupSelection ? 15 : 16, chosen);
        return;
    }
    case KeyActionPaymentButton: {
        // The payment mode is asked before the amount, and nothing is stored until both are
        // answered, so leaving either question keeps the previous function.
        const int32_t mode = g_paymentModes.PickFromList(kResYourChoice, 0, 0, 0);
        if (mode < 0)
            return;
        const uint32_t labels[] = {kResComplete, kResCompleteNoInvoice, kResNoInvoice,
                                   kResAskAmount};
        // These values run parallel to the labels above and are what the result is compared with
        // below. With 12.50 typed, accepting stores 12.50 and "no invoice" stores -12.50;
        // "complete" stores 200000, "complete, no invoice" stores -200000, and "ask amount" stores
        // 0. The sign therefore carries the invoice choice.
        const int32_t values[] = {1, 2, 3, 4};
        double typed = 0;
        const int32_t result = AskAmount(labels, values, 4, &typed);
        double amount = 0;
        if (result == kDialogAccepted)
            amount = typed;
        else if (result == 1)
            amount = kCompleteAmount;
        else if (result == 2)
            amount = -kCompleteAmount;
        else if (result == 3)
            amount = -typed;
        else if (result != 4)
            return;
        amountKey(17, amount);
        // kText is taken by the amount and the value is 0, so the mode goes into kPosition. The
        // shift reference button writes that same field, so choosing a payment function replaces a
        // shift reference entered earlier.
        record.SetInt16(cell + KeyCellRecord::kPosition, static_cast<int16_t>(mode));
        return;
    }
    case KeyActionModeSelection: {
        const int32_t mode = g_priceModeTable.PickFromList(kResYourChoice, 0, 0, 0);
        if (mode < 0)
            return;
        SetCaption(record, cell, g_priceModeTable.GetNameAt(mode));
        // The mode is added to the kind and the value stays 0, so mode 2 is kind 22. Kind 24
        // belongs to the promotion plus toggle, which leaves kinds 20 to 23 for modes 0 to 3.
        SetKind(record, cell, 20 + mode, 0);
        return;
    }
    case KeyActionItemPriceChange: {
        const uint32_t labels[] = {kResRegularPrice};
        const int32_t values[] = {1};
        double typed = 0;
        // Accepting stores the typed amount and the extra button stores the 200000 marker for the
        // regular price. Leaving the keypad changes neither the amount nor the kind.
        const int32_t result = AskAmount(labels, values, 1, &typed);
        if (result == kDialogAccepted)
            amountKey(29, typed);
        else if (result == 1)
            amountKey(29, kCompleteAmount);
        return;
    }
    case KeyActionPriceLevelChange: {
        CPickList list(kResYourChoice, 2, 10);
        for (int32_t level = 0; level < g_settings.GetPriceLevelCount(); ++level)
            list.AddEntry(g_settings.GetPriceLevelName(level, 0), level, 0, nullptr);
        const int32_t level = list.Run(0);
        if (level < 0)
            return;
        SetCaption(record, cell, g_settings.GetPriceLevelName(level, 0));
        SetKind(record, cell, 30, level);
        return;
    }
    case KeyActionBarSize: {
        int32_t n = 0;
        if (!AskNumber(Res(kResBarFormat), 1, &n))
            return;
        // Typed as 1 to 4 but stored from zero, so format 3 is kept as value 2.
        if (InRange(1, n, 4) != 0)
            SetKind(record, cell, 33, n - 1);
        else
            ShowRangeMessage(1, 4);
        return;
    }
    case KeyActionBarMemory: {
        // The kind is set before the question and again with its answer, so the key becomes a bar
        // memory key however the box is closed. Answer 1 stores value 1 and anything else stores
        // 0.
        SetKind(record, cell, 34, 0);
        CMessageBox ask(0, static_cast<int32_t>(kResSendPrintAuto));
        SetKind(record, cell, 34, ask.Run() == 1 ? 1 : 0);
        return;
    }
    case KeyActionBalanceTracked: {
        CMessageBox ask(0, static_cast<int32_t>(kResBalanceInquiry));
        // The box's own buttons are removed first, so that the four balance kinds are the choices
        // offered and their values 1 to 4 can be used as an index below.
        ask.ClearButtons();
        for (int32_t k = 0; k < 4; ++k)
            ask.AddButton(GetResListItem(kResBalanceKinds, k), k + 1);
        // In the order of the buttons. The kinds are not consecutive, since 41 is the member
        // invoice, so they are looked up instead of computed: the third button gives kinds[2],
        // which is 43.
        const int32_t kinds[] = {40, 42, 43, 44};
        const int32_t answer = ask.Run();
        if (answer >= 1 && answer <= 4)
            SetKind(record, cell, kinds[answer - 1], 0);
        return;
    }
    default:
        break;
    }
    // The functions that set only their kind, by list entry.
    struct Plain {
        int32_t function;
        int32_t kind;
    };
    // Each entry sets its kind with value 0 and leaves the captions alone, so a key given one of
    // these functions keeps the text it had. A new function without questions needs just a line
    // here; one found neither here nor in the switch leaves the cell unchanged.
    static constexpr Plain kPlain[] = {
        {KeyActionNone, 0},
        {KeyActionComment, 2},
        {KeyActionOpenCashDrawer, 13},
        {KeyActionReceiptButton, 18},
        {KeyActionReservationAgendaLink, 25},
        {KeyActionDateSelection, 26},
        {KeyActionInsertModeToggle, 27},
        {KeyActionMemberFileButton, 28},
        {KeyActionShowCurrentMode, 31},
        {KeyActionShowCurrentPriceLevel, 32},
        {KeyActionSaveOrder, 35},
        {KeyActionLoadOrder, 36},
        {KeyActionCurrentScreen, 37},
        {KeyActionRemarkPopup, 38},
        {KeyActionScreenRemarkPopup, 39},
        {KeyActionMemberInvoice, 41},
    };
    for (const Plain& p : kPlain)
        if (p.function == function)
            SetKind(record, cell, p.kind, 0);
}

} // namespace

// Stores an amount as formatted text in the cell's kText field. Both the full text and its first 8
// characters are prepared, and the amount itself decides which one is kept. The kind and the icon
// flag are not touched, so the caller has to set them, as amountKey does.
void CKeyPageSet::SetCellAmount(int32_t page, int32_t column, int32_t row, double amount) {
    KeyPageRecord& record = Page(page);
    const size_t cell = Cell(column, row);
    char whole[64];
    std::snprintf(whole, sizeof whole, "%s", FormatMoney(amount, 1, -1));
    char cut[kShortAmountLength + 1];
    std::snprintf(cut, sizeof cut, "%.*s", static_cast<int>(kShortAmountLength), whole);
    // The markers of the complete amounts keep their 8-character form; any
    // other amount whose text is longer (a large negative one) is kept whole,
    // within the field, so that no digit is lost.
    const bool marker = std::fabs(amount) == kCompleteAmount;
    record.SetText(cell + KeyCellRecord::kText, KeyCellRecord::kTextSize, marker ? cut : whole);
}

// Returns 0 for a page outside the set and 1 in every other case, Exit included, so the result
// does not tell whether the key changed. Each pass of the loop builds the window afresh from the
// record, waits for input and handles at most one button; that is how a change made in one pass
// shows in the next.
int32_t CKeyPageSet::EditKeyScreen(int32_t menu, int32_t page, int32_t column, int32_t row) {
    if (InRange(0, page, kPageCount - 1) == 0)
        return 0;
    // Unlike the page, a column, row or menu out of range is pulled to the nearest valid one. The
    // menu must be within 0..15 because it indexes g_menuPageTables when a function is chosen.
    column = ClampInt(0, column, KeyPageRecord::kColumns - 1);
    row = ClampInt(0, row, KeyPageRecord::kRows - 1);
    menu = ClampInt(0, menu, 15);
    KeyPageRecord& record = Page(page);
    // A copy of the whole page, made before the first change and held outside the loop, so that it
    // survives the rebuilding of the window. It is on the heap to keep a full page record off the
    // stack.
    const auto saved = std::make_unique<KeyPageRecord>(record);
    const size_t cell = Cell(column, row);
    char text[256];
    for (;;) {
        // Declared first in the pass because the buttons point to it. On each continue or return
        // the buttons are destroyed before the window, in reverse order of declaration.
        CScreenWindow window(0, 1, 0, 0);
        CPanel background(3, 3, 236, 288, GetUiColor(kUiKeyEditorBackground), &window, 0, 0);
        background.Draw();
        background.SetVisible(0);

        char line1[KeyCellRecord::kLineSize];
        char line2[KeyCellRecord::kLineSize];
        record.CopyText(cell + KeyCellRecord::kLine1, KeyCellRecord::kLineSize - 1, line1,
                        sizeof line1);
        record.CopyText(cell + KeyCellRecord::kLine2, KeyCellRecord::kLineSize - 1, line2,
                        sizeof line2);
        // Placeholder text for a key without captions. As soon as one line is filled both are
        // shown, each behind a ">", so that an empty line can be told from a missing one.
        if (line1[0] == 0 && line2[0] == 0)
            std::snprintf(text, sizeof text, "%s", Res(kResDescription));
        else
            std::snprintf(text, sizeof text, ">%s\r>%s", line1, line2);
        auto caption = MakeButton(&window, 3, 3, 119, 31, kUiKeyEditorFieldFill,
                                  kUiKeyEditorFieldInk, text, true);

        const int32_t action = GetCellAction(page, column, row);
        // Index into the balance kind names, or -1 when the function is not a balance. The tracked
        // balance is 0 and the card balances follow from 1, which relies on their KeyAction values
        // being consecutive. They all show the name of the tracked balance, followed by their own
        // kind.
        int32_t balanceKind = -1;
        if (action == KeyActionBalanceTracked)
            balanceKind = 0;
        else if (action >= KeyActionBalanceFidelityCard && action <= KeyActionBalancePromoCard)
            balanceKind = action - KeyActionBalanceFidelityCard + 1;
        if (balanceKind >= 0)
            std::snprintf(text, sizeof text, "%s:\r%s %s", Res(kResFunction),
                          GetResListItem(kResKeyFunctionNames, KeyActionBalanceTracked),
                          GetResListItem(kResBalanceKinds, balanceKind));
        else
            std::snprintf(text, sizeof text, "%s:\r%s", Res(kResFunction),
                          GetResListItem(kResKeyFunctionNames, action));
        // Shows the current function and nothing more; a new one is chosen from the list of names
        // below.
        auto function = MakeButton(&window, 119, 3, 236, 31, kUiKeyEditorFieldFill,
                                   kUiKeyEditorFieldInk, text, true);

        // kText holds either an icon name or the amount of a payment or price key. The text is
        // therefore shown just when the cell really has an icon, and "none" otherwise, so that an
        // amount does not appear as an icon name.
        char iconName[KeyCellRecord::kTextSize];
        record.CopyText(cell + KeyCellRecord::kText, KeyCellRecord::kTextSize - 1, iconName,
                        sizeof iconName);
        std::snprintf(text, sizeof text, "%s:\r%s", Res(kResIcon),
                      GetCellIcon(page, column, row) != nullptr ? iconName : Res(kResNone));
        auto icon = MakeButton(&window, 3, 31, 80, 60, kUiKeyEditorFieldFill, kUiKeyEditorFieldInk,
                               text, true);
        std::snprintf(text, sizeof text, "%s:\r%ld", Res(kResShiftRef),
                      static_cast<long>(GetCellPosition(page, column, row)));
        auto shift = MakeButton(&window, 80, 31, 159, 60, kUiKeyEditorFieldFill,
                                kUiKeyEditorFieldInk, text, true);
        auto available = MakeButton(&window, 159, 31, 236, 60, kUiOptionFill, kUiOptionInk,
                                    Res(kResAvailable), false);
        available->SetCheckImage(IsCellAvailable(page, column, row) ? 1 : 0);
        std::snprintf(text, sizeof text, "%s:\r%s", Res(kResIconPosition),
                      GetResListItem(kResPlacements, GetCellIconPlacement(page, column, row)));
        auto iconPosition = MakeButton(&window, 3, 60, 80, 88, kUiKeyEditorFieldFill,
                                       kUiKeyEditorFieldInk, text, true);
        // Read as a signed byte: a stored value above 127 comes out negative, fails the range
        // check and shows an empty colour name instead of reading outside the list.
        const int32_t colourIndex = record.GetInt8(cell + KeyCellRecord::kColourIndex);
        std::snprintf(text, sizeof text, "%s:\r%s", Res(kResColour),
                      InRange(0, colourIndex, 16) != 0 ? GetResListItem(kResColours, colourIndex)
                                                       : "");
        auto colour = MakeButton(&window, 80, 60, 159, 88, kUiKeyEditorFieldFill,
                                 kUiKeyEditorFieldInk, text, true);
        std::snprintf(text, sizeof text, "%s:\r%ldx%ld", Res(kResKeySize),
                      static_cast<long>(GetCellColumnSpan(page, column, row)),
                      static_cast<long>(GetCellRowSpan(page, column, row)));
        auto keySize = MakeButton(&window, 159, 60, 236, 88, kUiKeyEditorFieldFill,
                                  kUiKeyEditorFieldInk, text, true);

        // The function list, 3 columns of 11; the forced description check
        // box takes the free 33rd cell, so that it never hides the icon
        // position button.
        const int32_t functionCount = GetResListCount(kResKeyFunctionNames);
        const float cellWidth = 233.0f / kFunctionColumns;
        const float cellHeight = 200.0f / kFunctionRows;
        // Cells run down a column first, within the area from 3 to 236 and from 88 to 288. Cell 13
        // is column 1, row 2 and gets x 80 to 158 and y 124 to 142. The far edges are computed
        // from the next column and row, not by adding a rounded size, so neighbours share their
        // edges and rounding does not add up to gaps.
        auto cellRect = [&](int32_t i, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
            const int32_t c = i / kFunctionRows;
            const int32_t r = i % kFunctionRows;
            *x1 = 3 + static_cast<int32_t>(static_cast<float>(c) * cellWidth);
            *x2 = 3 + static_cast<int32_t>(static_cast<float>(c + 1) * cellWidth);
            *y1 = 88 + static_cast<int32_t>(static_cast<float>(r) * cellHeight);
            *y2 = 88 + static_cast<int32_t>(static_cast<float>(r + 1) * cellHeight);
        };
        // Entries from listed on stay null, so the loops that draw and test these buttons must
        // stop at listed.
        std::unique_ptr<CButton> functions[kFunctionColumns * kFunctionRows];
        // At most 32 names get a button. If the resource list grows past that, the functions at
        // its end cannot be chosen until the grid is enlarged.
        const int32_t listed = ClampInt(0, functionCount, kFunctionColumns * kFunctionRows - 1);
        for (int32_t i = 0; i < listed; ++i) {
            int32_t x1, y1, x2, y2;
            cellRect(i, &x1, &y1, &x2, &y2);
            functions[i] =
                MakeButton(&window, x1, y1, x2, y2, kUiKeyEditorFunctionFill,
                           kUiKeyEditorFunctionInk, GetResListItem(kResKeyFunctionNames, i), false);
            functions[i]->SetFontSize(3);
        }
        int32_t fx1, fy1, fx2, fy2;
        cellRect(kFunctionColumns * kFunctionRows - 1, &fx1, &fy1, &fx2, &fy2);
        auto forced = MakeButton(&window, fx1, fy1, fx2, fy2, kUiOptionFill, kUiOptionInk,
                                 Res(kResForcedDescription), false);
        forced->SetCheckImage(HasForcedDescription(page, column, row) ? 1 : 0);
        forced->SetFontSize(3);

        auto erase = MakeButton(&window, 3, 288, 80, 316, kUiKeyEditorDeleteFill,
                                kUiKeyEditorDeleteInk, Res(kResDelete), false);
        auto accept = MakeButton(&window, 80, 288, 159, 316, kUiKeyEditorAcceptFill,
                                 kUiKeyEditorAcceptInk, Res(kResAccept), false);
        auto exit =
            MakeButton(&window, 159, 288, 236, 316, kUiExitInk, kUiExitFill, Res(kResExit), false);

        for (CButton* b : {caption.get(), function.get(), icon.get(), shift.get(), available.get(),
                           iconPosition.get(), colour.get(), keySize.get()})
            b->Draw();
        for (int32_t i = 0; i < listed; ++i)
            functions[i]->Draw();
        for (CButton* b : {forced.get(), erase.get(), accept.get(), exit.get()})
            b->Draw();

        // The tests below refer to the buttons of this pass. Each branch that handles a click ends
        // in continue or return; when no button was hit, the loop simply rebuilds the window.
        WaitForInput(1, 0);

        if (caption->IsClicked()) {
            CMessageBox which(0, "");
            which.ClearButtons();
            char first[99];
            char second[99];
            std::snprintf(first, sizeof first, "%s", Res(kResDescription));
            std::snprintf(second, sizeof second, "%s2", Res(kResDescription));
            which.AddButton(first, 1);
            which.AddButton(second, 2);
            // Any answer other than the two lines changes nothing. The button text doubles as the
            // title of the entry box, so the user sees which line is being typed.
            const int32_t line = which.Run();
            if (line == 1 || line == 2) {
                std::snprintf(text, sizeof text, "%s=>", line == 1 ? first : second);
                CTextEntryBox box(text);
                box.SetMaxLength(24);
                if (box.Run() == kDialogAccepted) {
                    char cut[KeyCellRecord::kLineSize];
                    std::snprintf(cut, sizeof cut, "%.24s", box.GetText());
                    record.SetText(cell +
                                       (line == 1 ? KeyCellRecord::kLine1 : KeyCellRecord::kLine2),
                                   KeyCellRecord::kLineSize, cut);
                }
            }
            continue;
        }
        if (iconPosition->IsClicked()) {
            // Each click moves to the next placement and wraps to 0 after the last one in the
            // resource list.
            int32_t placement = GetCellIconPlacement(page, column, row) + 1;
            if (placement >= GetResListCount(kResPlacements))
                placement = 0;
            // The placement takes the two low bits of the flags, so at most four placements can be
            // stored, and the other bits must be kept. Flags 0x05 with new placement 2 become
            // 0x06.
            const uint8_t flags = record.GetUInt8(cell + KeyCellRecord::kFlags);
            record.SetUInt8(cell + KeyCellRecord::kFlags,
                            static_cast<uint8_t>((flags & ~0x03) | (placement & 0x03)));
            continue;
        }
        if (colour->IsClicked()) {
            CPickList list(static_cast<int32_t>(kResColour), 2, 10);
            for (int32_t i = 0; i < 16; ++i) {
                list.SetNextMark(GetPaletteColor(i));
                list.AddEntry(GetResListItem(kResColours, i), i, 0, nullptr);
            }
            const int32_t choice = list.Run(0);
            if (choice >= 0)
                record.SetInt8(cell + KeyCellRecord::kColourIndex, static_cast<int8_t>(choice));
            ResetTouch();
            continue;
        }
        if (icon->IsClicked()) {
            char chosen[100] = {};
            // A nonzero answer means that a choice was made. The name is cut to 8 characters and
            // replaces whatever kText held, including the amount of a payment or price key. An
            // empty name switches the icon off.
            if (g_iconLibrary.ChooseIcon(chosen) != 0) {
                char cut[9];
                std::snprintf(cut, sizeof cut, "%.8s", chosen);
                record.SetText(cell + KeyCellRecord::kText, KeyCellRecord::kTextSize, cut);
                record.SetUInt8(cell + KeyCellRecord::kShowIcon, cut[0] != 0 ? 1 : 0);
            }
            ResetTouch();
            continue;
        }
        if (shift->IsClicked()) {
            int32_t n = 0;
            if (AskNumber(TitleOf(kResShiftRef), 4, &n)) {
                // Four digits allow up to 9999, so the range is checked here: 0..3999 are the
                // positions of one menu, and they fit the signed 16-bit field.
                if (InRange(0, n, 3999) != 0)
                    record.SetInt16(cell + KeyCellRecord::kPosition, static_cast<int16_t>(n));
                else
                    ShowRangeMessage(0, 3999);
            }
            continue;
        }
        if (forced->IsClicked()) {
            // The exclusive or flips the forced description bit and leaves the other flags, such
            // as the icon placement, as they are.
            record.SetUInt8(cell + KeyCellRecord::kFlags,
                            static_cast<uint8_t>(record.GetUInt8(cell + KeyCellRecord::kFlags) ^
                                                 KeyCellRecord::kFlagForcedDescription));
            continue;
        }
        if (available->IsClicked()) {
            record.SetUInt8(cell + KeyCellRecord::kAvailable,
                            record.GetUInt8(cell + KeyCellRecord::kAvailable) == 0 ? 1 : 0);
            continue;
        }
        if (keySize->IsClicked()) {
            // The number is typed first and the button pressed then tells whether it is the width
            // (2) or the height (1). Another result changes nothing.
            CKeypadBox pad("=>", "");
            pad.SetNumericMode(2);
            pad.AddButtonRes(kResWidth, 2, 0, -1);
            pad.AddButtonRes(kResHeight, 1, 0, -1);
            const int32_t result = pad.Run();
            const int32_t n = static_cast<int32_t>(std::strtol(pad.GetText(), nullptr, 10));
            // Both sizes share this byte, each stored minus one: the height in the high four bits,
            // the width in the low four. A zero byte is thus a single cell, and 0x21 is 2 wide and
            // 3 high; setting its height to 2 gives 0x11. Four bits hold sizes up to 16.
            const uint8_t span = record.GetUInt8(cell + KeyCellRecord::kSpan);
            if (result == 1) {
                // The key may not reach past the rows in use: on a page of 8 rows, a key in row 5,
                // counted from 0, can be at most 3 high.
                const int32_t limit = GetRowsUsed(page) - row;
                if (InRange(1, n, limit) != 0)
                    record.SetUInt8(cell + KeyCellRecord::kSpan,
                                    static_cast<uint8_t>((span & 0x0F) | ((n - 1) << 4)));
                else
                    ShowRangeMessage(1, limit);
            } else if (result == 2) {
                // The same rule as for the height, counted from the key's column to the last
                // column in use.
                const int32_t limit = GetColumnsUsed(page) - column;
                if (InRange(1, n, limit) != 0)
                    record.SetUInt8(cell + KeyCellRecord::kSpan,
                                    static_cast<uint8_t>((span & 0xF0) | (n - 1)));
                else
                    ShowRangeMessage(1, limit);
            }
            continue;
        }
        int32_t chosenFunction = -1;
        for (int32_t i = 0; i < listed; ++i) {
            if (functions[i]->IsClicked()) {
                chosenFunction = i;
                break;
            }
        }
        if (chosenFunction >= 0) {
            // The position in the list is passed on as the function number. The page, column and
            // row are the clamped ones, so the cell changed is the one shown.
            RunKeyFunction(*this, menu, page, column, row, chosenFunction);
            ResetTouch();
            continue;
        }
        if (erase->IsClicked()) {
            CMessageBox confirm(0, static_cast<int32_t>(kResDoYouAcceptThisTransaction));
            // Answers other than 1 return to the editor with the key unchanged.
            if (confirm.Run() != 1)
                continue;
            // Clears the whole cell, with captions, function, size and flags. The editor then
            // closes at once, so its Exit can no longer bring the key back.
            std::memset(record.Bytes() + cell, 0, KeyCellRecord::kSize);
            return 1;
        }
        // Nothing needs storing here, as the changes are already in the page.
        if (accept->IsClicked())
            return 1;
        if (exit->IsClicked()) {
            // Assigned into the page's own storage, so pointers and references to the page stay
            // valid. This undoes everything done since the editor opened, not just the last
            // change.
            record = *saved;
            return 1;
        }
    }
}
