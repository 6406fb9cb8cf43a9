// The ticket form: the manager orders a batch of admission tickets for one
// item from the server, sold first on table 50 when the employee's profile
// asks it.
#include "printing/Tickets.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/BillSeparation.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/DateTimePicker.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int32_t kTicketTable = 50;
constexpr int32_t kMemberSaleKind = 36;
constexpr int32_t kMaxQuantity = 999;
// The picker's result for the extra "none" choice. It must differ from 13, the result that accepts
// a date.
constexpr int32_t kNoneChoice = 1;

// The rows of the form, top to bottom.
enum Row {
    kBeginRow,
    kExpiryRow,
    kQuantityRow,
    // The three comment rows must stay consecutive, because FormatRowLabel uses row - kComment1 as
    // the index into the order's comments.
    kComment1,
    kComment2,
    kComment3,
    kModeRow,
    kLevelRow,
    kMemberRow,
    kRowCount
};
// One entry more than there are rows: row r spans kRowTops[r] to kRowTops[r + 1]. The quantity row
// runs from 88 to 117, and the last entry, 288, is the bottom of the member row, where the bottom
// buttons begin.
constexpr int32_t kRowTops[kRowCount + 1] = {31, 60, 88, 117, 145, 174, 202, 231, 259, 288};

// The chosen admission item's position, or -1.
int32_t ChooseAdmissionItem() {
    CPickList list(kResProductSelection, 2, 10);
    CSaleItem item;
    for (int32_t position = 0; position < CItemTable::kItemCount; ++position) {
        if (!g_itemTable.IsUsed(position))
            continue;
        g_itemTable.GetItem(position, item);
        // Only a loaded admission item reaches AddEntry. When the list answers 0 the scan ends, so
        // items at later positions are not offered.
        if (item.IsLoaded() && item.IsAdmission() &&
            list.AddEntry(item.GetName(), position, 0, nullptr) == 0)
            break;
    }
    return list.Run(0);
}

const char* FormatDay(int32_t t) {
    return FormatDate(t, 0, 1, 0, 0);
}

// Builds the button without drawing it, so that the caller can still set it up first, as the
// consignment button does with its check image.
std::unique_ptr<CButton> MakeButton(CPanel* window, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t fillId, const char* label, int32_t inkId,
                                    bool leftAligned) {
    auto button = std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(fillId), label,
                                            GetUiColor(inkId), window, 0);
    if (leftAligned)
        button->SetTextAlign(1);
    return button;
}

// The label of a row for the current values.
void FormatRowLabel(int32_t row, const TicketOrder& order, char* text, size_t size) {
    switch (row) {
    case kBeginRow:
        std::snprintf(text, size, "%s: %s", GetResText(kResBegin), FormatDay(order.begin));
        break;
    case kExpiryRow:
        // An expiry that is not a valid time, such as the 0 that stands for none, shows the "none"
        // text instead of a date.
        std::snprintf(text, size, "%s: %s", GetResText(kResExp),
                      IsValidTime(order.expiry) ? FormatDay(order.expiry) : GetResText(kResNone));
        break;
    case kQuantityRow:
        std::snprintf(text, size, "%s: %d", GetResText(kResQuantity), order.quantity);
        break;
    case kComment1:
    case kComment2:
    case kComment3:
        // The row gives both numbers: kComment2 is labelled 2 and shows comments[1].
        std::snprintf(text, size, "%s%d: %.39s", GetResText(kResComment), row - kComment1 + 1,
                      order.comments[row - kComment1]);
        break;
    case kModeRow:
        std::snprintf(text, size, "%s: %.24s", GetResText(kResMode),
                      g_priceModeTable.GetNameAt(order.mode));
        break;
    case kLevelRow:
        std::snprintf(text, size, "%s: %.24s", GetResText(kResPriceLevel),
                      g_settings.GetPriceLevelName(order.level, 0));
        break;
    default: {
        const char* name = GetResText(kResNone);
        // The order holds the member identifier plus 1, so 8 loads identifier 7 and 0 means no
        // member. The name is looked up through the shared g_clubMember each time the row is drawn
        // with a member chosen.
        if (order.member != 0) {
            g_clubMember.LoadById(order.member - 1, 0, 0);
            name = g_clubMember.GetName();
        }
        std::snprintf(text, size, "%s: %.24s", GetResText(kResMember), name);
        break;
    }
    }
}

// Sets the first day and keeps the two dates in order: with an expiry on the 10th and a new begin
// on the 15th, both become the 15th. An expiry that is not a valid time stays as it is, and a
// result other than 13 changes nothing.
void PickBegin(TicketOrder& order) {
    CDateTimePicker picker(kResBegin);
    picker.SetMode(CDateTimePicker::kDates);
    if (picker.Run(order.begin, 0) != 13)
        return;
    order.begin = picker.GetStartDay();
    if (IsValidTime(order.expiry) && order.expiry < order.begin)
        order.expiry = order.begin;
}

void PickExpiry(TicketOrder& order) {
    CDateTimePicker picker(kResExp);
    picker.SetMode(CDateTimePicker::kDates);
    picker.AddChoice(kResNone, kNoneChoice);
    const int32_t result = picker.Run(order.begin, 0);
    if (result == kNoneChoice) {
        order.expiry = 0;
    } else if (result == 13) {
        const int32_t day = picker.GetStartDay();
        // A day before the begin is refused with a message naming the earliest date, and the
        // expiry chosen before stays.
        if (day >= order.begin) {
            order.expiry = day;
        } else {
            char text[200];
            std::snprintf(text, sizeof text, "%s\r%s", GetResText(kResMinimumDate),
                          FormatDay(order.begin));
            ShowMessage(text, 0);
        }
    }
}

void EnterQuantity(TicketOrder& order) {
    char title[99];
    std::snprintf(title, sizeof title, "%s=>", GetResText(kResQuantity));
    CKeypadBox box(title, "");
    box.SetNumericMode(3);
    if (box.Run() != 13)
        return;
    // An empty entry gives 0 here, which fails the range check like any other number outside 1 to
    // 999 and leaves the old quantity in place. The upper limit also makes the cast to 16 bits
    // lossless.
    const int32_t value = static_cast<int32_t>(std::strtol(box.GetText(), nullptr, 10));
    if (value >= 1 && value <= kMaxQuantity)
        order.quantity = static_cast<int16_t>(value);
    else
        ShowRangeMessage(1, kMaxQuantity);
}

// 1 when the comment was accepted with Enter.
int32_t EnterComment(TicketOrder& order, int32_t index) {
    char title[99];
    std::snprintf(title, sizeof title, "%s%d=>", GetResText(kResComment), index + 1);
    CTextEntryBox box(title);
    // One less than the field size, which leaves room for the NUL.
    box.SetMaxLength(TicketOrder::kCommentSize - 1);
    if (box.Run() != 13)
        return 0;
    // The format cuts at 39 characters whatever the box returns. An empty text accepted with Enter
    // clears the comment and still counts as accepted, so the form moves on to the next comment.
    std::snprintf(order.comments[index], sizeof order.comments[index], "%.39s", box.GetText());
    return 1;
}

// Asks whether to print the batch: 1 on YES.
int32_t ConfirmPrint(const TicketOrder& order, const char* itemName) {
    char text[400];
    // The format comes from the string resources and must take a string and then a long, in that
    // order.
    int n = std::snprintf(text, sizeof text, GetResText(kResPrintQuestion), itemName,
                          static_cast<long>(order.quantity));
    // The result of snprintf is the length the whole text would need, so it can be negative on an
    // error or reach 400 when the text was cut. Both are excluded before it serves as an offset:
    // with n = 120 the addition starts at text + 120 and has 280 bytes left.
    if (order.consignment && n >= 0 && static_cast<size_t>(n) < sizeof text)
        std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "\r*%s*",
                      GetResText(kResConsignment));
    CMessageBox box(0, text);
    return box.Run() == 1 ? 1 : 0;
}

// Sells the batch on table 50 through the bill separation and settlement;
// 1 only when it was settled.
int32_t SellTickets(const TicketOrder& order, int32_t employee) {
    // When the table cannot be opened, nothing has been added to the document and the caller
    // returns to the form.
    if (g_orderDoc.OpenTable(kTicketTable, employee, 0, 1, nullptr, 0, 0) == 0)
        return 0;
    g_orderDoc.SetPriceLevel(order.level);
    g_orderDoc.SetNoPrintText();
    g_orderDoc.AddLine(0, order.item, order.mode, static_cast<float>(order.quantity), 0,
                       COrderDocument::kKeepPrice, nullptr, 0);
    g_orderDoc.SetSaleKind(order.member != 0 ? kMemberSaleKind : 0);
    // The member is passed as the order stores it, identifier plus 1 with 0 for none. Any result
    // other than 1 counts as not settled.
    return RunBillSeparationScreen(g_orderDoc, order.member) == 1 ? 1 : 0;
}

} // namespace

int32_t OrderTicketBatch(int32_t employee, const TicketOrder& order, bool sold) {
    if (SendTicketPrintRequest(employee, order) != 0)
        return 1;
    // Tickets paid for but not issued must not pass unnoticed.
    if (sold)
        ShowMessageRes(kResNotDone, 0);
    return 0;
}

// Collects one order in a local TicketOrder. Each pass of the loop rebuilds the window and its
// labels from that order, handles one press and starts again, so a change shows in the next pass.
// Exit drops the order; a save that is declined or not settled returns to the form with the
// entries kept.
void CSettings::PrintTickets(int32_t employee) {
    const int32_t position = ChooseAdmissionItem();
    if (position < 0)
        return;
    CSaleItem item;
    g_itemTable.GetItem(position, item);
    if (!item.IsLoaded())
        return;
    char itemName[40];
    std::snprintf(itemName, sizeof itemName, "%.24s", item.GetName());

    TicketOrder order;
    // The item's table position is its identity throughout: SellTickets adds the line with it and
    // the print request sends it.
    order.item = position;
    order.begin = GetNowSeconds();
    // The row whose entry opens in the next pass without a touch, or -1.
    int32_t chained = -1;

    for (;;) {
        // The current employee's rights decide what the form offers and whether the batch is sold,
        // and the sale is made in that name. The employee parameter is used for the print request.
        const int32_t current = g_employeeTable.GetCurrent();
        const bool levels = GetPriceLevelCount() >= 2;
        const bool consignmentOffered = g_employeeTable.HasRight2318Bit8(current);

        // Declared before the buttons so that it is destroyed after them, since each button was
        // given a pointer to this window.
        CScreenWindow window(0, 1, 0, 0);
        window.SetUseInnerCoords(0);
        window.DrawTextCentred(119, 8, 5, GetUiColor(kUiTicketTitleText), itemName, -1, 0);

        std::unique_ptr<CButton> rows[kRowCount];
        for (int32_t r = 0; r < kRowCount; ++r) {
            // With fewer than two price levels this row's pointer stays null and its space stays
            // blank, because the other rows keep their fixed positions. The click test further
            // down must therefore check levels first.
            if (r == kLevelRow && !levels)
                continue;
            char label[200];
            FormatRowLabel(r, order, label, sizeof label);
            rows[r] = MakeButton(&window, 3, kRowTops[r], 236, kRowTops[r + 1], kUiTicketRowFill,
                                 label, kUiTicketRowInk, true);
            rows[r]->Draw();
        }
        // Stays null when the employee lacks the right, hence the null check before its click
        // test.
        std::unique_ptr<CButton> consignment;
        if (consignmentOffered) {
            consignment = MakeButton(&window, 3, 288, 80, 316, kUiOptionFill,
                                     GetResText(kResConsignmentToggle), kUiOptionInk, false);
            consignment->SetCheckImage(order.consignment ? 1 : 0);
            consignment->Draw();
        }
        auto save = MakeButton(&window, 80, 288, 159, 316, kUiTicketSaveFill, GetResText(kResSave),
                               kUiTicketSaveInk, false);
        save->Draw();
        auto exit = MakeButton(&window, 159, 288, 236, 316, kUiExitFill, GetResText(kResExit),
                               kUiExitInk, false);
        exit->Draw();

        // A chained row is pressed by the program instead of waiting for input, and the click
        // tests below then handle it like a touch. Enter in comment 1 thus opens comment 2, and
        // Enter there opens comment 3.
        if (chained >= 0 && rows[chained] != nullptr) {
            rows[chained]->PressByKey(1);
        } else {
            WaitForInput(1, 0);
        }
        // Cleared before the click tests, which may set it again. A cancelled comment therefore
        // ends the chain and the next pass waits for input.
        chained = -1;

        if (exit->IsClicked())
            return;
        if (rows[kBeginRow]->IsClicked()) {
            PickBegin(order);
        } else if (rows[kExpiryRow]->IsClicked()) {
            PickExpiry(order);
        } else if (rows[kQuantityRow]->IsClicked()) {
            EnterQuantity(order);
        } else if (rows[kComment1]->IsClicked()) {
            if (EnterComment(order, 0) != 0)
                chained = kComment2;
        } else if (rows[kComment2]->IsClicked()) {
            if (EnterComment(order, 1) != 0)
                chained = kComment3;
        } else if (rows[kComment3]->IsClicked()) {
            EnterComment(order, 2);
        } else if (rows[kModeRow]->IsClicked()) {
            // The cast to a byte lets one comparison refuse negative results too: -1 becomes 255,
            // fails the check and leaves the mode unchanged.
            const uint8_t mode =
                static_cast<uint8_t>(g_priceModeTable.ChooseMode(kResChooseMode, 1));
            if (mode <= 3)
                order.mode = mode;
        } else if (levels && rows[kLevelRow]->IsClicked()) {
            // The same narrowing as for the mode: with three levels only 0 to 2 are taken, and -1
            // is refused as 255.
            const uint8_t level = static_cast<uint8_t>(ChoosePriceLevel(kResPriceLevelTitle));
            if (level < GetPriceLevelCount())
                order.level = level;
        } else if (rows[kMemberRow]->IsClicked()) {
            const int32_t id = g_clubMember.RunLookupScreen(0, 0, 0, 0);
            // Storing the identifier plus 1 frees 0 to mean no member: 7 is stored as 8, while a
            // result of -1 becomes 0 and clears a member chosen earlier. The clamp keeps the value
            // within 0 to 100000.
            order.member = ClampInt(0, id + 1, TicketOrder::kMaxMember);
        } else if (consignment != nullptr && consignment->IsClicked()) {
            order.consignment = !order.consignment;
        } else if (save->IsClicked()) {
            if (ConfirmPrint(order, itemName) == 0)
                continue;
            // Consignment tickets are ordered without a sale, even when the employee has the right
            // that otherwise requires one.
            const bool sells = g_employeeTable.HasRight153Bit8(current) && !order.consignment;
            // The sale comes before the request, so tickets that were not settled are never
            // ordered.
            if (sells && SellTickets(order, current) == 0)
                continue;
            // At this point sells also means settled, so it can be passed as the sold argument
            // that decides whether a failed request is reported.
            OrderTicketBatch(employee, order, sells);
            return;
        }
    }
}
