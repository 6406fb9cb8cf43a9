// Break types and punch reasons: the records as they arrive, what is
// offered, and the two choice lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "StaffTestSupport.h"
#include "link/LinkScreenFixture.h"
#include "sampledata/SampleStaff.h"
#include "staff/BreakTypeTable.h"
#include "staff/PunchReasonTable.h"

namespace {

// Builds a block of 40 records of 27 bytes, 1080 in all. Positions that are not listed stay zero,
// which the table reads as unused. A position has to lie in 0 to 39, since the write at position *
// 27 is not checked.
std::vector<uint8_t>
BreakBlock(std::initializer_list<std::tuple<int, std::string, int16_t>> breaks) {
    std::vector<uint8_t> block(CBreakTypeTable::kBlockSize, 0);
    for (const auto& [position, name, minutes] : breaks) {
        uint8_t* record = block.data() + position * 27;
        // No terminator is added: a shorter name ends at the zeros already there, while a name of
        // 25 bytes runs right up to the minutes.
        std::memcpy(record, name.data(), std::min<size_t>(name.size(), 25));
        // The minutes start at byte 25 of a 27-byte record and so may be unaligned, which memcpy
        // allows.
        std::memcpy(record + 25, &minutes, 2);
    }
    return block;
}

TEST(BreakTypes, RecordsAreReadFromTheBlock) {
    EXPECT_EQ(sizeof(BreakTypeRecord), 27u);
    EXPECT_EQ(CBreakTypeTable::kBlockSize, 1080);
    const std::vector<uint8_t> block = BreakBlock({
        {0, "Pause", 15},
        {1, "Sans duree", 0},
        {2, "Negative", -5},
        {3, "", 30},
        {5, "Longue", 600},
        {6, "Trop longue", 601},
        {7, "Enorme", 32767},
        {8, std::string(25, 'N'), 10}, // no terminator within the name field
        {39, "Derniere", 1},
    });
    CBreakTypeTable table(block.data());
    struct Case {
        int32_t position;
        bool used;
        int32_t minutes;
        bool plannedEnd;
        std::string name;
    };
    // A break is used when it has both a name and minutes above 0, so "Sans duree" and the
    // nameless 30 minutes are not. Negative minutes read as 0 and 32767 as 32000. The planned end
    // holds up to 600 minutes and is gone at 601.
    const Case cases[] = {
        {0, true, 15, true, "Pause"},
        {1, false, 0, true, "Sans duree"},
        {2, false, 0, true, "Negative"},
        {3, false, 30, true, ""},
        {4, false, 0, true, ""},
        {5, true, 600, true, "Longue"},
        {6, true, 601, false, "Trop longue"},
        {7, true, 32000, false, "Enorme"},
        {8, true, 10, true, std::string(24, 'N')},
        {39, true, 1, true, "Derniere"},
        {45, true, 1, true, "Derniere"}, // clamped to 39
        {-3, true, 15, true, "Pause"},   // clamped to 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.IsUsed(c.position), c.used) << c.position;
        EXPECT_EQ(table.GetMinutes(c.position), c.minutes) << c.position;
        EXPECT_EQ(table.HasPlannedEnd(c.position), c.plannedEnd) << c.position;
        EXPECT_EQ(std::string(table.GetNameAt(c.position)), c.name) << c.position;
    }
    // A table without a block answers "unused" instead of reading through the null pointer.
    CBreakTypeTable none(nullptr);
    EXPECT_FALSE(none.IsUsed(0));
}

TEST(PunchReasons, TableIsTheWholeReply) {
    CPunchReasonTable table;
    // 30 reasons of 50 bytes, so 29 is the last position.
    EXPECT_EQ(table.GetDataSize(), 1500);
    EXPECT_FALSE(table.IsUsed(0));
    BuildSamplePunchReasons(table);
    EXPECT_STREQ(table.GetNameAt(2), "Demande du gerant");
    EXPECT_TRUE(table.IsUsed(2));
    EXPECT_FALSE(table.IsUsed(3));
    // A reason that fills its 50 bytes is read as its first 49.
    std::memset(table.GetData() + 29 * 50, 'r', 50);
    EXPECT_EQ(std::strlen(table.GetNameAt(29)), 49u);
    EXPECT_EQ(std::strlen(table.GetNameAt(70)), 49u); // clamped to 29
    // The reasons are reached by GetNameAt alone; the record interface answers null and a size of
    // 0.
    EXPECT_EQ(table.GetRecord(0), nullptr);
    EXPECT_EQ(table.GetRecordSize(), 0);
}

// The centre of the cell of entry i in a list of 2 columns and 10 rows.
std::string TapEntry(int i) {
    // Entries run down the first column, then the second. Entry 12 is column 1, row 2: x = 3 + 174
    // = 177 and y = 15 + 68 = 83.
    const int column = i / 10;
    const int row = i % 10;
    const int x = 3 + static_cast<int>((column + 0.5f) * 233.0f / 2);
    const int y = 15 + static_cast<int>((row + 0.5f) * 273.0f / 10);
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
const std::string kTapExit = "tap 197 302\n";

class ChoiceLists : public LinkScreen {
protected:
    EnglishStation english;
};

TEST_F(ChoiceLists, ChooseBreakGivesRecordPositions) {
    uint8_t sample[CBreakTypeTable::kBlockSize];
    BuildSampleBreakTypes(sample);
    std::vector<uint8_t> block(sample, sample + sizeof sample);
    // Position 5 with 0..4 unused still answers 5.
    std::vector<uint8_t> gaps = BreakBlock({{2, "Nul", 0}, {5, "Sixieme", 20}});
    CBreakTypeTable gapped(gaps.data());
    // "Nul" has a name but 0 minutes, so the first cell shown belongs to position 5.
    Script(TapEntry(0));
    EXPECT_EQ(RunCall([&] { return gapped.ChooseBreak(); }), 5);

    CBreakTypeTable table(block.data());
    // The third cell answers 3, not 2, because cells count the breaks shown and the answer counts
    // records.
    Script("shot choose_break\n" + TapEntry(2));
    EXPECT_EQ(RunCall([&] { return table.ChooseBreak(); }), 3);
    ExpectShotIn("staff", "choose_break");
    Script(kTapExit);
    EXPECT_EQ(RunCall([&] { return table.ChooseBreak(); }), -1);

    // Nothing in use: no list, -1 at once.
    const std::vector<uint8_t> empty = BreakBlock({{0, "", 10}, {1, "Zero", 0}});
    CBreakTypeTable none(empty.data());
    // The backdrop goes in before the call, so that finding it intact afterwards proves no list
    // was drawn. The script is empty, so the call has to return without input.
    PaintBackdrop();
    Script("");
    EXPECT_EQ(RunCall([&] { return none.ChooseBreak(); }), -1);
    EXPECT_TRUE(BackBufferIsBackdrop());
}

TEST_F(ChoiceLists, ChooseReasonGivesPositions) {
    CPunchReasonTable table;
    BuildSamplePunchReasons(table);
    // The new reason sits at position 7, behind unused ones. Three reasons come before it in the
    // list, which puts it in entry 3.
    std::strcpy(reinterpret_cast<char*>(table.GetData()) + 7 * 50, "Panne du terminal");
    Script("shot choose_reason\n" + TapEntry(3));
    EXPECT_EQ(RunCall([&] { return table.ChooseReason(); }), 7);
    ExpectShotIn("staff", "choose_reason");
    Script(kTapExit);
    EXPECT_EQ(RunCall([&] { return table.ChooseReason(); }), -1);

    CPunchReasonTable empty;
    PaintBackdrop();
    Script("");
    EXPECT_EQ(RunCall([&] { return empty.ChooseReason(); }), -1);
    EXPECT_TRUE(BackBufferIsBackdrop());
}

} // namespace
