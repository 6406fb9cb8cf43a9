// Fuzzes the catalogue's cache files and records: the item file and the
// button index through CItemTable::Load (records spread by whatever ids they
// carry), a key-page file of any size through CKeyPageSet::Load, and every
// cell accessor with captions resolved against the fuzzed items and menu
// pages, and the slot lists of menu pages built from the same bytes.
#include "FuzzDataFolder.h"
#include "base/DataFiles.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/MenuPageTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string g_folder;
// Menu 3's set and page table, which the reference data creates and owns.
CKeyPageSet* g_set = nullptr;
CMenuPageTable* g_pages = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = MakeFuzzDataFolder();
    // Every menu in use, so that menu-page captions resolve.
    g_settings.GetData()[146] = 15;
    g_set = g_keyPageSets[3];
    g_pages = g_menuPageTables[3];
    if (g_set == nullptr || g_pages == nullptr)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    volatile int32_t sink = 0;

    WriteFuzzFile(g_folder, "file1802.dat", data, size);
    WriteFuzzFile(g_folder, "file1000.dat", data, size);
    g_itemTable.Load();
    for (int32_t id = 0; id < 64; ++id) {
        CSaleItem item;
        g_itemTable.GetItem(id * 1000 + (size & 0xFF), item);
        sink = sink +
               static_cast<int32_t>(std::strlen(item.GetName()) + std::strlen(item.GetCode())) +
               item.GetPopup(1) + item.GetRemarkPage(id) + item.GetNextScreen() +
               item.GetTimeIntervals(0) + item.GetScheduledValue(0) + item.GetTaxMask() +
               static_cast<int32_t>(std::strlen(g_itemTable.GetNameAt(id)));
    }
    for (int32_t p = -1; p < 64001; p += 997)
        sink = sink + g_itemTable.GetItemAtPosition(p) + g_itemTable.IsPreferredPosition(p);
    sink = sink + g_itemTable.FindPosition(size > 0 ? data[0] : 0, 3, size % 100);

    WriteFuzzFile(g_folder, "file1203.dat", data, size);
    g_set->Load();
    // The input also lands directly in a page record and in the menu pages.
    std::memcpy(g_set->GetRecord(7), data, size < 22059 ? size : 22059);
    std::memcpy(g_pages->GetData(), data, size < 7600 ? size : 7600);
    for (int32_t page : {0, 7, 99}) {
        sink = sink + g_set->GetObligatoryCount(page) + g_set->GetRowsUsed(page) +
               g_set->GetColumnsUsed(page) +
               static_cast<int32_t>(std::strlen(g_set->GetNameAt(page)));
        for (int32_t c = 0; c < 10; ++c)
            for (int32_t r = 0; r < 20; ++r) {
                sink = sink + g_set->GetCellAction(page, c, r) + g_set->GetLastArgument() +
                       static_cast<int32_t>(std::strlen(g_set->GetCellCaption(page, c, r, 1))) +
                       static_cast<int32_t>(std::strlen(g_set->GetCellCaption(page, c, r, 0))) +
                       g_set->GetCellRowSpan(page, c, r) + g_set->GetCellColumnSpan(page, c, r) +
                       g_set->IsCellCovered(page, c, r) + g_set->NeedsPassword(page, c, r) +
                       g_set->GetCellColour(page, c, r) + g_set->GetCellPosition(page, c, r) +
                       (g_set->GetCellAmount(page, c, r) > 0 ? 1 : 0);
            }
    }
    for (int32_t page = 0; page < 100; page += 9)
        sink = sink + g_pages->GetSlotCount(page) + g_pages->GetSlotItem(page);
    (void)sink;
    return 0;
}
