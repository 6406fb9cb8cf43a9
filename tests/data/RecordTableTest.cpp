/*
 * Checks the record table base through two small derived tables, then several ready-made tables
 * and data blocks. The later tests write raw bytes into a table's data and read them back through
 * the getters, so the offsets used here pin down the stored layout. Positions outside a table are
 * expected to be clamped, not refused. The station language source outlives a single table, so the
 * test that sets it clears it at the end.
 */
#include <gtest/gtest.h>

#include "base/Text.h"
#include "data/SmallTables.h"

#include <cstring>

namespace {

// A table of 100 named records, named "R<position>" unless given a name.
class CNamed100 : public CRecordTable {
public:
    CNamed100() : CRecordTable(0, 100, 0) {}
    const char* GetName(int32_t position) override {
        if (position == 4)
            return "BAR";
        if (position == 5)
            return "";
        // One buffer serves all the formatted names, so a returned name lasts only until the next
        // position is formatted.
        static char text[16];
        std::snprintf(text, sizeof text, "R%d", position);
        return text;
    }
};

class CBare : public CRecordTable {
public:
    CBare() : CRecordTable(0, 10, 0) {}
};

} // namespace

TEST(RecordTable, PositionsAreClamped) {
    CNamed100 table;
    EXPECT_STREQ(table.GetNameAt(-5), "R0");
    EXPECT_STREQ(table.GetNameAt(1000), "R99");
    // The upper bound is exclusive: in the range 10 to 20, 25 becomes 19, while 7 is raised to 10.
    EXPECT_EQ(table.MapIndex(7, 10, 20), 10);
    EXPECT_EQ(table.MapIndex(25, 10, 20), 19);
}

TEST(RecordTable, ListLinesAreNumberedInARingOf25) {
    CNamed100 table;
    // The printed number is the position plus the second argument plus one, so 4 with 10 gives 15.
    EXPECT_STREQ(table.FormatListLine(4, 0, 0, 0), "5.BAR");
    EXPECT_STREQ(table.FormatListLine(4, 10, 0, 0), "15.BAR");
    const char* first = table.FormatListLine(1, 0, 0, 0);
    std::string kept = first;
    // With the line already held, 24 more calls fill the 25 slots, so the first pointer must still
    // show its own text.
    for (int i = 0; i < 24; ++i)
        table.FormatListLine(2, 0, 0, 0);
    EXPECT_EQ(std::string(first), kept);
    table.FormatListLine(3, 0, 0, 0); // the 26th line overwrites the first
    EXPECT_STREQ(first, "4.R3");
}

TEST(RecordTable, BaseSlotsMoveNothing) {
    CBare bare;
    EXPECT_EQ(bare.GetDataSize(), 0);
    EXPECT_EQ(bare.GetData(), nullptr);
    EXPECT_EQ(bare.GetRecord(3), nullptr);
    EXPECT_STREQ(bare.GetName(3), "ERROR!");
    EXPECT_TRUE(bare.IsUsed(3)); // "ERROR!" is not empty
    CNamed100 named;
    EXPECT_FALSE(named.IsUsed(5));
}

TEST(SmallTables, SizesAndNames) {
    EXPECT_EQ(CMajorDivisionTable::kDataSize, 296);
    EXPECT_EQ(CStatusNameTable::kDataSize, 3600);
    EXPECT_EQ(CNumberRangeTable::kDataSize, 1200);
    EXPECT_EQ(CNamedCodeTable::kDataSize, 5120);
    EXPECT_EQ(CPrinterReplyTable::kDataSize, 12500);
    EXPECT_EQ(CDepartmentTable::kDataSize, 3000);
    EXPECT_EQ(CRedirectionTable::kDataSize, 1395);
    EXPECT_EQ(CTipTeamTable::kDataSize, 8200);
    EXPECT_EQ(g_agendaConfigBlock.GetDataSize(), 10007);
    EXPECT_EQ(g_distributorRecord.GetDataSize(), 125);
    CFixedRecord base;
    EXPECT_EQ(base.GetDataSize(), 0);

    CMajorDivisionTable divisions;
    // A name that fills its whole field is read up to the field's end only.
    std::memset(divisions.GetData() + 37, 'N', 37);
    // This is the first byte of record 2 (2 x 37), so a read running past the field would give a
    // length above 37.
    divisions.GetData()[74] = 'Z';
    EXPECT_EQ(std::strlen(divisions.GetNameAt(1)), 37u);
    EXPECT_EQ(divisions.GetRecord(1), nullptr);
    CPrinterReplyTable printers;
    EXPECT_EQ(printers.GetRecord(2), printers.GetData() + 250);
    EXPECT_EQ(printers.GetRecordSize(), 125);
    CNamedCodeTable codes;
    std::memcpy(codes.GetData() + 20,
                "\x01\x02"
                "Code",
                6);
    EXPECT_STREQ(codes.GetNameAt(1), "Code");
}

TEST(SmallTables, NumberRangesClampTheirBounds) {
    CNumberRangeTable ranges;
    int16_t low = -5, high = 1000;
    std::memcpy(ranges.GetData() + 40, &low, 2);
    std::memcpy(ranges.GetData() + 42, &high, 2);
    EXPECT_EQ(ranges.GetLow(1), 0);
    EXPECT_EQ(ranges.GetHigh(1), 899);
    EXPECT_TRUE(ranges.Contains(1, 0));
    EXPECT_TRUE(ranges.Contains(1, 899));
    EXPECT_FALSE(ranges.Contains(1, 900));
}

TEST(SmallTables, TimeSlots) {
    CTimeSlotTable slots;
    uint8_t* block = slots.GetSlotBlock();
    // Starts and ends are 16-bit minutes since midnight, from bytes 0 and 400; the ids are single
    // bytes from 800, and byte 1000 holds the slot count.
    auto setSlot = [block](int i, int16_t start, int16_t end, int8_t id) {
        std::memcpy(block + 2 * i, &start, 2);
        std::memcpy(block + 400 + 2 * i, &end, 2);
        block[800 + i] = static_cast<uint8_t>(id);
    };
    setSlot(0, 8 * 60 + 15, 9 * 60, 1);
    setSlot(1, 9 * 60, 10 * 60 + 30, 1);
    setSlot(2, 11 * 60, 12 * 60, 2);
    setSlot(3, 13 * 60 + 5, 14 * 60 + 45, 1);
    block[1000] = 4;
    // The ids run 1, 1, 2, 1. A group is a run of equal neighbours, so id 1 counts twice.
    EXPECT_EQ(slots.CountGroups(), 3);
    EXPECT_EQ(slots.GetFirstSlotHour(1), 8);
    EXPECT_EQ(slots.GetFirstSlotMinute(1), 15);
    EXPECT_EQ(slots.GetLastSlotHour(1), 14);
    EXPECT_EQ(slots.GetLastSlotMinute(1), 45);
    EXPECT_EQ(slots.GetFirstSlotHour(7), 8); // no such id: slot 0
    block[1000] = 200;                       // -56 as a signed byte
    EXPECT_EQ(slots.CountGroups(), 0);
    EXPECT_EQ(block[1000], 0);
}

TEST(SmallTables, WorkstationIsPositionMinusOne) {
    SetStationLanguageSource([] { return 1; });
    CDepartmentTable departments; // no server link here: stays empty
    EXPECT_EQ(departments.GetFirst(), -1);
    EXPECT_STREQ(departments.GetNameAt(-1), "[Workstation]");
    EXPECT_TRUE(departments.IsUsed(-1));
    EXPECT_FALSE(departments.IsUsed(0));
    // The same table now gives the other text, so the language is asked for at each call. Position
    // -7 is clamped to -1 first.
    SetStationLanguageSource([] { return 0; });
    EXPECT_STREQ(departments.GetNameAt(-7), "[Poste de travail]");
    SetStationLanguageSource(nullptr);
}
