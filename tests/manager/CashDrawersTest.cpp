// The cash drawers and deposits against the test server on loopback: what
// each function sends, what it refuses, the count screens and the
// printouts as markup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "billing/PaymentModeTable.h"
#include "data/Settings.h"
#include "delivery/DeliverySettings.h"
#include "manager/CashCount.h"
#include "manager/DrawerRecords.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleReference.h"
#include "staff/EmployeeListScreen.h"
#include "staff/StaffScreensTestSupport.h"

namespace {

// The count scripts below are built from this string when the program starts. Constants of one
// source file are initialised in the order they are written, so it must stay above them.
const std::string kOk = "key ENTER\n";
// The taps are fixed screen positions. If a button moves, the scripts miss it, and the tests fail
// at what was sent or printed rather than at the tap.
const std::string kSave = Tap(148, 302);
const std::string kExitCount = Tap(206, 302);
const std::string kReference = Tap(60, 302);
const std::string kVoid = Tap(32, 45);
const std::string kNegative = Tap(185, 107); // the first extra button of a keypad

// Counts n of the k-th shown denomination row.
std::string Count(int32_t row, int32_t n) {
    // The tap lands 7 below the top of the row, then the number is typed and confirmed. What is
    // typed is a number of pieces, not an amount.
    return Tap(120, cashcount::RowTop(row) + 7) + "type " + std::to_string(n) + "\n" + kOk;
}
// The rows of the sample: 0.05 0.10 0.25 1.00 2.00 5.00 10.00 20.00 roll cheque.
const std::string kCount120_35 = Count(7, 5) + Count(6, 2) + Count(0, 7);
// 7 x 20.00 + 5.00 + 2.00 + 1.00 + 2 x 0.25 = 148.50, which is 1.50 short of the 150.00 the
// closing tests expect in the drawer.
const std::string kCount148_50 =
    Count(7, 7) + Count(5, 1) + Count(4, 1) + Count(3, 1) + Count(2, 2);

std::string Golden(const std::string& name) {
    // The path steps out of the staff golden folder into the manager folder beside it, so the
    // staff comparison helper can be used unchanged.
    return "../manager/" + name;
}

// Settings and payment modes are global, so the fixture copies them byte for byte, loads the
// samples and writes the copies back afterwards. A test may therefore change either freely; other
// globals it touches it must restore itself.
class CashDrawers : public StaffScreensTest {
protected:
    void SetUp() override {
        StaffScreensTest::SetUp();
        m_settings.assign(g_settings.GetData(), g_settings.GetData() + CSettings::kSize);
        BuildSampleSettings(g_settings);
        m_modes.resize(sizeof(PaymentModeRecord) * CPaymentModeTable::kModes);
        // One copy starting at record 0 covers the whole table, which relies on the records lying
        // next to each other in memory. TearDown writes them back the same way.
        std::memcpy(m_modes.data(), &g_paymentModes.Record(0), m_modes.size());
        BuildSamplePaymentModes(g_paymentModes);
        // The modes the start and the close print their differences under.
        g_paymentModes.Record(30).SetText(PaymentModeRecord::kName, PaymentModeRecord::kNameSize,
                                          "Ecart ouverture");
        // The name contains the printer's cutter markup on purpose, so the closing printout also
        // covers a mode name that looks like a command.
        g_paymentModes.Record(31).SetText(PaymentModeRecord::kName, PaymentModeRecord::kNameSize,
                                          "Ecart [CUTTER]");
        g_employeeTable.SetCurrent(kSampleCashier);
        // PutSummary and other fixtures write into this folder before the server is started, so it
        // has to exist from the beginning.
        m_share.MakeFolder("testserver");
    }
    void TearDown() override {
        std::memcpy(g_settings.GetData(), m_settings.data(), m_settings.size());
        std::memcpy(&g_paymentModes.Record(0), m_modes.data(), m_modes.size());
        StaffScreensTest::TearDown();
    }
    // The script is queued before the function starts, because the screens take their input from
    // it while the call runs. Every function is run for the current employee, the cashier set in
    // SetUp.
    int32_t Run(int32_t (CEmployeeTable::*function)(int32_t), const std::string& script) {
        Script(script);
        return RunCall(
            [function] { return (g_employeeTable.*function)(CEmployeeTable::kCurrent); });
    }
    // As the tests below use it, mode 0 makes a new deposit, 1 edits an existing one and 2 is the
    // final deposit.
    int32_t RunDeposit(int32_t mode, const std::string& script) {
        Script(script);
        return RunCall(
            [mode] { return g_employeeTable.MakeDeposit(CEmployeeTable::kCurrent, mode); });
    }
    // A summary fixture for the employee: open drawer 1 with these amounts.
    void PutSummary(int32_t employee, double start, double cash, double deposits,
                    bool inactive = false) {
        // The record is filled by raw offsets, and the doubles are copied with memcpy because
        // offsets such as 323 are not aligned for a double. The file name carries the employee
        // number, so each employee can have a summary of their own.
        DrawerSummaryRecord summary;
        std::memcpy(summary.Bytes() + 2, &cash, 8);
        std::memcpy(summary.Bytes() + 323, &start, 8);
        std::memcpy(summary.Bytes() + 331, &deposits, 8);
        summary.Bytes()[339] = 1;
        summary.Bytes()[340] = 1;
        summary.Bytes()[341] = inactive ? 1 : 0;
        m_share.WriteFile("testserver/VOIRDEPOT-" + std::to_string(employee) + ".bin",
                          std::string(reinterpret_cast<const char*>(summary.Bytes()),
                                      DrawerSummaryRecord::kSize));
    }
    std::vector<uint8_t> m_settings;
    std::vector<uint8_t> m_modes;
};

TEST_F(CashDrawers, StartCountsTheFloatRecordsAndPrintsIt) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // The YES after Save confirms the count, and the NO declines another copy of the printout.
    Run(&CEmployeeTable::StartCashDrawer,
        "type 1\n" + kOk + kCount120_35 + "shot count_start\n" + kSave + kYes + kNo);
    ExpectShotIn("manager", "count_start");
    // Comparing with a one-element list checks the text and also that the request went out exactly
    // once.
    EXPECT_EQ(NotesOf("GETDRAWER"), std::vector<std::string>{"drawer 1 employee " + std::to_string(kSampleCashier) + " status 0"});
    EXPECT_EQ(NotesOf("SETDRAWER"), std::vector<std::string>{"drawer 1 employee " + std::to_string(kSampleCashier) + " amount 120.350"});
    EXPECT_TRUE(MatchesStaffGolden(PrintedMarkup(), Golden("drawer_start")));
    // The access block now shows her drawer open.
    EXPECT_TRUE(g_employeeTable.IsDrawerOpen(kSampleCashier));
    EXPECT_EQ(SpooledRecords(), 2); // the drawer's opening and the printout
}

TEST_F(CashDrawers, StartAnotherCopyIsSpooledAgain) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // The first YES confirms the start, the second asks for another copy and the NO ends the
    // offer.
    Run(&CEmployeeTable::StartCashDrawer,
        "type 2\n" + kOk + Count(7, 1) + kSave + kYes + kYes + kNo);
    // The drawer's opening, then the printout twice.
    EXPECT_EQ(SpooledRecords(), 3);
}

TEST_F(CashDrawers, StartRefusals) {
    struct Case {
        std::string control;
        const char* typed;
        const char* message; // "" = none
        std::string sent;    // the GETDRAWER note, "" = none
    };
    // A positive status is the owner's employee number + 1.
    const std::string marie = std::to_string(kSampleWaiter + 1);
    const std::string sent = "drawer 4 employee " + std::to_string(kSampleCashier) + " status ";
    // A negative status names a drawer the employee already has, as -status - 1: -1 is drawer 0
    // and -4 is drawer 3. Entry 256 is turned away on the spot, so its case expects no GETDRAWER
    // note.
    const Case cases[] = {
        {"", "256", "Minimum", ""},
        {"drawer-status -1\n", "4", "You already opened\rdrawer#0", sent + "-1"},
        {"drawer-status -4\n", "4", "You already opened\rdrawer#3", sent + "-4"},
        {"drawer-status " + marie + "\n", "4", "This drawer is owned by Marie", sent + marie},
        // A status beyond the employee table names nobody.
        {"drawer-status 251\n", "4", "This drawer is owned by ", sent + "251"},
    };
    for (const Case& c : cases) {
        StartServer(c.control, LocalTime(2026, 12, 15, 12, 0));
        // Notes are compared with the number present before the run, so those of earlier cases do
        // not count.
        const size_t before = NotesOf("GETDRAWER").size();
        RecordingButton::Texts().clear();
        // The second ENTER dismisses the refusal; without it the message would be left waiting for
        // input.
        Run(&CEmployeeTable::StartCashDrawer, std::string("type ") + c.typed + "\n" + kOk + kOk);
        ASSERT_EQ(RecordingButton::Texts().size(), 1u) << c.typed << c.control;
        // rfind with position 0 matches only at the start of the text, so a case needs to give
        // just the beginning of its message.
        EXPECT_EQ(RecordingButton::Texts()[0].rfind(c.message, 0), 0u)
            << RecordingButton::Texts()[0];
        const std::vector<std::string> notes = NotesOf("GETDRAWER");
        if (c.sent.empty())
            EXPECT_EQ(notes.size(), before);
        else
            EXPECT_EQ(notes.back(), c.sent);
        EXPECT_TRUE(NotesOf("SETDRAWER").empty());
        m_server.Stop();
    }
}

TEST_F(CashDrawers, StartEmptyEntryIsDrawerZeroAndExitSendsNothing) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // GETDRAWER goes out as soon as the drawer is chosen, before any counting. Leaving the count
    // with Exit therefore leaves that one note and no SETDRAWER.
    Run(&CEmployeeTable::StartCashDrawer, kOk + Count(7, 1) + kExitCount);
    EXPECT_EQ(NotesOf("GETDRAWER"), std::vector<std::string>{"drawer 0 employee " + std::to_string(kSampleCashier) + " status 0"});
    EXPECT_TRUE(NotesOf("SETDRAWER").empty());
}

TEST_F(CashDrawers, CloseSendsTheCountAndItsDifference) {
    // The drawer should hold 100.00 start + 250.00 cash - 200.00 deposits = 150.00. The count of
    // 148.50 gives the difference of -1.500 checked below.
    PutSummary(kSampleCashier, 100.0, 250.0, 200.0);
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    Run(&CEmployeeTable::CloseCashDrawer,
        kYes + kCount148_50 + "shot count_close\n" + kSave + kYes + kNo);
    ExpectShotIn("manager", "count_close");
    const std::vector<std::string> notes = NotesOf("PRISEDEPOT");
    ASSERT_EQ(notes.size(), 1u);
    // The amounts are values per denomination, not numbers of pieces: two quarters appear as 0.500
    // and seven twenties as 140.000. A close has no second employee, so b is -1.
    EXPECT_NE(notes[0].find("a " + std::to_string(kSampleCashier) +
                            " b -1 ref '' name 'Sophie Morel' number 0 amounts 0.000 0.000 "
                            "0.500 1.000 2.000 5.000 0.000 140.000"),
              std::string::npos)
        << notes[0];
    EXPECT_NE(notes[0].find("station 0 counted 148.500 difference -1.500 status 0 position " +
                            std::to_string(kSampleCashier)),
              std::string::npos)
        << notes[0];
    EXPECT_TRUE(MatchesStaffGolden(PrintedMarkup(), Golden("drawer_close")));
}

TEST_F(CashDrawers, BlindCloseHidesTheReckoningButPrintsIt) {
    PutSummary(kSampleCashier, 100.0, 250.0, 200.0);
    // Bit 0x02 of this byte turns on the blind close. TearDown restores it along with the other
    // settings.
    g_settings.GetData()[574] |= 0x02;
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    Run(&CEmployeeTable::CloseCashDrawer,
        kYes + kCount148_50 + "shot count_close_blind\n" + kSave + kYes + kNo);
    ExpectShotIn("manager", "count_close_blind");
    const std::vector<std::string> notes = NotesOf("PRISEDEPOT");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("difference -1.500"), std::string::npos);
    // The golden is the one of the ordinary close, so the printout must be identical; only the
    // screen differs.
    EXPECT_TRUE(MatchesStaffGolden(PrintedMarkup(), Golden("drawer_close")));
}

TEST_F(CashDrawers, CloseRefusals) {
    struct Case {
        std::string control;
        bool summary;
        const char* script;
        const char* message;
    };
    // The open shift refuses the close even though a valid summary exists. Without a summary the
    // message asks for a drawer, and ESC ends the close with no message to check.
    const Case cases[] = {
        {"working " + std::to_string(kSampleCashier) + "\n", true, "key ENTER\n", "You must close\ryour sales shift before"},
        {"", false, "key ENTER\nkey ENTER\n", "You should open a drawer"},
        {"", true, "key ESC\n", ""},
    };
    for (const Case& c : cases) {
        // The summary file outlives a case, so the case without one has to delete what the case
        // before it wrote.
        if (c.summary)
            PutSummary(kSampleCashier, 100.0, 250.0, 200.0);
        else
            std::remove(
                m_share.Join("testserver/VOIRDEPOT-" + std::to_string(kSampleCashier) + ".bin")
                    .c_str());
        StartServer(c.control, LocalTime(2026, 12, 15, 12, 0));
        RecordingButton::Texts().clear();
        Run(&CEmployeeTable::CloseCashDrawer, c.script);
        if (c.message[0] != 0) {
            EXPECT_EQ(RecordingButton::Texts(), std::vector<std::string>{c.message});
        }
        EXPECT_TRUE(NotesOf("PRISEDEPOT").empty());
        m_server.Stop();
    }
}

} // namespace

namespace {

// The k-th employee the cash-in's list shows.
int32_t ListIndexOf(int32_t employee) {
    // The index comes from the same candidate list the screen builds, so the tap follows the
    // employee if the sample data changes order.
    CEmployeeListScreen list(GetResText(780));
    int32_t candidates[200];
    const int32_t n = list.BuildCandidates(candidates);
    for (int32_t k = 0; k < n; ++k)
        if (candidates[k] == employee)
            return k;
    return -1;
}
std::string TapEmployee(int32_t k) {
    // The list is a grid of three columns and eight rows. A cell is (236 - 3) / 3, about 77.7,
    // wide and (288 - 15) / 8 = 34.125 high.
    return TapCell(k, 3, 15, (236.0f - 3.0f) / 3.0f, (288.0f - 15.0f) / 8.0f);
}
// The roll, counted as a typed amount.
std::string CountRoll(const std::string& amount) {
    // Row 8 takes an amount instead of a number of pieces, which lets a test reach any total to
    // the cent with one entry.
    return Tap(120, cashcount::RowTop(8) + 7) + "type " + amount + "\n" + kOk;
}

TEST_F(CashDrawers, CashInBalancesToTheCentAndRunsTheAutomaticPaidOut) {
    PutSummary(kSampleCashier, 100.0, 250.0, 0.0);
    // The waiter has no start amount and no deposits, so exactly 85.40 is due.
    PutSummary(kSampleWaiter, 0.0, 85.40, 0.0);
    g_deliverySettings.GetData()[66] = 1;
    // The control line gives the waiter a deposit. Without one the cash-in first asks a question,
    // as the refusal test shows, and this script would be out of step.
    StartServer("deposit " + std::to_string(kSampleWaiter) + "\n", LocalTime(2026, 12, 15, 12, 0));
    const std::string waiter = TapEmployee(ListIndexOf(kSampleWaiter));
    // One cent too little and one cent too much are both refused and the count goes on. Each new
    // amount replaces the last, so 85.40 balances on the third try and only that save is sent.
    Run(&CEmployeeTable::CashInDeposit, waiter + CountRoll("85.39") + kSave + kOk +
                                            CountRoll("85.41") + kSave + kOk + CountRoll("85.40") +
                                            kReference + "type [CUTTER]\n" + kOk +
                                            "shot count_cashin\n" + kSave + kNo);
    // The delivery settings are not saved by the fixture, so the byte is reset here, before any
    // assertion can end the test early.
    g_deliverySettings.GetData()[66] = 0;
    ExpectShotIn("manager", "count_cashin");
    const std::string outOfBalance = "The deposit is\rout of balance";
    EXPECT_EQ(RecordingButton::Texts(), (std::vector<std::string>{outOfBalance, outOfBalance}));
    const std::vector<std::string> notes = NotesOf("PRISEDEPOT");
    ASSERT_EQ(notes.size(), 1u);
    // The match is a prefix that stops inside the name, so only the two employees, the reference
    // and the first name are fixed.
    EXPECT_EQ(notes[0].rfind("a " + std::to_string(kSampleCashier) + " b " +
                                std::to_string(kSampleWaiter) + " ref '[CUTTER]' name 'Marie",
                            0), 0u) << notes[0];
    EXPECT_EQ(NotesOf("GETAUTOENTR"),
              std::vector<std::string>{"kind 1 supplier " + std::to_string(kSampleWaiterSupplier)});
    // The paid-out of 10.00 + 1.50 + 0.75 from cash for the supplier.
    const std::vector<std::string> paidOut = NotesOf("TRANSFERPAYMENT");
    // The supplier's three amounts go out as a single transfer of their sum, not as one transfer
    // each.
    ASSERT_EQ(paidOut.size(), 1u);
    EXPECT_NE(paidOut[0].find("from 0 to 38 amount 12.25"), std::string::npos) << paidOut[0];
    // The typed reference prints as text, never as the cutter.
    EXPECT_TRUE(MatchesStaffGolden(PrintedMarkup(), Golden("cash_in")));
    EXPECT_EQ(PrintedMarkup().find("Ref:[CUTTER]"), std::string::npos);
}

TEST_F(CashDrawers, CashInRefusals) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // The cashier picks herself from the list and is refused; the ENTER closes the message.
    Run(&CEmployeeTable::CashInDeposit, TapEmployee(ListIndexOf(kSampleCashier)) + kOk);
    EXPECT_EQ(RecordingButton::Texts(), std::vector<std::string>{"You can't\rcash-in yourself"});
    RecordingButton::Texts().clear();
    // Without a deposit the question comes; NO ends before any summary.
    Run(&CEmployeeTable::CashInDeposit, TapEmployee(ListIndexOf(kSampleWaiter)) + kNo);
    // No summary request may exist after either run, so this covers the self cash-in as well as
    // the declined question.
    EXPECT_TRUE(NotesOf("VOIRDEPOT").empty());
}

TEST_F(CashDrawers, DepositIsMadeEditedAndVoided) {
    PutSummary(kSampleCashier, 100.0, 250.0, 0.0);
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // Nothing counted: no Save; then 40.00 made as deposit 1.
    RunDeposit(0, kSave + Count(7, 2) + "shot deposit_new\n" + kSave + kYes + kNo);
    // This shot is not compared with a stored image, so its file is removed from the shots folder.
    std::remove((shots_ + "/deposit_new.png").c_str());
    std::vector<std::string> notes = NotesOf("PRISEDEPOT");
    ASSERT_EQ(notes.size(), 1u);
    // In a deposit of one's own, a and b are the same employee, whereas a close sends -1 for b.
    EXPECT_EQ(notes[0].rfind("a " + std::to_string(kSampleCashier) + " b " +
                                std::to_string(kSampleCashier) + " ref '' name 'Sophie Morel'",
                            0), 0u) << notes[0];
    EXPECT_TRUE(MatchesStaffGolden(PrintedMarkup(), Golden("deposit_made")));

    // Deposit 1 voided: NO first (the void is forgotten), then YES.
    RunDeposit(1, "type 1\n" + kOk + "shot deposit_edit\n" + kVoid + kNo + kVoid + kYes + kNo);
    ExpectShotIn("manager", "deposit_edit");
    notes = NotesOf("PUTDEPOSIT");
    // Void was pressed twice, but only the confirmed one reaches the server, so exactly one note
    // is expected.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("status 2 position " + std::to_string(kSampleCashier)), std::string::npos) << notes[0];
    // A voided deposit keeps its amounts: two twenties are still sent as 40.000, and status 2
    // alone marks the void.
    EXPECT_NE(notes[0].find("number 1 amounts 0.000 0.000 0.000 0.000 0.000 0.000 0.000 40.000"),
              std::string::npos);
    EXPECT_TRUE(MatchesStaffGolden(PrintedMarkup(), Golden("deposit_void")));
}

TEST_F(CashDrawers, EditedDepositKeepsTheBytesAsReceived) {
    PutSummary(kSampleCashier, 100.0, 250.0, 0.0);
    // Every byte first gets i % 7 + 1, a value from 1 to 7 and never zero, so a byte that is lost,
    // cleared or shifted shows up. The known fields are written afterwards, since the fill would
    // overwrite them.
    DepositRecord stored;
    for (int32_t i = 0; i < DepositRecord::kSize; ++i)
        stored.Bytes()[i] = static_cast<uint8_t>(i % 7 + 1);
    stored.SetReference("Banque");
    stored.SetNumber(9);
    // The pattern would read as nonsense amounts, so all denominations are cleared before 60.00 is
    // put in the 20.00 row.
    for (int32_t i = 0; i < DepositRecord::kDenominations; ++i)
        stored.SetAmount(i, 0);
    stored.SetAmount(7, 60.0);
    stored.SetStatus(0);
    stored.SetInt16(DepositRecord::kPosition, static_cast<int16_t>(kSampleCashier));
    // The stored reply is two leading bytes, 1 and 0, followed by the record.
    std::string fixture(2, '\0');
    fixture[0] = 1;
    fixture += std::string(reinterpret_cast<const char*>(stored.Bytes()), DepositRecord::kSize);
    m_share.WriteFile("testserver/GETDEPOSIT.bin", fixture);
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // The 9 matches the number stored in the record, and the recount changes three twenties to
    // two.
    RunDeposit(1, "type 9\n" + kOk + Count(7, 2) + kSave + kYes + kNo);
    const std::vector<std::string> notes = NotesOf("PUTDEPOSIT");
    ASSERT_EQ(notes.size(), 1u);
    // Builds the expected text for byte 199 to the end of the record from the same formula. 199 %
    // 7 + 1 is 4, so the text begins " 199=4".
    std::string tail;
    for (int32_t i = 199; i < DepositRecord::kSize; ++i)
        tail += " " + std::to_string(i) + "=" + std::to_string(i % 7 + 1);
    EXPECT_NE(notes[0].find("ref 'Banque' name 'Sophie Morel' number 9"), std::string::npos)
        << notes[0];
    EXPECT_NE(notes[0].find("byte178 " + std::to_string(178 % 7 + 1) + " tail" + tail),
              std::string::npos)
        << notes[0];
}

TEST_F(CashDrawers, EditRefusals) {
    struct Case {
        const char* control;
        const char* script;
    };
    PutSummary(kSampleCashier, 100.0, 250.0, 0.0);
    // The first case is refused when the deposit is fetched, the second only when the edited one
    // is sent back. The second needs a deposit to edit, so its script is empty and is built in the
    // loop.
    const Case cases[] = {{"deposit-status 0\n", "type 1\nkey ENTER\nkey ENTER\n"},
                          {"putdeposit-reply 0\n", ""}};
    for (const Case& c : cases) {
        StartServer(c.control, LocalTime(2026, 12, 15, 12, 0));
        RecordingButton::Texts().clear();
        std::string script = c.script;
        if (script.empty()) {
            // A deposit of her own, then its edit refused by the server.
            RunDeposit(0, Count(7, 1) + kSave + kYes + kNo);
            script = "type 1\n" + kOk + kSave + kYes + kOk;
        }
        RunDeposit(1, script);
        // Only the last message counts, because the steps leading up to the refusal may have
        // recorded others.
        EXPECT_EQ(RecordingButton::Texts().back(), "Not available");
        m_server.Stop();
    }
}

TEST_F(CashDrawers, FinalDepositAsksTheDepartmentAndSendsNothing) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // Three twenties are counted, 60.00 in all. The final deposit asks for its department and
    // prints, but no PRISEDEPOT follows.
    RunDeposit(2, Count(7, 3) + "shot deposit_final\n" + kSave + kYes + kNo);
    ExpectShotIn("manager", "deposit_final");
    EXPECT_EQ(NotesOf("DEPARTEMENTDEPOT"), std::vector<std::string>{"employee " + std::to_string(kSampleCashier) + " department 0"});
    EXPECT_TRUE(NotesOf("PRISEDEPOT").empty());
    EXPECT_TRUE(MatchesStaffGolden(PrintedMarkup(), Golden("deposit_final")));
}

TEST_F(CashDrawers, DepositsReportPrintsTheListAndClosesTheBatch) {
    // Five deposits; the second's texts fill their fields without a zero
    // byte, the third's reference is markup.
    DepositListReply list;
    // The sum is 112.845, printed as $112.85, so the half cent of the first amount and the
    // negative last one both affect the total line.
    const double amounts[] = {12.345, 20.0, 0.10, 85.40, -5.0};
    for (int32_t i = 0; i < 5; ++i) {
        // Entries lie one after another in the reply and are filled by offset. Numbers run from
        // 101 to 105 and times from 9:00 to 9:40 in steps of ten minutes.
        uint8_t* entry = list.Bytes() + i * DepositListEntry::kSize;
        const int32_t number = 101 + i;
        const int32_t time = LocalTime(2026, 12, 15, 9, 10 * i);
        std::memcpy(entry + DepositListEntry::kNumber, &number, 4);
        std::memcpy(entry + DepositListEntry::kTime, &time, 4);
        std::memcpy(entry + DepositListEntry::kAmount, &amounts[i], 8);
        std::strcpy(reinterpret_cast<char*>(entry), i == 2 ? "[CUTTER]" : "Banque");
        std::strcpy(reinterpret_cast<char*>(entry) + 25, "Marie Blanc");
    }
    // The 50 bytes cover the reference at 0 and the name at 25, including their end zeros. This
    // must come after the loop, whose string copies would put the zeros back.
    std::memset(list.Bytes() + DepositListEntry::kSize, 'R', 50);
    m_share.WriteFile(
        "testserver/RAPPORTDEPOT.bin",
        std::string(reinterpret_cast<const char*>(list.Bytes()), DepositListReply::kCount + 4));
    struct Case {
        int32_t packed;
        const char* golden;
        const char* expected; // a line the printout must hold
    };
    // The server's count is a packed number: 1200005 yields the five deposits above, and 300 is
    // held to 199 on the printout.
    const Case cases[] = {{1200005, "report_5", "[ST]TOTAL: $112.85[/ST]"},
                          {0, "report_empty", "[ST]TOTAL: $0.00[/ST]"},
                          {300, "", "[ST]Number of deposits: 199[/ST]"}};
    for (const Case& c : cases) {
        StartServer("list-count " + std::to_string(c.packed) + "\n",
                    LocalTime(2026, 12, 15, 12, 0));
        const size_t closed = NotesOf("CLOSERAPPORTDEPOT").size();
        // The answers are YES to print, NO to another copy and YES to closing the batch. The last
        // run below differs only in the third answer.
        Script(kYes + kNo + kYes);
        RunCall([] { return g_employeeTable.PrintDepositsReport(CEmployeeTable::kCurrent); });
        const std::string markup = PrintedMarkup();
        if (c.golden[0] != 0) {
            EXPECT_TRUE(MatchesStaffGolden(markup, Golden(c.golden)));
        }
        EXPECT_NE(markup.find(c.expected), std::string::npos) << c.packed;
        EXPECT_EQ(markup.find("Ref: [CUTTER]"), std::string::npos);
        // Exactly one more close than before the run is expected, even for the empty list.
        EXPECT_EQ(NotesOf("CLOSERAPPORTDEPOT").size(), closed + 1);
        m_server.Stop();
    }
    // Declining the close leaves the batch open.
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    const size_t closed = NotesOf("CLOSERAPPORTDEPOT").size();
    Script(kYes + kNo + kNo);
    RunCall([] { return g_employeeTable.PrintDepositsReport(CEmployeeTable::kCurrent); });
    EXPECT_EQ(NotesOf("CLOSERAPPORTDEPOT").size(), closed);
}

TEST_F(CashDrawers, EmployeeDepositTransfersAndPrintsTheReceipt) {
    struct Case {
        int32_t depositor;
        int32_t taker;
        bool takerRight;
        size_t transfers;
        const char* golden;
    };
    // Two transfers happen only when the taker has the right and is not the depositor; lacking
    // either leaves one. A trainee's deposit transfers nothing but still prints its receipt.
    const Case cases[] = {
        {kSampleWaiter, kSampleCashier, true, 2, "employee_deposit"},
        {kSampleWaiter, kSampleCashier, false, 1, ""},
        {kSampleWaiter, kSampleWaiter, true, 1, ""},
        {kSampleTrainee, kSampleCashier, true, 0, "employee_deposit_trainee"},
    };
    for (const Case& c : cases) {
        // The taker is the current employee, while the depositor is passed to the function, so the
        // two roles can be set apart.
        g_employeeTable.SetCurrent(c.taker);
        auto& profile = g_employeeTable.GetProfileTable().At(
            g_employeeTable.GetEmployee(c.taker).GetUInt8(EmployeeRecord::kProfileNumber));
        // The profile lives in the shared table and may serve several employees, so its byte is
        // kept and put back right after the call, before the checks.
        const uint8_t saved = profile.GetUInt8(148);
        // Only bit 0x40 is switched, so the other rights in the byte stay as the sample defines
        // them.
        profile.SetUInt8(148, c.takerRight ? (saved | 0x40) : (saved & ~0x40));
        StartServer("", LocalTime(2026, 12, 15, 12, 0));
        const size_t before = NotesOf("TRANSFERPAYMENT").size();
        const bool shoot = c.golden == std::string("employee_deposit");
        // The shot sits between typing and ENTER, so it catches the amount while the entry is
        // still open.
        Script("type 100.00\n" + std::string(shoot ? "shot employee_deposit\n" : "") + kOk + kYes);
        const int32_t depositor = c.depositor;
        RunCall([depositor] { return g_employeeTable.RunEmployeeDeposit(depositor); });
        profile.SetUInt8(148, saved);
        if (shoot)
            ExpectShotIn("manager", "employee_deposit");
        EXPECT_EQ(NotesOf("TRANSFERPAYMENT").size(), before + c.transfers)
            << c.depositor << " " << c.taker;
        if (c.golden[0] != 0) {
            EXPECT_TRUE(MatchesStaffGolden(PrintedMarkup(), Golden(c.golden)));
        }
        m_server.Stop();
    }
}

} // namespace
