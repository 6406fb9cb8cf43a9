// The bar PLU and size tables against their bytes.
#include <gtest/gtest.h>

#include "inventory/BarPluTable.h"
#include "inventory/BarSizeTable.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

template <typename T> void Put(uint8_t* bytes, size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

} // namespace

TEST(BarPluTable, FieldsSitAtTheirOffsets) {
    auto table = std::make_unique<CBarPluTable>();
    EXPECT_EQ(table->GetDataSize(), 206848);
    // The last record, so that the stride counts.
    uint8_t* r = table->GetData() + 1023 * 202;
    std::memcpy(r, "Gin tonic", 9);
    Put(r, 25, int16_t{412});
    std::memcpy(r + 28, "1oz", 3);
    std::memcpy(r + 28 + 12, "Dbl", 3);
    Put(r, 44 + 16 * 3 + 4 * 2, 7.456f);
    Put(r, 108 + 2 * 3, uint16_t{1234});
    Put(r, 108, uint16_t{5});
    Put(r, 149 + 4 * 3, 2.0f);
    Put(r, 165, int16_t{9});
    Put(r, 167, int16_t{-450});
    std::memcpy(r + 169, "GIN-01", 6);
    Put(r, 189, 25.4f);
    r[193] = 0x03;
    r[198 + 3] = 0x01;
    const int32_t i = 1500; // clamped to 1023
    EXPECT_EQ(std::string(table->GetNameAt(i)), "Gin tonic");
    EXPECT_EQ(table->GetPluNumber(i), 412);
    EXPECT_EQ(std::string(table->GetSizeName(i, 0)), "1oz");
    EXPECT_EQ(std::string(table->GetSizeName(i, 3)), "Dbl");
    EXPECT_EQ(std::string(table->GetSizeName(i, 1)), "S2");
    EXPECT_DOUBLE_EQ(table->GetPrice(i, 2, 3), 7.46);
    EXPECT_DOUBLE_EQ(table->GetPrice(i, 9, 9), 0.0);
    EXPECT_EQ(table->GetSizeItem(i, 3), 1234);
    EXPECT_EQ(table->GetSizeFactor(i, 3), 2.0f);
    EXPECT_EQ(table->IsActive(i), 1);
    EXPECT_EQ(table->IsWeighed(i), 1);
    EXPECT_FLOAT_EQ(table->GetRatio(i), 0.9f);
    EXPECT_EQ(table->GetTare(i), -450);
    EXPECT_EQ(std::string(table->GetCode(i)), "GIN-01");
    EXPECT_EQ(table->GetBottleSize(i), 25.4f);
    EXPECT_EQ(table->IsSizeFlagged(i, 3), 1);
    EXPECT_EQ(table->IsSizeFlagged(i, 2), 0);
    EXPECT_EQ(table->GetSizeItem(1022, 3), 0);
}

TEST(BarPluTable, DerivedValues) {
    auto table = std::make_unique<CBarPluTable>();
    BarPluRecord& plu = table->GetPlu(5);
    // No PLU number: 9000 + the index when active, 0 when not.
    EXPECT_EQ(table->GetPluNumber(5), 0);
    plu.SetFlags(1);
    EXPECT_EQ(table->GetPluNumber(5), 9005);
    plu.SetPluNumber(-3);
    EXPECT_EQ(table->GetPluNumber(5), -3);

    // Empty size names are S1..S4; a 4-character name does not run into the
    // next one.
    EXPECT_EQ(std::string(table->GetSizeName(5, 0)), "S1");
    EXPECT_EQ(std::string(table->GetSizeName(5, 3)), "S4");
    EXPECT_EQ(std::string(table->GetSizeName(5, -2)), "S1");
    plu.SetSize(1, "LONG", 10, 1.5f);
    plu.SetSize(2, "Pint", 11, 2.0f);
    EXPECT_EQ(std::string(table->GetSizeName(5, 1)), "LONG");
    EXPECT_EQ(std::string(table->GetSizeName(5, 2)), "Pint");

    // Size factors need a size-0 sale item.
    EXPECT_EQ(table->GetSizeFactor(5, 1), 0.0f);
    EXPECT_EQ(table->GetSizeFactor(5, 2), 0.0f);
    plu.SetSize(0, "", 3, 1.0f);
    EXPECT_EQ(table->GetSizeFactor(5, 1), 1.5f);
    EXPECT_EQ(table->GetSizeFactor(5, 8), 0.0f);

    // A stored sale item above 64000 reads as 64000.
    plu.SetSize(3, "", 65535, 0.0f);
    EXPECT_EQ(table->GetSizeItem(5, 3), 64000);
    plu.SetSize(3, "", 64000, 0.0f);
    EXPECT_EQ(table->GetSizeItem(5, 3), 64000);

    // The ratio counts only for weighed products.
    plu.SetWeighing(9, 300, 26.0f);
    EXPECT_FLOAT_EQ(table->GetRatio(5), 1.0f);
    plu.SetFlags(3);
    EXPECT_FLOAT_EQ(table->GetRatio(5), 0.9f);
    plu.SetWeighing(0, 300, 26.0f);
    EXPECT_FLOAT_EQ(table->GetRatio(5), 0.0f);

    // Prices are rounded to cents.
    plu.SetPrice(0, 0, 4.995f);
    plu.SetPrice(3, 3, -2.004f);
    EXPECT_DOUBLE_EQ(table->GetPrice(5, 0, 0), 5.00);
    EXPECT_DOUBLE_EQ(table->GetPrice(5, 3, 3), -2.00);
    EXPECT_DOUBLE_EQ(table->GetPrice(5, 3, 2), 0.00);

    // A name that fills its 25 bytes, and a 20-byte code, stop at their fields.
    std::memset(plu.Bytes(), 'N', 25);
    std::memset(plu.Bytes() + 169, 'C', 20);
    EXPECT_EQ(std::string(table->GetNameAt(5)), std::string(25, 'N'));
    EXPECT_EQ(std::string(table->GetCode(5)), std::string(20, 'C'));
}

TEST(BarSizeTable, FieldsAndSizes) {
    auto table = std::make_unique<CBarSizeTable>();
    EXPECT_EQ(table->GetDataSize(), 9200);
    uint8_t* r = table->GetData() + 99 * 92;
    std::memcpy(r, "Biere pression", 14);
    std::memcpy(r + 25, "Demi", 4);
    std::memset(r + 25 + 30, 'G', 10);
    Put(r, 65 + 4, 3.456f);
    Put(r, 65 + 12, 8.0f);
    Put(r, 81 + 2, uint16_t{65000});
    Put(r, 81 + 6, uint16_t{12});
    EXPECT_EQ(std::string(table->GetNameAt(200)), "Biere pression");
    EXPECT_EQ(std::string(table->GetSizeName(99, 0)), "Demi");
    EXPECT_EQ(std::string(table->GetSizeName(99, 1)), "S2");
    // A 10-character name stops at its field.
    EXPECT_EQ(std::string(table->GetSizeName(99, 3)), std::string(10, 'G'));
    EXPECT_EQ(std::string(table->GetSizeName(99, 7)), std::string(10, 'G'));
    EXPECT_DOUBLE_EQ(table->GetPrice(99, 1), 3.46);
    EXPECT_DOUBLE_EQ(table->GetPrice(99, 3), 8.00);
    // The sale item is read unchanged, above 64000 too.
    EXPECT_EQ(table->GetSizeItem(99, 1), 65000);
    EXPECT_EQ(table->GetSizeItem(99, 3), 12);
    EXPECT_EQ(table->GetSizeItem(98, 3), 0);
    EXPECT_TRUE(table->IsUsed(99));
    EXPECT_FALSE(table->IsUsed(0));
}
