// What a reading writes and shows: the head and kind lines of each kind
// against golden markup, the declared amount and its surplus with the one
// transfer of the difference, and the screen view page by page.
#include "ReadingTestSupport.h"
#include "base/Text.h"
#include "manager/ReadingView.h"

#include <cstdio>

namespace {

using ReadingOutput = ReadingTest;

TEST_F(ReadingOutput, HeadAndKindLines) {
    const int32_t now = LocalTime(2026, 12, 15, 12, 0);
    // 25 October 2026 is the night Paris leaves summer time.
    const int32_t gapStart = LocalTime(2026, 10, 25, 1, 30);
    const int32_t gapEnd = LocalTime(2026, 10, 25, 23, 45);
    StartServer("", now);
    g_settings.GetData()[21] = 4; // the business day begins at 4:00
    const struct {
        const char* name;
        int32_t employee, kind;
        std::string switches;
        std::string script;
        bool french;
        uint8_t option762;
    } cases[] = {
        {"reading_kind0", kSampleWaiter, 0, "", kYes, false, 0},
        {"reading_kind1", kSampleWaiter, 1, "", "", false, 0},
        {"reading_kind1_no_shift", kSampleWaiter, 1, "", "", false, 1},
        {"reading_kind2_back2", kSampleWaiter, 2, "", "type 2\n" + kEnter, false, 0},
        {"reading_kind2_back2_no_shift", kSampleWaiter, 2, "", "type 2\n" + kEnter, false, 1},
        {"reading_kind2", kSampleWaiter, 2, "", kKeypadExtra, false, 0},
        {"reading_kind3_french", kSampleManager, 3, "", "type 3\n" + kEnter, true, 0},
        {"reading_kind8", kSampleManager, 8, "", "", false, 0},
        {"reading_kind9", kSampleManager, 9, "", "", false, 0},
        // The end of day at 2:30 on the 15th belongs to the business day of the 14th.
        {"reading_kind100", kSampleManager, 100,
         "reading-eod " + std::to_string(LocalTime(2026, 12, 15, 2, 30)) + "\n", "", false, 0},
        {"reading_kind101", kSampleManager, 101,
         "reading-end " + std::to_string(LocalTime(2026, 12, 21, 3, 0)) + "\n", "", false, 0},
        {"reading_kind105_daylight_change", kSampleManager, 105,
         "reading-start " + std::to_string(gapStart) + "\nreading-end " + std::to_string(gapEnd) +
             "\n",
         "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteControl("server-time " + std::to_string(now) + "\n" + c.switches);
        g_settings.GetData()[257] = 1;
        g_settings.GetData()[762] = c.option762;
        if (c.french)
            SetStationLanguageSource([] { return int32_t{0}; });
        EXPECT_EQ(Read(c.employee, c.kind, 1, 0, c.script), 1);
        SetStationLanguageSource([] { return int32_t{1}; });
        EXPECT_TRUE(MatchesManagerGolden(PrintedMarkup(), c.name));
    }
}

TEST_F(ReadingOutput, ModeLinesLastDigitFirst) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    g_settings.GetData()[33] = 1;
    // Modes 3 then 1, Accept: code 13, printed 3 first then 1.
    EXPECT_EQ(Read(kSampleManager, 3, 1, 0, TapPick2(3) + TapPick2(1) + TapPick2(5)), 1);
    EXPECT_TRUE(MatchesManagerGolden(PrintedMarkup(), "reading_modes13"));
}

TEST_F(ReadingOutput, DeclaredAmountAndSurplus) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    const struct {
        const char* what;
        int32_t kind;
        std::string amount; // the keypad's part of the script
        const char* difference;
        std::vector<std::string> transfers;
    } cases[] = {
        {"surplus", 0, "type 50000\n" + kEnter, "12.65", {"from 31 to 0 amount 12.65"}},
        {"deficit", 0, "type 48000\n" + kEnter, "-7.35", {"from 31 to 0 amount -7.35"}},
        {"exact", 0, "type 48735\n" + kEnter, "0.00", {}},
        {"negative", 0, "type 2500\n" + kKeypadExtra, "-512.35", {"from 31 to 0 amount -512.35"}},
        {"end of day: nothing declared", 10, "", "-487.35", {"from 31 to 0 amount -487.35"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case closes the cashier's shift anew: the server refuses a
        // second close of a shift, so each starts from the sample's state.
        m_server.Stop();
        StartServer("", LocalTime(2026, 12, 15, 12, 0));
        // The close is confirmed, then the amount and its confirmation.
        const std::string script = c.kind == 10 ? "" : kYes + c.amount + kYes;
        EXPECT_EQ(Read(kSampleCashier, c.kind, 1, 0, script), 1);
        const std::string markup = PrintedMarkup();
        char line[100];
        std::snprintf(line, sizeof line, "%20.20s[ST] [/ST]%9s[CR][LF]",
                      "Surplus/d\xE9"
                      "ficit",
                      c.difference);
        EXPECT_NE(markup.find(line), std::string::npos) << markup;
        std::vector<std::string> transfers;
        for (const std::string& note : NotesOf("TRANSFERPAYMENT")) {
            const size_t from = note.find("from");
            transfers.push_back(note.substr(from, note.find(" tip") - from));
        }
        // Each case adds at most its own transfer.
        static size_t seen = 0;
        std::vector<std::string> added(transfers.begin() + static_cast<std::ptrdiff_t>(seen),
                                       transfers.end());
        seen = transfers.size();
        EXPECT_EQ(added, c.transfers);
        if (std::string(c.what) == "surplus") {
            EXPECT_TRUE(MatchesManagerGolden(markup, "reading_sales_amount"));
        }
    }
    // Cancelling the amount stops the close: nothing is read.
    ReadingNotes();
    EXPECT_EQ(Read(kSampleCashier, 0, 1, 0, kYes + "key ESC\n"), 0);
    EXPECT_EQ(ReadingNotes(), std::vector<std::string>{});
}

// Fills the main job's preview with count numbered lines.
void PreviewLines(int32_t count) {
    g_printJob.ResetText(nullptr);
    for (int32_t i = 1; i <= count; ++i) {
        char line[40];
        std::snprintf(line, sizeof line, "Line %02ld[CR][LF]", static_cast<long>(i));
        g_printJob.AppendText(line);
    }
    g_printJob.Render(1);
}

TEST_F(ReadingOutput, ViewPagesArrowsAndPrint) {
    PreviewLines(21);
    ASSERT_EQ(g_printJob.GetPreviewCount(), 21);
    int32_t page = 0;
    // First page: the next arrow and Print; Print leaves the page as it was.
    Script("shot reading_view_first\n" + kTapViewPrevious + kTapViewNext + kTapViewPrint);
    EXPECT_EQ(RunCall([&page] { return RunReadingView(page, 1); }), kViewPrint);
    EXPECT_EQ(page, 1);
    Script(kTapViewPrevious + kTapViewPrint);
    EXPECT_EQ(RunCall([&page] { return RunReadingView(page, 1); }), kViewPrint);
    EXPECT_EQ(page, 0);
    ExpectShotIn("manager", "reading_view_first");
    // Without Print: its place takes no touch; the last page shows only the
    // previous arrow, and the next arrow's place takes no touch either.
    page = 0;
    Script(kTapViewPrint + kTapViewNext + "shot reading_view_last\n" + kTapViewNext + kTapViewExit);
    EXPECT_EQ(RunCall([&page] { return RunReadingView(page, 0); }), kViewExit);
    EXPECT_EQ(page, 1);
    ExpectShotIn("manager", "reading_view_last");
    // 20 lines are one page: no arrow at all.
    PreviewLines(20);
    page = 0;
    Script(kTapViewNext + kTapViewExit);
    EXPECT_EQ(RunCall([&page] { return RunReadingView(page, 0); }), kViewExit);
    EXPECT_EQ(page, 0);
}

TEST_F(ReadingOutput, PrintFromTheScreenPrintsAndComesBack) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    const int32_t before = SpooledRecords();
    EXPECT_EQ(
        Read(kSampleWaiter, 1, 0, 1, kTapViewPrint + "shot reading_view_back\n" + kTapViewExit), 1);
    EXPECT_GT(SpooledRecords(), before);
    // A reading on screen without Print spools nothing.
    const int32_t printed = SpooledRecords();
    EXPECT_EQ(Read(kSampleWaiter, 1, 0, 0, kTapViewPrint + kTapViewExit), 1);
    EXPECT_EQ(SpooledRecords(), printed);
    ExpectShotIn("manager", "reading_view_back");
}

} // namespace
