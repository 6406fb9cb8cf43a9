/*
 * Adds two sample items with sale codes to an item table, both through one helper that builds the
 * record in a CSaleItem and stores its bytes under a fixed id.
 */
#include "sampledata/SampleOrderScreen.h"

#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "sampledata/SampleTaxes.h"

namespace {

void StoreCodedItem(CItemTable& table, int32_t id, const char* name, const char* code, int32_t type,
                    float price) {
    CSaleItem sale;
    sale.ResetRecord();
    ItemRecord& r = sale.Record();
    r.SetText(ItemRecord::kName, ItemRecord::kNameSize, name);
    r.SetText(ItemRecord::kCode, ItemRecord::kCodeSize, code);
    r.SetUInt8(ItemRecord::kType, static_cast<uint8_t>(type));
    r.SetInt8(ItemRecord::kDivision, static_cast<int8_t>(kSampleDivisionMisc));
    r.SetInt8(ItemRecord::kAvailable, 1);
    r.SetInt32(ItemRecord::kState, 1);
    r.SetFloat(ItemRecord::kRegularPrice, price);
    // The regular price and the sixteen level and mode prices get the same figure, so the cheese
    // costs 10.00 whichever of them is read.
    for (int32_t level = 0; level < 4; ++level)
        for (int32_t mode = 0; mode < 4; ++mode)
            r.SetFloat(ItemRecord::PriceOffset(level, mode), price);
    for (size_t tax = 0; tax < ItemRecord::kTaxCount; ++tax)
        r.SetUInt8(ItemRecord::kTaxFlags + tax,
                   tax == kSampleTaxFederal || tax == kSampleTaxProvincial ? 1 : 0);
    table.StoreItem(r.Bytes(), id, -1);
}

} // namespace

void BuildSampleOrderScreenItems(CItemTable& table) {
    StoreCodedItem(table, kSampleItemCheeseByLabel, "Fromage coupe", "&20XXXXX?", kItemTypeRegular,
                   10.00f);
    // The name is split into two literals because a hex escape takes in the hex digits that follow
    // it: joined, the E9 escape would swallow the first e of "e concert".
    StoreCodedItem(table, kSampleItemAdmission,
                   "Entr\xE9"
                   "e concert",
                   "ADMNNN", kItemTypeAdmission, 12.00f);
}
