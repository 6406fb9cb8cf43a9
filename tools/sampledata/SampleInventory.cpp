#include "sampledata/SampleInventory.h"

#include "inventory/BarPluTable.h"
#include "inventory/BarSizeTable.h"
#include "sampledata/SampleItems.h"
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
    int32_t flags; // 1 active, 2 weighed
};

// Codes: "VIN" is also the start of "VINR"; the gin is weighed (0.9 g a
// unit, a 500 g bottle of 70 units) and the rum is not active. Each pour is
// charged as the sale item of its own name, at the price the bar values it:
// a size with a factor at the pour's price over that many units of the item.
const Product kProducts[] = {
    {"Bi\xE8re pression",
     "BIE",
     kSampleItemBeer,
     {{"25 cl", "25", 5.50f, 1.0f}, {"50 cl", "50", 9.00f, 2.0f}},
     1},
    {"Vin maison",
     "VIN",
     kSampleItemHouseWine,
     {{"Verre", "VE", 6.00f, 1.0f}, {"Carafe", "CA", 18.00f, 4.0f}},
     1},
    {"Vin rouge",
     "VINR",
     kSampleItemRedWine,
     {{"Verre", "VE", 7.00f, 1.0f}, {"Carafe", "CA", 21.00f, 3.0f}},
     1},
    {"Gin", "GIN", kSampleItemGin, {{"Dose", "DO", 8.00f, 0.0f}, {"", "", 0, 0}}, 3},
    {"Rhum", "RHUM", kSampleItemRum, {{"Dose", "DO", 7.50f, 0.0f}, {"", "", 0, 0}}, 0},
};
constexpr int32_t kProductCount = sizeof kProducts / sizeof kProducts[0];
// The volumetric product of code 10003: a glass of the night cocktail.
constexpr int32_t kCocktailProduct = 3;

} // namespace

void BuildSampleBarSizes(CBarSizeTable& table) {
    std::memset(table.GetData(), 0, CBarSizeTable::kDataSize);
    // The beer and the house wine poured by volume: a volumetric pour is
    // charged as one sale item at its menu price, so only the unit pour (25
    // cl, the glass) is sold so; the larger pours go through their PLU's
    // factor.
    for (int32_t p = 0; p < 2; ++p) {
        BarSizeRecord& record = table.GetProduct(p);
        record.SetName(kProducts[p].name);
        // Records store the sale item as its id + 1, 0 for none.
        record.SetSize(0, kProducts[p].pours[0].name, kProducts[p].pours[0].price,
                       kProducts[p].item + 1);
    }
    BarSizeRecord& cocktail = table.GetProduct(kCocktailProduct);
    cocktail.SetName("Cocktail de nuit");
    cocktail.SetSize(0, "Verre", 10.00f, kSampleItemNightCocktail + 1);
}

void BuildSampleBarPlus(CBarPluTable& table) {
    std::memset(table.GetData(), 0, CBarPluTable::kDataSize);
    for (int32_t p = 0; p < kProductCount; ++p) {
        BarPluRecord& record = table.GetPlu(p);
        record.SetName(kProducts[p].name);
        record.SetPluNumber(p + 1);
        record.SetCode(kProducts[p].code);
        record.SetFlags(kProducts[p].flags);
        for (int32_t s = 0; s < 2; ++s) {
            const Pour& pour = kProducts[p].pours[s];
            if (pour.shortName[0] == 0)
                continue;
            record.SetSize(s, pour.shortName, kProducts[p].item + 1, pour.factor);
            for (int32_t level = 0; level < BarPluRecord::kLevelCount; ++level)
                record.SetPrice(s, level, pour.price);
        }
    }
    // Inventories count bottles of 70 units; the gin is weighed.
    for (int32_t p = 0; p < kProductCount; ++p)
        table.GetPlu(p).SetWeighing((kProducts[p].flags & 2) != 0 ? 9 : 0,
                                    (kProducts[p].flags & 2) != 0 ? 500 : 0, 70.0f);
}
