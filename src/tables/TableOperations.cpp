// Operations on the open order around its opening and leaving: numbers from
// the server, the client and his usual items, the delivery time and
// discount questions, visitor members, and the checks before leaving.
#include "tables/TableOperations.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/PriceModeTable.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "display/Colours.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "platform/Clock.h"
#include "resources/StringIds.h"
#include "tables/LineItem.h"
#include "widgets/ScreenWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A fee below this value makes AttachClient give up; the value itself still passes.
constexpr double kFeeCancelled = -999999.0;

// Sends a request without a number of its own and reads a single 16-bit answer. The answer starts
// at -1, so a reply that delivers nothing looks to the caller like a request that could not be
// opened.
int32_t RequestNumber(const char* keyword, int16_t group) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest(keyword, 0, group) == 0)
        return -1;
    int16_t number = -1;
    g_serverLink->ReceiveBlock(&number, sizeof number);
    g_serverLink->CloseRequest();
    return number;
}

} // namespace

int32_t RequestAutoTableNumber(COrderDocument*, int32_t group) {
    return RequestNumber("GETAUTOTABLENUMBER", static_cast<int16_t>(group));
}

int32_t RequestRunningBillNumber() {
    return RequestNumber("GETRUNNINGBILLNUMBER", 0);
}

int32_t RequestNewTable(COrderDocument*, int32_t number, int32_t employee) {
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("NEWTABLE", static_cast<int16_t>(number),
                                  static_cast<int16_t>(employee)) == 0)
        return 0;
    uint8_t status = 0;
    g_serverLink->ReceiveBlock(&status, sizeof status);
    g_serverLink->CloseRequest();
    if (status == 1) {
        ShowMessageRes(kResAlreadyExists, -1);
        return 0;
    }
    return status == 0 ? 1 : 0;
}

// Takes the client held in g_client over into the order. The client number and region are set in
// every case, the fee and usual items only while the snapshot is empty. A result of 0 means no
// client or a cancelled fee, and what was set before that point stays set.
int32_t COrderDocument::AttachClient(int32_t loadItems, int32_t asDelivery) {
    OrderDataRecord& d = Live();
    m_clientNumber = g_client.GetReplyWord1();
    if (asDelivery != 0)
        SetOrderMode3();
    SetRegion(g_client.GetReplyWord2());
    m_clientNumber = g_client.GetReplyWord1();
    if (!IsSnapshotEmpty())
        return 1;
    d.SetOrderState(g_client.GetClientId());
    if (g_client.GetClientId() == -1)
        return 0;
    const double fee = g_client.GetDeliveryFee();
    if (fee < kFeeCancelled)
        return 0;
    // The fee becomes an ordinary line at the end of bill 0. With three lines there it is written
    // at index 3 and the count becomes 4. A zero fee adds no line, and neither does a full bill.
    if (fee != 0.0 && GetLineCount(0) < kLines) {
        const uint8_t flags = OrderLineBlock::kFlagOwnPrice;
        const int32_t line = GetLineCount(0);
        d.SetLineQuantity(0, line, 1.0f);
        d.SetLineItem(0, line, static_cast<uint16_t>(g_deliverySettings.GetFeeItemIndex()));
        d.SetLineName(0, line, 0);
        d.SetLinePacked(0, line, static_cast<uint8_t>(g_priceModeTable.GetCurrentMode()));
        d.SetLineFlags(0, line, static_cast<uint8_t>(d.GetLineFlags(0, line) | flags));
        d.SetLinePrice(0, line, static_cast<float>(fee));
        d.SetBlockUsed(0, 1);
        // Raised once the line is filled in; the index above was taken from the old count.
        SetLineCount(0, line + 1);
    }
    // Comes after the fee, so usual items placed on bill 0 follow the fee line.
    if (loadItems != 0)
        LoadClientItems();
    return 1;
}

// Appends the client's used history lines to the seats they belong to, after whatever is already
// there, and marks each seat it adds to as changed.
int32_t COrderDocument::LoadClientItems() {
    OrderDataRecord& d = Live();
    const bool quick = IsQuickService() || IsQuickServiceMode5() || IsQuickServiceMode6();
    for (int32_t h = 0; h < kLines; ++h) {
        if (g_client.IsHistoryLineUsed(h) == 0)
            continue;
        // The quick service modes put everything on seat 0. Elsewhere the stored seat is forced
        // into 0 to 99, so 120 lands on 99.
        const int32_t seat = quick ? 0 : std::clamp(g_client.GetHistoryByte1404(h), 0, 99);
        const int32_t line = GetLineCount(seat);
        // Skips only this line: later ones may belong to a seat that still has room.
        if (line >= kLines)
            continue;
        // Built up from the three history flags alone, so the new line carries no other flag.
        uint8_t flags = 0;
        if (g_client.TestHistoryFlag1(h) != 0)
            flags |= OrderLineBlock::kFlagOwnPrice;
        if (g_client.TestHistoryFlag2(h) != 0)
            flags |= OrderLineBlock::kFlagModifier;
        if (g_client.TestHistoryFlag4(h) != 0)
            flags |= OrderLineBlock::kFlagPopupChoice;
        d.SetLineQuantity(seat, line, static_cast<float>(g_client.GetHistoryFloat604(h)));
        d.SetLineItem(seat, line, static_cast<uint16_t>(g_client.GetHistoryItem(h)));
        d.SetLineName(seat, line, static_cast<uint8_t>(g_client.GetHistoryByte2404(h)));
        d.SetLinePrice(seat, line, static_cast<float>(g_client.GetHistoryFloat1604(h)));
        d.SetLineFlags(seat, line, flags);
        d.SetBlockUsed(seat, 1);
        // The price mode is the current one, while the price itself comes from the history.
        d.SetLinePacked(seat, line, static_cast<uint8_t>(g_priceModeTable.GetCurrentMode()));
        SetLineCount(seat, line + 1);
        MarkBillChanged(seat, 1);
    }
    return 1;
}

// Sets a requested time from the slowest item of a delivery. It does nothing once an order time
// exists, so a time already set is not overwritten.
void COrderDocument::ApplyDeliveryDelay() {
    if (!IsSnapshotEmpty() || !IsDelivery() || g_deliverySettings.TestDispatchOrderFlags() != 1 ||
        IsDeliveryMode1() || g_deliverySettings.GetByte260() <= 0 || GetOrderTime() != 0)
        return;
    int32_t longest = 0;
    for (int32_t b = 0; b < kBlocks; ++b) {
        for (int32_t l = 0; l < GetLineCount(b); ++l) {
            if (!HasQuantity(b, l) || IsLineFlag64(b, l))
                continue;
            CSaleItem item;
            if (!LoadLineItem(*this, b, l, item))
                continue;
            // Only the largest value counts; the items' times are not added up.
            longest = std::max(longest, item.GetValue275());
        }
    }
    // The setting is a threshold and is not subtracted. With 30 set, a longest time of 45 delays
    // the order by the full 45 minutes, while 30 leaves it alone.
    if (longest <= g_deliverySettings.GetByte260())
        return;
    // The current minute, from the local calendar, then the delay.
    const int32_t now = GetNowSeconds();
    PlatCalendar local{};
    int32_t second = 0;
    // If the conversion fails, second stays 0 and the time is simply not rounded down to the
    // minute.
    if (PlatUtcSecondsToLocal(now, &local))
        second = local.second;
    OrderDataRecord& d = Live();
    // Dropping the seconds starts the delay on a full minute: at 12:10:40 with a longest time of
    // 45, the requested time is 12:55:00.
    d.SetRequestedTime(now - second + longest * 60);
    d.SetOrderFlags(static_cast<uint8_t>(d.GetOrderFlags() | OrderDataRecord::kOrderFlagDelayTime));
}

// Asks only for a delivery with no used bill and no discount requested yet; otherwise it returns 1
// at once. Answer 1 records the request, which keeps the question from coming again. Only answer 2
// gives 0.
int32_t COrderDocument::AskDeliveryDiscount() {
    for (int32_t b = 0; b < kBills; ++b)
        if (IsBillUsed(b, 0))
            return 1;
    OrderScreenArea& screen = ScreenArea();
    if (!IsDelivery() || screen.discountRequested != 0)
        return 1;
    const int32_t answer = g_deliverySettings.AskApplyDiscount();
    if (answer == 2)
        return 0;
    if (answer == 1)
        screen.discountRequested = 1;
    return 1;
}

// Repeats the member lookup until it returns a negative number. Each member accepted can put one
// visitor item in the order's queue.
void COrderDocument::AskVisitorMembers() {
    for (;;) {
        {
            // The inner block destroys this window before the lookup screen runs. Every pass draws
            // the title again, so its count includes the member just added.
            CScreenWindow window(0, 1, 0, 0);
            window.SetUseInnerCoords(0);
            char title[80];
            std::snprintf(title, sizeof title, "%s:%ld", GetResText(kResVisitorMembers),
                          static_cast<long>(m_store->memberEntryCount));
            window.DrawTextCentred(119, 5, 5, GetUiColor(kUiTableOperationsTitleText), title, -1,
                                   0);
        }
        const int32_t member = g_clubMember.RunLookupScreen(0, 0, 0, 0);
        if (member < 0)
            return;
        // A member refused as a duplicate or because the list is full queues no charge, and the
        // lookup opens again.
        if (AddMemberEntry(member, 0) == 0)
            continue;
        const int32_t charge = g_clubMember.GetVisitorItem();
        if (charge == 0)
            continue;
        OrderScreenArea& screen = ScreenArea();
        // An item number of 0 marks a free slot, and the first one found is used.
        for (int32_t q = 0; q < OrderScreenArea::kQueueSlots; ++q) {
            if (screen.queueItem[q] != 0)
                continue;
            screen.queueItem[q] = static_cast<int16_t>(charge);
            screen.queueQuantity[q] = 1.0f;
            screen.queueMerge[q] = 0;
            screen.queueLevel[q] = 0;
            screen.queueFlag[q] = 0;
            if (g_clubMember.HasVisitorPrice() != 0) {
                screen.queueForced[q] = 1;
                screen.queuePrice[q] = g_clubMember.GetVisitorPrice();
            }
            break;
        }
    }
}

// Entries are packed into a byte array, with the member number in the first four bytes and one
// more byte behind it. The number is copied with memcpy because an entry may start at an unaligned
// address. A full list gives 0 silently, a duplicate gives 0 after a message.
int32_t COrderDocument::AddMemberEntry(int32_t member, int32_t byte) {
    Store& s = *m_store;
    if (s.memberEntryCount >= kMemberEntries)
        return 0;
    for (int32_t i = 0; i < s.memberEntryCount; ++i) {
        int32_t number = 0;
        std::memcpy(&number, s.memberEntries + i * kMemberEntrySize, sizeof number);
        if (number == member && s.memberEntries[i * kMemberEntrySize + 4] == byte) {
            ShowMessageRes(kResAlreadyAssigned, -1);
            return 0;
        }
    }
    uint8_t* entry = s.memberEntries + s.memberEntryCount * kMemberEntrySize;
    std::memcpy(entry, &member, sizeof member);
    entry[4] = 0;
    ++s.memberEntryCount;
    return 1;
}

int32_t COrderDocument::SendMemberAssignment(int32_t employee, int32_t invoice) {
    Store& s = *m_store;
    if (s.memberEntryCount < 1 || s.memberEntryCount > kMemberEntries)
        return 0;
    if (g_serverLink != nullptr &&
        g_serverLink->OpenRequest("AFFECTATIONMEMBRE", static_cast<int16_t>(employee), 0) != 0) {
        const int32_t count = s.memberEntryCount;
        // The count goes first, then the invoice, then exactly that many entries, so the count
        // tells how long the last block is.
        g_serverLink->SendBlock(&count, sizeof count);
        g_serverLink->SendBlock(&invoice, sizeof invoice);
        g_serverLink->SendBlock(s.memberEntries, count * kMemberEntrySize);
        g_serverLink->CloseRequest();
    }
    s.memberEntryCount = 0;
    return 1;
}

// Returns the first bill that fails the division check, counted from 1 so that 0 can mean that all
// passed. Bill 4 failing gives 5, and later bills are not looked at.
int32_t COrderDocument::CheckBillDivisions() {
    for (int32_t s = 0; s < kBlocks; ++s) {
        if (!HasBillLines(s))
            continue;
        double totals[CDivisionTable::kCount] = {};
        for (int32_t l = 0; l < kLines; ++l) {
            if (!HasQuantity(s, l))
                continue;
            CSaleItem item;
            if (!LoadLineItem(*this, s, l, item))
                continue;
            // A division number outside the table is counted in its first or last division, which
            // keeps the index within totals.
            totals[std::clamp(item.GetDivision(), 0, CDivisionTable::kCount - 1)] +=
                GetQuantity(s, l);
        }
        // Packs the divisions in use to the front for the check. Quantities of 2 in division 1 and
        // 1 in division 3 give a count of 2, divisions 1 and 3, and quantities 2 and 1.
        int32_t divisions[CDivisionTable::kCount] = {};
        double quantities[CDivisionTable::kCount] = {};
        int32_t count = 0;
        for (int32_t v = 0; v < CDivisionTable::kCount; ++v) {
            if (totals[v] == 0.0)
                continue;
            divisions[count] = v;
            quantities[count] = totals[v];
            ++count;
        }
        if (g_divisionTable.CheckObligatoryDivisions(count, divisions, quantities) != 0)
            return s + 1;
    }
    return 0;
}

// Gives 0 both when nothing was modified and when PutTable fails. Quick service, mode 5 and
// dispatched deliveries only have their changed bills marked here and return 1 without PutTable
// being called.
int32_t COrderDocument::SaveIfModified() {
    if (!IsModified())
        return 0;
    if (IsQuickService() || IsQuickServiceMode5() ||
        (IsDelivery() && g_deliverySettings.IsDispatchMode() != 0)) {
        MarkChangedBills();
        return 1;
    }
    // An order the server did not take is not reported saved.
    if (PutTable(0, 0) == 0)
        return 0;
    return CompactBills();
}
