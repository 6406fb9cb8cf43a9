#pragma once
// The 40 kinds of break an employee can take: a name and a length in
// minutes. The table is never kept between screens; the time clock and the
// on-break report build one from the 1,080-byte block of their reply.
#include <cstdint>

#include "data/RecordTable.h"
#include "link/ByteRecord.h"

// One break type on the wire.
class BreakTypeRecord : public CByteRecord<27> {
public:
    static constexpr int32_t kName = 0;
    static constexpr int32_t kNameSize = 25;
    static constexpr int32_t kMinutes = 25; // int16
};
static_assert(sizeof(BreakTypeRecord) == 27);

class CBreakTypeTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 40;
    static constexpr int32_t kBlockSize = kCount * BreakTypeRecord::kSize; // 1,080
    static constexpr int32_t kNameLength = 24;
    static constexpr int32_t kMaxMinutes = 32000;

    // Reads the block of 40 records (kBlockSize bytes; null reads as empty);
    // the block is not kept.
    explicit CBreakTypeTable(const uint8_t* block);
    ~CBreakTypeTable() override = default;

    // A break type is offered when it has a name and a length above 0.
    bool IsUsed(int32_t position) override;
    const char* GetName(int32_t position) override;

    int32_t GetMinutes(int32_t position);
    // 600 minutes still has a planned end, 601 has not.
    bool HasPlannedEnd(int32_t position);
    // The chosen position (gaps in the block stay gaps), or -1 for Exit or
    // when no break type is used.
    int32_t ChooseBreak();

private:
    char m_names[kCount][kNameLength + 1] = {};
    int16_t m_minutes[kCount] = {};
};
