#pragma once
// The 255 suppliers, fetched whole from the server ("GETFOURNISSEURS") when
// the table is built and kept for the screen that built it: a name of 40
// bytes, a flag byte and a tax-exemption byte each. A table whose request
// cannot be opened is empty: no name, no flag, every tax applied.
#include "data/RecordTable.h"

#include <cstdint>
#include <memory>

class CSupplierTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 255;
    static constexpr int32_t kNameSize = 40;
    static constexpr int32_t kFlagsOffset = kCount * kNameSize;         // 10,200
    static constexpr int32_t kExemptionsOffset = kFlagsOffset + kCount; // 10,455
    static constexpr int32_t kReplySize = kExemptionsOffset + kCount;   // 10,710

    CSupplierTable();
    // Builds the table from a reply of kReplySize bytes instead of asking the
    // server (null: empty).
    explicit CSupplierTable(const uint8_t* reply);
    ~CSupplierTable() override;

    void Load() override;
    const char* GetName(int32_t position) override;

    // The chosen supplier 0..254 from the named ones sorted by name, -1 when
    // none was chosen.
    int32_t PickSupplier();
    // Paid-outs to the supplier carry taxes (bit 0x01); those taxes are
    // worked out from the amount (bit 0x02).
    bool HasFlag1(int32_t supplier);
    bool HasFlag2(int32_t supplier);
    // Tax 0..4 (clamped) applies unless its exemption bit is set.
    bool IsTaxApplied(int32_t supplier, int32_t tax);

private:
    void Take(const uint8_t* reply);

    std::unique_ptr<uint8_t[]> m_names; // kCount x kNameSize
    uint8_t m_flags[kCount] = {};
    uint8_t m_exemptions[kCount] = {};
};
