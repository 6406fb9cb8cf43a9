// The checks of an item before the order screen adds it: messages and
// included items within what the seat allows, and whether the item may be
// sold now (availability, day, countdown, division).
#include "order/OrderDocument.h"

#include "base/Numbers.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/MenuNameTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "display/MessageBox.h"
#include "resources/StringIds.h"

#include <cmath>

namespace {

// Decides whether an item may join the order, in two separate checks that PressMore runs one after
// the other, included items first. That check adds up an allowance per menu and page from the
// seat's main lines, takes off what its included lines already use and compares the rest with the
// request. The other tests the item against the catalogue tables. Both return 1 to go on and 0 to
// stop, and neither changes a line.
constexpr int32_t kPages = 100;

bool AllowsIncluded(const CSaleItem& item) {
    const int32_t type = item.GetType();
    return type == kItemTypeRegular || type == kItemTypeCustomerCounter || type == kItemTypeScale;
}

} // namespace

int32_t COrderDocument::CheckIncludedItem(int32_t itemId, int32_t seat, float quantity) {
    CSaleItem item;
    g_itemTable.GetItem(itemId, item);
    if (!item.IsLoaded())
        return 0;
    // A message needs a free entry among the order's names, so it is refused once kNames are in
    // use.
    if ((item.IsMessage() || item.IsMiscMessage()) &&
        Live().GetNameCount() >= OrderDataRecord::kNames) {
        ShowMessageRes(kResNotAvailable, -1);
        return 0;
    }
    // Items that are not included ones, and reductions, need no allowance.
    if (!item.IsIncludedItem() || quantity < 0.0f)
        return 1;

    // What the seat's main items allow, by menu and page.
    const int32_t b = Block(seat);
    float allowance[CMenuNameTable::kCount][kPages] = {};
    const int32_t menuCount = g_settings.GetMenuCount();
    CSaleItem line;
    for (int32_t l = 0; l < kLines; ++l) {
        if (!HasQuantity(b, l))
            continue;
        g_itemTable.GetItem(Live().GetLineItem(b, l), line);
        if (!line.IsLoaded() || !AllowsIncluded(line))
            continue;
        for (int32_t p = 0; p < static_cast<int32_t>(ItemRecord::kRemarkPageCount); ++p) {
            const int32_t entry = line.GetRemarkPage(p);
            if (entry >= 0)
                continue;
            // Negative entries hold a page key as -(key + 1), so that key 0 can be told from entry
            // 0: -306 gives key 305, menu 3, page 5.
            const int32_t key = -entry - 1;
            const int32_t menu = key / 100;
            const int32_t page = key % 100;
            if (menu < 0 || menu >= menuCount || menu >= CMenuNameTable::kCount || page < 0 ||
                page >= kPages)
                continue;
            // Only whole units allow something: a main line of 2.7 adds 2, one of 0.4 adds
            // nothing.
            allowance[menu][page] += std::trunc(Live().GetLineQuantity(b, l));
        }
    }
    // What the included lines already use.
    for (int32_t l = 0; l < kLines; ++l) {
        if (!HasQuantity(b, l))
            continue;
        g_itemTable.GetItem(Live().GetLineItem(b, l), line);
        if (!line.IsLoaded() || !line.IsIncludedItem())
            continue;
        const int32_t position = g_itemTable.FindPosition(Live().GetLineItem(b, l), -1, -1);
        if (position < 0)
            continue;
        // A page spans 40 positions: position 12215 gives key 305, the same menu 3, page 5 that a
        // remark page entry of -306 names.
        const int32_t key = position / 40;
        float& left = allowance[ClampInt(0, key / 100, CMenuNameTable::kCount - 1)][key % 100];
        if (left > 0.0f)
            left -= Live().GetLineQuantity(b, l);
    }
    const int32_t position = g_itemTable.FindPosition(itemId, -1, -1);
    if (position < 0)
        return 0;
    const int32_t key = position / 40;
    const float left = allowance[ClampInt(0, key / 100, CMenuNameTable::kCount - 1)][key % 100];
    // With 2 allowed and 1 used, a request for 1 passes and one for 2 reports the maximum; with
    // nothing left the item is not available.
    if (left > 0.0f && left >= quantity)
        return 1;
    ShowMessageRes(left > 0.0f ? kResOverMaximum : kResNotAvailable, -1);
    return 0;
}

int32_t COrderDocument::CheckItemAvailable(int32_t itemId, float quantity) {
    bool show = true;
    // A quantity of 0 asks silently about one unit: no message is shown, whatever the answer.
    if (quantity == 0.0f) {
        show = false;
        quantity = 1.0f;
    }
    CSaleItem item;
    bool ok = g_itemTable.IsUsed(itemId);
    if (ok) {
        g_itemTable.GetItem(itemId, item);
        ok = item.IsLoaded() && item.TestAvailability(GetPriceLevel()) &&
             item.IsAvailableOnDay(g_priceModeTable.GetModeWeekday(),
                                   g_priceModeTable.GetCurrentMode());
    }
    // The item holds its countdown number plus one, 0 meaning none. With 3 remaining, a request
    // for 4 is refused; the alarm compares the stock before this sale. Mode 6 skips both, as
    // PressMore adds units back there.
    if (ok && item.GetCountdown() > 0) {
        const int32_t countdown = item.GetCountdown() - 1;
        const int32_t remaining = g_countdownTable.GetQuantity(countdown, 1);
        if (remaining - quantity < 0.0f && !IsQuickServiceMode6())
            ok = false;
        else if (remaining < g_countdownTable.GetAlarmLevel(countdown) && !IsQuickServiceMode6() &&
                 show)
            ShowMessageRes(kResCountdownAlarm, -1);
    }
    if (ok)
        ok = g_divisionTable.IsByte25Set(item.GetDivision());
    if (ok)
        return 1;
    if (show)
        ShowMessageRes(kResNotAvailable, 3);
    return 0;
}
