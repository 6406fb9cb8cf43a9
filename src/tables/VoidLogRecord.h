#pragma once
// The void log of the open order: the quantities a waiter took off lines,
// sent whole to the server with the next save or release. A 9-byte header
// written again with every entry, 200 entries of 17 bytes and the entry
// count in the last four bytes; all zero when empty.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class VoidLogRecord : public CByteRecord<3413> {
public:
    static constexpr int32_t kEntries = 200;
    static constexpr size_t kEntrySize = 17;
    static constexpr size_t kOrderNumber = 0; // int16
    static constexpr size_t kNewOrder = 2;    // uint8
    static constexpr size_t kOwner = 3;       // int16
    static constexpr size_t kEmployee = 5;    // int16
    static constexpr size_t kDepartment = 7;  // int8
    static constexpr size_t kPriceLevel = 8;  // int8
    static constexpr size_t kEntries0 = 9;    // 200 x 17 bytes
    static constexpr size_t kCount = 3409;    // int32
    // Fields of an entry, from its start.
    static constexpr size_t kEntrySeat = 0;     // int32
    static constexpr size_t kEntryItem = 4;     // int32
    static constexpr size_t kEntryQuantity = 8; // float32
    static constexpr size_t kEntryPrice = 12;   // float32
    static constexpr size_t kEntryMode = 16;    // uint8

    static constexpr size_t EntryAt(int32_t i) {
        return kEntries0 + kEntrySize * static_cast<size_t>(i);
    }

    int32_t GetCount() const { return GetInt32(kCount); }
    int32_t GetEntrySeat(int32_t i) const { return GetInt32(EntryAt(i) + kEntrySeat); }
    int32_t GetEntryItem(int32_t i) const { return GetInt32(EntryAt(i) + kEntryItem); }
    float GetEntryQuantity(int32_t i) const { return GetFloat(EntryAt(i) + kEntryQuantity); }
    float GetEntryPrice(int32_t i) const { return GetFloat(EntryAt(i) + kEntryPrice); }
    uint8_t GetEntryMode(int32_t i) const { return GetUInt8(EntryAt(i) + kEntryMode); }
};
static_assert(sizeof(VoidLogRecord) == 3413, "VoidLogRecord is 3,413 bytes");
static_assert(VoidLogRecord::EntryAt(VoidLogRecord::kEntries) == VoidLogRecord::kCount);
