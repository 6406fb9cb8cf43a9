#pragma once
// The business header printed at the top of receipts, bills, slips and
// reports: the business name and two header lines, centred, each in the
// largest font that fits unless the back office asks for the normal size. It
// is the first record of the commerce setup's reply and kept in no file.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

#include <cstdint>

class CPrintJob;

class CReceiptHeader : public CFixedRecord {
public:
    static constexpr int32_t kSize = 209;
    static constexpr int32_t kName = 0;
    static constexpr int32_t kLines = 60;
    static constexpr int32_t kTextSize = 60;
    static constexpr int32_t kSizeFlags = 202;

    CReceiptHeader() = default;

    int32_t GetDataSize() const override { return kSize; }
    uint8_t* GetData() override { return m_record.Bytes(); }

    // The business name and header line i (clamped to 0..1), each at most 59
    // characters even when the field arrived without a NUL.
    const char* GetName() const;
    const char* GetLine(int32_t i) const;
    // Appends "[RESET]" and the three centred lines; 0 for a null job.
    int32_t AppendToJob(CPrintJob* job) const;

private:
    const char* TextAt(int32_t offset) const;

    CByteRecord<kSize> m_record;
};
static_assert(CReceiptHeader::kSize == 209);

extern CReceiptHeader g_receiptHeader;
