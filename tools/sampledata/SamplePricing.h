#pragma once
// The sample restaurant's price modes with their weekly schedule, combos,
// forced price batches, countdowns and remark-quantity ladders. Item builders
// refer to these numbers; the combos and batches name the item ids below.
#include <cstdint>

class CPriceModeTable;
class CComboTable;
class CForcedPriceBatchTable;
class CCountdownTable;
class CRemarkQuantityTable;

// Price modes, scheduled alike for every station: lunch 11:00 to 15:00 (at
// weekends until dinner starts), dinner 17:00 to 22:00, happy hour 15:00 to
// 17:00 on weekdays, night 22:00 to 02:00. The station value is the station
// number.
constexpr int32_t kSampleModeLunch = 0;
constexpr int32_t kSampleModeDinner = 1;
constexpr int32_t kSampleModeHappyHour = 2;
constexpr int32_t kSampleModeNight = 3;

// The items the combos and batches name (ids; records store id + 1).
constexpr int32_t kSampleItemBurger = 20;
constexpr int32_t kSampleItemFries = 21;
constexpr int32_t kSampleItemCola = 22;
constexpr int32_t kSampleItemJuice = 23;
constexpr int32_t kSampleItemWater = 24;
// A combo's own item is sold at its own price and queues nothing: its
// components on a seat are what the order screen offers to replace by it.
constexpr int32_t kSampleItemBurgerMeal = 25; // the meal combo's own item
constexpr int32_t kSampleItemBeer = 30;
constexpr int32_t kSampleItemHouseWine = 31;
constexpr int32_t kSampleItemCake = 40;
constexpr int32_t kSampleItemCakeDuo = 41; // the dessert combo's own item

// Combos (an item stores combo + 1).
constexpr int32_t kSampleComboBurgerMeal = 0; // burger, fries and one drink of the group
constexpr int32_t kSampleComboDrinks = 1;     // the drink group: cola, juice or water
constexpr int32_t kSampleComboCakeDuo = 2;    // two cakes, replaced without asking

// Forced price batches.
constexpr int32_t kSampleBatchHappyHour = 0; // weekdays 17:00 to 19:00: beer 4.995, wine 5.50
constexpr int32_t kSampleBatchChef = 1;      // switched on by hand, no item active by default

// Countdowns (an item stores countdown + 1).
constexpr int32_t kSampleCountdownDailySpecial = 0; // 20 left, alarm below 5
constexpr int32_t kSampleCountdownCake = 1;         // 10 left, alarm below 3
constexpr int32_t kSampleCountdownOysters = 2;      // 0 left

// Remark-quantity ladders (an item stores ladder + 1 per price level).
constexpr int32_t kSampleLadderToppings = 0; // 2.00, 1.50, 1.00, then the remark's own price
constexpr int32_t kSampleLadderSauces = 1;   // first sauce free, then 0.50

void BuildSamplePriceModes(CPriceModeTable& table);
void BuildSampleCombos(CComboTable& table);
void BuildSampleForcedPriceBatches(CForcedPriceBatchTable& table);
void BuildSampleCountdowns(CCountdownTable& table);
void BuildSampleRemarkQuantities(CRemarkQuantityTable& table);
