// Fuzzes the two ways plans arrive: the "GETGSTTABLE" reply (a count, then
// plan numbers each followed by a plan, cut wherever the input ends) and
// "plntable.dat" of any size; then reads every plan accessor over the plans
// the input reached, and draws each plan the input filled on the headless
// screen as the floor plan screen draws it, so that a plan whose drawing
// costs more than the screen (a shape far beyond it) is a finding.
#include "FuzzDataFolder.h"
#include "FuzzScreen.h"
#include "base/DataFiles.h"
#include "tables/FloorPlanScreen.h"
#include "tables/FloorPlanTable.h"
#include "widgets/IconLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string g_folder;

// The reply as the link delivers it: each field whole, or nothing more once
// the input is used up.
struct InputSource {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    int32_t operator()(void* buffer, int32_t count) {
        if (count < 0 || at + static_cast<size_t>(count) > size)
            return 0;
        std::memcpy(buffer, data + at, static_cast<size_t>(count));
        at += static_cast<size_t>(count);
        return 1;
    }
};

// Each value wrapped into 32 bits before it is added, so that adding many
// values read from the input cannot overflow.
template <typename... T> uint32_t Sum(T... values) {
    return (static_cast<uint32_t>(values) + ... + 0u);
}

uint32_t ReadPlan(const FloorPlanRecord& plan) {
    uint32_t sink = Sum(plan.GetHeight(), plan.GetWidth(), plan.GetBackground(), plan.HasName(),
                        std::strlen(plan.GetName()));
    for (int32_t t = -1; t <= FloorPlanRecord::kTableCount; t += 37)
        sink += Sum(plan.GetTableSlot(t), plan.GetTableX(t), plan.GetTableY(t),
                    plan.GetTableSeats(t), plan.GetTableSmallestParty(t), plan.GetTableWidth(t),
                    plan.GetTableHeight(t), plan.GetTableShape(t), plan.DrawsSeatMarks(t));
    for (int32_t s = -1; s <= FloorPlanRecord::kShapeCount; s += 53)
        sink += Sum(plan.GetShapeKind(s), plan.GetShapeX(s), plan.GetShapeY(s),
                    plan.GetShapeHeight(s), plan.GetShapeWidth(s), plan.GetShapeTarget(s),
                    plan.GetShapeColour(s), plan.IsShapeInUpperLayer(s), plan.GetShapeLineStyle(s));
    for (int32_t i = -1; i <= FloorPlanRecord::kTextCount; i += 11)
        sink += Sum(std::strlen(plan.GetPlanText(i)));
    for (int32_t section = -1; section <= FloorPlanRecord::kSectionCount; section += 7)
        sink += Sum(plan.IsSectionUsed(section), plan.GetSectionSlot(section, section * 11));
    return sink;
}

// Draws plans 0..99 of the list once each, as the floor plan screen draws
// them.
void DrawPlans(CFloorPlanTable& plans, const std::vector<int32_t>& reached) {
    bool drawn[CFloorPlanTable::kPlanCount] = {};
    for (int32_t p : reached) {
        if (p < 0 || p >= CFloorPlanTable::kPlanCount || drawn[p])
            continue;
        drawn[p] = true;
        FloorPlanView view;
        view.plan = p;
        DrawFloorPlan(plans, view, -1);
    }
}

// The plans the reply filled: the number of each entry whose whole record
// followed it.
std::vector<int32_t> PlansOfReply(const uint8_t* data, size_t size) {
    std::vector<int32_t> reached;
    uint16_t count = 0;
    if (size < sizeof count)
        return reached;
    std::memcpy(&count, data, sizeof count);
    constexpr size_t kEntry = sizeof(uint16_t) + FloorPlanRecord::kSize;
    for (size_t i = 0, at = sizeof count; i < count && at + kEntry <= size; ++i, at += kEntry) {
        uint16_t number = 0;
        std::memcpy(&number, data + at, sizeof number);
        reached.push_back(number);
    }
    return reached;
}

// The plans a file of size bytes holds some bytes of.
std::vector<int32_t> PlansOfFile(size_t size) {
    std::vector<int32_t> reached;
    for (size_t p = 0;
         p < static_cast<size_t>(CFloorPlanTable::kPlanCount) && p * FloorPlanRecord::kSize < size;
         ++p)
        reached.push_back(static_cast<int32_t>(p));
    return reached;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = MakeFuzzDataFolder();
    OpenFuzzScreen(u"FuzzFloorPlans");
    g_iconLibrary.LoadBuiltInImages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CFloorPlanTable plans;
    InputSource source{data, size};
    plans.ReceivePlans(source);
    volatile uint32_t sink = 0;
    // The plans an entry can have reached, and the ones beside them.
    for (int32_t p : {0, 1, 98, 99})
        sink = sink + ReadPlan(plans.GetPlan(p));
    for (int32_t p = -1; p <= CFloorPlanTable::kPlanCount; p += 10)
        sink = sink + Sum(plans.HasPlanName(p), std::strlen(plans.GetPlanName(p)),
                          plans.IsTableInSection(p, p % 32 - 1, p * 9));
    DrawPlans(plans, PlansOfReply(data, size));

    std::FILE* f = std::fopen((g_folder + CFloorPlanTable::kFileName).c_str(), "wb");
    if (f == nullptr)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    sink = sink + Sum(plans.Load(), ReadPlan(plans.GetPlan(0)));
    DrawPlans(plans, PlansOfFile(size));
    (void)sink;
    return 0;
}
