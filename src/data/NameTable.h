#pragma once
// A record table of Count records of RecordSize bytes whose positions are
// 0 .. Count - 1 and whose name lies at NameOffset (NameSize bytes). It is
// received whole (its data slots address the records) and kept in memory
// only. With RecordAccess the record slots answer as well.
#include "data/RecordTable.h"

#include <cstdint>
#include <cstring>

template <int32_t Count, int32_t RecordSize, int32_t NameOffset, int32_t NameSize,
          bool RecordAccess = false>
class CNameTable : public CRecordTable {
public:
    static constexpr int32_t kCount = Count;
    static constexpr int32_t kRecordSize = RecordSize;
    static constexpr int32_t kDataSize = Count * RecordSize;
    static_assert(NameOffset + NameSize <= RecordSize);

    CNameTable() : CRecordTable(0, Count, 0) { std::memset(m_records, 0, sizeof m_records); }

    uint8_t* GetRecord(int32_t position) override {
        return RecordAccess ? Record(position) : nullptr;
    }
    int32_t GetRecordSize() const override { return RecordAccess ? RecordSize : 0; }
    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override { return m_records; }
    const char* GetName(int32_t position) override {
        return NameFromField(Record(position) + NameOffset, NameSize);
    }

protected:
    uint8_t* Record(int32_t position) {
        return m_records + static_cast<size_t>(MapIndex(position, 0, 0)) * RecordSize;
    }

private:
    uint8_t m_records[kDataSize];
};
