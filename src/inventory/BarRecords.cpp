#include "inventory/BarRecords.h"

#include "base/Numbers.h"
#include "inventory/BarConfig.h"
#include "inventory/BarPluTable.h"
#include "inventory/BarSizeTable.h"

#include <cmath>
#include <cstdio>
#include <cstring>

BarReportEntry BarReportBlock::GetEntry(int32_t i) const {
    BarReportEntry entry;
    const size_t at = static_cast<size_t>(ClampInt(0, i, kEntries - 1)) * BarReportEntry::kSize;
    std::memcpy(entry.Bytes(), Bytes() + at, BarReportEntry::kSize);
    return entry;
}

void BarReportBlock::SetEntry(int32_t i, const BarReportEntry& entry) {
    const size_t at = static_cast<size_t>(ClampInt(0, i, kEntries - 1)) * BarReportEntry::kSize;
    std::memcpy(Bytes() + at, entry.Bytes(), BarReportEntry::kSize);
}

int32_t ClampBarReportCount(int32_t count) {
    if (count == -1)
        return -1;
    if (count <= 0)
        return 0;
    return count > BarReportBlock::kEntries ? BarReportBlock::kEntries : count;
}

int32_t FindBarPlu(int32_t code) {
    return code < 10000 ? FindBarPluNumber(code) : -1;
}

int32_t FindBarPluNumber(int32_t code) {
    for (int32_t i = 0; i < CBarPluTable::kCount; ++i)
        if (g_barPlus.GetPluNumber(i) == code && g_barPlus.IsUsed(i))
            return i;
    return -1;
}

BarPluIndex::BarPluIndex() : m_first(kCodes, -1) {
    for (int32_t i = CBarPluTable::kCount - 1; i >= 0; --i) {
        const int32_t number = g_barPlus.GetPluNumber(i);
        if (number >= 0 && number < kCodes && g_barPlus.IsUsed(i))
            m_first[static_cast<size_t>(number)] = static_cast<int16_t>(i);
    }
}

int32_t GetVolumetricIndex(int32_t code) {
    const int32_t index = code - 10000;
    return index >= 0 && index < CBarSizeTable::kCount ? index : -1;
}

namespace {

// Removes slot j: the following ones move down, the last is cleared.
void RemoveSlot(BarBalanceSlots& s, int32_t j) {
    const int32_t n = BarBalanceSlots::kSlots;
    const size_t moved = static_cast<size_t>(n - 1 - j);
    std::memmove(&s.items[j], &s.items[j + 1], moved * sizeof s.items[0]);
    std::memmove(&s.quantities[j], &s.quantities[j + 1], moved * sizeof s.quantities[0]);
    std::memmove(&s.third[j], &s.third[j + 1], moved * sizeof s.third[0]);
    std::memmove(&s.converted[j], &s.converted[j + 1], moved * sizeof s.converted[0]);
    std::memmove(&s.prices[j], &s.prices[j + 1], moved * sizeof s.prices[0]);
    std::memmove(&s.sizeTags[j], &s.sizeTags[j + 1], moved * sizeof s.sizeTags[0]);
    std::memmove(&s.seventh[j], &s.seventh[j + 1], moved * sizeof s.seventh[0]);
    s.items[n - 1] = 0;
    s.quantities[n - 1] = 0;
    s.third[n - 1] = 0;
    s.converted[n - 1] = 0;
    s.prices[n - 1] = 0;
    s.sizeTags[n - 1] = 0;
    s.seventh[n - 1] = 0;
}

} // namespace

BarBalanceOutcome AccumulateBarBalance(const BarReportBlock& block, int32_t count,
                                       int32_t employeeKey, BarBalanceSlots& slots) {
    const bool keys = g_barConfig.HasFlag1() != 0;
    const bool family1 = g_barConfig.IsKindFamily1() != 0;
    const BarPluIndex plus;
    for (int32_t e = 0; e < count && e < BarReportBlock::kEntries; ++e) {
        const BarReportEntry entry = block.GetEntry(e);
        if (keys && entry.GetKey() != employeeKey)
            continue;
        if (entry.GetPoured() == entry.GetOrdered())
            continue;
        double factor = 1.0;
        int32_t sizeTag = 0;
        int32_t converted = 0;
        double price = 0;
        int32_t item = 0;
        const int32_t size = entry.GetSize();
        const int32_t code = entry.GetProductCode();
        if (code < 10000) {
            const int32_t i = plus.Find(code);
            if (i >= 0 && (g_barPlus.IsActive(i) != 0 || family1)) {
                const float r = g_barPlus.GetSizeFactor(i, size);
                if (r != 0) {
                    factor = r;
                    sizeTag = ClampInt(0, size, 3) + 1;
                    converted = 1;
                    item = g_barPlus.GetSizeItem(i, 0);
                    price = g_barPlus.GetPrice(i, size, entry.GetLevel()) / r;
                } else {
                    item = g_barPlus.GetSizeItem(i, size);
                }
            }
        } else {
            const int32_t v = GetVolumetricIndex(code);
            if (v >= 0)
                item = g_barSizes.GetSizeItem(v, size);
        }
        // The difference of two int32 counts is taken in double: it may not
        // fit in an int32.
        const float quantity =
            static_cast<float>(static_cast<double>(static_cast<float>(
                                   static_cast<double>(entry.GetPoured()) - entry.GetOrdered())) *
                               factor);
        if (item == 0)
            continue;
        int32_t j = 0;
        while (j < BarBalanceSlots::kSlots && slots.items[j] != 0 &&
               !(slots.items[j] == item && slots.sizeTags[j] == sizeTag &&
                 slots.converted[j] == converted && slots.prices[j] == price))
            ++j;
        if (j == BarBalanceSlots::kSlots)
            return BarBalanceOutcome::OutOfMemory;
        slots.quantities[j] = slots.items[j] == 0 ? quantity : slots.quantities[j] + quantity;
        slots.items[j] = static_cast<uint16_t>(item);
        slots.converted[j] = converted;
        slots.prices[j] = price;
        slots.sizeTags[j] = static_cast<uint8_t>(sizeTag);
        slots.third[j] = 0;
        slots.seventh[j] = 0;
        if (slots.quantities[j] == 0)
            RemoveSlot(slots, j);
    }
    return slots.items[0] == 0 ? BarBalanceOutcome::Balanced : BarBalanceOutcome::Open;
}

void DecodeBarPour(int32_t code, int32_t* position, int32_t* size) {
    *position = (code - 100) / 4;
    *size = (code - 100) % 4;
}

void DecodeBarChoice(int32_t code, int32_t* popup, int32_t* qualifier, int32_t* choice) {
    *popup = code / 350;
    *qualifier = (code % 350) / 35;
    *choice = code % 35;
}

BarPourText FormatBarPour(int32_t quantity, int32_t divisor, const char* sizeName, bool grouping) {
    BarPourText out{};
    out.count = quantity;
    if (grouping && divisor > 1 && quantity >= divisor) {
        out.count = quantity / divisor;
        std::snprintf(out.sizeText, sizeof out.sizeText, "(%ld %.10s)", static_cast<long>(divisor),
                      sizeName);
    } else {
        std::snprintf(out.sizeText, sizeof out.sizeText, "%.10s", sizeName);
    }
    return out;
}

int32_t ReadRunningBillNames(const std::function<int32_t(void*, int32_t)>& receive,
                             RunningBillNames& out) {
    out.count = 0;
    int16_t count = 0;
    if (receive(&count, sizeof count) == 0)
        return 0;
    if (count < 1 || count > RunningBillNames::kMax)
        return 0;
    if (receive(out.names, count * RunningBillNames::kNameSize) == 0 ||
        receive(out.numbers, count * static_cast<int32_t>(sizeof out.numbers[0])) == 0)
        return 0;
    out.count = count;
    return count;
}

int32_t BarGramsFromKg(double kg) {
    const double grams = std::nearbyint(kg * 1000.0);
    if (!(grams > -2.0e9 && grams < 2.0e9))
        return grams > 0 ? 2000000000 : -2000000000;
    return static_cast<int32_t>(grams);
}

namespace {

// The integer part of x, taking a value within a millionth (relative) of
// the next whole number as that number.
int32_t WholePart(double x) {
    const double tolerance = 1e-6 * (std::fabs(x) > 1.0 ? std::fabs(x) : 1.0);
    const double whole = x >= 0 ? std::floor(x + tolerance) : std::ceil(x - tolerance);
    if (!(whole > -2.0e9 && whole < 2.0e9))
        return whole > 0 ? 2000000000 : -2000000000;
    return static_cast<int32_t>(whole);
}

} // namespace

int32_t BarBottleGrams(double bottles, double ratio, double bottleSize) {
    return WholePart(bottles * ratio * bottleSize);
}

int32_t BarUnitsOfGrams(int32_t grams, double ratio) {
    return ratio > 0 ? WholePart(grams / ratio) : 0;
}

int32_t BarRatioTimes10(double ratio) {
    const double v = std::trunc((ratio + 0.001) * 10.0);
    if (!(v > -2.0e9 && v < 2.0e9))
        return v > 0 ? 2000000000 : -2000000000;
    return static_cast<int32_t>(v);
}
