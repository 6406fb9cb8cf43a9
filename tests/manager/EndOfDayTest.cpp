// The end of day procedure against the test server: the day asked and
// confirmed, the close polled every virtual second, the open shifts closed
// printed or not before the close is asked again, and every way it stops.
#include "ReadingTestSupport.h"
#include "platform/Clock.h"
#include "platform/Headless.h"

#include <climits>
#include <initializer_list>

namespace {

// The switches that leave the shifts of these employees open.
std::string OpenShifts(std::initializer_list<int32_t> employees) {
    std::string switches;
    for (const int32_t employee : employees)
        switches += "open-shift " + std::to_string(employee) + "\n";
    return switches;
}

// The buttons of the open shifts question: NO, Print, No print.
const std::string kShiftsPrint = Tap(119, 191);
const std::string kShiftsNoPrint = Tap(196, 191);

class EndOfDay : public ReadingTest {
protected:
    void Start(const std::string& switches) {
        StartServer(switches, LocalTime(2026, 12, 15, 23, 0));
    }
    int32_t Run(const std::string& script) {
        Script(script);
        return RunCall([] { return RunEndOfDay(); });
    }
    // The end of day's requests since the last call.
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        const std::vector<std::string> all = KeywordsSent();
        for (size_t i = m_sentSeen; i < all.size(); ++i) {
            const std::string& keyword = all[i];
            if (keyword == "READING" || keyword == "CLOSEWHICHDAY" || keyword == "CLOSETHEDAY" ||
                keyword == "GETCLOSETHEDAYRESULT")
                out.push_back(keyword);
        }
        m_sentSeen = all.size();
        return out;
    }
    // The messages shown, without the notice of the requests.
    static std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const std::string& text : RecordingButton::Texts())
            if (text != "One moment please...")
                out.push_back(text);
        return out;
    }
    size_t m_sentSeen = 0;
};

TEST_F(EndOfDay, OpenShiftsClosedWithoutPrintThenTheDay) {
    Start(OpenShifts({kSampleTrainee, kSampleOtherStation}));
    const int32_t before = SpooledRecords();
    const uint32_t started = PlatGetTickCount();
    Run(kYes + kYes + "shot eod_shifts\n" + kShiftsNoPrint + kEnter);
    EXPECT_GE(PlatGetTickCount() - started, 4000u);
    ExpectShotIn("manager", "eod_shifts");
    const std::vector<std::string> readings = ReadingNotes();
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0].rfind("kind 0 arg " + std::to_string(kSampleOtherStation) + " ", 0), 0u)
        << readings[0];
    EXPECT_EQ(readings[1].rfind("kind 0 arg " + std::to_string(kSampleTrainee) + " ", 0), 0u)
        << readings[1];
    EXPECT_EQ(SpooledRecords(), before);
    const std::vector<std::string> expected = {"CLOSEWHICHDAY",
                                               "CLOSETHEDAY",
                                               "GETCLOSETHEDAYRESULT",
                                               "GETCLOSETHEDAYRESULT",
                                               "GETCLOSETHEDAYRESULT",
                                               "READING",
                                               "READING",
                                               "CLOSETHEDAY",
                                               "GETCLOSETHEDAYRESULT",
                                               "GETCLOSETHEDAYRESULT",
                                               "GETCLOSETHEDAYRESULT"};
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"End of day performed"}));
    // The day asked came in the confirmation, as a long date.
    EXPECT_NE(NotesOf("CLOSEWHICHDAY").back().find("day "), std::string::npos);
}

TEST_F(EndOfDay, PrintedCloses) {
    Start(OpenShifts({kSampleTrainee, kSampleOtherStation}));
    const int32_t before = SpooledRecords();
    Run(kYes + kYes + kShiftsPrint + kEnter);
    EXPECT_EQ(ReadingNotes().size(), 2u);
    EXPECT_GE(SpooledRecords(), before + 2);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"End of day performed"}));
}

TEST_F(EndOfDay, WaysItStops) {
    const struct {
        const char* what;
        std::string switches;
        std::string script;
        std::vector<std::string> sent;
        std::vector<std::string> messages;
    } cases[] = {
        {"no day",
         "closewhichday 2147000000\n",
         kYes + kEnter,
         {"CLOSEWHICHDAY"},
         {"There is no day to close"}},
        {"day not confirmed", "", kYes + kNo, {"CLOSEWHICHDAY"}, {}},
        {"procedure not confirmed", "", kNo, {}, {}},
        {"an unknown status",
         "closeday-status 8\n",
         kYes + kYes + kEnter,
         {"CLOSEWHICHDAY", "CLOSETHEDAY", "GETCLOSETHEDAYRESULT"},
         {"Error while performing\rend of day procedure"}},
        {"opened drawers",
         "closeday-status 5\n",
         kYes + kYes + kEnter,
         {"CLOSEWHICHDAY", "CLOSETHEDAY", "GETCLOSETHEDAYRESULT"},
         {"There are opened drawers"}},
        {"shifts left open",
         OpenShifts({kSampleOtherStation}),
         kYes + kYes + kNo,
         {"CLOSEWHICHDAY", "CLOSETHEDAY", "GETCLOSETHEDAYRESULT", "GETCLOSETHEDAYRESULT",
          "GETCLOSETHEDAYRESULT"},
         {}},
        // The bartender must be assigned to this station and the server no
        // longer says he is: his close is refused and the day is not asked
        // again.
        {"a refused close",
         OpenShifts({kSampleOtherStation, kSampleBartender}) + "access " +
             std::to_string(kSampleBartender) + " 0\n",
         kYes + kYes + kShiftsNoPrint + kEnter,
         {"CLOSEWHICHDAY", "CLOSETHEDAY", "GETCLOSETHEDAYRESULT", "GETCLOSETHEDAYRESULT",
          "GETCLOSETHEDAYRESULT", "READING"},
         {"Not assigned\rSam Petit"}},
    };
    Start("");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteControl("server-time " + std::to_string(LocalTime(2026, 12, 15, 23, 0)) + "\n" +
                     "open-shift -1\n" + c.switches);
        m_share.WriteFile("testserver/closedshifts", "");
        RecordingButton::Texts().clear();
        Run(c.script);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(EndOfDay, PreAuthorisationsAreListedFirst) {
    Start(OpenShifts({kSampleOtherStation}) + "reading-status -3\n");
    const int32_t before = SpooledRecords();
    Run(kYes + kYes + kShiftsNoPrint + kEnter);
    EXPECT_GT(SpooledRecords(), before);
    EXPECT_NE(PrintedMarkup().find("A1234"), std::string::npos);
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "There are\rincomplete pre-authorisation\r" +
                              std::string(g_employeeTable.GetNameAt(kSampleOtherStation))}));
}

TEST_F(EndOfDay, ADayThatCannotBeAskedIsSaid) {
    Start("");
    // Another request held open: "CLOSEWHICHDAY" cannot be opened.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 1, 2), 1);
    Run(kYes + kEnter);
    g_serverLink->CloseRequest();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Internal error"}));
}

// Holds another request open on the link from the first pause of the result
// polls, so that the polls cannot open theirs, and lets it go once that many
// polls have failed.
struct PollHold {
    int32_t releaseAfter = INT_MAX;
    int32_t failed = 0;
    bool started = false;
    bool held = false;
    bool inside = false;
};
PollHold g_pollHold;

void WatchPollPauses(uint32_t milliseconds) {
    PollHold& hold = g_pollHold;
    if (milliseconds != 1000 || hold.inside)
        return;
    hold.inside = true;
    if (!hold.started) {
        hold.started = true;
        hold.held = g_serverLink->OpenRequest("TESTECHO", 1, 2) == 1;
        hold.failed = hold.held ? 1 : 0;
    } else if (hold.held) {
        if (hold.failed == hold.releaseAfter) {
            g_serverLink->CloseRequest();
            hold.held = false;
        } else {
            ++hold.failed;
        }
    }
    hold.inside = false;
}

TEST_F(EndOfDay, ResultPollsThatCannotOpenAreRetriedForAMinute) {
    const struct {
        const char* what;
        int32_t releaseAfter;
        int32_t failed;
        std::vector<std::string> messages;
    } cases[] = {
        {"opened again after 59 failures", 59, 59, {"End of day performed"}},
        {"never opened", INT_MAX, 60, {"Error while performing\rend of day procedure"}},
    };
    Start("");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No shift open: the close ends with the day closed.
        WriteControl("server-time " + std::to_string(LocalTime(2026, 12, 15, 23, 0)) + "\n" +
                     "open-shift -1\n");
        RecordingButton::Texts().clear();
        g_pollHold = PollHold();
        g_pollHold.releaseAfter = c.releaseAfter;
        PlatSetSleepWatcher(WatchPollPauses);
        Run(kYes + kYes + kEnter);
        PlatSetSleepWatcher(nullptr);
        const bool stillHeld = g_pollHold.held;
        if (stillHeld)
            g_serverLink->CloseRequest();
        EXPECT_EQ(stillHeld, c.releaseAfter == INT_MAX);
        EXPECT_EQ(g_pollHold.failed, c.failed);
        const std::vector<std::string> sent = Sent();
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[0], "CLOSEWHICHDAY");
        EXPECT_EQ(sent[1], "CLOSETHEDAY");
        // Only the polls after the hold reached the server.
        EXPECT_EQ(sent.size() > 2, c.releaseAfter != INT_MAX);
        EXPECT_EQ(Messages(), c.messages);
    }
}

} // namespace
