// A discount's value for a bill, computed from the bill's own lines: the
// amount of each division, the caps and ceilings of each type, and the kinds.
#include "billing/Bill.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "sampledata/SampleTaxes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Zero-based record index, used alike for the discount record, for its byte in each division and
// for the ComputeBillDiscount call.
constexpr int32_t kIndex = 11;
// Items of the fixture and their divisions.
constexpr int32_t kStarter = 900;   // division 3
constexpr int32_t kWine = 901;      // division 7
constexpr int32_t kMain = 902;      // division 5
constexpr int32_t kNoItem = -1;     // a line without item
constexpr int32_t kSpecial = 64001; // a special line: no catalogue item

// One bill line in catalogue terms. The quantity defaults to 1; the case about lines that are not
// billable sets both amount and quantity to 0.
struct Line {
    int32_t item;
    double amount;
    double quantity = 1.0;
};

// Works on the global item and division tables, so each test starts from known items and zeroed
// division bytes and puts zeros back afterwards. The discount table is a member, and googletest
// builds a new fixture per test, so discounts cannot carry over.
class DiscountBill : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(g_itemTable.HasStorage());
        StoreItem(kStarter, 3);
        StoreItem(kWine, 7);
        StoreItem(kMain, 5);
        std::memset(g_divisionTable.GetData(), 0, CDivisionTable::kDataSize);
    }
    void TearDown() override {
        const uint8_t zeros[ItemRecord::kSize] = {};
        // Overwriting with a zero record also covers the sample test, which stores the same ids
        // again under other divisions.
        for (int32_t id : {kStarter, kWine, kMain})
            g_itemTable.StoreItem(zeros, id, -1);
        std::memset(g_divisionTable.GetData(), 0, CDivisionTable::kDataSize);
    }
    static void StoreItem(int32_t id, int8_t division) {
        ItemRecord record;
        record.SetText(ItemRecord::kName, 25, "Item");
        record.SetInt8(ItemRecord::kDivision, division);
        // ASSERT only leaves this helper, not its caller: SetUp would go on after a failed store,
        // though the test is already marked as failed.
        ASSERT_EQ(g_itemTable.StoreItem(record.Bytes(), id, -1), 1);
    }
    // Writes the lines straight into the bill's data block, then the tax into slot 0. The subtotal
    // cache is cleared last, so that no total computed before these writes is used.
    static std::unique_ptr<CBill> MakeBill(const std::vector<Line>& lines, float taxes = 0.0f) {
        auto bill = std::make_unique<CBill>();
        int32_t i = 0;
        for (const Line& l : lines) {
            BillDataBlock& data = bill->Data();
            data.SetLineQuantity(i, static_cast<float>(l.quantity));
            data.SetLineAmount(i, static_cast<float>(l.amount));
            // A line without item is marked by its flag. The id is set to 0 because -1 does not
            // fit the unsigned 16-bit field and would turn into 65535.
            if (l.item == kNoItem) {
                data.SetLineFlags(i, BillDataBlock::kNonItemLine);
                data.SetLineItemId(i, 0);
            } else {
                data.SetLineItemId(i, static_cast<uint16_t>(l.item));
            }
            ++i;
        }
        bill->Data().SetTaxAmount(0, taxes);
        bill->ClearSubtotalCache();
        return bill;
    }
    // The value is a fraction for the percentage types, 0.15 being 15 %. For types 2 and 5 it is
    // an amount divided by 100, so 0.05 stands for 5.00.
    void SetDiscount(int8_t type, float value, uint8_t kind = 1, int16_t limit = 0) {
        DiscountRecord& r = table->Record(kIndex);
        r.SetNameText("Rabais");
        r.SetType(type);
        r.SetValueField(value);
        r.SetKind(kind);
        r.SetItemLimit(limit);
    }
    // The meaning of the byte depends on the discount type. For types 2, 4 and the open type 0, a
    // nonzero byte takes the division out; for types 1, 5 and the open type 3 it is the division's
    // percentage.
    static void SetDivisionByte(int32_t division, int8_t byte) {
        g_divisionTable.Record(division).SetDiscountByte(kIndex, byte);
    }
    std::unique_ptr<CDiscountTable> table = std::make_unique<CDiscountTable>();
};

TEST_F(DiscountBill, ComputeBillDiscount) {
    struct Division {
        int32_t division;
        int8_t byte;
    };
    // The request is always money, but the expected result changes unit with the type: an amount
    // for types 2, 5 and the open type 0, a fraction of the bill for the others.
    struct Case {
        const char* what;
        int8_t type;
        float value;
        uint8_t kind;
        int16_t limit;
        std::vector<Division> divisions;
        std::vector<Line> lines;
        double requested;
        double expected;
    };
    const std::vector<Line> bill25 = {{kStarter, 10.00}, {kMain, 15.00}};
    // With the 25.00 bill, barring division 5 leaves 10.00 of the 20.00 asked. Percentages of 10
    // and 20 give 1.00 + 3.00 = 4.00, which type 1 returns as 4 / 25 = 0.16 and type 5 as 4.00, or
    // 3.00 when its value caps it. Type 4 with division 5 barred gives 10 / 25 = 0.4. The fixed 15
    // % of 80.00 is 12.00, so asking for 20.00 still returns 0.15.
    const Case cases[] = {
        {"amount 10.00 on 25.00", 2, 0.10f, 2, 0, {}, bill25, 10.00, 10.00},
        {"amount 10.00 on 8.00", 2, 0.10f, 2, 0, {}, {{kMain, 8.00}}, 10.00, 8.00},
        {"amount above its value is capped", 2, 0.05f, 2, 0, {}, bill25, 10.00, 5.00},
        {"amount only on the divisions that take part",
         2,
         0.20f,
         2,
         0,
         {{5, 1}},
         bill25,
         20.00,
         10.00},
        {"a negative request is capped the other way", 2, 0.05f, 2, 0, {}, bill25, -10.00, -5.00},
        {"fixed 15 % asked with 12.00 on 80.00",
         0,
         0.15f,
         1,
         0,
         {},
         {{kStarter, 30.00}, {kMain, 50.00}},
         12.00,
         0.15},
        {"fixed 15 % asked with 20.00 is capped at 12.00",
         0,
         0.15f,
         1,
         0,
         {},
         {{kStarter, 30.00}, {kMain, 50.00}},
         20.00,
         0.15},
        {"open amount on the divisions that take part",
         0,
         0.0f,
         2,
         0,
         {{3, 1}},
         bill25,
         20.00,
         15.00},
        {"open amount within them", 0, 0.0f, 2, 0, {{3, 1}}, bill25, 7.333, 7.33},
        {"type 4: the rate of the part that takes part",
         4,
         0.0f,
         1,
         0,
         {{5, 2}},
         bill25,
         12.00,
         0.4},
        {"type 1: division percentages cap the amount",
         1,
         0.0f,
         1,
         0,
         {{3, 10}, {5, 20}},
         bill25,
         25.00,
         0.16},
        {"type 5 caps at its value", 5, 0.03f, 1, 0, {{3, 10}, {5, 20}}, bill25, 25.00, 3.00},
        {"type 5 at 0 has no cap", 5, 0.0f, 1, 0, {{3, 10}, {5, 20}}, bill25, 25.00, 4.00},
        {"type 3 fixed", 3, 0.2f, 1, 0, {}, bill25, 25.00, 0.2},
        {"type 3 open", 3, 0.0f, 1, 0, {{3, 50}}, bill25, 25.00, 0.2},
        {"type 3 listed items: up to the bill", 3, 0.0f, 1, 4, {}, bill25, 30.00, 1.0},
        {"unknown type gives 0", 6, 0.5f, 1, 0, {}, bill25, 10.00, 0.0},
        {"a line without item counts in division 0",
         2,
         0.50f,
         2,
         0,
         {{3, 1}, {5, 1}},
         {{kStarter, 10.00}, {kNoItem, 4.00}, {kMain, 15.00}},
         50.00,
         4.00},
        {"a special line is no item line: division 0",
         2,
         0.50f,
         2,
         0,
         {{3, 1}, {5, 1}},
         {{kStarter, 10.00}, {kSpecial, 4.00}, {kMain, 15.00}},
         50.00,
         4.00},
        {"lines that are not billable count nowhere",
         2,
         0.50f,
         2,
         0,
         {{3, 1}},
         {{kStarter, 10.00}, {kMain, 0.0, 0.0}, {kWine, 6.00}},
         50.00,
         6.00},
        {"a bill of 0", 0, 0.15f, 1, 0, {}, {{kMain, 10.00}, {kMain, -10.00}}, 5.00, 0.0},
        {"a refund bill", 2, 0.05f, 2, 0, {}, {{kMain, -25.00}}, -10.00, -5.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case lists only the bytes it needs, so those of the previous case must go first or
        // they would bar or discount divisions here.
        std::memset(g_divisionTable.GetData(), 0, CDivisionTable::kDataSize);
        for (const Division& d : c.divisions)
            SetDivisionByte(d.division, d.byte);
        SetDiscount(c.type, c.value, c.kind, c.limit);
        auto bill = MakeBill(c.lines);
        EXPECT_NEAR(table->ComputeBillDiscount(kIndex, *bill, c.requested), c.expected, 1e-9);
    }
}

// A bill without lines has nothing to divide by. The exact comparison also fails on NaN, which a 0
// / 0 would produce.
TEST_F(DiscountBill, ASubtotalOfZeroGivesZeroForEveryType) {
    auto bill = MakeBill({});
    for (int8_t type = 0; type <= 5; ++type)
        for (float value : {0.0f, 0.1f}) {
            // Type 3 gets an item limit of 1, so it is tested here in its listed-items form, with
            // and without a value.
            SetDiscount(type, value, 2, type == 3 ? 1 : 0);
            // The cast makes a failure print the type as a number; an int8_t would be streamed as
            // a character.
            EXPECT_EQ(table->ComputeBillDiscount(kIndex, *bill, 10.0), 0.0) << int(type);
        }
}

TEST_F(DiscountBill, KindTwoIsRelativeToTheSubtotalWithTaxes) {
    // 20.00 of items and 5.00 of taxes: 5.00 off is 20 % of 25.00.
    SetDiscount(4, 0.0f, 2);
    auto bill = MakeBill({{kMain, 20.00}}, 5.00f);
    EXPECT_NEAR(table->ComputeBillDiscount(kIndex, *bill, 5.00), 0.2, 1e-12);
    SetDiscount(4, 0.0f, 1);
    // Kind 1 leaves the taxes out of the base: the same 5.00 is now 5 / 20 = 0.25.
    EXPECT_NEAR(table->ComputeBillDiscount(kIndex, *bill, 5.00), 0.25, 1e-12);
    // The amount types give back an amount of the subtotal.
    SetDiscount(2, 0.05f, 2);
    // The 5.00 is again 20 % of 25.00, and that rate applied to the 20.00 of items gives 4.00.
    EXPECT_NEAR(table->ComputeBillDiscount(kIndex, *bill, 5.00), 4.00, 1e-12);

    // Taxes that bring the bill to 0: no division by zero, nothing off.
    auto cancelled = MakeBill({{kMain, 20.00}}, -20.00f);
    // Checks the precondition: the lines still total 20.00, and only the total with taxes is 0.
    ASSERT_EQ(cancelled->GetSubtotal(0, 1), 0.0);
    for (int8_t type : {0, 2, 4}) {
        SetDiscount(type, 0.0f, 2);
        const double result = table->ComputeBillDiscount(kIndex, *cancelled, 5.00);
        EXPECT_EQ(result, 0.0) << int(type);
    }
}

TEST_F(DiscountBill, SampleDiscountsOnASampleBill) {
    BuildSampleDiscounts(*table);
    BuildSampleDivisions(g_divisionTable);
    // The fixture's own division numbers need not match the sample's, so both items are stored
    // again under the sample divisions before the bill is made.
    StoreItem(kMain, kSampleDivisionMains);
    StoreItem(kWine, kSampleDivisionWines);
    auto bill = MakeBill({{kMain, 40.00}, {kWine, 60.00}});
    // The amount voucher leaves the wines out; the per-division discount
    // gives 5 % of the mains and 10 % of the wines.
    EXPECT_NEAR(table->ComputeBillDiscount(kSampleDiscountAmount, *bill, 5.00), 5.00, 1e-9);
    // 5 % of 40.00 plus 10 % of 60.00 is 2.00 + 6.00 = 8.00, or 0.08 of the 100.00 bill. The
    // capped discount below returns that 8.00 as an amount.
    EXPECT_NEAR(table->ComputeBillDiscount(kSampleDiscountDivisions, *bill, 100.00), 0.08, 1e-12);
    EXPECT_NEAR(table->ComputeBillDiscount(kSampleDiscountCapped, *bill, 100.00), 8.00, 1e-9);
    EXPECT_NEAR(table->ComputeBillDiscount(kSampleDiscountPercent, *bill, 10.00), 0.10, 1e-12);
}

} // namespace
