// The order screen's commands on one line of the list: the selection by a
// touched row, the list arrows, and what a touched row does while a recipe,
// a "+" discount, a price override or a course is armed; "More" and "Less".
#include "order/OrderScreen.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/Recipe.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "display/MessageBox.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/MessageBoxDialog.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kCurrent = CEmployeeTable::kCurrent;
constexpr int32_t kScrollStep = 4;
constexpr double kRegularOverride = 100000.0;
constexpr uint8_t kCourseMask = 0xF0;

void NotAvailable() {
    ShowMessageRes(kResNotAvailable, -1);
}

// The item of a line; empty (not loaded) for an id outside the table.
CSaleItem LineItem(const COrderDocument& doc, int32_t seat, int32_t line) {
    CSaleItem item;
    g_itemTable.GetItem(doc.GetLineItem(seat, line), item);
    return item;
}

// Items whose quantity their attached lines do not follow.
bool IsTextItem(const CSaleItem& item) {
    return item.IsRemark() || item.IsMessage() || item.IsMiscMessage();
}

// Scale items and remarks by quantity are changed whole, never by one unit.
bool IsWholeChange(const CSaleItem& item) {
    return item.IsScaleItem() || item.IsRemarkByQuantity();
}

// The price a line's units are counted at: its own, else the item's at the
// order's level in the line's price mode.
double LineUnitPrice(COrderDocument& doc, int32_t seat, int32_t line, const CSaleItem& item) {
    if (doc.IsLineFlag16(seat, line))
        return doc.GetLinePrice(seat, line);
    return item.GetPrice(doc.GetPriceLevel(), doc.GetLinePriceMode(seat, line));
}

} // namespace

bool COrderScreen::HandleLineButtons() {
    if (upButton != nullptr && upButton->IsClicked() != 0) {
        firstRow = firstRow > kScrollStep ? firstRow - kScrollStep : 0;
        return true;
    }
    if (downButton != nullptr && downButton->IsClicked() != 0) {
        const int32_t limit = rowCount - kListRows > 0 ? rowCount - kListRows : 0;
        firstRow = firstRow + kScrollStep < limit ? firstRow + kScrollStep : limit;
        return true;
    }
    if (moreButton != nullptr && moreButton->IsClicked() != 0) {
        PressMore();
        return true;
    }
    if (lessButton != nullptr && lessButton->IsClicked() != 0) {
        PressLess();
        return true;
    }
    return false;
}

void COrderScreen::NoteKeyPressed(int32_t x, int32_t y) {
    // The key HandleKeys took is the first live one under the touch.
    courseAssign = false;
    for (const OrderScreenKey& key : keys) {
        const CButton* b = key.button;
        if (b == nullptr || b->IsActive() == 0 || x < b->GetX() || x > b->GetX() + b->GetWidth(1) ||
            y < b->GetY() || y > b->GetY() + b->GetHeight(1))
            continue;
        if (key.enabled && !key.otherPage && key.page >= 0 && key.page < 10000) {
            const int32_t menu = key.page / 100;
            if (menu < 16 && g_keyPageSets[menu] != nullptr)
                courseAssign =
                    g_keyPageSets[menu]->GetCellAction(key.page % 100, key.column, key.row) ==
                    KeyActionServiceSelection;
        }
        return;
    }
}

void COrderScreen::HandleRowTouch() {
    int32_t touched = -1;
    for (int32_t r = 0; r < kListRows; ++r) {
        if (rowButtons[r] != nullptr && rowButtons[r]->IsClicked() != 0) {
            touched = r;
            break;
        }
    }
    if (touched < 0) {
        // Any other input ends the course assignment.
        courseAssign = false;
        return;
    }
    // The row's main line: rows of attached lines and popup answers belong
    // to the main line above them.
    int32_t row = -1;
    int32_t main = -1;
    int32_t mainRow = -1;
    for (int32_t l = 0; l < COrderDocument::kLines; ++l) {
        if (!doc.HasQuantity(seat, l))
            continue;
        ++row;
        if (!doc.IsLineFlag32(seat, l) && !doc.IsLineFlag64(seat, l)) {
            ++main;
            mainRow = row;
        }
        if (row == firstRow + touched)
            break;
    }
    if (row != firstRow + touched || main < 0)
        return;
    selectedLine = main;
    const int32_t line = doc.FindMainLine(seat, selectedLine);

    if (recipeMode) {
        recipeMode = false;
        ShowLineRecipe(line);
    } else if (!overrideArmed) {
        if (discountArmed && discountPlus) {
            discountArmed = discountKeep = discountPlus = false;
            if (line >= 0 && doc.IsLineFlag16(seat, line))
                NotAvailable();
            else
                ApplyLineDiscount(line);
        }
    } else {
        // The unit price is read from the main line's own row, whichever
        // of its rows was touched.
        ApplyPriceOverride(line, mainRow);
    }
    if (courseAssign && g_settings.IsOption24AndOption570Bit1())
        AssignCourse(line);
}

void COrderScreen::ShowLineRecipe(int32_t line) {
    if (line < 0) {
        NotAvailable();
        return;
    }
    // Each attached line is entered at its own index in the seat.
    RecipeRequestRecord request;
    request.SetItem(doc.GetLineItem(seat, line));
    const OrderDataRecord& d = doc.LiveData();
    for (int32_t l = line + 1; l < COrderDocument::kLines; ++l) {
        if (!doc.HasQuantity(seat, l))
            continue;
        if (doc.IsLineFlag64(seat, l))
            request.SetEntry(l, doc.GetLineItem(seat, l),
                             RecipeRequestRecord::kUsed | RecipeRequestRecord::kPopupAnswer,
                             d.GetLineName(seat, l));
        else if (doc.IsLineFlag32(seat, l))
            request.SetEntry(l, doc.GetLineItem(seat, l), RecipeRequestRecord::kUsed, 0);
        else
            break;
    }
    CRecipe recipe;
    recipe.ShowScreen(request, doc.GetLinePriceMode(seat, line), 0, -1);
}

void COrderScreen::ApplyLineDiscount(int32_t line) {
    if (line < 0 || doc.IsLineFlag64(seat, line)) {
        NotAvailable();
        return;
    }
    OrderDataRecord& d = doc.LiveData();
    const uint8_t packed = d.GetLinePacked(seat, line);
    const bool on = (packed & OrderLineBlock::kPackedPercent) == 0;
    d.SetLinePacked(seat, line, static_cast<uint8_t>(packed ^ OrderLineBlock::kPackedPercent));
    d.SetLinePrice(seat, line, static_cast<float>(discountPercent));
    doc.LogLineGroupVoid(d.GetLineQuantity(seat, line), seat, line, 0);
    doc.MarkBillChanged(-1, 1);
    if (on) {
        const CSaleItem item = LineItem(doc, seat, line);
        g_discountTable.PrintAuthorizationForm(
            doc.GetServiceKind(1), doc.GetTableNumber(), d.GetLineQuantity(seat, line),
            static_cast<int16_t>(doc.GetOwnerEmployee()), -1, doc.GetLineItem(seat, line),
            LineUnitPrice(doc, seat, line, item), nullptr, discountText);
    }
}

void COrderScreen::ApplyPriceOverride(int32_t line, int32_t row) {
    const double price = overridePrice;
    overrideArmed = false;
    if (line < 0 || !g_itemTable.IsUsed(doc.GetLineItem(seat, line))) {
        NotAvailable();
        return;
    }
    OrderDataRecord& d = doc.LiveData();
    CSaleItem item = LineItem(doc, seat, line);
    // Both answers drop the line's discount, pass it on to the attached
    // lines and set or clear the line's own price.
    const auto setOwnPrice = [&](bool own, float linePrice) {
        d.SetLinePacked(
            seat, line,
            static_cast<uint8_t>(d.GetLinePacked(seat, line) & ~OrderLineBlock::kPackedPercent));
        doc.LogLineGroupVoid(d.GetLineQuantity(seat, line), seat, line, 0);
        const uint8_t flags = d.GetLineFlags(seat, line);
        d.SetLineFlags(seat, line,
                       static_cast<uint8_t>(own ? flags | OrderLineBlock::kFlagOwnPrice
                                                : flags & ~OrderLineBlock::kFlagOwnPrice));
        d.SetLinePrice(seat, line, linePrice);
        doc.MarkBillChanged(seat, 1);
    };
    char text[200];
    if (price >= kRegularOverride) {
        if (!doc.IsLineFlag16(seat, line))
            return;
        std::snprintf(text, sizeof text, "%.24s\r%s?", item.GetName(),
                      GetResText(kResToRegularPrice));
        CMessageBox box(0, text);
        if (box.Run() != 1)
            return;
        setOwnPrice(false, 0.0f);
        return;
    }
    // The unit price the list shows for the line.
    const CBill& bill = doc.GetBuiltBill();
    const int32_t billLine =
        ClampInt(0, doc.GetBillFirstLine() + row, COrderDocument::kBillLines - 1);
    const double amount = bill.GetLineAmount(billLine);
    const double count = bill.GetLineQuantity(billLine);
    const double unit = count != 0 ? amount / count : amount;
    std::snprintf(text, sizeof text, "%.24s @ %s\r%s %s?", item.GetName(), FormatMoney(unit, 0, -1),
                  GetResText(kResChangeTo), FormatMoney(price, 0, -1));
    CMessageBox box(0, text);
    if (box.Run() != 1)
        return;
    setOwnPrice(true, static_cast<float>(price));
}

void COrderScreen::AssignCourse(int32_t line) {
    if (line < 0 || doc.GetSentQuantity(seat, line) != 0.0f)
        return;
    OrderDataRecord& d = doc.LiveData();
    const uint8_t course = static_cast<uint8_t>(doc.GetServiceNumber() << 4);
    for (int32_t l = line; l < COrderDocument::kLines; ++l) {
        if (!doc.HasQuantity(seat, l))
            continue;
        if (l != line && !doc.IsLineFlag32(seat, l) && !doc.IsLineFlag64(seat, l))
            break;
        d.SetLinePacked(seat, l,
                        static_cast<uint8_t>((d.GetLinePacked(seat, l) & ~kCourseMask) | course));
    }
    // A changed course must reach the server with the order.
    doc.MarkBillChanged(seat, 1);
}

void COrderScreen::PressMore() {
    if (!mayOrder) {
        ShowMessageRes(kResCannotOrder, -1);
        return;
    }
    const int32_t line = SelectedLineIndex();
    if (line < 0)
        return;
    OrderDataRecord& d = doc.LiveData();
    if (doc.GetLinePriceMode(seat, line) != g_priceModeTable.GetCurrentMode()) {
        ShowMessageRes(kResPriceShift, -1);
        return;
    }
    const int32_t id = doc.GetLineItem(seat, line);
    CSaleItem item = LineItem(doc, seat, line);
    const float q = d.GetLineQuantity(seat, line);
    const float sent = doc.GetSentQuantity(seat, line);
    if ((doc.GetLineCopyBits(seat, line) > 0 && (q + 1.0f >= 1.0f || sent != 0.0f)) ||
        doc.IsLineFlag1(seat, line) || (doc.IsLineFlag128(seat, line) && doc.IsOrderMode10()) ||
        doc.IsLineFlag32(seat, line) || doc.IsLineFlag64(seat, line) || IsWholeChange(item)) {
        NotAvailable();
        return;
    }
    // A line of -1..0 goes back to 0.
    const float step = (q >= -1.0f && q <= 0.0f) ? -q : 1.0f;
    if (!g_itemTable.IsUsed(id) || item.IsIncludedItem())
        return;
    if (doc.CheckIncludedItem(id, seat, step) == 0 || doc.CheckItemAvailable(id, step) == 0)
        return;
    const int32_t units = static_cast<int32_t>(step);
    if (item.GetCountdown() > 0)
        g_countdownTable.SubtractConsumed(item.GetCountdown() - 1,
                                          doc.IsQuickServiceMode6() ? units : -units);
    if (item.HasByte121())
        doc.QueueComboComponents(item.GetByte121() - 1, step, 1, 0, 0);
    d.SetLineQuantity(seat, line, q + step);
    if (!IsTextItem(item))
        doc.LogLineGroupVoid(d.GetLineQuantity(seat, line), seat, line, 0);
    // The new quantity must reach the server with the order.
    doc.MarkBillChanged(seat, 1);
    doc.SendToKitchenScreen();
    rescroll = true;
}

void COrderScreen::PressLess() {
    const int32_t line = SelectedLineIndex();
    if (line < 0)
        return;
    OrderDataRecord& d = doc.LiveData();
    const float sent = doc.GetSentQuantity(seat, line);
    if ((doc.GetLineCopyBits(seat, line) > 0 && sent != 0.0f) || doc.IsLineFlag32(seat, line) ||
        doc.IsLineFlag64(seat, line) || (doc.IsLineFlag128(seat, line) && doc.IsOrderMode10())) {
        NotAvailable();
        return;
    }
    const int32_t id = doc.GetLineItem(seat, line);
    CSaleItem item = LineItem(doc, seat, line);
    const float q = d.GetLineQuantity(seat, line);
    const float step = 1.0f;
    if (q - step <= -1.0f || !g_itemTable.IsUsed(id))
        return;
    if (q - step <= 0.5f && sent > 0.0f && item.IsClientLinked()) {
        NotAvailable();
        return;
    }
    const bool combo = doc.IsLineFlag1(seat, line);
    int32_t authoriser = -1;
    if (q > sent && !combo &&
        g_employeeTable.CheckPermission(CEmployeeTable::kPermissionCancel, kCurrent, &authoriser) ==
            0) {
        NotAvailable();
        return;
    }
    // The void right is asked only when sent units would go.
    const bool whole = IsWholeChange(item);
    const bool reachesSent = combo || (whole ? q <= sent : q - step < sent);
    bool mayVoid = false;
    if (reachesSent)
        mayVoid = g_employeeTable.MayVoid(kCurrent) ||
                  g_employeeTable.CheckPermission(CEmployeeTable::kPermissionVoid, kCurrent,
                                                  &authoriser) != 0;
    if (combo && !mayVoid)
        return;

    float now;
    int32_t units;
    if (mayVoid) {
        if (!whole && q >= 1.0f) {
            now = q - step;
            units = 1;
        } else {
            now = 0.0f;
            units = item.IsScaleItem() ? 1 : static_cast<int32_t>(q);
        }
    } else if (!whole && q - sent >= 1.0f) {
        now = q - step;
        units = 1;
    } else {
        now = sent;
        units = item.IsScaleItem() ? 1 : static_cast<int32_t>(q - sent);
    }
    // A line left as it was gives nothing back: no countdown unit, combo
    // use or combo component.
    if (now == q)
        return;
    if (item.GetCountdown() > 0 && units > 0)
        g_countdownTable.SubtractConsumed(item.GetCountdown() - 1,
                                          doc.IsQuickServiceMode6() ? -units : units);
    // What combos took of the line shrinks with it, never below 0.
    const float used = doc.GetComboUsedQuantity(seat, line);
    if (used > 0.0f) {
        double change[COrderDocument::kLines] = {};
        change[line] = -std::min(static_cast<double>(step), static_cast<double>(used));
        doc.AddComboUsedQuantities(seat, change);
    }
    d.SetLineQuantity(seat, line, now);
    // The units removed go to the void log.
    doc.LogLineReduction(seat, line, id, doc.GetLinePriceMode(seat, line), q, now,
                         LineUnitPrice(doc, seat, line, item));
    if (item.HasByte121())
        doc.QueueComboComponents(item.GetByte121() - 1, -step, 1, 1, 0);
    if (!IsTextItem(item))
        doc.LogLineGroupVoid(now, seat, line, 0);
    // The new quantity must reach the server with the order.
    doc.MarkBillChanged(seat, 1);
    doc.SendToKitchenScreen();
    rescroll = true;
}
