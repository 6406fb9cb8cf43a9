// The sample restaurant's pricing rules do what their builder says, so that
// the test server and the sample share start from a consistent catalogue.
#include "PricingTestSupport.h"

#include "catalogue/ComboTable.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/ForcedPriceBatchTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/RemarkQuantityTable.h"
#include "order/OrderDocument.h"
#include "sampledata/SamplePricing.h"

#include <memory>

namespace {

// Gives these tests the shared station fixture under a name of their own; nothing is added to it.
class SamplePricingTest : public StationFolderTest {};

} // namespace

// One table serves the whole run, so each schedule update has to replace the mode the previous
// case left behind. The weekday is checked beside the mode because the two can part from the
// calendar: at 01:00 on Thursday 11 June the night mode still reports weekday 3.
TEST_F(SamplePricingTest, ModesFollowTheWeeklySchedule) {
    ParisZone paris;
    SetStation(3);
    auto table = std::make_unique<CPriceModeTable>();
    BuildSamplePriceModes(*table);
    const struct {
        int32_t month, day, hour, minute;
        int32_t mode, weekday;
    } cases[] = {
        {6, 10, 12, 0, kSampleModeLunch, 3},     // Wednesday
        {6, 10, 16, 0, kSampleModeHappyHour, 3}, // weekdays only
        {6, 13, 16, 0, kSampleModeLunch, 6},     // Saturday: lunch until dinner
        {6, 10, 22, 0, kSampleModeNight, 3},     // the night wins over dinner's last minute
        {6, 11, 1, 0, kSampleModeNight, 3},      // after midnight, still Wednesday's night
        {6, 10, 20, 0, kSampleModeDinner, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << " " << c.hour << ":" << c.minute);
        SetLocalClock(2026, c.month, c.day, c.hour, c.minute);
        table->UpdateModeBySchedule(-1, -99);
        EXPECT_EQ(table->GetCurrentMode(), c.mode);
        EXPECT_EQ(table->GetModeWeekday(), c.weekday);
    }
    // At 03:00 the night is over and lunch has not begun. The last case left the dinner mode set,
    // so this shows that an update with no matching period clears the mode instead of keeping it.
    SetLocalClock(2026, 6, 11, 3, 0);
    table->UpdateModeBySchedule(-1, -99);
    EXPECT_TRUE(table->IsModeUnset());
    EXPECT_EQ(table->GetStationValue(kSampleModeDinner), 3);
}

TEST_F(SamplePricingTest, CombosBatchesCountdownsAndLadders) {
    auto combos = std::make_unique<CComboTable>();
    BuildSampleCombos(*combos);
    // The combo table counts over the global order document, so lines from elsewhere would change
    // the result; it is emptied again once the combos are checked.
    g_orderDoc.Clear();
    const uint8_t none = 0;
    for (int32_t item : {kSampleItemJuice, kSampleItemBurger, kSampleItemFries})
        g_orderDoc.AddLine(0, item, 0, 1.0f, 0, COrderDocument::kKeepPrice, &none, 0);
    double count = 0;
    // One juice, one burger and one portion of fries make exactly one meal: the return value is
    // the meal's item and the number of meals comes back through count. An incomplete combo
    // returns -1, as the drinks do next.
    EXPECT_EQ(combos->CountComplete(kSampleComboBurgerMeal, 0, &count, nullptr),
              kSampleItemBurgerMeal);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(combos->CountComplete(kSampleComboDrinks, 0, &count, nullptr), -1);
    EXPECT_FALSE(combos->IsFlag01Clear(kSampleComboCakeDuo));
    g_orderDoc.Clear();

    ParisZone paris;
    auto batches = std::make_unique<CForcedPriceBatchTable>();
    BuildSampleForcedPriceBatches(*batches);
    SetLocalClock(2026, 6, 12, 18, 0); // a Friday
    // GetForcedPrice takes no item, so it is read right after the lookup that found the beer; the
    // ASSERT stops the test if that lookup fails.
    ASSERT_EQ(batches->IsItemForcedNow(kSampleItemBeer), 1);
    EXPECT_EQ(batches->GetForcedPrice(), 5.00);
    EXPECT_EQ(batches->IsItemForcedNow(kSampleItemCake), 0); // the chef's batch is off
    SetLocalClock(2026, 6, 13, 18, 0);                       // Saturday
    EXPECT_EQ(batches->IsItemForcedNow(kSampleItemBeer), 0);

    auto countdowns = std::make_unique<CCountdownTable>();
    BuildSampleCountdowns(*countdowns);
    EXPECT_EQ(countdowns->GetQuantity(kSampleCountdownCake, 1), 10);
    EXPECT_EQ(countdowns->GetAlarmLevel(kSampleCountdownDailySpecial), 5);
    EXPECT_TRUE(countdowns->IsUsed(kSampleCountdownOysters));

    auto ladders = std::make_unique<CRemarkQuantityTable>();
    BuildSampleRemarkQuantities(*ladders);
    EXPECT_DOUBLE_EQ(ladders->GetEntryValue(kSampleLadderToppings, 1, 2), 1.50);
    EXPECT_EQ(ladders->GetEntryByte(kSampleLadderToppings, 3), 0);
    EXPECT_DOUBLE_EQ(ladders->GetEntryValue(kSampleLadderSauces, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(ladders->GetEntryValue(kSampleLadderSauces, 14, 3), 0.50);
}
