// The time clock screen against the test server on loopback: the opening
// sequence (busy, closed, full, the punch-out question, the quick punch),
// punching in and out with the card's bytes coming back unchanged, the
// arrows, a manager's edit, breaks, messages, the open-tables refusal, a
// save that cannot be sent, and the attendance reports' requests. Europe/
// Paris, the sample staff and settings, the sample day of 15 December 2026.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TimeClockTestSupport.h"
#include "staff/TimeClockReports.h"

namespace {

int32_t At(int32_t hour, int32_t minute, int32_t second = 0) {
    return LocalTime(2026, 12, 15, hour, minute, second);
}

std::string Tap(int x, int y) {
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The centre of entry i of a choice list of 2 columns and 10 rows.
std::string TapEntry(int i) {
    return Tap(3 + static_cast<int>((i / 10 + 0.5f) * 233.0f / 2),
               15 + static_cast<int>((i % 10 + 0.5f) * 273.0f / 10));
}

// The places of the screen.
std::string TapJob(int j) {
    const int rows[] = {31, 60, 88, 117, 145, 174};
    return Tap(41, (rows[j] + rows[j + 1]) / 2);
}
std::string TapCell(int row, int column) {
    const int edges[] = {80, 107, 159, 186, 236};
    return Tap((edges[column] + edges[column + 1]) / 2, 3 + static_cast<int>((row + 0.5f) * 17.1f));
}
const std::string kTapRemove = Tap(32, 273);
const std::string kTapEdit = Tap(148, 273);
const std::string kTapMessages = Tap(32, 302);
const std::string kTapBreak = Tap(90, 302);
const std::string kTapAccept = Tap(148, 302);
const std::string kTapExit = Tap(206, 302);
// Exit of the messages list and of the open tables list the time clock opens.
const std::string kTapListExit = Tap(197, 302);
const std::string kTapDayUp = Tap(61, 188);
const std::string kTapMinuteUp = Tap(206, 188);
const std::string kYes = "key ENTER\n";
const std::string kNo = "key ESC\n";

class TimeClockScreen : public TimeClockTest {
protected:
    // Runs the time clock of the employee with the script.
    int32_t Run(int32_t employee, const std::string& script) {
        Script(script);
        return RunCall([&] { return g_timeClockConfig.RunTimeClock(employee); });
    }

    // Leaves the card the server serves for the employee.
    void PutCard(int32_t employee, const CTimeCard& card) {
        std::string bytes(CTimeCard::kCardSize + CTimeCard::kScheduleSize, '\0');
        card.GetCardBytes(reinterpret_cast<uint8_t*>(bytes.data()));
        card.GetScheduleBytes(reinterpret_cast<uint8_t*>(bytes.data()) + CTimeCard::kCardSize);
        bytes.append(reinterpret_cast<const char*>(card.GetBreakTypes()),
                     CTimeCard::kBreakTypesSize);
        m_share.WriteFile("testserver/HORODATEUR-" + std::to_string(employee) + ".bin", bytes);
    }

    // The sample card of the waiter with record 3 open since 09:00.
    std::unique_ptr<CTimeCard> OpenShift() {
        auto card = std::make_unique<CTimeCard>();
        BuildSampleTimeCard(kSampleWaiter, *card);
        card->Record(3).SetPunchIn(At(9, 0));
        card->Record(3).SetActualPunchIn(At(8, 58, 12));
        return card;
    }

    // The card the server holds now, loaded as the terminal loads it.
    std::unique_ptr<CTimeCard> ServerCard(int32_t employee) {
        auto card = std::make_unique<CTimeCard>();
        EXPECT_EQ(card->Load(employee), 1);
        g_timeClockConfig.ReleaseTimeCard(employee);
        return card;
    }

    // "mode note" of the time card requests in the log, once there are count
    // lines.
    std::vector<std::string> CardRequests(size_t count) const {
        std::vector<std::string> out;
        for (const std::string& line : WaitLog(count))
            if (JsonField(line, "keyword") == CTimeCard::kKeyword)
                out.push_back(JsonField(line, "a") + " " + JsonField(line, "note"));
        return out;
    }
    // The number of log lines once the marker request is in.
    size_t LogWithMarker() {
        Marker();
        return WaitUntilMarker().size();
    }
    std::vector<std::string> Keywords() {
        std::vector<std::string> out;
        for (const std::string& line : WaitLog(LogWithMarker()))
            out.push_back(JsonField(line, "keyword"));
        return out;
    }
    std::vector<std::string> CardRequests() { return CardRequests(LogWithMarker()); }
};

TEST_F(TimeClockScreen, PunchInWithAChosenJobComesBackUnchanged) {
    g_timeClockConfig.GetData()[TimeClockConfigRecord::kJobAtPunchIn] = 1;
    g_timeClockConfig.GetData()[TimeClockConfigRecord::kInventoryAfterPunch] = 1;
    StartServer("", At(8, 52));
    // No Accept until a job is chosen: the touch where it would be does
    // nothing. Then the bar, Accept and the first reason (the punch moved
    // from 08:52 to 08:45).
    const std::string script =
        "shot clock_punch_in_jobs\n" + kTapAccept + TapJob(1) + kTapAccept + TapEntry(0);
    EXPECT_EQ(Run(kSampleWaiter, script), 1);
    ExpectShotIn("staff", "clock_punch_in_jobs");

    const std::vector<std::string> requests = CardRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "0 load 0");
    char saved[300];
    std::snprintf(saved, sizeof saved,
                  "1 save 0; record 3 in %d out 0 actual %d 0 reasons 1 0 job 1 flags 0 editor 0 "
                  "breaks",
                  At(8, 45), At(8, 52));
    EXPECT_EQ(requests[1], saved);
    // The punch receipt, then the inventory sheet of the waiter's location.
    EXPECT_EQ(SpooledRecords(), 2);
    EXPECT_NE(m_share.ReadFile("file93.dat").find("[ST]Punch-in:[/ST]15/12/26  8:45"),
              std::string::npos);
    EXPECT_NE(PrintedMarkup().find("[ST]Location#1[/ST][CR][LF]"), std::string::npos);

    // Every byte the terminal does not interpret came back as it was.
    auto expected = std::make_unique<CTimeCard>();
    BuildSampleTimeCard(kSampleWaiter, *expected);
    TimeCardRecord& r = expected->Record(3);
    r.SetInt32(TimeCardRecord::kActualPunchIn, At(8, 52));
    r.SetInt32(TimeCardRecord::kPunchIn, At(8, 45));
    r.SetInt8(TimeCardRecord::kJobSlot, 1);
    r.SetInt8(TimeCardRecord::kPunchInReason, 1);
    auto back = ServerCard(kSampleWaiter);
    std::string expectedBytes(CTimeCard::kCardSize, '\0');
    std::string backBytes(CTimeCard::kCardSize, '\0');
    expected->GetCardBytes(reinterpret_cast<uint8_t*>(expectedBytes.data()));
    back->GetCardBytes(reinterpret_cast<uint8_t*>(backBytes.data()));
    EXPECT_EQ(backBytes, expectedBytes);
    expected->GetScheduleBytes(reinterpret_cast<uint8_t*>(expectedBytes.data()));
    back->GetScheduleBytes(reinterpret_cast<uint8_t*>(backBytes.data()));
    EXPECT_EQ(backBytes.substr(0, CTimeCard::kScheduleSize),
              expectedBytes.substr(0, CTimeCard::kScheduleSize));

    // The second run punches out at 17:06 after the question; with the
    // punch-out window of 10 minutes and no rounding it snaps to 17:00.
    g_timeClockConfig.GetData()[TimeClockConfigRecord::kRoundingRule] = 0;
    g_timeClockConfig.GetData()[TimeClockConfigRecord::kPunchOutSnapWindow] = 10;
    WriteControl("server-time " + std::to_string(At(17, 6)) + "\n");
    SetNow(At(17, 6));
    EXPECT_EQ(Run(kSampleWaiter, kYes + kTapAccept + kYes), 1);
    back = ServerCard(kSampleWaiter);
    EXPECT_EQ(back->Record(3).GetPunchIn(), At(8, 45));
    EXPECT_EQ(back->Record(3).GetPunchOut(), At(17, 0));
    EXPECT_EQ(back->Record(3).GetActualPunchOut(), At(17, 6));
    EXPECT_EQ(SpooledRecords(), 4);
}

TEST_F(TimeClockScreen, OneJobIsChosenInAdvance) {
    g_timeClockConfig.GetData()[TimeClockConfigRecord::kJobAtPunchIn] = 1;
    g_employeeTable.SetCurrent(kSampleManager);
    StartServer("", At(8, 52));
    EXPECT_EQ(Run(kSampleManager, "shot clock_punch_in_one_job\n" + kTapExit), 0);
    ExpectShotIn("staff", "clock_punch_in_one_job");
    const std::string manager = std::to_string(kSampleManager);
    const std::vector<std::string> expected = {"0 load " + manager, "2 release " + manager};
    EXPECT_EQ(CardRequests(), expected);
}

TEST_F(TimeClockScreen, PunchOutAsksFirstAndShowsTheRunningBreak) {
    auto card = OpenShift();
    TimeCardBreak lunch;
    lunch.SetStart(At(12, 30));
    lunch.SetType(1);
    lunch.SetMinutes(30);
    card->Record(3).SetBreak(0, lunch);
    PutCard(kSampleWaiter, *card);
    StartServer("", At(12, 40));
    // NO to the question releases the card.
    EXPECT_EQ(Run(kSampleWaiter, kNo), 0);
    // YES shows the punch-out with its running break, which can be ended.
    EXPECT_EQ(Run(kSampleWaiter, kYes + "shot clock_punch_out_break_running\n" + kTapBreak + kYes),
              0);
    ExpectShotIn("staff", "clock_punch_out_break_running");
    const std::vector<std::string> requests = CardRequests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1], "2 release 0");
    char saved[300];
    std::snprintf(saved, sizeof saved,
                  "1 save 0; record 3 in %d out 0 actual %d 0 reasons 0 0 job 0 flags 0 editor 0 "
                  "breaks %d/1/10",
                  At(9, 0), At(8, 58, 12), At(12, 30));
    EXPECT_EQ(requests[3], saved);
}

TEST_F(TimeClockScreen, BreakIsAnnouncedAndPrinted) {
    PutCard(kSampleWaiter, *OpenShift());
    StartServer("", At(14, 0));
    // "Pause cafe", the first break type, from now.
    EXPECT_EQ(Run(kSampleWaiter, kYes + kTapBreak + TapEntry(0) + kYes), 0);
    auto back = ServerCard(kSampleWaiter);
    const TimeCardBreak b = back->Record(3).GetBreak(0);
    EXPECT_EQ(b.GetStart(), At(14, 0));
    EXPECT_EQ(b.GetType(), 0);
    EXPECT_EQ(b.GetMinutes(), 15);
    EXPECT_EQ(SpooledRecords(), 1);
    EXPECT_NE(PrintedMarkup().find("[ST]Break:Pause cafe[/ST]"), std::string::npos);
}

TEST_F(TimeClockScreen, ManagerSelectionOpensEditMode) {
    g_employeeTable.SetCurrent(kSampleManager);
    StartServer("", At(8, 52));
    // The punch-out of the last shift (row 9): Remove punch is offered.
    EXPECT_EQ(Run(kSampleWaiter,
                  TapCell(9, 3) + "shot clock_edit_mode_selection\n" + kTapRemove + kTapExit),
              0);
    ExpectShotIn("staff", "clock_edit_mode_selection");
    // Exit drops the removal.
    const std::vector<std::string> expected = {"0 load 0", "2 release 0"};
    EXPECT_EQ(CardRequests(), expected);
}

TEST_F(TimeClockScreen, EditByAnotherManagerStoresHimAsEditor) {
    StartServer("", At(8, 52));
    // The waiter touches the punch-out of 14 December: the manager (by his
    // number and password) grants it; 17:45, the third reason; Accept saves.
    const std::string script = TapCell(9, 3) + "type " + std::to_string(kSampleManager + 1) +
                               "\nkey ENTER\ntype " + kSampleManagerPassword + "\nkey ENTER\n" +
                               kTapEdit + "type 1745\nkey ENTER\n" + TapEntry(2) + kTapAccept;
    EXPECT_EQ(Run(kSampleWaiter, script), 0);
    auto back = ServerCard(kSampleWaiter);
    const TimeCardRecord& r = back->Record(2);
    EXPECT_EQ(r.GetPunchOut(), LocalTime(2026, 12, 14, 17, 45));
    EXPECT_EQ(r.GetActualPunchOut(), LocalTime(2026, 12, 14, 18, 1, 40));
    EXPECT_EQ(r.GetPunchOutReason(), 3);
    EXPECT_EQ(r.GetEditor(), kSampleManager + 1);
    EXPECT_FALSE(back->Record(3).HasPunchIn()); // no punch was made

    // Refused by the waiter himself (no manager comes): the cell is not
    // selected and the arrows refuse with "Not available".
    RecordingButton::Texts().clear();
    EXPECT_EQ(Run(kSampleWaiter, TapCell(9, 3) + kNo + kTapMinuteUp + kNo + kYes + kTapExit), 0);
    const std::vector<std::string> messages = {"Not available"};
    EXPECT_EQ(RecordingButton::Texts(), messages);
}

TEST_F(TimeClockScreen, ArrowsMoveByTheRoundingStep) {
    struct Case {
        std::string name;
        int32_t employee;
        int32_t rule;
        int32_t now;
        std::string arrow;
        int32_t recorded;
    };
    const Case cases[] = {
        {"rule 2: 15 minutes", kSampleManager, 2, At(10, 20), kTapMinuteUp, At(10, 30)},
        {"rule 0: one minute", kSampleTrainee, 0, At(10, 20), kTapMinuteUp, At(10, 21)},
        // 24 hours of seconds across the spring change: 13:00 the next day.
        {"a day over the spring change", kSampleBartender, 0, LocalTime(2026, 3, 28, 12, 0),
         kTapDayUp, LocalTime(2026, 3, 29, 13, 0)},
    };
    std::memset(g_timeClockConfig.GetData(), 0, CTimeClockConfig::kSize);
    g_timeClockConfig.GetData()[TimeClockConfigRecord::kAdjustAllowed] = 1;
    StartServer("", At(10, 20));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_timeClockConfig.GetData()[TimeClockConfigRecord::kRoundingRule] =
            static_cast<uint8_t>(c.rule);
        WriteControl("server-time " + std::to_string(c.now) + "\n");
        SetNow(c.now);
        EXPECT_EQ(Run(c.employee, c.arrow + kTapAccept), 1);
        EXPECT_EQ(ServerCard(c.employee)->Record(0).GetPunchIn(), c.recorded);
    }
}

TEST_F(TimeClockScreen, OpeningSequenceRefusals) {
    // A card in use elsewhere: 575 and no release.
    StartServer("timecard-busy 0\n", At(12, 0));
    EXPECT_EQ(Run(kSampleWaiter, kYes), 0);
    std::vector<std::string> expected = {"0 load 0 busy"};
    EXPECT_EQ(CardRequests(), expected);

    // Open from 22:00 to 06:00: closed at noon, released.
    int32_t opening = 22 * 3600;
    int32_t closing = 6 * 3600;
    std::memcpy(g_timeClockConfig.GetData() + TimeClockConfigRecord::kOpeningTime, &opening, 4);
    std::memcpy(g_timeClockConfig.GetData() + TimeClockConfigRecord::kClosingTime, &closing, 4);
    EXPECT_EQ(Run(kSampleCashier, "shot clock_closed\n" + kYes), 0);
    ExpectShotIn("staff", "clock_closed");
    opening = closing = 0;
    std::memcpy(g_timeClockConfig.GetData() + TimeClockConfigRecord::kOpeningTime, &opening, 4);
    std::memcpy(g_timeClockConfig.GetData() + TimeClockConfigRecord::kClosingTime, &closing, 4);

    // A full card: 577, released.
    auto full = std::make_unique<CTimeCard>();
    for (int32_t i = 0; i < CTimeCard::kRecordCount; ++i) {
        full->Record(i).SetPunchIn(At(9, 0) - (80 - i) * 86400);
        full->Record(i).SetPunchOut(At(17, 0) - (80 - i) * 86400);
    }
    PutCard(kSampleTrainee, *full);
    EXPECT_EQ(Run(kSampleTrainee, kYes), 0);

    const std::vector<std::string> messages = {
        "Time and attendance busy", "Time and attendance closed", "The time card is full"};
    EXPECT_EQ(RecordingButton::Texts(), messages);
    const std::string cashier = std::to_string(kSampleCashier);
    const std::string trainee = std::to_string(kSampleTrainee);
    expected = {"0 load 0 busy", "0 load " + cashier, "2 release " + cashier, "0 load " + trainee,
                "2 release " + trainee};
    EXPECT_EQ(CardRequests(), expected);
    // Out of range: nothing is asked.
    EXPECT_EQ(Run(200, ""), 0);
    EXPECT_EQ(Run(-1, ""), 0);
    EXPECT_EQ(CardRequests().size(), expected.size());
}

TEST_F(TimeClockScreen, QuickPunchAsksNothing) {
    g_timeClockConfig.GetData()[TimeClockConfigRecord::kQuickPunch] = 1;
    StartServer("", At(8, 52));
    EXPECT_EQ(Run(kSampleWaiter, ""), 1);
    SetNow(At(17, 8));
    WriteControl("server-time " + std::to_string(At(17, 8)) + "\n");
    EXPECT_EQ(Run(kSampleWaiter, ""), 1);
    auto back = ServerCard(kSampleWaiter);
    const TimeCardRecord& r = back->Record(3);
    EXPECT_EQ(r.GetPunchIn(), At(8, 45));
    EXPECT_EQ(r.GetActualPunchIn(), At(8, 52));
    EXPECT_EQ(r.GetPunchOut(), At(17, 15));
    EXPECT_EQ(r.GetActualPunchOut(), At(17, 8));
    EXPECT_EQ(r.GetPunchOutReason(), 0);
    EXPECT_TRUE(RecordingButton::Texts().empty());
    EXPECT_EQ(SpooledRecords(), 0);
}

TEST_F(TimeClockScreen, MessagesButtonShowsTheCount) {
    StartServer("email-count 2\n", At(8, 52));
    EXPECT_EQ(Run(kSampleWaiter, "shot clock_messages\n" + kTapMessages + kTapListExit + kTapExit),
              0);
    ExpectShotIn("staff", "clock_messages");
    EXPECT_TRUE(RecordingButton::Texts().empty());
    const std::vector<std::string> keywords = Keywords();
    int32_t checks = 0;
    for (const std::string& k : keywords)
        checks += k == "CHECKEMAIL" ? 1 : 0;
    EXPECT_EQ(checks, 2); // one before each pass
}

TEST_F(TimeClockScreen, OpenTablesRefuseThePunchOut) {
    g_employeeTable.GetProfileTable().At(kSampleProfileWaiter).SetUInt8(146, 0x01);
    PutCard(kSampleWaiter, *OpenShift());
    StartServer("has-tables " + std::to_string(kSampleWaiter) + "\n", At(17, 0));
    EXPECT_EQ(Run(kSampleWaiter, kYes + kTapAccept + kYes + kYes + kTapListExit + kTapExit), 0);
    const std::vector<std::string> messages = {"Error: There are\ropened tables"};
    EXPECT_EQ(RecordingButton::Texts(), messages);
    const std::vector<std::string> keywords = Keywords();
    EXPECT_NE(std::find(keywords.begin(), keywords.end(), "WHOHASTABLES"), keywords.end());
    const std::vector<std::string> expected = {"0 load 0", "2 release 0"};
    EXPECT_EQ(CardRequests(), expected);

    // Without open tables the punch-out is made.
    WriteControl("server-time " + std::to_string(At(17, 0)) + "\n");
    EXPECT_EQ(Run(kSampleWaiter, kYes + kTapAccept), 1);
    EXPECT_EQ(ServerCard(kSampleWaiter)->Record(3).GetPunchOut(), At(17, 0));
}

// The idle test of the link, made after 30 s without input, here opens a
// request and leaves it open, so that the next request cannot be opened.
void HoldTheLink() {
    if (g_serverLink != nullptr && g_serverLink->IsRequestOpen() == 0)
        g_serverLink->OpenRequest("TESTECHO", 0, 0);
}

TEST_F(TimeClockScreen, PunchThatCannotBeSavedIsNotDone) {
    StartServer("", At(9, 0));
    SetIdleLinkCheck(HoldTheLink);
    EXPECT_EQ(Run(kSampleWaiter, "wait 31000\n" + kTapAccept + kYes), 0);
    SetIdleLinkCheck(nullptr);
    const std::vector<std::string> messages = {"Transaction not done"};
    EXPECT_EQ(RecordingButton::Texts(), messages);
    EXPECT_EQ(SpooledRecords(), 0);
    // The held request ends as usual.
    int32_t size = 4;
    std::vector<uint8_t> field = Pattern(4);
    g_serverLink->SendBlock(&size, sizeof size);
    g_serverLink->SendBlock(field.data(), size);
    g_serverLink->ReceiveBlock(field.data(), size);
    EXPECT_EQ(g_serverLink->CloseRequest(), 1);
    const std::vector<std::string> expected = {"0 load 0"};
    EXPECT_EQ(CardRequests(), expected);
}

TEST_F(TimeClockScreen, PunchIsSavedWhenTheReceiptCannotPrint) {
    g_printJob.SetEnabled(0);
    StartServer("", At(9, 0));
    EXPECT_EQ(Run(kSampleWaiter, kTapAccept), 1);
    EXPECT_EQ(ServerCard(kSampleWaiter)->Record(3).GetPunchIn(), At(9, 0));
    EXPECT_EQ(SpooledRecords(), 0);
}

TEST_F(TimeClockScreen, AttendanceReportsThroughTheServer) {
    StartServer("", At(11, 20));
    // Only second slots flagged: empty, nothing printed.
    Script(kYes);
    RunCall([] {
        g_timeClockConfig.PrintDailyAbsents();
        g_timeClockConfig.PrintAbsentEmployees();
        g_timeClockConfig.PrintOnBreakEmployees();
        return 0;
    });
    EXPECT_EQ(SpooledRecords(), 2);
    EXPECT_NE(PrintedMarkup().find("[CENTER][ST]On break employees[/ST][/CENTER]"),
              std::string::npos);
    // A request that cannot be opened prints and shows nothing.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    g_timeClockConfig.PrintPresentEmployees();
    int32_t size = 4;
    std::vector<uint8_t> field = Pattern(4);
    g_serverLink->SendBlock(&size, sizeof size);
    g_serverLink->SendBlock(field.data(), size);
    g_serverLink->ReceiveBlock(field.data(), size);
    g_serverLink->CloseRequest();
    EXPECT_EQ(SpooledRecords(), 2);
    const std::vector<std::string> messages = {"Empty report"};
    EXPECT_EQ(RecordingButton::Texts(), messages);
    const std::vector<std::string> keywords = Keywords();
    const std::vector<std::string> expected = {"GETCEDULEPASPUNCHINJOUR", "GETCEDULEPASPUNCHIN",
                                               "GETPAUSEDEMPLOYEE", "TESTECHO", "TESTECHO"};
    EXPECT_EQ(keywords, expected);
}

} // namespace
