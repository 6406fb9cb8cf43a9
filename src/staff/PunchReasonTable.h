#pragma once
// The 30 reasons a manager gives when a punch is adjusted. The start-up
// download fills the global table whole through its data slots; it is kept
// in memory only.
#include <cstdint>

#include "data/RecordTable.h"

class CPunchReasonTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 30;
    static constexpr int32_t kReasonSize = 50;
    static constexpr int32_t kDataSize = kCount * kReasonSize; // 1,500

    CPunchReasonTable();
    ~CPunchReasonTable() override = default;

    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override { return &m_reasons[0][0]; }
    // The reason text; one that fills its 50 bytes without a terminator is
    // read as its first 49 characters.
    const char* GetName(int32_t position) override;

    // The chosen position, or -1 for Exit or when no reason is defined.
    int32_t ChooseReason();

private:
    uint8_t m_reasons[kCount][kReasonSize] = {};
};

extern CPunchReasonTable g_punchReasons;
