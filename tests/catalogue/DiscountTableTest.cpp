/*
 * Checks how discount records and their item lists are stored in bytes, how a record is classified
 * and when it applies, and the rate it gives on a bill. The layout test writes raw bytes and reads
 * them through the accessors; the later tests fill records through setters and rely on that
 * layout. ComputeRate comes last and joins a record with the division bytes in the global division
 * table, which its fixture clears before and after each test. Accessors take a zero-based index,
 * while FindAutomatic returns and ComputeRate takes a number one higher, with 0 for no discount.
 */
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "sampledata/SampleTaxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Copies bytes instead of writing through a cast pointer, because the fields are not aligned: the
// float of record 7 starts at 7 * 69 + 26 = 509.
template <typename T> void Put(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// Record 7 is used so that a wrong record size shows up as well as a wrong field offset. The
// values differ from field to field where they can, and the expectations follow the order of the
// bytes.
TEST(DiscountRecordLayout, FieldsReadFromTheirOffsets) {
    auto table = std::make_unique<CDiscountTable>();
    uint8_t* r = table->GetData() + 7 * 69;
    // Copies the ten letters without a terminator; the name ends there because the rest of the
    // field is zero in a new table.
    std::memcpy(r, "Happy hour", 10);
    r[24] = 2;
    r[25] = 1;
    Put<float>(r + 26, 0.05f);
    r[30 + 2] = 0x01; // Sunday barred in service 2
    r[34] = 1;
    r[35] = 0x10;
    r[36] = 2;
    r[37] = 3;
    Put<int16_t>(r + 38, 12);
    // Each discount has 350 bytes of lists: 16-bit ids from offset 0 and, from offset 200, one
    // signed percentage byte per slot. Ids are stored plus one, which leaves 0 for an empty slot.
    uint8_t* list = table->GetLists() + 7 * 350;
    Put<uint16_t>(list + 2 * 5, 43); // item 42 in slot 5
    list[200 + 5] = static_cast<uint8_t>(-20);

    EXPECT_EQ(table->GetRecord(7), r);
    EXPECT_STREQ(table->GetNameAt(7), "Happy hour");
    EXPECT_TRUE(table->IsTypeTwo(7));
    EXPECT_TRUE(table->IsByte25Set(7));
    // The stored 0.05 reads as 5.00 because the record is of type 2, whose value is an amount
    // divided by 100.
    EXPECT_DOUBLE_EQ(table->GetValue(7), 5.00);
    EXPECT_FALSE(table->IsAvailableOnDay(7, 0, 2));
    EXPECT_TRUE(table->IsAvailableOnDay(7, 0, 1));
    // The result is a number, not an index: record 7 is discount 8.
    EXPECT_EQ(table->FindAutomatic(), 8);
    EXPECT_TRUE(table->RequiresReference(7));
    EXPECT_TRUE(table->IsKindTwo(7));
    EXPECT_TRUE(table->HasTaxException(7));
    // Selector 3 exempts the tax group at index 1, two below the selector.
    EXPECT_FALSE(table->ReducesTaxBase(7, 1));
    EXPECT_EQ(table->GetInt38(7), 12);
    EXPECT_TRUE(table->HasListId(7, 42));
    EXPECT_EQ(table->GetListPercent(7, 42), -20);
    // Both sizes come from 29 discounts: 29 * 69 = 2001 and 29 * 350 = 10150.
    EXPECT_EQ(table->GetDataSize(), 2001);
    EXPECT_EQ(table->GetRecordSize(), 69);
    EXPECT_EQ(table->GetListsSize(), 10150);
}

// A name of 24 characters leaves no room for a terminator. With a nonzero byte behind it, reading
// the field as a plain C string would run on into the type.
TEST(DiscountTable, NameThatFillsItsFieldStaysInside) {
    auto table = std::make_unique<CDiscountTable>();
    std::memset(table->GetRecord(0), 'D', 24);
    table->GetRecord(0)[24] = 3; // the type byte right behind the name
    EXPECT_EQ(std::string(table->GetNameAt(0)), std::string(24, 'D'));
    // A negative index is clamped to the first record.
    EXPECT_STREQ(table->GetNameAt(-4), table->GetNameAt(0));
}

// Which type test a record answers; the tests exclude each other.
enum class Fits {
    // A type outside 0..5, or type 3 with a negative value or a negative limit.
    None,
    // For type 0 the value decides: nonzero is a fixed percentage, 0 leaves the amount open.
    ZeroFixed,
    ZeroOpen,
    One,
    Two,
    // A positive item limit decides first, whatever the value. With a limit of 0, a positive value
    // makes type 3 fixed and 0 makes it open.
    ThreeWithRef,
    ThreeFixed,
    ThreeOpen,
    Four,
    Five
};

TEST(DiscountTable, TypeTestsAndValues) {
    auto table = std::make_unique<CDiscountTable>();
    struct Case {
        int8_t type;
        float value;
        int16_t limit;
        Fits fits;
        // True where a nonzero division byte takes the division out: the open type 0, type 2 and
        // type 4.
        bool divisionFilter;
        // Types 2 and 5 give the value times 100, rounded to cents: 0.1234f must read as exactly
        // 12.34. The other types return the stored float merely widened, so the expectation is the
        // double of 0.15f and not 0.15.
        double value100; // GetValue
    };
    const Case cases[] = {
        {0, 0.15f, 0, Fits::ZeroFixed, false, static_cast<double>(0.15f)},
        {0, 0.0f, 0, Fits::ZeroOpen, true, 0.0},
        {1, 0.0f, 0, Fits::One, false, 0.0},
        {2, 0.05f, 0, Fits::Two, true, 5.00},
        {2, 0.1234f, 0, Fits::Two, true, 12.34},
        {3, 0.0f, 1, Fits::ThreeWithRef, false, 0.0},
        {3, 0.2f, 5, Fits::ThreeWithRef, false, static_cast<double>(0.2f)},
        {3, 0.2f, 0, Fits::ThreeFixed, false, static_cast<double>(0.2f)},
        {3, 0.0f, 0, Fits::ThreeOpen, false, 0.0},
        {3, -0.2f, 0, Fits::None, false, static_cast<double>(-0.2f)},
        {3, 0.2f, -1, Fits::None, false, static_cast<double>(0.2f)},
        {4, 0.0f, 0, Fits::Four, true, 0.0},
        {5, 0.03f, 0, Fits::Five, false, 3.00},
        {6, 0.1f, 0, Fits::None, false, static_cast<double>(0.1f)},
        {-1, 0.1f, 0, Fits::None, false, static_cast<double>(0.1f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " value " + std::to_string(c.value) +
                     " limit " + std::to_string(c.limit));
        DiscountRecord& r = table->Record(4);
        r.SetType(c.type);
        r.SetValueField(c.value);
        r.SetItemLimit(c.limit);
        // All nine tests are compared for every case, so a record accepted by two of them fails
        // even when the right one answers.
        EXPECT_EQ(table->IsTypeZeroFixed(4), c.fits == Fits::ZeroFixed);
        EXPECT_EQ(table->IsTypeZeroOpen(4), c.fits == Fits::ZeroOpen);
        EXPECT_EQ(table->IsTypeOne(4), c.fits == Fits::One);
        EXPECT_EQ(table->IsTypeTwo(4), c.fits == Fits::Two);
        EXPECT_EQ(table->IsTypeThreeWithRef(4), c.fits == Fits::ThreeWithRef);
        EXPECT_EQ(table->IsTypeThreeFixed(4), c.fits == Fits::ThreeFixed);
        EXPECT_EQ(table->IsTypeThreeOpen(4), c.fits == Fits::ThreeOpen);
        EXPECT_EQ(table->IsTypeFour(4), c.fits == Fits::Four);
        EXPECT_EQ(table->IsTypeFive(4), c.fits == Fits::Five);
        EXPECT_EQ(table->UsesDivisionFilter(4), c.divisionFilter);
        EXPECT_DOUBLE_EQ(table->GetValue(4), c.value100);
    }
}

TEST(DiscountTable, KindsAndTaxExemption) {
    auto table = std::make_unique<CDiscountTable>();
    for (uint8_t kind : {0, 1, 2, 3, 4}) {
        table->Record(0).SetKind(kind);
        // Only kinds 1 and 3 lift the cap; 0 and 4 behave like 2 here.
        EXPECT_EQ(table->IsAmountCapped(0), kind != 1 && kind != 3) << int(kind);
        EXPECT_EQ(table->IsKindTwo(0), kind == 2);
        EXPECT_EQ(table->IsKindThree(0), kind == 3);
    }
    struct Case {
        // 0 exempts nothing and 1 exempts every group. From 2 on, the selector exempts the single
        // group at index selector - 2, so 6 exempts index 4.
        uint8_t selector;
        int32_t groupIndex;
        bool reduces;
    };
    const Case cases[] = {
        {0, -1, true}, {0, 0, true}, {1, -1, false}, {1, 0, false}, {1, 4, false},
        {3, 1, false}, {3, 0, true}, {3, 2, true},   {3, -1, true}, {6, 4, false},
    };
    for (const Case& c : cases) {
        table->Record(0).SetTaxExemption(c.selector);
        EXPECT_EQ(table->HasTaxException(0), c.selector != 0);
        EXPECT_EQ(table->ReducesTaxBase(0, c.groupIndex), c.reduces)
            << "selector " << int(c.selector) << " group index " << c.groupIndex;
    }
}

// Each service has its own mask in which bit n bars weekday n, counted from Sunday as 0. A clear
// bit means available, so an untouched record is available at all times.
TEST(DiscountTable, AvailabilityByWeekdayAndService) {
    auto table = std::make_unique<CDiscountTable>();
    table->Record(2).SetDayMask(1, 0x01);        // Sunday barred in service 1
    table->Record(2).SetDayMask(3, 0x40 | 0x02); // Saturday and Monday in service 3
    struct Case {
        int32_t weekday;
        int32_t service;
        bool available;
    };
    const Case cases[] = {
        {0, 1, false},  {0, 0, true},  {0, 2, true},  {0, 3, true},
        {1, 1, true},   {6, 3, false}, {9, 3, false}, // a weekday of 9 counts as Saturday
        {1, 7, false},                                // a service of 7 as service 3
        {-2, 1, false},                               // below Sunday counts as Sunday
        {0, -1, true},                                // below service 0 counts as service 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(table->IsAvailableOnDay(2, c.weekday, c.service), c.available)
            << "weekday " << c.weekday << " service " << c.service;
}

TEST(DiscountTable, ItemLists) {
    auto table = std::make_unique<CDiscountTable>();
    DiscountListRecord& list = table->List(3);
    // Item 0 is stored as 1; an empty list matches nothing, not even an id
    // whose stored form would be 0.
    EXPECT_FALSE(table->HasListId(3, 0));
    EXPECT_FALSE(table->HasListId(3, -1));
    EXPECT_EQ(table->GetListPercent(3, -1), 0);
    list.SetStoredId(0, 1);
    list.SetPercent(0, 10);
    // Item 500, with the slots from 1 to 39 left empty: the search must not stop at the first
    // empty slot.
    list.SetStoredId(40, 501);
    list.SetPercent(40, 25);
    list.SetStoredId(99, 501); // stored twice: the first slot gives the percent
    list.SetPercent(99, 75);
    // Item 63999 needs the id read as unsigned; as a signed 16-bit value 64000 would be negative.
    // The percentage, in contrast, is signed.
    list.SetStoredId(98, 64000);
    list.SetPercent(98, -5);
    EXPECT_TRUE(table->HasListId(3, 0));
    EXPECT_EQ(table->GetListPercent(3, 0), 10);
    EXPECT_TRUE(table->HasListId(3, 500));
    EXPECT_EQ(table->GetListPercent(3, 500), 25);
    EXPECT_TRUE(table->HasListId(3, 63999));
    EXPECT_EQ(table->GetListPercent(3, 63999), -5);
    // The stored 1 belongs to item 0. A lookup that forgot to add one would find item 1 here.
    EXPECT_FALSE(table->HasListId(3, 1));
    // An item that is not listed gives 0 %, the same as one listed at 0, so only HasListId tells
    // them apart.
    EXPECT_EQ(table->GetListPercent(3, 1), 0);
    EXPECT_FALSE(table->HasListId(4, 500)); // another discount's list
}

TEST(DiscountTable, FindAutomaticGivesTheFirstNumber) {
    auto table = std::make_unique<CDiscountTable>();
    EXPECT_EQ(table->FindAutomatic(), 0);
    table->Record(9).SetAutomatic(1);
    // Any nonzero byte counts as automatic, and the lowest index wins whatever the order of
    // setting: index 4 gives number 5, ahead of index 9.
    table->Record(4).SetAutomatic(255);
    EXPECT_EQ(table->FindAutomatic(), 5);
    table->Record(0).SetAutomatic(1);
    EXPECT_EQ(table->FindAutomatic(), 1);
    table->Record(28).SetOpenToAll(2);
    EXPECT_FALSE(table->IsByte25Set(28));
}

// ComputeRate reads the division bytes of the global division table.
class DiscountRate : public ::testing::Test {
protected:
    void SetUp() override { std::memset(g_divisionTable.GetData(), 0, CDivisionTable::kDataSize); }
    // The division table is global, so bytes left behind would change the results of other tests
    // in the same program.
    void TearDown() override { SetUp(); }
    std::unique_ptr<CDiscountTable> table = std::make_unique<CDiscountTable>();
};

TEST_F(DiscountRate, ComputeRate) {
    struct Division {
        int32_t division;
        int8_t byte;
        double amount;
    };
    struct Case {
        const char* what;
        int8_t type;
        float value;
        uint8_t kind;
        double a;
        // A fraction for the fixed type 0 and types 3 and 4, an amount for the open type 0 and
        // types 2 and 5. Type 1 takes its rate from the division bytes alone.
        double v;
        Division divisions[3];
        double expected;
    };
    // With division 2 barred, 30.00 asked on 50.00 is cut to the 20.00 of division 1, so 20 / 50 =
    // 0.4. Type 4 applies its 0.5 to the 40.00 that takes part: 20 / 100 = 0.2. Type 5 finds 10 %
    // of 40.00 = 4.00 and its value of 3.00 cuts that to 0.03. Kind 3 is not held to the bill, so
    // 5.00 on 3.00 stays 5 / 3 while the divisions hold 10.00.
    const Case cases[] = {
        {"type 0 fixed", 0, 0.15f, 1, 80.00, 0.15, {{0, 0, 80.00}}, 0.15},
        {"percent above 0.9998 is 100 %", 0, 0.15f, 1, 80.00, 0.9999, {{0, 0, 80.00}}, 1.0},
        {"1.5 is 100 % too", 3, 0.2f, 1, 80.00, 1.5, {{0, 0, 80.00}}, 1.0},
        {"0.9998 stays", 4, 0.0f, 1, 100.00, 0.9998, {{0, 0, 100.00}}, 0.9998},
        {"negative percent", 3, 0.0f, 1, 100.00, -0.10, {{0, 0, 100.00}}, -0.10},
        {"amount capped at the bill", 2, 0.05f, 2, 3.00, 5.00, {{0, 0, 3.00}}, 1.0},
        {"kind 1 lifts the cap, divisions cut it", 2, 0.05f, 1, 3.00, 5.00, {{0, 0, 3.00}}, 1.0},
        {"kind 3 without divisions keeps 5/3", 2, 0.05f, 3, 3.00, 5.00, {{0, 0, 10.00}}, 5.0 / 3.0},
        {"amount on the divisions that take part",
         2,
         0.05f,
         2,
         50.00,
         30.00,
         {{1, 0, 20.00}, {2, 1, 30.00}},
         0.4},
        {"amount takes the bill's sign", 2, 0.05f, 2, -50.00, 10.00, {{0, 0, -50.00}}, 0.2},
        {"open amount", 0, 0.0f, 2, 40.00, 10.00, {{0, 0, 40.00}}, 0.25},
        {"open amount rounds to cents", 0, 0.0f, 2, 30.00, 10.00, {{0, 0, 30.00}}, 10.00 / 30.00},
        {"type 4 on the divisions that take part",
         4,
         0.0f,
         1,
         100.00,
         0.5,
         {{1, 0, 40.00}, {2, 7, 60.00}},
         0.2},
        {"type 1 division percentages",
         1,
         0.0f,
         1,
         100.00,
         0.0,
         {{3, 10, 40.00}, {7, 0, 60.00}},
         0.04},
        {"type 5 capped", 5, 0.03f, 1, 100.00, 3.00, {{3, 10, 40.00}, {7, 0, 60.00}}, 0.03},
        {"type 5 under its cap", 5, 0.10f, 1, 100.00, 10.00, {{3, 10, 40.00}, {7, 0, 60.00}}, 0.04},
        {"type 3 open uses the percentages given",
         3,
         0.0f,
         1,
         100.00,
         0.25,
         {{3, 10, 40.00}},
         0.25},
        {"unknown type", 6, 0.5f, 1, 100.00, 0.5, {{0, 0, 100.00}}, 0.0},
        {"amount 0", 0, 0.15f, 1, 0.00, 0.15, {{0, 0, 0.00}}, 0.0},
        {"open amount on a bill of 0", 0, 0.0f, 2, 0.00, 5.00, {{0, 0, 0.00}}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(g_divisionTable.GetData(), 0, CDivisionTable::kDataSize);
        double d[100] = {};
        for (const Division& div : c.divisions) {
            // Index 6 here and in the record below is the discount that ComputeRate knows as
            // number 7.
            g_divisionTable.Record(div.division).SetDiscountByte(6, div.byte);
            // Adds instead of assigning: unused entries of the case are zero and also name
            // division 0, so an assignment would wipe the amount set there by the first entry.
            d[div.division] += div.amount;
        }
        DiscountRecord& r = table->Record(6);
        r.SetType(c.type);
        r.SetValueField(c.value);
        r.SetKind(c.kind);
        EXPECT_NEAR(table->ComputeRate(7, c.a, c.v, d), c.expected, 1e-12);
        // The discount amount is always whole cents.
        const double off = table->ComputeRate(7, c.a, c.v, d) * c.a;
        EXPECT_NEAR(off, std::round(off * 100.0) / 100.0, 1e-9);
    }
    double d[100] = {};
    d[0] = 80.0;
    // 0 means no discount. Clamped to the first record, an open type 0, it would have given a
    // nonzero rate.
    EXPECT_EQ(table->ComputeRate(0, 80.0, 0.15, d), 0.0);
    // The number is clamped like an index: 40 reads discount 29.
    table->Record(28).SetType(0);
    table->Record(28).SetValueField(0.5f);
    EXPECT_DOUBLE_EQ(table->ComputeRate(40, 80.0, 0.5, d), 0.5);
    // A number below 1 from a damaged bill reads the first discount, without overflow.
    table->Record(0).SetType(0);
    table->Record(0).SetValueField(0.0f);
    // The clamp must come before the step from number to index, since INT32_MIN - 1 overflows. The
    // first record is an open amount, so 8.00 on 80.00 gives 0.1.
    EXPECT_DOUBLE_EQ(table->ComputeRate(INT32_MIN, 80.0, 8.0, d), 0.1);
}

} // namespace
