// The order's line helpers and the small state values kept between screens:
// adding a line to a seat, opening a gap of lines, adding an order name,
// pricing the popup-choice runs of a seat, a bill's seat references, and the
// flags the order screen, the bill print and the settlement read.
#include "order/OrderDocument.h"

#include "base/Numbers.h"
#include "catalogue/PopupTable.h"
#include "data/StationOptions.h"

#include <cstring>

int32_t COrderDocument::AddLine(int32_t block, int32_t item, int32_t packed, float quantity,
                                int32_t nameIndex, double price, const uint8_t* flags,
                                int32_t reserve) {
    const int32_t b = Block(block);
    const int32_t line = m_store->lineCount[b];
    // The second test still holds when a negative reserve would bring the sum back into range.
    if (InRange(0, line + reserve, kLines - 1) == 0 || line >= kLines)
        return 0;
    OrderDataRecord& d = Live();
    d.SetLineItem(b, line, static_cast<uint16_t>(item));
    d.SetLinePacked(b, line, static_cast<uint8_t>(packed));
    d.SetLineQuantity(b, line, quantity);
    d.SetLineName(b, line, static_cast<uint8_t>(nameIndex));
    // kKeepPrice is compared exactly and leaves the price already stored in that line's place.
    // Null flags do the same for the flags.
    if (price != kKeepPrice)
        d.SetLinePrice(b, line, static_cast<float>(price));
    if (flags != nullptr)
        d.SetLineFlags(b, line, *flags);
    d.SetBlockUsed(b, 1);
    ++m_store->lineCount[b];
    MarkBillChanged(b, 1);
    return 1;
}

// Refuses a negative n, a gap that would bring the count to 200, and a gap in front of a line that
// has a sent quantity. With 190 lines in use, 9 more are accepted and 10 are not. These tests come
// before the one for n of 0, so an empty gap at a sent line also gives 0.
int32_t COrderDocument::InsertLineGap(int32_t block, int32_t line, int32_t n) {
    const int32_t b = Block(block);
    const int32_t l = Line(line);
    if (n < 0 || m_store->lineCount[b] + n >= kLines || m_store->sentQuantity[b][l] != 0.0f)
        return 0;
    if (n == 0)
        return 1;
    // Each field of the lines lies in a column of its own, so a line can't be moved as one piece.
    // A field missing from this list would stay behind and end up with the wrong line.
    static constexpr struct {
        size_t column;
        size_t width;
    } kColumns[] = {{OrderLineBlock::kLineItem, 2},       {OrderLineBlock::kLinePacked, 1},
                    {OrderLineBlock::kLinePrice, 4},      {OrderLineBlock::kLineQuantity, 4},
                    {OrderLineBlock::kLineName, 1},       {OrderLineBlock::kLineFlags, 1},
                    {OrderLineBlock::kLineSettledRef, 1}, {OrderLineBlock::kLineFlags2, 1}};
    uint8_t* bytes = Live().Bytes();
    // Lines l .. 199 - n move n places down; the count plus n stays below
    // 200, so no used line falls off the end.
    const int32_t moved = kLines - n - l;
    for (const auto& c : kColumns) {
        const size_t from = OrderDataRecord::LineAt(b, c.column, l, c.width);
        const size_t to = OrderDataRecord::LineAt(b, c.column, l + n, c.width);
        if (moved > 0)
            std::memmove(bytes + to, bytes + from, c.width * static_cast<size_t>(moved));
    }
    // After the move the gap still holds the old bytes of the lines that left it, so each of its
    // lines is deleted before use.
    for (int32_t j = l; j < l + n && j < kLines; ++j)
        DeleteLine(b, j, 0, nullptr);
    return 1;
}

// Adds the text as a new entry even when the same name is already there. Null text adds an empty
// name, and text that is too long is cut to leave room for the closing zero.
int32_t COrderDocument::AddName(const char* text) {
    OrderDataRecord& d = Live();
    const int32_t count = d.GetNameCount();
    if (count >= OrderDataRecord::kNames)
        return 0;
    // A negative stored count is taken as an empty list, so the name goes to index 0 and the count
    // becomes 1.
    const int32_t index = count < 0 ? 0 : count;
    char name[OrderDataRecord::kNameSize] = {};
    if (text != nullptr)
        std::strncpy(name, text, OrderDataRecord::kNameSize - 1);
    // The whole field is copied, zeros included, so nothing of an earlier, longer name remains
    // behind the new one.
    std::memcpy(d.Bytes() + OrderDataRecord::NameAt(index), name, sizeof name);
    d.SetNameCount(static_cast<int8_t>(index + 1));
    return 1;
}

// Walks the block once and prices each run of choices of the same popup in one call, because the
// popup table takes all the codes of a run together. Lines outside a run keep an amount of 0.
int32_t COrderDocument::EvaluateBillPopups(int32_t priceLevel, int32_t block,
                                           double amounts[kLines]) {
    (void)priceLevel; // the popup table prices answers by their own fields
    const int32_t b = Block(block);
    for (int32_t i = 0; i < kLines; ++i)
        amounts[i] = 0.0;
    const OrderDataRecord& d = Live();
    int32_t l = 0;
    while (l < kLines) {
        // The next popup-choice line with a quantity starts a run.
        while (l < kLines && (!HasQuantity(b, l) || !IsLineFlag64(b, l)))
            ++l;
        if (l >= kLines)
            break;
        // On a popup-choice line the name field holds the popup's number instead of an order name.
        const int32_t popup = d.GetLineName(b, l);
        int32_t codes[CPopupTable::kCodes] = {};
        int32_t lineOf[CPopupTable::kCodes] = {};
        int32_t n = 0;
        while (l < kLines) {
            if (!HasQuantity(b, l)) {
                ++l;
                continue;
            }
            // The line that ends the run isn't consumed, so the outer loop can start the next run
            // at it when it belongs to another popup.
            if (!IsLineFlag64(b, l) || d.GetLineName(b, l) != popup)
                break;
            codes[n] = d.GetLineItem(b, l);
            lineOf[n] = l;
            ++n;
            ++l;
        }
        double results[CPopupTable::kCodes] = {};
        g_popupTable.EvaluateLine(popup, codes, results);
        // Each price goes to the line of the code it prices, so that a
        // cleared line inside the run shifts nothing.
        for (int32_t k = 0; k < n; ++k)
            amounts[lineOf[k]] = results[k];
    }
    return 1;
}

// Gives the block reference as block plus 1, with 0 for none. Only the remainder by 1000 names the
// block, so 2005 gives 5, and a remainder above 100 is held at 100.
int32_t COrderDocument::GetBillBlockRef(int32_t bill, int32_t entry) const {
    const int32_t ref = Live().GetBillEntry(Bill(bill), ClampInt(0, entry, 99));
    if (ref < 0)
        return 0;
    return ClampInt(0, ref % 1000, 100);
}

bool COrderDocument::IsOrderMode10() const {
    return Live().GetOrderMode() == 10;
}

int32_t COrderDocument::SetReferenceOffset() {
    Live().SetReferenceOffset(3000);
    return 1;
}

int32_t COrderDocument::GetOrderTime() const {
    const int32_t t = Live().GetRequestedTime();
    return IsValidTime(t) != 0 ? t : 0;
}

bool COrderDocument::IsPrintFlagSet() const {
    return (Live().GetOrderFlags() & OrderDataRecord::kOrderFlagPrint) != 0;
}

// Tests the delay-time bit, not the bit IsPrintFlagSet reads, so the two aren't opposites and can
// both be true at once.
bool COrderDocument::IsPrintFlagClear() const {
    return (Live().GetOrderFlags() & OrderDataRecord::kOrderFlagDelayTime) == 0;
}

int32_t COrderDocument::GetOrderState() const {
    return Live().GetOrderState();
}

bool COrderDocument::IsBillPrintUnset() const {
    return Live().GetBillPrintState() == 0;
}

bool COrderDocument::IsBillPrintMode2() const {
    return Live().GetBillPrintState() == 2;
}

// Writes 2 or 1 but never 0, so IsBillPrintUnset is false afterwards.
void COrderDocument::SetBillPrintMode(int32_t flag) {
    Live().SetBillPrintState(flag != 0 ? 2 : 1);
}

int32_t COrderDocument::SetPendingValue(int32_t value) {
    m_store->screen.pendingFlag = 1;
    m_store->screen.pendingValue = value;
    return 1;
}

int32_t COrderDocument::GetPendingCount() const {
    return m_store->screen.pendingCount;
}

int32_t COrderDocument::SetSaleKind(int32_t n) {
    // The mode is n plus 1 held to 1..40: 0 gives 1 and 45 gives 40. INT32_MAX is handled apart
    // because adding 1 to it would overflow.
    const int32_t mode = n == INT32_MAX ? 40 : ClampInt(1, n + 1, 40);
    m_store->screen.presetPaymentMode = mode;
    m_store->screen.presetAmount = 0.0;
    return mode;
}

void COrderDocument::SetNoPrintText() {
    Live().SetText(OrderDataRecord::kOrderName, OrderDataRecord::kOrderNameSize, "-NOPRINT-");
}

int32_t COrderDocument::IsAutoItemAdded(int32_t index) const {
    return m_store->screen.autoItemAdded[ClampInt(0, index, OrderScreenArea::kAutoItems - 1)];
}

// Gives back the clamped index, which is the entry really marked when the caller's index was out
// of range.
int32_t COrderDocument::MarkAutoItemAdded(int32_t index) {
    const int32_t k = ClampInt(0, index, OrderScreenArea::kAutoItems - 1);
    m_store->screen.autoItemAdded[k] = 1;
    return k;
}

bool COrderDocument::HasRegionMark() const {
    return g_stationOptions.HasSingleRegion() && Live().GetRegionMark() != 0;
}

bool COrderDocument::HasUsedBillAtTable() const {
    if (IsQuickService() || IsQuickServiceMode5() || IsQuickServiceMode6())
        return false;
    for (int32_t bill = 0; bill < kBills; ++bill)
        if (IsBillUsed(bill, 0))
            return true;
    return false;
}

// Compares the whole bill entry with block plus 1, without the remainder GetBillBlockRef takes:
// block 4 is matched by 5, not by 2005. In the quick service modes the answer is false whatever
// the bills hold.
bool COrderDocument::IsLineBlockReferenced(int32_t block) const {
    if (IsQuickService() || IsQuickServiceMode5() || IsQuickServiceMode6())
        return false;
    const int32_t ref = Block(block) + 1;
    for (int32_t bill = 0; bill < kBills; ++bill) {
        if (!IsBillUsed(bill, 0))
            continue;
        for (int32_t e = 0; e < OrderBillRecord::kEntries; ++e)
            if (Live().GetBillEntry(bill, e) == ref)
                return true;
    }
    return false;
}

int32_t COrderDocument::GetLineCopyBits(int32_t block, int32_t line) const {
    // Takes bits 1 to 3 of the flags: 0x0A gives 5.
    return (Live().GetLineFlags(Block(block), Line(line)) >> 1) & 7;
}

bool COrderDocument::HasNonZeroLine() const {
    return HasAnyQuantity();
}

bool COrderDocument::HasSentLines() const {
    return !IsSnapshotEmpty();
}

bool COrderDocument::HasClient() const {
    return m_clientNumber > 0;
}
