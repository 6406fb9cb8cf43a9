/*
 * Finds time slots by id in the slot block and splits their start or end minutes into hours and
 * minutes. Each lookup clamps the stored count first, so that the search stays within the slots in
 * use.
 */
#include "data/TimeSlotTable.h"

#include "base/Numbers.h"

#include <cstring>

namespace {
constexpr int32_t kStarts = 0;
constexpr int32_t kEnds = 400;
constexpr int32_t kIds = 800;
constexpr int32_t kCountOffset = 1000;
} // namespace

CTimeSlotTable::CTimeSlotTable() : CRecordTable(0, kCount, 0) {
    std::memset(m_records, 0, sizeof m_records);
}

const char* CTimeSlotTable::GetName(int32_t position) {
    return NameFromField(m_records + static_cast<size_t>(MapIndex(position, 0, 0)) * kRecordSize,
                         kRecordSize);
}

int32_t CTimeSlotTable::ClampedCount() {
    int32_t count = ClampInt(0, m_block.GetInt8(kCountOffset), 198);
    m_block.SetInt8(kCountOffset, static_cast<int8_t>(count));
    return count;
}

// A miss gives slot 0, which a caller cannot tell from a match there. With ids 2, 2, 5 the id 2
// gives slot 0 as first and slot 1 as last; an id of 30 is searched as 23.
int32_t CTimeSlotTable::FindSlot(int32_t id, bool last) {
    id = ClampInt(0, id, 23);
    int32_t count = ClampedCount();
    int32_t found = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (m_block.GetInt8(static_cast<size_t>(kIds + i)) != id)
            continue;
        found = i;
        if (!last)
            break;
    }
    return found < 0 ? 0 : found;
}

int32_t CTimeSlotTable::GetFirstSlotMinute(int32_t id) {
    return m_block.GetInt16(static_cast<size_t>(kStarts + 2 * FindSlot(id, false))) % 60;
}

// A start of 615 gives hour 10 here and minute 15 from GetFirstSlotMinute.
int32_t CTimeSlotTable::GetFirstSlotHour(int32_t id) {
    return m_block.GetInt16(static_cast<size_t>(kStarts + 2 * FindSlot(id, false))) / 60;
}

int32_t CTimeSlotTable::GetLastSlotMinute(int32_t id) {
    return m_block.GetInt16(static_cast<size_t>(kEnds + 2 * FindSlot(id, true))) % 60;
}

int32_t CTimeSlotTable::GetLastSlotHour(int32_t id) {
    return m_block.GetInt16(static_cast<size_t>(kEnds + 2 * FindSlot(id, true))) / 60;
}

// Counts runs of equal neighbours, not distinct ids: 1, 1, 2, 1 gives 3. A leading id of -1 equals
// the starting value and opens no group.
int32_t CTimeSlotTable::CountGroups() {
    int32_t count = ClampedCount();
    int32_t previous = -1;
    int32_t groups = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = m_block.GetInt8(static_cast<size_t>(kIds + i));
        if (id != previous)
            ++groups;
        previous = id;
    }
    return groups;
}
