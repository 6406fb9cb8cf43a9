// Opening another employee's table from the main menu, through the real
// program on the sample share: a waiter whose section does not hold the table
// is refused and the table released; with every section, a waiter whose
// profile opens only his own tables is told whose table it is and then works
// on it.
#include "SampleOrderFlow.h"

#include "sampledata/SampleOrders.h"
#include "sampledata/SampleStaff.h"
#include "staff/EmployeeTable.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// Paul logs in by his code (no password is asked after a code) and types the
// sample's table, which Marie holds.
const std::string kPaulOpensTheSampleTable =
    "type " + std::string(kSampleWaiterWithPasswordPin) + "\nkey ENTER\ntype " +
    std::to_string(kSampleOrderTable - 100) + "\nkey ENTER\n";
// The order screen's Exit, which leaves an unmodified order.
const std::string kLeave = "tap 210 280\n";

class OrderOpeningFlow : public SampleOrderFlow {
protected:
    // As the fixture's run, with the server's clock at noon UTC of a fixed
    // day, the day after the sample table was opened, so that the order
    // screen's elapsed time does not depend on the day the test runs.
    TerminalRun Run(const std::string& script) {
        WriteControl("");
        EXPECT_TRUE(StartServer({"--server-time", "1797422400"})); // 16 December 2026 12:00
        TerminalRun run = RunTerminal(script, 90);
        m_server.Stop();
        return run;
    }
    // One byte of Paul's employee record.
    void PatchPaul(int32_t offset, uint8_t value) {
        PatchStationByte("employes.dat",
                         int64_t{kSampleWaiterWithPassword} * EmployeeRecord::kSize + offset,
                         value);
    }
};

TEST_F(OrderOpeningFlow, TableOutsideTheSectionIsRefusedAndReleased) {
    // Paul works in section 1 only; the sample table is Marie's and not in
    // it: "Table out of your section", the table is released, and the menu
    // comes back without an order screen.
    TerminalRun run = Run(kPaulOpensTheSampleTable + "shot open_out_of_section\nkey ENTER\n" +
                          "key ESC\n" + kExitCode);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("open_out_of_section");
    EXPECT_EQ(PassRequests(kSampleWaiterWithPassword),
              std::vector<std::string>({"GETTABLE 112 1", "TRANSFERTABLEUNLOCK 112 0"}));
}

TEST_F(OrderOpeningFlow, AnotherEmployeesTableIsAnnouncedThenOpened) {
    // With every section, the sample table passes the section test; Paul's
    // profile opens only his own tables, so he is told it is Marie's, and
    // then the order screen shows her lines. Exit leaves it unchanged.
    PatchPaul(EmployeeRecord::kSection, 0xFF);
    TerminalRun run =
        Run(kPaulOpensTheSampleTable + "shot open_belongs_to\nkey ENTER\n" +
            "wait 300\nshot open_belongs_to_screen\n" + kLeave + "key ESC\n" + kExitCode);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("open_belongs_to");
    ExpectShot("open_belongs_to_screen");
    EXPECT_EQ(PassRequests(kSampleWaiterWithPassword),
              std::vector<std::string>({"GETTABLE 112 1", "TRANSFERTABLEUNLOCK 112 0"}));
}

} // namespace
