#pragma once
// The floor plans of the restaurant and the display rules of their tables:
// 100 plans downloaded with "GETGSTTABLE" and cached in "plntable.dat", and
// the header of display rules that the commerce setup download fills.
//
// The header is a fixed record of its own (GetHeader), received through the
// fixed-record slots, while Load and Save here read and write the plan file
// and give 1 or 0: one class cannot carry both the fixed-record family's
// Load/Save slots and these.
#include "tables/FloorPlanRecords.h"
#include "tables/TableStatusList.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFloorPlanTable {
public:
    static constexpr int32_t kPlanCount = 100;
    static constexpr int32_t kPlansSize = kPlanCount * FloorPlanRecord::kSize;
    static constexpr const char* kFileName = "plntable.dat";
    static constexpr const char* kDownloadKeyword = "GETGSTTABLE";

    CFloorPlanTable();
    CFloorPlanTable(const CFloorPlanTable&) = delete;
    CFloorPlanTable& operator=(const CFloorPlanTable&) = delete;

    // The header of display rules; the commerce setup download receives it.
    FloorPlanHeaderRecord& GetHeader() { return m_header; }
    const FloorPlanHeaderRecord& GetHeader() const { return m_header; }

    // Plan 0..99 (clamped), and the 3,847,800 bytes of all plans.
    FloorPlanRecord& GetPlan(int32_t plan);
    const FloorPlanRecord& GetPlan(int32_t plan) const;
    uint8_t* GetPlanData() { return m_plans.get()->Bytes(); }
    // Empties every plan.
    void ClearPlans();

    // Reads the plan file: 1 when it was there, 0 when missing (the plans are
    // then empty). A shorter file leaves the rest zero.
    int32_t Load();
    // Writes the plan file whole, creating it when missing; 1 when written.
    int32_t Save();
    // "GETGSTTABLE": 1 when the request ran, 0 (plans unchanged) when it
    // could not be opened.
    int32_t Download();
    // The body of the "GETGSTTABLE" reply, through receive(buffer, count),
    // which gives 0 when nothing more can be received: a count, then that
    // many plan numbers each followed by its plan. The plans are emptied
    // after the count; a later entry replaces an earlier one; a plan number
    // above 99 is received and dropped.
    template <typename Receive> void ReceivePlans(Receive&& receive);

    // RGB565 colour of a table for a colour value 0..255.
    int32_t GetTableColour(int32_t value, int32_t useOverride, int32_t useBilled) const;
    // Header byte 15 clamped to 0..15.
    int32_t GetOverrideColour() const;
    int32_t IsStateRecordActive() const;
    int32_t ShowsSecondLine() const;
    // The state letter of the table state, or the guests in decimal.
    const char* FormatStateLabel(int32_t state, int32_t guests) const;
    // Section -1 means all sections.
    int32_t IsTableInSection(int32_t plan, int32_t section, int32_t shownNumber) const;
    const char* GetPlanName(int32_t plan) const;
    int32_t HasPlanName(int32_t plan) const;

    // The floor plan screen's list of open tables, made on first use.
    TableStatusList& GetScreenList() {
        if (m_screenList == nullptr)
            m_screenList = std::make_unique<TableStatusList>();
        return *m_screenList;
    }

    // The defined plans for a choice (PlanPicker.cpp): the plan 0..99, 100
    // for None, -2 for All, -1 when the user left or nothing was listed.
    int32_t PickPlan(int32_t withAll, int32_t withNone);
    // "CANCELASSIGNATIONS" of plan code 0 (all) or plan + 1: 1 sent.
    int32_t CancelAssignments(int32_t code);
    // Hands the used sections of the plan to waiters, one after another.
    int32_t RunWaiterAssignment(int32_t plan);

private:
    FloorPlanHeaderRecord m_header;
    ZeroedRecords<FloorPlanRecord> m_plans;
    std::unique_ptr<TableStatusList> m_screenList;
};

template <typename Receive> void CFloorPlanTable::ReceivePlans(Receive&& receive) {
    uint16_t count = 0;
    if (receive(&count, static_cast<int32_t>(sizeof count)) == 0)
        return;
    ClearPlans();
    std::vector<uint8_t> dropped;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t number = 0;
        if (receive(&number, static_cast<int32_t>(sizeof number)) == 0)
            return;
        uint8_t* into = nullptr;
        if (number < kPlanCount) {
            into = m_plans[number].Bytes();
        } else {
            // A plan number the table has no room for: the record still
            // arrives, so that the next entry is read where it starts.
            dropped.resize(FloorPlanRecord::kSize);
            into = dropped.data();
        }
        if (receive(into, FloorPlanRecord::kSize) == 0)
            return;
    }
}

extern CFloorPlanTable g_floorPlans;
