/*
 * Serves single fields out of fixed-size template records kept as raw bytes. The constructors or
 * Load fill the buffer, and the getters then go through LineBytes for the address of a line.
 */
#include "inventory/RequisitionIndexTable.h"

#include "base/Numbers.h"
#include "display/Colours.h"

#include <cstring>

CRequisitionIndexTable::CRequisitionIndexTable(const uint8_t* reply) {
    if (reply != nullptr)
        std::memcpy(GetData(), reply, kDataSize);
}

void CRequisitionIndexTable::Load() {
    FetchByRequest("GETINDEXREQUISITION", GetData(), kDataSize);
}

const uint8_t* CRequisitionIndexTable::LineBytes(int32_t index, int32_t line) {
    return Record(index) + kLinesOffset + kLineSize * ClampInt(0, line, kLines - 1);
}

int32_t CRequisitionIndexTable::GetLineKind(int32_t index, int32_t line) {
    return LineBytes(index, line)[2];
}

int16_t CRequisitionIndexTable::GetLineId(int32_t index, int32_t line) {
    int16_t id = 0;
    std::memcpy(&id, LineBytes(index, line), sizeof id);
    return id;
}

int32_t CRequisitionIndexTable::GetLineColor(int32_t index, int32_t line) {
    return GetPaletteColor(static_cast<int8_t>(LineBytes(index, line)[3]));
}

int32_t CRequisitionIndexTable::GetLineTextColor(int32_t index, int32_t line) {
    return GetPaletteColor(GetLineColor(index, line) != 0 ? 0 : 15);
}
