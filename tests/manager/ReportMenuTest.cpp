// The period reports: how far back each asks, the interval of the time gap
// report, and the report menu that runs them.
#include "ReadingTestSupport.h"
#include "platform/Headless.h"

namespace {

using Reports = ReadingTest;
using Report = int32_t (CReading::*)(int32_t, int32_t, int32_t);

std::string MenuRow(int n) {
    return Tap(120, 31 + static_cast<int>((n + 0.5f) * (288 - 31) / 7.0f));
}

// The start of the note of a report of the manager's, asked by himself.
std::string ManagerReportNote(int kind, const std::string& values) {
    const std::string me = std::to_string(kSampleManager);
    return "kind " + std::to_string(kind) + " arg 0 back 0 employee " + me + " by " + me +
           " values " + values;
}

TEST_F(Reports, CountBackEntries) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    const struct {
        const char* what;
        Report report;
        std::string script;
        int32_t result;
        std::string note; // the start of the READING note, empty for none
    } cases[] = {
        {"end of day 3 back", &CReading::ReportPerEndOfDay, "type 3\n" + kEnter, 1,
         ManagerReportNote(100, "3 0")},
        {"Last", &CReading::ReportWeekly, kKeypadExtra, 1,
         ManagerReportNote(101, "0 0")},
        {"empty entry", &CReading::ReportMonthly, kEnter, 1,
         ManagerReportNote(102, "0 0")},
        {"99 the largest", &CReading::ReportYearly, "type 995\n" + kEnter, 1,
         ManagerReportNote(103, "99 0")},
        {"period back", &CReading::ReportPeriodic, "type 7\n" + kEnter, 1,
         ManagerReportNote(104, "7 0")},
        {"cancelled", &CReading::ReportPeriodic, "key ESC\n", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Output 2: the reading itself is not shown.
        Script(c.script);
        const Report report = c.report;
        EXPECT_EQ(RunCall([report] {
                      CReading reading;
                      return (reading.*report)(kSampleManager, 2, 0);
                  }),
                  c.result);
        const std::vector<std::string> notes = ReadingNotes();
        if (c.note.empty()) {
            EXPECT_EQ(notes, std::vector<std::string>{});
        } else {
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_EQ(notes[0].rfind(c.note, 0), 0u) << notes[0];
        }
    }
}

TEST_F(Reports, TimeGapFromTheLastEndOfDay) {
    const int32_t start = LocalTime(2026, 12, 14, 4, 0);
    const int32_t end = LocalTime(2026, 12, 15, 11, 0);
    StartServer("lasteod-start " + std::to_string(start) + "\nlasteod-end " + std::to_string(end) +
                    "\n",
                LocalTime(2026, 12, 15, 12, 0));
    // Exit: no reading.
    Script("shot report_time_gap\n" + Tap(198, 302));
    EXPECT_EQ(RunCall([] {
                  CReading reading;
                  return reading.ReportByTimeGap(kSampleManager, 2, 0);
              }),
              0);
    ExpectShotIn("manager", "report_time_gap");
    EXPECT_EQ(ReadingNotes(), std::vector<std::string>{});
    EXPECT_EQ(NotesOf("GETLASTEODTIME").size(), 1u);
    // Accept: the interval proposed goes with the reading.
    Script(Tap(145, 302));
    EXPECT_EQ(RunCall([] {
                  CReading reading;
                  return reading.ReportByTimeGap(kSampleManager, 2, 0);
              }),
              1);
    const std::vector<std::string> notes = ReadingNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(ManagerReportNote(105, std::to_string(start) + " " +
                                                                 std::to_string(end))),
              std::string::npos)
        << notes[0];
}

// Lets the request held open go at the first pause (the picker's wait).
void ReleaseHeldRequest(uint32_t) {
    PlatSetSleepWatcher(nullptr);
    g_serverLink->CloseRequest();
}

TEST_F(Reports, TimeGapStartsAtZeroWhenTheLastEndOfDayCannotBeAsked) {
    // The server has a last end of day, which must not be proposed.
    StartServer("lasteod-start " + std::to_string(LocalTime(2026, 12, 14, 4, 0)) +
                    "\nlasteod-end " + std::to_string(LocalTime(2026, 12, 15, 11, 0)) + "\n",
                LocalTime(2026, 12, 15, 12, 0));
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 1, 2), 1);
    PlatSetSleepWatcher(ReleaseHeldRequest);
    // Accept the interval proposed once the link is free for the reading.
    Script("wait 1\n" + Tap(145, 302));
    const int32_t result = RunCall([] {
        CReading reading;
        return reading.ReportByTimeGap(kSampleManager, 2, 0);
    });
    PlatSetSleepWatcher(nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(NotesOf("GETLASTEODTIME").size(), 0u);
    const std::vector<std::string> notes = ReadingNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(ManagerReportNote(105, "0 0")), std::string::npos) << notes[0];
}

TEST_F(Reports, MenuRunsTheChosenReportOnScreen) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // Per end of day, Last, then the reading on the screen, then Exit twice.
    Script(MenuRow(0) + kKeypadExtra + "shot report_on_screen\n" + kTapViewExit + Tap(198, 302));
    EXPECT_EQ(RunCall([] { return RunReportMenu(kSampleManager); }), 0);
    const std::vector<std::string> notes = ReadingNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("kind 100 ", 0), 0u) << notes[0];
    ExpectShotIn("manager", "report_on_screen");
}

} // namespace
