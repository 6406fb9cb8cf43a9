// The open-table list read by column, the change vector's layout and the
// moves and splits that fill it, and how a plan table is evaluated against
// the list (owner, station, roles, twin, reservation colours).
#include <gtest/gtest.h>

#include "billing/BillTestSupport.h"
#include "data/IdStore.h"
#include "display/Colours.h"
#include "order/OrderDocument.h"
#include "sampledata/SampleFloorPlans.h"
#include "staff/EmployeeTable.h"
#include "tables/ChangeVector.h"
#include "tables/FloorPlanScreen.h"
#include "tables/FloorPlanTable.h"
#include "tables/PercentSplit.h"
#include "tables/TableStatusList.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A block of count entries laid out by column, entry k holding owner k,
// table 100 + k, state k % 16, colour 2k, station 3, guests k % 7, linked
// 500 + k, flags 0x40.
std::vector<uint8_t> ColumnBlock(int32_t count) {
    // An entry takes 11 bytes in all: owner, table and linked table two each, the five other
    // columns one each.
    std::vector<uint8_t> block(static_cast<size_t>(count) * 11);
    const size_t c = static_cast<size_t>(count);
    for (int32_t k = 0; k < count; ++k) {
        const size_t i = static_cast<size_t>(k);
        const int16_t owner = static_cast<int16_t>(k);
        const int16_t table = static_cast<int16_t>(100 + k);
        const int16_t linked = static_cast<int16_t>(500 + k);
        std::memcpy(&block[2 * i], &owner, 2);
        std::memcpy(&block[2 * c + 2 * i], &table, 2);
        block[4 * c + i] = static_cast<uint8_t>(k % 16);
        // One byte holds the colour, so 2k starts again from 0 at k = 128; the test that reads it
        // back casts in the same way.
        block[5 * c + i] = static_cast<uint8_t>(2 * k);
        block[6 * c + i] = 3;
        block[7 * c + i] = static_cast<uint8_t>(k % 7);
        std::memcpy(&block[8 * c + 2 * i], &linked, 2);
        block[10 * c + i] = 0x40;
    }
    return block;
}

} // namespace

TEST(TableStatusListTest, ColumnOffsetsFollowTheCount) {
    using W = TableStatusColumns;
    // Each column starts where the one before it ends, for the number of entries in the block.
    // With 3 entries the tables start at 2 * 3 = 6, the states at 4 * 3 = 12 and the flags at 10 *
    // 3 = 30.
    const struct {
        size_t count;
        size_t offsets[8];
    } cases[] = {
        {3, {0, 6, 12, 15, 18, 21, 24, 30}},
        {1200, {0, 2400, 4800, 6000, 7200, 8400, 9600, 12000}},
    };
    for (const auto& c : cases) {
        const size_t got[8] = {W::Owner(c.count),  W::Table(c.count),   W::State(c.count),
                               W::Colour(c.count), W::Station(c.count), W::Guests(c.count),
                               W::Linked(c.count), W::Flags(c.count)};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(got[i], c.offsets[i]) << c.count << " column " << i;
    }
}

TEST(TableStatusListTest, EveryColumnIsReadWhereItStarts) {
    for (int32_t count : {3, 1200}) {
        auto list = std::make_unique<TableStatusList>();
        const std::vector<uint8_t> block = ColumnBlock(count);
        // The columns have to be found with the count sent, not with the count kept: in a block of
        // 1200 the states start at 4800 even when the list keeps fewer entries.
        const int32_t kept = list->StoreColumns(block.data(), count);
        EXPECT_EQ(kept, std::min(count, TableStatusList::kEntries));
        // The last entry kept, read from each column.
        const int32_t k = kept - 1;
        EXPECT_EQ(list->owner[k], k) << count;
        EXPECT_EQ(list->table[k], 100 + k) << count;
        EXPECT_EQ(list->state[k], k % 16) << count;
        EXPECT_EQ(list->colourValue[k], static_cast<uint8_t>(2 * k)) << count;
        EXPECT_EQ(list->station[k], 3) << count;
        EXPECT_EQ(list->guests[k], k % 7) << count;
        EXPECT_EQ(list->linkedTable[k], 500 + k) << count;
        EXPECT_EQ(list->flags[k], 0x40) << count;
    }
    auto list = std::make_unique<TableStatusList>();
    // A negative count keeps nothing, although the block itself holds entries.
    EXPECT_EQ(list->StoreColumns(ColumnBlock(3).data(), -5), 0);
}

TEST(TableStatusListTest, NamesBeyondTheListAreDropped) {
    auto list = std::make_unique<TableStatusList>();
    std::vector<uint8_t> names(1100 * 10, 'x');
    // Names are ten bytes each, so this is name 1000, padded with zeros. More names follow it in
    // the block, and they must not disturb it.
    std::memcpy(&names[1000 * 10], "Dernier\0\0\0", 10);
    list->StoreNames(names.data(), 1100);
    EXPECT_EQ(std::string(list->names[1000], 7), "Dernier");
    list->Clear();
    EXPECT_EQ(list->names[1000][0], 0);
}

TEST(ChangeVectorTest, EntriesArePackedSevenBytesApart) {
    auto vector = std::make_unique<ChangeVectorRecord>();
    EXPECT_EQ(vector->FindFree(), 0);
    vector->Set(0, 0, 149, 2, 3.0f);
    vector->Set(2, 4, 0, 1, 0.5f);
    const uint8_t* bytes = vector->Bytes();
    // Source bill, source line and target bill are stored plus one, which leaves 0 to mean a free
    // entry. The quantity follows as a four byte float at offset 3.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 150); // line 150 of the bill is stored plus one
    EXPECT_EQ(bytes[2], 3);
    float q = 0;
    std::memcpy(&q, bytes + 3, 4);
    EXPECT_EQ(q, 3.0f);
    // Entry 2 starts at 2 * 7 = 14, where source bill 4 is stored as 5.
    EXPECT_EQ(bytes[14], 5);
    // Entry 1 was skipped when entries 0 and 2 were set, and the search gives the lowest free one.
    EXPECT_EQ(vector->FindFree(), 1);
    vector->Remove(0);
    EXPECT_EQ(vector->FindFree(), 0);
    // Removing an entry moves the later ones down by one: the free entry 1 is now entry 0, and
    // what was entry 2 is now entry 1. An index held across a removal points at another entry.
    EXPECT_EQ(vector->GetSourceBill(1), 4);
    EXPECT_TRUE(vector->IsFree(ChangeVectorRecord::kEntries - 1));
}

namespace {

class PercentSplitTest : public BillRulesTest {
protected:
    static constexpr int32_t kSoup = 11;
    static constexpr int32_t kLinker = 12;

    void SetUp() override {
        BillRulesTest::SetUp();
        g_orderDoc.Clear();
        PutItem({kSoup});
        PutItem({kLinker, kItemTypeClientLinked});
        // A test that clears the order and starts again has to build a new splitter too, so that
        // no entries or marks of the old one remain.
        m_split = std::make_unique<CPercentSplit>(g_orderDoc);
    }
    void TearDown() override {
        g_orderDoc.Clear();
        BillRulesTest::TearDown();
    }

    static void Line(int32_t seat, int32_t line, int32_t item, float quantity, uint8_t flags = 0) {
        // Only the item, quantity and flags are written; the seat's line count is left alone.
        OrderDataRecord& d = g_orderDoc.LiveData();
        d.SetLineItem(seat, line, static_cast<uint16_t>(item));
        d.SetLineQuantity(seat, line, quantity);
        d.SetLineFlags(seat, line, flags);
    }

    std::vector<CPercentSplit::Row> Rows(int32_t bill) {
        // The counter starts at 0 for each listing and is not looked at afterwards. The rows
        // belong to the moment of the call, so tests list again after a move.
        int32_t counter = 0;
        return m_split->ListRows(bill, counter);
    }

    std::unique_ptr<CPercentSplit> m_split;
};

} // namespace

TEST_F(PercentSplitTest, MovingALineMakesOneEntryAndMovingItBackRemovesIt) {
    Line(0, 0, kSoup, 3.0f);
    ASSERT_TRUE(m_split->SelectAll(0));
    ASSERT_TRUE(m_split->MoveSelection(1));
    // The vector is held by reference, so the checks after later moves read its current entries.
    const ChangeVectorRecord& v = m_split->Vector();
    EXPECT_EQ(v.GetSourceBill(0), 0);
    EXPECT_EQ(v.GetSourceLine(0), 0);
    EXPECT_EQ(v.GetTargetBill(0), 1);
    EXPECT_EQ(v.GetQuantity(0), 3.0f);
    // All 3.0 of the line is on its way to bill 1, so nothing remains to list on bill 0, and bill
    // 1 shows the entry instead.
    EXPECT_TRUE(Rows(0).empty());
    ASSERT_EQ(Rows(1).size(), 1u);
    EXPECT_TRUE(Rows(1)[0].entry);

    // Seat 2 to seat 3 retargets the entry; back to seat 1 removes it.
    std::vector<CPercentSplit::Row> rows = Rows(1);
    // The row to toggle must come from the listing passed with it, so the bill is listed again
    // before each toggle.
    ASSERT_TRUE(m_split->ToggleRow(1, rows[0], rows));
    ASSERT_TRUE(m_split->MoveSelection(2));
    EXPECT_EQ(v.GetTargetBill(0), 2);
    rows = Rows(2);
    ASSERT_TRUE(m_split->ToggleRow(2, rows[0], rows));
    ASSERT_TRUE(m_split->MoveSelection(0));
    // With its source and target the same, the entry has no use and is taken out rather than kept
    // with target 0.
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_EQ(Rows(0).size(), 1u);
}

TEST_F(PercentSplitTest, SplitShares) {
    // A forced share of 0 means the seat is not forced. Marked seats without one divide what is
    // left: with 50 forced on seat 1, seat 2 takes the other 50 and the unmarked source keeps
    // nothing. With 60 and 39 forced, the remaining 0.01 stays on the source.
    const struct {
        const char* name;
        int32_t forced[3]; // seats 0 (source), 1, 2
        bool marked[3];
        float expected[3]; // what seats 1 and 2 receive, what seat 0 keeps
    } cases[] = {
        {"three equal", {0, 0, 0}, {true, true, true}, {0.3333f, 0.3333f, 0.3333f}},
        {"fifty on one", {0, 50, 0}, {false, true, true}, {0.5f, 0.5f, 0.0f}},
        {"sixty and thirty-nine", {0, 60, 39}, {false, true, true}, {0.6f, 0.39f, 0.01f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_orderDoc.Clear();
        m_split = std::make_unique<CPercentSplit>(g_orderDoc);
        Line(0, 0, kSoup, 1.0f);
        ASSERT_TRUE(m_split->SelectAll(0));
        m_split->EnterSplitMode();
        for (int32_t b = 0; b < 3; ++b) {
            // Split mode may start with some seats already marked, so a mark is toggled only where
            // it differs from the case.
            if (m_split->IsMarked(b) != c.marked[b]) {
                ASSERT_TRUE(m_split->ToggleMark(b));
            }
            m_split->SetForced(b, c.forced[b]);
        }
        m_split->Split();
        const ChangeVectorRecord& v = m_split->Vector();
        EXPECT_NEAR(v.GetQuantity(0), c.expected[0], 0.0001);
        EXPECT_EQ(v.GetTargetBill(0), 1);
        EXPECT_NEAR(v.GetQuantity(1), c.expected[1], 0.0001);
        EXPECT_EQ(v.GetTargetBill(1), 2);
        // The share the source keeps gets no entry of its own; it is what remains of the line
        // after the two entries.
        EXPECT_TRUE(v.IsFree(2));
        EXPECT_NEAR(m_split->Remaining(0, 0), c.expected[2], 0.0001);
    }
}

TEST_F(PercentSplitTest, ForcedSharesLeaveNothingForAThirdSeat) {
    Line(0, 0, kSoup, 1.0f);
    ASSERT_TRUE(m_split->SelectAll(0));
    m_split->EnterSplitMode();
    m_split->SetForced(1, 60);
    m_split->SetForced(2, 39);
    // Both results count from 99, not 100: seat 3 gets 99 - 60 - 39 = 0, and seat 1 gets 99 - 39 =
    // 60 because its own forced share does not count against it.
    EXPECT_EQ(m_split->FreeShare(3), 0);
    EXPECT_EQ(m_split->FreeShare(1), 60);
}

TEST_F(PercentSplitTest, ListingAndLimits) {
    // A line whose remaining quantity is 0.0005 is not listed; a line of a
    // group opened by a client-linked item cannot be selected, nor its bill.
    Line(0, 0, kSoup, 0.0005f);
    // The linked item opens the group and the modifier flag puts the next line in it. Both lines
    // are still listed; only selecting them is refused.
    Line(1, 0, kLinker, 1.0f);
    Line(1, 1, kSoup, 1.0f, OrderLineBlock::kFlagModifier);
    EXPECT_TRUE(Rows(0).empty());
    std::vector<CPercentSplit::Row> rows = Rows(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(m_split->ToggleRow(1, rows[1], rows));
    EXPECT_FALSE(m_split->SelectAll(1));

    // A bill that already receives 200 entries takes no more.
    g_orderDoc.Clear();
    m_split = std::make_unique<CPercentSplit>(g_orderDoc);
    for (int32_t l = 0; l < 200; ++l)
        Line(0, l, kSoup, 1.0f);
    Line(2, 149, kSoup, 2.0f);
    ASSERT_TRUE(m_split->SelectAll(0));
    ASSERT_TRUE(m_split->MoveSelection(1));
    // Each of the 200 lines moved makes an entry of its own, which brings bill 1 exactly to the
    // limit.
    EXPECT_EQ(m_split->CountTargeting(1), 200);
    ASSERT_TRUE(m_split->SelectAll(2));
    // A refused move leaves the selection in place, so the move to bill 0 that follows needs no
    // new one.
    EXPECT_FALSE(m_split->MoveSelection(1));
    // Line 150 (index 149) of seat 3 is the same line in its entry.
    ASSERT_TRUE(m_split->MoveSelection(0));
    // Index 149 is stored as 150. Nothing remains of the 2.0 only if the entry is matched back to
    // the same line.
    EXPECT_EQ(m_split->Remaining(2, 149), 0.0);
}

namespace {

class PlanTableEvaluationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_plans = std::make_unique<CFloorPlanTable>();
        BuildSampleFloorPlans(*m_plans);
        m_list = std::make_unique<TableStatusList>();
        SetRole(0);
        // The employee table is global, so the name and the role set here are put back in
        // TearDown. The name is what the second line shows for tables of employee 5.
        g_employeeTable.GetEmployee(5).SetText(EmployeeRecord::kName, EmployeeRecord::kNameSize,
                                               "Claire");
        m_station = g_idStore.GetStationNumber();
    }
    void TearDown() override {
        SetRole(0);
        g_employeeTable.GetEmployee(5).SetText(EmployeeRecord::kName, EmployeeRecord::kNameSize,
                                               "");
    }
    static void SetRole(int32_t role) {
        // Record 0 is the profile the evaluation takes the role from in these tests, so no
        // employee needs a profile of its own.
        g_employeeTable.GetProfileTable().GetRecord(0)[JobProfileRecord::kRoleCode] =
            static_cast<uint8_t>(role);
    }
    // Entry k: a table open on shown number n.
    void Open(int32_t k, int32_t shown, int32_t owner, int32_t station, int32_t state = 2,
              int32_t guests = 3) {
        m_list->owner[k] = static_cast<int16_t>(owner);
        // The list holds table numbers 100 above the shown ones, so shown number 1 is listed as
        // 101.
        m_list->table[k] = static_cast<int16_t>(shown + 100);
        m_list->station[k] = static_cast<uint8_t>(station);
        m_list->state[k] = static_cast<uint8_t>(state);
        m_list->guests[k] = static_cast<uint8_t>(guests);
        // With the sample steps, 15 falls in the one whose limit is 20 and whose colour is 5.
        m_list->colourValue[k] = 15;
    }
    // The plan table of the dining room whose shown number is n.
    int32_t Slot(int32_t shown) const {
        const FloorPlanRecord& plan = m_plans->GetPlan(kSampleDiningRoomPlan);
        // The plan stores the shown number plus one, so shown number 1 is looked up as 2.
        for (int32_t t = 0; t < FloorPlanRecord::kTableCount; ++t)
            if (plan.GetTableSlot(t) == shown + 1)
                return t;
        // No table of the dining room has that number. The tests pass the result straight on as an
        // index, so they must ask for numbers the sample room has.
        return -1;
    }

    std::unique_ptr<CFloorPlanTable> m_plans;
    std::unique_ptr<TableStatusList> m_list;
    int32_t m_station = 0;
};

} // namespace

TEST_F(PlanTableEvaluationTest, TablesOfCases) {
    const int32_t me = 2;
    const int32_t stateColour = m_plans->GetTableColour(15, 0, 0); // step (5, 20)
    struct Case {
        const char* name;
        int32_t role;
        int32_t owner;
        int32_t station; // -1 this workstation
        int32_t section;
        int32_t shown;
        int32_t fill;
        const char* state;
        const char* second;
        int32_t greyed;
        int32_t accessible;
    };
    // Greyed and accessible are separate results: the own table on another station is greyed but
    // accessible, and its colour is not blended. Role 5 opens another waiter's table, yet the
    // owner's name still shows. Owner 230 has no name to show, and its table is neither greyed nor
    // accessible.
    const Case cases[] = {
        {"free in section", 0, -1, 0, 0, 1, GetPaletteColor(10), "", "", 0, 0},
        {"free outside section", 0, -1, 0, 0, 5,
         BlendColor(GetPaletteColor(10), 50, GetPaletteColor(0)), "", "", 1, 0},
        {"own table", 0, me, -1, 0, 1, stateColour, "M", "", 0, 1},
        {"other waiter's", 0, 5, -1, 0, 1, BlendColor(GetPaletteColor(14), 50, GetPaletteColor(0)),
         "M", "(Claire)", 1, 0},
        {"other waiter's for a manager", 5, 5, -1, 0, 1, GetPaletteColor(14), "M", "(Claire)", 0,
         1},
        {"no employee holds it", 0, 230, -1, 0, 1, stateColour, "M", "", 0, 0},
        {"other station", 0, me, 9, 0, 1, GetPaletteColor(5), "", "", 1, 1},
        {"other station, other waiter", 0, 5, 9, 0, 1,
         BlendColor(GetPaletteColor(5), 50, GetPaletteColor(0)), "", "(Claire)", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by the cases, so a table opened by one must be gone before the next.
        m_list->Clear();
        SetRole(c.role);
        FloorPlanView view;
        view.mode = 1;
        view.employee = me;
        view.plan = kSampleDiningRoomPlan;
        view.section = c.section;
        view.count = 0;
        // Owner -1 means a free table: nothing is opened and the count of 0 leaves the list
        // unread.
        if (c.owner >= 0) {
            // Station 9 counts as another station only while this workstation does not have that
            // number itself.
            Open(0, c.shown, c.owner, c.station < 0 ? m_station : c.station);
            view.count = 1;
        }
        const PlanTableLook look = EvaluatePlanTable(*m_plans, *m_list, view, Slot(c.shown));
        EXPECT_EQ(look.fill, c.fill);
        EXPECT_STREQ(look.state, c.state);
        EXPECT_STREQ(look.second, c.second);
        EXPECT_EQ(look.greyed, c.greyed);
        EXPECT_EQ(look.accessible, c.accessible);
    }
}

TEST_F(PlanTableEvaluationTest, TwinTableMarksItsPartnerAndEscapesTheSectionRule) {
    // Table 5 has its twin at 5 + 50 = 55, the only table open in the list.
    m_plans->GetHeader().SetTwinOffset(50);
    Open(0, 55, 2, m_station);
    FloorPlanView view;
    view.employee = 2;
    view.plan = kSampleDiningRoomPlan;
    view.section = 0; // table 5 lies in section 1
    view.count = 1;
    const PlanTableLook look = EvaluatePlanTable(*m_plans, *m_list, view, Slot(5));
    EXPECT_EQ(look.twin, 1);
    EXPECT_STREQ(look.state, "*");
    // A free table 5 seen from section 0 is greyed in the cases above; here the open twin lifts
    // that, although table 5 is not in the list itself.
    EXPECT_EQ(look.greyed, 0);
    EXPECT_EQ(look.listedItself, 0);
}

TEST_F(PlanTableEvaluationTest, ReservationColoursByParty) {
    FloorPlanRecord& plan = m_plans->GetPlan(kSampleDiningRoomPlan);
    // For a party of 6, table 1 with 4 seats is too small and gets colour 12. Table 2 has 10 seats
    // but takes no party below 8, so it gets colour 4. Table 3 takes 2 to 6 and fits.
    plan.SetTableSeats(Slot(1), 4, 1, 1);
    plan.SetTableSeats(Slot(2), 10, 8, 1);
    plan.SetTableSeats(Slot(3), 6, 2, 1);
    FloorPlanView view;
    view.mode = 3;
    view.plan = kSampleDiningRoomPlan;
    view.partySize = 6;
    // Listed number 103 is shown number 3, so of the three tables only the one that fits is
    // reserved.
    m_list->table[0] = 103;
    view.count = 1;
    EXPECT_EQ(EvaluatePlanTable(*m_plans, *m_list, view, Slot(1)).fill, GetPaletteColor(12));
    EXPECT_EQ(EvaluatePlanTable(*m_plans, *m_list, view, Slot(2)).fill, GetPaletteColor(4));
    const PlanTableLook reserved = EvaluatePlanTable(*m_plans, *m_list, view, Slot(3));
    // Being listed decides the look of table 3, which shows colour 5 and the letter R.
    EXPECT_EQ(reserved.fill, GetPaletteColor(5));
    EXPECT_STREQ(reserved.state, "R");
    EXPECT_EQ(reserved.greyed, 0);
    // Table 7 is not listed and is not greyed in this mode either.
    EXPECT_EQ(EvaluatePlanTable(*m_plans, *m_list, view, Slot(7)).greyed, 0);
}
