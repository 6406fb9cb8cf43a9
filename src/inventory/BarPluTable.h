#pragma once
// The 1,024 bar PLUs the dispensing interface knows: name, PLU number, size
// names, a price per bar level and size, the sale item each size stands for,
// size factors, weighing data, item code and bottle size. Filled whole by the
// reference download; read only. Positions are clamped into 0..1023, sizes
// and levels into 0..3.
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstdint>
#include <memory>

class BarPluRecord : public CByteRecord<202> {
public:
    static constexpr int32_t kNameSize = 25;
    static constexpr int32_t kSizeCount = 4;
    static constexpr int32_t kLevelCount = 4;
    static constexpr int32_t kSizeNamesOffset = 28;
    static constexpr int32_t kSizeNameSize = 4;
    static constexpr int32_t kPricesOffset = 44;
    static constexpr int32_t kSizeItemsOffset = 108;
    static constexpr int32_t kSizeFactorsOffset = 149;
    static constexpr int32_t kCodeOffset = 169;
    static constexpr int32_t kCodeSize = 20;
    static constexpr int32_t kFlagsOffset = 193;
    static constexpr int32_t kSizeFlagsOffset = 198;

    const char* GetName() const;
    int32_t GetStoredPluNumber() const { return GetInt16(25); }
    // The size's name read within its 4 bytes; empty when not named.
    const char* GetSizeName(int32_t size) const;
    float GetPrice(int32_t size, int32_t level) const;
    int32_t GetStoredSizeItem(int32_t size) const;
    float GetSizeFactor(int32_t size) const;
    int32_t GetRatioTimes10() const { return GetInt16(165); }
    int32_t GetTare() const { return GetInt16(167); }
    const char* GetCode() const;
    float GetBottleSize() const { return GetFloat(189); }
    int32_t GetFlags() const { return GetUInt8(kFlagsOffset); }
    int32_t GetSizeFlags(int32_t size) const;

    void SetName(const char* name) { SetText(0, kNameSize, name); }
    void SetPluNumber(int32_t number) { SetInt16(25, static_cast<int16_t>(number)); }
    void SetSize(int32_t size, const char* name, int32_t saleItem, float factor);
    void SetPrice(int32_t size, int32_t level, float price);
    void SetWeighing(int32_t ratioTimes10, int32_t tare, float bottleSize);
    void SetCode(const char* code) { SetText(kCodeOffset, kCodeSize, code); }
    void SetFlags(int32_t flags) { SetUInt8(kFlagsOffset, static_cast<uint8_t>(flags)); }
    void SetSizeFlags(int32_t size, int32_t flags);

private:
    static size_t SizeAt(int32_t offset, int32_t width, int32_t size);
};
static_assert(sizeof(BarPluRecord) == 202, "bar PLUs are stored back to back");

class CBarPluTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 1024;
    static constexpr int32_t kDataSize = kCount * BarPluRecord::kSize;
    static constexpr int32_t kLargestSaleItem = 64000;

    CBarPluTable();

    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override { return m_records[0].Bytes(); }
    const char* GetName(int32_t position) override;

    BarPluRecord& GetPlu(int32_t i) { return m_records[MapIndex(i, 0, 0)]; }
    // The PLU number; an active PLU without one numbers 9000 + its index.
    int32_t GetPluNumber(int32_t i);
    // Clamped to 0..64000.
    int32_t GetSizeItem(int32_t i, int32_t size);
    // "S1".."S4" when the size has no name.
    const char* GetSizeName(int32_t i, int32_t size);
    double GetPrice(int32_t i, int32_t size, int32_t level);
    // 0 when the PLU has no size-0 sale item.
    float GetSizeFactor(int32_t i, int32_t size);
    int32_t IsActive(int32_t i) { return (GetPlu(i).GetFlags() & 1) != 0 ? 1 : 0; }
    int32_t IsWeighed(int32_t i) { return (GetPlu(i).GetFlags() & 2) != 0 ? 1 : 0; }
    const char* GetCode(int32_t i) { return GetPlu(i).GetCode(); }
    float GetBottleSize(int32_t i) { return GetPlu(i).GetBottleSize(); }
    // Grams per unit of a weighed product, else 1.
    float GetRatio(int32_t i);
    int32_t GetTare(int32_t i) { return GetPlu(i).GetTare(); }
    int32_t IsSizeFlagged(int32_t i, int32_t size);

private:
    std::unique_ptr<BarPluRecord[]> m_records;
};

// The name of an unnamed size: "S" and its number 1..4.
const char* FormatDefaultSizeName(int32_t size);

extern CBarPluTable g_barPlus;
