/*
 * Checks the popup table from its byte layout up to the price of an order line. The first tests
 * write raw bytes or edge values and read them back through the accessors, fixing offsets,
 * clamping and the rule for when a choice exists. The pricing tests then fill one popup through
 * its setters, pack qualifier and choice into line codes and pass a list of 200 codes to
 * EvaluateLine, which fills 200 amounts and returns the total. The last test runs the same path on
 * the sample popups, so a change to that sample data can break it too.
 */
#include "catalogue/PopupTable.h"
#include "sampledata/SampleTaxes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Copies byte by byte because the fields are packed: the price of choice 7 starts at 25 + 23 * 7 +
// 17 = 203 within its record, which is no aligned address for a float. T decides how many bytes
// are written, so callers name it.
template <typename T> void Put(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// The bytes are placed by hand rather than with the setters; a setter and getter sharing the same
// wrong offset would otherwise agree with each other and hide the shift.
TEST(PopupRecordLayout, FieldsReadFromTheirOffsets) {
    auto table = std::make_unique<CPopupTable>();
    uint8_t* r = table->GetData() + 12 * 734;
    std::memcpy(r, "Cuisson", 7);
    uint8_t* c7 = r + 25 + 23 * 7;
    std::memcpy(c7, "Saignant", 8);
    c7[15] = 1;
    // The factor is stored in tenths, so 15 reads back as 1.5.
    c7[16] = 15;
    Put<float>(c7 + 17, 1.25f);
    // Sets two flags at once: bit 0 forbids printing the choice when it is free, bit 1 makes it an
    // automatic choice.
    c7[21] = 0x03;
    // The last choice: 25 + 23 * 30 = 715, so its 23 bytes end right where the answer count
    // begins.
    uint8_t* c29 = r + 25 + 23 * 29;
    std::memcpy(c29, "Dernier", 7);
    Put<float>(c29 + 17, 4.5f);
    // Holds the number of answers minus one, hence the 4 expected below.
    r[715] = 3;
    r[716] = 1;
    r[717] = 2;
    r[718] = 4;
    Put<float>(r + 720, 7.5f);
    r[724] = 1;
    r[727] = 42;
    // A set bit exempts from the tax of that number: 0x05 has bits 0 and 2, so only tax 1 of the
    // three checked below applies.
    r[728] = 0x05;

    EXPECT_EQ(table->GetRecord(12), r);
    EXPECT_STREQ(table->GetNameAt(12), "Cuisson");
    EXPECT_STREQ(table->GetChoiceText(12, 7), "Saignant");
    EXPECT_TRUE(table->IsQualifier(12, 7));
    // The second argument is a qualifier ordinal, not a choice number: choice 7 is the first
    // qualifier of this popup and so has ordinal 1.
    EXPECT_FLOAT_EQ(table->GetQualifierFactor(12, 1), 1.5f);
    EXPECT_DOUBLE_EQ(table->GetChoicePrice(12, 7), 1.25);
    EXPECT_FALSE(table->MayPrintWhenFree(12, 7, 0));
    EXPECT_TRUE(table->IsAutoChoice(12, 7));
    EXPECT_STREQ(table->GetChoiceText(12, 29), "Dernier");
    EXPECT_DOUBLE_EQ(table->GetChoicePrice(12, 29), 4.5);
    EXPECT_EQ(table->GetAnswerCount(12), 4);
    EXPECT_EQ(table->Record(12).GetFreeMode(), 1);
    EXPECT_EQ(table->Record(12).GetFreeUnits(), 2);
    EXPECT_EQ(table->Record(12).GetFreeUnitsPerGroup(), 4);
    EXPECT_DOUBLE_EQ(table->GetMinimum(12), 7.5);
    EXPECT_TRUE(table->HasMinimum(12));
    EXPECT_EQ(table->GetDivision(12), 42);
    EXPECT_FALSE(table->IsTaxedBy(12, 0));
    EXPECT_TRUE(table->IsTaxedBy(12, 1));
    EXPECT_FALSE(table->IsTaxedBy(12, 2));
    // 60 records of 734 bytes.
    EXPECT_EQ(table->GetDataSize(), 44040);
    EXPECT_EQ(table->GetRecordSize(), 734);
}

TEST(PopupTable, NumbersAndFieldsAreClamped) {
    auto table = std::make_unique<CPopupTable>();
    table->Record(0).SetNameText("Premier");
    table->Record(59).SetNameText("Dernier");
    EXPECT_STREQ(table->GetNameAt(-3), "Premier");
    EXPECT_STREQ(table->GetNameAt(75), "Dernier");
    table->Record(1).SetChoiceText(0, "A");
    table->Record(1).SetChoiceText(29, "Z");
    EXPECT_STREQ(table->GetChoiceText(1, -1), "A");
    EXPECT_STREQ(table->GetChoiceText(1, 30), "Z");

    struct AnswerCase {
        int8_t stored;
        int32_t count;
    };
    // One is added to the signed byte and the result is held within 1 to 10: 4 gives 5, while -128
    // gives 1 and 20 gives 10. The first element spells out its type so that the type of the
    // braced list can be deduced.
    for (AnswerCase c : {AnswerCase{-128, 1}, {-1, 1}, {0, 1}, {4, 5}, {9, 10}, {20, 10}}) {
        table->Record(2).SetAnswersMinusOne(c.stored);
        EXPECT_EQ(table->GetAnswerCount(2), c.count) << int(c.stored);
    }
    for (auto [stored, division] : {std::pair<int8_t, int32_t>{-5, 0}, {99, 99}, {120, 99}}) {
        table->Record(2).SetDivisionByte(stored);
        EXPECT_EQ(table->GetDivision(2), division);
    }
    // Bit 4 exempts from tax 4. Tax -1 is clamped to tax 0, whose bit is clear, so it still
    // applies.
    table->Record(2).SetTaxExemptMask(0x10);
    EXPECT_FALSE(table->IsTaxedBy(2, 4));
    EXPECT_FALSE(table->IsTaxedBy(2, 9)); // tax 9 reads tax 4
    EXPECT_TRUE(table->IsTaxedBy(2, -1));
    table->Record(2).SetMinimumOn(2);
    EXPECT_FALSE(table->HasMinimum(2));
}

// Only an empty text or exactly one blank means "no choice"; two blanks, or a blank before a
// letter, make a real one. GetChoiceText returns the stored text either way, without trimming.
TEST(PopupTable, ChoicesExistUnlessEmptyOrOneBlank) {
    auto table = std::make_unique<CPopupTable>();
    struct Case {
        std::string raw; // the 15 bytes of the text field
        bool exists;
        std::string text;
    };
    const Case cases[] = {
        {"", false, ""},
        {" ", false, " "},
        {"  ", true, "  "},
        {" x", true, " x"},
        {"Frites", true, "Frites"},
        {std::string(15, 'L'), true, std::string(15, 'L')}, // no NUL: read within the field
    };
    for (const Case& c : cases) {
        uint8_t* field = table->GetRecord(3) + 25 + 23 * 4;
        // Zeroing the whole field ends the shorter texts and keeps each case independent of the
        // one before it.
        std::memset(field, 0, 15);
        std::memcpy(field, c.raw.data(), c.raw.size());
        // With fifteen letters there is no NUL in the field, so a read that ran on would take this
        // byte as a sixteenth character and fail the comparison.
        field[15] = 1; // the qualifier byte follows the text
        EXPECT_EQ(table->ChoiceExists(3, 4), c.exists) << "'" << c.raw << "'";
        EXPECT_EQ(std::string(table->GetChoiceText(3, 4)), c.text);
    }
    // A popup whose choices are all empty or blank has none.
    table->Record(5).SetChoiceText(0, " ");
    bool any = false;
    for (int k = 0; k < 30; ++k)
        any = any || table->ChoiceExists(5, k);
    EXPECT_FALSE(any);
}

// A code is qualifier * 256 + choice, both counted from 1 with 0 for none: 261 is 256 + 5. Each
// half is limited to 30, so 65535 (255 and 255) gives 30 and 30. A negative code gives 0 and 0;
// masking out its low byte first would turn -5 into 251 and then 30.
TEST(PopupTable, LinePopupCodes) {
    struct Case {
        int32_t code;
        int32_t qualifier;
        int32_t choice;
    };
    const Case cases[] = {
        {2, 0, 2},
        {261, 1, 5},
        {0, 0, 0},
        {256, 1, 0},
        {30 * 256 + 30, 30, 30},
        {31 * 256 + 31, 30, 30},
        {65535, 30, 30},
        {-5, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPopupTable::GetQualifierOfCode(c.code), c.qualifier) << c.code;
        EXPECT_EQ(CPopupTable::GetChoiceOfCode(c.code), c.choice) << c.code;
    }
}

// Choices of the pricing fixture: three qualifiers, then plain answers.
constexpr int32_t kDouble = 1; // qualifier ordinals
constexpr int32_t kZero = 2;
constexpr int32_t kHalf = 3;
// Numbered from 0 over all choices, unlike the ordinals above, which count qualifiers from 1. kOne
// and kHalf are both 3 but are not interchangeable.
constexpr int32_t kOne = 3; // choice numbers of the plain answers
constexpr int32_t kTwo = 4;
constexpr int32_t kFifty = 5;
constexpr int32_t kThree = 6;

// Takes a choice number from 0 and adds the 1 the code needs: Code(kDouble, kOne) is 256 + 3 + 1 =
// 260.
int32_t Code(int32_t qualifier, int32_t choice) {
    return qualifier * 256 + choice + 1;
}

class PopupPricing : public ::testing::Test {
protected:
    void SetUp() override {
        PopupRecord& r = table->Record(kPopup);
        // The row order matters, since the constants above are positions in it. Factors are in
        // tenths (20 doubles, 5 halves), and "Double" has a price of its own so that codes without
        // a choice, which read choice 0, give a visible amount.
        const struct {
            const char* text;
            int8_t qualifier;
            int8_t factor;
            float price;
            uint8_t flags;
        } choices[] = {
            {"Double", 1, 20, 0.75f, 0},  {"Rien", 1, 0, 0.0f, 0x01},  {"Demi", 1, 5, 0.0f, 0},
            {"Un", 0, 0, 1.00f, 0},       {"Deux", 0, 0, 2.00f, 0x01}, {"Moitie", 0, 0, 0.50f, 0},
            {"Trois", 0, 0, 3.00f, 0x02},
        };
        int32_t k = 0;
        for (const auto& c : choices) {
            r.SetChoiceText(k, c.text);
            r.SetChoiceQualifier(k, c.qualifier);
            r.SetChoiceFactor(k, c.factor);
            r.SetChoicePriceField(k, c.price);
            r.SetChoiceFlags(k, c.flags);
            ++k;
        }
    }
    static constexpr int32_t kPopup = 17;
    std::unique_ptr<CPopupTable> table = std::make_unique<CPopupTable>();
};

TEST_F(PopupPricing, Qualifiers) {
    EXPECT_EQ(table->GetQualifierOrdinal(kPopup, 0), 1);
    EXPECT_EQ(table->GetQualifierOrdinal(kPopup, 2), 3);
    // The ordinal counts the qualifiers up to and including the given choice, so a plain choice
    // after all three also yields 3.
    EXPECT_EQ(table->GetQualifierOrdinal(kPopup, 29), 3);
    struct Case {
        int32_t ordinal;
        const char* text;
        float factor;
        bool mayPrint;
    };
    // An ordinal that matches no qualifier is neutral: empty text, factor 1 and printing allowed.
    const Case cases[] = {
        {0, "", 1.0f, true},          {kDouble, "Double", 2.0f, true},
        {kZero, "Rien", 0.0f, false}, {kHalf, "Demi", 0.5f, true},
        {4, "", 1.0f, true},          {-1, "", 1.0f, true},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(table->GetQualifierText(kPopup, c.ordinal), c.text) << c.ordinal;
        EXPECT_FLOAT_EQ(table->GetQualifierFactor(kPopup, c.ordinal), c.factor) << c.ordinal;
        EXPECT_EQ(table->QualifierMayPrintWhenFree(kPopup, c.ordinal), c.mayPrint) << c.ordinal;
    }
    EXPECT_TRUE(table->MayPrintWhenFree(kPopup, kOne, 0));
    EXPECT_FALSE(table->MayPrintWhenFree(kPopup, kTwo, 0));     // the choice's own flag
    EXPECT_FALSE(table->MayPrintWhenFree(kPopup, kOne, kZero)); // the qualifier's flag
    EXPECT_TRUE(table->MayPrintWhenFree(kPopup, kOne, kDouble));
    EXPECT_TRUE(table->IsAutoChoice(kPopup, kThree));
    EXPECT_FALSE(table->IsAutoChoice(kPopup, kOne));
}

TEST_F(PopupPricing, EvaluateLine) {
    struct Case {
        const char* what;
        int8_t mode;
        int8_t free;
        int8_t freePerGroup;
        float minimum; // in force when not 0
        std::vector<int32_t> codes;
        std::vector<double> amounts;
        double total;
    };
    // An answer uses as many units as its factor, and only units beyond the allowance are charged.
    // With 2 free, a plain answer takes one, a double takes the other and pays 1 x 1.00, and the
    // next plain one pays 1.00. Mode 0 shares one allowance over the line; mode 1 gives plain and
    // qualified answers one each. A shortfall to the minimum goes to the last charged answer: 2.00
    // + 0.50 against 4.00 raises the 0.50 to 2.00.
    const Case cases[] = {
        {"allowance of 2: plain, double, plain",
         0,
         2,
         0,
         0.0f,
         {Code(0, kOne), Code(kDouble, kOne), Code(0, kOne)},
         {0.00, 1.00, 1.00},
         2.00},
        {"no allowance charges factor x price",
         0,
         0,
         0,
         0.0f,
         {Code(0, kOne), Code(kDouble, kTwo), Code(kHalf, kThree)},
         {1.00, 4.00, 1.50},
         6.50},
        {"three plain answers within an allowance of 3",
         0,
         3,
         0,
         0.0f,
         {Code(0, kThree), Code(0, kThree), Code(0, kThree)},
         {0, 0, 0},
         0.00},
        {"a factor-0 qualifier beyond the allowance costs 0",
         0,
         1,
         0,
         0.0f,
         {Code(0, kOne), Code(0, kOne), Code(kZero, kTwo)},
         {0.00, 1.00, 0.00},
         1.00},
        {"halves straddle the allowance",
         0,
         1,
         0,
         0.0f,
         {Code(kHalf, kTwo), Code(kHalf, kTwo), Code(kHalf, kTwo)},
         {0.00, 0.00, 1.00},
         1.00},
        {"a qualifier ordinal that names none is a plain answer",
         0,
         0,
         0,
         0.0f,
         {Code(9, kTwo)},
         {2.00},
         2.00},
        {"a code without choice reads the price of choice 0", 0, 0, 0, 0.0f, {256}, {1.50}, 1.50},
        {"amounts are rounded to cents", 0, 0, 0, 0.0f, {Code(kHalf, 0)}, {0.38}, 0.38},
        {"the list ends at its first 0",
         0,
         0,
         0,
         0.0f,
         {Code(0, kOne), 0, Code(0, kOne)},
         {1.00, 0.00, 0.00},
         1.00},
        {"per group: qualified and plain answers have their own allowance",
         1,
         0,
         1,
         0.0f,
         {Code(0, kOne), Code(kDouble, kOne), Code(0, kOne), Code(kDouble, kOne)},
         {0.00, 1.00, 1.00, 2.00},
         4.00},
        {"per group with no allowance",
         1,
         0,
         0,
         0.0f,
         {Code(kHalf, kTwo), Code(0, kTwo)},
         {1.00, 2.00},
         3.00},
        {"another mode charges nothing",
         2,
         0,
         0,
         0.0f,
         {Code(0, kThree), Code(0, kThree)},
         {0, 0},
         0.00},
        {"the last charged answer carries the minimum",
         0,
         0,
         0,
         1.00f,
         {Code(0, kFifty)},
         {1.00},
         1.00},
        {"minimum after a free answer goes to the last charged one",
         0,
         1,
         0,
         4.00f,
         {Code(0, kOne), Code(0, kTwo), Code(0, kFifty)},
         {0.00, 2.00, 2.00},
         4.00},
        {"a total at the minimum is kept", 0, 0, 0, 1.00f, {Code(0, kOne)}, {1.00}, 1.00},
        {"within 0.0009 of the minimum is kept", 0, 0, 0, 1.0009f, {Code(0, kOne)}, {1.00}, 1.00},
        {"all answers free: the first carries the minimum",
         0,
         2,
         0,
         1.50f,
         {Code(0, kOne), Code(0, kTwo)},
         {1.50, 0.00},
         1.50},
        {"no answer: the total alone holds the minimum", 0, 0, 0, 1.50f, {}, {}, 1.50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is shared by all cases of the loop, so each pricing field is set every time;
        // a skipped one would keep the value of the previous case.
        PopupRecord& r = table->Record(kPopup);
        r.SetFreeMode(c.mode);
        r.SetFreeUnits(c.free);
        r.SetFreeUnitsPerGroup(c.freePerGroup);
        r.SetMinimumField(c.minimum);
        r.SetMinimumOn(c.minimum != 0.0f ? 1 : 0);
        // The zeros after the copied codes end the list.
        int32_t codes[200] = {};
        for (size_t i = 0; i < c.codes.size(); ++i)
            codes[i] = c.codes[i];
        double amounts[200];
        // A value no case expects, which shows that EvaluateLine writes all 200 amounts, including
        // 0 for the places after the end of the list.
        for (double& a : amounts)
            a = -99.0;
        EXPECT_NEAR(table->EvaluateLine(kPopup, codes, amounts), c.total, 1e-9);
        for (size_t i = 0; i < 200; ++i)
            EXPECT_NEAR(amounts[i], i < c.amounts.size() ? c.amounts[i] : 0.0, 1e-9)
                << "amount " << i;
    }
}

// A full list has no closing 0, so the evaluation must stop at 200 by itself. Ten answers are free
// and 190 cost 1.00 each; the change falls between amounts 9 and 10.
TEST_F(PopupPricing, TwoHundredCodesWithoutEnd) {
    table->Record(kPopup).SetFreeMode(0);
    table->Record(kPopup).SetFreeUnits(10);
    int32_t codes[200];
    for (int32_t& code : codes)
        code = Code(0, kOne);
    double amounts[200];
    EXPECT_NEAR(table->EvaluateLine(kPopup, codes, amounts), 190.0, 1e-9);
    EXPECT_EQ(amounts[9], 0.0);
    EXPECT_EQ(amounts[10], 1.0);
    EXPECT_EQ(amounts[199], 1.0);
}

// The sample's side-dish ladder: the first unit free, further ones at their
// price, "Double" counting twice, and 1.00 at least.
TEST(PopupLadders, SampleSideDishes) {
    auto table = std::make_unique<CPopupTable>();
    BuildSamplePopups(*table);
    EXPECT_STREQ(table->GetNameAt(kSamplePopupCooking), "Cuisson");
    EXPECT_STREQ(table->GetNameAt(kSamplePopupSide), "Accompagnement");
    EXPECT_EQ(table->GetAnswerCount(kSamplePopupSide), 2);
    const int32_t fries = 2, salad = 3, rice = 4;
    struct Case {
        std::vector<int32_t> codes;
        std::vector<double> amounts;
        double total;
    };
    // The fries alone use up the free unit, so salad is charged 2.00 and a double rice 2 x 2.00. A
    // double fries has one unit left to pay, 2.50. Two halves fill the free unit and the third
    // costs 0.5 x 2.00.
    const Case cases[] = {
        {{Code(0, fries)}, {1.00}, 1.00}, // free, raised to the minimum
        {{Code(0, fries), Code(0, salad)}, {0.00, 2.00}, 2.00},
        {{Code(0, fries), Code(0, salad), Code(1, rice)}, {0.00, 2.00, 4.00}, 6.00},
        {{Code(1, fries)}, {2.50}, 2.50}, // a double: one unit beyond the free one
        {{Code(2, salad), Code(2, rice), Code(2, salad)}, {0.00, 0.00, 1.00}, 1.00}, // halves
    };
    for (const Case& c : cases) {
        int32_t codes[200] = {};
        for (size_t i = 0; i < c.codes.size(); ++i)
            codes[i] = c.codes[i];
        double amounts[200];
        EXPECT_NEAR(table->EvaluateLine(kSamplePopupSide, codes, amounts), c.total, 1e-9);
        for (size_t i = 0; i < c.amounts.size(); ++i)
            EXPECT_NEAR(amounts[i], c.amounts[i], 1e-9) << "amount " << i;
    }
    // The cooking answer is never charged.
    int32_t codes[200] = {Code(0, 1)};
    double amounts[200];
    EXPECT_EQ(table->EvaluateLine(kSamplePopupCooking, codes, amounts), 0.0);
}

} // namespace
