/*
 * Unpacks the reply's packed break records once, at construction, into parallel arrays of names
 * and minutes. The queries below read only those arrays, after passing their position through
 * MapIndex.
 */
#include "staff/BreakTypeTable.h"

#include "base/Numbers.h"

#include <cstdio>
#include <cstring>

CBreakTypeTable::CBreakTypeTable(const uint8_t* block) : CRecordTable(0, kCount, 0) {
    // Both arrays start zeroed, so returning here leaves every position unused.
    if (block == nullptr)
        return;
    for (int32_t i = 0; i < kCount; ++i) {
        BreakTypeRecord record;
        std::memcpy(record.Bytes(), block + static_cast<size_t>(i) * BreakTypeRecord::kSize,
                    BreakTypeRecord::kSize);
        // A name of 25 or more characters keeps its first 24.
        record.CopyText(BreakTypeRecord::kName, kNameLength, m_names[i], sizeof m_names[i]);
        m_minutes[i] = record.GetInt16(BreakTypeRecord::kMinutes);
    }
}

bool CBreakTypeTable::IsUsed(int32_t position) {
    const int32_t p = MapIndex(position, 0, 0);
    return m_names[p][0] != 0 && m_minutes[p] > 0;
}

const char* CBreakTypeTable::GetName(int32_t position) {
    return m_names[MapIndex(position, 0, 0)];
}

int32_t CBreakTypeTable::GetMinutes(int32_t position) {
    // A negative stored length reads as 0, and 32,767 reads as 32,000.
    return ClampInt(0, m_minutes[MapIndex(position, 0, 0)], kMaxMinutes);
}

bool CBreakTypeTable::HasPlannedEnd(int32_t position) {
    return m_minutes[MapIndex(position, 0, 0)] < 601;
}
