// Fuzzes the floor plan screen's reading of the "GETEMPLOYETABLES" reply
// (a count, the entries by column, a name count and the names) and the
// evaluation of every table of a plan against the list, with the header's
// twin offset and display rules and the view's mode, employee and section
// taken from the input's first bytes; then a change vector of the input's
// bytes through the split's listing over an empty order.
#include "order/OrderDocument.h"
#include "tables/FloorPlanScreen.h"
#include "tables/FloorPlanTable.h"
#include "tables/PercentSplit.h"
#include "tables/TableStatusList.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int16_t TakeCount(const uint8_t*& data, size_t& size) {
    int16_t count = 0;
    if (size >= 2) {
        std::memcpy(&count, data, 2);
        data += 2;
        size -= 2;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8)
        return 0;
    static auto plans = std::make_unique<CFloorPlanTable>();
    FloorPlanHeaderRecord& header = plans->GetHeader();
    std::memcpy(header.GetData(), data, 4);
    header.SetTwinOffset(data[4]);
    FloorPlanView view;
    view.mode = 1 + data[5] % 3;
    view.employee = data[6] % 200;
    view.section = static_cast<int32_t>(data[7] % 31) - 1;
    view.plan = 0;
    data += 8;
    size -= 8;

    TableStatusList& list = plans->GetScreenList();
    list.Clear();
    // As the screen receives it: the whole block of count entries.
    const int16_t count = TakeCount(data, size);
    if (count > 0) {
        const size_t bytes = static_cast<size_t>(count) * TableStatusColumns::kEntrySize;
        std::vector<uint8_t> block(bytes, 0);
        const size_t have = std::min(bytes, size);
        std::memcpy(block.data(), data, have);
        view.count = list.StoreColumns(block.data(), count);
        data += have;
        size -= have;
    }
    const int16_t names = TakeCount(data, size);
    if (names > 0) {
        std::vector<uint8_t> block(static_cast<size_t>(names) * TableStatusList::kNameSize, 0);
        std::memcpy(block.data(), data, std::min(block.size(), size));
        list.StoreNames(block.data(), names);
    }
    view.names = names > 0 ? 1 : 0;

    // Every slot of the plan names a table of the list or a free one.
    FloorPlanRecord& plan = plans->GetPlan(0);
    for (int32_t t = 0; t < FloorPlanRecord::kTableCount; ++t) {
        const int32_t k = t % TableStatusList::kEntries;
        plan.SetTable(t, (list.table[k] - 100 + 1) & 0x3FF, t, t, 10, 10);
        plan.SetTableSeats(t, list.guests[k], list.state[k], 1);
        plan.SetSectionSlot(t % 30, t / 30, list.owner[k]);
    }
    // The tables evaluated are the plan's first and last and a few the input
    // names: each evaluation looks its table up in the whole list, and all
    // 300 of them cost most of an input for no other path.
    int32_t evaluated[8] = {0, 1, FloorPlanRecord::kTableCount - 1};
    for (int32_t i = 3; i < 8; ++i)
        evaluated[i] = size > static_cast<size_t>(i) ? data[i] % FloorPlanRecord::kTableCount : i;
    for (const int32_t t : evaluated) {
        const PlanTableLook look = EvaluatePlanTable(*plans, list, view, t);
        if (std::strlen(look.state) >= sizeof look.state || look.number[sizeof look.number - 1])
            __builtin_trap();
    }

    static auto order = std::make_unique<COrderDocument>();
    static auto split = std::make_unique<CPercentSplit>(*order);
    ChangeVectorRecord& vector = split->Vector();
    std::memset(vector.Bytes(), 0, ChangeVectorRecord::kSize);
    std::memcpy(vector.Bytes(), data, std::min<size_t>(size, ChangeVectorRecord::kSize));
    for (int32_t bill = 0; bill < 4; ++bill) {
        int32_t counter = 0;
        split->ListRows(bill, counter);
        split->Remaining(bill, 0);
    }
    return 0;
}
