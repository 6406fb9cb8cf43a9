/*
 * Keeps the floor plans in one zeroed block of records and answers how a table is to be drawn from
 * them and from the header of display rules. The block is filled either from the cache file or
 * from the server's reply, and Save writes the same bytes back as they stand. A download changes
 * memory only, so it takes a Save to outlast the program. The display methods read the header,
 * which nothing here fills, so they follow the rules last received there.
 */
#include "tables/FloorPlanTable.h"

#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/StatusBanner.h"
#include "link/ServerLink.h"
#include "staff/EmployeeTable.h"

#include <cstdio>
#include <cstring>

namespace {

// The palette colour that stands for "no colour" in the colour steps.
constexpr int32_t kNoColourPalette = 10;

} // namespace

CFloorPlanTable::CFloorPlanTable() : m_plans(MakeZeroedRecords<FloorPlanRecord>(kPlanCount)) {}

FloorPlanRecord& CFloorPlanTable::GetPlan(int32_t plan) {
    return m_plans[ClampInt(0, plan, kPlanCount - 1)];
}

const FloorPlanRecord& CFloorPlanTable::GetPlan(int32_t plan) const {
    return m_plans[ClampInt(0, plan, kPlanCount - 1)];
}

void CFloorPlanTable::ClearPlans() {
    std::memset(GetPlanData(), 0, kPlansSize);
}

int32_t CFloorPlanTable::Load() {
    // A station that never downloaded the plans has no file yet: empty plans.
    // The file is opened once for the load and the answer.
    CCacheFileBatch batch;
    LoadCacheFile(kFileName, GetPlanData(), kPlansSize, 0);
    // The answer rests on the file's size, so a file of 0 bytes still counts as present.
    return GetCacheFileSize(kFileName) >= 0 ? 1 : 0;
}

int32_t CFloorPlanTable::Save() {
    if (g_statusBanner != nullptr)
        g_statusBanner->Show("FLOOR PLANS");
    int32_t written = SaveCacheFile(kFileName, GetPlanData(), kPlansSize);
    if (g_statusBanner != nullptr)
        g_statusBanner->Hide(1);
    return written != 0 ? 1 : 0;
}

int32_t CFloorPlanTable::Download() {
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest(kDownloadKeyword, 0,
                                  static_cast<int16_t>(g_employeeTable.GetCurrent())) == 0)
        return 0;
    // ReceivePlans reports nothing back, so the 1 below means the request was opened, not that
    // every plan arrived. When the reply breaks off after the count, the plans received so far
    // stay and the others are empty.
    ReceivePlans(
        [](void* buffer, int32_t count) { return g_serverLink->ReceiveBlock(buffer, count); });
    g_serverLink->CloseRequest();
    return 1;
}

int32_t CFloorPlanTable::GetTableColour(int32_t value, int32_t useOverride,
                                        int32_t useBilled) const {
    int32_t colour = m_header.GetDefaultColour();
    for (int32_t step = 0; step < FloorPlanHeaderRecord::kColourSteps; ++step) {
        // The first step whose limit reaches the value wins, so the limits must rise from step to
        // step. With limits 30 and 60, a value of 45 passes over the first and takes the colour of
        // the second. A value above every limit keeps the default colour.
        if (m_header.GetStepLimit(step) >= value) {
            colour = ClampInt(0, m_header.GetStepColour(step), 15);
            break;
        }
    }
    if (useOverride != 0 && GetOverrideColour() != 0)
        colour = GetOverrideColour();
    // Tested last, so the billed colour wins over both the override and the step colour. A stored
    // 20 is drawn as 15.
    if (useBilled != 0 && m_header.GetBilledColour() > 0)
        colour = ClampInt(1, m_header.GetBilledColour(), 15);
    if (colour == 0)
        colour = kNoColourPalette;
    return GetPaletteColor(colour);
}

int32_t CFloorPlanTable::GetOverrideColour() const {
    return ClampInt(0, m_header.GetOverrideByte(), 15);
}

// The header byte works in reverse: 1 gives 0, and every other value gives 1.
int32_t CFloorPlanTable::IsStateRecordActive() const {
    return m_header.GetOthersKeepStateByte() != 1 ? 1 : 0;
}

int32_t CFloorPlanTable::ShowsSecondLine() const {
    return (m_header.GetLabelOptions() & 1) != 0 ? 1 : 0;
}

const char* CFloorPlanTable::FormatStateLabel(int32_t state, int32_t guests) const {
    // Only the state's remainder by 8 counts: state 11 gives 3 and so the third letter, at index
    // 2. Remainders 5 to 7 share the fourth letter.
    int32_t r = state % 8;
    int32_t letter = m_header.GetStateLetter(ClampInt(1, r, 4) - 1);
    char* out = NextScratchBuffer();
    // A remainder of 0, or a letter outside the visible characters '!' to 'z', falls back to the
    // guest count.
    if (r > 0 && letter >= 33 && letter <= 122)
        std::snprintf(out, kScratchBufferSize, "%c", static_cast<char>(letter));
    else
        std::snprintf(out, kScratchBufferSize, "%ld", static_cast<long>(guests));
    return out;
}

int32_t CFloorPlanTable::IsTableInSection(int32_t plan, int32_t section,
                                          int32_t shownNumber) const {
    if (section == -1)
        return 1;
    // An unknown plan is refused here rather than clamped as in GetPlan, which would answer for a
    // different plan.
    if (plan < 0 || plan >= kPlanCount)
        return 0;
    const FloorPlanRecord& record = m_plans[plan];
    section = ClampInt(0, section, FloorPlanRecord::kSectionCount - 1);
    for (int32_t slot = 0; slot < FloorPlanRecord::kSectionSlots; ++slot) {
        int32_t value = record.GetSectionSlot(section, slot);
        // Slots hold the shown number plus 1, so that 0 can mean an empty slot: a slot of 13
        // matches table 12.
        if (value != 0 && value - 1 == shownNumber)
            return 1;
    }
    return 0;
}

const char* CFloorPlanTable::GetPlanName(int32_t plan) const {
    return GetPlan(plan).GetName();
}

int32_t CFloorPlanTable::HasPlanName(int32_t plan) const {
    return GetPlan(plan).HasName() ? 1 : 0;
}
