#include "sampledata/SampleTaxes.h"

#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"

#include <cstring>

void BuildSampleTaxes(CTaxTable& table) {
    std::memset(table.GetData(), 0, CTaxTable::kDataSize);

    TaxRecord& federal = table.Record(kSampleTaxFederal);
    federal.SetNameText("TPS");
    federal.SetNumberText("123456789RT0001");
    federal.SetRatePercent(5.0f);
    federal.SetFlags(TaxRecord::kFlagAmountAlone);
    federal.SetGroupByte(1);
    federal.SetGroupCarrier(1);
    federal.SetQuantityLimit(0);

    // Computed on the amount plus the federal tax.
    TaxRecord& provincial = table.Record(kSampleTaxProvincial);
    provincial.SetNameText("TVQ");
    provincial.SetNumberText("1234567890TQ0001");
    provincial.SetRatePercent(9.975f);
    provincial.SetFlags(0);
    provincial.SetGroupByte(2);
    provincial.SetGroupCarrier(1);
    // Small take-out meals are exempt: taxed from 4.00 up.
    provincial.SetLowerThreshold(4.0f);

    // Already in the prices of the items that carry it. A group of its own:
    // a group merges the bases of its taxes, so sharing the provincial
    // tax's group would charge that tax on the wines twice. Its category
    // is the provincial one, so the sales recorder sees it there.
    TaxRecord& included = table.Record(kSampleTaxIncluded);
    included.SetNameText("Taxe incluse");
    included.SetRatePercent(2.0f);
    included.SetFlags(TaxRecord::kFlagAmountAlone | TaxRecord::kFlagIncluded |
                      TaxRecord::kFlagTipExempt);
    included.SetGroupByte(3);
    included.SetGroupCarrier(0);
    included.SetUpperThreshold(1000.0f);
    included.SetQuantityLimit(5);
}

void BuildSampleTaxCategories(CTaxCategoryTable& table) {
    std::memset(table.GetData(), 0, CTaxCategoryTable::kDataSize);
    table.Record(0).SetNameText("Federale");
    table.Record(0).SetCategoryByte(1);
    table.Record(1).SetNameText("Provinciale");
    table.Record(1).SetCategoryByte(2);
    table.Record(2).SetNameText("Incluse");
    table.Record(2).SetCategoryByte(2);
}

namespace {

void SetDiscount(CDiscountTable& table, int32_t index, const char* name, int8_t type, float value,
                 uint8_t kind) {
    DiscountRecord& record = table.Record(index);
    record.SetNameText(name);
    record.SetType(type);
    record.SetValueField(value);
    record.SetKind(kind);
    record.SetOpenToAll(1);
}

} // namespace

void BuildSampleDiscounts(CDiscountTable& table) {
    std::memset(table.GetData(), 0, CDiscountTable::kDataSize);
    std::memset(table.GetLists(), 0, CDiscountTable::kListsSize);

    SetDiscount(table, kSampleDiscountPercent, "Rabais 10%", 0, 0.10f, 1);
    SetDiscount(table, kSampleDiscountOpenAmount, "Montant libre", 0, 0.0f, 2);
    SetDiscount(table, kSampleDiscountDivisions, "Par division", 1, 0.0f, 1);
    SetDiscount(table, kSampleDiscountAmount, "Bon 5.00", 2, 0.05f, 2);
    SetDiscount(table, kSampleDiscountListed, "Articles choisis", 3, 0.0f, 1);
    table.Record(kSampleDiscountListed).SetItemLimit(4);
    SetDiscount(table, kSampleDiscountPercentType3, "Rabais 15%", 3, 0.15f, 3);
    SetDiscount(table, kSampleDiscountOpenPercent, "Pourcentage division", 3, 0.0f, 1);
    SetDiscount(table, kSampleDiscountPercentEntered, "Pourcentage libre", 4, 0.0f, 1);
    SetDiscount(table, kSampleDiscountCapped, "Division max 10.00", 5, 0.10f, 1);
    // Staff meals: half price, managers only, weekdays only, no provincial tax,
    // with a reference.
    SetDiscount(table, kSampleDiscountStaff, "Repas employe", 0, 0.50f, 2);
    DiscountRecord& staff = table.Record(kSampleDiscountStaff);
    staff.SetOpenToAll(0);
    staff.SetFlags(DiscountRecord::kFlagReference);
    staff.SetTaxExemption(2 + 1);
    for (int32_t service = 0; service < DiscountRecord::kServices; ++service)
        staff.SetDayMask(service, 0x41); // Sunday and Saturday barred

    DiscountListRecord& list = table.List(kSampleDiscountListed);
    list.SetStoredId(0, static_cast<uint16_t>(kSampleListedItemA + 1));
    list.SetPercent(0, 20);
    list.SetStoredId(1, static_cast<uint16_t>(kSampleListedItemB + 1));
    list.SetPercent(1, 50);
}

void BuildSampleDivisions(CDivisionTable& table) {
    std::memset(table.GetData(), 0, CDivisionTable::kDataSize);
    struct Entry {
        int32_t division;
        const char* name;
        int8_t big;
    };
    const Entry entries[] = {
        {kSampleDivisionMisc, "Divers", 0},       {kSampleDivisionStarters, "Entrees", 1},
        {kSampleDivisionMains, "Plats", 1},       {kSampleDivisionSides, "Accompagnements", 1},
        {kSampleDivisionDesserts, "Desserts", 1}, {kSampleDivisionWines, "Vins", 2},
        {kSampleDivisionDrinks, "Boissons", 2},   {kSampleDivisionOysters, "Huitres", 1},
    };
    for (const Entry& e : entries) {
        DivisionRecord& record = table.Record(e.division);
        record.SetNameText(e.name);
        record.SetAvailable(1);
        record.SetBigDivision(e.big);
        // The whole of a division's sales in split slot 0.
        record.SetSplit(0, 100);
    }
    // Wines: 10 % off with the per-division discounts, and kept out of the
    // amount and entered-percentage discounts.
    DivisionRecord& wines = table.Record(kSampleDivisionWines);
    wines.SetDiscountByte(kSampleDiscountDivisions, 10);
    wines.SetDiscountByte(kSampleDiscountOpenPercent, 10);
    wines.SetDiscountByte(kSampleDiscountCapped, 10);
    wines.SetDiscountByte(kSampleDiscountAmount, 1);
    wines.SetDiscountByte(kSampleDiscountOpenAmount, 1);
    wines.SetDiscountByte(kSampleDiscountPercentEntered, 1);
    wines.SetFlags(DivisionRecord::kFlagNotEligible);
    // Mains: 5 % with the per-division discounts.
    DivisionRecord& mains = table.Record(kSampleDivisionMains);
    mains.SetDiscountByte(kSampleDiscountDivisions, 5);
    mains.SetDiscountByte(kSampleDiscountOpenPercent, 5);
    mains.SetDiscountByte(kSampleDiscountCapped, 5);
    // Oysters: six for 13.00, then every one at 2.00 from a dozen on.
    DivisionRecord& oysters = table.Record(kSampleDivisionOysters);
    oysters.SetLevel(0, 6, 13.0f, 0);
    oysters.SetLevel(1, 12, 2.0f, 0x01);
}

void BuildSamplePopups(CPopupTable& table) {
    std::memset(table.GetData(), 0, CPopupTable::kDataSize);

    // One answer, always free.
    PopupRecord& cooking = table.Record(kSamplePopupCooking);
    cooking.SetNameText("Cuisson");
    const char* const doneness[] = {"Bleu", "Saignant", "A point", "Bien cuit"};
    for (int32_t k = 0; k < 4; ++k)
        cooking.SetChoiceText(k, doneness[k]);
    cooking.SetAnswersMinusOne(0);
    cooking.SetFreeMode(2);
    cooking.SetDivisionByte(kSampleDivisionMains);

    // Two answers: the first unit is free, every further unit costs the
    // price of its choice; "Double" counts an answer twice, "Demi" half, and
    // the answers cost at least 1.00 together.
    PopupRecord& side = table.Record(kSamplePopupSide);
    side.SetNameText("Accompagnement");
    struct Choice {
        const char* text;
        int8_t qualifier;
        int8_t factor;
        float price;
        uint8_t flags;
    };
    const Choice choices[] = {
        {"Double", 1, 20, 0.0f, 0},
        {"Demi", 1, 5, 0.0f, PopupRecord::kFlagNoPrintWhenFree},
        {"Frites", 0, 0, 2.50f, PopupRecord::kFlagAutomatic},
        {"Salade", 0, 0, 2.00f, 0},
        {"Riz", 0, 0, 2.00f, 0},
        {"Legumes", 0, 0, 3.00f, PopupRecord::kFlagNoPrintWhenFree},
        {" ", 0, 0, 0.0f, 0},
        {"Sans", 0, 0, 0.0f, 0},
    };
    int32_t k = 0;
    for (const Choice& c : choices) {
        side.SetChoiceText(k, c.text);
        side.SetChoiceQualifier(k, c.qualifier);
        side.SetChoiceFactor(k, c.factor);
        side.SetChoicePriceField(k, c.price);
        side.SetChoiceFlags(k, c.flags);
        ++k;
    }
    side.SetAnswersMinusOne(1);
    side.SetFreeMode(0);
    side.SetFreeUnits(1);
    side.SetMinimumField(1.0f);
    side.SetMinimumOn(1);
    side.SetDivisionByte(kSampleDivisionSides);
    side.SetTaxExemptMask(1u << kSampleTaxIncluded);
}
