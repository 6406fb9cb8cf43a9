// The time clock's printouts and the attendance reports against golden
// markup: punch receipts (one or two copies, the cumulative section), break
// receipts, the time card with its open shift, and each report from the
// sample's reply. Europe/Paris, the sample business and the waiter.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TimeClockTestSupport.h"
#include "staff/TimeClockReports.h"

namespace {

int32_t At(int32_t day, int32_t hour, int32_t minute, int32_t second = 0) {
    return LocalTime(2026, 12, day, hour, minute, second);
}

int32_t Count(const std::string& text, const std::string& what) {
    int32_t n = 0;
    // The search resumes one character after each hit, so overlapping matches would count
    // separately. The tags and titles counted here cannot overlap themselves.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class TimeClockPrintouts : public TimeClockTest {
protected:
    // The waiter's sample card with the next punch into record 3, at now.
    std::unique_ptr<CTimeClockSession> Waiter(int32_t now) {
        // The clock is set before the session is made, so that the session is built for this
        // moment and not for the one before.
        SetNow(now);
        return MakeSession(kSampleWaiter);
    }
    void SetScreenFlags(uint8_t flags) {
        // Replaces the whole byte, so a test has to pass all the bits it wants and any bit left
        // out is turned off.
        g_timeClockConfig.GetData()[TimeClockConfigRecord::kScreenFlags] = flags;
    }
};

TEST_F(TimeClockPrintouts, PunchReceiptAfterAPunchIn) {
    auto s = Waiter(At(15, 8, 58, 20));
    ASSERT_TRUE(s->punchIn);
    ASSERT_EQ(s->currentRecord, 3);
    // The recorded 09:00 lies ahead of the clock's 08:58:20. The total of the shift just begun
    // must still print as 0:00 and not as a negative time.
    s->WritePunch(At(15, 9, 0), 2);
    s->PrintPunchReceipt();
    EXPECT_EQ(SpooledRecords(), 1);
    const std::string markup = PrintedMarkup();
    EXPECT_NE(markup.find("[ST]TOTAL:[/ST]0:00[CR][LF]"), std::string::npos);
    EXPECT_TRUE(MatchesTimeClockGolden(markup, "punch_receipt_in"));
}

TEST_F(TimeClockPrintouts, PunchReceiptAfterAShiftOfEightHoursFive) {
    // Cash advance, meal charge and breaks on the receipt.
    SetScreenFlags(0x01 | 0x08 | 0x10 | 0x20 | 0x40);
    auto s = Waiter(At(15, 9, 0));
    s->WritePunch(At(15, 9, 0), 0);
    TimeCardRecord& r = s->card->Record(3);
    r.SetCashAdvance(20.0f);
    r.SetMealCharge(7.35f);
    TimeCardBreak b;
    b.SetStart(At(15, 12, 30));
    b.SetType(1);
    b.SetMinutes(30);
    r.SetBreak(0, b);
    b.SetStart(At(15, 16, 0));
    b.SetType(45); // read as the last break type, which has no name
    b.SetMinutes(10);
    r.SetBreak(1, b);
    SetNow(At(15, 17, 6, 10));
    // The session decides between punch-in and punch-out when it analyses the card. Without this
    // call it would still treat the next punch as the punch-in just written.
    s->Analyse(GetNowSeconds());
    ASSERT_FALSE(s->punchIn);
    s->WritePunch(At(15, 17, 5), 1);
    s->PrintPunchReceipt();
    const std::string markup = PrintedMarkup();
    // 17:05 less 09:00 gives 8:05. The recorded times count, not the clock's 17:06:10, and the 40
    // minutes of breaks are not taken off.
    EXPECT_NE(markup.find("[ST]TOTAL:[/ST]8:05[CR][LF]"), std::string::npos);
    EXPECT_NE(markup.find("[ST]REASON:Oubli de pointage[/ST]"), std::string::npos);
    EXPECT_TRUE(MatchesTimeClockGolden(markup, "punch_receipt_out"));
}

TEST_F(TimeClockPrintouts, TwoCopiesWithTheCumulativeSectionInOneJob) {
    // The value 2 in this byte is the one that PrintsCumulative answers to; a plain receipt uses
    // 1. The second copy comes from the 0x04 bit set next.
    g_timeClockConfig.GetData()[TimeClockConfigRecord::kPunchReceipt] = 2;
    SetScreenFlags(0x04 | 0x10 | 0x20);
    auto s = Waiter(At(15, 17, 5));
    // An open shift since 09:00 is punched out at 17:05.
    s->card->Record(3).SetPunchIn(At(15, 9, 0));
    s->card->Record(3).SetCashAdvance(10.0f);
    s->Analyse(GetNowSeconds());
    s->WritePunch(At(15, 17, 5), 0);
    s->PrintPunchReceipt();
    // Both copies travel in one spooled record, so the doubled counts below are all found in the
    // same markup.
    EXPECT_EQ(SpooledRecords(), 1);
    const std::string markup = PrintedMarkup();
    EXPECT_EQ(Count(markup, "[CUTTER]"), 2);
    EXPECT_EQ(Count(markup, "TO KEEP"), 2);
    EXPECT_EQ(Count(markup, "X:_____"), 2);
    EXPECT_EQ(Count(markup, "==Cumulative=="), 2);
    // Three shifts of 8 hours and this one.
    EXPECT_EQ(Count(markup, "[ST]TOTAL:[/ST]32:05[CR][LF]"), 2);
    EXPECT_LT(markup.find("**Employee's copy**"), markup.find("**Administration's copy**"));
    EXPECT_TRUE(MatchesTimeClockGolden(markup, "punch_receipt_two_copies"));
}

TEST_F(TimeClockPrintouts, BreakReceiptWithoutAPlannedEnd) {
    // A type of 601 minutes has no planned end.
    auto s = Waiter(At(15, 14, 0));
    uint8_t* types = s->card->GetBreakTypes();
    const int16_t minutes = 601;
    // Writes the 16-bit minutes straight into entry 3 of the raw table, the entry that SetType(3)
    // refers to further down. memcpy avoids any demand on the alignment of the buffer.
    std::memcpy(types + 3 * BreakTypeRecord::kSize + BreakTypeRecord::kMinutes, &minutes, 2);
    // The session has to take the table over again after its bytes change, or it would go on with
    // the break types it had before.
    s->TakeBreakTypes();
    s->card->Record(3).SetPunchIn(At(15, 9, 0));
    s->Analyse(GetNowSeconds());
    TimeCardBreak b;
    b.SetStart(At(15, 14, 0));
    b.SetType(3);
    b.SetMinutes(601);
    s->card->Record(3).SetBreak(0, b);
    s->PrintBreakReceipt(0);
    const std::string markup = PrintedMarkup();
    // The label is printed with nothing after it. One minute less, 600, still has a planned end,
    // as the break test in TimeClockPunchTest.cpp shows.
    EXPECT_NE(markup.find("[ST]ending at [/ST][CR][LF]"), std::string::npos);
    EXPECT_TRUE(MatchesTimeClockGolden(markup, "break_receipt_601"));
}

TEST_F(TimeClockPrintouts, TimeCardCountsTheOpenShiftUpToNow) {
    g_timeClockConfig.GetData()[TimeClockConfigRecord::kCashAdvances] = 0x01;
    auto s = Waiter(At(15, 9, 0));
    // A night shift over the spring change lasts 7 hours.
    TimeCardRecord& night = s->card->Record(0);
    // 22:00 to 06:00 looks like 8 hours on the clock face, but the hour skipped that night leaves
    // 7. A total built from local hours would come out one hour too long.
    night.SetPunchIn(LocalTime(2026, 3, 28, 22, 0));
    night.SetPunchOut(LocalTime(2026, 3, 29, 6, 0));
    s->card->Record(3).SetPunchIn(At(15, 9, 0));
    s->card->Record(3).SetMealCharge(4.5f);
    SetNow(At(15, 17, 5, 40));
    s->Analyse(GetNowSeconds());
    ASSERT_FALSE(s->punchIn);
    s->PrintTimeCard();
    const std::string markup = PrintedMarkup();
    // 7:00 + 8:00 + 8:00 + 8:05.
    EXPECT_NE(markup.find("[ST]TOTAL:[/ST]31:05[CR][LF]"), std::string::npos);
    EXPECT_NE(markup.find("[ST]15/12  9:00 <->15/12 17:05[/ST]"), std::string::npos);
    EXPECT_TRUE(MatchesTimeClockGolden(markup, "time_card"));
}

TEST_F(TimeClockPrintouts, RefusedJobPrintsNothing) {
    // The punch below is still written, so there is a shift to print and the empty spool is due to
    // the disabled job.
    g_printJob.SetEnabled(0);
    auto s = Waiter(At(15, 9, 0));
    s->WritePunch(At(15, 9, 0), 0);
    s->PrintPunchReceipt();
    s->PrintTimeCard();
    EXPECT_EQ(SpooledRecords(), 0);
}

TEST_F(TimeClockPrintouts, NamesArePrintedAsText) {
    g_employeeTable.GetEmployee(kSampleWaiter)
        .SetText(EmployeeRecord::kName, EmployeeRecord::kNameSize, "Paul [CUTTER]");
    auto s = Waiter(At(15, 9, 0));
    uint8_t* types = s->card->GetBreakTypes();
    // Copies the 7 characters without a terminator over the start of the first type's name. A
    // break whose type is not set refers to that entry.
    std::memcpy(types + BreakTypeRecord::kName, "[LARGE]", 7);
    s->TakeBreakTypes();
    s->card->Record(3).SetPunchIn(At(15, 9, 0));
    s->Analyse(GetNowSeconds());
    TimeCardBreak b;
    b.SetStart(At(15, 10, 0));
    b.SetMinutes(15);
    s->card->Record(3).SetBreak(0, b);
    s->PrintBreakReceipt(0);
    const std::string markup = PrintedMarkup();
    // The one cut left is the receipt's own. An opening bracket in a name is printed as a
    // parenthesis, which is enough to stop the text from being read as a tag; the closing bracket
    // stays.
    EXPECT_EQ(Count(markup, "[CUTTER]"), 1);
    EXPECT_NE(markup.find("Paul (CUTTER]"), std::string::npos);
    EXPECT_NE(markup.find("Break:(LARGE]"), std::string::npos);
}

class AttendancePrintouts : public TimeClockTest {};

TEST_F(AttendancePrintouts, EachReportFromTheSampleReply) {
    struct Case {
        AttendanceReport report;
        const char* name;
        // False for a reply that flags nobody. Such a case needs no golden name, since the loop
        // leaves it before printing.
        bool hasEntries;
    };
    const Case cases[] = {
        {AttendanceReport::Absent, "report_absent", true},
        {AttendanceReport::DailyAbsents, "", false},
        {AttendanceReport::Present, "report_present", true},
        {AttendanceReport::DailyTimeCards, "report_daily_time_cards", true},
        {AttendanceReport::Scheduled, "report_scheduled", true},
        {AttendanceReport::DailySchedule, "report_daily_schedule", true},
        {AttendanceReport::OnBreak, "report_on_break", true},
    };
    SetNow(At(15, 11, 20));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.report));
        const int32_t count = GetAttendanceEntryCount(c.report);
        std::vector<uint8_t> flags(static_cast<size_t>(count));
        // make_unique value-initialises the array, so entries that the sample does not fill are
        // not left with random contents.
        auto entries = std::make_unique<AttendanceEntryRecord[]>(static_cast<size_t>(count));
        std::vector<uint8_t> breakTypes(kAttendanceBreakTypesSize);
        BuildSampleAttendanceReply(c.report, flags.data(), entries.get(), breakTypes.data());
        EXPECT_EQ(HasAttendanceEntries(c.report, flags.data()), c.hasEntries);
        // A reply that counts as empty is never printed.
        if (!c.hasEntries)
            continue;
        // The append functions add to the text already in the job, so without a reset each report
        // would be compared together with those before it.
        g_printJob.ResetText(nullptr);
        AppendAttendanceReport(g_printJob, c.report, flags.data(), entries.get(), breakTypes.data(),
                               GetNowSeconds());
        EXPECT_TRUE(MatchesTimeClockGolden(PrintedMarkup(), c.name));
    }
}

TEST_F(AttendancePrintouts, GroupsOutsideTheJobsPrintNoEmployee) {
    std::vector<uint8_t> flags(kAttendanceEmployees, 0);
    auto entries = std::make_unique<AttendanceEntryRecord[]>(kAttendanceEmployees);
    flags[1] = 1;
    entries[1].SetGroup(40);
    flags[2] = 1;
    entries[2].SetGroup(-1);
    // This check is given the flags and not the entries, so it cannot notice that both groups, 40
    // and -1, belong to no job. The report therefore has to cope with them itself.
    EXPECT_TRUE(HasAttendanceEntries(AttendanceReport::Present, flags.data()));
    g_printJob.ResetText(nullptr);
    AppendAttendanceReport(g_printJob, AttendanceReport::Present, flags.data(), entries.get(),
                           nullptr, GetNowSeconds());
    // A copy, taken before the job's text is reset for the second report, so that the two can be
    // compared.
    const std::string markup = PrintedMarkup();
    // The same as a reply that flags nobody: the head and the separator.
    std::vector<uint8_t> none(kAttendanceEmployees, 0);
    g_printJob.ResetText(nullptr);
    AppendAttendanceReport(g_printJob, AttendanceReport::Present, none.data(), entries.get(),
                           nullptr, GetNowSeconds());
    EXPECT_EQ(markup, PrintedMarkup());
    EXPECT_NE(markup.find("[ST]BY: Marie Blanc[/ST]"), std::string::npos);
    EXPECT_NE(markup.find("[CUTTER]"), std::string::npos);
}

} // namespace
