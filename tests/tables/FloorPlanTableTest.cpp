// The floor plan records against their bytes, the display rules of the
// header, the section test and the plan file.
#include "support/DataFolder.h"

#include "display/Colours.h"
#include "link/ServerLink.h"
#include "sampledata/SampleFloorPlans.h"
#include "tables/FloorPlanTable.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One field of a record: where it sits, how wide it is, the value written
// there and what the accessor must then give.
template <typename Record> struct Field {
    const char* name;
    size_t offset;
    int width;
    // Only the low width bytes of this value reach the record, so a negative field is given as its
    // bit pattern: 0xFF9C over two bytes is written as 9C FF and a signed accessor must give -100.
    int64_t stored;
    int64_t expected;
    std::function<int64_t(const Record&)> read;
};

// The lowest byte goes first whatever the host's own byte order is: 900 is 0x0384 and over two
// bytes gives 84 03.
void Store(uint8_t* bytes, size_t offset, int width, int64_t value) {
    for (int i = 0; i < width; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Writes each field alone into a zeroed record: its accessor gives the
// expected value and every other accessor still reads 0, so that no two
// fields share bytes and none sits at a wrong offset.
template <typename Record>
void ExpectFields(Record& record, uint8_t* bytes, size_t size,
                  const std::vector<Field<Record>>& fields) {
    for (const Field<Record>& f : fields) {
        SCOPED_TRACE(f.name);
        // Clearing before each field removes the bytes of the previous one, whose accessor would
        // otherwise not read 0. The bytes must be the record's own storage and size its whole
        // length, because the accessors read through the record.
        std::memset(bytes, 0, size);
        Store(bytes, f.offset, f.width, f.stored);
        // The field under test is recognised by its address, so the inner loop has to walk the
        // same vector by reference. An expected value of 0 would prove nothing, since an accessor
        // that misses the bytes gives 0 as well.
        for (const Field<Record>& other : fields)
            EXPECT_EQ(other.read(record), &other == &f ? f.expected : 0) << "read " << other.name;
    }
}

using HeaderField = Field<FloorPlanHeaderRecord>;
using PlanField = Field<FloorPlanRecord>;

} // namespace

TEST(FloorPlanRecords, HeaderFieldsSitAtTheirOffsets) {
    FloorPlanHeaderRecord header;
    // The same 105 is passed as a literal to the call below, which clears that many bytes, so the
    // two have to change together.
    EXPECT_EQ(header.GetDataSize(), 105);
    using H = const FloorPlanHeaderRecord&;
    // Steps take two bytes each from offset 7, colour then limit, so step 2 has its colour at 7 +
    // 2 * 2 = 11 and its limit at 12. Values above 127 tell signed fields from unsigned ones: 0xF0
    // must come back as -16, while the limit 200 stays 200.
    ExpectFields<FloorPlanHeaderRecord>(
        header, header.GetData(), 105,
        {
            {"letter 0", 0, 1, 'A', 'A', [](H h) { return h.GetStateLetter(0); }},
            {"letter 3", 3, 1, 0xF0, -16, [](H h) { return h.GetStateLetter(3); }},
            {"refresh", 4, 1, 0xFE, -2, [](H h) { return h.GetRefreshInterval(); }},
            {"twin", 5, 2, 0xFF9C, -100, [](H h) { return h.GetTwinOffset(); }},
            {"step 0 colour", 7, 1, 3, 3, [](H h) { return h.GetStepColour(0); }},
            {"step 0 limit", 8, 1, 200, 200, [](H h) { return h.GetStepLimit(0); }},
            {"step 2 colour", 11, 1, 9, 9, [](H h) { return h.GetStepColour(2); }},
            {"step 2 limit", 12, 1, 40, 40, [](H h) { return h.GetStepLimit(2); }},
            {"default", 13, 1, 0xFB, -5, [](H h) { return h.GetDefaultColour(); }},
            {"override", 15, 1, 6, 6, [](H h) { return h.GetOverrideByte(); }},
            {"others keep state", 16, 1, 1, 1, [](H h) { return h.GetOthersKeepStateByte(); }},
            {"label options", 17, 1, 0x81, 0x81, [](H h) { return h.GetLabelOptions(); }},
            {"billed", 18, 1, 7, 7, [](H h) { return h.GetBilledColour(); }},
        });
}

TEST(FloorPlanRecords, PlanFieldsSitAtTheirOffsets) {
    auto plan = std::make_unique<FloorPlanRecord>();
    EXPECT_EQ(FloorPlanRecord::kSize, 38478);
    using P = const FloorPlanRecord&;
    // The last table, shape, section slot and text, so that the strides count.
    const size_t t = 21 * 299;
    // The parts lie end to end: 300 tables of 21 bytes end at 6300, 500 shapes of 23 bytes end at
    // 17800, and 30 sections of 621 bytes end at 36430, where the height starts. A change to one
    // stride moves everything after it.
    const size_t s = 6300 + 23 * 499;
    // Yes-or-no accessors turn any set byte into 1, so seat marks of 0xFF and a name starting with
    // 'S' both expect 1. Section slots are two bytes wide, which puts slot 299 at 598 inside its
    // 621 byte section.
    ExpectFields<FloorPlanRecord>(
        *plan, plan->Bytes(), FloorPlanRecord::kSize,
        {
            {"table slot", t + 0, 2, 900, 900, [](P p) { return p.GetTableSlot(299); }},
            {"table x", t + 2, 2, 0xFFFF, -1, [](P p) { return p.GetTableX(299); }},
            {"table y", t + 4, 2, 321, 321, [](P p) { return p.GetTableY(299); }},
            {"seats", t + 8, 1, 12, 12, [](P p) { return p.GetTableSeats(299); }},
            {"smallest party", t + 9, 1, 2, 2, [](P p) { return p.GetTableSmallestParty(299); }},
            {"table width", t + 11, 2, 55, 55, [](P p) { return p.GetTableWidth(299); }},
            {"table height", t + 13, 2, 44, 44, [](P p) { return p.GetTableHeight(299); }},
            {"table shape", t + 15, 1, 2, 2, [](P p) { return p.GetTableShape(299); }},
            {"seat marks", t + 16, 1, 0xFF, 1, [](P p) { return p.DrawsSeatMarks(299); }},
            {"shape kind", s + 0, 1, 6, 6, [](P p) { return p.GetShapeKind(499); }},
            {"shape x", s + 1, 2, 1000, 1000, [](P p) { return p.GetShapeX(499); }},
            {"shape y", s + 3, 2, 0xFFFE, -2, [](P p) { return p.GetShapeY(499); }},
            {"shape height", s + 5, 2, 30, 30, [](P p) { return p.GetShapeHeight(499); }},
            {"shape width", s + 7, 2, 70, 70, [](P p) { return p.GetShapeWidth(499); }},
            {"shape target", s + 9, 1, 99, 99, [](P p) { return p.GetShapeTarget(499); }},
            {"shape colour", s + 10, 1, 16, 16, [](P p) { return p.GetShapeColour(499); }},
            {"upper layer", s + 11, 1, 1, 1, [](P p) { return p.IsShapeInUpperLayer(499); }},
            {"line style", s + 12, 1, 6, 6, [](P p) { return p.GetShapeLineStyle(499); }},
            {"section 29 slot 299", 17800 + 621 * 29 + 598, 2, 77, 77,
             [](P p) { return p.GetSectionSlot(29, 299); }},
            {"section 3 slot 0", 17800 + 621 * 3, 2, 6, 6,
             [](P p) { return p.GetSectionSlot(3, 0); }},
            {"height", 36430, 2, 240, 240, [](P p) { return p.GetHeight(); }},
            {"width", 36432, 2, 320, 320, [](P p) { return p.GetWidth(); }},
            {"name", 36434, 1, 'S', 1, [](P p) { return p.HasName(); }},
            {"text 99", 36459 + 20 * 99, 1, 'Z', 'Z',
             [](P p) { return static_cast<int64_t>(p.GetPlanText(99)[0]); }},
            {"background", 38459, 1, 16, 16, [](P p) { return p.GetBackground(); }},
        });
    // Indexes outside the tables read the nearest record.
    plan->Clear();
    // The record was just cleared, so index 1000 can only give 5 by falling back to table 299.
    plan->SetTable(299, 5, 1, 2, 3, 4);
    EXPECT_EQ(plan->GetTableSlot(1000), 5);
    plan->SetSectionSlot(0, 0, 9);
    // Section -4 and slot -1 are each raised to 0, which finds the 9 stored there.
    EXPECT_EQ(plan->GetSectionSlot(-4, -1), 9);
    // One non-zero slot is enough to make a section used; section 1 is still as the clearing left
    // it.
    EXPECT_TRUE(plan->IsSectionUsed(0));
    EXPECT_FALSE(plan->IsSectionUsed(1));
}

TEST(FloorPlanRecords, TextsAreReadWithinTheirFields) {
    auto plan = std::make_unique<FloorPlanRecord>();
    // A name that fills its 25 bytes, followed at once by the first text.
    std::memset(plan->Bytes() + 36434, 'N', 25);
    // Two texts follow each other with no zero byte between them, so a read that runs past the
    // first field would show U after the T.
    std::memset(plan->Bytes() + 36459, 'T', 20);
    std::memset(plan->Bytes() + 36479, 'U', 20);
    // Nothing ends the name inside its field, so the accessor has to stop at 25 by itself; reading
    // on would add the T of the first text.
    EXPECT_EQ(std::string(plan->GetName()), std::string(25, 'N'));
    // At most 19 characters of a text are shown.
    EXPECT_EQ(std::string(plan->GetPlanText(0)), std::string(19, 'T'));
    EXPECT_EQ(std::string(plan->GetPlanText(1)), std::string(19, 'U'));
    // Nine letters go over a field full of N, and none of the old letters may show behind the new
    // name.
    plan->SetName("Mezzanine");
    EXPECT_EQ(std::string(plan->GetName()), "Mezzanine");
}

TEST(FloorPlanTable, StartsEmptyAndClampsPlanArguments) {
    CFloorPlanTable table;
    std::vector<uint8_t> zeros(CFloorPlanTable::kPlansSize, 0);
    EXPECT_EQ(std::memcmp(table.GetPlanData(), zeros.data(), zeros.size()), 0);
    for (int32_t plan : {-1, 0, 99, 100})
        EXPECT_EQ(table.HasPlanName(plan), 0);
    // The two end plans get different names, so that a clamp towards the wrong end shows: 150 must
    // land on 99 and -3 on 0.
    table.GetPlan(99).SetName("Jardin");
    table.GetPlan(0).SetName("Salle");
    EXPECT_EQ(std::string(table.GetPlanName(150)), "Jardin");
    EXPECT_EQ(std::string(table.GetPlanName(-3)), "Salle");
    EXPECT_EQ(table.HasPlanName(100), 1);
    EXPECT_EQ(table.HasPlanName(50), 0);
}

TEST(FloorPlanTable, TableColourFollowsStepsOverrideAndBilled) {
    CFloorPlanTable table;
    FloorPlanHeaderRecord& header = table.GetHeader();
    // The arguments are step, colour and limit. The first step whose limit is not below the value
    // gives the colour: 10 takes step 0 and colour 3, 11 passes it and takes colour 5, and 41 is
    // above the last limit and takes the default 2.
    header.SetColourStep(0, 3, 10);
    header.SetColourStep(1, 5, 20);
    header.SetColourStep(2, 9, 40);
    header.SetDefaultColour(2);
    struct Case {
        int32_t value;
        int32_t useOverride;
        int32_t useBilled;
        int32_t overrideByte;
        int32_t billedByte;
        int32_t palette;
    };
    // Asking for a colour and having one set are separate conditions. Value 41 with billed 7 but
    // not asked stays on the default 2, and value 11 with billed asked but 0 falls back to the
    // override 6.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 3},
        {10, 0, 0, 0, 0, 3},
        {11, 0, 0, 0, 0, 5},
        {40, 0, 0, 0, 0, 9},
        {41, 0, 0, 0, 0, 2},
        // The override applies when asked and set.
        {11, 1, 0, 6, 0, 6},
        {11, 0, 0, 6, 0, 5},
        {11, 1, 0, 0, 0, 5},
        // Billed wins over the override, clamped to 1..15.
        {11, 1, 1, 6, 7, 7},
        {11, 1, 1, 6, 0, 6},
        {41, 0, 1, 0, 0, 2},
        {41, 0, 1, 0, 30, 15},
        {41, 0, 0, 0, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value) + " override " +
                     std::to_string(c.useOverride) + "/" + std::to_string(c.overrideByte) +
                     " billed " + std::to_string(c.useBilled) + "/" + std::to_string(c.billedByte));
        // All cases share one header, so both bytes are written each time; a billed colour of 30
        // left from one case would otherwise reach the next.
        header.SetOverrideByte(c.overrideByte);
        header.SetBilledColour(c.billedByte);
        EXPECT_EQ(table.GetTableColour(c.value, c.useOverride, c.useBilled),
                  GetPaletteColor(c.palette));
    }
    // A step colour of 0 that applies stands for palette 10; so does a
    // default of 0. A step colour above 15 is clamped to 15.
    header.SetOverrideByte(0);
    header.SetBilledColour(0);
    header.SetColourStep(0, 0, 10);
    header.SetDefaultColour(0);
    // Value 5 is within the limit 10 of step 0, so that step's colour 0 applies, while 200 is
    // above each limit and reaches the default.
    EXPECT_EQ(table.GetTableColour(5, 0, 0), GetPaletteColor(10));
    EXPECT_EQ(table.GetTableColour(200, 0, 0), GetPaletteColor(10));
    header.SetColourStep(0, 16, 10);
    EXPECT_EQ(table.GetTableColour(5, 0, 0), GetPaletteColor(15));
}

TEST(FloorPlanTable, HeaderPredicates) {
    CFloorPlanTable table;
    FloorPlanHeaderRecord& header = table.GetHeader();
    struct Case {
        int32_t overrideByte;
        int32_t keepByte;
        int32_t labelBits;
        int32_t overrideColour;
        int32_t stateActive;
        int32_t secondLine;
    };
    // The override colour is limited to 0..15, so 20 gives 15 and -3 gives 0. The state record is
    // inactive only for a keep byte of exactly 1; 2 and -1 leave it active. The second line
    // follows bit 0 of the label options alone, so 0xFE does not show it.
    const Case cases[] = {
        {0, 0, 0, 0, 1, 0},   {7, 1, 1, 7, 0, 1},      {20, 2, 2, 15, 1, 0},
        {-3, -1, 3, 0, 1, 1}, {15, 1, 0xFE, 15, 0, 0},
    };
    for (const Case& c : cases) {
        header.SetOverrideByte(c.overrideByte);
        header.SetOthersKeepStateByte(c.keepByte);
        header.SetLabelOptions(c.labelBits);
        EXPECT_EQ(table.GetOverrideColour(), c.overrideColour) << c.overrideByte;
        EXPECT_EQ(table.IsStateRecordActive(), c.stateActive) << c.keepByte;
        EXPECT_EQ(table.ShowsSecondLine(), c.secondLine) << c.labelBits;
    }
}

TEST(FloorPlanTable, StateLabelShowsTheLetterOrTheGuests) {
    CFloorPlanTable table;
    const char letters[] = {'A', 'M', 'D', 'F'};
    for (int32_t i = 0; i < 4; ++i)
        table.GetHeader().SetStateLetter(i, letters[i]);
    struct Case {
        int32_t state;
        int32_t guests;
        const char* label;
    };
    // The state is read as bits: 1 gives letter 0, 2 gives letter 1 and 4 gives letter 3, which
    // wins in 6 and 7. Bit 8 has no letter, so 10 (8 + 2) shows M and 8 alone shows the guests. No
    // case here expects letter 2.
    const Case cases[] = {
        {1, 4, "A"},  {2, 4, "M"}, {4, 4, "F"},   {6, 4, "F"}, {7, 4, "F"},
        {10, 4, "M"}, {0, 4, "4"}, {8, 12, "12"}, {0, 0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(table.FormatStateLabel(c.state, c.guests)), c.label)
            << "state " << c.state;
    // A letter outside 33..122 shows the guests instead.
    struct Letter {
        int32_t byte;
        const char* label;
    };
    // 0xC9 is outside the range whether the byte is read as 201 or as -55.
    const Letter bytes[] = {{0, "3"}, {32, "3"}, {33, "!"}, {122, "z"}, {123, "3"}, {0xC9, "3"}};
    for (const Letter& l : bytes) {
        // State 2 shows letter 1, so that is the letter to vary here.
        table.GetHeader().SetStateLetter(1, l.byte);
        EXPECT_EQ(std::string(table.FormatStateLabel(2, 3)), l.label) << "letter " << l.byte;
    }
}

TEST(FloorPlanTable, TableInSectionMatchesShownNumberPlusOne) {
    CFloorPlanTable table;
    // Shown number 5 stored as 6 in section 3 of plan 2, at the last slot.
    table.GetPlan(2).SetSectionSlot(3, 299, 6);
    struct Case {
        int32_t plan;
        int32_t section;
        int32_t shown;
        int32_t inSection;
    };
    // Section -1 means no section is chosen and accepts any table, even with a plan number outside
    // the table. With a real section the slot must hold shown + 1: 5 matches the stored 6, and 6
    // would need a 7.
    const Case cases[] = {
        {-1, -1, 5, 1}, {100, -1, 0, 1}, {2, 3, 5, 1}, {2, 3, 6, 0},  {2, 4, 5, 0},
        {-1, 3, 5, 0},  {100, 3, 5, 0},  {1, 3, 5, 0}, {2, 3, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.IsTableInSection(c.plan, c.section, c.shown), c.inSection)
            << c.plan << " " << c.section << " " << c.shown;
    // Sections outside 0..29 are clamped; an empty slot never matches -1.
    table.GetPlan(2).SetSectionSlot(29, 0, 8);
    EXPECT_EQ(table.IsTableInSection(2, 45, 7), 1);
    table.GetPlan(2).SetSectionSlot(0, 0, 1);
    // Only -1 stands for no section; -7 is clamped to section 0, where the stored 1 is shown
    // number 0.
    EXPECT_EQ(table.IsTableInSection(2, -7, 0), 1);
    // Shown number -1 plus one is 0, the value of an empty slot, so a plain comparison would match
    // in the empty section 5.
    EXPECT_EQ(table.IsTableInSection(2, 5, -1), 0);
}

using FloorPlanFile = DataFolderTest;

TEST_F(FloorPlanFile, SaveAndLoadKeepEveryByte) {
    auto saved = std::make_unique<CFloorPlanTable>();
    BuildSampleFloorPlans(*saved);
    // Bytes the terminal does not read travel too.
    uint8_t* data = saved->GetPlanData();
    // A step of 997 does not divide the plan size, so the bytes hit different offsets from plan to
    // plan. They miss the name checked at the end: plan 1 has it at 74912 to 74936, between the
    // multiples 74775 and 75772. Another step may overwrite that name.
    for (int32_t i = 0; i < CFloorPlanTable::kPlansSize; i += 997)
        data[i] = static_cast<uint8_t>(i * 31 + 7);
    EXPECT_EQ(saved->Save(), 1);
    std::string file = Read("plntable.dat");
    ASSERT_EQ(file.size(), static_cast<size_t>(CFloorPlanTable::kPlansSize));
    // The file is the plan bytes as they lie in memory, with nothing before or after them.
    EXPECT_EQ(std::memcmp(file.data(), data, file.size()), 0);

    // A second table is loaded, so that equal bytes can only have come from the file.
    auto loaded = std::make_unique<CFloorPlanTable>();
    EXPECT_EQ(loaded->Load(), 1);
    EXPECT_EQ(std::memcmp(loaded->GetPlanData(), data, CFloorPlanTable::kPlansSize), 0);
    EXPECT_EQ(std::string(loaded->GetPlanName(kSampleTerracePlan)), "Terrasse");
}

TEST_F(FloorPlanFile, ShortFileLeavesTheRestZero) {
    // Plan 0 whole and the first half of plan 1.
    auto source = std::make_unique<CFloorPlanTable>();
    BuildSampleFloorPlans(*source);
    // That is 58478 bytes. Plan 1 starts at 38478 and its name at 74912, so its first tables,
    // shapes and sections are in the file but its name is not.
    const size_t length = FloorPlanRecord::kSize + 20000;
    Write("plntable.dat",
          std::string(reinterpret_cast<const char*>(source->GetPlanData()), length));
    CFloorPlanTable table;
    // Plan 5 lies wholly beyond the file, so its old name goes only if Load also clears what the
    // file does not fill.
    table.GetPlan(5).SetName("Ancien");
    EXPECT_EQ(table.Load(), 1);
    EXPECT_EQ(std::memcmp(table.GetPlanData(), source->GetPlanData(), length), 0);
    std::vector<uint8_t> zeros(CFloorPlanTable::kPlansSize - length, 0);
    EXPECT_EQ(std::memcmp(table.GetPlanData() + length, zeros.data(), zeros.size()), 0);
    EXPECT_EQ(std::string(table.GetPlanName(0)), "Salle");
    // The terrace's name lies beyond the end of the file.
    EXPECT_EQ(table.HasPlanName(1), 0);
}

TEST_F(FloorPlanFile, MissingFileGivesEmptyPlansAndSaveCreatesIt) {
    CFloorPlanTable table;
    table.GetPlan(3).SetName("Ancien");
    // A failed load still empties the table: the result is 0 and the old name of plan 3 is gone.
    EXPECT_EQ(table.Load(), 0);
    EXPECT_EQ(table.HasPlanName(3), 0);
    table.GetPlan(4).SetName("Neuf");
    EXPECT_EQ(table.Save(), 1);
    std::string file = Read("plntable.dat");
    ASSERT_EQ(file.size(), static_cast<size_t>(CFloorPlanTable::kPlansSize));
    // The name of plan 4 sits at 4 * 38478 + 36434 = 190346. The length 5 is given so that the
    // comparison includes the zero byte after the name.
    EXPECT_EQ(file.substr(4 * 38478 + 36434, 5), std::string("Neuf\0", 5));
    EXPECT_EQ(table.Load(), 1);
    EXPECT_EQ(std::string(table.GetPlanName(4)), "Neuf");
}

TEST(FloorPlanTable, DownloadWithoutALinkLeavesThePlans) {
    CFloorPlanTable table;
    table.GetPlan(0).SetName("Salle");
    // The link pointer is global, so a test that ran earlier must have set it back to null for
    // this one to mean anything.
    ASSERT_EQ(g_serverLink, nullptr);
    // Unlike Load, which empties the plans when it fails, a download that cannot start returns 0
    // and keeps them.
    EXPECT_EQ(table.Download(), 0);
    EXPECT_EQ(std::string(table.GetPlanName(0)), "Salle");
}
