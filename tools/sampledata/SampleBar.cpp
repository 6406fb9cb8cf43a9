/*
 * Builds the sample bar data: the configuration, a pouring report, a manual inventory and the
 * memory of sales and pours. The rows stand in constant tables, and the builders turn them into
 * records in caller-owned buffers. Both reports go through Fill, which can pick one section. Each
 * builder zeroes its buffer first, so whatever lies behind the last record reads as empty.
 */
#include "sampledata/SampleBar.h"

#include "inventory/BarConfig.h"
#include "inventory/BarRecords.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleTaxes.h"

#include <cstring>

namespace {

// The fields stand in the order of the arguments of BarReportEntry::Set. The section also serves
// as the filter in Fill.
struct Entry {
    int32_t section;
    int32_t key;
    int32_t poured;
    int32_t ordered;
    int32_t code;
    int32_t size;
    int32_t level;
};

// PLU numbers: 1 beer, 2 house wine, 3 red wine, 4 gin (weighed), 5 rum
// (inactive); 10003 the cocktail by volume; 10150 names nothing.
const Entry kReport[] = {
    {1, 1, 8, 10, 1, 0, 0},    {1, 1, 3, 2, 1, 0, 1},
    {1, 1, 3, 3, 2, 1, 0},     {1, 1, 10, 0, kSampleMissingPlu, 0, 0},
    {1, 1, 2, 1, 5, 0, 0},     {1, 2, 5, 4, 1, 1, 0},
    {1, 2, 6, 4, 10003, 0, 0}, {1, 2, 1, 0, 10150, 0, 0},
    {2, 1, 5, 5, 4, 0, 0},     {2, 1, 7, 6, 3, 0, 1},
};

// The counted quantity goes in the poured field, and ordered stays 0.
const Entry kManualInventory[] = {
    {1, 0, 24, 0, 1, 0, 0},
    {1, 0, 6, 0, 4, 0, 0},
    {1, 0, 3, 0, kSampleMissingPlu, 0, 0},
};

// Lines with the same group number stand together: a sale, then what was added to it or poured for
// it. Pours have kind 0 and a code built from PLU position and size, so 109 is 100 + 4 * 2 + 1,
// position 2 in size 1. A running bill of 0 means the line belongs to none.
struct MemoryLine {
    int32_t quantity;
    int32_t code;
    int32_t kind;
    int32_t group;
    int32_t runningBill;
    int32_t divisor;
};

// Kind 0 is taken by the pours in kMemory, so an operator's kind is the operator constant plus
// one.
constexpr int32_t kWaiterKind = kSampleWaiter + 1;
constexpr int32_t kManagerKind = kSampleManager + 1;

// Pours: 100 + 4 x PLU position + size.
const MemoryLine kMemory[] = {
    {2, kSampleItemBeer, kWaiterKind, 1, 10001, 0},
    {1, kSampleItemNightCocktail, 254, 1, 10001, 0},
    {1, kSamplePopupCooking * 350 + 2, 255, 1, 10001, 0},
    {2, 100, 0, 1, 10001, 1},
    {1, kSampleItemHouseWine, kManagerKind, 2, 10001, 0},
    {6, 105, 0, 2, 10001, 3},
    {3, kSampleItemCola, kWaiterKind, 3, 10002, 0},
    {1, kSamplePopupSide * 350 + 1, 255, 3, 10002, 0},
    {1, 109, 0, 3, 10002, 0},
    {1, kSampleItemWater, 201, 3, 10002, 0},
    {4, kSampleItemBeer, kManagerKind, 4, 0, 0},
    {4, 101, 0, 4, 0, 1},
    {2, 100, 0, 4, 0, 3},
    {1, kSampleItemJuice, kWaiterKind, 5, 0, 0},
    {1, kSampleItemJuice, 254, 5, 0, 0},
    {2, kSampleItemHouseWine, kWaiterKind, 6, 10002, 0},
    {2, 104, 0, 6, 10002, 1},
    {1, kSampleItemBeer, kManagerKind, 7, 0, 0},
    {1, 100, 0, 7, 0, 1},
    {3, kSampleItemCola, kManagerKind, 8, 0, 0},
    {1, kSampleItemWater, 254, 8, 0, 0},
    {1, kSampleItemBeer, kWaiterKind, 9, 10001, 0},
    {1, 101, 0, 9, 10001, 1},
    {2, kSampleItemHouseWine, kManagerKind, 10, 0, 0},
    {2, 108, 0, 10, 0, 1},
};
// Adding or removing a line stops the build here, because the paging of the running bills depends
// on the count.
static_assert(sizeof kMemory / sizeof kMemory[0] == 25, "two pages of the running bills");

// Packs the matching entries without gaps and returns their number. On kReport, section 2 puts the
// ninth and tenth rows at positions 0 and 1 and returns 2; -1 takes all ten; a section with no
// rows returns 0 and leaves the block zeroed. The block must have room for every matching entry,
// as nothing here checks it.
template <size_t N>
int32_t Fill(BarReportBlock& block, const Entry (&entries)[N], int32_t section) {
    std::memset(block.Bytes(), 0, BarReportBlock::kSize);
    int32_t n = 0;
    for (const Entry& e : entries) {
        if (section != -1 && e.section != section)
            continue;
        BarReportEntry entry;
        entry.Set(e.section, e.key, e.poured, e.ordered, e.code, e.size, e.level);
        block.SetEntry(n++, entry);
    }
    return n;
}

} // namespace

void BuildSampleBarConfig(CBarConfig& config) {
    uint8_t* bytes = config.GetData();
    std::memset(bytes, 0, CBarConfig::kSize);
    bytes[40] = kSampleBarKind;
    // Operator keys, running-bill grouping and the kind option.
    bytes[49] = 0x01 | 0x02 | 0x04;
    BarLevelRecord level;
    level.SetName("Normal");
    level.SetActive(true);
    std::memcpy(bytes + CBarConfig::kLevelsOffset, level.Bytes(), BarLevelRecord::kSize);
    // The same record is used again with only its name changed, so the second level carries the
    // active flag set for the first. It goes directly behind the first one.
    level.SetName("Happy hour");
    std::memcpy(bytes + CBarConfig::kLevelsOffset + BarLevelRecord::kSize, level.Bytes(),
                BarLevelRecord::kSize);
}

int32_t BuildSampleBarReport(BarReportBlock& block, int32_t section) {
    return Fill(block, kReport, section);
}

// Passes -1 so that no section is filtered out; the result is 3.
int32_t BuildSampleManualInventory(BarReportBlock& block) {
    return Fill(block, kManualInventory, -1);
}

// The buffer must hold kBarMemoryFileSize bytes. Records lie back to back in table order, so line
// i starts at i * BarMemoryEntry::kSize, and reordering kMemory changes which lines share a page.
void BuildSampleBarMemory(uint8_t* bytes) {
    std::memset(bytes, 0, kBarMemoryFileSize);
    int32_t i = 0;
    for (const MemoryLine& l : kMemory) {
        BarMemoryEntry entry;
        entry.Set(l.quantity, l.code, l.kind, l.group, l.runningBill, l.divisor);
        std::memcpy(bytes + static_cast<size_t>(i++) * BarMemoryEntry::kSize, entry.Bytes(),
                    BarMemoryEntry::kSize);
    }
}
