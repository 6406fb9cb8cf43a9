#include "sampledata/SampleInventory.h"

#include "inventory/BarPluTable.h"
#include "inventory/BarSizeTable.h"
#include "sampledata/SamplePricing.h"

#include <cstring>

namespace {

struct Pour {
    const char* name;
    const char* shortName;
    float price;
    float factor;
};

struct Product {
    const char* name;
    const char* code;
    int32_t item; // the sale item's id
    Pour pours[2];
};

const Product kProducts[] = {
    {"Bi\xE8re pression",
     "BIE",
     kSampleItemBeer,
     {{"25 cl", "25", 5.50f, 1.0f}, {"50 cl", "50", 9.00f, 2.0f}}},
    {"Vin maison",
     "VIN",
     kSampleItemHouseWine,
     {{"Verre", "VE", 6.00f, 1.0f}, {"Carafe", "CA", 18.00f, 4.0f}}},
};

} // namespace

void BuildSampleBarSizes(CBarSizeTable& table) {
    std::memset(table.GetData(), 0, CBarSizeTable::kDataSize);
    for (int32_t p = 0; p < 2; ++p) {
        BarSizeRecord& record = table.GetProduct(p);
        record.SetName(kProducts[p].name);
        // Records store the sale item as its id + 1, 0 for none.
        for (int32_t s = 0; s < 2; ++s)
            record.SetSize(s, kProducts[p].pours[s].name, kProducts[p].pours[s].price,
                           kProducts[p].item + 1);
    }
}

void BuildSampleBarPlus(CBarPluTable& table) {
    std::memset(table.GetData(), 0, CBarPluTable::kDataSize);
    for (int32_t p = 0; p < 2; ++p) {
        BarPluRecord& record = table.GetPlu(p);
        record.SetName(kProducts[p].name);
        record.SetPluNumber(p + 1);
        record.SetCode(kProducts[p].code);
        for (int32_t s = 0; s < 2; ++s) {
            const Pour& pour = kProducts[p].pours[s];
            record.SetSize(s, pour.shortName, kProducts[p].item + 1, pour.factor);
            for (int32_t level = 0; level < BarPluRecord::kLevelCount; ++level)
                record.SetPrice(s, level, pour.price);
        }
    }
}
