#include "inventory/BarPluTable.h"

#include "base/Numbers.h"
#include "base/Text.h"

#include <cstdio>

namespace {

const char* FieldText(const BarPluRecord& record, int32_t offset, int32_t size) {
    char* out = NextScratchBuffer();
    record.CopyText(static_cast<size_t>(offset), static_cast<size_t>(size), out,
                    kScratchBufferSize);
    return out;
}

} // namespace

size_t BarPluRecord::SizeAt(int32_t offset, int32_t width, int32_t size) {
    return static_cast<size_t>(offset + width * ClampInt(0, size, kSizeCount - 1));
}

const char* BarPluRecord::GetName() const {
    return FieldText(*this, 0, kNameSize);
}

const char* BarPluRecord::GetSizeName(int32_t size) const {
    return FieldText(*this, static_cast<int32_t>(SizeAt(kSizeNamesOffset, kSizeNameSize, size)),
                     kSizeNameSize);
}

float BarPluRecord::GetPrice(int32_t size, int32_t level) const {
    return GetFloat(SizeAt(kPricesOffset + 16 * ClampInt(0, level, kLevelCount - 1), 4, size));
}

int32_t BarPluRecord::GetStoredSizeItem(int32_t size) const {
    return GetUInt16(SizeAt(kSizeItemsOffset, 2, size));
}

float BarPluRecord::GetSizeFactor(int32_t size) const {
    return GetFloat(SizeAt(kSizeFactorsOffset, 4, size));
}

const char* BarPluRecord::GetCode() const {
    return FieldText(*this, kCodeOffset, kCodeSize);
}

int32_t BarPluRecord::GetSizeFlags(int32_t size) const {
    return GetUInt8(SizeAt(kSizeFlagsOffset, 1, size));
}

void BarPluRecord::SetSize(int32_t size, const char* name, int32_t saleItem, float factor) {
    // A size name may fill its whole field.
    size_t at = SizeAt(kSizeNamesOffset, kSizeNameSize, size);
    for (int32_t n = 0; n < kSizeNameSize; ++n) {
        char c = name != nullptr ? name[n] : 0;
        SetUInt8(at + static_cast<size_t>(n), static_cast<uint8_t>(c));
        if (c == 0)
            name = nullptr;
    }
    SetUInt16(SizeAt(kSizeItemsOffset, 2, size), static_cast<uint16_t>(saleItem));
    SetFloat(SizeAt(kSizeFactorsOffset, 4, size), factor);
}

void BarPluRecord::SetPrice(int32_t size, int32_t level, float price) {
    SetFloat(SizeAt(kPricesOffset + 16 * ClampInt(0, level, kLevelCount - 1), 4, size), price);
}

void BarPluRecord::SetWeighing(int32_t ratioTimes10, int32_t tare, float bottleSize) {
    SetInt16(165, static_cast<int16_t>(ratioTimes10));
    SetInt16(167, static_cast<int16_t>(tare));
    SetFloat(189, bottleSize);
}

void BarPluRecord::SetSizeFlags(int32_t size, int32_t flags) {
    SetUInt8(SizeAt(kSizeFlagsOffset, 1, size), static_cast<uint8_t>(flags));
}

const char* FormatDefaultSizeName(int32_t size) {
    char* out = NextScratchBuffer();
    std::snprintf(out, kScratchBufferSize, "S%ld", static_cast<long>(size) + 1);
    return out;
}

CBarPluTable::CBarPluTable() : CRecordTable(0, kCount, 0), m_records(new BarPluRecord[kCount]) {}

const char* CBarPluTable::GetName(int32_t position) {
    return GetPlu(position).GetName();
}

int32_t CBarPluTable::GetPluNumber(int32_t i) {
    int32_t number = GetPlu(i).GetStoredPluNumber();
    if (number != 0)
        return number;
    return IsActive(i) != 0 ? 9000 + MapIndex(i, 0, 0) : 0;
}

int32_t CBarPluTable::GetSizeItem(int32_t i, int32_t size) {
    return ClampInt(0, GetPlu(i).GetStoredSizeItem(size), kLargestSaleItem);
}

const char* CBarPluTable::GetSizeName(int32_t i, int32_t size) {
    size = ClampInt(0, size, BarPluRecord::kSizeCount - 1);
    const char* name = GetPlu(i).GetSizeName(size);
    return name[0] != 0 ? name : FormatDefaultSizeName(size);
}

double CBarPluTable::GetPrice(int32_t i, int32_t size, int32_t level) {
    return RoundMoney(GetPlu(i).GetPrice(size, level));
}

float CBarPluTable::GetSizeFactor(int32_t i, int32_t size) {
    if (GetSizeItem(i, 0) == 0)
        return 0.0f;
    return GetPlu(i).GetSizeFactor(size);
}

float CBarPluTable::GetRatio(int32_t i) {
    if (IsWeighed(i) == 0)
        return 1.0f;
    return static_cast<float>(GetPlu(i).GetRatioTimes10()) / 10.0f;
}

int32_t CBarPluTable::IsSizeFlagged(int32_t i, int32_t size) {
    return (GetPlu(i).GetSizeFlags(size) & 1) != 0 ? 1 : 0;
}
