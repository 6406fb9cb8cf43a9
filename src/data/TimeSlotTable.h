#pragma once
// The time slots: 40 records of 98 bytes (carried, never filled) and the
// 1,001-byte slot block that the first item of the "GETPRINTER" reply fills:
// 200 int16 starts and 200 int16 ends in minutes, 200 signed ids and a signed
// count of slots in use.
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstdint>

class CTimeSlotTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 40;
    static constexpr int32_t kRecordSize = 98;
    static constexpr int32_t kDataSize = kCount * kRecordSize;
    static constexpr int32_t kBlockSize = 1001;

    CTimeSlotTable();

    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override { return m_records; }
    const char* GetName(int32_t position) override;

    // The slot block, received straight into it with one 1,001-byte block.
    uint8_t* GetSlotBlock() { return m_block.Bytes(); }

    int32_t GetFirstSlotMinute(int32_t id);
    int32_t GetFirstSlotHour(int32_t id);
    int32_t GetLastSlotMinute(int32_t id);
    int32_t GetLastSlotHour(int32_t id);
    int32_t CountGroups();

private:
    // The count clamped to 0..198 and stored back.
    int32_t ClampedCount();
    // The first or last slot below the count whose id is id, else slot 0.
    int32_t FindSlot(int32_t id, bool last);

    uint8_t m_records[kDataSize];
    CByteRecord<kBlockSize> m_block;
};
