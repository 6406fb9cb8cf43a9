/*
 * Maps a reason position to its text, read within its field.
 */
#include "staff/PunchReasonTable.h"

CPunchReasonTable::CPunchReasonTable() : CRecordTable(0, kCount, 0) {}

const char* CPunchReasonTable::GetName(int32_t position) {
    return NameFromField(m_reasons[MapIndex(position, 0, 0)], kReasonSize - 1);
}
