// Leaving a table through the real program on the sample share: the waiter
// sends a table, opens it again, adds an item, looks at the Special menu and
// leaves by Exit; the unsent item is cancelled with a manager's permission
// and reaches the server's void log before the table is released.
#include "SampleOrderFlow.h"

#include "sampledata/SampleStaff.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using OrderExitFlow = SampleOrderFlow;

TEST_F(OrderExitFlow, ExitCancelsUnsentLines) {
    // Table 15 gets a cola (code 401) and is sent; the waiter logs in again
    // and opens it: it gets a second cola, then Special is opened and closed, and Exit asks a
    // manager (by his code) for the cancel and the confirmation.
    const std::string send = kWaiterLogin + "type 15\nkey ENTER\n" + "type 401\nkey ENTER\n" +
                             "wait 500\n" + TapAt(90, 304);
    const std::string again = kWaiterLogin + "type 15\nkey ENTER\n" + "type 401\nkey ENTER\n" +
                              "wait 500\n" + TapAt(148, 280) + "shot special_menu_table\n" +
                              TapAt(148, 280) + TapAt(206, 280);
    const std::string manager = "type " + std::string(kSampleManagerPin) + "\nkey ENTER\n";
    const std::string script = send + again + manager + "shot exit_cancel_confirm\nkey ENTER\n" +
                               "wait 500\nkey ESC\n" + kExitCode;
    WriteControl("");
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    TerminalRun run = RunTerminal(script, 90);
    m_server.Stop();
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("special_menu_table");
    ExpectShot("exit_cancel_confirm");

    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::vector<LoggedRequest> log = ParseLog(LogPath());
    // The second opening of table 15, then the void log and the release.
    size_t second = 0;
    int openings = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].keyword == "GETTABLE" && log[i].a == 115 && ++openings == 2)
            second = i;
    }
    ASSERT_EQ(openings, 2);
    std::vector<std::string> after;
    const LoggedRequest* voids = nullptr;
    for (size_t i = second + 1; i < log.size(); ++i) {
        after.push_back(log[i].keyword);
        if (log[i].keyword == "ADDTRANSACTIONANNULEE" && voids == nullptr)
            voids = &log[i];
    }
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], "ADDTRANSACTIONANNULEE");
    EXPECT_EQ(after[1], "TRANSFERTABLEUNLOCK");
    ASSERT_NE(voids, nullptr);
    // One entry: the second cola, one unit taken off.
    EXPECT_NE(voids->note.find("order 115"), std::string::npos) << voids->note;
    EXPECT_NE(voids->note.find("count 1 [0 "), std::string::npos) << voids->note;
    EXPECT_NE(voids->note.find(" -1 "), std::string::npos) << voids->note;
}

} // namespace
