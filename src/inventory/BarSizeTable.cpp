/*
 * Reads and writes 92-byte product records whose four sizes lie in parallel arrays: names, then
 * prices, then sale item ids. The record's accessors find a size's bytes through one clamping
 * helper. The table's methods pick the record by position, then add what the raw bytes lack: a
 * default size name and money rounding. Text is copied out to scratch buffers.
 */
#include "inventory/BarSizeTable.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "inventory/BarPluTable.h"

size_t BarSizeRecord::SizeAt(int32_t offset, int32_t width, int32_t size) {
    // Size 7 is clamped to 3, so its price starts at 65 + 4 * 3 = 77 and ends just before the item
    // ids at 81.
    return static_cast<size_t>(offset + width * ClampInt(0, size, kSizeCount - 1));
}

const char* BarSizeRecord::GetName() const {
    char* out = NextScratchBuffer();
    CopyText(0, kNameSize, out, kScratchBufferSize);
    return out;
}

const char* BarSizeRecord::GetSizeName(int32_t size) const {
    char* out = NextScratchBuffer();
    CopyText(SizeAt(kSizeNamesOffset, kSizeNameSize, size), kSizeNameSize, out, kScratchBufferSize);
    return out;
}

float BarSizeRecord::GetPrice(int32_t size) const {
    return GetFloat(SizeAt(kPricesOffset, 4, size));
}

int32_t BarSizeRecord::GetSizeItem(int32_t size) const {
    return GetUInt16(SizeAt(kSizeItemsOffset, 2, size));
}

void BarSizeRecord::SetSize(int32_t size, const char* name, float price, int32_t saleItem) {
    SetText(SizeAt(kSizeNamesOffset, kSizeNameSize, size), kSizeNameSize, name);
    SetFloat(SizeAt(kPricesOffset, 4, size), price);
    // Only the low 16 bits are kept: -1 reads back as 65535.
    SetUInt16(SizeAt(kSizeItemsOffset, 2, size), static_cast<uint16_t>(saleItem));
}

const char* CBarSizeTable::GetName(int32_t position) {
    return GetProduct(position).GetName();
}

const char* CBarSizeTable::GetSizeName(int32_t i, int32_t size) {
    // Clamped here too, so that the default name matches the slot read: size 9 reads slot 3 and
    // falls back to "S4".
    size = ClampInt(0, size, BarSizeRecord::kSizeCount - 1);
    const char* name = GetProduct(i).GetSizeName(size);
    return name[0] != 0 ? name : FormatDefaultSizeName(size);
}

double CBarSizeTable::GetPrice(int32_t i, int32_t size) {
    return RoundMoney(GetProduct(i).GetPrice(size));
}
