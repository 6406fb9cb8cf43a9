#pragma once
// The back office's 40 logical printers (the printers items are routed to),
// fetched when a screen needs their names and kept in memory only. Each
// 405-byte record starts with the printer's name.
#include "data/RecordTable.h"

#include <cstdint>
#include <memory>

class CLogicalPrinterTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 40;
    static constexpr int32_t kRecordSize = 405;
    static constexpr int32_t kDataSize = kCount * kRecordSize;

    // Builds the table and downloads it at once.
    CLogicalPrinterTable();
    ~CLogicalPrinterTable() override = default;

    bool IsUsed(int32_t position) override;
    int32_t GetRecordSize() const override { return kRecordSize; }
    void Load() override { Download(); }
    const char* GetName(int32_t position) override;

    // "GETIMPRIMANTELOGIQUE": the result of closing the request, or 0 when it
    // could not be opened (the table then lists nothing).
    int32_t Download();

private:
    std::unique_ptr<uint8_t[]> m_records;
};
