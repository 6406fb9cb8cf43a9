// The job-profile rights of the manager functions and the employee getters
// they read with them: each predicate set and clear, the signed readings,
// the clamps and defaults of the getters, asked for an employee and for the
// current one.
#include <gtest/gtest.h>

#include "data/CommerceSetup.h"
#include "staff/EmployeeTable.h"
#include "staff/StaffTestSupport.h"

namespace {

// The employee number and the profile number differ, so a lookup that used 4 as the profile number
// would miss the byte under test.
constexpr int32_t kEmployee = 4;
constexpr int32_t kProfile = 3;
constexpr int32_t kMe = CEmployeeTable::kCurrent;

// Employee 4 holds profile 3 and is the current one; employee 0 holds profile 0 and serves as the
// contrast. The tests write straight into the global employee table, so it is reset both before
// and after each of them.
class ManagerRights : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEmployees();
        PutEmployee(g_employeeTable, kEmployee, "Rita", "1004", "", kProfile);
        PutEmployee(g_employeeTable, 0, "Other", "1000", "", 0);
        g_employeeTable.SetCurrent(kEmployee);
    }
    void TearDown() override { ResetEmployees(); }

    JobProfileRecord& Profile() { return g_employeeTable.GetProfileTable().At(kProfile); }
    EmployeeRecord& Record() { return g_employeeTable.GetEmployee(kEmployee); }

    // As a member it is built before SetUp and destroyed after TearDown. The tests themselves do
    // not put back the commerce setup bytes 510 and 520 that they write.
    ConfigRecordsGuard config;
};

using Predicate = bool (CEmployeeTable::*)(int32_t) const;

// One row ties a predicate to the profile byte it reads. Two values are needed because a right is
// not always a set bit: for some rows the whole byte counts, and for the countdowns it is zero
// that grants.
struct RightCase {
    const char* name;
    Predicate predicate;
    int32_t offset;
    uint8_t granting; // the byte that grants the right
    uint8_t refusing; // a byte that refuses it
};

// Each row writes the granting byte into profile 3 and asks for employee 4 by number and as the
// current one, then does the same with the refusing byte. Employee 0 is expected to have a right
// only where zero grants it, which is the countdowns row alone.
TEST_F(ManagerRights, EachPredicateFollowsItsProfileByte) {
    // The department right needs a department; the bar key right a section.
    Record().SetInt8(EmployeeRecord::kDepartment, 3);
    Record().SetInt16(EmployeeRecord::kBarSection, 2);
    // For a bit right the refusing byte is the complement of the granting one: 0x08 grants the
    // forced batches and 0xF7, with the seven other bits set, must not. Bytes 135, 78 and 115 are
    // tried with plain values instead; for 135 a 1 grants and a 2 refuses, so being nonzero is not
    // enough.
    const RightCase cases[] = {
        {"forced batches", &CEmployeeTable::MayManageForcedPriceBatches, 2320, 0x08, 0xF7},
        {"tables status", &CEmployeeTable::MayViewTablesStatus, 135, 1, 2},
        {"countdowns", &CEmployeeTable::MayEditCountdowns, 78, 0, 1},
        {"employee deposit", &CEmployeeTable::MayTakeEmployeeDeposit, 115, 1, 0},
        {"final deposit", &CEmployeeTable::MayMakeFinalDeposit, 2318, 0x20, 0xDF},
        {"deposit department", &CEmployeeTable::MayChooseDepositDepartment, 2318, 0x40, 0xBF},
        {"station department", &CEmployeeTable::MayAssignStationDepartment, 27, 0x01, 0xFE},
        {"27 bit 2", &CEmployeeTable::HasRight27Bit2, 27, 0x02, 0xFD},
        {"27 bit 4", &CEmployeeTable::HasRight27Bit4, 27, 0x04, 0xFB},
        {"27 bit 8", &CEmployeeTable::HasRight27Bit8, 27, 0x08, 0xF7},
        {"27 bit 32", &CEmployeeTable::HasRight27Bit32, 27, 0x20, 0xDF},
        {"fixed bar section", &CEmployeeTable::IsBarSectionFixed, 131, 0x40, 0xBF},
        {"bar report", &CEmployeeTable::MayPrintBarReport, 131, 0x01, 0xFE},
        {"close bar shift", &CEmployeeTable::MayCloseBarShift, 131, 0x02, 0xFD},
        {"bar key", &CEmployeeTable::MayAssignBarKey, 131, 0x04, 0xFB},
        {"bar section", &CEmployeeTable::MayChooseBarSection, 131, 0x10, 0xEF},
        {"bar memory order", &CEmployeeTable::SortsBarMemoryByEmployee, 152, 0x40, 0xBF},
        {"inventory items", &CEmployeeTable::MayEditInventoryItems, 117, 0x01, 0xFE},
        {"inventory balance", &CEmployeeTable::MayBalanceInventory, 117, 0x02, 0xFD},
        {"all locations", &CEmployeeTable::MaySeeAllLocations, 117, 0x04, 0xFB},
        {"inventory receipt", &CEmployeeTable::MayPrintInventoryReceipt, 117, 0x10, 0xEF},
        {"location transfer", &CEmployeeTable::MayTransferBetweenLocations, 117, 0x20, 0xDF},
        {"purchases", &CEmployeeTable::MayReceivePurchases, 117, 0x80, 0x7F},
        {"tickets", &CEmployeeTable::MayGenerateTickets, 153, 0x04, 0xFB},
    };
    for (const RightCase& c : cases) {
        SCOPED_TRACE(c.name);
        Profile().SetUInt8(static_cast<size_t>(c.offset), c.granting);
        EXPECT_TRUE((g_employeeTable.*c.predicate)(kEmployee));
        // kCurrent must resolve to employee 4, made current in SetUp, and so give the same answer
        // as the number.
        EXPECT_TRUE((g_employeeTable.*c.predicate)(kMe));
        // Employee 0 has another profile, which grants nothing.
        EXPECT_EQ((g_employeeTable.*c.predicate)(0), c.granting == 0);
        Profile().SetUInt8(static_cast<size_t>(c.offset), c.refusing);
        EXPECT_FALSE((g_employeeTable.*c.predicate)(kEmployee));
        EXPECT_FALSE((g_employeeTable.*c.predicate)(kMe));
        // Without this the other bits of a refusing byte, such as 0xF7, would stay set while later
        // rows test other bytes of the same profile.
        Profile().SetUInt8(static_cast<size_t>(c.offset), 0);
    }
}

// Both profile bits stay set throughout; only the employee record changes, so a different answer
// can only come from the department or the bar section.
TEST_F(ManagerRights, RecordConditionsOfTheDepartmentAndBarKeyRights) {
    Profile().SetUInt8(27, 0x01);
    Profile().SetUInt8(131, 0x04);
    // No department: the bit alone is not enough; no bar section (-1) the same.
    Record().SetInt8(EmployeeRecord::kDepartment, 0);
    Record().SetInt16(EmployeeRecord::kBarSection, -1);
    EXPECT_FALSE(g_employeeTable.MayAssignStationDepartment(kMe));
    EXPECT_FALSE(g_employeeTable.MayAssignBarKey(kMe));
    // The smallest values that count: departments start at 1, whereas bar section 0 is a real
    // section and only a negative number such as -1 means none.
    Record().SetInt8(EmployeeRecord::kDepartment, 1);
    Record().SetInt16(EmployeeRecord::kBarSection, 0);
    EXPECT_TRUE(g_employeeTable.MayAssignStationDepartment(kMe));
    EXPECT_TRUE(g_employeeTable.MayAssignBarKey(kMe));
}

// The byte is stored unsigned but judged as signed. 127 is the largest value that allows the
// screen; 128 reads as -128 and 255 as -1, and both refuse it.
TEST_F(ManagerRights, StatusScreenNeedsAPositiveSignedByte) {
    const struct {
        uint8_t byte;
        bool allowed;
    } cases[] = {{0, false}, {1, true}, {127, true}, {128, false}, {255, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        Profile().SetUInt8(2317, c.byte);
        EXPECT_EQ(g_employeeTable.MayViewStatusScreen(kMe), c.allowed);
    }
}

TEST_F(ManagerRights, GettersClampAndFallBackToTheStation) {
    g_commerceSetup.GetData()[510] = 7; // the station's default location
    // The stored location counts from 1 and the result from 0, so 1 gives 0 and 12 gives 11. Above
    // 50 it is held at the last one: 60 gives 49. Zero and negative values take the station's
    // location as it stands, 7 and not 6.
    const struct {
        int8_t stored;
        int32_t location;
    } locations[] = {{60, 49}, {-5, 7}, {0, 7}, {1, 0}, {50, 49}, {12, 11}};
    for (const auto& c : locations) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        Record().SetInt8(EmployeeRecord::kInventoryLocation, c.stored);
        EXPECT_EQ(g_employeeTable.GetInventoryLocation(kMe), c.location);
    }

    // Unlike the location, these two numbers are not shifted: 12 stays 12 and 9 stays 9. They are
    // only clamped, the template to 0..39 and the redirection to 0..31. The template comes from
    // the job profile, the redirection from the employee's own record.
    const struct {
        int8_t stored;
        int32_t expected;
    } templates[] = {{-3, 0}, {45, 39}, {12, 12}}, redirections[] = {{-1, 0}, {40, 31}, {9, 9}};
    for (const auto& c : templates) {
        Profile().SetInt8(134, c.stored);
        EXPECT_EQ(g_employeeTable.GetRequisitionTemplate(kMe), c.expected) << int(c.stored);
    }
    for (const auto& c : redirections) {
        Record().SetInt8(EmployeeRecord::kRedirection, c.stored);
        EXPECT_EQ(g_employeeTable.GetDefaultRedirection(kMe), c.expected) << int(c.stored);
    }
}

TEST_F(ManagerRights, BarSectionDefaultsOnlyWhereAsked) {
    // The station's bar section of the commerce setup is 6.
    g_commerceSetup.GetData()[520] = 6;
    // A stored -1 takes the station's section whatever the flag says. A stored -2 is returned as
    // it is unless the flag asks for the default, and then gives 6. Section 0 is valid and must
    // not be taken for a missing one.
    const struct {
        int16_t stored;
        int32_t useDefault;
        int32_t expected;
    } cases[] = {{-1, 0, 6}, {-1, 1, 6}, {-2, 0, -2}, {-2, 1, 6}, {14, 1, 14}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + std::to_string(c.useDefault));
        Record().SetInt16(EmployeeRecord::kBarSection, c.stored);
        EXPECT_EQ(g_employeeTable.GetBarSection(kMe, c.useDefault), c.expected);
        EXPECT_EQ(g_employeeTable.GetBarSection(kEmployee, c.useDefault), c.expected);
    }
    // 321 does not fit in one byte, so a getter that read only half of the field would return 65
    // or 1.
    Record().SetInt16(EmployeeRecord::kBarKey, 321);
    EXPECT_EQ(g_employeeTable.GetBarKey(kMe), 321);
}

} // namespace
