#pragma once
// A name table that a screen builds for one use and that fetches itself from
// the server with its keyword when it is constructed. Its positions run from
// -1, which stands for this workstation, to Count - 1; position p >= 0 is
// record p.
#include "data/RecordTable.h"

#include <cstdint>
#include <cstring>

// The user-language name of position -1: the word Workstation in brackets.
const char* GetWorkstationName();

template <int32_t Count, int32_t RecordSize, const char* Keyword>
class CWorkstationNameTable : public CRecordTable {
public:
    static constexpr int32_t kCount = Count;
    static constexpr int32_t kRecordSize = RecordSize;
    static constexpr int32_t kDataSize = Count * RecordSize;

    CWorkstationNameTable() : CRecordTable(-1, Count, 0) {
        std::memset(m_records, 0, sizeof m_records);
        CWorkstationNameTable::Load();
    }

    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override { return m_records; }
    void Load() override { FetchByRequest(Keyword, m_records, kDataSize); }
    const char* GetName(int32_t position) override {
        int32_t index = MapIndex(position, 0, 0);
        if (index < 0)
            return GetWorkstationName();
        return NameFromField(m_records + static_cast<size_t>(index) * RecordSize, RecordSize);
    }

private:
    uint8_t m_records[kDataSize];
};
