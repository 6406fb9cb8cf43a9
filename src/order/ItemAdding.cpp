// Adding one item to the seat on the order screen: the checks, modifiers and
// remarks attached to a main line, the popups and remark pages, the price,
// the quantity, the lines written and what follows every item.
#include "order/OrderScreen.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/ForcedPriceBatchTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/MenuPageTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/Recipe.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "order/OrderScreenResult.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/TextEntryBox.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kLines = COrderDocument::kLines;
constexpr uint8_t kFlagForcedBatch = 128;

void NotAvailable() {
    ShowMessageRes(kResNotAvailable, -1);
}

// A touch that no key of a question took.
bool WasTouched() {
    return GetTouchX() != kNoTouch && GetTouchY() != kNoTouch;
}

// A number typed on the keypad, read in the "C" form whatever the locale.
double ParseTyped(const char* text) {
    double value = 0;
    if (text == nullptr)
        return 0;
    while (*text == ' ')
        ++text;
    const char* end = text + std::strlen(text);
    std::from_chars(text, end, value);
    return value;
}

bool IsAcceptedKind(const CSaleItem& c) {
    return c.IsRegular() || c.IsCustomerCounter() || c.IsScaleItem() || c.IsRemark() ||
           c.IsPerpetual() || c.IsPerpetualRemark() || c.IsAdmission() || c.IsTwoForOne() ||
           c.IsMiscItem() || c.IsIncludedItem() || c.IsModifier() || c.IsMessage() ||
           c.IsMiscMessage() || c.IsDiscount() || c.IsDiscountItem() || c.IsTare() ||
           c.IsNoneType() || c.IsClientLinked();
}

// Answers gathered for one item.
struct Answers {
    int16_t popupCodes[2][10] = {};
    int32_t popupNumber[2] = {-1, -1};
    bool popupAnswered[2] = {};
    int32_t remark[5] = {-1, -1, -1, -1, -1};
    // The order in which they were asked: 0/1 popups, 10 + r remark pages.
    int32_t order[7] = {};
    int32_t orderCount = 0;

    int32_t CountLines() const {
        int32_t n = 0;
        for (int32_t i = 0; i < 2; ++i)
            if (popupAnswered[i])
                for (int16_t code : popupCodes[i])
                    if (code != 0)
                        ++n;
        for (int32_t r : remark)
            if (r >= 0)
                ++n;
        return n;
    }
};

} // namespace

namespace {

// The item keys of a remark page in a zone; returns the chosen item, -1 when
// left, -2 when the menu does not exist.
int32_t AskRemarkPage(COrderScreen& screen, int32_t pageValue, bool& zoneDrawn) {
    const int32_t index = std::abs(pageValue) - 1;
    const int32_t menu = index / 100;
    const int32_t page = index % 100;
    if (menu < 0 || menu >= g_settings.GetMenuCount() || menu >= 16 ||
        g_menuPageTables[menu] == nullptr)
        return -2;
    const Rect zone = screen.remarkZone;
    if (!zoneDrawn) {
        DrawRect(zone.left, zone.top, zone.right, zone.bottom, GetUiColor(kUiOrderHeaderText),
                 kFillSolid);
        DimScreen();
        zoneDrawn = true;
    }
    CMenuPageTable& pages = *g_menuPageTables[menu];
    pages.BuildPageSlots(page, nullptr, nullptr, nullptr);
    const int32_t slots = pages.GetSlotCount(page);
    const bool paging = slots > 40;
    int32_t subPage = 0;
    for (;;) {
        CButton exitButton(177, 268, 236, 292, GetUiColor(kUiExitFill), kResExit,
                           GetUiColor(kUiExitInk), nullptr, 0);
        exitButton.SetNoRestore(1);
        exitButton.Draw();
        const double w = (zone.right - zone.left) / 4.0;
        const double h = (zone.bottom - zone.top) / 10.0;
        std::vector<std::unique_ptr<CButton>> keys;
        std::vector<int32_t> items;
        CButton* other = nullptr;
        for (int32_t c = 0; c < 4; ++c)
            for (int32_t r = 0; r < 10; ++r) {
                const int32_t k = c * 10 + r;
                const int32_t x1 = static_cast<int32_t>(zone.left + c * w);
                const int32_t y1 = static_cast<int32_t>(zone.top + r * h);
                const int32_t x2 = static_cast<int32_t>(zone.left + (c + 1) * w);
                const int32_t y2 = static_cast<int32_t>(zone.top + (r + 1) * h);
                if (paging && k == 39) {
                    keys.push_back(std::make_unique<CButton>(x1, y1, x2, y2, GetPaletteColor(15),
                                                             GetResText(kResOtherPage),
                                                             GetPaletteColor(0), nullptr, 0));
                    other = keys.back().get();
                    other->SetNoRestore(1);
                    other->SetFontSize(3);
                    other->Draw();
                    items.push_back(-1);
                    continue;
                }
                const int32_t item = pages.GetSlotItem(paging ? subPage * 39 + k : k);
                if (item < 0)
                    continue;
                CSaleItem sale;
                g_itemTable.GetItem(item, sale);
                char caption[120];
                if (sale.GetCountdown() > 0)
                    std::snprintf(
                        caption, sizeof caption, "(%ld)%s",
                        static_cast<long>(g_countdownTable.GetQuantity(sale.GetCountdown() - 1, 1)),
                        sale.GetName());
                else
                    std::snprintf(caption, sizeof caption, "%s", sale.GetName());
                keys.push_back(std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(kUiItemKeyFill),
                                                         caption, GetUiColor(kUiItemKeyInk),
                                                         nullptr, 0));
                CButton* b = keys.back().get();
                b->SetNoRestore(1);
                b->SetFontSize(3);
                b->Draw();
                if (screen.doc.CheckItemAvailable(item, 0.0f) == 0) {
                    b->DrawCross(GetUiColor(kUiItemKeyInk));
                    b->SetVisible(0);
                    items.push_back(-3);
                } else {
                    items.push_back(item);
                }
            }
        ResetTouch();
        WaitForInput(1, 0);
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i]->IsClicked() == 0)
                continue;
            if (keys[i].get() == other) {
                const int32_t extra = (slots - 1) / 39;
                subPage = subPage + 1 > extra ? 0 : subPage + 1;
                break;
            }
            if (items[i] >= 0)
                return items[i];
        }
        if (exitButton.IsClicked() != 0)
            return -1;
        // Another button of the screen ends the question as Exit does.
        if (WasTouched())
            return -1;
    }
}

// The rights an item needs of the employee: misc items, messages and
// discounts need one; 0 for none.
int32_t RequiredPermission(const CSaleItem& c) {
    if (c.IsNegativeMisc())
        return 18;
    if (c.IsMiscItem() || c.IsMiscMessage())
        return 2;
    if (c.IsDiscount() || c.IsDiscountItem())
        return 1;
    return 0;
}

// A discount's price, a negative amount no larger than its base, to the cent.
double LimitDiscount(double price, double base) {
    if (price < 0 && price < -base)
        price = -base;
    else if (price > 0 && price > -base)
        price = -base;
    return RoundMoney(price);
}

// Whether an item's new line may be added to an equal line of the seat:
// not for items priced, asked or answered line by line.
bool MayMergeItem(const CSaleItem& c, int32_t priceLevel, uint8_t levelByte, bool percentDiscount,
                  bool fixed) {
    return !c.IsScaleItem() && !c.IsMessage() && !c.IsMiscMessage() && !c.IsMiscItem() &&
           !c.IsRemark() && !c.HasRemarkPages(0) && !c.HasPopups() &&
           c.GetLevelValue(priceLevel) == 0 && levelByte == 0 && !percentDiscount && !fixed;
}

// A new main line's packed byte: the price mode's scheduled value, the
// course and the percent discount, with a level byte's price level.
int32_t PackedByte(const CSaleItem& c, int32_t mode, int32_t course, bool percentDiscount,
                   uint8_t levelByte) {
    int32_t packed = c.GetScheduledValue(mode) + 16 * course + (percentDiscount ? 8 : 0);
    if (levelByte != 0)
        packed = (packed & ~0x0E) | (levelByte & 0x0E);
    return packed;
}

// One item on its way through the add chain: the state its steps share.
struct ItemChain {
    ItemChain(COrderScreen& screen, const OrderItemToAdd& add, CSaleItem& item);

    int32_t RegularBack(int32_t fromLine) const;
    bool Load();
    void FollowShift();
    void ArmShift();
    void Relocate(int32_t scale, bool wantModifier);
    bool RelocateBySize();
    int32_t CarryToNextSeat();
    void UpdateNextSeatRule();
    void FindExistingRemarks();
    bool ModifierPopupChoices(int16_t (&initial)[10], bool& hasInitial);
    bool AskPopups();
    bool MatchModifierPages();
    bool AskRemarks();
    bool AskAnswers();
    bool TakeNegativePage();
    bool ShowRecipe();
    void FindPrice();
    bool HasPermission();
    bool AskMessage();
    bool AskMiscPrice();
    double DiscountBase() const;
    bool AskDiscount();
    bool AskQuantity();
    bool ReadWeight();
    bool AnswerMainLine();
    bool PlacePageAnswer(int32_t main, int32_t lastAttached, int32_t lastRemark);
    void PlacePopupAnswers(int32_t main, int32_t i);
    bool AddMainLine();
    void TakeSetPrice();
    int32_t FindMergeLine(int32_t packed, bool percentDiscount) const;
    void FollowMainQuantity();
    int32_t WriteNewLine(int32_t packed, bool percentDiscount, int32_t answerLines);
    void WriteAnswerLines(int32_t k, int32_t packed);
    void SelectWrittenLine(int32_t line);
    void PrintSlips();

    COrderScreen& s;
    COrderDocument& doc;
    OrderScreenArea& area;
    OrderDataRecord& d;
    const OrderItemToAdd& in;
    CSaleItem& c;
    const int32_t& seat;
    int32_t id;
    float q;
    bool forced;
    double forcedPrice;
    bool itemMerge;

    // The lines the item is weighed against: A, the regular line at or above
    // the selected one; B, the regular line of the last main line; and C,
    // the item itself.
    int32_t selected = -1;
    int32_t lineA = -1;
    int32_t lineB = -1;
    CSaleItem a;
    CSaleItem b;

    // The remark answers already under the selected line.
    int32_t existingRemark[5] = {-1, -1, -1, -1, -1};
    Answers answers;
    bool matchedPages[5] = {};
    bool anyMatched = false;

    int32_t mode = 0;
    double price = 0;
    bool fixed = false;
    bool forcedBatch = false;
    int32_t textIndex = 0;
};

ItemChain::ItemChain(COrderScreen& screen, const OrderItemToAdd& add, CSaleItem& item)
    : s(screen), doc(screen.doc), area(screen.doc.ScreenArea()), d(screen.doc.LiveData()), in(add),
      c(item), seat(screen.seat), id(add.item), q(add.quantity), forced(add.forced),
      forcedPrice(add.forcedPrice), itemMerge(add.hasOwnMerge ? add.ownMerge : screen.merge) {
    selected = s.SelectedLineIndex();
    lineA = selected >= 0 ? RegularBack(selected) : -1;
    lineB = RegularBack(s.MainLineIndex(s.CountMainLines() - 1));
    if (lineA >= 0)
        g_itemTable.GetItem(d.GetLineItem(seat, lineA), a);
    if (lineB >= 0)
        g_itemTable.GetItem(d.GetLineItem(seat, lineB), b);
}

// The regular main line at or above a line, -1 for none.
int32_t ItemChain::RegularBack(int32_t fromLine) const {
    for (int32_t l = fromLine; l >= 0; --l) {
        if (!doc.HasQuantity(seat, l) || doc.IsLineFlag32(seat, l) || doc.IsLineFlag64(seat, l))
            continue;
        CSaleItem item;
        g_itemTable.GetItem(d.GetLineItem(seat, l), item);
        if (item.IsRegular())
            return l;
    }
    return -1;
}

// The item itself, when it is one of the catalogue's.
bool ItemChain::Load() {
    if (id < 0 || id >= CItemTable::kItemCount || !g_itemTable.IsUsed(id))
        return false;
    g_itemTable.GetItem(id, c);
    return true;
}

// A pending shift sends this item to its linked position.
void ItemChain::FollowShift() {
    if (!s.shiftArmed || c.IsShiftItem())
        return;
    s.shiftArmed = false;
    for (int32_t page : s.shiftPages) {
        if (page <= 0)
            continue;
        const int32_t index = page - 1;
        const int32_t p = g_itemTable.FindPosition(id, index / 100, index % 100);
        if (p < 0)
            continue;
        if (p % 4000 + s.shiftOffset >= 0 && p % 4000 + s.shiftOffset <= 3999) {
            const int32_t shifted = g_itemTable.GetItemAtPosition(p + s.shiftOffset);
            if (shifted >= 0 && g_itemTable.IsUsed(shifted)) {
                id = shifted;
                g_itemTable.GetItem(id, c);
            }
        }
        break;
    }
}

// A shift item only arms the shift.
void ItemChain::ArmShift() {
    if (doc.CheckIncludedItem(id, seat, q) != 0 && doc.CheckItemAvailable(id, q) != 0) {
        for (int32_t r = 0; r < 5; ++r)
            s.shiftPages[r] = c.GetRemarkPage(r) > 0 ? c.GetRemarkPage(r) : 0;
        s.shiftOffset = c.GetScaleValue();
        s.shiftArmed = true;
    }
}

// Relocation by size: the item at the size's offset on the same page.
void ItemChain::Relocate(int32_t scale, bool wantModifier) {
    const int32_t p = g_itemTable.FindPosition(id, -1, -1);
    if (p < 0 || p % 4000 + scale < 0 || p % 4000 + scale > 3999)
        return;
    const int32_t other = g_itemTable.GetItemAtPosition(p + scale);
    if (other < 0 || !g_itemTable.IsUsed(other))
        return;
    CSaleItem candidate;
    g_itemTable.GetItem(other, candidate);
    if (wantModifier ? candidate.IsModifier() : candidate.IsRemark()) {
        id = other;
        c = candidate;
    }
}

// A modifier takes the size of line A, a remark that of line B; a
// modifier of a sent line is refused.
bool ItemChain::RelocateBySize() {
    if (c.IsModifier()) {
        if (selected >= 0 && doc.GetSentQuantity(seat, selected) != 0.0f) {
            NotAvailable();
            return false;
        }
        if (c.HasPopups() || g_settings.IsOption565Clear())
            Relocate(a.GetScaleValue(), true);
    } else if (c.IsRemark() && lineB >= 0 && g_settings.GetValue170() != 0) {
        Relocate(b.GetScaleValue(), false);
    }
    return true;
}

// The item becomes the next seat's pending item.
int32_t ItemChain::CarryToNextSeat() {
    area.pendingItem = static_cast<int16_t>(id + 1);
    area.pendingQuantity = q;
    area.pendingForced = forced ? 1 : 0;
    area.pendingPrice = forcedPrice;
    area.pendingLevel = in.levelByte;
    return OrderScreenResult::Seat(ClampInt(0, seat + 1, COrderDocument::kBlocks - 1)).Code();
}

void ItemChain::UpdateNextSeatRule() {
    if (c.IsRegular() && doc.IsExistingTableOrder() &&
        g_employeeTable.HasRight98(CEmployeeTable::kCurrent))
        s.nextSeatRule = true;
    else if (c.IsModifier() || c.IsRemark() || c.IsMessage() || c.IsMiscMessage() || c.IsTare())
        s.nextSeatRule = false;
}

// The remark answers already under the selected line.
void ItemChain::FindExistingRemarks() {
    if (selected < 0)
        return;
    for (int32_t l = selected + 1; l < kLines; ++l) {
        if (!doc.HasQuantity(seat, l))
            continue;
        if (!doc.IsLineFlag32(seat, l) && !doc.IsLineFlag64(seat, l))
            break;
        const int32_t index = d.GetLineName(seat, l);
        if (doc.IsLineFlag32(seat, l) && !doc.IsLineFlag64(seat, l) && index <= 4)
            existingRemark[index] = d.GetLineItem(seat, l);
    }
}

// A modifier with popups needs one of line A's popups; the choices A holds
// of its first popup are offered as the initial answer.
bool ItemChain::ModifierPopupChoices(int16_t (&initial)[10], bool& hasInitial) {
    bool matches = false;
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 2; ++j)
            if (c.GetPopup(i) != 0 && std::abs(c.GetPopup(i)) == std::abs(a.GetPopup(j)))
                matches = true;
    if (!matches) {
        NotAvailable();
        return false;
    }
    const int32_t number = std::abs(c.GetPopup(0)) - 1;
    int32_t n = 0;
    for (int32_t l = lineA + 1; l < kLines && n < 10; ++l) {
        if (!doc.HasQuantity(seat, l))
            continue;
        if (!doc.IsLineFlag32(seat, l) && !doc.IsLineFlag64(seat, l))
            break;
        if (doc.IsLineFlag64(seat, l) && d.GetLineName(seat, l) == number) {
            initial[n++] = static_cast<int16_t>(d.GetLineItem(seat, l));
            hasInitial = true;
        }
    }
    return true;
}

// The item's popups, each answered beforehand or on the choice screen.
bool ItemChain::AskPopups() {
    int16_t initial[10] = {};
    bool hasInitial = false;
    if (c.IsModifier() && c.HasPopups() && !ModifierPopupChoices(initial, hasInitial))
        return false;
    const int32_t count = c.IsModifier() ? 1 : 2;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t value = c.GetPopup(i);
        if (value == 0 || c.IsPopupNegative(i))
            continue;
        const int32_t number = std::abs(value) - 1;
        answers.popupNumber[i] = number;
        if (area.popupPreAnswered[i] != 0) {
            std::memcpy(answers.popupCodes[i], area.popupPreAnswers[i],
                        sizeof answers.popupCodes[i]);
        } else {
            DimScreen();
            CButton menuKey(61, 268, 119, 292, GetUiColor(kUiOrderKeyFill), kResMenu,
                            GetUiColor(kUiOrderKeyInk), nullptr, 0);
            CButton exitKey(177, 268, 236, 292, GetUiColor(kUiExitFill), kResExit,
                            GetUiColor(kUiExitInk), nullptr, 0);
            menuKey.SetNoRestore(1);
            exitKey.SetNoRestore(1);
            menuKey.Draw();
            exitKey.Draw();
            CPanel* extra[2] = {&menuKey, &exitKey};
            const Rect& zone = s.popupZone;
            const double w = zone.right - zone.left;
            const double h = zone.bottom - zone.top;
            float scale = static_cast<float>(std::min(w / 233.0, h / 239.0));
            if (scale < 0.1f)
                scale = 0.1f;
            const int32_t rect[4] = {zone.left, zone.top, zone.right, zone.bottom};
            if (g_popupTable.ShowChoiceScreen(rect, number, answers.popupCodes[i], extra, 2,
                                              s.window.get(), scale,
                                              hasInitial ? initial : nullptr) == 0)
                return false;
        }
        answers.popupAnswered[i] = true;
        answers.order[answers.orderCount++] = i;
    }
    return true;
}

// A modifier without popups answers the negative pages of line A that are
// its own pages; it needs one.
bool ItemChain::MatchModifierPages() {
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t k = 0; k < 5; ++k)
            if (c.GetRemarkPage(r) != 0 && a.IsRemarkPageNegative(k) &&
                c.GetRemarkPage(r) == -a.GetRemarkPage(k)) {
                matchedPages[k] = true;
                anyMatched = true;
            }
    if (!anyMatched) {
        NotAvailable();
        return false;
    }
    return true;
}

// The item's remark pages, each answered beforehand or on its page.
bool ItemChain::AskRemarks() {
    if (c.IsModifier() && !c.HasPopups() && !MatchModifierPages())
        return false;
    bool zoneDrawn = false;
    for (int32_t r = 0; r < 5; ++r) {
        const int32_t value = c.GetRemarkPage(r);
        if (value == 0 || c.IsRemarkPageNegative(r))
            continue;
        int32_t chosen;
        if (area.remarkPreAnswered[r] != 0) {
            chosen = area.remarkPreAnswers[r];
        } else {
            chosen = AskRemarkPage(s, value, zoneDrawn);
            if (chosen == -2) {
                NotAvailable();
                return false;
            }
            if (chosen < 0)
                return false;
        }
        answers.remark[r] = chosen;
        answers.order[answers.orderCount++] = 10 + r;
    }
    return true;
}

// The popups and the remark pages are asked, in the order the settings
// give.
bool ItemChain::AskAnswers() {
    if (c.IsPlainModifier() || !c.IsMainGroupType())
        return true;
    const bool popupsFirst = !g_settings.IsOption154Clear();
    if (popupsFirst)
        return AskPopups() && AskRemarks();
    return AskRemarks() && AskPopups();
}

// A plain modifier takes a negative page of A: the one that holds it
// already, else a free one.
bool ItemChain::TakeNegativePage() {
    if (!c.IsPlainModifier())
        return true;
    int32_t target = -1;
    for (int32_t pass = 0; pass < 2 && target < 0; ++pass)
        for (int32_t k = 0; k < 5; ++k) {
            if (!a.IsRemarkPageNegative(k))
                continue;
            const int32_t index = -a.GetRemarkPage(k) - 1;
            if (g_itemTable.FindPosition(id, index / 100, index % 100) < 0)
                continue;
            if ((pass == 0 && existingRemark[k] == id) || (pass == 1 && existingRemark[k] < 0)) {
                target = k;
                break;
            }
        }
    if (target < 0) {
        NotAvailable();
        return false;
    }
    answers.remark[target] = id;
    matchedPages[target] = true;
    anyMatched = true;
    return true;
}

// The recipe of the item being added, when the recipe key armed it.
bool ItemChain::ShowRecipe() {
    if (!s.recipeMode)
        return true;
    s.recipeMode = false;
    RecipeRequestRecord request;
    request.SetItem(static_cast<uint16_t>(id));
    int32_t entry = 0;
    for (int32_t i = 0; i < 2; ++i)
        for (int16_t code : answers.popupCodes[i])
            if (code != 0 && answers.popupAnswered[i])
                request.SetEntry(entry++, static_cast<uint16_t>(code), 3,
                                 static_cast<uint8_t>(answers.popupNumber[i]));
    for (int32_t r : answers.remark)
        if (r >= 0)
            request.SetEntry(entry++, static_cast<uint16_t>(r), 1, 0);
    CRecipe recipe;
    return recipe.ShowScreen(request, g_priceModeTable.GetCurrentMode(), 1, -1) != 0;
}

// The price: the item's at the price level and mode, a forced batch's or
// the time interval's.
void ItemChain::FindPrice() {
    mode = g_priceModeTable.GetCurrentMode();
    price = c.GetPrice(s.priceLevel, mode);
    if (g_forcedPriceBatchTable.IsItemForcedNow(id) != 0) {
        price = g_forcedPriceBatchTable.GetForcedPrice();
        fixed = true;
        forcedBatch = true;
    } else if (c.GetTimeIntervals(mode) != -1) {
        price = c.GetTimePrice(mode);
        fixed = true;
    }
}

// Misc items, messages and discounts need the employee's right.
bool ItemChain::HasPermission() {
    const int32_t permission = RequiredPermission(c);
    if (permission != 0 &&
        g_employeeTable.CheckPermission(permission, CEmployeeTable::kCurrent, nullptr) == 0) {
        NotAvailable();
        return false;
    }
    return true;
}

// A message line: its text is typed and becomes one of the order's names.
bool ItemChain::AskMessage() {
    if (!c.IsMessage() && !c.IsMiscMessage())
        return true;
    if (d.GetNameCount() >= OrderDataRecord::kNames) {
        NotAvailable();
        return false;
    }
    CTextEntryBox box(kResMessage);
    box.SetMaxLength(c.IsDoubleWidth() || g_settings.IsOption192() ? 11 : 19);
    if (box.Run() != 13)
        return false;
    textIndex = d.GetNameCount();
    doc.AddName(box.GetText());
    return true;
}

// Misc prices: the forced price, or one typed or picked among the item's.
bool ItemChain::AskMiscPrice() {
    if (!c.IsMiscItem() && !c.IsMiscMessage())
        return true;
    if (forced && !c.IsNegativeMisc()) {
        price = forcedPrice;
        fixed = true;
        return true;
    }
    CKeypadBox box(kResUnitPrice, "");
    box.SetMoneyMode(7);
    double offered[4] = {};
    int32_t offeredCount = 0;
    if (g_settings.IsOption452())
        for (int32_t m = 0; m < 4; ++m) {
            const double p = c.GetPrice(s.priceLevel, m);
            bool seen = p == 0;
            for (int32_t k = 0; k < offeredCount; ++k)
                seen = seen || offered[k] == p;
            if (seen)
                continue;
            offered[offeredCount] = p;
            box.AddButton(FormatMoney(p, 0, 255), 100 + offeredCount, 0, -1);
            ++offeredCount;
        }
    const int32_t r = box.Run();
    if (r == 13) {
        price = ParseTyped(box.GetText());
        if (c.IsNegativeMisc())
            price = -price;
    } else if (r >= 100 && r < 100 + offeredCount) {
        price = offered[r - 100];
    } else {
        return false;
    }
    fixed = true;
    return true;
}

// What a discount takes its part of: the bill's discountable amount less
// the included taxes the discount is not taxed by, or the selected line's
// gross amount for a discount item.
double ItemChain::DiscountBase() const {
    if (!c.IsDiscount())
        return s.selectedGross;
    CBill& bill = doc.GetBuiltBill();
    double base = bill.GetDiscountableAmount();
    for (int32_t t = 0; t < 5; ++t)
        if (!c.IsTaxedBy(t, 0) && g_taxTable.IsFlag02Set(t))
            base -= bill.GetTaxAmount(t);
    return base;
}

// Discounts: of the selected line, by the item's percent, the forced price
// or a percent or amount typed.
bool ItemChain::AskDiscount() {
    if (!c.IsDiscount() && !c.IsDiscountItem())
        return true;
    if (selected < 0) {
        NotAvailable();
        return false;
    }
    CSaleItem onLine;
    const int32_t lineItem = d.GetLineItem(seat, selected);
    if (!g_itemTable.IsUsed(lineItem)) {
        NotAvailable();
        return false;
    }
    g_itemTable.GetItem(lineItem, onLine);
    if (c.IsDiscountItem() && (onLine.IsDiscount() || onLine.IsDiscountItem())) {
        NotAvailable();
        return false;
    }
    const double base = DiscountBase();
    const int32_t percent = c.GetScaleValue();
    if (percent != 0) {
        price = -base * percent / 100.0;
    } else if (forced) {
        price = -forcedPrice;
    } else {
        CKeypadBox box(kResDiscount, "");
        box.SetAmountMode(6, 2);
        box.AddButton("%", 1, 0, -1);
        box.AddButton("$", 2, 0, -1);
        const int32_t r = box.Run();
        const double value = ParseTyped(box.GetText());
        if ((r != 13 && r != 1 && r != 2) || value == 0)
            return false;
        price = r == 1 ? -base * value / 100.0 : -value;
    }
    fixed = true;
    price = LimitDiscount(price, base);
    return true;
}

// The quantity, typed for an item that asks it.
bool ItemChain::AskQuantity() {
    if (!c.AsksQuantity() || c.IsRemarkByQuantity())
        return true;
    CKeypadBox box(kResQuantity720, "");
    if (c.IsDecimalQuantity())
        box.SetAmountMode(6, 2);
    else
        box.SetNumericMode(4);
    if (box.Run() != 13)
        return false;
    q = static_cast<float>(ParseTyped(box.GetText()));
    return true;
}

// Weights: a tare sets the tare of the next weighing, a scale item is
// weighed (at a typed unit price when it has none).
bool ItemChain::ReadWeight() {
    if (c.IsTare()) {
        if (c.AsksQuantity()) {
            double weight = g_commerceSetup.ReadScaleWeight(0, c.GetName(), price, 1, 0, 0);
            if (weight < 0)
                weight = 0;
            area.tareGrams = static_cast<int32_t>(std::lround(weight * 1000));
        } else {
            area.tareGrams = c.GetScaleValue();
        }
    } else if (c.IsScaleItem()) {
        if (price == 0) {
            CKeypadBox box(kResUnitPrice, "");
            box.SetMoneyMode(7);
            if (box.Run() != 13)
                return false;
            price = ParseTyped(box.GetText());
            fixed = true;
        }
        const int32_t tare = c.GetScaleValue() != 0 ? c.GetScaleValue() : area.tareGrams;
        double weight = g_commerceSetup.ReadScaleWeight(tare, c.GetName(), price, 1, 0, 0);
        if (weight < 0)
            weight = 0;
        q = static_cast<float>(weight);
    }
    return true;
}

// The answers of a modifier go to the main line A. False when the main
// line was left as it was.
bool ItemChain::AnswerMainLine() {
    const int32_t main = lineA;
    // The attached lines right below the main line.
    int32_t lastAttached = main;
    int32_t lastRemark = -1;
    for (int32_t l = main + 1; l < kLines; ++l) {
        if (!doc.HasQuantity(seat, l) || (!doc.IsLineFlag32(seat, l) && !doc.IsLineFlag64(seat, l)))
            break;
        lastAttached = l;
        if (doc.IsLineFlag32(seat, l) && !doc.IsLineFlag64(seat, l))
            lastRemark = l;
    }
    if (anyMatched && !PlacePageAnswer(main, lastAttached, lastRemark))
        return false;
    for (int32_t i = 0; i < 2; ++i)
        if (answers.popupAnswered[i])
            PlacePopupAnswers(main, i);
    doc.LogLineGroupVoid(d.GetLineQuantity(seat, main), seat, main, 0);
    return true;
}

// Page answers: the answer already on one of the matched pages is taken off
// (pressing the modifier again), else it goes on the first matched page
// while one is free. False when refused.
bool ItemChain::PlacePageAnswer(int32_t main, int32_t lastAttached, int32_t lastRemark) {
    int32_t answerItem = -1;
    for (int32_t r = 0; r < 5; ++r)
        if (answers.remark[r] >= 0 && answerItem < 0)
            answerItem = answers.remark[r];
    bool handled[5] = {};
    for (int32_t k = 0; k < 5; ++k)
        handled[k] = matchedPages[k];
    if (answerItem < 0)
        return true;
    int32_t found = -1;
    int32_t others = 0;
    int32_t pagesHandled = 0;
    for (int32_t k = 0; k < 5; ++k)
        pagesHandled += handled[k] ? 1 : 0;
    for (int32_t l = main + 1; l <= lastAttached; ++l) {
        if (!doc.IsLineFlag32(seat, l) || doc.IsLineFlag64(seat, l))
            continue;
        const int32_t index = d.GetLineName(seat, l);
        if (index > 4 || !handled[index])
            continue;
        if (d.GetLineItem(seat, l) == answerItem && found < 0)
            found = l;
        else if (d.GetLineItem(seat, l) != answerItem)
            ++others;
    }
    if (found >= 0) {
        // Pressing the modifier again takes it off, while unsent.
        if (doc.GetSentQuantity(seat, found) != 0.0f) {
            NotAvailable();
            return false;
        }
        int32_t removed = 0;
        doc.DeleteLine(seat, found, 1, &removed);
    } else if (others < pagesHandled) {
        int32_t page = 0;
        for (int32_t k = 0; k < 5; ++k)
            if (handled[k]) {
                page = k;
                break;
            }
        if (doc.GetLineCount(seat) >= kLines) {
            ShowMessageRes(kResMaximumAllowed200, -1);
            return false;
        }
        const int32_t at = (lastRemark >= 0 ? lastRemark : main) + 1;
        if (doc.InsertLineGap(seat, at, 1) == 0) {
            NotAvailable();
            return false;
        }
        d.SetLineQuantity(seat, at, 1.0f);
        d.SetLineItem(seat, at, static_cast<uint16_t>(answerItem));
        d.SetLineName(seat, at, static_cast<uint8_t>(page));
        d.SetLineFlags(seat, at, 0x20);
        d.SetLinePrice(seat, at, 0.0f);
        doc.SetLineCount(seat, doc.GetLineCount(seat) + 1);
    }
    return true;
}

// Popup answers: the main line's choices of popup i give way to the new
// ones, unless they were sent.
void ItemChain::PlacePopupAnswers(int32_t main, int32_t i) {
    const int32_t number = answers.popupNumber[i];
    int32_t first = -1;
    int32_t last = -1;
    int32_t end = main;
    for (int32_t l = main + 1; l < kLines; ++l) {
        if (!doc.HasQuantity(seat, l) || (!doc.IsLineFlag32(seat, l) && !doc.IsLineFlag64(seat, l)))
            break;
        end = l;
        if (doc.IsLineFlag64(seat, l) && d.GetLineName(seat, l) == number) {
            if (first < 0)
                first = l;
            last = l;
        }
    }
    const int32_t at = first >= 0 ? first : end + 1;
    if (doc.GetSentQuantity(seat, at) != 0.0f) {
        NotAvailable();
        return;
    }
    if (first >= 0)
        for (int32_t l = last; l >= first; --l) {
            int32_t removed = 0;
            doc.DeleteLine(seat, l, 1, &removed);
        }
    int32_t n = 0;
    for (int16_t code : answers.popupCodes[i])
        n += code != 0 ? 1 : 0;
    if (doc.InsertLineGap(seat, at, n) == 0) {
        NotAvailable();
        return;
    }
    int32_t k = 0;
    for (int16_t code : answers.popupCodes[i]) {
        if (code == 0)
            continue;
        d.SetLineQuantity(seat, at + k, 1.0f);
        d.SetLineItem(seat, at + k, static_cast<uint16_t>(code));
        d.SetLineName(seat, at + k, static_cast<uint8_t>(number));
        d.SetLineFlags(seat, at + k, 0x60);
        d.SetLinePrice(seat, at + k, 0.0f);
        ++k;
    }
    doc.SetLineCount(seat, doc.GetLineCount(seat) + n);
}

// An override or a forced price, set before the merge, which a fixed
// price forbids.
void ItemChain::TakeSetPrice() {
    if (s.overrideArmed && s.overridePrice < 100000.0) {
        price = s.overridePrice;
        fixed = true;
    }
    s.overrideArmed = false;
    if (forced && !c.IsMiscItem() && !c.IsMiscMessage() && !c.IsDiscount() && !c.IsDiscountItem()) {
        price = forcedPrice;
        fixed = true;
    }
}

// Merging into an existing line: the first equal plain line of the seat,
// looked for from the selected line for a queued item; -1 for none.
int32_t ItemChain::FindMergeLine(int32_t packed, bool percentDiscount) const {
    if (!itemMerge || !MayMergeItem(c, s.priceLevel, in.levelByte, percentDiscount, fixed))
        return -1;
    const int32_t start = in.queued && selected >= 0 ? selected : 0;
    for (int32_t k = 0; k < kLines; ++k) {
        const int32_t l = (start + k) % kLines;
        if (!doc.HasQuantity(seat, l) || d.GetLineItem(seat, l) != id ||
            d.GetLinePacked(seat, l) != packed)
            continue;
        if (doc.IsLineFlag1(seat, l) != (area.comboLineFlag != 0))
            continue;
        if ((d.GetLineFlags(seat, l) & (16 | 32 | 64 | 128)) != 0)
            continue;
        return l;
    }
    return -1;
}

// A remark by quantity follows its main line's quantity.
void ItemChain::FollowMainQuantity() {
    if (!c.IsRemarkByQuantity())
        return;
    for (int32_t l = doc.GetLineCount(seat) - 1; l >= 0; --l) {
        if (!doc.HasQuantity(seat, l) || doc.IsLineFlag32(seat, l) || doc.IsLineFlag64(seat, l))
            continue;
        CSaleItem above;
        g_itemTable.GetItem(d.GetLineItem(seat, l), above);
        if (above.IsRemark() || above.IsMessage() || above.IsMiscMessage())
            continue;
        q = d.GetLineQuantity(seat, l);
        break;
    }
}

// A new main line with its answer lines, inserted after the selected line's
// rows in insert mode, else appended; the line written.
int32_t ItemChain::WriteNewLine(int32_t packed, bool percentDiscount, int32_t answerLines) {
    int32_t line = doc.GetLineCount(seat);
    bool inserted = false;
    if (s.insertMode && selected >= 0) {
        int32_t at = selected + 1;
        while (at < kLines && doc.HasQuantity(seat, at) &&
               (doc.IsLineFlag32(seat, at) || doc.IsLineFlag64(seat, at)))
            ++at;
        if (at < doc.GetLineCount(seat) && doc.InsertLineGap(seat, at, 1 + answerLines) != 0) {
            line = at;
            inserted = true;
        }
    }
    uint8_t flags = area.comboLineFlag != 0 ? 1 : 0;
    if (forcedBatch)
        flags |= kFlagForcedBatch;
    double linePrice = price;
    if (fixed)
        flags |= OrderLineBlock::kFlagOwnPrice;
    else if (percentDiscount)
        linePrice = s.discountPercent;
    else
        linePrice = 0;
    d.SetLineItem(seat, line, static_cast<uint16_t>(id));
    d.SetLineQuantity(seat, line, q);
    d.SetLinePacked(seat, line, static_cast<uint8_t>(packed));
    d.SetLineFlags(seat, line, flags);
    d.SetLinePrice(seat, line, static_cast<float>(linePrice));
    d.SetLineName(seat, line, static_cast<uint8_t>(textIndex));
    WriteAnswerLines(line + 1, packed);
    if (!inserted || line >= doc.GetLineCount(seat))
        doc.SetLineCount(seat, line + 1 + answerLines);
    else
        doc.SetLineCount(seat, doc.GetLineCount(seat) + 1 + answerLines);
    return line;
}

// The answers under a new main line from line k on, in the order they were
// asked: popup choices, then remarks, each with the main line's quantity.
void ItemChain::WriteAnswerLines(int32_t k, int32_t packed) {
    for (int32_t o = 0; o < answers.orderCount; ++o) {
        const int32_t which = answers.order[o];
        if (which < 10) {
            for (int16_t code : answers.popupCodes[which]) {
                if (code == 0)
                    continue;
                d.SetLineItem(seat, k, static_cast<uint16_t>(code));
                d.SetLineQuantity(seat, k, q);
                d.SetLinePacked(seat, k, static_cast<uint8_t>(packed));
                d.SetLineFlags(seat, k, 0x60);
                d.SetLinePrice(seat, k, 0.0f);
                d.SetLineName(seat, k, static_cast<uint8_t>(answers.popupNumber[which]));
                ++k;
            }
        } else {
            const int32_t r = which - 10;
            d.SetLineItem(seat, k, static_cast<uint16_t>(answers.remark[r]));
            d.SetLineQuantity(seat, k, q);
            d.SetLinePacked(seat, k, static_cast<uint8_t>(packed));
            d.SetLineFlags(seat, k, 0x20);
            d.SetLinePrice(seat, k, 0.0f);
            d.SetLineName(seat, k, static_cast<uint8_t>(r));
            ++k;
        }
    }
}

// Select the written line.
void ItemChain::SelectWrittenLine(int32_t line) {
    int32_t n = -1;
    for (int32_t l = 0; l <= line; ++l)
        if (doc.HasQuantity(seat, l) && !doc.IsLineFlag32(seat, l) && !doc.IsLineFlag64(seat, l))
            ++n;
    s.selectedLine = n;
}

// Authorization slips (the slip takes the quantity, then the unit price).
void ItemChain::PrintSlips() {
    const int16_t owner = static_cast<int16_t>(doc.GetOwnerEmployee());
    if (c.IsTwoForOne())
        g_discountTable.PrintAuthorizationForm(doc.GetServiceKind(1), doc.GetTableNumber(), q,
                                               owner, -2, id, price, nullptr, nullptr);
    else if (s.discountArmed)
        g_discountTable.PrintAuthorizationForm(doc.GetServiceKind(1), doc.GetTableNumber(), q,
                                               owner, -1, id, price, nullptr, s.discountText);
}

// The item's main line: added to an equal line or written new with its
// answers. False when nothing was written.
bool ItemChain::AddMainLine() {
    // The new main line's packed byte.
    const int32_t course = c.HasByte119() ? c.GetByte119() - 1 : doc.GetServiceNumber();
    const bool percentDiscount = s.discountArmed && !s.overrideArmed;
    const int32_t packed = PackedByte(c, mode, course, percentDiscount, in.levelByte);
    TakeSetPrice();
    const int32_t mergeLine = FindMergeLine(packed, percentDiscount);
    FollowMainQuantity();
    // A new line with its answers must fit in the seat.
    const int32_t answerLines = answers.CountLines();
    if (mergeLine < 0 && doc.GetLineCount(seat) + 1 + answerLines > kLines) {
        ShowMessageRes(kResMaximumAllowed200, -1);
        return false;
    }
    // The countdown is consumed and the combo's components are queued.
    if (c.GetCountdown() > 0)
        g_countdownTable.SubtractConsumed(c.GetCountdown() - 1,
                                          static_cast<int32_t>(doc.IsQuickServiceMode6() ? q : -q));
    if (c.HasByte121())
        doc.QueueComboComponents(c.GetByte121() - 1, q, itemMerge ? 1 : 0, 0, 0);

    // Writing the line.
    int32_t line;
    float before = 0.0f;
    if (mergeLine >= 0) {
        line = mergeLine;
        before = d.GetLineQuantity(seat, line);
        d.SetLineQuantity(seat, line, before + q);
    } else {
        if (in.queued && q < 0)
            return false;
        line = WriteNewLine(packed, percentDiscount, answerLines);
    }
    SelectWrittenLine(line);
    PrintSlips();
    // The line's group quantity and the units given back.
    const float now = d.GetLineQuantity(seat, line);
    doc.LogLineGroupVoid(now, seat, line, 0);
    if (mergeLine >= 0 && now < before) {
        const int32_t lineMode = doc.GetLinePriceMode(seat, line);
        const double unit = doc.IsLineFlag16(seat, line) ? doc.GetLinePrice(seat, line)
                                                         : c.GetPrice(s.priceLevel, lineMode);
        doc.LogLineReduction(seat, line, id, lineMode, before, now, unit);
    }
    // The discount is disarmed unless it is kept, and the order's highest
    // course rises to this item's.
    if (!s.discountKeep)
        s.discountArmed = false;
    if (d.GetHighestServiceNumber() < course)
        d.SetHighestServiceNumber(static_cast<int8_t>(course));
    return true;
}

} // namespace

int32_t COrderScreen::AddItem(const OrderItemToAdd& in) {
    OrderScreenArea& area = doc.ScreenArea();
    auto clearPreAnswers = [&area] {
        for (auto& row : area.popupPreAnswers)
            for (auto& code : row)
                code = 0;
        for (auto& r : area.remarkPreAnswers)
            r = 0;
        area.popupPreAnswered[0] = area.popupPreAnswered[1] = 0;
        for (auto& r : area.remarkPreAnswered)
            r = 0;
    };
    if (!mayOrder) {
        ShowMessageRes(kResCannotOrder, -1);
        clearPreAnswers();
        return 0;
    }
    const bool quickType =
        doc.IsQuickService() || doc.IsQuickServiceMode5() || doc.IsQuickServiceMode6();
    if (doc.GetLineCount(seat) >= kLines && (!quickType || seat >= 4)) {
        ShowMessageRes(kResMaximumAllowed200, -1);
        clearPreAnswers();
        return 0;
    }
    combosSkipped = false;

    bool passed = false;
    CSaleItem c;
    const int32_t result = AddChain(in, c, passed);
    if (passed) {
        if (!in.queued && !c.IsShiftItem() && doc.GetTopKeep() == 0)
            doc.PopPage();
        const int32_t next = c.GetNextScreen();
        if (next > 0) {
            const int32_t index = next - 1;
            const int32_t menu = index / 100;
            if (menu >= 0 && menu < 16 && g_menuPageTables[menu] != nullptr &&
                g_menuPageTables[menu]->IsUsed(index % 100)) {
                const int32_t keep =
                    g_employeeTable.HasRight99(CEmployeeTable::kCurrent)
                        ? (g_menuPageTables[menu]->IsByte26Set(index % 100) ? 1 : 0)
                        : 1;
                doc.PushPage(10000 + index, keep, 0);
            }
        }
        doc.SendToKitchenScreen();
    }
    clearPreAnswers();
    return result;
}

int32_t COrderScreen::AddChain(const OrderItemToAdd& in, CSaleItem& c, bool& passed) {
    ItemChain chain(*this, in, c);
    if (!chain.Load())
        return 0;
    chain.FollowShift();
    // A shift item only arms the shift.
    if (c.IsShiftItem()) {
        passed = true;
        chain.ArmShift();
        return 0;
    }
    // A modifier needs a main line to modify, and only the kinds of item an
    // order takes go on.
    if (c.IsModifier() && chain.lineA < 0) {
        NotAvailable();
        return 0;
    }
    if (!IsAcceptedKind(c))
        return 0;
    passed = true;
    quantity = 1.0f;
    // An item of no type adds nothing itself, only its combo's components.
    if (c.IsNoneType()) {
        if (c.HasByte121())
            doc.QueueComboComponents(c.GetByte121() - 1, 1.0f, chain.itemMerge ? 1 : 0, 0, 0);
        return 0;
    }
    if (!chain.RelocateBySize())
        return 0;
    // An included item past its seat's allowance, or an item not available
    // in that quantity, is refused.
    if (doc.CheckIncludedItem(chain.id, seat, chain.q) == 0 ||
        doc.CheckItemAvailable(chain.id, chain.q) == 0)
        return 0;
    // A full seat, or the next-seat rule, sends the item to the next seat.
    if (nextSeatRule || doc.GetLineCount(seat) >= kLines)
        return chain.CarryToNextSeat();
    chain.UpdateNextSeatRule();
    chain.FindExistingRemarks();
    if (!chain.AskAnswers() || !chain.TakeNegativePage() || !chain.ShowRecipe())
        return 0;
    chain.FindPrice();
    if (!chain.HasPermission() || !chain.AskMessage() || !chain.AskMiscPrice() ||
        !chain.AskDiscount() || !chain.AskQuantity() || !chain.ReadWeight())
        return 0;
    // A zero quantity adds nothing.
    if (chain.q == 0.0f)
        return 0;
    if (c.IsModifier() ? chain.AnswerMainLine() : chain.AddMainLine())
        FinishItem(c);
    return 0;
}

void COrderScreen::FinishItem(const CSaleItem& c) {
    OrderScreenArea& area = doc.ScreenArea();
    rescroll = true;
    doc.MarkBillChanged(seat, 1);
    doc.MarkBlockUsed(seat);
    area.comboLineFlag = 0;
    if (!c.IsTare())
        area.tareGrams = 0;
}
