// The main menu's Table button through the real program on the sample share:
// the waiter picks a free table in the tables view or on the floor plan,
// takes an order and sends it; a profile with an automatic table group opens the table the server
// hands out; the view's Quick service button opens order 50.
#include "SampleOrderFlow.h"

#include "sampledata/SampleBilling.h"
#include "sampledata/SampleStaff.h"
#include "staff/JobProfileTable.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The menu's first extra button, Table.
const std::string kTableButton = "tap 185 107\n";
// The order screen's Send and Exit.
const std::string kSend = "tap 90 304\n";
const std::string kLeave = "tap 210 280\n";

class MenuTableFlow : public SampleOrderFlow {
protected:
    void PatchWaiterProfile(int32_t offset, uint8_t value) {
        PatchStationByte("emplcfg.dat",
                         int64_t{kSampleProfileWaiter} * JobProfileRecord::kSize + offset, value);
    }
    std::string NoteOf(const std::string& keyword) const {
        for (const LoggedRequest& r : ParseLog(LogPath()))
            if (r.keyword == keyword)
                return r.note;
        return "";
    }
};

TEST_F(MenuTableFlow, OpensAChosenTableAndSendsItsOrder) {
    // With the floor plan off, Table shows the tables view; free table 4, a
    // cola and a draught beer, Send.
    TerminalRun run =
        Run(kWaiterLogin + kTableButton + "shot tables_menu_view\n" + TapAt(110, 187) +
                TapAt(40, 140) + TapAt(110, 140) + "shot tables_order_lines\n" + kSend + kExitCode,
            "commerce-byte 469 0\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("tables_menu_view");
    ExpectShot("tables_order_lines");
    EXPECT_EQ(PassRequests(), std::vector<std::string>({"GETEMPLOYETABLES 0 998", "GETTABLE 104 0",
                                                        "PUTTABLEUNLOCK 104 0"}));
    const std::string put = NoteOf("PUTTABLEUNLOCK");
    EXPECT_NE(put.find("seats 0:2/"), std::string::npos) << put;
    EXPECT_NE(put.find("unlocked"), std::string::npos) << put;
}

TEST_F(MenuTableFlow, FloorPlanPicksTheTableThatTakesTheOrder) {
    // The sample has the floor plan on: Table shows the waiter's plan
    // "Salle"; its first table takes a cola (code 401) and is sent.
    TerminalRun run = Run(kWaiterLogin + kTableButton + "shot tables_floor_plan\n" + TapAt(45, 53) +
                          "type 401\nkey ENTER\nwait 500\n" + kSend + kExitCode);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("tables_floor_plan");
    EXPECT_EQ(PassRequests(), std::vector<std::string>({"GETEMPLOYETABLES 0 998", "GETTABLE 101 0",
                                                        "PUTTABLEUNLOCK 101 0"}));
    const std::string put = NoteOf("PUTTABLEUNLOCK");
    EXPECT_NE(put.find("seats 0:1/"), std::string::npos) << put;
    EXPECT_NE(put.find("unlocked"), std::string::npos) << put;
}

TEST_F(MenuTableFlow, SeatsAreBilledApartAndTheFirstIsPaidInCash) {
    // The sample waiter may not settle: this one may.
    PatchWaiterProfile(30, 1);
    // Table 1 on the floor plan gets a cola on seat 1 and a draught beer on
    // seat 2; Print separates the seats into two bills, Individual lists
    // them, seat 1's bill is paid with 50.00 in cash and its change shown,
    // and the waiter leaves seat 2's bill by its Exit.
    const std::string script =
        kWaiterLogin + kTableButton + TapAt(45, 53) + TapAt(40, 140) + "shot tables_seat1\n" +
        TapAt(210, 13) + TapAt(110, 140) + "shot tables_seat2\n" + TapAt(148, 304) +
        "wait 500\nshot tables_separation\n" + TapAt(35, 275) + "wait 500\nshot tables_chooser\n" +
        TapAt(60, 80) + "wait 500\nshot tables_settlement\n" + TapAt(60, 130) +
        "wait 500\ntype 5000\nshot tables_cash_amount\nkey ENTER\nwait 500\nshot tables_change\n" +
        "key ENTER\nwait 500\nshot tables_second_bill\n" + TapAt(205, 300) + "wait 500\n" +
        kExitCode;
    TerminalRun run = Run(script, "commerce-byte 450 50\nsettings-byte 10 0\nsettings-byte 258 0\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const char* shot :
         {"tables_seat1", "tables_seat2", "tables_separation", "tables_chooser",
          "tables_settlement", "tables_cash_amount", "tables_change", "tables_second_bill"})
        ExpectShot(shot);
    EXPECT_EQ(PassRequests(), std::vector<std::string>({"GETEMPLOYETABLES 0 998", "GETTABLE 101 0",
                                                        "PUTTABLE 101 0", "NUMEROFACTURES 2 0",
                                                        "PUTTABLE 101 0", "PUTTABLEUNLOCK 101 0"}));
    EXPECT_EQ(NoteOf("NUMEROFACTURES"), "number " + std::to_string(kSampleNextInvoice));
    // The final save carries the seat reference of the first bill.
    const std::string put = NoteOf("PUTTABLEUNLOCK");
    EXPECT_NE(put.find("bills [3001]"), std::string::npos) << put;
    // One spool record of 25,111 bytes for each new bill, with its number.
    const std::string spool = m_dir.ReadFile("share/file93.dat");
    constexpr size_t kSpoolRecord = 25111;
    ASSERT_EQ(spool.size(), 2 * kSpoolRecord);
    EXPECT_NE(spool.substr(0, kSpoolRecord).find(std::to_string(kSampleNextInvoice)),
              std::string::npos);
    EXPECT_NE(spool.substr(kSpoolRecord).find(std::to_string(kSampleNextInvoice + 1)),
              std::string::npos);
}

TEST_F(MenuTableFlow, AutomaticGroupOpensTheTableTheServerHandsOut) {
    // Group 2 makes Table the waiter's start service: right after the login
    // the server hands out table 105, which opens without the menu or a
    // view; leaving it releases it and, the number being the server's, logs
    // him out.
    PatchWaiterProfile(144, 2);
    TerminalRun run = Run(kWaiterLogin + kLeave + kExitCode, "auto-table 105\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(PassRequests(), std::vector<std::string>({"GETAUTOTABLENUMBER 0 2", "GETTABLE 205 0",
                                                        "TRANSFERTABLEUNLOCK 205 0"}));
    EXPECT_EQ(NoteOf("GETAUTOTABLENUMBER"), "group 2 number 105");
}

TEST_F(MenuTableFlow, TablesViewQuickServiceOpensOrderFifty) {
    // The order name is asked (Enter leaves it empty); order 50 is local, so
    // only its countdowns are fetched, and Exit releases it. The waiter stays
    // at the menu until his Back.
    TerminalRun run = Run(kWaiterLogin + kTableButton + TapAt(90, 303) + "key ENTER\n" + kLeave +
                              "key ESC\n" + kExitCode,
                          "commerce-byte 469 0\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(PassRequests(),
              std::vector<std::string>(
                  {"GETEMPLOYETABLES 0 998", "GETCOUNTDOWNS 0 0", "TRANSFERTABLEUNLOCK 50 0"}));
    EXPECT_EQ(NoteOf("TRANSFERTABLEUNLOCK"), "unlock 50 0");
}

} // namespace
