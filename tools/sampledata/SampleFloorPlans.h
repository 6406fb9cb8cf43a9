#pragma once
// The sample restaurant's floor plans: the dining room (plan 0) and the
// terrace (plan 1) with their tables, shapes and sections, and the header of
// display rules (state letters A, M, D, F; three colour steps).
#include <cstdint>

class CFloorPlanTable;

constexpr int32_t kSampleDiningRoomPlan = 0; // "Salle": tables 1..8, sections 0 and 1
constexpr int32_t kSampleTerracePlan = 1;    // "Terrasse": tables 20..23, section 0
constexpr int32_t kSamplePlanCount = 2;

// Fills the header and plans 0 and 1 (every other plan empty).
void BuildSampleFloorPlans(CFloorPlanTable& table);
