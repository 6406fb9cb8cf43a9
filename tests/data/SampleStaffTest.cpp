// The sample share's employees as the login keypad finds them: keypad
// number N is record N - 1 and code 1000 + N, Marie's 1 first.
#include "sampledata/SampleStaff.h"
#include "staff/EmployeeTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The table is filled in memory, and each employee is looked up both ways: from record to code,
// and from code back to record.
TEST(SampleStaff, KeypadNumbersAndCodesNameTheShareEmployees) {
    auto table = std::make_unique<CEmployeeTable>();
    BuildSampleStaff(*table);
    const struct {
        int32_t number;
        const char* code;
        const char* name;
        bool password;
        bool cashier;  // role 4
        bool manager;  // role 5
        bool delivery; // starts in delivery
        int32_t station;
    } cases[] = {
        {1, "1001", "Marie Blanc", false, false, false, false, 0},
        {2, "1002", "Paul Girard", true, false, false, false, 0},
        {3, "1003", "Sophie Morel", true, true, false, false, 0},
        {4, "1004", "Luc Haddad", false, false, false, true, 0},
        {5, "1005", "Julie Caron", false, false, false, false, 2},
        {6, "1006", "Gerant", true, false, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t e = c.number - 1;
        // The expected name is a plain pointer, so this side is made a std::string to compare the
        // text and not the addresses.
        EXPECT_EQ(std::string(table->GetName(e)), c.name);
        EXPECT_EQ(std::string(table->GetPin(e)), c.code);
        // The code must lead back to the same record, so two employees sharing a code would fail
        // here for one of them.
        EXPECT_EQ(table->FindPinHolder(c.code), e);
        EXPECT_EQ(table->HasAltCode(e), c.password);
        EXPECT_EQ(table->IsRole4Or9(e), c.cashier);
        EXPECT_EQ(table->IsRole5Or9(e), c.manager);
        EXPECT_EQ(table->StartsInDelivery(e), c.delivery);
        // Luc starts in delivery and still is no driver: the two flags are separate, and neither
        // may be derived from the other.
        EXPECT_FALSE(table->IsDriver(e));
        EXPECT_EQ(table->GetEmployee(e).GetUInt8(EmployeeRecord::kStation), c.station);
    }
    // The trainee and the driver come after them.
    EXPECT_EQ(std::string(table->GetName(kSampleTrainee)), "Leo Martin");
    EXPECT_EQ(table->FindPinHolder(kSampleTraineePin), kSampleTrainee);
    EXPECT_TRUE(table->IsDriver(kSampleDriver));
    EXPECT_EQ(table->FindPinHolder(kSampleDriverPin), kSampleDriver);
}

} // namespace
