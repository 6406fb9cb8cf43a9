// The void log of the open order: reductions of line quantities, entered
// by the order screen and the line-group walk, and sent whole to the server
// before the next save or release. A reduction is entered as a negative
// quantity of the units removed that had not been sent: the quantity before
// less the larger of the server's quantity and the new quantity.
#include "order/OrderDocument.h"

#include "base/Numbers.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/SaleItem.h"
#include "data/CommerceSetup.h"
#include "link/ServerLink.h"
#include "staff/EmployeeTable.h"

#include <algorithm>

int32_t COrderDocument::LogVoidedLine(int32_t block, int32_t item, int32_t priceMode,
                                      float quantity, double price) {
    VoidLogRecord& log = m_store->voidLog;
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

int32_t COrderDocument::FlushVoidLog() {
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
        if (!attached) {
            const float removed = old - std::max(m_store->sentQuantity[s][j], newQuantity);
            if (removed > 0.0f) {
                const int32_t mode = GetLinePriceMode(s, j);
                const double price =
                    IsLineFlag16(s, j) ? GetLinePrice(s, j) : item.GetPrice(GetPriceLevel(), mode);
                LogVoidedLine(s, code, mode, -removed, price);
            }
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
