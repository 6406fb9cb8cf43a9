// The catalogue editors drawing records whose bytes come from the fuzzer, as
// they come from the server: an item (with the settings' menu and price
// level counts), a key page and the cell the key editor opens on, a division
// with the discounts and split names it lists. Each screen goes through its
// tabs and leaves by Exit; a screen that stays open when the script is used
// up is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzScreen.h"
#include "FuzzInput.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemEditScreen.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "widgets/IconLibrary.h"

namespace {

void Setup() {
    static bool done = false;
    if (done)
        return;
    done = true;
    OpenFuzzScreen(u"FuzzCatEditors");
    g_iconLibrary.LoadBuiltInImages();
}

std::string Tap(int x, int y) {
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup();
    FuzzInput in(data, size);
    g_settings.GetData()[146] = in.Byte();
    g_settings.GetData()[599] = in.Byte();
    in.Bytes(g_settings.GetData() + 600, 100);

    CSaleItem item;
    in.Bytes(item.Record().Bytes(), ItemRecord::kSize);
    g_itemTable.StoreItem(item.Record().Bytes(), 5, -1);
    const std::string tabs = Tap(90, 17) + Tap(148, 17) + Tap(206, 17) + Tap(197, 302);
    PlatLoadScript(tabs);
    EditItemScreen(item, 5, -1, -1, nullptr);

    CKeyPageSet& set = *g_keyPageSets[0];
    in.Bytes(set.Page(0).Bytes(), KeyPageRecord::kSize);
    const int32_t column = in.Byte();
    const int32_t row = in.Byte();
    PlatLoadScript(Tap(197, 302));
    set.EditPageScreen(0, 0);
    PlatLoadScript(Tap(197, 302));
    set.EditKeyScreen(0, 0, column, row);

    in.Bytes(g_divisionTable.Record(0).Bytes(), DivisionRecord::kSize);
    in.Bytes(g_discountTable.GetData(), CDiscountTable::kDataSize);
    in.Bytes(g_splitNames.GetData(), CSplitNameTable::kDataSize);
    PlatLoadScript(Tap(119, 17) + Tap(197, 17) + Tap(197, 302));
    g_divisionTable.EditScreen(0);
    return 0;
}
