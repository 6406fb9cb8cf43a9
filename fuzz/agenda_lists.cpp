// Fuzzes the reservations-list replies: a web agenda block (its result, text
// and reservations, whatever count it claims) merged into a table list whose
// count also comes from the input, and the entries' texts and fields.
#include "agenda/ReservationLists.h"

#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto block = std::make_unique<WebAgendaBlock>();
    static std::vector<TablePeriodEntry> list(TablePeriodEntry::kListCount);
    block->Clear();
    std::memcpy(block->Bytes(), data, size < WebAgendaBlock::kSize ? size : WebAgendaBlock::kSize);
    for (TablePeriodEntry& e : list)
        e.Clear();
    const size_t listBytes = static_cast<size_t>(TablePeriodEntry::kListCount) * TablePeriodEntry::kSize;
    if (size > WebAgendaBlock::kSize) {
        const size_t rest = size - WebAgendaBlock::kSize;
        std::memcpy(list.data(), data + WebAgendaBlock::kSize, rest < listBytes ? rest : listBytes);
    }
    const int32_t count = size > 0 ? static_cast<int16_t>(data[0] | (data[size - 1] << 8)) : 0;
    const int32_t merged = MergeWebReservations(list.data(), count, *block);
    uint32_t sum = static_cast<uint32_t>(merged) + static_cast<uint32_t>(block->GetResult());
    sum += static_cast<uint32_t>(std::strlen(block->GetMessage()));
    for (int32_t i = 0; i < merged; ++i) {
        const TablePeriodEntry& e = list[static_cast<size_t>(i)];
        sum += static_cast<uint32_t>(std::strlen(e.GetPhone()) + std::strlen(e.GetName()));
        sum += static_cast<uint32_t>(e.GetTime()) + static_cast<uint32_t>(e.GetPersons());
    }
    GolfStartEntry golf;
    std::memcpy(golf.Bytes(), data, size < GolfStartEntry::kSize ? size : GolfStartEntry::kSize);
    sum += static_cast<uint32_t>(std::strlen(golf.GetName()) + golf.GetStart() + golf.GetCourse());
    volatile uint32_t sink = sum;
    (void)sink;
    return 0;
}
