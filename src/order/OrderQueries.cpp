// Small questions about the order's lines, seats and bills, the order
// screen's page history, and the queue into which a combo's components are
// put for the order screen to add.
#include "order/OrderDocument.h"

#include "base/Numbers.h"
#include "catalogue/ComboTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "delivery/DeliverySettings.h"
#include "display/MessageBox.h"
#include "resources/StringIds.h"

#include <cstring>

// Looks through the full 200 lines rather than the stored line count. Negative quantities count as
// lines too; those set to 0 do not.
bool COrderDocument::HasBillLines(int32_t block) const {
    const int32_t b = Block(block);
    for (int32_t l = 0; l < kLines; ++l)
        if (Live().GetLineQuantity(b, l) != 0.0f)
            return true;
    return false;
}

uint16_t COrderDocument::GetLineItem(int32_t block, int32_t line) const {
    // The record's accessors do not check their indexes, so the callers' values pass through Block
    // and Line first.
    return Live().GetLineItem(Block(block), Line(line));
}

double COrderDocument::GetLinePrice(int32_t block, int32_t line) const {
    return Live().GetLinePrice(Block(block), Line(line));
}

int32_t COrderDocument::GetLinePriceMode(int32_t block, int32_t line) const {
    // The mode is the low three bits of the packed byte, limited to 3. A byte of 42 gives 42 % 8 =
    // 2, while 13 gives 5 and so 3.
    return ClampInt(0, Live().GetLinePacked(Block(block), Line(line)) % 8, 3);
}

int32_t COrderDocument::GetLineNumberHigh(int32_t block, int32_t line) const {
    // The upper four bits, limited to 9: a byte of 42 gives 2, and 240 gives 15 and so 9.
    return ClampInt(0, Live().GetLinePacked(Block(block), Line(line)) / 16, 9);
}

bool COrderDocument::IsLineMarked(int32_t block, int32_t line) const {
    return (Live().GetLineFlags2(Block(block), Line(line)) & 0x01) != 0;
}

// The first later line that has a quantity decides the answer; lines without one are passed over,
// and reaching the end gives false.
bool COrderDocument::IsFollowedByRemark(int32_t block, int32_t line) const {
    const int32_t b = Block(block);
    for (int32_t l = Line(line) + 1; l < kLines; ++l) {
        if (!HasQuantity(b, l))
            continue;
        return IsLineFlag32(b, l) || g_itemTable.IsRemark(Live().GetLineItem(b, l));
    }
    return false;
}

int32_t COrderDocument::FindMainLine(int32_t block, int32_t n) const {
    const int32_t b = Block(block);
    int32_t seen = 0;
    for (int32_t l = 0; l < kLines; ++l) {
        if (!HasQuantity(b, l) || IsLineFlag32(b, l) || IsLineFlag64(b, l))
            continue;
        if (seen == n)
            return l;
        ++seen;
    }
    return -1;
}

// Writes the mark only when it is still 0 and returns the block index that was really used.
int32_t COrderDocument::MarkBlockUsed(int32_t block) {
    const int32_t b = Block(block);
    if (Live().GetBlockUsed(b) == 0)
        Live().SetBlockUsed(b, 1);
    return b;
}

char* COrderDocument::GetName(int32_t index) {
    OrderDataRecord& d = Live();
    // The stored count is limited before use, because it comes with the record. With 3 names,
    // index 7 gives the last one, at 2; with no names the first slot is read.
    const int32_t count = ClampInt(0, d.GetNameCount(), OrderDataRecord::kNames);
    const int32_t i = count == 0 ? 0 : ClampInt(0, index, count - 1);
    return d.TerminatedText(OrderDataRecord::NameAt(i), OrderDataRecord::kNameSize);
}

bool COrderDocument::HasRunningBillName() const {
    return !Live().IsTextEmpty(OrderDataRecord::kOrderName);
}

char* COrderDocument::GetRunningBillName() {
    return Live().TerminatedText(OrderDataRecord::kOrderName, OrderDataRecord::kOrderNameSize);
}

int32_t COrderDocument::GetOpeningTime() const {
    const int32_t t = Live().GetOpeningTime();
    const int32_t now = GetNowSeconds();
    const int32_t number = Live().GetOrderNumber();
    // The stored time is used only if it is valid, in the past, and the order number lies outside
    // 0..99. In the other cases the present time stands in for it.
    if (IsValidTime(t) != 0 && t < now && (number < 0 || number >= 100))
        return t;
    return now;
}

int32_t COrderDocument::GetElapsedMinutes() const {
    // Whole minutes, so 119 seconds give 1. Where GetOpeningTime falls back to the present, the
    // result is 0.
    return (GetNowSeconds() - GetOpeningTime()) / 60;
}

bool COrderDocument::IsDeliveryMode3(int32_t ignoreDispatch) const {
    if (!IsDelivery())
        return false;
    if (Live().GetOrderMode() == 3)
        return true;
    // A delivery in another mode also counts when dispatch mode is off, unless the caller asks to
    // ignore that setting.
    return ignoreDispatch == 0 && g_deliverySettings.IsDispatchMode() == 0;
}

// The history is a stack held in three parallel arrays with one count. A full stack returns 0 and
// drops nothing; pushing the entry already on top returns 1 without storing it twice.
int32_t COrderDocument::PushPage(int32_t page, int32_t keep, int32_t subPage) {
    Store& s = *m_store;
    if (s.pageCount >= kPageHistorySize)
        return 0;
    // The upper limit was tested above, so this turns a negative count into 0 before it is used as
    // an index.
    s.pageCount = ClampInt(0, s.pageCount, kPageHistorySize - 1);
    const int32_t top = s.pageCount - 1;
    if (top >= 0 && s.pagePage[top] == page && s.pageKeep[top] == keep &&
        s.pageSubPage[top] == subPage)
        return 1;
    s.pagePage[s.pageCount] = page;
    s.pageKeep[s.pageCount] = keep;
    s.pageSubPage[s.pageCount] = subPage;
    ++s.pageCount;
    return 1;
}

int32_t COrderDocument::GetPageDepth() const {
    return m_store->pageCount;
}

int32_t COrderDocument::GetTopPage() const {
    const int32_t n = m_store->pageCount;
    return n > 0 ? m_store->pagePage[n - 1] : -1;
}

int32_t COrderDocument::GetCurrentKeyPage() const {
    // Searches down from the top and passes over pages numbered 10000 or more, which may lie above
    // the key page.
    for (int32_t i = m_store->pageCount - 1; i >= 0; --i)
        if (m_store->pagePage[i] < 10000)
            return m_store->pagePage[i];
    return -1;
}

int32_t COrderDocument::PopPage() {
    if (m_store->pageCount <= 0)
        return 0;
    // Lowering the count is enough: the old entry stays in the arrays but is not read until a push
    // overwrites it.
    --m_store->pageCount;
    return 1;
}

int32_t COrderDocument::ClearPageHistory() {
    m_store->pageCount = 0;
    return 1;
}

int32_t COrderDocument::GetTopKeep() const {
    const int32_t n = m_store->pageCount;
    return n > 0 ? m_store->pageKeep[n - 1] : -1;
}

int32_t COrderDocument::GetTopSubPage() const {
    const int32_t n = m_store->pageCount;
    return n > 0 ? m_store->pageSubPage[n - 1] : -1;
}

int32_t COrderDocument::SetTopSubPage(int32_t subPage) {
    const int32_t n = m_store->pageCount;
    if (n <= 0)
        return 0;
    m_store->pageSubPage[n - 1] = subPage;
    return 1;
}

// Puts up to ten components of a combo into the screen's queue, with quantities multiplied by
// factor: 2 times a quantity of 1.5 queues 3. When the queue is full it returns 0, and the
// components queued before that stay there.
int32_t COrderDocument::QueueComboComponents(int32_t combo, float factor, int32_t tag,
                                             int32_t simpleOnly, int32_t /*unused*/) {
    OrderScreenArea& q = m_store->screen;
    const int32_t c = ClampInt(0, combo, CComboTable::kCount - 1);
    for (int32_t k = 0; k < 10; ++k) {
        // A reference is the item number plus 1, so values outside 1..64000 are empty positions.
        const int32_t ref = g_comboTable.GetComponentRef(c, k);
        if (ref < 1 || ref > 64000)
            continue;
        // In this mode items that are not loaded, or that have remark pages or popups, are left
        // out without failing the call.
        if (simpleOnly != 0) {
            CSaleItem item;
            g_itemTable.GetItem(ref - 1, item);
            if (!item.IsLoaded() || item.HasRemarkPages(0) || item.HasPopups())
                continue;
        }
        // An item of 0 marks a free slot. The search starts from the first slot for each
        // component, so gaps are filled again.
        int32_t slot = 0;
        while (slot < OrderScreenArea::kQueueSlots && q.queueItem[slot] != 0)
            ++slot;
        if (slot >= OrderScreenArea::kQueueSlots) {
            ShowMessageRes(kResOutOfMemory, -1);
            return 0;
        }
        // A reference above 32767 is kept as a negative int16; it still differs from 0, so the
        // slot counts as taken.
        q.queueItem[slot] = static_cast<int16_t>(ref);
        q.queueQuantity[slot] =
            static_cast<float>(factor * g_comboTable.GetComponentQuantity(c, k));
        q.queueMerge[slot] = tag;
        q.queueForced[slot] = 0;
        q.queuePrice[slot] = 0.0;
        q.queueLevel[slot] = 0;
        q.queueFlag[slot] = 1;
    }
    return 1;
}
