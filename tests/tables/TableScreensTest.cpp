// The tables screens on the headless screen: the floor plan with tables of
// every kind of holder and with reservations, the split by percentage after
// a move, and the line list of an order.
#include "TableFlowSupport.h"

#include "platform/Png.h"
#include "sampledata/SampleFloorPlans.h"
#include "sampledata/SampleStaffScreens.h"
#include "support/RefImage.h"
#include "tables/FloorPlanScreen.h"
#include "tables/FloorPlanTable.h"

#include <cstring>

namespace {

class TableScreens : public TableFlow {
protected:
    static constexpr int32_t kDish = 41;
    static constexpr int32_t kSauce = 42;
    static constexpr const char* kPlanExit = "tap 206 302\n";

    void SetUp() override {
        TableFlow::SetUp();
        BuildSampleFloorPlans(g_floorPlans);
        g_employeeTable.GetEmployee(5).SetText(EmployeeRecord::kName, EmployeeRecord::kNameSize,
                                               "Claire");
        PutNamed(kDish, "Steak frites", kItemTypeRegular);
        PutNamed(kSauce, "Sauce poivre", kItemTypeModifier);
    }
    void TearDown() override {
        g_floorPlans.ClearPlans();
        g_floorPlans.GetHeader().SetTwinOffset(0);
        g_employeeTable.GetEmployee(5).SetText(EmployeeRecord::kName, EmployeeRecord::kNameSize,
                                               "");
        TableFlow::TearDown();
    }
    void PutNamed(int32_t id, const char* name, int32_t type) {
        ItemRecord record;
        record.SetText(ItemRecord::kName, ItemRecord::kNameSize, name);
        record.SetUInt8(ItemRecord::kType, static_cast<uint8_t>(type));
        record.SetInt32(ItemRecord::kState, 1);
        ASSERT_EQ(g_itemTable.StoreItem(record.Bytes(), id, -1), 1);
        m_items.push_back(id);
    }
    static void Line(int32_t seat, int32_t line, int32_t item, float quantity, uint8_t flags = 0) {
        OrderDataRecord& d = g_orderDoc.LiveData();
        d.SetLineItem(seat, line, static_cast<uint16_t>(item));
        d.SetLineQuantity(seat, line, quantity);
        d.SetLineFlags(seat, line, flags);
        g_orderDoc.SetLineCount(seat, std::max(g_orderDoc.GetLineCount(seat), line + 1));
    }
    // The open tables the server lists for the floor plan.
    void OpenTables(const std::vector<SampleTableRows::Row>& rows) {
        SampleTableRows table;
        table.rows = rows;
        m_share.MakeFolder("testserver");
        const std::vector<uint8_t> bytes = EncodeEmployeeTables(table, false);
        m_share.WriteFile("testserver/GETEMPLOYETABLES-998.bin",
                          std::string(bytes.begin(), bytes.end()));
    }
    static SampleTableRows::Row Open(int16_t owner, int16_t table, uint8_t state, uint8_t station,
                                     uint8_t guests) {
        SampleTableRows::Row row;
        row.employee = owner;
        row.key = table;
        row.status = state;
        row.minutes = 15; // the colour value
        row.station = station;
        row.extra1 = guests;
        return row;
    }
    void ExpectTablesShot(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_EQ(PlatReadPng565(shots_ + "/" + name + ".png", &pixels, &width, &height), 1);
        EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "tables", name));
    }
};

} // namespace

TEST_F(TableScreens, FloorPlanShowsEachHolderAndTwin) {
    g_floorPlans.GetHeader().SetTwinOffset(50);
    // Own table 1, Claire's table 2 here, own table 3 at station 9, Claire's
    // table 57 (the twin of table 7); table 4 is free.
    OpenTables({Open(2, 101, 2, 0, 3), Open(5, 102, 1, 0, 2), Open(2, 103, 3, 9, 4),
                Open(5, 157, 4, 0, 2)});
    StartServer("");
    int32_t autoExit = 0;
    const auto run = [&] {
        return RunFloorPlanScreen(&g_floorPlans, kSampleDiningRoomPlan, 0, &autoExit, 1, 2, -1, 0,
                                  0, 0);
    };
    EXPECT_EQ(Answer(std::string("shot floorplan_mode1\n") + kPlanExit, run), kFloorPlanExit);
    ExpectTablesShot("floorplan_mode1");
    // Claire's table is greyed and ignored; the own table is chosen and
    // gives the order its plan section.
    g_orderDoc.SetPlanSection(-1);
    EXPECT_EQ(Answer("tap 93 55\ntap 41 55\n", run), 1);
    EXPECT_EQ(g_orderDoc.GetPlanSection(), 0 * 31 + 0 + 1);
    const auto lines = Log(3);
    EXPECT_EQ(Requests(lines)[0], "GETEMPLOYETABLES 0 998");
}

TEST_F(TableScreens, FloorPlanForAReservation) {
    const int32_t start = 1797330000;
    StartServer("period 3 1797325200\nperiod 6 1797329400\n");
    // A party of 6: table 1 (4 seats) too small, table 8 (8 seats) fits.
    g_floorPlans.GetPlan(kSampleDiningRoomPlan).SetTableSeats(0, 4, 1, 1);
    g_floorPlans.GetPlan(kSampleDiningRoomPlan).SetTableSeats(7, 8, 7, 1);
    int32_t autoExit = 0;
    EXPECT_EQ(Answer(std::string("shot floorplan_mode3\n") + "tap 41 55\n",
                     [&] {
                         return RunFloorPlanScreen(&g_floorPlans, kSampleDiningRoomPlan, -1,
                                                   &autoExit, 3, 2, -1, start, 0, 6);
                     }),
              1);
    ExpectTablesShot("floorplan_mode3");
    EXPECT_EQ(Note(Log(1)[0]), "start 1797330000 word 9997 tables 3 6");
}

TEST_F(TableScreens, SplitAfterMovingASeatsLines) {
    StartServer("");
    g_orderDoc.LiveData().SetOrderNumber(112);
    g_orderDoc.LiveData().SetOrderState(0);
    Line(0, 0, kDish, 2.0f);
    Line(0, 1, kSauce, 2.0f, OrderLineBlock::kFlagModifier);
    Line(1, 0, kDish, 1.0f);
    // Select all of seat 1, move onto seat 2, then leave: nothing is sent.
    EXPECT_EQ(Answer("tap 30 50\ntap 180 28\nshot split_percent\ntap 197 277\n",
                     [] { return g_orderDoc.RunSplitByPercent(0); }),
              1);
    ExpectTablesShot("split_percent");
    EXPECT_TRUE(LogExactly(0).empty());
}

TEST_F(TableScreens, SplitSaveSendsTheVector) {
    StartServer("");
    g_orderDoc.LiveData().SetOrderNumber(112);
    g_orderDoc.LiveData().SetOrderState(0);
    Line(0, 0, kDish, 3.0f);
    Answer("tap 30 50\ntap 180 28\ntap 120 277\nkey ENTER\nkey ENTER\n",
           [] { return g_orderDoc.RunSplitByPercent(0); });
    const auto lines = Log(2);
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(Requests(lines)[0], "VECTORCHANGES 112 0");
    // Table 12 holds the sample's order on the server, which the vector
    // rewrites.
    EXPECT_EQ(Note(lines[0]), "employee 2 entries 0:1/1>2:3.0000 order rewritten");
}

TEST_F(TableScreens, LineListOfTheTable) {
    Line(0, 0, kDish, 2.0f);
    Line(0, 1, kSauce, 2.0f, OrderLineBlock::kFlagModifier);
    Line(3, 0, kDish, 1.5f);
    EXPECT_EQ(
        Answer("shot line_list\ntap 180 302\n", [] { return g_orderDoc.RunBillLineList(0, 0); }),
        0);
    ExpectTablesShot("line_list");
    // The guest header of seat 4 answers 100 + its seat.
    EXPECT_EQ(Answer("tap 60 120\n", [] { return g_orderDoc.RunBillLineList(0, 0); }) >= 100, true);
    // Reviewing an order without changes, Ok allowed, opens nothing.
    g_orderDoc.TakeServerSnapshot();
    EXPECT_EQ(g_orderDoc.RunBillLineList(1, 1), 1);
}

TEST_F(TableScreens, PlanPickerListsNoneAllThenTheNamedPlans) {
    auto plans = std::make_unique<CFloorPlanTable>();
    // Nothing named: an empty list gives -1 without a screen.
    EXPECT_EQ(plans->PickPlan(0, 0), -1);
    plans->GetPlan(2).SetName("Salon");
    plans->GetPlan(7).SetName("Jardin");
    const struct {
        const char* tap;
        int32_t result;
    } cases[] = {
        {"tap 60 28\n", 100}, {"tap 60 55\n", -2},   {"tap 60 83\n", 2},
        {"tap 60 110\n", 7},  {"tap 197 302\n", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tap);
        EXPECT_EQ(Answer(c.tap, [&] { return plans->PickPlan(1, 1); }), c.result);
    }
}
