/*
 * Fills the five pricing tables of the sample restaurant with fixed records. Each builder zeroes
 * its table before it names and fills a few records, so the rest stay blank and a second call
 * gives the same content. The records refer to one another by number: combos and batches store
 * item ids plus one, and a combo can point at another combo as a choice group.
 */
#include "sampledata/SamplePricing.h"

#include "catalogue/ComboTable.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/ForcedPriceBatchTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/RemarkQuantityTable.h"

#include <cstring>
#include <initializer_list>

namespace {

// Sunday and Saturday, as weekday bits 0 Sunday .. 6 Saturday.
constexpr uint8_t kWeekendMask = 0x41;

// Times are clock numbers, hours times 100 plus minutes: 1100 is 11:00. The same pair goes to each
// weekday of each station, so exceptions have to be written after this call.
void Schedule(PriceModeRecord& mode, int16_t start, int16_t end) {
    for (int32_t s = 0; s < PriceModeRecord::kStations; ++s)
        for (int32_t d = 0; d < PriceModeRecord::kWeekdays; ++d) {
            mode.SetStartTime(s, d, start);
            mode.SetEndTime(s, d, end);
        }
}

// The quantity byte holds the quantity less one: 2 is stored as 1 and a single piece as 0. A
// quantity of 0 would wrap to 255.
void SetComponent(ComboRecord& combo, int32_t i, int32_t ref, int32_t quantity) {
    combo.SetComponentRef(i, static_cast<uint16_t>(ref));
    combo.SetQuantityByte(i, static_cast<uint8_t>(quantity - 1));
}

} // namespace

void BuildSamplePriceModes(CPriceModeTable& table) {
    std::memset(table.GetData(), 0, CPriceModeTable::kDataSize);
    PriceModeRecord& lunch = table.Record(kSampleModeLunch);
    lunch.SetName("Midi");
    Schedule(lunch, 1100, 1500);
    PriceModeRecord& dinner = table.Record(kSampleModeDinner);
    dinner.SetName("Soir");
    Schedule(dinner, 1700, 2200);
    // At weekends lunch lasts until dinner starts.
    for (int32_t s = 0; s < PriceModeRecord::kStations; ++s)
        lunch.SetNextModeMask(s, kWeekendMask);
    // Happy hour on weekdays only.
    PriceModeRecord& happy = table.Record(kSampleModeHappyHour);
    happy.SetName("Happy hour");
    Schedule(happy, 1500, 1700);
    // Overwrites what Schedule has just set for Sunday (0) and Saturday (6); equal start and end
    // times leave no happy hour on those days.
    for (int32_t s = 0; s < PriceModeRecord::kStations; ++s)
        for (int32_t d : {0, 6}) {
            happy.SetStartTime(s, d, 0);
            happy.SetEndTime(s, d, 0);
        }
    PriceModeRecord& night = table.Record(kSampleModeNight);
    night.SetName("Nuit");
    // The end is smaller than the start because the night runs past midnight, from 22:00 to 02:00.
    Schedule(night, 2200, 200);
    for (int32_t s = 0; s < PriceModeRecord::kStations; ++s)
        for (int32_t m = 0; m < CPriceModeTable::kCount; ++m)
            table.Record(m).SetStationValue(s, static_cast<int8_t>(s + 1));
}

void BuildSampleCombos(CComboTable& table) {
    std::memset(table.GetData(), 0, CComboTable::kDataSize);
    ComboRecord& meal = table.Record(kSampleComboBurgerMeal);
    meal.SetName("Menu burger");
    SetComponent(meal, 0, kSampleItemBurger + 1, 1);
    SetComponent(meal, 1, kSampleItemFries + 1, 1);
    // Not an item: the reference is offset by kFirstGroupRef and names combo 1, so one drink of
    // that group completes the meal.
    SetComponent(meal, 2, ComboRecord::kFirstGroupRef + kSampleComboDrinks, 1);
    meal.SetResultRef(kSampleItemBurgerMeal + 1);

    // A choice group only: no result item of its own.
    ComboRecord& drinks = table.Record(kSampleComboDrinks);
    drinks.SetName("Boissons");
    SetComponent(drinks, 0, kSampleItemCola + 1, 1);
    SetComponent(drinks, 1, kSampleItemJuice + 1, 1);
    SetComponent(drinks, 2, kSampleItemWater + 1, 1);

    ComboRecord& duo = table.Record(kSampleComboCakeDuo);
    duo.SetName("Duo gateaux");
    SetComponent(duo, 0, kSampleItemCake + 1, 2);
    duo.SetResultRef(kSampleItemCakeDuo + 1);
    duo.SetFlags(ComboRecord::kFlagReplaceAtOnce);
}

void BuildSampleForcedPriceBatches(CForcedPriceBatchTable& table) {
    std::memset(table.GetData(), 0, CForcedPriceBatchTable::kDataSize);
    ForcedPriceBatchRecord& happy = table.Record(kSampleBatchHappyHour);
    happy.SetName("Happy hour");
    happy.SetEntry(0, kSampleItemBeer + 1, 4.995f);
    happy.SetEntry(1, kSampleItemHouseWine + 1, 5.50f);
    // Weekdays 17:00 to 19:00, from 1 January 2020 to 31 December 2035 (noon
    // UTC of both days), one window per weekday.
    for (int32_t w = 0; w < ForcedPriceBatchRecord::kWindows; ++w) {
        ForcedPriceWindow window;
        // Windows count minutes from midnight, not clock numbers as the price modes do: 17:00 is
        // 1020 and 19:00 is 1140.
        window.SetFrom(17 * 60);
        window.SetTo(19 * 60);
        // Weekdays are numbered from 1 for Sunday here, so window 0 gets 2, Monday.
        window.SetWeekday(static_cast<uint8_t>(w + 2)); // Monday .. Friday
        window.SetFirstDay(1577880000);
        window.SetLastDay(2082801600);
        happy.SetWindow(w, window);
    }

    ForcedPriceBatchRecord& chef = table.Record(kSampleBatchChef);
    chef.SetName("Suggestion du chef");
    chef.SetEntry(0, kSampleItemCake + 1, 3.00f);
}

void BuildSampleCountdowns(CCountdownTable& table) {
    std::memset(table.GetData(), 0, CCountdownTable::kDataSize);
    table.ClearConsumed();
    CountdownRecord& special = table.Record(kSampleCountdownDailySpecial);
    special.SetName("Plat du jour");
    special.SetQuantity(20);
    special.SetAlarmLevel(5);
    CountdownRecord& cake = table.Record(kSampleCountdownCake);
    cake.SetName("Gateau maison");
    cake.SetQuantity(10);
    cake.SetAlarmLevel(3);
    CountdownRecord& oysters = table.Record(kSampleCountdownOysters);
    oysters.SetName("Huitres");
    oysters.SetQuantity(0);
    oysters.SetAlarmLevel(0);
}

void BuildSampleRemarkQuantities(CRemarkQuantityTable& table) {
    std::memset(table.GetData(), 0, CRemarkQuantityTable::kDataSize);
    RemarkQuantityRecord& toppings = table.Record(kSampleLadderToppings);
    toppings.SetName("Garnitures");
    const float toppingPrices[] = {2.00f, 1.50f, 1.00f};
    // Three steps are in force, and a fourth topping falls back to the remark's own price: four
    // toppings cost 2.00 + 1.50 + 1.00 plus that price.
    for (int32_t j = 0; j < 3; ++j) {
        toppings.SetInForce(j, 1);
        for (int32_t m = 0; m < 4; ++m)
            toppings.SetPrice(j, m, toppingPrices[j]);
    }
    RemarkQuantityRecord& sauces = table.Record(kSampleLadderSauces);
    sauces.SetName("Sauces");
    // Each step of this ladder is in force, unlike the toppings, so the 0.50 holds to its end:
    // three sauces cost 0.00 + 0.50 + 0.50 = 1.00.
    for (int32_t j = 0; j < RemarkQuantityRecord::kEntries; ++j) {
        sauces.SetInForce(j, 1);
        for (int32_t m = 0; m < 4; ++m)
            sauces.SetPrice(j, m, j == 0 ? 0.0f : 0.50f);
    }
}
