#include "sampledata/SampleFloorPlans.h"

#include "tables/FloorPlanTable.h"

#include <iterator>

namespace {

// Palette colour 16, dark grey, as plans store it (index + 1).
constexpr int32_t kDarkFloor = 17;

struct SampleTable {
    int16_t shown;
    int16_t x;
    int16_t y;
    int8_t seats;
    int8_t shape;
};

constexpr SampleTable kDiningRoom[] = {
    {1, 40, 40, 4, 1},  {2, 100, 40, 4, 1},  {3, 160, 40, 2, 0},  {4, 220, 40, 2, 0},
    {5, 40, 140, 6, 2}, {6, 100, 140, 6, 2}, {7, 160, 140, 4, 1}, {8, 220, 140, 8, 1},
    {9, 40, 90, 2, 1},  {10, 100, 90, 2, 1}, {11, 160, 90, 4, 0}, {12, 220, 90, 4, 0},
};

constexpr SampleTable kTerrace[] = {
    {20, 50, 60, 2, 2},
    {21, 130, 60, 2, 2},
    {22, 50, 160, 4, 1},
    {23, 130, 160, 4, 1},
    // A middle row between the two pairs.
    {24, 25, 110, 2, 0},
    {25, 75, 110, 2, 0},
    {26, 125, 110, 2, 0},
    {27, 175, 110, 2, 0},
};

template <size_t N> void AddTables(FloorPlanRecord& plan, const SampleTable (&tables)[N]) {
    for (size_t i = 0; i < N; ++i) {
        const SampleTable& t = tables[i];
        int32_t slot = static_cast<int32_t>(i);
        // Plans keep the shown number plus 1.
        plan.SetTable(slot, t.shown + 1, t.x, t.y, 40, 30);
        plan.SetTableSeats(slot, t.seats, 1, 1);
        plan.SetTableShape(slot, t.shape);
    }
}

} // namespace

void BuildSampleFloorPlans(CFloorPlanTable& table) {
    FloorPlanHeaderRecord& header = table.GetHeader();
    const char letters[] = {'A', 'M', 'D', 'F'};
    for (int32_t i = 0; i < 4; ++i)
        header.SetStateLetter(i, letters[i]);
    header.SetRefreshInterval(30);
    header.SetColourStep(0, 3, 10);
    header.SetColourStep(1, 5, 20);
    header.SetColourStep(2, 9, 40);
    header.SetDefaultColour(2);
    header.SetBilledColour(7);
    // No second label line: it would lie 4 pixels under the table number
    // in the same 7-pixel font and overprint it.
    header.SetLabelOptions(0);

    FloorPlanRecord& room = table.GetPlan(kSampleDiningRoomPlan);
    room.SetName("Salle");
    room.SetSize(260, 200);
    // A dark floor: the white table numbers under the tables and the pale
    // table colours (free, held by others, open elsewhere) all stand out.
    room.SetBackground(kDarkFloor);
    AddTables(room, kDiningRoom);
    // The bar counter, its label and a link to the terrace.
    room.SetShape(0, 1, 10, 180, 120, 15);
    room.SetShapeStyle(0, 0, 9, 0, 0);
    // The label's height gives font size 5, centred on the counter.
    room.SetShape(1, 2, 20, 190, 0, 17);
    room.SetShapeStyle(1, 1, 0, 1, 0);
    room.SetPlanText(0, "Bar");
    room.SetShape(2, 5, 190, 180, 60, 15);
    room.SetShapeStyle(2, kSampleTerracePlan, 4, 0, 0);
    // The link's label in font size 3, so that it fits the link.
    room.SetShape(3, 2, 195, 190, 0, 10);
    room.SetShapeStyle(3, 2, 0, 1, 0);
    room.SetPlanText(1, "Terrasse");
    // Section 0 the windows (tables 1..4), section 1 the back (5..8), section 2
    // the middle row (9..12).
    for (int32_t i = 0; i < 4; ++i) {
        room.SetSectionSlot(0, i, kDiningRoom[i].shown + 1);
        room.SetSectionSlot(1, i, kDiningRoom[4 + i].shown + 1);
        room.SetSectionSlot(2, i, kDiningRoom[8 + i].shown + 1);
    }

    FloorPlanRecord& terrace = table.GetPlan(kSampleTerracePlan);
    terrace.SetName("Terrasse");
    terrace.SetSize(200, 220);
    terrace.SetBackground(kDarkFloor);
    AddTables(terrace, kTerrace);
    terrace.SetShape(0, 4, 10, 10, 180, 0);
    terrace.SetShapeStyle(0, 0, 1, 0, 2);
    for (size_t i = 0; i < std::size(kTerrace); ++i)
        terrace.SetSectionSlot(0, static_cast<int32_t>(i), kTerrace[i].shown + 1);
}
