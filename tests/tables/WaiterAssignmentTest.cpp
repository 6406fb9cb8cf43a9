// Handing the sections of a floor plan to waiters against the test server:
// the section and plan each chosen waiter is stored with ("PUTEMPLOYE"), the
// manager's own release after the first one, and a section marked as handed
// over only once the server took it.
#include "TableFlowSupport.h"

#include "sampledata/SampleStaff.h"
#include "staff/JobProfileTable.h"
#include "tables/FloorPlanTable.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

class WaiterAssignment : public TableFlow {
protected:
    static constexpr int32_t kPlan = 3;
    // The pick list's entries All, Section#1, Section#5, Section#10, its Exit,
    // and the first waiter of the waiters list.
    static constexpr const char* kSection5 = "tap 60 83\n";
    static constexpr const char* kListExit = "tap 197 302\n";
    static constexpr const char* kFirstWaiter = "tap 40 32\n";

    void SetUp() override {
        TableFlow::SetUp();
        m_employees.assign(g_employeeTable.GetData(),
                           g_employeeTable.GetData() + CEmployeeTable::kDataSize);
        m_profiles.assign(g_employeeTable.GetProfileTable().GetData(),
                          g_employeeTable.GetProfileTable().GetData() +
                              CJobProfileTable::kDataSize);
        BuildSampleStaff(g_employeeTable);
        g_employeeTable.SetCurrent(kSampleManager);
        m_plans = std::make_unique<CFloorPlanTable>();
        FloorPlanRecord& plan = m_plans->GetPlan(kPlan);
        plan.SetName("Patio");
        // Sections 0, 4 and 9 are used.
        plan.SetSectionSlot(0, 0, 2);
        plan.SetSectionSlot(4, 0, 3);
        plan.SetSectionSlot(9, 0, 4);
    }
    void TearDown() override {
        std::memcpy(g_employeeTable.GetData(), m_employees.data(), m_employees.size());
        std::memcpy(g_employeeTable.GetProfileTable().GetData(), m_profiles.data(),
                    m_profiles.size());
        TableFlow::TearDown();
    }
    JobProfileRecord& ManagerProfile() {
        return g_employeeTable.GetProfileTable().At(kSampleProfileManager);
    }
    std::vector<uint16_t> ShotPixels(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t w = 0;
        int32_t h = 0;
        EXPECT_EQ(PlatReadPng565(shots_ + "/" + name + ".png", &pixels, &w, &h), 1) << name;
        return pixels;
    }
    int32_t Assign(const std::string& script) {
        return Answer(script, [&] { return m_plans->RunWaiterAssignment(kPlan); });
    }

    std::unique_ptr<CFloorPlanTable> m_plans;
    std::vector<uint8_t> m_employees;
    std::vector<uint8_t> m_profiles;
};

} // namespace

TEST_F(WaiterAssignment, ChosenWaiterGetsTheSectionAndTheManagerIsReleased) {
    // A role-8 manager with the release right: after the first assignment
    // his own record is stored with the plan and every section.
    ManagerProfile().SetUInt8(JobProfileRecord::kRoleCode, 8);
    ManagerProfile().SetUInt8(136, 0x04);
    StartServer("");
    EXPECT_EQ(Assign(std::string("shot assign_before\n") + kSection5 + kFirstWaiter +
                     "shot assign_after\n" + kListExit),
              1);
    const auto lines = LogExactly(2);
    ASSERT_EQ(lines.size(), 2u);
    const std::string manager = std::to_string(kSampleManager);
    const std::string waiter = std::to_string(kSampleWaiter);
    EXPECT_EQ(Requests(lines),
              (std::vector<std::string>{"PUTEMPLOYE 0 " + waiter, "PUTEMPLOYE 0 " + manager}));
    EXPECT_EQ(Note(lines[0]).find("employee " + waiter + " name Marie Blanc section 4 plan-byte 252 "),
              0u)
        << Note(lines[0]);
    EXPECT_EQ(Note(lines[1]).find("employee " + manager + " "), 0u) << Note(lines[1]);
    EXPECT_NE(Note(lines[1]).find(" section -1 plan-byte 252 "), std::string::npos)
        << Note(lines[1]);
    // The waiter's record keeps the plain plan and the section.
    EXPECT_EQ(g_employeeTable.GetSection(kSampleWaiter), 4);
    EXPECT_EQ(g_employeeTable.GetEmployee(kSampleWaiter).GetUInt8(EmployeeRecord::kFloorPlan),
              kPlan);
    // The section is now marked in the list.
    EXPECT_NE(ShotPixels("assign_before"), ShotPixels("assign_after"));
}

TEST_F(WaiterAssignment, SectionTheServerDidNotTakeStaysUnmarked) {
    // Without a link nothing is stored on the server: the entry stays as it
    // was and nothing is released.
    ManagerProfile().SetUInt8(JobProfileRecord::kRoleCode, 8);
    ManagerProfile().SetUInt8(136, 0x04);
    const int32_t ownSection = g_employeeTable.GetSection(kSampleManager);
    EXPECT_EQ(Assign(std::string("shot refused_before\n") + kSection5 + kFirstWaiter +
                     "shot refused_after\n" + kListExit),
              1);
    EXPECT_EQ(ShotPixels("refused_before"), ShotPixels("refused_after"));
    EXPECT_EQ(g_employeeTable.GetSection(kSampleManager), ownSection);
}

TEST_F(WaiterAssignment, PlanWithoutSectionsAsksToGoOnAfterEachWaiter) {
    // Only All is listed; once a waiter has it, every (no) section counts as
    // assigned and the question comes; its No ends the run.
    m_plans->GetPlan(kPlan).SetSectionSlot(0, 0, 0);
    m_plans->GetPlan(kPlan).SetSectionSlot(4, 0, 0);
    m_plans->GetPlan(kPlan).SetSectionSlot(9, 0, 0);
    StartServer("");
    EXPECT_EQ(Assign(std::string("tap 60 28\n") + kFirstWaiter + "key ESC\n"), 1);
    const auto lines = LogExactly(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(Note(lines[0]).find(" section -1 "), std::string::npos) << Note(lines[0]);
}
