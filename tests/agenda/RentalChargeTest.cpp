// The rates of a rental item: which slot fits a duration, the extra time in
// whole minutes and the charge, on the sample's kind of item (10.00 an hour,
// slot 0 15.00 from 1 hour, slot 1 40.00 from 4 hours) and its variations.
#include <gtest/gtest.h>

#include "agenda/RentalTable.h"

#include <memory>

namespace {

struct Slot {
    float price;
    float threshold;
    const char* name;
};

struct Item {
    float rate = 10.0f;
    Slot slots[2] = {{15.0f, 1.0f, "Heure"}, {40.0f, 4.0f, "Demi-journee"}};
};

std::unique_ptr<CRentalTable> TableWith(const Item& item) {
    auto table = std::make_unique<CRentalTable>();
    RentalItemRecord& record = table->GetItem(0);
    record.SetName("Pedalo");
    for (int32_t level = 0; level < RentalItemRecord::kHourlyRateLevels; ++level)
        record.SetHourlyRate(level, item.rate);
    for (int32_t s = 0; s < 2; ++s)
        if (item.slots[s].name != nullptr)
            record.SetSlot(s, item.slots[s].price, item.slots[s].threshold, item.slots[s].name);
    return table;
}

TEST(RentalCharge, SlotExtraTimeAndChargeOfADuration) {
    const Item sample;
    Item thresholdZero;
    thresholdZero.slots[0].threshold = 0.0f;
    Item outOfOrder;
    outOfOrder.slots[0].threshold = 4.0f;
    outOfOrder.slots[1].threshold = 1.0f;
    Item noSlot;
    noSlot.slots[0].name = nullptr;
    noSlot.slots[1].name = nullptr;
    Item freeHours;
    freeHours.rate = 0.0f;
    struct Case {
        const char* what;
        const Item& item;
        double hours;
        int32_t slot;
        double extra;
        double charge;
    };
    const Case cases[] = {
        {"1 h 25 (5,100 s)", sample, 5100 / 3600.0, 0, 25 / 60.0, 19.17},
        {"4 h 10", sample, 4 + 10 / 60.0, 1, 10 / 60.0, 41.67},
        {"30 min, below every threshold", sample, 0.5, 0, 0.0, 15.00},
        {"threshold 0", thresholdZero, 5100 / 3600.0, 0, 85 / 60.0, 29.17},
        {"18 s beyond the threshold", sample, 1 + 18 / 3600.0, 0, 0.0, 15.00},
        {"a quarter hour beyond", sample, 1.25, 0, 15 / 60.0, 17.50},
        {"slots out of order at 5 hours", outOfOrder, 5.0, 1, 4.0, 80.00},
        {"no slot: hours by the rate", noSlot, 2.5, -1, 2.5, 25.00},
        {"rate 0 beyond every slot", freeHours, 5.0, 1, 1.0, 40.00},
    };
    for (const Case& c : cases) {
        auto table = TableWith(c.item);
        EXPECT_EQ(table->ChooseRateSlot(0, c.hours, 0), c.slot) << c.what;
        EXPECT_NEAR(table->GetExtraHours(0, c.hours, 0), c.extra, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(table->ComputeCharge(0, c.hours, 0), c.charge) << c.what;
    }
}

TEST(RentalCharge, AccessorsClampTheirArgumentsAndReadTheItem) {
    auto table = TableWith(Item{});
    table->GetItem(0).SetTaxExemptions(0x05);
    EXPECT_EQ(table->IsRateSlotDefined(0, 1), 1);
    EXPECT_EQ(table->IsRateSlotDefined(0, 2), 0);
    EXPECT_EQ(table->IsRateSlotDefined(-5, -1), 1);      // item 0, slot 0
    EXPECT_DOUBLE_EQ(table->GetSlotPrice(0, 9, 3), 0.0); // slot 4, undefined
    EXPECT_DOUBLE_EQ(table->GetSlotThreshold(0, 1, 2), 4.0);
    EXPECT_STREQ(table->GetSlotName(0, 1), "Demi-journee");
    EXPECT_DOUBLE_EQ(table->GetHourlyRate(0, 7), 10.0);
    EXPECT_EQ(table->IsTaxedBy(0, 0), 0);
    EXPECT_EQ(table->IsTaxedBy(0, 1), 1);
    EXPECT_EQ(table->IsTaxedBy(0, 2), 0);
    EXPECT_EQ(table->IsTaxedBy(0, 4), 1);
}

} // namespace
