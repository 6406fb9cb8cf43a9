// The sample's bar: what the bar balance charges for a pour and what the bar
// report values it at must agree, under the same name. A size with a factor
// puts the pour's own price on the order line; a size without one, and a
// volumetric product, are charged at the menu price of their sale item, which
// must then equal the bar's price, and every pour names the item it is sold
// as.
#include <gtest/gtest.h>

#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "inventory/BarPluTable.h"
#include "inventory/BarSizeTable.h"
#include "sampledata/SampleInventory.h"
#include "sampledata/SampleItems.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

class SampleBarPrices : public ::testing::Test {
protected:
    void SetUp() override {
        BuildSampleItems(*m_items);
        BuildSampleBarPlus(*m_plus);
        BuildSampleBarSizes(*m_sizes);
    }
    // The lunch price of the sale item a bar record stores as id + 1.
    float MenuPrice(int32_t stored) {
        float price = 0;
        std::memcpy(&price, m_items->GetRecord(stored - 1) + ItemRecord::PriceOffset(0, 0),
                    sizeof price);
        return price;
    }
    std::string ItemName(int32_t stored) { return m_items->GetName(stored - 1); }

    std::unique_ptr<CItemTable> m_items = std::make_unique<CItemTable>();
    std::unique_ptr<CBarPluTable> m_plus = std::make_unique<CBarPluTable>();
    std::unique_ptr<CBarSizeTable> m_sizes = std::make_unique<CBarSizeTable>();
};

TEST_F(SampleBarPrices, EachPluSizeIsSoldAsItsOwnItemAtTheBarsPrice) {
    int32_t sizes = 0;
    for (int32_t p = 0; p < CBarPluTable::kCount; ++p) {
        const BarPluRecord& plu = m_plus->GetPlu(p);
        if (plu.GetName()[0] == 0)
            continue;
        for (int32_t s = 0; s < BarPluRecord::kSizeCount; ++s) {
            const int32_t stored = plu.GetStoredSizeItem(s);
            if (stored == 0)
                continue;
            SCOPED_TRACE(std::string(plu.GetName()) + " size " + std::to_string(s));
            ++sizes;
            EXPECT_EQ(ItemName(stored), plu.GetName());
            if (plu.GetSizeFactor(s) == 0) {
                for (int32_t level = 0; level < BarPluRecord::kLevelCount; ++level)
                    EXPECT_EQ(plu.GetPrice(s, level), MenuPrice(stored)) << "level " << level;
            }
        }
    }
    EXPECT_GE(sizes, 5);
}

TEST_F(SampleBarPrices, EachVolumetricSizeIsSoldAsItsOwnItemAtTheBarsPrice) {
    int32_t sizes = 0;
    for (int32_t v = 0; v < CBarSizeTable::kCount; ++v) {
        const BarSizeRecord& product = m_sizes->GetProduct(v);
        for (int32_t s = 0; s < BarSizeRecord::kSizeCount; ++s) {
            const int32_t stored = product.GetSizeItem(s);
            if (stored == 0)
                continue;
            SCOPED_TRACE(std::string(product.GetName()) + " size " + std::to_string(s));
            ++sizes;
            EXPECT_EQ(ItemName(stored), product.GetName());
            EXPECT_EQ(product.GetPrice(s), MenuPrice(stored));
        }
    }
    EXPECT_GE(sizes, 1);
}

} // namespace
