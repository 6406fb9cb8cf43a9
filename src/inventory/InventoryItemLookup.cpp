// The inventory item lookup: by item code through the inventory search, or,
// on an empty code, by the supplier's code. Anything that finds no item asks
// again from the start.
#include "inventory/InventoryConfig.h"

#include "display/DialogResult.h"
#include "resources/StringIds.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <string>

int32_t CInventoryConfig::RunItemLookup() {
    for (;;) {
        m_itemNumber = kNone;
        CScreenWindow window(0, 1, 0, 0);
        bool bySupplierCode = false;
        int32_t exitKey = 0;
        std::string text;
        {
            CTextEntryBox box(kResItemCode);
            box.SetMaxLength(19);
            exitKey = box.Run();
            text = box.GetText();
        }
        if (exitKey == kDialogAccepted && text.empty()) {
            CTextEntryBox box(kResSupplierCode);
            box.SetMaxLength(14);
            exitKey = box.Run();
            text = box.GetText();
            bySupplierCode = true;
        }
        if (exitKey == kDialogCancelled)
            return 0;
        if (exitKey != kDialogAccepted || text.empty())
            continue;
        if (bySupplierCode) {
            if (FetchItemByOrderCode(text.c_str()) != 0)
                return 1;
            continue;
        }
        const int32_t number = SearchItemsByCode(text.c_str());
        if (number != -1 && FetchItem(number) != 0)
            return 1;
    }
}
