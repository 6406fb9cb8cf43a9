/*
 * Checks the tax and tax category tables at two levels: raw bytes placed at fixed record offsets
 * must come back through the accessors, and tax rules must give the expected amounts. A tax is
 * first computed for a single record from its rate and thresholds, then a separate grouping step
 * moves amounts between the five taxes of an array. Each test builds its own table on the heap, so
 * no state passes from one test to another, but the loops inside a test reuse one table and must
 * rewrite the fields they depend on.
 */
#include "catalogue/TaxTable.h"
#include "catalogue/TaxCategoryTable.h"
#include "sampledata/SampleTaxes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Writes raw little-endian values into a record, at the offsets the server uses.
template <typename T> void Put(uint8_t* record, size_t offset, T value) {
    // Copying bytes avoids an unaligned float access at odd offsets such as 45 and 65. The bytes
    // land in the host's order, so the layout holds on a little-endian machine.
    std::memcpy(record + offset, &value, sizeof value);
}

TEST(TaxRecordLayout, FieldsReadFromTheirOffsets) {
    auto table = std::make_unique<CTaxTable>();
    // Records are 79 bytes long, so record 3 starts at byte 237, and five of them make the 395
    // bytes checked at the end.
    uint8_t* r = table->GetData() + 3 * 79;
    Put<float>(r + 0, 0, 9.975f);
    // The seven characters are copied without a NUL; the text ends there because the rest of the
    // field is still zero in a new table.
    std::memcpy(r + 4, "QC-1234", 7);
    std::memcpy(r + 30, "TVQ", 3);
    Put<float>(r + 45, 0, 4.0f);
    // Bits 1 and 4 are set and bit 2 is left clear, so the two "clear" accessors and the "set"
    // accessor must all answer false.
    r[55] = 0x05;
    r[56] = 2;
    r[57] = 1;
    Put<float>(r + 65, 0, 100.0f);
    // A value above 127 shows that this byte is read as unsigned; as a signed byte it would come
    // back as -56.
    r[69] = 200;

    EXPECT_EQ(table->GetRecord(3), r);
    // The expected rate starts from 9.975f because the record holds a float, which is not exactly
    // 9.975. The division by 100 is done in double.
    EXPECT_DOUBLE_EQ(table->GetRate(3), static_cast<double>(9.975f) / 100.0);
    EXPECT_STREQ(table->GetNumberText(3), "QC-1234");
    EXPECT_STREQ(table->GetNameAt(3), "TVQ");
    EXPECT_FLOAT_EQ(table->Record(3).GetLowerThreshold(), 4.0f);
    EXPECT_FLOAT_EQ(table->Record(3).GetUpperThreshold(), 100.0f);
    EXPECT_FALSE(table->IsFlag01Clear(3));
    EXPECT_FALSE(table->IsFlag02Set(3));
    EXPECT_FALSE(table->IsFlag04Clear(3));
    EXPECT_EQ(table->GetGroup(3), 2);
    EXPECT_EQ(table->Record(3).GetGroupCarrier(), 1);
    EXPECT_EQ(table->GetByte69(3), 200);
    EXPECT_EQ(table->GetDataSize(), 395);
    EXPECT_EQ(table->GetRecordSize(), 79);
}

// Numbers outside 0..4 go to the nearest record, so -1 reads record 0 and 7 reads record 4. Group
// bytes are limited to 0..5 in the same way: 9 gives 5 and -3 gives 0.
TEST(TaxTable, NumbersAndGroupsAreClamped) {
    auto table = std::make_unique<CTaxTable>();
    table->Record(0).SetNameText("A");
    table->Record(4).SetNameText("E");
    table->Record(4).SetGroupByte(9);
    table->Record(0).SetGroupByte(-3);
    EXPECT_STREQ(table->GetNameAt(-1), "A");
    EXPECT_STREQ(table->GetNameAt(7), "E");
    EXPECT_EQ(table->GetGroup(4), 5);
    EXPECT_EQ(table->GetGroup(0), 0);
}

TEST(TaxTable, TextsThatFillTheirFieldStayInside) {
    auto table = std::make_unique<CTaxTable>();
    uint8_t* r = table->GetRecord(1);
    // The number takes bytes 4 to 29 and the name bytes 30 to 44. A reader that looked for a NUL
    // alone would run on from the number into the X characters, so the field size has to end the
    // text as well.
    std::memset(r + 4, 'N', 26);  // number without a NUL, name right behind it
    std::memset(r + 30, 'X', 15); // name without a NUL, threshold behind it
    Put<float>(r + 45, 0, 1.0f);
    EXPECT_EQ(std::string(table->GetNumberText(1)), std::string(26, 'N'));
    EXPECT_EQ(std::string(table->GetNameAt(1)), std::string(15, 'X'));
}

TEST(TaxTable, DefinedAndFlags) {
    auto table = std::make_unique<CTaxTable>();
    struct Case {
        const char* name;
        float rate;
        bool defined;
    };
    // A tax counts as defined when it has a name and a rate above zero; missing either one is
    // enough to fail.
    const Case cases[] = {
        {"TPS", 5.0f, true}, {"", 5.0f, false}, {"TPS", 0.0f, false}, {"TPS", -1.0f, false}};
    for (const Case& c : cases) {
        table->Record(0).SetNameText(c.name);
        table->Record(0).SetRatePercent(c.rate);
        EXPECT_EQ(table->IsDefined(0), c.defined) << c.name << " " << c.rate;
    }
    // Running through 0..7 covers each combination of the three low bits, which shows that no
    // accessor is disturbed by its neighbours' bits.
    for (uint8_t flags = 0; flags < 8; ++flags) {
        table->Record(2).SetFlags(flags);
        EXPECT_EQ(table->IsFlag01Clear(2), (flags & 1) == 0);
        EXPECT_EQ(table->IsFlag02Set(2), (flags & 2) != 0);
        EXPECT_EQ(table->IsFlag04Clear(2), (flags & 4) == 0);
    }
    // A single character does not count as a tax number; two do.
    table->Record(0).SetNumberText("1");
    EXPECT_FALSE(table->HasNumberText(0));
    table->Record(0).SetNumberText("12");
    EXPECT_TRUE(table->HasNumberText(0));
}

// The amount is rounded to cents first, then compared with the thresholds by its absolute value,
// then multiplied by the rate. For example 3.995 becomes 4.00, reaches the lower threshold of 4
// and is taxed 0.20 at 5 %, while 3.994 becomes 3.99 and gives 0. The force argument skips both
// thresholds. The round argument affects the tax alone: 9.975 % of 10.00 gives 1.00 with it and
// about 0.9975 without.
TEST(TaxTable, ComputeTax) {
    auto table = std::make_unique<CTaxTable>();
    struct Case {
        float rate;
        float lower;
        float upper;
        double amount;
        int32_t round;
        int32_t force;
        float expected; // every tax is a float32 value
    };
    const Case cases[] = {
        {5.0f, 0.0f, 0.0f, 10.00, 1, 0, 0.50},
        {5.0f, 0.0f, 0.0f, -10.00, 1, 0, -0.50},
        {5.0f, 0.0f, 0.0f, 0.00, 1, 0, 0.0},
        {5.0f, 0.0f, 0.0f, 0.00, 1, 1, 0.0}, // nothing to force on 0
        // Lower threshold, both signs, and forcing.
        {5.0f, 4.0f, 0.0f, 3.99, 1, 0, 0.0},
        {5.0f, 4.0f, 0.0f, 4.00, 1, 0, 0.20},
        {5.0f, 4.0f, 0.0f, -3.99, 1, 0, 0.0},
        {5.0f, 4.0f, 0.0f, -4.00, 1, 0, -0.20},
        {5.0f, 4.0f, 0.0f, 3.99, 1, 1, 0.20},
        {5.0f, 4.0f, 0.0f, -3.99, 1, 1, -0.20},
        // Upper threshold: inclusive; 0 never limits.
        {5.0f, 0.0f, 10.0f, 10.00, 1, 0, 0.50},
        {5.0f, 0.0f, 10.0f, 10.01, 1, 0, 0.0},
        {5.0f, 0.0f, 10.0f, 10.01, 1, 1, 0.50},
        {5.0f, 0.0f, 10.0f, -10.01, 1, 0, 0.0},
        {5.0f, 0.0f, 0.0f, 1000000.00, 1, 0, 50000.0},
        // The amount is rounded before the thresholds and the tax.
        {5.0f, 4.0f, 0.0f, 3.994, 1, 0, 0.0},
        {5.0f, 4.0f, 0.0f, 3.995, 1, 0, 0.20f},
        {100.0f, 0.0f, 0.0f, 3.994, 0, 0, 3.99f},
        {100.0f, 0.0f, 0.0f, 3.995, 0, 0, 4.00f},
        // Unrounded results are float32 values widened.
        {9.975f, 0.0f, 0.0f, 10.00, 0, 0,
         static_cast<float>(10.0 * (static_cast<double>(9.975f) / 100.0))},
        {9.975f, 0.0f, 0.0f, 10.00, 1, 0, 1.00},
    };
    for (const Case& c : cases) {
        // The same record is used throughout, so rate and both thresholds are set for each case,
        // zeros included; a skipped field would keep the previous case's limit.
        TaxRecord& record = table->Record(1);
        record.SetRatePercent(c.rate);
        record.SetLowerThreshold(c.lower);
        record.SetUpperThreshold(c.upper);
        const double tax = table->ComputeTax(1, c.amount, c.round, c.force);
        // The comparison is exact on purpose. Expected values are floats widened to double, since
        // 0.20f and the double 0.20 differ.
        EXPECT_EQ(tax, static_cast<double>(c.expected))
            << "rate " << c.rate << " lower " << c.lower << " upper " << c.upper << " amount "
            << c.amount << " round " << c.round << " force " << c.force;
        // A round trip through float must lose nothing, which proves that the returned double
        // carries no extra precision.
        EXPECT_EQ(tax, static_cast<double>(static_cast<float>(tax)));
    }
    // 9.975 % of 10.00 unrounded is 0.9975 to float precision.
    EXPECT_NEAR(table->ComputeTax(1, 10.0, 0, 0), 0.9975, 1e-6);
}

// Within a group, the carrier receives the sum and the other members become zero. In the case with
// two groups, taxes 0 and 2 give 1.00 + 3.00 = 4.00 on tax 0, and taxes 1 and 3 give 2.00 + 4.00 =
// 6.00 on tax 3. Tax 4 is in group 0, which means ungrouped, so it keeps its 5.00 although its
// carrier byte is set.
TEST(TaxTable, GroupTaxes) {
    auto table = std::make_unique<CTaxTable>();
    struct Case {
        const char* what;
        int8_t groups[5];
        int8_t carriers[5];
        double in[5];
        double out[5];
    };
    const Case cases[] = {
        {"tax 2 carries group 1",
         {0, 1, 1, 0, 0},
         {0, 0, 1, 0, 0},
         {0, 1.00, 2.00, 0, 0},
         {0, 0, 3.00, 0, 0}},
        {"a carrier without amount carries nothing",
         {0, 1, 1, 0, 0},
         {0, 0, 1, 0, 0},
         {0, 1.00, 0, 0, 0},
         {0, 1.00, 0, 0, 0}},
        {"the lower-numbered carrier wins",
         {1, 1, 1, 0, 0},
         {0, 1, 1, 0, 0},
         {0.50, 1.00, 2.00, 0, 0},
         {0, 3.50, 0, 0, 0}},
        {"two groups and an ungrouped tax",
         {1, 2, 1, 2, 0},
         {1, 0, 0, 1, 1},
         {1.00, 2.00, 3.00, 4.00, 5.00},
         {4.00, 0, 0, 6.00, 5.00}},
        {"the carrier's sum is rounded",
         {3, 3, 0, 0, 0},
         {1, 0, 0, 0, 0},
         {0.104, 0.104, 0, 0, 0},
         {0.21, 0, 0, 0, 0}},
        {"negative amounts carry as well",
         {4, 4, 0, 0, 0},
         {0, 1, 0, 0, 0},
         {-1.00, -0.25, 0, 0, 0},
         {0, -1.25, 0, 0, 0}},
        {"groups outside 1..5 read clamped",
         {9, 5, 0, 0, 0},
         {0, 1, 0, 0, 0},
         {1.00, 2.00, 0, 0, 0},
         {0, 3.00, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int t = 0; t < 5; ++t) {
            table->Record(t).SetGroupByte(c.groups[t]);
            table->Record(t).SetGroupCarrier(c.carriers[t]);
        }
        double taxes[5];
        // GroupTaxes changes the array in place, so it works on a copy and the case data stays
        // constant.
        std::memcpy(taxes, c.in, sizeof taxes);
        EXPECT_EQ(table->GroupTaxes(taxes, 0), 1);
        for (int t = 0; t < 5; ++t)
            EXPECT_DOUBLE_EQ(taxes[t], c.out[t]) << c.what << ", tax " << t;
    }
    // keepUnrounded leaves the carrier's sum as it is.
    double taxes[5] = {0.104, 0.104, 0, 0, 0};
    // Record 1 still has its carrier byte from the last case. With both taxes now in group 3, the
    // sum lands on tax 0 because the lower number wins, and it stays 0.208 where the rounded sum
    // would be 0.21.
    table->Record(0).SetGroupByte(3);
    table->Record(1).SetGroupByte(3);
    table->Record(0).SetGroupCarrier(1);
    table->GroupTaxes(taxes, 1);
    EXPECT_DOUBLE_EQ(taxes[0], 0.208);
}

TEST(TaxTable, SampleTaxesComputeOnTheirOwnTerms) {
    auto table = std::make_unique<CTaxTable>();
    BuildSampleTaxes(*table);
    EXPECT_TRUE(table->IsDefined(kSampleTaxFederal));
    EXPECT_FALSE(table->IsFlag01Clear(kSampleTaxFederal));
    EXPECT_TRUE(table->IsFlag01Clear(kSampleTaxProvincial)); // tax on tax
    EXPECT_TRUE(table->IsFlag02Set(kSampleTaxIncluded));
    EXPECT_FALSE(table->IsDefined(3));
    EXPECT_EQ(table->ComputeTax(kSampleTaxFederal, 20.00, 1, 0), 1.00);
    // The cast to 0.40f is needed because 0.40 has no exact float value, unlike the 1.00 above.
    // The next check uses 3.50, which falls below this tax's lower threshold and gives exactly
    // zero.
    EXPECT_EQ(table->ComputeTax(kSampleTaxProvincial, 4.00, 1, 0), static_cast<double>(0.40f));
    EXPECT_EQ(table->ComputeTax(kSampleTaxProvincial, 3.50, 1, 0), 0.0);
}

TEST(TaxCategoryTable, CategoryByteIsClamped) {
    auto table = std::make_unique<CTaxCategoryTable>();
    uint8_t* data = table->GetData();
    // A table never received gives no category.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(table->GetByte25(k), 0);
    // Categories stop at 4, so 5 and 255 both read as 4. The 255 also shows an unsigned read, as a
    // signed byte would be -1.
    const uint8_t values[5] = {1, 2, 4, 5, 255};
    const int32_t expected[5] = {1, 2, 4, 4, 4};
    for (int k = 0; k < 5; ++k)
        data[525 * k + 25] = values[k];
    std::memcpy(data + 525 * 2, "Categorie", 9);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(table->GetByte25(k), expected[k]) << k;
    // Record numbers are clamped too: -1 reads record 0, which holds 1, and 8 reads record 4,
    // whose 255 is then limited to 4.
    EXPECT_EQ(table->GetByte25(-1), 1);
    EXPECT_EQ(table->GetByte25(8), 4);
    EXPECT_STREQ(table->GetNameAt(2), "Categorie");
    EXPECT_EQ(table->GetDataSize(), 2625);
}

} // namespace
