#pragma once
// The change vector of a split by percentage, sent unchanged with
// "VECTORCHANGES": 1000 entries of 7 bytes, each (source bill + 1, source
// line + 1, target bill + 1, float32 quantity moved). An entry whose first
// three bytes are 0 is free; free entries may lie between used ones.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class ChangeVectorRecord : public CByteRecord<7000> {
public:
    static constexpr int32_t kEntries = 1000;
    static constexpr size_t kEntrySize = 7;
    static constexpr size_t kSourceBill = 0;
    static constexpr size_t kSourceLine = 1;
    static constexpr size_t kTargetBill = 2;
    static constexpr size_t kQuantity = 3;

    // Bills 0..99 and lines 0..199, stored plus one.
    int32_t GetSourceBill(int32_t e) const { return GetUInt8(At(e) + kSourceBill) - 1; }
    int32_t GetSourceLine(int32_t e) const { return GetUInt8(At(e) + kSourceLine) - 1; }
    int32_t GetTargetBill(int32_t e) const { return GetUInt8(At(e) + kTargetBill) - 1; }
    float GetQuantity(int32_t e) const { return GetFloat(At(e) + kQuantity); }
    void SetTargetBill(int32_t e, int32_t bill) {
        SetUInt8(At(e) + kTargetBill, static_cast<uint8_t>(bill + 1));
    }
    bool IsFree(int32_t e) const {
        return GetUInt8(At(e)) == 0 && GetUInt8(At(e) + 1) == 0 && GetUInt8(At(e) + 2) == 0;
    }
    // The first free entry, or -1 when all 1000 are used.
    int32_t FindFree() const;
    // Fills entry e.
    void Set(int32_t e, int32_t sourceBill, int32_t sourceLine, int32_t targetBill, float quantity);
    // Removes entry e: the later entries move down by one, the last is freed.
    void Remove(int32_t e);
    bool IsEmpty() const;

    static constexpr size_t At(int32_t e) { return static_cast<size_t>(e) * kEntrySize; }
};
static_assert(sizeof(ChangeVectorRecord) == 7000, "the change vector is 7,000 bytes");
