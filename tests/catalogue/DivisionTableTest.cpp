/*
 * Checks the division table at three levels: the bytes of a 138-byte record, the accessors that
 * clamp their arguments, and the search for divisions an order still needs. The layout test writes
 * raw bytes and reads them through the accessors, while the later tests fill records through the
 * setters. The obligatory tests share a small set of divisions, pass order lines to
 * FindMissingDivisions and compare the divisions and quantities it returns. The list of missing
 * divisions is also turned into a message, and the sample divisions are checked last.
 */
#include "catalogue/DivisionTable.h"
#include "base/Text.h"
#include "catalogue/ObligatoryDivisionsScreen.h"
#include "resources/StringIds.h"
#include "sampledata/SampleTaxes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Copies the bytes instead of writing through a T pointer, because the floats of a record start at
// odd offsets where a direct write would be unaligned.
template <typename T> void Put(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

TEST(DivisionRecordLayout, FieldsReadFromTheirOffsets) {
    auto table = std::make_unique<CDivisionTable>();
    uint8_t* r = table->GetData() + 33 * 138;
    // Only the eight letters are copied, without a terminator. The name reads back correctly
    // because the rest of the field in the new table is zero.
    std::memcpy(r, "Desserts", 8);
    r[25] = 1;
    // The ten split percentages fill bytes 26 to 35. On an amount of 200, 15 % gives 30 and 40 %
    // in the last slot gives 80.
    r[26 + 0] = 15;
    r[26 + 9] = 40;
    r[36] = 6;
    // Both low bits are set, so the two flag accessors are checked together: IsFlag02Clear must
    // say false while IsObligatory says true.
    r[39] = 0x03;
    r[40] = 10;
    r[41] = 100;
    r[44 + 0] = 25;
    // The byte 0xFF must come back as -1, which shows that discount bytes are read as signed.
    r[44 + 28] = static_cast<uint8_t>(-1);
    r[75] = 1;
    // A level takes six bytes from offset 83: one byte, a float right behind it, then a flag byte.
    // Level 4 therefore starts at 83 + 24 = 107.
    uint8_t* level4 = r + 83 + 6 * 4;
    level4[0] = 12;
    Put<float>(level4 + 1, 24.5f);
    level4[5] = 0x01;
    uint8_t* level0 = r + 83;
    level0[0] = 6;
    Put<float>(level0 + 1, 13.0f);

    EXPECT_EQ(table->GetRecord(33), r);
    EXPECT_STREQ(table->GetNameAt(33), "Desserts");
    EXPECT_TRUE(table->IsByte25Set(33));
    EXPECT_DOUBLE_EQ(table->GetSplitAmount(200.0, 33, 0), 30.0);
    EXPECT_DOUBLE_EQ(table->GetSplitAmount(200.0, 33, 9), 80.0);
    EXPECT_EQ(table->GetGroup(33), 6);
    EXPECT_FALSE(table->IsFlag02Clear(33));
    EXPECT_TRUE(table->IsObligatory(33));
    EXPECT_EQ(table->GetForcedDivision(33, 0), 10);
    EXPECT_EQ(table->GetForcedDivision(33, 1), 100);
    EXPECT_EQ(table->GetDiscountPercent(33, 0), 25);
    EXPECT_EQ(table->GetDiscountPercent(33, 28), -1);
    EXPECT_TRUE(table->IsByte75Set(33));
    EXPECT_EQ(table->GetEntryByte(33, 4), 12);
    float price = 0;
    // The value comes back as the raw 32 bits of the float, so it has to be copied into a float
    // before it can be compared.
    const uint32_t bits = table->GetEntryValue(33, 4);
    std::memcpy(&price, &bits, 4);
    EXPECT_FLOAT_EQ(price, 24.5f);
    EXPECT_TRUE(table->HasEntryFlag(33, 4));
    EXPECT_EQ(table->GetEntryByte(33, 0), 6);
    EXPECT_FALSE(table->HasEntryFlag(33, 0));
    EXPECT_EQ(table->GetDataSize(), 13800);
    EXPECT_EQ(table->GetRecordSize(), 138);
}

TEST(DivisionTable, AccessorsClampTheirArguments) {
    auto table = std::make_unique<CDivisionTable>();
    // Record 99 is the last one, so division numbers that are too high, such as 120 and 140 below,
    // must end up here.
    DivisionRecord& r = table->Record(99);
    r.SetNameText("Dernier");
    r.SetSplit(9, 50);
    r.SetSplit(0, -10);
    r.SetBigDivision(9);
    r.SetForced(0, 150);
    r.SetForced(1, 7);
    r.SetDiscountByte(28, 33);
    r.SetLevel(4, 3, 9.0f, 1);
    r.SetLevel(0, 2, 1.0f, 0);
    EXPECT_STREQ(table->GetNameAt(140), "Dernier");
    EXPECT_DOUBLE_EQ(table->GetSplitAmount(10.0, 120, 12), 5.0); // slot 12 reads slot 9
    EXPECT_DOUBLE_EQ(table->GetSplitAmount(10.0, 99, -3), -1.0); // slot -3 reads slot 0
    EXPECT_DOUBLE_EQ(table->GetSplitAmount(10.0, 99, 4), 0.0);   // 0 %
    // The stored 9 reads as 7 and the stored -2 further down reads as 0: the group is limited when
    // it is read, whatever the record holds.
    EXPECT_EQ(table->GetGroup(99), 7);
    r.SetBigDivision(-2);
    EXPECT_EQ(table->GetGroup(99), 0);
    // The stored 150 reads as 100. Forced divisions are stored as number plus one, so 100 stands
    // for division 99, the last one.
    EXPECT_EQ(table->GetForcedDivision(99, -1), 100);
    EXPECT_EQ(table->GetForcedDivision(99, 5), 7);
    EXPECT_EQ(table->GetDiscountPercent(99, 40), 33);
    EXPECT_EQ(table->GetEntryByte(99, 9), 3);
    EXPECT_EQ(table->GetEntryByte(99, -1), 2);
    EXPECT_TRUE(table->HasEntryFlag(99, 7));
    // Available only with byte 1; obligatory only when defined.
    r.SetAvailable(2);
    EXPECT_FALSE(table->IsByte25Set(99));
    // The flag is set but the record has no name yet, so the division does not count as defined
    // and is not obligatory. The same record becomes obligatory below once its name is filled.
    table->Record(4).SetFlags(DivisionRecord::kFlagObligatory);
    EXPECT_FALSE(table->IsObligatory(4));
    EXPECT_TRUE(table->IsFlag02Clear(4));
    std::memset(table->GetRecord(4), 'N', 25); // a name filling its field
    EXPECT_TRUE(table->IsObligatory(4));
    EXPECT_EQ(std::string(table->GetNameAt(4)), std::string(25, 'N'));
}

class ObligatoryDivisions : public ::testing::Test {
protected:
    void SetUp() override {
        // The forced values are the division number plus one, with 0 for none: 10 means division 9
        // and 3 means division 2.
        const struct {
            int32_t division;
            const char* name;
            uint8_t flags;
            uint8_t forced0;
            uint8_t forced1;
        } divisions[] = {
            {2, "Pain", DivisionRecord::kFlagObligatory, 0, 0},
            {5, "Plats", 0, 10, 0}, // forces division 9
            {9, "Vins", 0, 0, 0},
            {12, "", DivisionRecord::kFlagObligatory, 0, 0}, // not defined
            {20, "Menu", 0, 10, 3},                          // forces 9 and 2
            {99, "Fin", 0, 0, 0},
        };
        for (const auto& d : divisions) {
            DivisionRecord& r = table->Record(d.division);
            r.SetNameText(d.name);
            r.SetFlags(d.flags);
            r.SetForced(0, d.forced0);
            r.SetForced(1, d.forced1);
        }
    }
    std::unique_ptr<CDivisionTable> table = std::make_unique<CDivisionTable>();
};

TEST_F(ObligatoryDivisions, FindsWhatTheOrderLacks) {
    struct Line {
        int32_t division;
        double quantity;
    };
    struct Case {
        const char* what;
        std::vector<Line> lines;
        std::vector<MissingDivision> missing;
    };
    // Missing divisions come out in ascending order. A forced division is asked once per unit of
    // the line that forces it, less what the order has. In the last case, 1 of division 5 and 2 of
    // division 20 ask for 3 of division 9; one is there, so 2 are missing. An obligatory division
    // that is absent altogether adds 1, which is why division 20 alone leaves 2 of division 2
    // missing.
    const Case cases[] = {
        {"no lines: every obligatory division once", {}, {{2, 1.0}}},
        {"2 mains ask 2 wines, 1 is there", {{5, 2}, {9, 1}, {2, 1}}, {{9, 1.0}}},
        {"2 mains and 2 wines", {{5, 2}, {9, 2}, {2, 1}}, {}},
        {"tiny and negative quantities neither force nor cover",
         {{5, 0.0005}, {5, -3}, {2, 1}},
         {}},
        {"a negative wine covers nothing", {{5, 1}, {9, -1}, {2, 1}}, {{9, 1.0}}},
        {"a line of 0 still holds its obligatory division", {{2, 0}}, {}},
        {"part quantities", {{5, 1.5}, {2, 1}}, {{9, 1.5}}},
        {"an absent obligatory division that is also forced", {{20, 1}}, {{2, 2.0}, {9, 1.0}}},
        {"several lines add up", {{5, 1}, {20, 2}, {9, 1}, {2, 1}}, {{2, 1.0}, {9, 2.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> divisions;
        std::vector<double> quantities;
        for (const Line& l : c.lines) {
            divisions.push_back(l.division);
            quantities.push_back(l.quantity);
        }
        divisions.push_back(-1); // keeps data() valid for an empty order
        quantities.push_back(0);
        MissingDivision missing[100];
        // The count is that of the case, without the extra element, so the -1 is not treated as an
        // order line.
        const int32_t n = table->FindMissingDivisions(static_cast<int32_t>(c.lines.size()),
                                                      divisions.data(), quantities.data(), missing);
        // Has to stop the test on a mismatch, because the loop below indexes the expected list
        // with n.
        ASSERT_EQ(n, static_cast<int32_t>(c.missing.size()));
        for (int32_t i = 0; i < n; ++i) {
            EXPECT_EQ(missing[i].division, c.missing[i].division) << i;
            EXPECT_NEAR(missing[i].quantity, c.missing[i].quantity, 1e-9) << i;
        }
    }
}

TEST_F(ObligatoryDivisions, DivisionNumbersAreClampedInPlaceAndCountBounded) {
    // Division 99 forces nothing in the shared set. Giving it a forced division makes the clamping
    // of 150 visible in the result and not only in the array.
    table->Record(99).SetForced(0, 10);
    std::vector<int32_t> divisions = {150, -4, 2};
    std::vector<double> quantities = {1, 1, 1};
    MissingDivision missing[100];
    ASSERT_EQ(table->FindMissingDivisions(3, divisions.data(), quantities.data(), missing), 1);
    // The numbers are corrected in the caller's own array, so a caller that still needs the
    // original values must keep a copy.
    EXPECT_EQ(divisions[0], 99);
    EXPECT_EQ(divisions[1], 0);
    EXPECT_EQ(missing[0].division, 9); // forced by the clamped 99

    // Only the first 100 lines count: line 100 would have covered division 2.
    std::vector<int32_t> many(150, 99);
    std::vector<double> ones(150, 1.0);
    many[120] = 2;
    // Division 99 must force nothing here, so that division 2 is the only one that can be missing.
    table->Record(99).SetForced(0, 0);
    ASSERT_EQ(table->FindMissingDivisions(150, many.data(), ones.data(), missing), 1);
    EXPECT_EQ(missing[0].division, 2);
    // A negative count acts like an order without lines, which leaves just the obligatory division
    // 2 missing.
    EXPECT_EQ(table->FindMissingDivisions(-5, many.data(), ones.data(), missing), 1);
}

TEST_F(ObligatoryDivisions, MessageHoldsEveryMissingDivision) {
    // The list is deliberately not sorted: the message keeps the order it is given. Whole
    // quantities print without decimals, others with two, so 1.5 becomes 1.50.
    std::vector<MissingDivision> missing = {{9, 1.0}, {5, 1.5}, {2, 3.0}};
    const std::string title = GetResText(kResObligatoryDivisions);
    EXPECT_EQ(FormatObligatoryDivisions(*table, missing.data(), 3),
              title + "\r1 x Vins\r1.50 x Plats\r3 x Pain");

    // All 100 divisions with names of 24 characters: far beyond one scratch
    // buffer, and nothing is cut.
    std::vector<MissingDivision> all;
    for (int32_t d = 0; d < 100; ++d) {
        // 22 letters, a digit and the exclamation mark make 24 characters, and the mark at the end
        // would be the first thing lost if a name were cut.
        table->Record(d).SetNameText(
            (std::string(22, 'A' + d % 26) + std::to_string(d % 10) + "!").c_str());
        all.push_back({d, 1234567.25});
    }
    const std::string message = FormatObligatoryDivisions(*table, all.data(), 100);
    std::string expected = title;
    for (int32_t d = 0; d < 100; ++d)
        expected +=
            "\r1234567.25 x " + std::string(22, 'A' + d % 26) + std::to_string(d % 10) + "!";
    EXPECT_EQ(message, expected);
    // Each line takes 38 characters, 14 for the break, quantity and separator and 24 for the name,
    // so the hundred lines alone make 3800.
    EXPECT_GT(message.size(), 3000u);
}

TEST(DivisionTable, SampleDivisions) {
    auto table = std::make_unique<CDivisionTable>();
    BuildSampleDivisions(*table);
    EXPECT_STREQ(table->GetNameAt(kSampleDivisionWines), "Vins");
    EXPECT_TRUE(table->IsByte25Set(kSampleDivisionMains));
    EXPECT_FALSE(table->IsFlag02Clear(kSampleDivisionWines));
    EXPECT_EQ(table->GetEntryByte(kSampleDivisionOysters, 1), 12);
    EXPECT_TRUE(table->HasEntryFlag(kSampleDivisionOysters, 1));
    // No sample division may be obligatory; otherwise FindMissingDivisions would report it for
    // every sample order that lacks it.
    for (int32_t d = 0; d < 100; ++d)
        EXPECT_FALSE(table->IsObligatory(d)) << d;
}

} // namespace
