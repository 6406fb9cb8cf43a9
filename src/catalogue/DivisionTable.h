#pragma once
// The 100 divisions (sales categories) of the menu and their rules: whether
// their items may be ordered, which divisions an order must contain, split
// percentages for the readings, quantity price levels and each division's
// share in every discount. Received with the menu download, cached in
// "file1100.dat".
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstdint>

// One division, 138 bytes.
class DivisionRecord : public CByteRecord<138> {
public:
    static constexpr size_t kName = 0; // empty: the division is not defined
    static constexpr size_t kNameSize = 25;
    static constexpr size_t kAvailable = 25;       // 1 = its items may be ordered
    static constexpr size_t kSplits = 26;          // int8 x 10, percent
    static constexpr size_t kBigDivision = 36;     // int8, 0..7
    static constexpr size_t kFlags = 39;           // 0x01 obligatory, 0x02 not eligible
    static constexpr size_t kForced = 40;          // uint8 x 2, division + 1
    static constexpr size_t kDiscountBytes = 44;   // int8 x 29, per discount index
    static constexpr size_t kMandatoryMember = 75; // 1 = needs a club member
    static constexpr size_t kPriceLevels = 83;     // 5 levels of 6 bytes
    static constexpr size_t kPriceLevelSize = 6;   // count, float32 price, flags
    static constexpr int32_t kSplitSlots = 10;
    static constexpr int32_t kLevels = 5;
    static constexpr uint8_t kFlagObligatory = 0x01;
    static constexpr uint8_t kFlagNotEligible = 0x02;

    uint8_t GetAvailable() const { return GetUInt8(kAvailable); }
    int8_t GetSplit(int32_t slot) const { return GetInt8(kSplits + slot); }
    int8_t GetBigDivision() const { return GetInt8(kBigDivision); }
    uint8_t GetFlags() const { return GetUInt8(kFlags); }
    uint8_t GetForced(int32_t k) const { return GetUInt8(kForced + k); }
    int8_t GetDiscountByte(int32_t index) const { return GetInt8(kDiscountBytes + index); }
    uint8_t GetMandatoryMember() const { return GetUInt8(kMandatoryMember); }
    uint8_t GetLevelCount(int32_t k) const { return GetUInt8(LevelOffset(k)); }
    uint32_t GetLevelPriceBits(int32_t k) const { return GetUInt32(LevelOffset(k) + 1); }
    float GetLevelPrice(int32_t k) const { return GetFloat(LevelOffset(k) + 1); }
    uint8_t GetLevelFlags(int32_t k) const { return GetUInt8(LevelOffset(k) + 5); }

    void SetNameText(const char* text) { SetText(kName, kNameSize, text); }
    void SetAvailable(uint8_t value) { SetUInt8(kAvailable, value); }
    void SetSplit(int32_t slot, int8_t percent) { SetInt8(kSplits + slot, percent); }
    void SetBigDivision(int8_t group) { SetInt8(kBigDivision, group); }
    void SetFlags(uint8_t flags) { SetUInt8(kFlags, flags); }
    void SetForced(int32_t k, uint8_t divisionPlusOne) { SetUInt8(kForced + k, divisionPlusOne); }
    void SetDiscountByte(int32_t index, int8_t value) { SetInt8(kDiscountBytes + index, value); }
    void SetMandatoryMember(uint8_t value) { SetUInt8(kMandatoryMember, value); }
    void SetLevel(int32_t k, uint8_t count, float price, uint8_t flags) {
        SetUInt8(LevelOffset(k), count);
        SetFloat(LevelOffset(k) + 1, price);
        SetUInt8(LevelOffset(k) + 5, flags);
    }

private:
    static constexpr size_t LevelOffset(int32_t k) {
        return kPriceLevels + kPriceLevelSize * static_cast<size_t>(k);
    }
};
static_assert(sizeof(DivisionRecord) == 138);

// One division the order lacks, and how many units of it.
struct MissingDivision {
    int32_t division;
    double quantity;
};

class CDivisionTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 100;
    static constexpr int32_t kRecordSize = DivisionRecord::kSize;
    static constexpr int32_t kDataSize = kCount * kRecordSize;
    static constexpr const char* kFileName = "file1100.dat";

    CDivisionTable();
    ~CDivisionTable() override = default;

    uint8_t* GetRecord(int32_t division) override;
    int32_t GetRecordSize() const override { return kRecordSize; }
    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override;
    // "file1100.dat", whole.
    void Save() override;
    void Load() override;
    const char* GetName(int32_t division) override;

    // The record of the division, clamped to 0..99.
    DivisionRecord& Record(int32_t division);

    bool IsByte25Set(int32_t division);
    // amount x percent / 100 of the split slot (clamped 0..9); 0 at 0 %.
    double GetSplitAmount(double amount, int32_t division, int32_t slot);
    int32_t GetGroup(int32_t division); // the big division, 0..7
    bool IsFlag02Clear(int32_t division);
    bool IsObligatory(int32_t division);
    // Forced division k (0..1) as division + 1, 0 = none.
    int32_t GetForcedDivision(int32_t division, int32_t k);
    int32_t GetDiscountPercent(int32_t division, int32_t discountIndex);
    bool IsByte75Set(int32_t division);
    int32_t GetEntryByte(int32_t division, int32_t level);
    // The level's price as stored (the caller reads the bits as a float32).
    uint32_t GetEntryValue(int32_t division, int32_t level);
    bool HasEntryFlag(int32_t division, int32_t level);

    // The divisions an order of count lines lacks: the obligatory divisions
    // it does not hold (one unit each) and the units that divisions it holds
    // force beyond those it holds itself. divisions[] is clamped in place.
    // Fills missing[] (room for kCount) and gives the number of entries.
    int32_t FindMissingDivisions(int32_t count, int32_t* divisions, const double* quantities,
                                 MissingDivision missing[kCount]);
    // Shows the divisions the order lacks and gives 1, or gives 0 when it
    // lacks none.
    int32_t CheckObligatoryDivisions(int32_t count, int32_t* divisions, const double* quantities);

    // The division edit screen: 0 at once for a number outside 0..99, else 1
    // when it is left. Save puts the edited copy into this table and sends
    // it to the server with "PUTDIVISION"; Exit leaves the table unchanged.
    int32_t EditScreen(int32_t division);

private:
    DivisionRecord m_records[kCount];
};
static_assert(sizeof(DivisionRecord[CDivisionTable::kCount]) == CDivisionTable::kDataSize);

extern CDivisionTable g_divisionTable;
