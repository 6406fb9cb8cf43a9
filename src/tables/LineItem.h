#pragma once
// The item a line of the order stands for: the popup choice for a
// popup-choice line, else the catalogue item.
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/SaleItem.h"
#include "order/OrderDocument.h"

// Fills item and tells whether the item was found.
inline bool LoadLineItem(COrderDocument& doc, int32_t block, int32_t line, CSaleItem& item) {
    const OrderDataRecord& d = doc.LiveData();
    const int32_t code = d.GetLineItem(block, line);
    if (doc.IsLineFlag64(block, line))
        item.SetFromPopupChoice(&g_popupTable, d.GetLineName(block, line),
                                CPopupTable::GetQualifierOfCode(code),
                                CPopupTable::GetChoiceOfCode(code) - 1);
    else
        g_itemTable.GetItem(code, item);
    return item.IsLoaded();
}
