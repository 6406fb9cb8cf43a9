// The station gate: the five tests in their order, the drawer and deposit
// rules, and the refusal when no access block was ever received.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StaffTestSupport.h"
#include "link/LinkScreenFixture.h"
#include "link/ServerLink.h"

namespace {

// The employee number and the profile number differ, so a lookup that took one for the other would
// land on a zeroed record and the expected refusals would not appear.
constexpr int32_t kEmployee = 5;
constexpr int32_t kProfile = 9;

// Runs the gate for one clocked employee whose profile and access byte each test sets. The gate
// answers from four sources: the profile record, the access block, the settings and the time clock
// configuration. All of them start at zero here, so a test writes just the bytes that make a
// demand.
class StationAccess : public LinkScreen {
protected:
    // The order matters: ResetEmployees wipes the records and the current employee, so the
    // employee is put in and made current after it. The recorded texts are static and outlive a
    // test, which is why they are emptied here.
    void SetUp() override {
        LinkScreen::SetUp();
        RecordingPanel::Texts().clear();
        SetMessagePanelMaker(RecordingPanel::Make);
        ResetEmployees();
        PutEmployee(g_employeeTable, kEmployee, "Ana", "1005", "", kProfile);
        g_employeeTable.SetCurrent(kEmployee);
    }
    void TearDown() override {
        ResetEmployees();
        LinkScreen::TearDown();
    }
    JobProfileRecord& Profile() { return g_employeeTable.GetProfileTable().At(kProfile); }
    // Replaces the whole access block, not one byte of it, so each call sets the states of the
    // other employees to zero. The bits the cases rely on are 0x01 clocked in, 0x02 deposit due,
    // 0x04 drawer open and 0x08 assigned.
    void Block(uint8_t b) {
        const std::vector<uint8_t> block = AccessBlock({{kEmployee, b}});
        g_employeeTable.SetAccessStates(block.data());
    }
    // The gate's result and the one message it showed ("" for none).
    std::pair<int32_t, std::string> Check(int32_t skipClockIn) {
        RecordingPanel::Texts().clear();
        // The Enter key closes the box of a refusal; without it the call would keep waiting.
        Script("key ENTER\n");
        const int32_t result =
            RunCall([&] { return g_employeeTable.CheckStationAccess(kEmployee, skipClockIn); });
        // The gate has to stop at its first failing test, so a second box is an error even when
        // the result is right.
        EXPECT_LE(RecordingPanel::Texts().size(), 1u);
        return {result, RecordingPanel::Texts().empty() ? "" : RecordingPanel::Texts()[0]};
    }

    // Members are built before SetUp and destroyed after TearDown, so the configuration records
    // are zero for the whole test and get their former bytes back after it.
    ConfigRecordsGuard config;
    EnglishStation english;
};

TEST_F(StationAccess, TestsRunInOrderAndTheFirstFailureIsShown) {
    g_settings.GetData()[259] = 1;       // drawer management
    g_timeClockConfig.GetData()[16] = 1; // punching in is required
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, uint8_t>> profileBits;
        uint8_t access;
        int32_t skipClockIn;
        int32_t result;
        std::string message;
    };
    // Rows that break two demands fix the order. With byte 27 demanding an assignment and a
    // deposit also due, the text is "Not assigned", so that test comes first; role 7 without the
    // clock bit gives the clock text, so the role comes after it. In "deposit due" byte 125 is
    // 0x01, which lacks the drawer demand 0x02, so the closed drawer does not refuse first.
    const Case cases[] = {
        {"nothing demanded, clocked in", {}, 0x01, 0, 1, ""},
        {"unassigned and owing a deposit",
         {{27, 0x10}, {76, 1}, {125, 0x01}},
         0x03,
         0,
         0,
         "Not assigned\rAna"},
        {"assigned", {{27, 0x10}}, 0x09, 0, 1, ""},
        {"no drawer open", {{125, 0x03}}, 0x01, 0, 0, "You should open a drawer\rAna"},
        {"drawer open", {{125, 0x03}}, 0x05, 0, 1, ""},
        {"deposit due", {{76, 1}, {125, 0x01}}, 0x03, 0, 0, "You should make your deposit\rAna"},
        {"deposit due without the deposit check", {{125, 0x01}}, 0x03, 0, 1, ""},
        {"not clocked in", {}, 0x00, 0, 0, "You are not clocked in\rAna"},
        {"not clocked in, test skipped", {}, 0x00, 1, 1, ""},
        {"exempt from punching", {{80, 1}}, 0x00, 0, 1, ""},
        {"role 7", {{26, 7}}, 0x01, 0, 0, "Access denied!\rAna"},
        {"role 7 not clocked in", {{26, 7}}, 0x00, 0, 0, "You are not clocked in\rAna"},
    };
    for (const Case& c : cases) {
        // The same profile record serves each row, so the bytes of the row before must go first.
        std::memset(Profile().Bytes(), 0, JobProfileRecord::kSize);
        for (const auto& [offset, value] : c.profileBits)
            Profile().SetUInt8(static_cast<size_t>(offset), value);
        Block(c.access);
        const auto [result, message] = Check(c.skipClockIn);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }
}

TEST_F(StationAccess, DrawerAndDepositNeedDrawerManagement) {
    Profile().SetUInt8(76, 1);
    Profile().SetUInt8(125, 0x03);
    Block(0x02); // deposit due, no drawer open
    EXPECT_FALSE(g_employeeTable.IsDepositDue(kEmployee));
    EXPECT_FALSE(g_employeeTable.MustOpenDrawer(kEmployee));
    // The clocked-in bit is missing from 0x02, yet the gate passes: byte 16 of the time clock
    // configuration is zero here, so punching in is not required.
    EXPECT_EQ(Check(0).first, 1);
    g_settings.GetData()[259] = 1;
    EXPECT_TRUE(g_employeeTable.IsDepositDue(kEmployee));
    EXPECT_TRUE(g_employeeTable.MustOpenDrawer(kEmployee));
    // The cash-drawer rights are the current employee's.
    PutEmployee(g_employeeTable, 6, "Bob", "1006", "", 0);
    // Bob's profile 0 is all zero. The questions still name employee 5, whose profile and access
    // byte are unchanged, so the answers turn on who is current.
    g_employeeTable.SetCurrent(6);
    EXPECT_FALSE(g_employeeTable.IsDepositDue(kEmployee));
    EXPECT_FALSE(g_employeeTable.MustOpenDrawer(kEmployee));
    // Unassigned needs the profile's demand.
    EXPECT_FALSE(g_employeeTable.IsUnassigned(kEmployee));
    // Bob is still current, so this demand is read from the profile of the employee asked about.
    // Access byte 0x02 has no assigned bit.
    Profile().SetUInt8(27, 0x10);
    EXPECT_TRUE(g_employeeTable.IsUnassigned(kEmployee));
}

TEST_F(StationAccess, NoAccessBlockEverReceivedRefuses) {
    // No link to ask and no block yet: the zeroed states are not trusted.
    ASSERT_EQ(g_serverLink, nullptr);
    // A table of its own is needed, because ResetEmployees has already given the global one an
    // access block.
    auto table = std::make_unique<CEmployeeTable>();
    PutEmployee(*table, kEmployee, "Ana", "1005", "", 0);
    Script("key ENTER\n");
    // The clock test is skipped with 1, so the refusal can't come from the missing punch.
    EXPECT_EQ(RunCall([&] { return table->CheckStationAccess(kEmployee, 1); }), 0);
    ASSERT_EQ(RecordingPanel::Texts().size(), 1u);
    EXPECT_EQ(RecordingPanel::Texts()[0], "Not available");
    EXPECT_EQ(table->RefreshAccess(1), 0);
    EXPECT_EQ(table->GetLastAccessRefresh(), 0);

    // With a block received earlier, a failed refresh goes on with it.
    const std::vector<uint8_t> block = AccessBlock({});
    table->SetAccessStates(block.data());
    // Moves the clock on by 60000 ms, one minute past the receipt of the block.
    PlatSetUtcMillis(PlatGetUtcMillis() + 60000);
    RecordingPanel::Texts().clear();
    // The script is empty because no box may open; one would find no key to close it.
    Script("");
    EXPECT_EQ(RunCall([&] { return table->CheckStationAccess(kEmployee, 1); }), 1);
    EXPECT_TRUE(RecordingPanel::Texts().empty());
}

TEST_F(StationAccess, NotAssignedScreen) {
    // The recording panel draws nothing, so the real one is installed for the picture.
    SetMessagePanelMaker(nullptr);
    InstallMessagePanel();
    Profile().SetUInt8(27, 0x10);
    Block(0x01);
    Script("shot access_not_assigned\nkey ENTER\n");
    // The call passes -99, not a table number, and the refusal still has to come from the current
    // employee's profile 9.
    EXPECT_EQ(RunCall([&] { return g_employeeTable.CheckStationAccess(-99, 0); }), 0);
    ExpectShotIn("staff", "access_not_assigned");
}

} // namespace
