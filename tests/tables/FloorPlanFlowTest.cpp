// "GETGSTTABLE" against the test server: the plans it sends replace the
// table, plans it does not send are emptied, and a plan number the table has
// no room for is read past without touching another plan.
#include "flows/LinkFixture.h"

#include "sampledata/SampleFloorPlans.h"
#include "staff/EmployeeTable.h"
#include "tables/FloorPlanTable.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class FloorPlanFlow : public LinkFlow {
protected:
    void TearDown() override {
        g_employeeTable.ClearCurrent();
        LinkFlow::TearDown();
    }

    // Starts the server with the handler switches of the control file.
    bool StartWith(const std::string& switches) {
        std::ofstream(m_share.Join("control.txt")) << switches;
        return StartServer({"--control", m_share.Join("control.txt")});
    }

    // A table with every plan named, so that a plan the server leaves out
    // shows as emptied.
    static std::unique_ptr<CFloorPlanTable> FilledTable() {
        auto table = std::make_unique<CFloorPlanTable>();
        for (int32_t p = 0; p < CFloorPlanTable::kPlanCount; ++p)
            table->GetPlan(p).SetName(("Old " + std::to_string(p)).c_str());
        return table;
    }
};

} // namespace

TEST_F(FloorPlanFlow, DownloadReplacesThePlansWithTheServerOnes) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    g_employeeTable.SetCurrent(7);
    auto table = FilledTable();
    EXPECT_EQ(table->Download(), 1);

    auto sample = std::make_unique<CFloorPlanTable>();
    BuildSampleFloorPlans(*sample);
    EXPECT_EQ(std::memcmp(table->GetPlanData(), sample->GetPlanData(), CFloorPlanTable::kPlansSize),
              0);
    EXPECT_EQ(std::string(table->GetPlanName(kSampleDiningRoomPlan)), "Salle");
    EXPECT_EQ(table->HasPlanName(2), 0);

    std::vector<std::string> log = WaitLog(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETGSTTABLE");
    EXPECT_EQ(JsonField(log[0], "result"), "ok");
    EXPECT_EQ(JsonField(log[0], "a"), "0");
    // The current employee travels as the second word.
    EXPECT_EQ(JsonField(log[0], "b"), "7");
    EXPECT_EQ(JsonField(log[0], "trailing"), "0");
}

TEST_F(FloorPlanFlow, CountZeroEmptiesEveryPlanAndTheSaveWritesZeros) {
    ASSERT_TRUE(StartWith("gsttable-count 0\n"));
    StartLink(5);
    auto table = FilledTable();
    EXPECT_EQ(table->Download(), 1);
    for (int32_t p = 0; p < CFloorPlanTable::kPlanCount; ++p)
        ASSERT_EQ(table->HasPlanName(p), 0) << p;
    EXPECT_EQ(table->Save(), 1);
    std::ifstream in(m_share.Join("station/plntable.dat"), std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), 3847800u);
    EXPECT_EQ(file.find_first_not_of('\0'), std::string::npos);
}

TEST_F(FloorPlanFlow, LaterEntryForAPlanReplacesTheEarlierOne) {
    ASSERT_TRUE(StartWith("gsttable-extra 5 Premier\ngsttable-extra 5 Second\n"));
    StartLink(5);
    auto table = FilledTable();
    EXPECT_EQ(table->Download(), 1);
    EXPECT_EQ(std::string(table->GetPlanName(5)), "Second");
    EXPECT_EQ(std::string(table->GetPlanName(1)), "Terrasse");
    EXPECT_EQ(table->HasPlanName(4), 0);
}

TEST_F(FloorPlanFlow, PlanNumberAbove99IsDroppedAndTheRestStaysInStep) {
    ASSERT_TRUE(
        StartWith("gsttable-extra 99 Jardin\ngsttable-extra 150 Perdu\ngsttable-extra 7 Apres\n"));
    StartLink(5);
    auto table = FilledTable();
    EXPECT_EQ(table->Download(), 1);
    EXPECT_EQ(std::string(table->GetPlanName(99)), "Jardin");
    EXPECT_EQ(std::string(table->GetPlanName(7)), "Apres");
    for (int32_t p = 0; p < CFloorPlanTable::kPlanCount; ++p)
        EXPECT_NE(std::string(table->GetPlanName(p)), "Perdu") << p;
    std::vector<std::string> log = WaitLog(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(JsonField(log[0], "result"), "ok");
    EXPECT_EQ(JsonField(log[0], "trailing"), "0");
}
