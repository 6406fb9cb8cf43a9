// Looking up items by code: plain codes, price-embedded "&" patterns and
// numbered admissions, as a table of cases against the live items of the
// global item table, and what a code that matches nothing leaves behind.
#include <gtest/gtest.h>

#include "catalogue/ItemLookup.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/SaleItem.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class ItemLookup : public ::testing::Test {
protected:
    void TearDown() override {
        const uint8_t zeros[ItemRecord::kSize] = {};
        for (int32_t id : m_items)
            g_itemTable.StoreItem(zeros, id, -1);
    }
    void Item(int32_t id, const char* code, int32_t type = kItemTypeRegular, float price = 0.0f) {
        ItemRecord r;
        r.SetText(ItemRecord::kName, ItemRecord::kNameSize, ("Item" + std::to_string(id)).c_str());
        r.SetText(ItemRecord::kCode, 20, code);
        r.SetUInt8(ItemRecord::kType, static_cast<uint8_t>(type));
        for (int32_t level = 0; level < 4; ++level)
            for (int32_t mode = 0; mode < 4; ++mode)
                r.SetFloat(ItemRecord::PriceOffset(level, mode), price);
        r.SetInt32(ItemRecord::kState, 1);
        ASSERT_EQ(g_itemTable.StoreItem(r.Bytes(), id, -1), 1);
        m_items.push_back(id);
    }
    std::vector<int32_t> m_items;
};

struct LookupCase {
    const char* code;
    int32_t expected;
    double amount;   // expected amount out, -1 = untouched
    double quantity; // expected quantity out, -1 = untouched
    int32_t number;  // expected number out, -1 = untouched
};

TEST_F(ItemLookup, FindsEachKindOfCode) {
    g_priceModeTable.SetCurrentMode(0);
    Item(101, "4011");
    Item(102, "&20XXXXX?", kItemTypeRegular, 2.50f);
    Item(103, "ADMNNN", kItemTypeAdmission);
    Item(104, "NNN", kItemTypeAdmission);
    Item(105, "&XX");
    Item(106, "BIGNNNNNNNNNNN", kItemTypeAdmission);
    const LookupCase cases[] = {
        {"4011", 101, -1, -1, -1},
        {"40110", -1, -1, -1, -1},
        {"401", -1, -1, -1, -1},
        // 2 and 0 compared, 12345 the price digits, the "?" ends the pattern.
        {"201234567", 102, 2.50, 49.38, -1},
        {"211234567", -1, -1, -1, -1},
        {"ADM042", 103, -1, -1, 42},
        {"ADM04", 103, -1, -1, -1},
        {"ADM0X2", -1, -1, -1, -1},
        // A pattern without a compared character before its digits, and an
        // admission code that starts with its number, never match.
        {"12", -1, -1, -1, -1},
        {"123", -1, -1, -1, -1},
        // A number too large for an int32 ends the lookup like a letter.
        {"BIG99999999999", -1, -1, -1, -1},
        {"BIG00000000042", 106, -1, -1, 42},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.code);
        double amount = -1;
        double quantity = -1;
        int32_t number = -1;
        char codeOut[20] = "untouched";
        const int32_t found =
            LookUpItemByCode(nullptr, c.code, &amount, 0, &quantity, &number, codeOut);
        EXPECT_EQ(found, c.expected);
        EXPECT_NEAR(amount, c.amount, 0.005);
        EXPECT_NEAR(quantity, c.quantity, 0.005);
        EXPECT_EQ(number, c.number);
    }
}

TEST_F(ItemLookup, EmbeddedAmountWithoutQuantityOutIsTheAmount) {
    Item(102, "&20XXXXX?", kItemTypeRegular, 2.50f);
    double amount = 0;
    EXPECT_EQ(LookUpItemByCode(nullptr, "201234567", &amount, 0, nullptr, nullptr, nullptr), 102);
    EXPECT_DOUBLE_EQ(amount, 123.45);
}

TEST_F(ItemLookup, CodeThatMatchesNothingIsHandedBackCutTo19Characters) {
    Item(101, "4011");
    char codeOut[32];
    std::memset(codeOut, 'x', sizeof codeOut);
    EXPECT_EQ(
        LookUpItemByCode(nullptr, "1234567890123456789012", nullptr, 0, nullptr, nullptr, codeOut),
        -1);
    EXPECT_STREQ(codeOut, "1234567890123456789");
    // A given code that is longer than the field is cut before it is
    // compared.
    Item(107, "1234567890123456789");
    EXPECT_EQ(
        LookUpItemByCode(nullptr, "1234567890123456789XYZ", nullptr, 0, nullptr, nullptr, nullptr),
        107);
}

TEST(ItemCodeMatch, PatternTable) {
    struct Case {
        const char* itemCode;
        bool admission;
        const char* searched;
        int32_t result;
        double amount;
    };
    const Case cases[] = {
        {"&2?X", false, "2A7", 1, 0.07}, {"&2?X", false, "2A", 0, 0},
        {"&2?X", false, "3A7", 0, 0},    {"&2?XX9", false, "2A129", 1, 0.12},
        {"&2?XX9", false, "2A12", 0, 0}, {"&ABC", false, "ABCDEF", 1, 0},
        {"", false, "", 0, 0},           {"N", true, "5", 0, 0},
        {"A", true, "A", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.itemCode) + " / " + c.searched);
        ItemCodeMatch match;
        EXPECT_EQ(MatchItemCode(c.itemCode, c.admission, c.searched, true, match), c.result);
        EXPECT_NEAR(match.amount, c.amount, 1e-9);
    }
}

} // namespace
