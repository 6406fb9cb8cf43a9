// Work the order screen does before it waits: the pending item, the queue
// of items handed over by other functions, and the combos that the seat's
// lines complete, offered as a replacement.
#include "order/OrderScreen.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/ComboTable.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/SaleItem.h"
#include "display/Colours.h"
#include "display/Font.h"
#include "display/InputWait.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Picks the next item for the order screen to add: first the single pending item, then the head of
// the queue, then a combo completed by the seat's lines. The choice ends up in pending with
// pendingAction set to kPendingAddItem; the new item is not added to the order here. For a combo,
// the quantities it uses are first taken off the seat's lines, and their answers are carried over
// as pre-answers for the combo item. The screen area of the document holds the pending item, the
// queue and the pre-answers, so these outlast a single call.
constexpr int32_t kLines = COrderDocument::kLines;
// The box's line unit sets the places of the title, "BY", the combo line and
// the answer strip. The line height of the large font at its biggest size
// gives the answers a finger's height and keeps "BY" clear of the combo line
// half a unit below it.
constexpr int32_t kBoxUnitSize = 20;
constexpr int32_t kTitleFont = 7;
constexpr int32_t kLineFont = 5;

// No leaves the lines as they are and records their quantities as used, Yes replaces them, and
// Skip sets combosSkipped.
enum class ComboAnswer { No, Yes, Skip };

// The replacement question of one combo; the used quantities per line.
ComboAnswer AskComboReplacement(COrderDocument& doc, int32_t seat, int32_t priceLevel,
                                int32_t comboItem, double count, const double* used);

} // namespace

// Takes at most one item per call, and the order of the tests is the priority. While ordering is
// not allowed nothing is consumed, so a waiting item stays in the area for a later call.
void COrderScreen::TakePendingWork() {
    if (!mayOrder)
        return;
    OrderScreenArea& area = doc.ScreenArea();
    // The area holds item index plus one, so 0 can mean empty: a stored 58 is item 57.
    if (area.pendingItem != 0) {
        pending = OrderItemToAdd{};
        pending.item = area.pendingItem - 1;
        pending.quantity = area.pendingQuantity;
        pending.forced = area.pendingForced != 0;
        pending.forcedPrice = area.pendingPrice;
        pending.levelByte = area.pendingLevel;
        // Clearing the item number alone frees the slot, since the other fields are read only when
        // it is non-zero.
        area.pendingItem = 0;
        pendingAction = kPendingAddItem;
        return;
    }
    // Slot 0 alone decides whether the queue holds work. An item behind an empty slot 0 would not
    // be seen, which is why the slots are moved up after each take.
    if (area.queueItem[0] != 0) {
        pending = OrderItemToAdd{};
        pending.item = area.queueItem[0] - 1;
        pending.quantity = area.queueQuantity[0];
        pending.forced = area.queueForced[0] != 0;
        pending.forcedPrice = area.queuePrice[0];
        pending.levelByte = area.queueLevel[0];
        // Unlike the single pending item, a queued one brings its own merge setting.
        pending.hasOwnMerge = true;
        pending.ownMerge = area.queueMerge[0] != 0;
        pending.queued = area.queueFlag[0] != 0;
        // The seven arrays are parallel, one element of each per slot, and must shift together; a
        // field left out would pair an item with its neighbour's price or quantity. memmove is
        // needed because source and destination overlap.
        constexpr int32_t n = OrderScreenArea::kQueueSlots;
        std::memmove(&area.queueItem[0], &area.queueItem[1], sizeof(area.queueItem[0]) * (n - 1));
        std::memmove(&area.queueQuantity[0], &area.queueQuantity[1],
                     sizeof(area.queueQuantity[0]) * (n - 1));
        std::memmove(&area.queueMerge[0], &area.queueMerge[1],
                     sizeof(area.queueMerge[0]) * (n - 1));
        std::memmove(&area.queueForced[0], &area.queueForced[1],
                     sizeof(area.queueForced[0]) * (n - 1));
        std::memmove(&area.queuePrice[0], &area.queuePrice[1],
                     sizeof(area.queuePrice[0]) * (n - 1));
        std::memmove(&area.queueLevel[0], &area.queueLevel[1],
                     sizeof(area.queueLevel[0]) * (n - 1));
        std::memmove(&area.queueFlag[0], &area.queueFlag[1], sizeof(area.queueFlag[0]) * (n - 1));
        // The shift leaves the last slot's old values in place as well. Without zeroing it, a full
        // queue would repeat its last item.
        area.queueItem[n - 1] = 0;
        area.queueQuantity[n - 1] = 0;
        area.queueMerge[n - 1] = 0;
        area.queueForced[n - 1] = 0;
        area.queuePrice[n - 1] = 0;
        area.queueLevel[n - 1] = 0;
        area.queueFlag[n - 1] = 0;
        pendingAction = kPendingAddItem;
        return;
    }
    if (!combosSkipped)
        RunComboCheck();
}

// Returns 1 once a combo has replaced its lines and 0 when none did. The first accepted combo in
// table order ends the pass, because the counts of the later ones would rest on quantities that
// have just changed.
int32_t COrderScreen::RunComboCheck() {
    for (int32_t combo = 0; combo < CComboTable::kCount; ++combo) {
        // Declared inside the loop so that each combo starts from zero; used has one entry per
        // line of the seat, 0 for a line the combo does not touch.
        double count = 0;
        double used[kLines] = {};
        const int32_t item = g_comboTable.CountComplete(combo, seat, &count, used);
        if (item < 0 || !g_itemTable.IsUsed(item))
            continue;
        // A combo whose flag is set replaces the lines without a question.
        if (g_comboTable.IsFlag01Clear(combo)) {
            const ComboAnswer answer =
                AskComboReplacement(doc, seat, priceLevel, item, count, used);
            // The box covers the screen and its buttons lie over keys of
            // the grid: the screen is drawn again before anything else.
            RedrawPass();
            if (answer == ComboAnswer::No) {
                doc.AddComboUsedQuantities(seat, used);
                continue;
            }
            if (answer == ComboAnswer::Skip) {
                // TakePendingWork reads this and no longer starts the check; the current pass
                // still goes on to the next combo.
                combosSkipped = true;
                continue;
            }
        }
        ReplaceByCombo(item, count, used);
        return 1;
    }
    return 0;
}

// Works in three steps: gather the answers of the used lines while lowering their quantities, turn
// those answers into pre-answers where the combo item has a matching popup or remark page, then
// leave the combo item in pending. used must be the array filled for this same seat, since its
// index is the line number.
void COrderScreen::ReplaceByCombo(int32_t comboItem, double count, const double* used) {
    OrderScreenArea& area = doc.ScreenArea();
    OrderDataRecord& d = doc.LiveData();
    int32_t remarks[5];
    int32_t remarkCount = 0;
    int32_t pairCode[20];
    int32_t pairPopup[20];
    int32_t pairCount = 0;
    bool firstReplaced = true;
    for (int32_t i = 0; i < kLines; ++i) {
        const double u = used[i];
        if (u == 0)
            continue;
        // Overwritten for each replaced line, so the value of the last one remains.
        area.comboLineFlag = doc.IsLineFlag1(seat, i) ? 1 : 0;
        // The line's answers, and the automatic choices of the popups of
        // every replaced line after the first.
        bool autoAdded = firstReplaced;
        // The lines belonging to line i follow it directly and carry flag 32 or 64. The first line
        // without either flag, or without a quantity, ends the group.
        for (int32_t l = i + 1; l < kLines; ++l) {
            if (!doc.HasQuantity(seat, l) ||
                (!doc.IsLineFlag32(seat, l) && !doc.IsLineFlag64(seat, l)))
                break;
            const int32_t index = d.GetLineName(seat, l);
            // Without flag 64 the line can be a remark: the name field must be at most 4, and its
            // item number is kept. With flag 64 the name field is a popup index and the item field
            // the chosen code.
            if (!doc.IsLineFlag64(seat, l)) {
                if (index <= 4 && remarkCount < 5)
                    remarks[remarkCount++] = d.GetLineItem(seat, l);
                continue;
            }
            // Starts out true for the first replaced line, which therefore adds no automatic
            // choices. A later line adds them once, for the popup of its first flag 64 line.
            // Choices count from 0 but codes from 1, so choice 4 is stored as 5.
            if (!autoAdded) {
                autoAdded = true;
                for (int32_t choice = 0; choice < 30 && pairCount < 20; ++choice)
                    if (g_popupTable.IsAutoChoice(index, choice)) {
                        pairCode[pairCount] = choice + 1;
                        pairPopup[pairCount++] = index;
                    }
            }
            if (pairCount < 20) {
                pairCode[pairCount] = d.GetLineItem(seat, l);
                pairPopup[pairCount++] = index;
            }
        }
        firstReplaced = false;
        CSaleItem item;
        g_itemTable.GetItem(d.GetLineItem(seat, i), item);
        // The item stores its countdown number plus one, 0 meaning none. The amount is cut to
        // whole units, so 1.5 used counts as 1, and its sign turns in quick service mode 6.
        if (item.GetCountdown() > 0)
            g_countdownTable.SubtractConsumed(
                item.GetCountdown() - 1, static_cast<int32_t>(doc.IsQuickServiceMode6() ? u : -u));
        if (item.HasByte121())
            doc.QueueComboComponents(item.GetByte121() - 1, static_cast<float>(-u), merge ? 1 : 0,
                                     0, 0);
        // A line may be used in part: 3 on the line with 2 used leaves 1.
        const double left = d.GetLineQuantity(seat, i) - u;
        d.SetLineQuantity(seat, i, static_cast<float>(left));
        doc.LogLineGroupVoid(left, seat, i, 0);
    }
    // Pre-answers for the combo item from the replaced lines' answers.
    CSaleItem combo;
    g_itemTable.GetItem(comboItem, combo);
    // A popup that already has pre-answers keeps them. The item's popup number is one above the
    // index, so popup number 4 takes the pairs stored with index 3, at most ten of them.
    for (int32_t p = 0; p < 2; ++p) {
        if (area.popupPreAnswered[p] != 0 || combo.GetPopup(p) == 0)
            continue;
        int32_t n = 0;
        for (int32_t k = 0; k < pairCount && n < 10; ++k)
            if (pairPopup[k] + 1 == combo.GetPopup(p))
                area.popupPreAnswers[p][n++] = static_cast<int16_t>(pairCode[k]);
        if (n > 0)
            area.popupPreAnswered[p] = 1;
    }
    for (int32_t r = 0; r < 5; ++r) {
        const int32_t page = combo.GetRemarkPage(r);
        if (area.remarkPreAnswered[r] != 0 || page == 0)
            continue;
        // The sign of the page plays no part in the match. Page 305 and page -305 both give index
        // 304, split into 3 and 4 for IsOnPage.
        const int32_t index = (page < 0 ? -page : page) - 1;
        // The first remark found on the page is taken. It stays in the list, so it can also answer
        // another page.
        for (int32_t k = 0; k < remarkCount; ++k)
            if (g_itemTable.IsOnPage(remarks[k], index / 100, index % 100)) {
                area.remarkPreAnswers[r] = static_cast<int16_t>(remarks[k]);
                area.remarkPreAnswered[r] = 1;
                break;
            }
    }
    pending = OrderItemToAdd{};
    pending.item = comboItem;
    pending.quantity = static_cast<float>(count);
    pendingAction = kPendingAddItem;
    doc.MarkBillChanged(seat, 1);
}

namespace {

// Draws the question and waits for an answer without changing the order; the caller acts on the
// result and redraws the screen.
ComboAnswer AskComboReplacement(COrderDocument& doc, int32_t seat, int32_t priceLevel,
                                int32_t comboItem, double count, const double* used) {
    DimScreen();
    const int32_t h = GetTextHeight(kBoxUnitSize);
    const int32_t step = GetTextHeight(kLineFont) + 2;
    CButton panel(3, 29, 236, 268, GetUiColor(kUiPendingPanelFill), "", 0, nullptr, 0);
    panel.SetVisible(0);
    panel.SetNoRestore(1);
    panel.SetUseInnerCoords(0);
    panel.Draw();
    const int32_t colour = GetUiColor(kUiPendingText);
    const int32_t width = panel.GetWidth(1);
    char text[120];
    std::snprintf(text, sizeof text, "%s:", GetResText(kResReplace));
    // Text positions are relative to the panel, whose top is at 29, while the buttons use screen
    // positions. With h = 20, byY is 268 - 70 + 5 - 29 = 174.
    panel.DrawText(1, h / 2, kTitleFont, colour, text, -1, 0, 0);
    // The lines that make up the combo, one below the other from a unit
    // under the title, as many as fit above "BY"; "..." says there are more.
    const int32_t byY = static_cast<int32_t>(268 - 3.5 * h + 5) - 29;
    int32_t y = h / 2 + h;
    const OrderDataRecord& d = doc.LiveData();
    for (int32_t l = 0; l < COrderDocument::kLines; ++l) {
        if (used[l] == 0)
            continue;
        // Room for two steps is required, so that after any drawn line there is still space for
        // the dots. With step = 15 and byY = 174, y = 135 still takes a line, and y = 150 takes
        // the dots.
        if (y + 2 * step > byY) {
            panel.DrawText(10, y, kLineFont, colour, "...", -1, 0, 0);
            break;
        }
        CSaleItem item;
        g_itemTable.GetItem(d.GetLineItem(seat, l), item);
        std::snprintf(text, sizeof text, "%2ld x %.15s", static_cast<long>(used[l]),
                      item.GetName());
        panel.DrawText(10, y, kLineFont, colour, text, -1, 0, 0);
        const double amount = used[l] * item.GetPrice(priceLevel, doc.GetLinePriceMode(seat, l));
        panel.DrawTextRight(width, y, kLineFont, colour, FormatMoney(amount, 0, -1), -1, 0, 0);
        y += step;
    }
    std::snprintf(text, sizeof text, "%s:", GetResText(kResBy));
    panel.DrawText(1, byY, kTitleFont, colour, text, -1, 0, 0);
    CSaleItem combo;
    g_itemTable.GetItem(comboItem, combo);
    const int32_t comboY = static_cast<int32_t>(268 - 3.0 * h + 5) - 29;
    std::snprintf(text, sizeof text, "%2ld x %.15s", static_cast<long>(count), combo.GetName());
    panel.DrawText(10, comboY, kLineFont, colour, text, -1, 0, 0);
    panel.DrawTextRight(
        width, comboY, kLineFont, colour,
        FormatMoney(combo.GetPrice(priceLevel, g_priceModeTable.GetCurrentMode()), 0, -1), -1, 0,
        0);
    // Neighbouring buttons compute their shared edge with the same expression, so rounding leaves
    // no gap: the edges are 3, 80, 158 and 236.
    const double third = 233.0 / 3.0;
    CButton no(3, 268 - h, static_cast<int32_t>(3 + third), 268, GetUiColor(kUiPendingNoFill),
               kResNo, GetUiColor(kUiPendingNoInk), nullptr, 0);
    CButton yes(static_cast<int32_t>(3 + third), 268 - h, static_cast<int32_t>(3 + 2 * third), 268,
                GetUiColor(kUiPendingYesFill), kResYes, GetUiColor(kUiPendingYesInk), nullptr, 0);
    CButton skip(static_cast<int32_t>(3 + 2 * third), 268 - h, 236, 268,
                 GetUiColor(kUiPendingSkipFill), kResSkip, GetUiColor(kUiPendingSkipInk), nullptr,
                 0);
    for (CButton* b : {&no, &yes, &skip}) {
        b->SetNoRestore(1);
        b->Draw();
    }
    // Only a click on one of the three buttons leaves the loop; after other input it waits again.
    for (;;) {
        ResetTouch();
        WaitForInput(1, 0);
        if (no.IsClicked() != 0)
            return ComboAnswer::No;
        if (yes.IsClicked() != 0)
            return ComboAnswer::Yes;
        if (skip.IsClicked() != 0)
            return ComboAnswer::Skip;
    }
}

} // namespace
