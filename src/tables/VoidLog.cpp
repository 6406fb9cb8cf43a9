// The void log of the open order: reductions of line quantities, entered
// by the order screen and the line-group walk, and sent whole to the server
// before the next save or release. A reduction is entered as the negative
// quantity of the units removed. Units the server never had are entered at
// once; units it holds are held back and entered by the next save, as far
// as that save still takes them off the line: a release without a save, or
// units ordered again on the line, leave the server's quantity as it was.
#include "order/OrderDocument.h"

#include "base/Numbers.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/SaleItem.h"
#include "data/CommerceSetup.h"
#include "link/ServerLink.h"
#include "staff/EmployeeTable.h"

#include <algorithm>
#include <cstring>

int32_t COrderDocument::LogVoidedLine(int32_t block, int32_t item, int32_t priceMode,
                                      float quantity, double price) {
    return AddVoidEntry(m_store->voidLog, block, item, priceMode, quantity, price);
}

int32_t COrderDocument::AddVoidEntry(VoidLogRecord& log, int32_t block, int32_t item,
                                     int32_t priceMode, float quantity, double price) {
    const int32_t count = ClampInt(0, log.GetCount(), VoidLogRecord::kEntries);
    if (count >= VoidLogRecord::kEntries || quantity == 0.0f || IsQuickServiceMode6())
        return 0;
    log.SetInt16(VoidLogRecord::kOrderNumber, Live().GetOrderNumber());
    log.SetUInt8(VoidLogRecord::kNewOrder, IsNewTableOrder() || IsQuickServiceMode5() ? 1 : 0);
    log.SetInt16(VoidLogRecord::kOwner, static_cast<int16_t>(GetOwnerEmployee()));
    log.SetInt16(VoidLogRecord::kEmployee, static_cast<int16_t>(g_employeeTable.GetCurrent()));
    const int32_t department = g_employeeTable.HasNoDepartment(CEmployeeTable::kCurrent)
                                   ? g_commerceSetup.GetDefaultDepartment()
                                   : g_employeeTable.GetDepartment(GetOwnerEmployee());
    log.SetInt8(VoidLogRecord::kDepartment, static_cast<int8_t>(department));
    log.SetInt8(VoidLogRecord::kPriceLevel, static_cast<int8_t>(GetPriceLevel()));
    const size_t at = VoidLogRecord::EntryAt(count);
    log.SetInt32(at + VoidLogRecord::kEntrySeat, Block(block));
    log.SetInt32(at + VoidLogRecord::kEntryItem, ClampInt(0, item, 63999));
    log.SetFloat(at + VoidLogRecord::kEntryQuantity, quantity);
    log.SetFloat(at + VoidLogRecord::kEntryPrice, static_cast<float>(RoundMoney(price)));
    log.SetUInt8(at + VoidLogRecord::kEntryMode, static_cast<uint8_t>(ClampInt(0, priceMode, 3)));
    log.SetInt32(VoidLogRecord::kCount, count + 1);
    return 1;
}

void COrderDocument::LogLineReduction(int32_t block, int32_t line, int32_t item, int32_t priceMode,
                                      float before, float after, double price) {
    const int32_t b = Block(block);
    const int32_t l = Line(line);
    const float sent = m_store->sentQuantity[b][l];
    const float unsent = before - std::max(sent, after);
    if (unsent > 0.0f)
        LogVoidedLine(b, item, priceMode, -unsent, price);
    const float held = std::min(before, sent) - after;
    VoidLogRecord& heldVoids = m_store->heldVoids;
    const int32_t count = ClampInt(0, heldVoids.GetCount(), VoidLogRecord::kEntries);
    if (held > 0.0f && AddVoidEntry(heldVoids, b, item, priceMode, -held, price) != 0)
        m_store->heldVoidLines[count] = l;
}

void COrderDocument::DropHeldVoids() {
    m_store->heldVoids.Clear();
}

void COrderDocument::MoveHeldVoids() {
    Store& s = *m_store;
    const VoidLogRecord& held = s.heldVoids;
    const int32_t count = ClampInt(0, held.GetCount(), VoidLogRecord::kEntries);
    // What each line still lacks of the server's quantity, shared out over
    // its held entries in the order they were made: first[i] is the first
    // entry of entry i's line, whose lost[] counts for all of them.
    int32_t first[VoidLogRecord::kEntries] = {};
    float lost[VoidLogRecord::kEntries] = {};
    for (int32_t i = 0; i < count; ++i) {
        const int32_t b = Block(held.GetEntrySeat(i));
        const int32_t l = Line(s.heldVoidLines[i]);
        first[i] = i;
        for (int32_t j = 0; j < i; ++j)
            if (Block(held.GetEntrySeat(j)) == b && Line(s.heldVoidLines[j]) == l) {
                first[i] = j;
                break;
            }
        if (first[i] == i)
            lost[i] = std::max(0.0f, s.sentQuantity[b][l] - Live().GetLineQuantity(b, l));
    }
    VoidLogRecord& log = s.voidLog;
    for (int32_t i = 0; i < count; ++i) {
        const float taken = std::min(-held.GetEntryQuantity(i), lost[first[i]]);
        if (taken <= 0.0f)
            continue;
        lost[first[i]] -= taken;
        const int32_t at = ClampInt(0, log.GetCount(), VoidLogRecord::kEntries);
        if (at >= VoidLogRecord::kEntries)
            break;
        // The entry and the header as they were when the units were taken off.
        std::memcpy(log.Bytes(), held.Bytes(), VoidLogRecord::kEntries0);
        std::memcpy(log.Bytes() + VoidLogRecord::EntryAt(at),
                    held.Bytes() + VoidLogRecord::EntryAt(i), VoidLogRecord::kEntrySize);
        log.SetFloat(VoidLogRecord::EntryAt(at) + VoidLogRecord::kEntryQuantity, -taken);
        log.SetInt32(VoidLogRecord::kCount, at + 1);
    }
    s.heldVoids.Clear();
}

int32_t COrderDocument::FlushVoidLog() {
    MoveHeldVoids();
    VoidLogRecord& log = m_store->voidLog;
    if (log.GetCount() > 0) {
        if (g_serverLink == nullptr ||
            g_serverLink->OpenRequest("ADDTRANSACTIONANNULEE", 0, 0) == 0)
            return 0;
        g_serverLink->SendBlock(log.Bytes(), VoidLogRecord::kSize);
        g_serverLink->CloseRequest();
    }
    log.Clear();
    return 1;
}

void COrderDocument::LogLineGroupVoid(double quantity, int32_t block, int32_t line,
                                      int32_t includeLine) {
    const int32_t s = Block(block);
    const int32_t l = Line(line);
    OrderDataRecord& d = Live();
    const float newQuantity = static_cast<float>(quantity);
    bool changed = false;
    for (int32_t j = includeLine != 0 ? l : l + 1; j < kLines; ++j) {
        if (!HasQuantity(s, j))
            continue;
        CSaleItem item;
        const int32_t code = d.GetLineItem(s, j);
        if (IsLineFlag64(s, j))
            item.SetFromPopupChoice(&g_popupTable, d.GetLineName(s, j),
                                    CPopupTable::GetQualifierOfCode(code),
                                    CPopupTable::GetChoiceOfCode(code) - 1);
        else
            g_itemTable.GetItem(code, item);
        const bool attached = IsLineFlag32(s, j) || IsLineFlag64(s, j);
        if (!attached && j != l && !item.IsRemarkByQuantity()) {
            if (item.IsRemark() || item.IsMiscMessage() || item.IsMessage())
                continue;
            break;
        }
        const float old = d.GetLineQuantity(s, j);
        d.SetLineQuantity(s, j, newQuantity);
        if (newQuantity - old != 0.0f)
            changed = true;
        if (!attached && old > newQuantity) {
            const int32_t mode = GetLinePriceMode(s, j);
            const double price =
                IsLineFlag16(s, j) ? GetLinePrice(s, j) : item.GetPrice(GetPriceLevel(), mode);
            LogLineReduction(s, j, code, mode, old, newQuantity, price);
        }
        if (IsLineFlag32(s, j)) {
            const uint8_t packed = d.GetLinePacked(s, l);
            d.SetLinePacked(s, j, packed);
            if ((packed & OrderLineBlock::kPackedPercent) != 0)
                d.SetLinePrice(s, j, d.GetLinePrice(s, l));
        }
    }
    if (changed)
        MarkBillChanged(s, 1);
}
