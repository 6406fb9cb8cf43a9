// The punch rules of the time clock's Accept (snapping, graces, limits,
// overlaps, the driver and open-table checks, reasons) and the edits and
// breaks of the screen, on a session of the waiter against the sample day's
// schedule of 09:00 to 17:00, Europe/Paris.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TimeClockTestSupport.h"
#include "delivery/DeliverySettings.h"

namespace {

int32_t At(int32_t hour, int32_t minute, int32_t second = 0) {
    return LocalTime(2026, 12, 15, hour, minute, second);
}

// The centre of entry i of a choice list of 2 columns and 10 rows.
std::string TapEntry(int i) {
    // Entries run down the first column before the second begins, so 12 is the third row of column
    // 1. The arithmetic covers entries 0 to 19.
    const int column = i / 10;
    const int row = i % 10;
    // Entry 2 gives 3 + 58 = 61 across and 15 + 68 = 83 down, the fractions cut off, and so the
    // script line "tap 61 83".
    const int x = 3 + static_cast<int>((column + 0.5f) * 233.0f / 2);
    const int y = 15 + static_cast<int>((row + 0.5f) * 273.0f / 10);
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

class PunchRules : public TimeClockTest {
protected:
    void SetUp() override {
        TimeClockTest::SetUp();
        // Runs after the base SetUp, so whatever settings that left are wiped and a test starts
        // with the options it sets itself.
        std::memset(g_timeClockConfig.GetData(), 0, CTimeClockConfig::kSize);
    }

    // A session of the waiter whose next punch is a punch-in into record 0,
    // or the punch-out of record 0 begun at openedAt.
    std::unique_ptr<CTimeClockSession> Session(bool punchIn, int32_t openedAt = 0) {
        // Builds the session directly, without the sample card, so that record 0 is free for the
        // punch under test.
        auto s = std::make_unique<CTimeClockSession>(kSampleWaiter);
        s->card->Schedule(0).SetStart(At(9, 0));
        s->card->Schedule(0).SetEnd(At(17, 0));
        if (!punchIn)
            s->card->Record(0).SetPunchIn(openedAt);
        BuildSampleBreakTypes(s->card->GetBreakTypes());
        s->TakeBreakTypes();
        // The card has to be complete by now: Analyse looks for an open shift to decide which
        // record and which kind of punch come next. PrepareScreen follows, and it sets the manager
        // flag, so tests override that flag after this function returns.
        s->Analyse(GetNowSeconds());
        s->PrepareScreen();
        return s;
    }
};

TEST_F(PunchRules, ScheduleGracesAndLimits) {
    struct Option {
        // Position in the settings record; TimeClockConfigTest.cpp ties most of these bytes to
        // their accessors. Bytes 60 and 61, for punch-in and punch-out, hold which punches keep
        // their time: 1 for early ones, 2 for late ones.
        int32_t offset;
        int8_t value;
    };
    struct Case {
        std::string name;
        std::vector<Option> options;
        bool punchIn;
        int32_t openedAt; // the punch-in of the open shift
        int32_t proposed;
        // Kept apart from the proposed time because the card stores both. With 40 here the
        // proposal is 10:00:00 and the actual punch 10:00:40, a difference that byte 30 set to 2
        // asks a reason for.
        int32_t secondsOff; // actual time - proposed time
        bool manager;
        bool schedule;
        std::string script;
        int32_t result;
        // Zero when the punch is refused, since the record must then stay as it was.
        int32_t recorded;
        int32_t reasonCode;
        // Texts of the message boxes expected, in order. Questions answered by yes or no do not
        // show up here, so a punch given up at a question expects an empty list.
        std::vector<std::string> messages;
    };
    const std::string yes = "key ENTER\n";
    const std::string no = "key ESC\n";
    // With a window of 10 minutes around 09:00, 08:52 is 8 minutes away and snaps, while 08:49 is
    // 11 away and does not. With an early limit of 30, 08:30 + 30 minutes just touches 09:00 and
    // counts as unscheduled; 08:31 reaches into the shift. Graces and the maximum include their
    // end: 09:05 passes a grace of 5 and 06:00 to 18:00 passes a maximum of 12 hours. A reason
    // code is one more than the entry tapped, as 0 stands for no reason.
    const Case cases[] = {
        {"08:52 snaps to the scheduled 09:00",
         {{31, 10}},
         true,
         0,
         At(8, 52),
         0,
         false,
         true,
         yes,
         1,
         At(9, 0),
         0,
         {}},
        {"the schedule question answered NO",
         {{31, 10}},
         true,
         0,
         At(8, 52),
         0,
         false,
         true,
         no,
         0,
         0,
         0,
         {}},
        {"08:49 lies outside the window",
         {{31, 10}},
         true,
         0,
         At(8, 49),
         0,
         false,
         true,
         "",
         1,
         At(8, 49),
         0,
         {}},
        {"early punch-in keeps its time",
         {{31, 10}, {60, 1}},
         true,
         0,
         At(8, 52),
         0,
         false,
         true,
         "",
         1,
         At(8, 52),
         0,
         {}},
        {"late punch-in keeps its time",
         {{31, 10}, {60, 2}},
         true,
         0,
         At(9, 5),
         0,
         false,
         true,
         "",
         1,
         At(9, 5),
         0,
         {}},
        {"early punch-in still snaps when only late ones keep",
         {{31, 10}, {60, 2}},
         true,
         0,
         At(8, 55),
         0,
         false,
         true,
         yes,
         1,
         At(9, 0),
         0,
         {}},
        {"09:05 is within a grace of 5",
         {{32, 5}},
         true,
         0,
         At(9, 5),
         0,
         false,
         true,
         "",
         1,
         At(9, 5),
         0,
         {}},
        {"09:06 is late: a reason",
         {{32, 5}},
         true,
         0,
         At(9, 6),
         0,
         false,
         true,
         TapEntry(2),
         1,
         At(9, 6),
         3,
         {}},
        {"08:30 only touches the shift: unscheduled",
         {{28, 30}},
         true,
         0,
         At(8, 30),
         0,
         false,
         true,
         no,
         0,
         0,
         0,
         {}},
        {"unscheduled punch-in approved by a manager, with its reason",
         {{28, 30}, {44, 1}},
         true,
         0,
         At(8, 30),
         0,
         true,
         true,
         yes + TapEntry(0),
         1,
         At(8, 30),
         1,
         {}},
        {"08:31 is close enough to the shift",
         {{28, 30}},
         true,
         0,
         At(8, 31),
         0,
         false,
         true,
         "",
         1,
         At(8, 31),
         0,
         {}},
        {"without a schedule every punch-in is unscheduled",
         {{28, 30}},
         true,
         0,
         At(10, 0),
         0,
         false,
         false,
         no,
         0,
         0,
         0,
         {}},
        {"unscheduled punch-in refused to a non-manager",
         {{28, 30}},
         true,
         0,
         At(8, 30),
         0,
         false,
         true,
         yes + "key ESC\nkey ENTER\n",
         0,
         0,
         0,
         {"Not available"}},
        {"a reason for the dropped seconds",
         {{30, 2}},
         true,
         0,
         At(10, 0),
         40,
         false,
         true,
         TapEntry(1),
         1,
         At(10, 0),
         2,
         {}},
        {"13 hours over a maximum of 12",
         {{27, 12}},
         false,
         At(6, 0),
         At(19, 0),
         0,
         false,
         true,
         no,
         0,
         0,
         0,
         {}},
        {"12 hours exactly",
         {{27, 12}},
         false,
         At(6, 0),
         At(18, 0),
         0,
         false,
         true,
         "",
         1,
         At(18, 0),
         0,
         {}},
        {"late punch-out confirmed: NO",
         {{43, 15}, {42, static_cast<int8_t>(0x80)}},
         false,
         At(9, 0),
         At(17, 30),
         0,
         false,
         true,
         no,
         0,
         0,
         0,
         {}},
        {"late punch-out without confirmation: a reason",
         {{43, 15}},
         false,
         At(9, 0),
         At(17, 30),
         0,
         false,
         true,
         TapEntry(0),
         1,
         At(17, 30),
         1,
         {}},
        {"early punch-out within its grace",
         {{57, 30}},
         false,
         At(9, 0),
         At(16, 40),
         0,
         false,
         true,
         "",
         1,
         At(16, 40),
         0,
         {}},
        {"early punch-out before its grace: a reason",
         {{57, 30}},
         false,
         At(9, 0),
         At(16, 20),
         0,
         false,
         true,
         TapEntry(2),
         1,
         At(16, 20),
         3,
         {}},
        {"punch-out snaps to the scheduled end",
         {{41, 10}},
         false,
         At(9, 0),
         At(17, 6),
         0,
         false,
         true,
         yes,
         1,
         At(17, 0),
         0,
         {}},
        {"late punch-out keeps its time",
         {{41, 10}, {61, 2}},
         false,
         At(9, 0),
         At(17, 6),
         0,
         false,
         true,
         "",
         1,
         At(17, 6),
         0,
         {}},
        {"punch-out before its punch-in",
         {},
         false,
         At(10, 0),
         At(9, 30),
         0,
         false,
         true,
         "key ENTER\n",
         0,
         0,
         0,
         {"Punch-in is later than punch-out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Options of the case before must not stay behind, as the cases share one global record.
        std::memset(g_timeClockConfig.GetData(), 0, CTimeClockConfig::kSize);
        for (const Option& o : c.options)
            g_timeClockConfig.GetData()[o.offset] = static_cast<uint8_t>(o.value);
        auto s = Session(c.punchIn, c.openedAt);
        // The schedule goes after the session has been prepared and nothing is analysed again, so
        // the case relies on Punch looking at the schedule when it runs.
        if (!c.schedule)
            s->card->Schedule(0).Clear();
        s->manager = c.manager ? 1 : 0;
        // Both times are set by hand, which makes a case independent of the test clock and of the
        // rounding rule.
        s->proposedTime = c.proposed;
        s->actualTime = c.proposed + c.secondsOff;
        // The list of texts is shared by all sessions, so it is emptied before each case to hold
        // that case's messages alone.
        RecordingButton::Texts().clear();
        Script(c.script);
        EXPECT_EQ(RunCall([&] { return s->Punch(); }), c.result);
        const TimeCardRecord& r = s->card->Record(0);
        if (c.punchIn) {
            EXPECT_EQ(r.GetPunchIn(), c.recorded);
            // Snapping changes the recorded time and not the actual one: the 08:52 case stores
            // 09:00 as punch-in and 08:52 as actual punch-in.
            EXPECT_EQ(r.GetActualPunchIn(), c.result != 0 ? s->actualTime : 0);
            EXPECT_EQ(r.GetPunchInReason(), c.reasonCode);
        } else {
            // A punch-out, accepted or refused, must leave the punch-in of the shift alone.
            EXPECT_EQ(r.GetPunchIn(), c.openedAt);
            EXPECT_EQ(r.GetPunchOut(), c.recorded);
            EXPECT_EQ(r.GetPunchOutReason(), c.reasonCode);
        }
        EXPECT_EQ(RecordingButton::Texts(), c.messages);
    }

    // An over-long shift approved by the manager asks its reason.
    std::memset(g_timeClockConfig.GetData(), 0, CTimeClockConfig::kSize);
    g_timeClockConfig.GetData()[27] = 12;
    g_timeClockConfig.GetData()[45] = 1;
    auto s = Session(false, At(6, 0));
    s->manager = 1;
    // 06:00 to 19:00 is 13 hours against the maximum of 12 set in byte 27. The script first
    // answers the question with ENTER and then taps the second reason, hence code 2.
    s->proposedTime = s->actualTime = At(19, 0);
    Script("key ENTER\n" + TapEntry(1));
    EXPECT_EQ(RunCall([&] { return s->Punch(); }), 1);
    EXPECT_EQ(s->card->Record(0).GetPunchOut(), At(19, 0));
    EXPECT_EQ(s->card->Record(0).GetPunchOutReason(), 2);
}

TEST_F(PunchRules, PunchInOverAnEarlierShift) {
    auto s = Session(true);
    s->card->Record(0).SetPunchIn(At(6, 0));
    s->card->Record(0).SetPunchOut(At(12, 0));
    // Session already analysed the card while it was empty, so the finished shift in record 0 is
    // not taken into account until this second call moves the next punch to record 1.
    s->Analyse(GetNowSeconds());
    ASSERT_EQ(s->currentRecord, 1);
    struct Case {
        int32_t proposed;
        int32_t result;
    };
    // The earlier shift covers 06:00 up to the second before 12:00.
    const Case cases[] = {{At(11, 0), 0}, {At(11, 59, 59), 0}, {At(12, 0), 1}};
    for (const Case& c : cases) {
        // Punch writes into record 1 when it succeeds, so the record is emptied to give each case
        // the same start.
        s->card->Record(1).Clear();
        s->proposedTime = s->actualTime = c.proposed;
        RecordingButton::Texts().clear();
        // ENTER closes the message box of a refusal. The accepted punch shows no dialog and gets
        // no input.
        Script(c.result == 0 ? "key ENTER\n" : "");
        EXPECT_EQ(RunCall([&] { return s->Punch(); }), c.result);
        EXPECT_EQ(RecordingButton::Texts().size(), c.result == 0 ? 1u : 0u);
        if (c.result == 0) {
            EXPECT_EQ(RecordingButton::Texts()[0], "Shift already exist");
        }
    }
}

TEST_F(PunchRules, PunchWritesTheJobTheActualTimeAndCutsBreaks) {
    // The waiter chose his second job; his profile asks a job at punch-in.
    g_employeeTable.GetProfileTable().At(kSampleProfileWaiter).SetUInt8(150, 0x40);
    auto s = Session(true);
    ASSERT_EQ(s->jobCount, 2);
    EXPECT_EQ(s->chosenJob, 0);
    EXPECT_TRUE(s->OffersJobs());
    // The choice counts from 1, with 0 for no choice, while the card stores a slot counting from
    // 0. Choosing 2 therefore ends up as slot 1.
    s->chosenJob = 2;
    // Bits set beforehand must survive the punch: 0x81 with the 0x04 added for the profile's wish
    // gives the 0x85 checked below.
    s->card->Record(0).SetFlags(0x81);
    s->proposedTime = At(10, 0);
    s->actualTime = At(10, 7, 12);
    Script("");
    ASSERT_EQ(RunCall([&] { return s->Punch(); }), 1);
    const TimeCardRecord& in = s->card->Record(0);
    EXPECT_EQ(in.GetPunchIn(), At(10, 0));
    EXPECT_EQ(in.GetActualPunchIn(), At(10, 7, 12));
    EXPECT_EQ(in.GetJobSlot(), 1);
    EXPECT_EQ(in.GetFlags(), 0x85);

    // When the settings ask the job, the profile's wish sets no flag; no job
    // chosen takes the first one.
    g_timeClockConfig.GetData()[TimeClockConfigRecord::kJobAtPunchIn] = 1;
    // This destroys the first session, so the reference "in" into its card must not be used from
    // here on.
    s = Session(true);
    s->proposedTime = s->actualTime = At(10, 0);
    ASSERT_EQ(RunCall([&] { return s->Punch(); }), 1);
    EXPECT_EQ(s->card->Record(0).GetJobSlot(), 0);
    EXPECT_EQ(s->card->Record(0).GetFlags(), 0);

    // A punch-out at 15:00 cuts the breaks that run past it.
    s = Session(false, At(9, 0));
    // The first break ends at 12:30 and is left whole. The second would run from 14:50 to 15:05
    // and keeps its 10 minutes up to 15:00. The third begins after the punch-out and is removed.
    const struct {
        int32_t start;
        int32_t minutes;
    } breaks[] = {{At(12, 0), 30}, {At(14, 50), 15}, {At(15, 10), 15}};
    for (int32_t k = 0; k < 3; ++k) {
        TimeCardBreak b;
        b.SetStart(breaks[k].start);
        b.SetMinutes(breaks[k].minutes);
        s->card->Record(0).SetBreak(k, b);
    }
    s->proposedTime = s->actualTime = At(15, 0);
    ASSERT_EQ(RunCall([&] { return s->Punch(); }), 1);
    const TimeCardRecord& out = s->card->Record(0);
    EXPECT_EQ(out.GetPunchOut(), At(15, 0));
    EXPECT_EQ(out.GetActualPunchOut(), At(15, 0));
    EXPECT_EQ(out.GetBreak(0).GetMinutes(), 30);
    EXPECT_EQ(out.GetBreak(1).GetMinutes(), 10);
    EXPECT_FALSE(out.GetBreak(2).IsUsed());
}

TEST_F(PunchRules, PunchOutChecksTheDriverAndTheOpenTables) {
    // A driver in dispatch mode whose return cannot be asked is refused.
    const uint8_t mode = g_deliverySettings.GetData()[DeliverySettingsRecord::kDeliveryMode];
    g_deliverySettings.GetData()[DeliverySettingsRecord::kDeliveryMode] = 2;
    auto driver = std::make_unique<CTimeClockSession>(kSampleDriver);
    driver->card->Record(0).SetPunchIn(At(9, 0));
    // The card is analysed after the open shift is written into it, so that the punch below is the
    // driver's punch-out.
    driver->Analyse(At(17, 0));
    driver->PrepareScreen();
    Script("key ENTER\n");
    EXPECT_EQ(RunCall([&] { return driver->Punch(); }), 0);
    g_deliverySettings.GetData()[DeliverySettingsRecord::kDeliveryMode] = mode;
    EXPECT_FALSE(driver->card->Record(0).HasPunchOut());

    // An employee who must close his tables is refused when the server
    // cannot be asked who has tables.
    g_employeeTable.GetProfileTable().At(kSampleProfileWaiter).SetUInt8(146, 0x01);
    auto s = Session(false, At(9, 0));
    s->proposedTime = s->actualTime = At(17, 0);
    Script("key ENTER\n");
    EXPECT_EQ(RunCall([&] { return s->Punch(); }), 0);
    EXPECT_FALSE(s->card->Record(0).HasPunchOut());
    // The texts are not cleared between the two halves, so the list holds the driver's message and
    // then the waiter's. ENTER in each script closes the box.
    const std::vector<std::string> messages = {"Driver's arrival\ris mandatory", "Not available"};
    EXPECT_EQ(RecordingButton::Texts(), messages);
}

TEST_F(PunchRules, NobodyLoggedInIsNoManager) {
    auto s = Session(true);
    // The card stays the waiter's. The manager flag follows whoever is logged in, and
    // PrepareScreen has to run again to pick up a change.
    g_employeeTable.SetCurrent(kSampleManager);
    s->PrepareScreen();
    EXPECT_EQ(s->manager, 1);
    g_employeeTable.ClearCurrent();
    s->PrepareScreen();
    EXPECT_EQ(s->manager, 0);
    // The permission check then asks for a manager, who may leave it.
    Script("key ESC\n");
    // RunCall is given a number, so the answer is turned into 1 or 0 first. Leaving the check must
    // not record anybody as authoriser.
    EXPECT_FALSE(RunCall([&] { return s->GrantManager() ? 1 : 0; }));
    EXPECT_EQ(s->authoriser, 0);
}

// Shift i of four on 14 December: (6 + 3i):00 to (8 + 3i):00.
int32_t ShiftIn(int32_t i) {
    // The shifts are 06:00-08:00, 09:00-11:00, 12:00-14:00 and 15:00-17:00. The free hour between
    // neighbours leaves room to move a punch without touching the next shift.
    return LocalTime(2026, 12, 14, 6 + 3 * i, 0);
}
int32_t ShiftOut(int32_t i) {
    return LocalTime(2026, 12, 14, 8 + 3 * i, 0);
}

class PunchEdits : public PunchRules {
protected:
    // Four shifts; the next punch is a punch-in into record 4. A manager
    // works in edit mode.
    std::unique_ptr<CTimeClockSession> FourShifts() {
        auto s = Session(true);
        for (int32_t i = 0; i < 4; ++i) {
            s->card->Record(i).SetPunchIn(ShiftIn(i));
            s->card->Record(i).SetPunchOut(ShiftOut(i));
            // Set 29 seconds before the recorded punch-in, so that an edit which also overwrote
            // the actual time would be noticed.
            s->card->Record(i).SetActualPunchIn(ShiftIn(i) - 29);
        }
        // Session analysed an empty card. This call makes the session count the four shifts, which
        // puts the next punch into record 4.
        s->Analyse(GetNowSeconds());
        // Comes after Session, which runs PrepareScreen, because that call works out the manager
        // flag anew. Zero in punchMode selects editing.
        s->punchMode = 0;
        s->manager = 1;
        return s;
    }
};

TEST_F(PunchEdits, EditedTimesAreChecked) {
    struct Case {
        std::string name;
        int32_t record;
        int32_t column;
        std::string typed;
        int32_t result;
        std::string message;
        int32_t stored;
    };
    // Record 3 ends at 17:00, so a punch-in at 18:30 is out of order. Record 2 may not run to
    // 15:30, past the 15:00 at which record 3 begins. Record 1 may begin at 08:00, exactly when
    // record 0 ends, but not at 07:30. A refused edit expects the old time in the record.
    const Case cases[] = {
        {"punch-in after its punch-out", 3, CTimeClockSession::kPunchInTime, "1830", 0,
         "Punch-in is later than punch-out", ShiftIn(3)},
        {"punch-out after the next shift's punch-in", 2, CTimeClockSession::kPunchOutTime, "1530",
         0, "Shift already exist", ShiftOut(2)},
        {"punch-out before its punch-in", 1, CTimeClockSession::kPunchOutTime, "0830", 0,
         "Punch-in is later than punch-out", ShiftOut(1)},
        {"punch-in before the previous punch-out", 1, CTimeClockSession::kPunchInTime, "0730", 0,
         "Shift already exist", ShiftIn(1)},
        {"punch-out of the last shift moved", 3, CTimeClockSession::kPunchOutTime, "1630", 1, "",
         LocalTime(2026, 12, 14, 16, 30)},
        {"punch-in moved up to the previous punch-out", 1, CTimeClockSession::kPunchInTime, "0800",
         1, "", ShiftOut(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case keeps an accepted edit from shifting the limits for the next
        // one.
        auto s = FourShifts();
        s->authoriser = 1;
        s->selectedRecord = c.record;
        s->selectedColumn = c.column;
        RecordingButton::Texts().clear();
        // The first ENTER confirms the typed time. A second one is needed when the edit is
        // refused, to close the message box.
        Script("type " + c.typed + "\nkey ENTER\n" + (c.result == 0 ? "key ENTER\n" : ""));
        EXPECT_EQ(RunCall([&] { return s->Edit(); }), c.result);
        const TimeCardRecord& r = s->card->Record(c.record);
        EXPECT_EQ(c.column == CTimeClockSession::kPunchInTime ? r.GetPunchIn() : r.GetPunchOut(),
                  c.stored);
        // An ASSERT, because the next check reads element 0 and that would be out of bounds in an
        // empty list.
        ASSERT_EQ(RecordingButton::Texts().size(), c.result == 0 ? 1u : 0u);
        if (c.result == 0) {
            EXPECT_EQ(RecordingButton::Texts()[0], c.message);
        }
        // The authoriser set above is written into the record as its editor, and only when the
        // edit goes through.
        EXPECT_EQ(r.GetEditor(), c.result != 0 ? 1 : 0);
        EXPECT_EQ(r.GetActualPunchIn(), ShiftIn(c.record) - 29);
    }
}

TEST_F(PunchEdits, EditAsksItsReasonAndKeepsTheClockOnAnotherDate) {
    // The value 1 makes an edit ask for its reason, which is why the script below ends with a tap
    // on the reason list.
    g_timeClockConfig.GetData()[TimeClockConfigRecord::kReasons] = 1;
    // A shift of 28 March 14:00 to 22:00: its punch-out moved to the 29th,
    // the day the clocks go forward, stays at 22:00 of that day.
    auto s = FourShifts();
    s->card->Record(3).SetPunchIn(LocalTime(2026, 3, 28, 14, 0));
    s->card->Record(3).SetPunchOut(LocalTime(2026, 3, 28, 22, 0));
    s->selectedRecord = 3;
    // March 2026 begins on a Sunday, so the Sundays are 1, 8, 15, 22 and 29, and the 29th opens
    // the fifth row.
    s->selectedColumn = CTimeClockSession::kPunchOutDate;
    s->authoriser = 5;
    // 29 March is the Sunday of the fifth calendar row; then Accept and the
    // third reason.
    Script("tap 19 216\ntap 148 302\n" + TapEntry(2));
    EXPECT_EQ(RunCall([&] { return s->Edit(); }), 1);
    const TimeCardRecord& r = s->card->Record(3);
    EXPECT_EQ(r.GetPunchOut(), LocalTime(2026, 3, 29, 22, 0));
    // The same clock time a day later is 23 hours away, because one hour is skipped that night.
    // Adding 86400 seconds would have given 23:00.
    EXPECT_EQ(r.GetPunchOut() - LocalTime(2026, 3, 28, 22, 0), 23 * 3600);
    EXPECT_EQ(r.GetPunchOutReason(), 3);
    // The reason belongs to the punch that was edited; the other punch of the shift keeps none.
    EXPECT_EQ(r.GetPunchInReason(), 0);
    EXPECT_EQ(r.GetEditor(), 5);

    // A cancelled reason changes nothing.
    s->selectedColumn = CTimeClockSession::kPunchOutTime;
    Script("type 2100\nkey ENTER\ntap 197 302\n");
    // The typed time was confirmed with ENTER before the reason list was left, so the new time may
    // not be stored until the reason is known.
    EXPECT_EQ(RunCall([&] { return s->Edit(); }), 0);
    EXPECT_EQ(s->card->Record(3).GetPunchOut(), LocalTime(2026, 3, 29, 22, 0));
}

TEST_F(PunchEdits, RemovingTheFirstShiftCarriesItsAmounts) {
    auto s = FourShifts();
    // The amounts compared below can be held exactly in a float, which allows EXPECT_EQ on them.
    s->card->Record(0).SetMealCharge(5.00f);
    s->card->Record(0).SetOtherAmount(2.50f);
    s->card->Record(1).SetOtherAmount(9.99f);
    s->card->Record(1).SetCashAdvance(1.25f);
    // The last record of the card is filled to show that a removal moves the whole card down by
    // one: it must arrive in record 78 and leave 79 empty.
    s->card->Record(79).SetPunchIn(LocalTime(2026, 1, 1, 9, 0));
    s->selectedRecord = 0;
    s->selectedColumn = CTimeClockSession::kPunchInTime;
    ASSERT_EQ(s->currentRecord, 4);

    // NO to the meal question keeps the shift.
    Script("key ESC\n");
    EXPECT_EQ(RunCall([&] { return s->RemoveShift(); }), 0);
    EXPECT_EQ(s->card->Record(0).GetMealCharge(), 5.00f);

    Script("key ENTER\n");
    EXPECT_EQ(RunCall([&] { return s->RemoveShift(); }), 1);
    const TimeCardRecord& first = s->card->Record(0);
    EXPECT_EQ(first.GetPunchIn(), ShiftIn(1));
    EXPECT_EQ(first.GetCashAdvance(), 1.25f);
    // The removed shift's 5.00 meal and 2.50 other amount make 7.50, which replaces the 9.99
    // already in the next shift and is not added to it. That shift's own cash advance of 1.25
    // stays.
    EXPECT_EQ(first.GetOtherAmount(), 7.50f);
    EXPECT_EQ(s->card->Record(78).GetPunchIn(), LocalTime(2026, 1, 1, 9, 0));
    EXPECT_FALSE(s->card->Record(79).HasPunchIn());
    // The next punch follows its record: with one shift fewer it goes into 3 instead of 4.
    EXPECT_EQ(s->currentRecord, 3);
    EXPECT_EQ(s->removalDone, 1);
    EXPECT_EQ(s->selectedRecord, -1);

    // A later shift with a cash advance asks about it and adds it.
    s->selectedRecord = 0;
    Script("key ENTER\n");
    EXPECT_EQ(RunCall([&] { return s->RemoveShift(); }), 1);
    // The cash advance of 1.25 joins the 7.50 carried over before, 8.75 in all, so amounts add up
    // over several removals.
    EXPECT_EQ(s->card->Record(0).GetOtherAmount(), 8.75f);
    EXPECT_EQ(s->card->Record(0).GetPunchIn(), ShiftIn(2));
}

TEST_F(PunchEdits, RemovePunchReopensTheLastShift) {
    auto s = FourShifts();
    TimeCardRecord& r = s->card->Record(3);
    // An actual time 95 seconds off and a reason are put in so that their clearing can be seen.
    // Removing the punch has to undo all three values, or the reopened shift would keep traces of
    // its old end.
    r.SetActualPunchOut(ShiftOut(3) + 95);
    r.SetPunchOutReason(2);
    s->selectedRecord = 3;
    s->selectedColumn = CTimeClockSession::kPunchOutTime;
    s->authoriser = 1;
    // Called without a script, as this removal asks nothing. Taking out the last punch-out leaves
    // the shift itself in place and open.
    EXPECT_EQ(s->RemovePunch(), 1);
    EXPECT_FALSE(r.HasPunchOut());
    EXPECT_EQ(r.GetActualPunchOut(), 0);
    EXPECT_EQ(r.GetPunchOutReason(), 0);
    EXPECT_EQ(r.GetEditor(), 1);
    EXPECT_EQ(r.GetPunchIn(), ShiftIn(3));
    EXPECT_EQ(s->removalDone, 1);
    EXPECT_EQ(s->selectedRecord, -1);
}

TEST_F(PunchEdits, BreaksBeginAndEndToTheMinute) {
    // The fixture zeroed the settings; the sample ones are loaded before the session is made.
    BuildSampleTimeClockConfig(g_timeClockConfig);
    SetNow(At(14, 0, 40));
    auto s = Session(false, At(9, 0));
    ASSERT_EQ(s->breaks.freeSlot, 0);
    // "Formation" lasts 600 minutes: the question shows its end; the break
    // starts at 14:00 and its receipt is printed.
    Script(TapEntry(2) + "shot clock_break_question\nkey ENTER\n");
    EXPECT_EQ(RunCall([&] { return s->StartBreak(); }), 1);
    ExpectShotIn("staff", "clock_break_question");
    // A copy of the stored break, so it stays as it was while slot 0 is rewritten further down.
    TimeCardBreak b = s->card->Record(0).GetBreak(0);
    // The clock shows 14:00:40 and the seconds are dropped, so the 600 minutes run from 14:00 to
    // midnight.
    EXPECT_EQ(b.GetStart(), At(14, 0));
    EXPECT_EQ(b.GetType(), 3);
    EXPECT_EQ(b.GetMinutes(), 600);
    EXPECT_EQ(SpooledRecords(), 1);
    EXPECT_TRUE(MatchesTimeClockGolden(PrintedMarkup(), "break_receipt_600"));

    // NO starts nothing.
    s->breaks.freeSlot = 1;
    Script(TapEntry(0) + "key ESC\n");
    EXPECT_EQ(RunCall([&] { return s->StartBreak(); }), 0);
    EXPECT_FALSE(s->card->Record(0).GetBreak(1).IsUsed());

    // A break of 15 minutes begun 7 minutes 50 seconds ago ends with 7.
    s->card->Record(0).SetBreak(0, TimeCardBreak());
    TimeCardBreak coffee;
    coffee.SetStart(At(14, 0));
    coffee.SetMinutes(15);
    s->card->Record(0).SetBreak(0, coffee);
    SetNow(At(14, 7, 50));
    // The break was put on the card behind the session's back, so its running slot has to be
    // looked up again before CancelBreak can find it.
    s->breaks = s->card->FindBreaks(0, GetNowSeconds());
    ASSERT_EQ(s->breaks.RunningSlot(), 0);
    Script("key ENTER\n");
    EXPECT_EQ(RunCall([&] { return s->CancelBreak(); }), 1);
    // 7 minutes 50 seconds are cut down to whole minutes, not rounded to 8.
    EXPECT_EQ(s->card->Record(0).GetBreak(0).GetMinutes(), 7);

    // A break that has ended by now is not cancelled and nothing is asked.
    SetNow(At(14, 30));
    Script("");
    EXPECT_EQ(RunCall([&] { return s->CancelBreak(); }), 0);
    EXPECT_EQ(s->card->Record(0).GetBreak(0).GetMinutes(), 7);
}

} // namespace
