// The cash drawers and deposits against the test server on loopback: what
// each function sends, what it refuses, the count screens and the
// printouts as markup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "billing/PaymentModeTable.h"
#include "data/Settings.h"
#include "manager/CashCount.h"
#include "manager/DrawerRecords.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleReference.h"
#include "staff/EmployeeListScreen.h"
#include "staff/StaffScreensTestSupport.h"

namespace {

const std::string kOk = "key ENTER\n";
const std::string kSave = Tap(148, 302);
const std::string kExitCount = Tap(206, 302);
const std::string kReference = Tap(60, 302);
const std::string kVoid = Tap(32, 45);
const std::string kNegative = Tap(185, 107); // the first extra button of a keypad

// Counts n of the k-th shown denomination row.
std::string Count(int32_t row, int32_t n) {
    return Tap(120, cashcount::RowTop(row) + 7) + "type " + std::to_string(n) + "\n" + kOk;
}
// The rows of the sample: 0.05 0.10 0.25 1.00 2.00 5.00 10.00 20.00 roll cheque.
const std::string kCount120_35 = Count(7, 5) + Count(6, 2) + Count(0, 7);
const std::string kCount148_50 = Count(7, 7) + Count(5, 1) + Count(4, 1) + Count(3, 1) + Count(2, 2);

std::string Golden(const std::string& name) {
    return "../manager/" + name;
}

class CashDrawers : public StaffScreensTest {
protected:
    void SetUp() override {
        StaffScreensTest::SetUp();
        m_settings.assign(g_settings.GetData(), g_settings.GetData() + CSettings::kSize);
        BuildSampleSettings(g_settings);
        m_modes.resize(sizeof(PaymentModeRecord) * CPaymentModeTable::kModes);
        std::memcpy(m_modes.data(), &g_paymentModes.Record(0), m_modes.size());
        BuildSamplePaymentModes(g_paymentModes);
        // The modes the start and the close print their differences under.
        g_paymentModes.Record(30).SetText(PaymentModeRecord::kName, PaymentModeRecord::kNameSize,
                                          "Ecart ouverture");
        g_paymentModes.Record(31).SetText(PaymentModeRecord::kName, PaymentModeRecord::kNameSize,
                                          "Ecart [CUTTER]");
        g_employeeTable.SetCurrent(kSampleCashier);
        m_share.MakeFolder("testserver");
    }
    void TearDown() override {
        std::memcpy(g_settings.GetData(), m_settings.data(), m_settings.size());
        std::memcpy(&g_paymentModes.Record(0), m_modes.data(), m_modes.size());
        StaffScreensTest::TearDown();
    }
    int32_t Run(int32_t (CEmployeeTable::*function)(int32_t), const std::string& script) {
        Script(script);
        return RunCall([function] { return (g_employeeTable.*function)(CEmployeeTable::kCurrent); });
    }
    int32_t RunDeposit(int32_t mode, const std::string& script) {
        Script(script);
        return RunCall([mode] { return g_employeeTable.MakeDeposit(CEmployeeTable::kCurrent, mode); });
    }
    // A summary fixture for the employee: open drawer 1 with these amounts.
    void PutSummary(int32_t employee, double start, double cash, double deposits,
                    bool inactive = false) {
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
    Run(&CEmployeeTable::StartCashDrawer,
        "type 1\n" + kOk + kCount120_35 + "shot count_start\n" + kSave + kYes + kNo);
    ExpectShotIn("manager", "count_start");
    EXPECT_EQ(NotesOf("GETDRAWER"), std::vector<std::string>{"drawer 1 employee 3 status 0"});
    EXPECT_EQ(NotesOf("SETDRAWER"), std::vector<std::string>{"drawer 1 employee 3 amount 120.350"});
    EXPECT_TRUE(MatchesStaffGolden(PrintedMarkup(), Golden("drawer_start")));
    // The access block now shows her drawer open.
    EXPECT_TRUE(g_employeeTable.IsDrawerOpen(kSampleCashier));
    EXPECT_EQ(SpooledRecords(), 2); // the drawer's opening and the printout
}

TEST_F(CashDrawers, StartAnotherCopyIsSpooledAgain) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    Run(&CEmployeeTable::StartCashDrawer, "type 2\n" + kOk + Count(7, 1) + kSave + kYes + kYes + kNo);
    // The drawer's opening, then the printout twice.
    EXPECT_EQ(SpooledRecords(), 3);
}

TEST_F(CashDrawers, StartRefusals) {
    struct Case {
        const char* control;
        const char* typed;
        const char* message; // "" = none
        const char* sent;    // the GETDRAWER note, "" = none
    };
    const Case cases[] = {
        {"", "256", "Minimum", ""},
        {"drawer-status -1\n", "4", "You already opened\rdrawer#0", "drawer 4 employee 3 status -1"},
        {"drawer-status -4\n", "4", "You already opened\rdrawer#3", "drawer 4 employee 3 status -4"},
        {"drawer-status 2\n", "4", "This drawer is owned by Marie",
         "drawer 4 employee 3 status 2"},
        // A status beyond the employee table names nobody.
        {"drawer-status 251\n", "4", "This drawer is owned by ", "drawer 4 employee 3 status 251"},
    };
    for (const Case& c : cases) {
        StartServer(c.control, LocalTime(2026, 12, 15, 12, 0));
        const size_t before = NotesOf("GETDRAWER").size();
        RecordingButton::Texts().clear();
        Run(&CEmployeeTable::StartCashDrawer, std::string("type ") + c.typed + "\n" + kOk + kOk);
        ASSERT_EQ(RecordingButton::Texts().size(), 1u) << c.typed << c.control;
        EXPECT_EQ(RecordingButton::Texts()[0].rfind(c.message, 0), 0u)
            << RecordingButton::Texts()[0];
        const std::vector<std::string> notes = NotesOf("GETDRAWER");
        if (c.sent[0] == 0)
            EXPECT_EQ(notes.size(), before);
        else
            EXPECT_EQ(notes.back(), c.sent);
        EXPECT_TRUE(NotesOf("SETDRAWER").empty());
        m_server.Stop();
    }
}

TEST_F(CashDrawers, StartEmptyEntryIsDrawerZeroAndExitSendsNothing) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    Run(&CEmployeeTable::StartCashDrawer, kOk + Count(7, 1) + kExitCount);
    EXPECT_EQ(NotesOf("GETDRAWER"), std::vector<std::string>{"drawer 0 employee 3 status 0"});
    EXPECT_TRUE(NotesOf("SETDRAWER").empty());
}

TEST_F(CashDrawers, CloseSendsTheCountAndItsDifference) {
    PutSummary(kSampleCashier, 100.0, 250.0, 200.0);
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    Run(&CEmployeeTable::CloseCashDrawer,
        kYes + kCount148_50 + "shot count_close\n" + kSave + kYes + kNo);
    ExpectShotIn("manager", "count_close");
    const std::vector<std::string> notes = NotesOf("PRISEDEPOT");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("a 3 b -1 ref '' name 'Sophie Morel' number 0 amounts 0.000 0.000 "
                            "0.500 1.000 2.000 5.000 0.000 140.000"),
              std::string::npos)
        << notes[0];
    EXPECT_NE(notes[0].find("station 0 counted 148.500 difference -1.500 status 0 position 3"),
              std::string::npos)
        << notes[0];
    EXPECT_TRUE(MatchesStaffGolden(PrintedMarkup(), Golden("drawer_close")));
}

TEST_F(CashDrawers, BlindCloseHidesTheReckoningButPrintsIt) {
    PutSummary(kSampleCashier, 100.0, 250.0, 200.0);
    g_settings.GetData()[574] |= 0x02;
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    Run(&CEmployeeTable::CloseCashDrawer,
        kYes + kCount148_50 + "shot count_close_blind\n" + kSave + kYes + kNo);
    ExpectShotIn("manager", "count_close_blind");
    const std::vector<std::string> notes = NotesOf("PRISEDEPOT");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("difference -1.500"), std::string::npos);
    EXPECT_TRUE(MatchesStaffGolden(PrintedMarkup(), Golden("drawer_close")));
}

TEST_F(CashDrawers, CloseRefusals) {
    struct Case {
        const char* control;
        bool summary;
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"working 3\n", true, "key ENTER\n", "You must close\ryour sales shift before"},
        {"", false, "key ENTER\nkey ENTER\n", "You should open a drawer"},
        {"", true, "key ESC\n", ""},
    };
    for (const Case& c : cases) {
        if (c.summary)
            PutSummary(kSampleCashier, 100.0, 250.0, 200.0);
        else
            std::remove(m_share.Join("testserver/VOIRDEPOT-3.bin").c_str());
        StartServer(c.control, LocalTime(2026, 12, 15, 12, 0));
        RecordingButton::Texts().clear();
        Run(&CEmployeeTable::CloseCashDrawer, c.script);
        if (c.message[0] != 0)
            EXPECT_EQ(RecordingButton::Texts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(NotesOf("PRISEDEPOT").empty());
        m_server.Stop();
    }
}

} // namespace
