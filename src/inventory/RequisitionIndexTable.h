#pragma once
// The 40 requisition templates, fetched with "GETINDEXREQUISITION" when the
// table is built: a name of 25 bytes and 50 lines of 14 bytes each (an int16
// id, a kind and a signed palette colour index).
#include "data/NameTable.h"

#include <cstdint>

class CRequisitionIndexTable : public CNameTable<40, 775, 0, 25, true> {
public:
    static constexpr int32_t kLines = 50;
    static constexpr int32_t kLinesOffset = 25;
    static constexpr int32_t kLineSize = 14;
    static constexpr int32_t kKindItem = 1;
    static constexpr int32_t kKindSaleItem = 5;
    static constexpr int32_t kKindMenuPage = 6;
    static constexpr int32_t kKindGroup = 7;

    CRequisitionIndexTable() { Load(); }
    explicit CRequisitionIndexTable(const uint8_t* reply);
    void Load() override;

    int32_t GetLineKind(int32_t index, int32_t line);
    bool IsItemLine(int32_t index, int32_t line) { return GetLineKind(index, line) == kKindItem; }
    bool IsSaleItemLine(int32_t index, int32_t line) {
        return GetLineKind(index, line) == kKindSaleItem;
    }
    bool IsMenuPageLine(int32_t index, int32_t line) {
        return GetLineKind(index, line) == kKindMenuPage;
    }
    bool IsGroupLine(int32_t index, int32_t line) { return GetLineKind(index, line) == kKindGroup; }
    int16_t GetLineId(int32_t index, int32_t line);
    int32_t GetLineColor(int32_t index, int32_t line);
    // Palette colour 0 on a coloured button, 15 on one whose colour is 0.
    int32_t GetLineTextColor(int32_t index, int32_t line);

private:
    const uint8_t* LineBytes(int32_t index, int32_t line);
};
