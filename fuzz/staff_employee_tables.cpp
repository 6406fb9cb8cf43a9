// Fuzzes the "GETEMPLOYETABLES" reply through the open tables views: the
// by-column reading with and without names, each view's removal and sort,
// the list labels, the grid's shown and free lists and its button looks,
// and the printed list of view 1. The first input byte picks the viewer,
// the section and the settings bits the views read; its bit 2 leaves the
// reply's entry count as sent (see below).
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "printing/PrintJob.h"
#include "staff/EmployeeTable.h"
#include "staff/EmployeeTablesScreen.h"

#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint8_t control = data[0];
    const uint8_t section = data[1];
    g_settings.GetData()[151] = control & 0x01;
    g_settings.GetData()[720] = static_cast<uint8_t>((control >> 1) & 0x05);
    for (int32_t p = 0; p < 30; ++p) {
        uint8_t* r = g_numberRanges.GetData() + p * CNumberRangeTable::kRecordSize;
        const int16_t low = static_cast<int16_t>(p * 30);
        const int16_t high = static_cast<int16_t>(p * 30 + (control & 0x3f));
        std::memcpy(r, &low, 2);
        std::memcpy(r + 2, &high, 2);
    }
    static auto screen = std::make_unique<CEmployeeTablesScreen>("", 0);
    const int32_t viewer = (control >> 4) % 8;
    auto view = std::make_unique<CEmployeeTablesScreen>("", viewer);
    TableEntryList& entries = view->GetEntries();
    const int32_t withNames = control & 0x80 ? 1 : 0;
    // Entries past the end of the input are zeros, and every view sorts
    // equal keys in time that grows with the square of their count, so a
    // large count costs whole seconds. Unless bit 2 of the control byte asks
    // for it as sent (which reaches the list's capacity), the count is cut
    // to the entries the input holds and one more.
    std::vector<uint8_t> reply(data + 2, data + size);
    if ((control & 0x04) == 0 && reply.size() >= 2) {
        int16_t announced = 0;
        std::memcpy(&announced, reply.data(), 2);
        const auto held =
            static_cast<int16_t>((reply.size() - 2) / TableEntryList::kEntrySize + 1);
        if (announced > held)
            std::memcpy(reply.data(), &held, 2);
    }
    for (int32_t v = 0; v <= 11; ++v) {
        entries.Parse(reply.data(), reply.size(), withNames);
        if (v == 0) {
            entries.SortBySignedKey();
            view->SetSection(section % 31 == 30 ? -1 : section % 31);
            for (int32_t takeOut = 0; takeOut <= 1; ++takeOut) {
                view->BuildGridLists(takeOut);
                for (int32_t k = 0; k < view->GetShownCount(); ++k) {
                    CEmployeeTablesScreen::GridEntryLook look;
                    view->DescribeGridEntry(view->GetShownIndex(k), look);
                }
            }
            continue;
        }
        view->PrepareList(v);
        char label[200];
        for (int32_t i = 0; i < entries.count; ++i)
            view->FormatListLabel(v, i, label, sizeof label, withNames);
    }
    g_printJob.SetEnabled(0); // the printed list is built only up to the refused job
    view->PrintTablesList();
    return 0;
}
