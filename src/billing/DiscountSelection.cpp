// The discount of a whole bill: its chooser, the per-item sub-screen, the
// discount set without a screen and the club member's benefits.
#include "billing/DiscountSelection.h"

#include "agenda/RentalTable.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/BillSummary.h"
#include "billing/BillingText.h"
#include "billing/ChoiceGrid.h"
#include "billing/SettlementHelpers.h"
#include "billing/TipSelection.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputWait.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/KeypadBox.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kNoChargeButton = 1;
// Choice 0 means no discount and choices 1 to 29 stand for table entries 0 to 28, so a choice and
// a stored discount number are one higher than the table index.
constexpr int32_t kLastChoice = 29;
// Equals the 2 columns x 9 rows of the per-item grid and sizes its button array, so the three must
// change together.
constexpr int32_t kItemEntriesShown = 18;

bool IsQuickServiceOrder() {
    return g_orderDoc.IsQuickService() || g_orderDoc.IsQuickServiceMode5() ||
           g_orderDoc.IsQuickServiceMode6();
}

// Takes the 1-based number, where 0 means none, and stores it in one byte. Callers that hold a
// table index add 1 first.
void SetDiscount(CBill& bill, int32_t number, double fixed) {
    bill.Data().SetDiscountNumber(static_cast<uint8_t>(number));
    bill.SetDiscountAmount(fixed);
}

// Works the tip out from the bill as it stands, so it has to run after a rebuild. The tip shares
// kept in the cache belong to the former tip and are dropped with it.
void RecomputeTip(CBill& bill) {
    bill.Data().SetTipAmount(
        static_cast<float>(bill.ComputeTipAmount(bill.GetEmployeeIndex(), 1, nullptr)));
    bill.ClearTipShareCache();
}

// Stores the payment lines into the bill's owner and builds the bill again
// from it; true when the mode has an owner to build from.
bool RebuildBill(CBill& bill, SettlementMode mode, int32_t billIndex) {
    // Saving comes first because the bill may be overwritten below by one built from its owner,
    // and payment lines not stored there by then would not be part of that build.
    SavePaymentLines(bill, mode, billIndex);
    if (mode == SettlementMode::OpenBill) {
        CBill* built = g_orderDoc.BuildBill(0, billIndex);
        // When the order gives no bill, the present one stays as it is and the result is still
        // true, so a true result does not prove that the contents were replaced.
        if (built != nullptr)
            bill.CopyFrom(*built);
    } else if (mode == SettlementMode::ClosedBill) {
        bill.Recalculate();
    } else if (mode == SettlementMode::Rental) {
        CBill* built = g_rentals.BuildRentalBill();
        if (built != nullptr)
            bill.CopyFrom(*built);
    } else {
        return false;
    }
    return true;
}

// Leaves the tip alone when the mode has nothing to rebuild from, whereas ApplyBillDiscount
// recomputes it in every mode.
void RebuildWithTip(CBill& bill, SettlementMode mode, int32_t billIndex) {
    if (RebuildBill(bill, mode, billIndex))
        RecomputeTip(bill);
}

bool IsTypeThree(int32_t n) {
    return g_discountTable.IsTypeThreeWithRef(n) || g_discountTable.IsTypeThreeFixed(n) ||
           g_discountTable.IsTypeThreeOpen(n);
}

// The division's share of discount n for the item, -1 when the item is not
// in the item table.
int32_t DivisionPercent(int32_t itemId, int32_t n) {
    CSaleItem item;
    g_itemTable.GetItem(itemId, item);
    if (!item.IsLoaded())
        return -1;
    return g_divisionTable.GetDiscountPercent(item.GetDivision(), n);
}

// One line the per-item discount may cover.
struct ItemEntry {
    int32_t itemId = 0;
    int32_t quantity = 0;
    // Units taken so far: a touch adds one, and once the quantity or the allowance is used up the
    // next touch puts it back to 0.
    int32_t units = 0;
    // What one taken unit uses up of the discount's allowance. It limits the selection and plays
    // no part in the money amount.
    int32_t listValue = 0;
    // The amount is later priced from this bill line, so two lines with the same item stay
    // separate entries.
    int32_t line = 0;
};

// Which lines qualify depends on the kind of discount: items on its own list, every billable item
// line, or items whose division has a share above 0. An item missing from the item table has share
// -1 and so drops out of the last kind.
std::vector<ItemEntry> CollectItemEntries(const CBill& bill, int32_t n) {
    std::vector<ItemEntry> entries;
    for (int32_t line = 0; line < BillDataBlock::kLines; ++line) {
        if (!bill.IsLineBillable(line) || !bill.IsItemLine(line))
            continue;
        const int32_t id = bill.GetLineItemId(line);
        bool eligible = false;
        if (g_discountTable.IsTypeThreeWithRef(n))
            eligible = g_discountTable.HasListId(n, id);
        else if (g_discountTable.IsTypeThreeFixed(n))
            eligible = true;
        else if (g_discountTable.IsTypeThreeOpen(n))
            eligible = DivisionPercent(id, n) > 0;
        if (!eligible)
            continue;
        ItemEntry entry;
        entry.itemId = id;
        // The fraction is cut off: a line of 2.5 offers 2 units, and a line of 0.5 offers none and
        // cannot be taken.
        entry.quantity = static_cast<int32_t>(bill.GetLineQuantity(line));
        entry.listValue = g_discountTable.GetListPercent(n, id);
        entry.line = line;
        entries.push_back(entry);
    }
    return entries;
}

// Discounts of kinds 1 and 3 take no "no charge" key.
bool OffersNoCharge(int32_t n) {
    return g_discountTable.IsAmountCapped(n);
}

// Amount keypad of a discount: the typed amount in *out; false when left.
bool AskPercent(int32_t n, double subtotal, double* out) {
    // The answer is a whole percentage of the subtotal: 15 on 80.00 gives 12.00, and "no charge"
    // counts as 100. On a negative subtotal the product is negative by itself, so no sign is
    // restored here as it is in AskAmount.
    CKeypadBox pad(static_cast<int32_t>(kResDiscountPercent), "");
    pad.SetNumericMode(3);
    if (OffersNoCharge(n))
        pad.AddButtonRes(static_cast<int32_t>(kResNoCharge), kNoChargeButton, 0, -1);
    const int32_t answer = pad.Run();
    int32_t percent = 0;
    if (answer == kNoChargeButton)
        percent = 100;
    else if (answer == kDialogAccepted)
        percent = static_cast<int32_t>(std::strtol(pad.GetText(), nullptr, 10));
    else
        return false;
    // Typed values above 100 are held at 100, so the amount cannot exceed the subtotal in size.
    percent = ClampInt(0, percent, 100);
    *out = RoundMoney(percent / 100.0 * subtotal);
    return true;
}

bool AskAmount(int32_t n, double subtotal, double* out) {
    CKeypadBox pad(static_cast<int32_t>(kResDiscountAmount), "");
    pad.SetMoneyMode(7);
    if (OffersNoCharge(n))
        pad.AddButtonRes(static_cast<int32_t>(kResNoCharge), kNoChargeButton, 0, -1);
    const int32_t answer = pad.Run();
    double keyed = 0;
    if (answer == kDialogAccepted) {
        keyed = ParseDecimalText(pad.GetText());
    } else if (answer == kNoChargeButton) {
        // The whole subtotal, by its size: the sign of a refund bill is
        // given back below like that of a typed amount.
        keyed = ParseDecimalText(FormatMoney(std::fabs(subtotal), 1, -1));
    } else {
        return false;
    }
    double amount = RoundMoney(keyed);
    // The keypad amount is taken as a size and follows the sign of the bill: 5.00 typed on a
    // subtotal of -20.00 becomes -5.00.
    if (subtotal < 0)
        amount = -amount;
    *out = amount;
    return true;
}

} // namespace

// The weekday of the bill's own time in the device's time zone, 0 for Sunday to 6 for Saturday. A
// time that cannot be converted also gives 0. Using the bill's time keeps the offer the same when
// an older bill is settled on another day.
int32_t GetBillDiscountDay(const CBill& bill) {
    const time_t t = static_cast<time_t>(bill.GetTime());
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr)
        return 0;
    return ClampInt(0, local.tm_wday, 6);
}

// The service of the bill's first line stands for the whole bill, held within 0 to 4.
int32_t GetBillDiscountService(const CBill& bill) {
    return ClampInt(0, bill.GetLineService(0), 4);
}

// Takes the 0-based table index and checks its range before the table is asked. A discount that is
// free for the day and service is offered to everyone when its byte 25 is set, otherwise it
// depends on the current employee's role flag. Callers compare the result with 0.
int32_t IsDiscountOffered(const CBill& bill, int32_t discount) {
    if (discount < 0 || discount >= CDiscountTable::kCount || !g_discountTable.IsUsed(discount))
        return 0;
    if (!g_discountTable.IsAvailableOnDay(discount, GetBillDiscountDay(bill),
                                          GetBillDiscountService(bill)))
        return 0;
    if (g_discountTable.IsByte25Set(discount))
        return 1;
    return g_employeeTable.IsRole5Or9Flag(g_employeeTable.GetCurrent());
}

// Each round puts the current choice on the bill and rebuilds it for the summary, draws the
// screen, takes the discount off again, waits, and then handles the touches. The choice lives in
// choiceNumber and choiceFixed between rounds, not in the bill. Returns the accepted 1-based
// number, 0 for none, or -1 when left.
int32_t RunDiscountSelection(CBill& bill, SettlementMode mode, int32_t billIndex) {
    const bool withTip = IsBillSettlement(mode);
    const int32_t entryNumber = bill.GetDiscountNumber();
    // The rate is kept beside number and amount because each round sets it to 0, and leaving the
    // screen has to put it back.
    const float entryRate = static_cast<float>(bill.GetDiscountRate());
    const double entryFixed = bill.GetFixedDiscount();
    int32_t choiceNumber = entryNumber;
    double choiceFixed = entryFixed;
    int32_t page = 0;

    auto rebuild = [&] {
        if (withTip)
            RebuildWithTip(bill, mode, billIndex);
        else
            RebuildBill(bill, mode, billIndex);
    };

    for (;;) {
        SetDiscount(bill, choiceNumber, choiceFixed);
        rebuild();

        int32_t touched = -1;
        bool previous = false;
        bool next = false;
        bool accept = false;
        bool exit = false;
        {
            // The window lives in its own block so that it and its buttons are gone before a
            // keypad, the per-item screen or the reference entry opens below.
            CScreenWindow window(0, 1, 0, 0);
            window.SetUseInnerCoords(0);
            char text[kScratchBufferSize];
            std::snprintf(text, sizeof text, "%s", GetResText(kResDiscountSelection));
            window.DrawTextCentred(119, 5, 5, GetUiColor(kUiBillText), text, -1, 0);
            CPanel summary(3, 31, 236, 117, GetUiColor(kUiBillSummaryFill), &window, 0, 0);
            summary.Draw();
            ShowBillSummary(bill, mode, summary, 0, nullptr, 0, 0);
            CPanel blocks(3, 117, 236, 145, GetUiColor(kUiBillSideFill), &window, 0, 0);
            if (mode == SettlementMode::OpenBill) {
                blocks.Draw();
                int32_t x = 10;
                int32_t y = 5;
                for (int32_t entry = 0; entry < 100; ++entry) {
                    // Empty references are skipped without using a place, so the numbers stand
                    // side by side and wrap to a new row at the panel's width.
                    const int32_t ref = g_orderDoc.GetBillBlockRef(billIndex, entry);
                    if (ref == 0)
                        continue;
                    if (x + 10 > blocks.GetWidth(1)) {
                        x = 10;
                        y += 8;
                    }
                    std::snprintf(text, sizeof text, "%ld", static_cast<long>(ref));
                    blocks.DrawTextCentred(x, y, 5, GetUiColor(kUiBillText), text, -1, 0);
                    x += 25;
                }
            }

            std::unique_ptr<CButton> choices[10];
            int32_t choiceOf[10] = {};
            for (int32_t c = 0; c < 2; ++c) {
                for (int32_t r = 0; r < 5; ++r) {
                    // Choices run down the first column and then the second: on page 10, column 1,
                    // row 2 is choice 17, which is table entry 16.
                    const int32_t k = page + c * 5 + r;
                    if (k > kLastChoice)
                        continue;
                    const ChoiceCell cell = GridCell(3, 145, 236, 259, 2, 5, c * 5 + r);
                    // A discount that is not offered keeps its place as a blank button, so the
                    // positions stay fixed. The offer is tested again after the touch, which makes
                    // such a button do nothing.
                    const char* label = "";
                    if (k == 0)
                        label = GetResText(kResNone);
                    else if (IsDiscountOffered(bill, k - 1) != 0)
                        label = g_discountTable.GetNameAt(k - 1);
                    auto& button = choices[c * 5 + r];
                    button = std::make_unique<CButton>(
                        cell.x1, cell.y1, cell.x2, cell.y2, GetUiColor(kUiDiscountChoiceFill),
                        label, GetUiColor(kUiDiscountChoiceInk), &window, 0);
                    button->Draw();
                    choiceOf[c * 5 + r] = k;
                }
            }
            CButton previousButton(3, 259, 119, 288, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            previousButton.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowLeft), 1);
            previousButton.Draw();
            CButton nextButton(119, 259, 236, 288, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            nextButton.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowRight), 1);
            nextButton.Draw();
            CButton exitButton(159, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                               GetUiColor(kUiExitInk), &window, 0);
            exitButton.Draw();
            CButton acceptButton(80, 288, 159, 316, GetUiColor(kUiAcceptFill), kResAccept,
                                 GetUiColor(kUiAcceptInk), &window, 0);
            acceptButton.Draw();

            // While the screen waits the bill carries no discount.
            bill.Data().SetDiscountRate(0);
            // The rebuild that follows makes the bill one without a discount, so the subtotal read
            // after a touch is not taken from a bill that still carries the previous choice.
            SetDiscount(bill, 0, 0);
            rebuild();

            WaitForInput(1, 0);
            // Touches are only noted here and acted on after the window has closed. Choice 0 is a
            // real choice, which is why -1 stands for no touch.
            for (int32_t i = 0; i < 10; ++i)
                if (choices[i] && choices[i]->IsClicked())
                    touched = choiceOf[i];
            previous = previousButton.IsClicked() != 0;
            next = nextButton.IsClicked() != 0;
            accept = acceptButton.IsClicked() != 0;
            exit = exitButton.IsClicked() != 0;
        }

        if (touched == 0) {
            choiceNumber = 0;
            choiceFixed = 0;
        } else if (touched > 0 && IsDiscountOffered(bill, touched - 1) != 0) {
            const int32_t n = touched - 1;
            const double subtotal = bill.GetSubtotal(0, 0);
            // Kinds that ask nothing pass the whole subtotal to ComputeBillDiscount, and the
            // others replace it with the keyed or selected amount.
            double amount = subtotal;
            bool priced = true;
            if (g_discountTable.IsTypeFour(n)) {
                priced = AskPercent(n, subtotal, &amount);
            } else if (g_discountTable.IsTypeZeroOpen(n) ||
                       (g_discountTable.IsTypeFive(n) && g_discountTable.GetValue(n) == 0)) {
                priced = AskAmount(n, subtotal, &amount);
            } else if (IsTypeThree(n)) {
                // An amount of 0 means the sub-screen was left or nothing was taken. Either way
                // the former choice stays in force.
                amount = RunItemDiscountSelection(bill, n);
                priced = amount != 0;
            }
            if (priced) {
                choiceNumber = n + 1;
                choiceFixed = g_discountTable.ComputeBillDiscount(n, bill, amount);
            }
        }
        if (previous && page > 0)
            page -= 10;
        // Pages start at 0, 10 and 20. From 20 the next start would be 30, past the last choice,
        // so the page stays.
        if (next && page + 10 <= kLastChoice)
            page += 10;
        if (accept) {
            bool accepted = true;
            // The reference is asked for at acceptance, not when the discount is touched, so
            // trying several discounts does not prompt each time.
            if (choiceNumber > 0 && g_discountTable.RequiresReference(choiceNumber - 1)) {
                CTextEntryBox entry(static_cast<int32_t>(kResReferencePrompt));
                // 19 characters leave room for the closing NUL in the 20-byte field.
                entry.SetMaxLength(19);
                if (entry.Run() == kDialogAccepted) {
                    char reference[BillDataBlock::kDiscountReferenceSize] = {};
                    std::snprintf(reference, sizeof reference, "%.19s", entry.GetText());
                    bill.Data().SetDiscountReference(reference);
                } else {
                    // Leaving the entry refuses the acceptance but not the choice: the loop shows
                    // the screen again with the same discount.
                    accepted = false;
                }
            } else if (choiceNumber > 0) {
                // Clears a reference left from an earlier discount, which would otherwise travel
                // with one that needs none.
                bill.Data().SetDiscountReference("");
            }
            if (accepted) {
                // The bill was stripped of its discount for the wait, so the choice must be put
                // back and the bill rebuilt before returning.
                SetDiscount(bill, choiceNumber, choiceFixed);
                rebuild();
                return choiceNumber;
            }
        }
        if (exit) {
            // The entry values go back before the rebuild so that it works with them. The result
            // -1 keeps leaving apart from 0, the accepted choice of no discount.
            SetDiscount(bill, entryNumber, entryFixed);
            bill.Data().SetDiscountRate(entryRate);
            rebuild();
            return -1;
        }
    }
}

// Prices the taken units of each line, with lines and units as parallel arrays of count entries. A
// line of quantity 2 at 10.00 with a modifier of quantity 2 at 1.00 has a unit price of 5.50, so
// one unit taken counts 5.50 before the discount's own factor. The sum is rounded once, at the
// end.
double ComputeItemDiscountAmount(const CBill& bill, int32_t discount, const int32_t* lines,
                                 const int32_t* units, int32_t count) {
    const int32_t n = ClampInt(0, discount, CDiscountTable::kCount - 1);
    double sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (units[i] <= 0)
            continue;
        const int32_t line = BillDataBlock::Line(lines[i]);
        const double quantity = bill.GetLineQuantity(line);
        double unit = 0;
        // A line of quantity 0 has no unit price: its unit stays 0, which avoids the division and
        // adds nothing.
        if (quantity != 0) {
            unit = bill.GetLineAmount(line) / quantity;
            // The modifiers of an item follow it directly. Lines that are not billable are passed
            // over, and the first billable line that is not a modifier ends the item.
            for (int32_t next = line + 1; next < BillDataBlock::kLines; ++next) {
                if (!bill.IsLineBillable(next))
                    continue;
                if (!bill.IsModifierLine(next))
                    break;
                // A modifier left open (quantity 0) has no unit price of its
                // own and adds nothing.
                const double modifierQuantity = bill.GetLineQuantity(next);
                if (modifierQuantity != 0)
                    unit += bill.GetLineAmount(next) / modifierQuantity;
            }
        }
        const double amount = unit * units[i];
        // The first kind gives the taken units away in full, the second multiplies by the table
        // value as it stands, and the third takes the division's percentage: 20 on 5.50 adds 1.10.
        if (g_discountTable.IsTypeThreeWithRef(n)) {
            sum += amount;
        } else if (g_discountTable.IsTypeThreeFixed(n)) {
            sum += amount * g_discountTable.GetValue(n);
        } else if (g_discountTable.IsTypeThreeOpen(n)) {
            const int32_t percent = DivisionPercent(bill.GetLineItemId(line), n);
            if (percent >= 0)
                sum += amount * percent / 100.0;
        }
    }
    return RoundMoney(sum);
}

// Lets the user take units line by line within the discount's allowance and returns their discount
// amount, or 0 when left. The taken units are kept in entries, and the window is built anew after
// each touch to show them.
double RunItemDiscountSelection(CBill& bill, int32_t discount) {
    const int32_t n = ClampInt(0, discount, CDiscountTable::kCount - 1);
    std::vector<ItemEntry> entries = CollectItemEntries(bill, n);
    for (;;) {
        int32_t touched = -1;
        bool accept = false;
        bool exit = false;
        {
            CScreenWindow window(0, 1, 0, 0);
            window.SetUseInnerCoords(0);
            window.DrawText(3, 5, 5, GetUiColor(kUiBillText), GetResText(kResDiscountPerItem), -1,
                            0, 0);
            window.DrawText(3, 15, 5, GetUiColor(kUiBillText), g_discountTable.GetNameAt(n), -1, 0,
                            0);
            CButton background(3, 31, 236, 288, GetUiColor(kUiItemDiscountBackground), "", 0,
                               &window, 0);
            background.Draw();

            // The allowance left is counted afresh from the taken units each round, so putting an
            // entry back to 0 frees its share without further bookkeeping.
            int32_t remaining = g_discountTable.GetInt38(n);
            for (const ItemEntry& e : entries)
                remaining -= e.units * e.listValue;

            const int32_t shown = std::min(static_cast<int32_t>(entries.size()), kItemEntriesShown);
            std::unique_ptr<CButton> buttons[kItemEntriesShown];
            for (int32_t i = 0; i < shown; ++i) {
                const ItemEntry& e = entries[static_cast<size_t>(i)];
                CSaleItem item;
                g_itemTable.GetItem(e.itemId, item);
                char label[kScratchBufferSize];
                std::snprintf(label, sizeof label, "%ld/%ld %.24s", static_cast<long>(e.units),
                              static_cast<long>(e.quantity), item.IsLoaded() ? item.GetName() : "");
                // With an allowance of 5 and a list value of 2, two units leave 1, so a third is
                // refused even if the line has it. Entries with nothing more to take get the spent
                // colours, including those already holding units.
                const bool more = e.units < e.quantity && e.listValue <= remaining;
                int32_t fill = GetUiColor(e.units == 0 ? kUiItemDiscountUntakenFill
                                                       : kUiItemDiscountTakenFill);
                int32_t ink =
                    GetUiColor(e.units == 0 ? kUiItemDiscountUntakenInk : kUiItemDiscountTakenInk);
                if (!more) {
                    fill = GetUiColor(kUiItemDiscountSpentFill);
                    ink = GetUiColor(kUiItemDiscountSpentInk);
                }
                const ChoiceCell cell = GridCell(3, 31, 236, 288, 2, 9, i);
                buttons[i] = std::make_unique<CButton>(cell.x1, cell.y1, cell.x2, cell.y2, fill,
                                                       label, ink, &window, 0);
                buttons[i]->Draw();
            }
            CButton exitButton(159, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                               GetUiColor(kUiExitInk), &window, 0);
            exitButton.Draw();
            CButton acceptButton(80, 288, 159, 316, GetUiColor(kUiAcceptFill), kResAccept,
                                 GetUiColor(kUiAcceptInk), &window, 0);
            acceptButton.Draw();

            WaitForInput(1, 0);
            for (int32_t i = 0; i < shown; ++i)
                if (buttons[i]->IsClicked())
                    touched = i;
            accept = acceptButton.IsClicked() != 0;
            exit = exitButton.IsClicked() != 0;

            if (touched >= 0) {
                ItemEntry& e = entries[static_cast<size_t>(touched)];
                // The same test as for the colours, on the same remaining value. A touch on a
                // spent entry therefore returns its units, the one way to undo a selection without
                // leaving.
                if (e.units < e.quantity && e.listValue <= remaining)
                    ++e.units;
                else
                    e.units = 0;
            }
        }
        if (exit)
            return 0;
        if (accept) {
            std::vector<int32_t> lines;
            std::vector<int32_t> units;
            // Entries with 0 units are passed along too, including those beyond the 18 shown.
            // ComputeItemDiscountAmount skips them.
            for (const ItemEntry& e : entries) {
                lines.push_back(e.line);
                units.push_back(e.units);
            }
            return ComputeItemDiscountAmount(bill, n, lines.data(), units.data(),
                                             static_cast<int32_t>(lines.size()));
        }
    }
}

// Sets discount number, 1-based with 0 for none, without a screen: price it, store it, rebuild the
// bill and its tip, then print the form. The result is always 1, and *changed is set only together
// with the form.
int32_t ApplyBillDiscount(CBill& bill, SettlementMode mode, int32_t billIndex, int32_t number,
                          double amount, int32_t* changed) {
    number = ClampInt(0, number, kLastChoice);
    double fixed = 0;
    if (number > 0)
        fixed = g_discountTable.ComputeBillDiscount(number - 1, bill, amount);
    bill.SetDiscountAmount(fixed);
    bill.Data().SetDiscountNumber(static_cast<uint8_t>(number));
    // A discount that comes to nothing is dropped, unless it has a tax exception and so still
    // matters with an amount of 0.
    if (number > 0 && fixed == 0 && !g_discountTable.HasTaxException(number - 1))
        SetDiscount(bill, 0, 0);
    RebuildBill(bill, mode, billIndex);
    RecomputeTip(bill);
    // The number is read from the bill again, since the discount may have been dropped above or
    // the bill replaced by the rebuild.
    if (bill.GetDiscountNumber() > 0 &&
        !(mode == SettlementMode::OpenBill && IsQuickServiceOrder()) &&
        mode != SettlementMode::Rental) {
        g_discountTable.PrintAuthorizationForm(
            bill.GetServiceType(), bill.GetTableNumber(), bill.GetDiscountAmount(),
            static_cast<int16_t>(bill.GetEmployeeNumber()), bill.GetDiscountNumber(),
            bill.GetBillNumber(), 0.0, &bill, nullptr);
        if (changed != nullptr)
            *changed = 1;
    }
    return 1;
}

// Applies the member's price level, then the discount, then the tip. The order matters: the
// discount is taken from the subtotal, which the price level may change, and the tip is chosen on
// the resulting bill. Returns 1 when a step took effect.
int32_t ApplyMemberBenefits(CBill& bill, SettlementMode mode, int32_t billIndex, int32_t* changed) {
    if ((mode == SettlementMode::ClosedBill && g_settings.HasSalesRecorder()) ||
        g_clubMember.IsValid() == 0)
        return 0;
    int32_t result = 0;
    auto setChanged = [&] {
        if (changed != nullptr)
            *changed = 1;
    };
    // The price level changes the order and not the bill, so the bill has to be built from it
    // again before its subtotal is used.
    if (mode == SettlementMode::OpenBill &&
        g_clubMember.ApplyPriceLevel(g_orderDoc, billIndex) == 1) {
        RebuildBill(bill, SettlementMode::OpenBill, billIndex);
        result = 1;
        setChanged();
    }
    // A discount already on the bill wins over the member's, unless the member's option bit allows
    // it to be replaced.
    const bool keepDiscount =
        bill.GetDiscountNumber() > 0 && g_clubMember.TestOptionByte79Bit32() == 0;
    if (!keepDiscount && !bill.IsTrainingBill()) {
        int32_t number = 0;
        double amount = 0;
        const int32_t benefit =
            g_clubMember.GetBenefitDiscount(GetBillDiscountDay(bill), GetBillDiscountService(bill));
        // The benefit for the bill's day and service goes before the member's general discount,
        // which also needs a value above 0.
        if (benefit > 0) {
            number = benefit;
            amount = bill.GetSubtotal(0, 0);
        } else if (g_clubMember.GetDiscountNumber() > 0 && g_clubMember.GetDiscountValue() > 0) {
            number = g_clubMember.GetDiscountNumber();
            amount = bill.GetSubtotal(0, 0) < 0 ? -1000000.0 : g_clubMember.GetDiscountValue();
        }
        if (number > 0) {
            const int32_t n = ClampInt(0, number - 1, CDiscountTable::kCount - 1);
            // These kinds need a typed percentage or a selection of items, and nothing is asked
            // here, so they are not applied.
            if (g_discountTable.IsTypeFour(n) || IsTypeThree(n))
                number = 0;
        }
        if (number > 0) {
            ApplyBillDiscount(bill, mode, billIndex, number, amount, changed);
            result = 1;
        } else if (bill.GetDiscountNumber() > 0) {
            // Reached with a discount on the bill only when the option bit is set: with no usable
            // member discount, the existing one is removed.
            ApplyBillDiscount(bill, mode, billIndex, 0, 0, changed);
            result = 1;
        }
    }
    if (g_clubMember.HasBenefitMode() != 0) {
        const int32_t line = RunTipSelection(bill, mode, billIndex);
        // -1 means the tip choice was left, and the bill keeps its tip line.
        if (line != -1) {
            bill.Data().SetTipLine(static_cast<uint8_t>(line));
            // The new tip line takes effect through a rebuild from the order or rental, or through
            // a recalculation of a closed bill in place.
            if (mode == SettlementMode::OpenBill || mode == SettlementMode::Rental)
                RebuildBill(bill, mode, billIndex);
            else if (mode == SettlementMode::ClosedBill)
                bill.Recalculate();
            if (mode != SettlementMode::Rental &&
                !(mode == SettlementMode::OpenBill && IsQuickServiceOrder())) {
                setChanged();
                result = 1;
            }
        }
    }
    return result;
}
