/*
 * Answers whether a menu is in use, what it is called and whether its items are entered by code;
 * the configured menu count and a station option can overrule what the downloaded record says.
 */
#include "catalogue/MenuNameTable.h"

#include "data/Settings.h"
#include "data/StationOptions.h"

CMenuNameTable::CMenuNameTable() : CRecordTable(0, kCount, 0) {}

bool CMenuNameTable::IsUsed(int32_t menu) {
    // The count is compared with the index as given, before Record maps it.
    if (menu >= g_settings.GetMenuCount())
        return false;
    return !Record(menu).IsTextEmpty(MenuNameRecord::kName);
}

const char* CMenuNameTable::GetName(int32_t menu) {
    return NameFromField(Record(menu).Bytes() + MenuNameRecord::kName, MenuNameRecord::kNameSize);
}

int32_t CMenuNameTable::PickMenu(int32_t titleResId, int32_t unused1, int32_t unused2,
                                 int32_t idOffset) {
    if (g_settings.GetMenuCount() < 2)
        return 0;
    return PickFromList(titleResId, unused1, unused2, idOffset);
}

bool CMenuNameTable::IsCodeEntryMenu(int32_t menu) {
    if (!g_stationOptions.IsOption43Set())
        return false;
    return (Record(menu).GetUInt8(MenuNameRecord::kOptions) & MenuNameRecord::kCodeEntry) != 0;
}
