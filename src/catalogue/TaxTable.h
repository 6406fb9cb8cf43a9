#pragma once
// The five sales taxes of the business and the one place where the tax on an
// amount is computed. A tax applies only between its thresholds (unless the
// caller forces it), and taxes of one group can be reported as one amount on
// the lowest-numbered tax of the group that may carry it. The records come
// with the "GETPAYMODES" reply and are cached in the TAXES section of
// "divers.dat".
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstdint>

// One tax, 79 bytes.
class TaxRecord : public CByteRecord<79> {
public:
    static constexpr size_t kRate = 0;   // float32 percent (5.0 = 5 %)
    static constexpr size_t kNumber = 4; // registration number text
    static constexpr size_t kNumberSize = 26;
    static constexpr size_t kName = 30; // empty: the tax is not defined
    static constexpr size_t kNameSize = 15;
    static constexpr size_t kLowerThreshold = 45; // float32
    static constexpr size_t kFlags = 55;          // 0x01, 0x02, 0x04
    static constexpr size_t kGroup = 56;          // int8, 0 none, 1..5
    static constexpr size_t kGroupCarrier = 57;   // int8, 1 = may carry its group
    static constexpr size_t kUpperThreshold = 65; // float32, 0.0 = no upper limit
    static constexpr size_t kQuantityLimit = 69;  // uint8

    static constexpr uint8_t kFlagAmountAlone = 0x01; // clear: tax on tax
    static constexpr uint8_t kFlagIncluded = 0x02;    // included in the prices
    static constexpr uint8_t kFlagTipExempt = 0x04;   // the tip is not taxed by it

    float GetRatePercent() const { return GetFloat(kRate); }
    float GetLowerThreshold() const { return GetFloat(kLowerThreshold); }
    float GetUpperThreshold() const { return GetFloat(kUpperThreshold); }
    uint8_t GetFlags() const { return GetUInt8(kFlags); }
    int8_t GetGroupByte() const { return GetInt8(kGroup); }
    int8_t GetGroupCarrier() const { return GetInt8(kGroupCarrier); }
    uint8_t GetQuantityLimit() const { return GetUInt8(kQuantityLimit); }

    void SetRatePercent(float rate) { SetFloat(kRate, rate); }
    void SetNumberText(const char* text) { SetText(kNumber, kNumberSize, text); }
    void SetNameText(const char* text) { SetText(kName, kNameSize, text); }
    void SetLowerThreshold(float amount) { SetFloat(kLowerThreshold, amount); }
    void SetUpperThreshold(float amount) { SetFloat(kUpperThreshold, amount); }
    void SetFlags(uint8_t flags) { SetUInt8(kFlags, flags); }
    void SetGroupByte(int8_t group) { SetInt8(kGroup, group); }
    void SetGroupCarrier(int8_t carrier) { SetInt8(kGroupCarrier, carrier); }
    void SetQuantityLimit(uint8_t limit) { SetUInt8(kQuantityLimit, limit); }
};
static_assert(sizeof(TaxRecord) == 79);

class CTaxTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 5;
    static constexpr int32_t kRecordSize = TaxRecord::kSize;
    static constexpr int32_t kDataSize = kCount * kRecordSize;
    static constexpr int32_t kGroups = 5;

    CTaxTable();
    ~CTaxTable() override = default;

    uint8_t* GetRecord(int32_t tax) override;
    int32_t GetRecordSize() const override { return kRecordSize; }
    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override;
    // The TAXES section of "divers.dat".
    void Save() override;
    void Load() override;
    const char* GetName(int32_t tax) override;

    // The record of the tax, its number clamped to 0..4.
    TaxRecord& Record(int32_t tax);

    // A name and a rate above 0.
    bool IsDefined(int32_t tax);
    // The rate as a fraction (the percent / 100).
    double GetRate(int32_t tax);
    // The tax on amount (rounded to cents first), within the thresholds or
    // whenever force is not 0; rounded to cents when roundToCents is not 0,
    // and always a value a float32 holds.
    double ComputeTax(int32_t tax, double amount, int32_t roundToCents, int32_t force);
    // Moves the total of every group onto its carrier and zeroes the other
    // taxes of that group; taxes[] is indexed by tax number. Returns 1.
    int32_t GroupTaxes(double taxes[kCount], int32_t keepUnrounded);
    int32_t GetGroup(int32_t tax); // 0..5
    const char* GetNumberText(int32_t tax);
    bool HasNumberText(int32_t tax);
    bool IsFlag01Clear(int32_t tax);
    bool IsFlag02Set(int32_t tax);
    bool IsFlag04Clear(int32_t tax);
    int32_t GetByte69(int32_t tax); // the tax-quantity limit, 0..255

private:
    TaxRecord m_records[kCount];
};
static_assert(sizeof(TaxRecord[CTaxTable::kCount]) == CTaxTable::kDataSize);

extern CTaxTable g_taxTable;
