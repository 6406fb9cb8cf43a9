// The functions the manager menu runs itself, against the test server on
// loopback: what each sends, what it locks and unlocks, and what it says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/ForcedPriceBatchTable.h"
#include "data/CommerceSetup.h"
#include "manager/ManagerFunctions.h"
#include "manager/TablesList.h"
#include "staff/StaffScreensTestSupport.h"

namespace {

// Plays scripted taps and keys through the manager's functions and checks the requests that
// reached the test server and the messages shown. A test starts the server, Run feeds one script
// to one function, then Sent or NotesOf reads the requests back and RecordingButton::Texts the
// messages. Sent returns what arrived since its previous call, so some tests call it once just to
// drop earlier requests. Employees, profiles and setup bytes are global tables edited in place,
// before the run that should see them.
constexpr int32_t kMe = CEmployeeTable::kCurrent;
// The list covers x 3 to 215 and y 15 to 288 in 3 columns and 5 rows, so a cell is about 70.7 by
// 54.6 pixels. The divisions stay in float: whole pixels would shift the later cells.
constexpr float kListW = (215.0f - 3.0f) / 3.0f;
constexpr float kListH = (288.0f - 15.0f) / 5.0f;

// k counts from 0, in the order of the list.
std::string TapListEntry15(int k) {
    return TapCell(k, 3, 15, kListW, kListH);
}
const std::string kListExit = Tap(206, 302);
const std::string kListAccept = Tap(148, 302); // Print accepts a batch marking
// ENTER both accepts a keypad entry and closes a message, so scripts often hold it twice.
const std::string kOk = "key ENTER\n";
// The first extra button of a keypad.
const std::string kExtra0 = Tap(185, 107);

// Fixture with the sample manager as the current employee, which is why requests and notes carry
// his number as the one who acts.
class ManagerFunctions : public StaffScreensTest {
protected:
    void SetUp() override {
        StaffScreensTest::SetUp();
        // Set after the base fixture's set-up, so that the set-up cannot replace this choice.
        g_employeeTable.SetCurrent(kSampleManager);
    }
    // Leaves the reply of "GETEMPLOYETABLES" for who.
    void PutTables(int32_t who, const std::vector<int16_t>& keys) {
        SampleTableRows rows;
        for (int16_t key : keys) {
            SampleTableRows::Row row;
            // The rows belong to the waiter whoever asks for the list; who only selects the file
            // name.
            row.employee = kSampleWaiter;
            row.key = key;
            row.status = 1;
            rows.rows.push_back(row);
        }
        const std::vector<uint8_t> bytes = EncodeEmployeeTables(rows, false);
        m_share.MakeFolder("testserver");
        // The reply is binary: building the string from a range keeps its zero bytes, where a C
        // string would stop at the first.
        m_share.WriteFile("testserver/GETEMPLOYETABLES-" + std::to_string(who) + ".bin",
                          std::string(bytes.begin(), bytes.end()));
    }
    // The function returns nothing, so the lambda supplies the 0. That result says only that the
    // call came back; what it did has to be read from the requests and messages.
    int32_t Run(void (*function)(), const std::string& script) {
        Script(script);
        return RunCall([function] {
            function();
            return 0;
        });
    }
    // "KEYWORD a b" of the requests sent, without the screens' lists and
    // the access refreshes, up to a marker.
    std::vector<std::string> Sent() {
        // The marker is sent after the run's requests, so once it is found their lines are in the
        // log too.
        Marker();
        std::vector<std::string> out;
        const std::vector<std::string> lines = WaitUntilMarker();
        // The lines cover the whole log, not just the last run; those before m_seen were returned
        // or dropped by an earlier call.
        for (size_t i = m_seen; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const std::string keyword = JsonField(line, "keyword");
            if (keyword == "TESTECHO" || keyword == "GETEMPLOYETABLES" ||
                keyword == "GETACCESSYSTEME")
                continue;
            out.push_back(keyword + " " + JsonField(line, "a") + " " + JsonField(line, "b"));
        }
        // Counts the skipped lines as well, since m_seen is an index into the full log. Counting
        // only the returned ones would report some requests twice.
        m_seen = lines.size();
        return out;
    }
    size_t m_seen = 0;
};

TEST_F(ManagerFunctions, EmployeeTransferLocksSendsAndUnlocks) {
    StartServer("access " + std::to_string(kSampleWaiterWithPassword) + " 1\n",
                LocalTime(2026, 12, 15, 12, 0));
    // Table 7, first in the list, to Paul by his code; no password after a code.
    EXPECT_EQ(Run(RunEmployeeTransfer, TapListEntry15(0) + "type " + kSampleWaiterWithPasswordPin +
                                           "\n" + kOk + kYes + kOk),
              0);
    // Tables travel as keys: table 7 is 107. The lock comes before the transfer and the unlock
    // after it, each exactly once.
    const std::vector<std::string> expected = {"TRANSFERTABLELOCK 107 0",
                                               "TRANSFERSERVER 107 " +
                                                   std::to_string(kSampleWaiterWithPassword),
                                               "TRANSFERTABLEUNLOCK 107 0"};
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(NotesOf("TRANSFERSERVER").back(), "table 107 to " +
                                                    std::to_string(kSampleWaiterWithPassword) +
                                                    " by " + std::to_string(kSampleManager));
    EXPECT_EQ(RecordingButton::Texts(), (std::vector<std::string>{"The transfer is done"}));
}

TEST_F(ManagerFunctions, EmployeeTransferPasswordAndStationAccess) {
    StartServer("access " + std::to_string(kSampleWaiterWithPassword) + " 1\n",
                LocalTime(2026, 12, 15, 12, 0));
    // On the keypad employees are numbered from 1, in the table from 0, hence the + 1.
    const std::string byNumber =
        "type " + std::to_string(kSampleWaiterWithPassword + 1) + "\n" + kOk;
    // Named by number, the receiver's password is asked...
    Run(RunEmployeeTransfer, TapListEntry15(0) + byNumber + "type " +
                                 std::string(kSampleWaiterPassword) + "\n" + kOk + kYes + kOk);
    // NotesOf covers the whole test, so this count grows from 1 to 2 with the second transfer.
    EXPECT_EQ(NotesOf("TRANSFERSERVER").size(), 1u);
    // ...unless the profile's byte 87 is 2.
    g_employeeTable.GetProfileTable().At(kSampleProfileManager).SetInt8(87, 2);
    // No password is typed here. If one were asked, the YES tap would land on the keypad and no
    // second transfer would be noted.
    Run(RunEmployeeTransfer, TapListEntry15(0) + byNumber + kYes + kOk);
    EXPECT_EQ(NotesOf("TRANSFERSERVER").size(), 2u);
    // A receiver refused at this station (he must be assigned and is not)
    // ends the transfer before any lock.
    g_employeeTable.GetProfileTable().At(kSampleProfileOwnTablesWaiter).SetUInt8(27, 0x10);
    RecordingButton::Texts().clear();
    // Drops the requests of the two transfers above, so that the empty list below speaks for the
    // refused one alone.
    Sent();
    // The script has no YES: the refusal comes before the confirmation, and ENTER closes its
    // message.
    Run(RunEmployeeTransfer, TapListEntry15(0) + byNumber + kOk);
    EXPECT_EQ(Sent(), std::vector<std::string>{});
    EXPECT_EQ(RecordingButton::Texts().size(), 1u);
}

TEST_F(ManagerFunctions, BatchOrderSendsTheMarkedTablesOrUnlocksThem) {
    // The list is prepared for the manager because he is the one who opens the screen, though the
    // waiter owns the tables.
    PutTables(kSampleManager, {105, 107, 112});
    // The three tables hold an order each and are free to lock.
    StartServer("lock-state 105 0\nlock-state 107 0\nlock-state 112 0\n",
                LocalTime(2026, 12, 15, 12, 0));
    // Each tap marks a table and locks it at once, as the exit case below shows: it sends the
    // three locks without any accept.
    const std::string mark = TapListEntry15(0) + TapListEntry15(1) + TapListEntry15(2);
    Run(RunBatchOrder, mark + kListAccept + kYes);
    EXPECT_EQ(
        NotesOf("ORDERBATCHLIST"),
        (std::vector<std::string>{"slots 105 107 112 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 count 3"}));
    // After a batch that was sent, the station sends no unlock of its own; the batch request is
    // the last one.
    const std::vector<std::string> locks = {"TRANSFERTABLELOCK 105 0", "TRANSFERTABLELOCK 107 0",
                                            "TRANSFERTABLELOCK 112 0",
                                            "ORDERBATCHLIST 0 " + std::to_string(kSampleManager)};
    std::vector<std::string> sent = Sent();
    EXPECT_EQ(sent, locks);

    // NO, and leaving the screen, unlock every marked table.
    const std::vector<std::string> unlocked = {
        "TRANSFERTABLELOCK 105 0",   "TRANSFERTABLELOCK 107 0",   "TRANSFERTABLELOCK 112 0",
        "TRANSFERTABLEUNLOCK 105 0", "TRANSFERTABLEUNLOCK 107 0", "TRANSFERTABLEUNLOCK 112 0"};
    // Sent was called just before, so these six requests belong to this run alone. The unlocks
    // follow the order of marking.
    Run(RunBatchOrder, mark + kListAccept + kNo);
    EXPECT_EQ(Sent(), unlocked);
    Run(RunBatchOrder, mark + kListExit);
    EXPECT_EQ(Sent(), unlocked);
}

TEST_F(ManagerFunctions, ForcedPriceBatchDurations) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // The batch table is global, so its bytes are copied here and put back at the end for the
    // tests that run later.
    std::vector<uint8_t> saved(g_forcedPriceBatchTable.GetData(),
                               g_forcedPriceBatchTable.GetData() +
                                   CForcedPriceBatchTable::kDataSize);
    // With everything else zeroed, batch 4 is the only one with a name, and the tap on the first
    // cell picks it.
    std::memset(g_forcedPriceBatchTable.GetData(), 0, CForcedPriceBatchTable::kDataSize);
    g_forcedPriceBatchTable.Record(4).SetName("Happy hour");
    const std::string pick = Tap(61, 28);
    const std::string activate = Tap(60, 190);
    // The second number is the duration in minutes, and 0 stands for a batch started manually.
    // Cancelling the duration sends nothing, and de-activating does not ask for one.
    const struct {
        const char* what;
        std::string script;
        std::vector<std::string> sent;
    } cases[] = {
        {"45 minutes",
         pick + "shot forced_batch_box\n" + activate + "type 45\n" + kOk,
         {"ACTIVERLOTPRIXFORCE 4 45"}},
        {"manually", pick + activate + kExtra0, {"ACTIVERLOTPRIXFORCE 4 0"}},
        {"cancelled", pick + activate + "key ESC\n", {}},
        {"de-activate", pick + Tap(180, 190), {"DESACTIVERLOTPRIXFORCE 4 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Sent is called after every case, so each one is compared with its own requests only.
        Run(RunForcedPriceBatches, c.script);
        EXPECT_EQ(Sent(), c.sent);
    }
    ExpectShotIn("manager", "forced_batch_box");
    std::memcpy(g_forcedPriceBatchTable.GetData(), saved.data(), saved.size());
}

TEST_F(ManagerFunctions, DepartmentAndPagerNumbers) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // Department byte 5 is asked as department 5 and sent as 4.
    g_employeeTable.GetEmployee(kSampleManager).SetInt8(EmployeeRecord::kDepartment, 5);
    Run(AssignStationDepartment, "shot department_question\n" + kYes);
    ExpectShotIn("manager", "department_question");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"SETTERMINALDEPARTMENT 0 4"}));
    EXPECT_EQ(NotesOf("SETTERMINALDEPARTMENT").back(), "station 3 a 0 b 4");

    // The manager chooses the employee; None sends 0.
    g_employeeTable.SetCurrent(kSampleWaiter);
    // With the waiter as current employee no choice is offered: the script goes straight to the
    // keypad, and both requests carry his number.
    Run(SetPagerNumber, kExtra0);
    Run(SetPagerNumber, "type 99999\n" + kOk);
    // 99999 goes out as 9999.
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "SETEMPLOYEEPAGERNUMBER " + std::to_string(kSampleWaiter) + " 0",
                          "SETEMPLOYEEPAGERNUMBER " + std::to_string(kSampleWaiter) + " 9999"}));
}

TEST_F(ManagerFunctions, OpenCashDrawerResults) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // Three results are told apart: -1 without a drawer, 1 when the wait was confirmed, and 0 when
    // an event outside 0..199 skips the wait.
    CEmployeeTable& t = g_employeeTable;
    // The waiter has no drawer: nothing opened or logged.
    EXPECT_EQ(t.OpenCashDrawer(kSampleWaiter, 5), -1);
    EXPECT_EQ(Sent(), std::vector<std::string>{});
    // The manager's drawer opens and logs the event; the wait bit asks for
    // the confirmation only for events 0..199.
    t.GetProfileTable().At(kSampleProfileManager).SetUInt8(153, 0x02);
    // This ENTER answers the waiting message. The two later calls have no script because they must
    // not stop for input.
    Script(kOk);
    EXPECT_EQ(RunCall([&] { return t.OpenCashDrawer(kMe, 5); }), 1);
    EXPECT_EQ(RecordingButton::Texts(), (std::vector<std::string>{"Waiting for cash drawer"}));
    EXPECT_EQ(t.OpenCashDrawer(kMe, 200), 0);
    EXPECT_EQ(t.OpenCashDrawer(kMe, -1), 0);
    EXPECT_EQ(RecordingButton::Texts().size(), 1u);
    // Of the manager's three calls only event 5 is logged; 200 and -1 leave no note.
    EXPECT_EQ(NotesOf("INSERTEVENEMENTDIVERS").size(), 1u);
}

TEST_F(ManagerFunctions, TablesListHandsTheChoiceToTheTransfer) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // At 0 the tables list comes up directly; the next test sets this byte to 1 to get the floor
    // plan first.
    g_commerceSetup.GetData()[469] = 0;
    // Exit: no table, no transfer.
    Script(kListExit);
    EXPECT_EQ(RunCall([] { return ShowTablesList(g_employeeTable, 1); }), 0);
    // Table 7, the first entry, goes to the transfer as 107: moved to 20.
    Script(TapListEntry15(0) + "type 20\n" + kOk + kYes + kOk);
    RunCall([] { return ShowTablesList(g_employeeTable, 1); });
    const std::vector<std::string> sent = Sent();
    ASSERT_FALSE(sent.empty());
    // The second number is the destination: 20 typed becomes 120. The transfer to an employee
    // sends 0 there.
    EXPECT_EQ(sent[0], "TRANSFERTABLELOCK 107 120");
}

TEST_F(ManagerFunctions, TablesListFromTheFloorPlanNumberButton) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // The argument 0 only asks for the state and 1 flips it. The answer is kept so that the end of
    // the test flips the floor plan back only if it was flipped here.
    const int32_t toggle = g_commerceSetup.ToggleFloorPlan(0);
    if (toggle == 0)
        g_commerceSetup.ToggleFloorPlan(1);
    g_commerceSetup.GetData()[469] = 1;
    // The floor plan's Number button answers the number choice: the tables
    // list is shown in its place, and its Exit transfers nothing.
    Script(Tap(90, 302) + "shot tables_list_fallback\n" + kListExit);
    EXPECT_EQ(RunCall([] { return ShowTablesList(g_employeeTable, 1); }), 0);
    ExpectShotIn("manager", "tables_list_fallback");
    EXPECT_EQ(Sent(), std::vector<std::string>{});
    g_commerceSetup.GetData()[469] = 0;
    if (toggle == 0)
        g_commerceSetup.ToggleFloorPlan(1);
}

TEST_F(ManagerFunctions, MealChargeAndCashAdvance) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // Meals are charged with the time clock's option; Marie may be charged.
    g_timeClockConfig.GetData()[53] = 0x01;
    // Marie is named by her code, so no password follows.
    const std::string marie = "type " + std::string(kSampleWaiterPin) + "\n" + kOk;
    // Run takes a plain function pointer, so the lambda may not capture anything. The digits 1250
    // mean 12.50, and the first extra button ends the entry in place of ENTER. The amount reaches
    // the server negative, as -12.5.
    Run([] { RunMealOrAdvance(0); }, marie + "type 1250\n" + kExtra0 + kYes);
    EXPECT_EQ(NotesOf("ADDEMPLOYEEMEALCHARGE"),
              (std::vector<std::string>{"for " + std::to_string(kSampleWaiter) + " paid by " +
                                        std::to_string(kSampleManager) + " by " +
                                        std::to_string(kSampleManager) + " amount -12.5"}));
    // Someone whose profile refuses meal charges is not charged.
    g_employeeTable.GetProfileTable().At(kSampleProfileWaiter).SetUInt8(146, 0x08);
    RecordingButton::Texts().clear();
    Sent();
    // The refusal comes right after the code: no amount is typed, and ENTER only closes the
    // message.
    Run([] { RunMealOrAdvance(0); }, marie + kOk);
    EXPECT_EQ(RecordingButton::Texts(), (std::vector<std::string>{"Not available"}));
    EXPECT_EQ(Sent(), std::vector<std::string>{});
}

TEST_F(ManagerFunctions, VoidOfATableAndOfARunningBillByName) {
    SampleTableRows rows;
    // 112 is table 12 and 10005 a running bill, which the list shows by its name. PutTables gives
    // its rows no names, so the reply is built here.
    for (int16_t key : {112, 10005}) {
        SampleTableRows::Row row;
        row.employee = kSampleWaiter;
        row.key = key;
        row.status = 1;
        row.name = key == 10005 ? "Anniv Paul" : "";
        rows.rows.push_back(row);
    }
    const std::vector<uint8_t> bytes = EncodeEmployeeTables(rows, false);
    m_share.MakeFolder("testserver");
    m_share.WriteFile("testserver/GETEMPLOYETABLES-" + std::to_string(kSampleManager) + ".bin",
                      std::string(bytes.begin(), bytes.end()));
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // The menu's first button: one column 233 wide, with seven rows between y 31 and 288, each
    // about 36.7 high.
    const std::string voidTable = TapCell(0, 3, 31, 233, (288 - 31) / 7.0f);
    // The menu returns after each void, so the button is tapped again. The prepared list does not
    // change: the voided table is still entry 0 and the bill entry 1. The last tap leaves the
    // menu.
    Run(RunVoidMenu, "shot void_menu\n" + voidTable + TapListEntry15(0) + kYes + kOk + voidTable +
                         TapListEntry15(1) + kYes + kOk + Tap(198, 302));
    ExpectShotIn("manager", "void_menu");
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // Only the start of the line is compared, so the request's second number is left open.
    EXPECT_EQ(sent[0].rfind("ANNULETABLE 112", 0), 0u) << sent[0];
    EXPECT_EQ(sent[1].rfind("ANNULETABLE 10005", 0), 0u) << sent[1];
}

} // namespace
