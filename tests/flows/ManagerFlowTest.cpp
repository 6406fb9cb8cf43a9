// The manager functions through the real program on the sample share: the
// manager logs in, opens Functions, opens his drawer from the special
// functions and hands Marie's table 15 over to Paul; he verifies his shift
// and closes the day; he prints a promotion card's statement.
#include "FunctionsGrid.h"
#include "SampleMenuButtons.h"
#include "SampleOrderFlow.h"

#include "app/MenuPass.h"
#include "sampledata/SampleMembers.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleStaffScreens.h"

#include <string>
#include <vector>

namespace {

// The manager's login by his code (no password after a code), and his main
// menu's second extra button, Functions.
const std::string kManagerLogin = "type " + std::string(kSampleManagerPin) + "\nkey ENTER\n";
// His functions' entries are found by their code (SampleMenuButtons.h).
const SampleMenu kManager{kSampleManager, kServiceTables, {}, {}};

class ManagerFlow : public SampleOrderFlow {
protected:
    // The manager's tables list holds Marie's table 15, open on no other
    // station.
    void PutManagerTables() {
        SampleTableRows rows;
        SampleTableRows::Row row;
        row.employee = kSampleWaiter;
        row.key = 115;
        row.status = 2;
        row.minutes = 20;
        rows.rows.push_back(row);
        const std::vector<uint8_t> bytes = EncodeEmployeeTables(rows, false);
        m_dir.MakeFolder("share/testserver");
        m_dir.WriteFile("share/testserver/GETEMPLOYETABLES-" + std::to_string(kSampleManager) +
                            ".bin",
                        std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(ManagerFlow, ManagerOpensHisDrawerAndTransfersATable) {
    PutManagerTables();
    const std::string specialFunctions = TapFunctionsEntry(kManager, 11);
    const std::string openDrawer = GridRow(2);
    const std::string employeeTransfer = TapFunctionsEntry(kManager, 6);
    const std::string firstTable = TapAt(38, 42);
    const std::string paul = "type " + std::string(kSampleWaiterWithPasswordPin) + "\nkey ENTER\n";
    TerminalRun run =
        Run(kManagerLogin + kFunctionsButton + "shot flow_top\n" + specialFunctions + openDrawer +
                kGridExit + employeeTransfer + firstTable + paul + "shot flow_transfer\n" +
                "key ENTER\nkey ENTER\n" + kGridExit + "key ESC\n" + kExitCode,
            "access " + std::to_string(kSampleWaiterWithPassword) + " 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("flow_top", "manager");
    ExpectShot("flow_transfer", "manager");
    std::vector<std::string> transfer;
    for (const LoggedRequest& r : Log()) {
        if (r.keyword == "TRANSFERTABLELOCK" || r.keyword == "TRANSFERSERVER" ||
            r.keyword == "TRANSFERTABLEUNLOCK")
            transfer.push_back(r.keyword + " " + std::to_string(r.a) + " " + std::to_string(r.b) +
                               (r.keyword == "TRANSFERSERVER" ? " " + r.note : ""));
    }
    const std::string to = std::to_string(kSampleWaiterWithPassword);
    EXPECT_EQ(transfer, (std::vector<std::string>{"TRANSFERTABLELOCK 115 0",
                                                  "TRANSFERSERVER 115 " + to + " table 115 to " +
                                                      to + " by " + std::to_string(kSampleManager),
                                                  "TRANSFERTABLEUNLOCK 115 0"}));
}

TEST_F(ManagerFlow, ManagerVerifiesHisShiftOnScreenAndClosesTheDay) {
    const std::string reading = TapFunctionsEntry(kManager, 1);
    const std::string verifyOnScreen = GridRow(3);
    const std::string endOfDay = TapFunctionsEntry(kManager, 12);
    // Marie's shift is still open: it is closed without print, then the day.
    const std::string noPrint = TapAt(196, 191);
    TerminalRun run = Run(kManagerLogin + kFunctionsButton + reading + verifyOnScreen +
                              "shot flow_reading\n" + kGridExit + endOfDay + "key ENTER\n" +
                              "key ENTER\n" + noPrint + "shot flow_end_of_day\n" +
                              "key ENTER\n" + kGridExit + "key ESC\n" + kExitCode,
                          "");
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("flow_reading", "manager");
    ExpectShot("flow_end_of_day", "manager");
    std::vector<std::string> sent;
    for (const LoggedRequest& r : Log()) {
        if (r.keyword == "READING" || r.keyword == "CLOSEWHICHDAY" || r.keyword == "CLOSETHEDAY")
            sent.push_back(r.keyword + " " + std::to_string(r.a) + " " + std::to_string(r.b));
    }
    const std::string me = std::to_string(kSampleManager);
    const std::string marie = std::to_string(kSampleWaiter);
    EXPECT_EQ(sent, (std::vector<std::string>{"READING 1 " + me, "CLOSEWHICHDAY 0 0",
                                              "CLOSETHEDAY 0 0", "READING 0 " + marie,
                                              "CLOSETHEDAY 0 0"}));
}

TEST_F(ManagerFlow, ManagerPrintsAPromotionCardStatementFromHisFunctions) {
    // "Carte promo", then its statement entry: the card typed is fetched
    // and its statement spooled; Exit, Exit back to his menu.
    const std::string statement = TapFunctionsEntry(kManager, 36) + "wait 300\n" + GridRow(0) +
                                  "wait 300\ntype " + kSamplePromoCard + "\nkey ENTER\nwait 500\n";
    TerminalRun run = Run(kManagerLogin + kFunctionsButton + statement + kGridExit + kGridExit +
                              "key ESC\n" + kExitCode,
                          "");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> promo;
    for (const LoggedRequest& r : Log())
        if (r.keyword.find("CARTEPROMO") != std::string::npos)
            promo.push_back(r.keyword + " " + r.note);
    // The log names the card by its last four characters only.
    EXPECT_EQ(promo, (std::vector<std::string>{"GETCARTEPROMO card ...6001 status 0"}));
    const std::string spool = m_dir.ReadFile("share/file93.dat");
    EXPECT_NE(spool.find("Carte:" + std::string(kSamplePromoCard)), std::string::npos) << spool;
    EXPECT_NE(spool.find("Restant:"), std::string::npos) << spool;
}

} // namespace
