// The statistics: the record's blocks, the text table and its builders, the
// viewer's column pages and cuts, the cells of the four views, the
// "BIGREADING" exchange, and the screens and printouts of the table.
#include <cstring>

#include "ReadingTestSupport.h"
#include "data/Settings.h"
#include "manager/StatisticsView.h"
#include "sampledata/SampleStatistics.h"

namespace {

// The fixture swaps two global tables, the time slots and the major divisions, for known sample
// contents and puts the old bytes back afterwards. Run leaves its object in m_reading, and Row,
// Totals, Headers and Table read from it, so a test has to call Run before any of them.
class Statistics : public ReadingTest {
protected:
    void SetUp() override {
        ReadingTest::SetUp();
        // The old block must be saved before the sample goes over it. TearDown restores exactly
        // these kBlockSize bytes, so the sample block must not be larger than that.
        std::memcpy(m_slots, g_timeSlots.GetSlotBlock(), sizeof m_slots);
        BuildSampleTimeSlots(m_sampleSlots);
        std::memcpy(g_timeSlots.GetSlotBlock(), m_sampleSlots, sizeof m_sampleSlots);
        // The size of the division data comes from the table at run time, hence a vector here and
        // an array for the slots.
        m_divisions.assign(g_majorDivisions.GetData(),
                           g_majorDivisions.GetData() + g_majorDivisions.GetDataSize());
        // Zeroing first makes each name not set below an empty string, which is why the sales
        // headers show empty texts between "Boissons" and "TOTAL".
        std::memset(g_majorDivisions.GetData(), 0, g_majorDivisions.GetDataSize());
        // Two named divisions; the third is left unnamed.
        std::strcpy(reinterpret_cast<char*>(g_majorDivisions.GetData()), "Cuisine");
        // Names lie 37 bytes apart, so this is the second division and the second column of the
        // sales table.
        std::strcpy(reinterpret_cast<char*>(g_majorDivisions.GetData()) + 37, "Boissons");
    }
    // Both tables are global: without this the sample contents would stay for whatever test runs
    // next in the process.
    void TearDown() override {
        std::memcpy(g_timeSlots.GetSlotBlock(), m_slots, sizeof m_slots);
        std::memcpy(g_majorDivisions.GetData(), m_divisions.data(), m_divisions.size());
        ReadingTest::TearDown();
    }
    // RunStatistics on a fresh object with the script given; the object
    // stays for the checks of its table.
    int32_t Run(int32_t mode, const std::string& script, int32_t printAllowed = 1) {
        Script(script);
        // A new object per run keeps rows of an earlier run out of the checks. It also ends the
        // life of any reference taken from Table() before.
        m_reading = std::make_unique<CReading>();
        return RunCall([&] { return m_reading->RunStatistics(mode, printAllowed); });
    }
    // The label is element 0, so column c stands at index c + 1: in the sales table with its nine
    // columns, Row(r)[9] is the TOTAL column.
    std::vector<std::string> Row(int32_t r) const {
        std::vector<std::string> out{Table().GetRowLabel(r)};
        for (int32_t c = 0; c < Table().GetColumnCount(); ++c)
            out.push_back(Table().GetCell(r, c));
        return out;
    }
    // Shifted by one in the same way as Row, so an index means the same column in both.
    std::vector<std::string> Totals() const {
        std::vector<std::string> out{Table().GetTotalsLabel()};
        for (int32_t c = 0; c < Table().GetColumnCount(); ++c)
            out.push_back(Table().GetTotalsCell(c));
        return out;
    }
    std::vector<std::string> Headers() const {
        std::vector<std::string> out{Table().GetLabelHeader()};
        for (int32_t c = 0; c < Table().GetColumnCount(); ++c)
            out.push_back(Table().GetHeader(c));
        return out;
    }
    // Dereferences m_reading, which is null until the first Run.
    const StatTableRecord& Table() const { return *m_reading->GetStatTableRecord(); }

    uint8_t m_slots[CTimeSlotTable::kBlockSize];
    uint8_t m_sampleSlots[kSampleTimeSlotBlockSize];
    std::vector<uint8_t> m_divisions;
    std::unique_ptr<CReading> m_reading;
};

// Each block is 200 rows of nine doubles and a totals row: 201 * 72 = 14472 bytes, which is the
// distance between the offsets listed, for example 74065 + 14472 = 88537.
TEST(StatisticsRecords, BlocksRowsAndStatusAtTheirOffsets) {
    // On the heap, since the record takes more than 180000 bytes.
    auto bytes = std::make_unique<CByteRecord<180355>>();
    const struct {
        BigReadingRecord::Block block;
        int32_t offset;
    } blocks[] = {{BigReadingRecord::kSalesPerEmployee, 74065},
                  {BigReadingRecord::kUnitsPerEmployee, 88537},
                  {BigReadingRecord::kHourlyActivity, 103009},
                  {BigReadingRecord::kHourlyUnits, 117481}};
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.offset);
        // Cleared for each block, so a read that lands in another block finds 0 and not a value
        // left from the round before.
        bytes->Clear();
        bytes->SetDouble(static_cast<size_t>(b.offset), 1.5);                  // row 0, value 0
        // A row is 9 * 8 = 72 bytes. Row 199, value 8 is at 14328 + 64 = 14392, the last double
        // before the totals at 14400.
        bytes->SetDouble(static_cast<size_t>(b.offset + 72 * 199 + 64), 2.5);  // row 199, value 8
        bytes->SetDouble(static_cast<size_t>(b.offset + 14400 + 8), 3.5);      // totals, value 1
        // The status is the last four bytes of the record: 180351 + 4 = 180355.
        bytes->SetInt32(180351, -99);
        const BigReadingRecord record(*bytes);
        EXPECT_EQ(record.GetValue(b.block, 0, 0), 1.5);
        EXPECT_EQ(record.GetValue(b.block, 199, 8), 2.5);
        EXPECT_EQ(record.GetTotal(b.block, 1), 3.5);
        EXPECT_EQ(record.GetValue(b.block, 200, 0), 0.0) << "row 200 is the totals, not a row";
        EXPECT_EQ(record.GetValue(b.block, 0, 9), 0.0);
        EXPECT_EQ(record.GetStatus(), -99);
    }
}

// The texts are slots of 25 bytes, and the offsets follow from that: 500 row labels from 28 end at
// 12528, the totals label ends at 12553, ten headers end at 12803, and 500 rows of ten cells end
// at 137803, where the totals cells begin.
TEST(StatisticsRecords, TableFieldsAtTheirOffsets) {
    CReading reading;
    ASSERT_TRUE(reading.StartTable("Label", {"H0", nullptr, "", "H2"}));
    ASSERT_TRUE(reading.AddTableRow("Row0", {"a", nullptr, "b"}));
    ASSERT_TRUE(reading.AddTableRow("Row1", {nullptr, "c"}));
    ASSERT_TRUE(reading.SetTableTotals("Tot", {nullptr, "t0", "t1"}));
    const uint8_t* b = reading.GetStatTable();
    // Reads up to the terminating zero, so a text that ran on into the next slot would show up as
    // a longer string.
    const auto text = [b](int32_t at) { return std::string(reinterpret_cast<const char*>(b + at)); };
    EXPECT_EQ(b[0], 3) << "a null header takes no column, an empty one does";
    // The row count takes two bytes, low byte first; one byte could not hold the limit of 500.
    EXPECT_EQ(b[1] | (b[2] << 8), 2);
    EXPECT_EQ(text(3), "Label");
    EXPECT_EQ(text(28), "Row0");
    EXPECT_EQ(text(28 + 25), "Row1");
    EXPECT_EQ(text(12528), "Tot");
    EXPECT_EQ(text(12553), "H0");
    EXPECT_EQ(text(12553 + 25), "");
    EXPECT_EQ(text(12553 + 50), "H2");
    EXPECT_EQ(text(12803), "a");
    EXPECT_EQ(text(12803 + 25), "b") << "a null cell moves the next one left";
    // The second row begins 250 bytes on, ten cells of 25, although this table has three columns.
    // Its leading null is skipped too, so "c" is in column 0.
    EXPECT_EQ(text(12803 + 250), "c");
    EXPECT_EQ(text(137803), "t0");
    EXPECT_EQ(text(137803 + 25), "t1");
}

TEST(StatisticsRecords, TextsAreCutTo24AndRowsStopAt500) {
    CReading reading;
    // Longer than a slot of 25 bytes, which holds 24 characters and the terminating zero.
    const std::string longText(40, 'x');
    reading.StartTable(longText.c_str(), {longText.c_str()});
    for (int32_t r = 0; r < 500; ++r)
        ASSERT_TRUE(reading.AddTableRow(longText.c_str(), {longText.c_str()})) << r;
    // A full table refuses the row with false, and the count checked below stays at 500.
    EXPECT_FALSE(reading.AddTableRow("501st", {"x"}));
    const StatTableRecord& t = *reading.GetStatTableRecord();
    EXPECT_EQ(t.GetRowCount(), 500);
    EXPECT_EQ(std::string(t.GetLabelHeader()), std::string(24, 'x'));
    EXPECT_EQ(std::string(t.GetCell(499, 0)), std::string(24, 'x'));
    // A new table starts from nothing.
    reading.StartTable("L", {});
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.GetColumnCount(), 0);
    EXPECT_EQ(std::string(t.GetRowLabel(0)), "");
}

// The expected pages start at columns * h / 4, truncated. Ten columns are cut at 0, 2, 5, 7 and
// 10, which gives the counts 2, 3, 2, 3; a single column falls on the last page.
TEST(StatisticsView, ColumnPages) {
    const struct {
        int32_t columns;
        std::vector<int32_t> counts;
        std::vector<int32_t> firsts;
    } cases[] = {
        {9, {2, 2, 2, 3}, {0, 2, 4, 6}},
        {10, {2, 3, 2, 3}, {0, 2, 5, 7}},
        {1, {0, 0, 0, 1}, {0, 0, 0, 0}},
        {0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        for (int32_t h = 0; h < 4; ++h) {
            const StatColumnPage page = GetStatColumnPage(c.columns, h);
            EXPECT_EQ(page.count, c.counts[static_cast<size_t>(h)]) << h;
            EXPECT_EQ(page.first, c.firsts[static_cast<size_t>(h)]) << h;
            // An empty page has no last column to ask for. On the others the last column ends at
            // 232, whatever their count.
            if (page.count > 0) {
                EXPECT_EQ(StatColumnRight(page, page.count - 1), 232);
            }
        }
    }
    // Two columns of 78 pixels end at 154 and 232; three of 52 at 128, 180, 232.
    const StatColumnPage two = GetStatColumnPage(9, 0);
    // Both layouts fill the same 156 pixels, from 76 to 232: 2 * 78 and 3 * 52.
    EXPECT_EQ(StatColumnRight(two, 0), 154);
    const StatColumnPage three = GetStatColumnPage(9, 3);
    EXPECT_EQ(StatColumnRight(three, 0), 128);
    EXPECT_EQ(StatColumnRight(three, 1), 180);
    // Headers are cut to 12 characters on a page of two, 7 on a page of three.
    EXPECT_EQ(StatHeaderCut(two, 6), 12);
    // The cut is the column width divided by the character width, truncated, less one: 52 / 6 = 8,
    // so 7, and 78 / 6 = 13, so 12.
    EXPECT_EQ(StatHeaderCut(three, 6), 7);
    EXPECT_EQ(StatHeaderCut(two, 0), 77) << "a zero width counts as 1";
    // 78 / 200 is 0, and less one would be negative; the result is held at 1.
    EXPECT_EQ(StatHeaderCut(GetStatColumnPage(9, 0), 200), 1);
}

TEST_F(Statistics, PayrollPercentAndTimeRanges) {
    const struct {
        double payroll, sales;
        const char* text;
    } cases[] = {
        {250.00, 1000.00, "25.0"},
        {5.00, 0.0, "- - -"},
        {200000.0 * 3.0, 3.0, "- - -"},
        {-200000.0 * 3.0, 3.0, "- - -"},
        {-5.0, 100.0, "-5.0"},
        {0.0, 0.0, "- - -"},
    };
    // Sales of zero give the dashes instead of a division, and so does a ratio of 200000 in either
    // direction. An ordinary negative percentage is still printed.
    for (const auto& c : cases)
        EXPECT_STREQ(FormatPayrollPercent(c.payroll, c.sales), c.text) << c.payroll << " " << c.sales;
    // Local times on 1 January 2000 in Paris, written without a leading zero.
    EXPECT_STREQ(StatTimeRangeLabel(0), "9:05 - 11:00");
    EXPECT_STREQ(StatTimeRangeLabel(1), "11:00 - 14:00");
}

TEST_F(Statistics, DepartmentTravelsAsTheSecondArgument) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    for (int32_t department : {0, 12}) {
        CReading reading;
        EXPECT_EQ(reading.RequestBigReading(department), 1);
        // The note shows the arguments the server received, so 12 here proves that the department
        // arrived in the second place.
        EXPECT_EQ(NotesOf("BIGREADING").back(),
                  "args 0 " + std::to_string(department) + " status 1");
    }
    // The control text changes the status with which the server answers the requests that follow.
    WriteControl("bigreading-status 0\n");
    CReading zero;
    EXPECT_EQ(zero.RequestBigReading(0), 0) << "any status but -99 is a success";
    WriteControl("bigreading-status -99\n");
    CReading none;
    EXPECT_EQ(none.RequestBigReading(0), CReading::kFailed);
    // Another request held open: nothing is sent, -99.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 1, 2), 1);
    CReading busy;
    EXPECT_EQ(busy.RequestBigReading(0), CReading::kFailed);
    // The link is global, so a request left open here would make later requests fail as well.
    g_serverLink->CloseRequest();
}

TEST_F(Statistics, SalesPerEmployeeListsOnlyEmployeesWithAValue) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    EXPECT_EQ(Run(0, "shot stats_sales_p0\n" + kTapViewExit), 0);
    ExpectShotIn("manager", "stats_sales_p0");
    EXPECT_EQ(Headers(), (std::vector<std::string>{"Employee", "Cuisine", "Boissons", "", "", "",
                                                   "", "", "", "TOTAL"}));
    ASSERT_EQ(Table().GetRowCount(), 2) << "every other employee is all zero";
    // The last cell is the sum of the row: 120.50 + 45.25 = 165.75.
    EXPECT_EQ(Row(0), (std::vector<std::string>{g_employeeTable.GetNameAt(kSampleWaiter),
                                                "$120.50", "$45.25", "$0.00", "$0.00", "$0.00",
                                                "$0.00", "$0.00", "$0.00", "$165.75"}));
    EXPECT_EQ(Row(1)[0], g_employeeTable.GetNameAt(kSampleWaiterWithPassword));
    EXPECT_EQ(Row(1)[4], "$0.01") << "a single value of 0.01 lists the employee";
    // The totals add up both listed rows: 165.75 + 0.01.
    EXPECT_EQ(Totals()[9], "$165.76");
    // No department list without the option, and the departments are still fetched first.
    EXPECT_EQ(KeywordsSent(), (std::vector<std::string>{"GETDEPARTEMENT", "BIGREADING"}));
}

TEST_F(Statistics, ViewsFillTheirOwnBlock) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    Run(1, kTapViewExit);
    EXPECT_EQ(Row(0)[1], "7.0");
    EXPECT_EQ(Row(0)[9], "19.5");
    // The sales view lists two employees from the same server data. The second has no units, so
    // the choice of rows follows the block being shown.
    EXPECT_EQ(Table().GetRowCount(), 1);

    Run(3, kTapViewExit);
    EXPECT_EQ(Headers()[0], "Time per.");
    ASSERT_EQ(Table().GetRowCount(), 1) << "the 9:05 group has no units";
    EXPECT_EQ(Row(0), (std::vector<std::string>{"11:00 - 14:00", "30.0", "12.0", "0.0", "0.0",
                                                "0.0", "0.0", "0.0", "0.0", "42.0"}));

    // Every group of the hourly activity is listed: one without sales shows "- - -".
    Run(2, Tap(206, 17) + Tap(206, 17) + Tap(206, 17) + "shot stats_hourly_h3\n" +
               kTapViewExit);
    ExpectShotIn("manager", "stats_hourly_h3");
    // These helpers read the whole table, so all nine columns are checked whatever page the viewer
    // was left on.
    EXPECT_EQ(Headers(), (std::vector<std::string>{"Time per.", "Units", "Average", "Seat",
                                                   "Average", "Sales", "Worked time", "Payroll",
                                                   "Payroll %", "Balance"}));
    ASSERT_EQ(Table().GetRowCount(), 2);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"9:05 - 11:00", "0.0", "$0.00", "0.0", "$0.00",
                                                "$0.00", "0.0", "$0.00", "- - -", "$0.00"}));
    // The averages divide the sales by the column before them: 1000 / 42 = 23.81 and 1000 / 30 =
    // 33.33. Payroll is 250 / 1000 = 25.0 percent, and the balance is 1000 - 250.
    EXPECT_EQ(Row(1), (std::vector<std::string>{"11:00 - 14:00", "42.0", "$23.81", "30.0",
                                                "$33.33", "$1000.00", "12.5", "$250.00", "25.0",
                                                "$750.00"}));
    // Index 8 is the Payroll % column. The one group with sales and payroll decides it, so the
    // total equals that row's percentage.
    EXPECT_EQ(Totals()[8], "25.0");

    // A mode beyond 3 fetches and shows nothing.
    const size_t before = NotesOf("BIGREADING").size();
    EXPECT_EQ(Run(4, ""), 0);
    // One more note: the record is still requested for an unknown mode, but no viewer opens, so
    // the empty script is enough.
    EXPECT_EQ(NotesOf("BIGREADING").size(), before + 1);
}

TEST_F(Statistics, NoStatisticsShowNothing) {
    StartServer("bigreading-status -99\n", LocalTime(2026, 12, 15, 12, 0));
    EXPECT_EQ(Run(0, ""), 0) << "no viewer waits for input";
    EXPECT_EQ(Table().GetRowCount(), 0);
    // The failed fetch is silent as well: no message is put up.
    EXPECT_TRUE(RecordingButton::Texts().empty());
}

TEST_F(Statistics, DepartmentListWithTheOption) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // The fixture does not save the settings, so the test keeps this byte itself and writes it
    // back at the end.
    const uint8_t saved = g_settings.GetData()[32];
    g_settings.GetData()[32] = 1;
    {
        SCOPED_TRACE("All");
        Run(0, TapPick2(0) + kTapViewExit);
    }
    EXPECT_EQ(NotesOf("BIGREADING").back(), "args 0 0 status 1");
    // The department at position 1 travels as 2.
    Run(0, TapPick2(2) + kTapViewExit);
    // Entry 0 of the list is "All", so entry 2 is the department at position 1.
    EXPECT_EQ(NotesOf("BIGREADING").back(), "args 0 2 status 1");
    Run(0, Tap(198, 302));
    // The count is still that of the two runs above.
    EXPECT_EQ(NotesOf("BIGREADING").size(), 2u) << "leaving the list sends nothing";
    g_settings.GetData()[32] = saved;
}

TEST_F(Statistics, Printouts) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    Run(0, kTapViewPrint + kTapViewExit);
    EXPECT_TRUE(MatchesManagerGolden(MarkupLines(PrintedMarkup()), "stats_sales"));
    Run(2, kTapViewPrint + kTapViewExit);
    EXPECT_TRUE(MatchesManagerGolden(MarkupLines(PrintedMarkup()), "stats_hourly"));
    // An empty table prints its header block, the totals and the separator.
    CReading empty;
    // Built by hand without AddTableRow, so that the printout has no rows between the header block
    // and the totals.
    empty.StartTable("Employee", {"A", "B"});
    empty.SetTableTotals("TOTAL", {"1", "2"});
    ASSERT_TRUE(empty.PrintTable("Empty"));
    EXPECT_TRUE(MatchesManagerGolden(MarkupLines(PrintedMarkup()), "stats_empty"));
    // Names reach the printout inert.
    CReading named;
    named.StartTable("Employee", {"[CUTTER]x"});
    // A row label and a cell both hold text in the form of a printer tag; unchanged, it would be
    // taken as a command and not printed.
    named.AddTableRow("[RESET]Bob", {"[CUTTER]"});
    named.SetTableTotals("TOTAL", {"1"});
    ASSERT_TRUE(named.PrintTable("T"));
    const std::string markup = PrintedMarkup();
    EXPECT_EQ(markup.find("[RESET]Bob"), std::string::npos);
    // Replacing the opening bracket is enough to break the tag, so the closing one stays in the
    // text.
    EXPECT_NE(markup.find("(RESET]Bob"), std::string::npos);
}

TEST_F(Statistics, PrintOnlyWhenAllowed) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // The count is compared with its own start value, so records spooled earlier do not matter.
    const int32_t before = SpooledRecords();
    // The script still taps Print before Exit; the 0 for printAllowed is what keeps the spool
    // unchanged.
    Run(0, kTapViewPrint + kTapViewExit, 0);
    EXPECT_EQ(SpooledRecords(), before);
}

} // namespace
