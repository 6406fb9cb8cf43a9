// The sales statistics: one "BIGREADING" exchange into the reading buffer,
// then one of its four blocks written as a text table and shown in the
// table viewer.
#include "base/Numbers.h"
#include "base/Text.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "link/ServerLink.h"
#include "manager/Reading.h"
#include "manager/ReadingView.h"
#include "manager/StatisticsView.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Fetches all the statistics in one server exchange and shows one of four tables from them.
// RunStatistics picks the department, has RequestBigReading fill the reading buffer, and reads it
// through a BigReadingRecord view. The mode selects the block: 0 sales per employee, 1 units per
// employee, 2 hourly activity, 3 hourly units. Rows are formatted to text, added between
// StartTable and SetTableTotals, and ShowTable comes last.
constexpr const char* kNoPercent = "- - -";

const char* Money(double v) {
    return FormatMoney(v, 0, -1);
}

// Keeps one decimal. The text lies in a scratch buffer, so it is meant for use at once and not for
// keeping.
const char* Number(double v) {
    char* out = NextScratchBuffer();
    std::snprintf(out, kScratchBufferSize, "%.01f", v);
    return out;
}

// A local time on 1 January 2000 at hour:minute, written without seconds.
const char* ClockText(int32_t hour, int32_t minute) {
    std::tm tm{};
    tm.tm_year = 100;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // A negative value lets mktime work out daylight saving itself, so the hour is not shifted by
    // a wrong guess.
    tm.tm_isdst = -1;
    return FormatTime(static_cast<int32_t>(std::mktime(&tm)), 0);
}

// Rows of the hourly blocks: the time-period groups, never more than the
// block holds.
int32_t CountHourlyRows() {
    // The group count is held between 0 and 200, so a larger time table cannot ask for rows past
    // the block.
    return ClampInt(0, g_timeSlots.CountGroups(), BigReadingRecord::kRows);
}

using Formatter = const char* (*)(double);

} // namespace

// The range runs from the start of the group's first slot to the end time of its last slot.
const char* StatTimeRangeLabel(int32_t group) {
    const char* start =
        ClockText(g_timeSlots.GetFirstSlotHour(group), g_timeSlots.GetFirstSlotMinute(group));
    const char* end =
        ClockText(g_timeSlots.GetLastSlotHour(group), g_timeSlots.GetLastSlotMinute(group));
    char* out = NextScratchBuffer();
    std::snprintf(out, kScratchBufferSize, "%s - %s", start, end);
    return out;
}

// Payroll 250 on sales of 1000 gives "25.0". Sales of 0 keep the starting value of 100000, which
// stands for "no percentage" and gives "- - -".
const char* FormatPayrollPercent(double payroll, double sales) {
    double percent = 100000.0;
    if (sales != 0.0) {
        percent = payroll / sales * 100.0;
        // A result too large in either direction becomes the same mark: payroll 500 on sales of
        // 0.10 is 500000 percent and shows as "- - -".
        if (percent < -99999.0 || percent > 99999.0)
            percent = 100000.0;
    }
    if (percent > 99999.0)
        return kNoPercent;
    return Number(percent);
}

// Returns kFailed without a buffer or a link, or when the request is refused; otherwise the status
// word the server sent with the data.
int32_t CReading::RequestBigReading(int32_t department) {
    if (!m_reading || g_serverLink == nullptr)
        return kFailed;
    CServerLink& link = *g_serverLink;
    if (link.OpenRequest("BIGREADING", 0, static_cast<int16_t>(department)) == 0)
        return kFailed;
    link.ReceiveBlock(m_reading->Bytes(), BigReadingRecord::kSize);
    link.CloseRequest();
    // The status is the last four bytes of the block, at offset 180351 of 180355, so it can be
    // read only after the whole block is in.
    const int32_t status = BigReadingRecord(*m_reading).GetStatus();
    return status == kFailed ? kFailed : status;
}

int32_t CReading::RunStatistics(int32_t mode, int32_t printAllowed) {
    CDepartmentTable departments;
    // 0 asks for all departments and stays so when option 32 is off.
    int32_t department = 0;
    if (g_settings.IsOption32()) {
        department = PickDepartment(departments);
        if (department == -1)
            return 0;
    }
    if (RequestBigReading(department) == kFailed)
        return 0;
    if (mode < 0 || mode > 3)
        return 0;
    // A view, not a copy: the buffer must stay as it is until the table has been filled.
    const BigReadingRecord data(*m_reading);
    using Block = BigReadingRecord::Block;

    // The nine cells of a row, each by its own formatter.
    const auto cellsOf = [&data](Block block, int32_t row, const Formatter(&format)[9],
                                 const char*(&cells)[9]) {
        // Row -1 stands for the totals row. In the sales block, value 3 of row 2 lies at 74065 +
        // (2 * 9 + 3) * 8 = 74233, and the totals start at 74065 + 1800 * 8 = 88465.
        for (int32_t v = 0; v < 9; ++v)
            cells[v] = format[v](row < 0 ? data.GetTotal(block, v) : data.GetValue(block, row, v));
    };
    const auto anyValue = [&data](Block block, int32_t row) {
        for (int32_t v = 0; v < 9; ++v)
            if (data.GetValue(block, row, v) != 0.0)
                return true;
        return false;
    };
    const auto addRow = [this](const char* label, const char*(&c)[9]) {
        AddTableRow(label, {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]});
    };
    const auto setTotals = [this](const char*(&c)[9]) {
        SetTableTotals(GetResText(kResTotal),
                       {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]});
    };

    // Hourly activity has its own branch because its columns mix money, plain numbers and a
    // percentage, while the other blocks use one formatter throughout.
    if (mode == 2) {
        const Block block = BigReadingRecord::kHourlyActivity;
        StartTable(GetResText(kResTimePeriod),
                   {GetResText(kResUnits), GetResText(kResAverage), GetResText(kResSeat283),
                    GetResText(kResAverage), GetResText(kResSales), GetResText(kResWorkedTime),
                    GetResText(kResPayroll), GetResText(kResPayrollPercent),
                    GetResText(kResCardBalance)});
        // Value 7 is not shown: its column holds the payroll percentage.
        const auto rowCells = [&](int32_t row, const char*(&c)[9]) {
            const auto value = [&](int32_t v) {
                return row < 0 ? data.GetTotal(block, v) : data.GetValue(block, row, v);
            };
            c[0] = Number(value(0));
            c[1] = Money(value(1));
            c[2] = Number(value(2));
            c[3] = Money(value(3));
            c[4] = Money(value(4));
            c[5] = Number(value(5));
            c[6] = Money(value(6));
            // Worked out here from payroll (value 6) and sales (value 4), for the totals row as
            // well, so the total percentage is not a sum of the rows.
            c[7] = FormatPayrollPercent(value(6), value(4));
            c[8] = Money(value(8));
            bool listed = std::strcmp(c[7], kNoPercent) == 0;
            for (int32_t v : {0, 1, 2, 3, 4, 5, 6, 8})
                listed = listed || value(v) != 0.0;
            return listed;
        };
        const int32_t groups = CountHourlyRows();
        for (int32_t k = 0; k < groups; ++k) {
            const char* c[9];
            if (rowCells(k, c))
                addRow(StatTimeRangeLabel(k), c);
        }
        const char* c[9];
        // The answer whether to list the row is ignored, as the totals are shown even when all are
        // 0.
        rowCells(-1, c);
        setTotals(c);
        ShowTable(GetResText(kResHourlyActivity), printAllowed);
        return 0;
    }

    static constexpr Formatter kMoney[9] = {Money, Money, Money, Money, Money,
                                            Money, Money, Money, Money};
    static constexpr Formatter kNumbers[9] = {Number, Number, Number, Number, Number,
                                              Number, Number, Number, Number};
    const bool hourly = mode == 3;
    const Block block = mode == 0   ? BigReadingRecord::kSalesPerEmployee
                        : mode == 1 ? BigReadingRecord::kUnitsPerEmployee
                                    : BigReadingRecord::kHourlyUnits;
    const Formatter(&format)[9] = mode == 0 ? kMoney : kNumbers;
    // The first eight values of a row belong to the major divisions by position; the ninth is
    // shown under the total heading.
    const char* divisions[8];
    for (int32_t d = 0; d < 8; ++d)
        divisions[d] = g_majorDivisions.GetNameAt(d);
    StartTable(GetResText(hourly ? kResTimePeriod : kResEmployee912),
               {divisions[0], divisions[1], divisions[2], divisions[3], divisions[4], divisions[5],
                divisions[6], divisions[7], GetResText(kResTotal)});
    // The employee blocks are searched through all 200 rows, the hourly one only as far as there
    // are time groups.
    const int32_t rows = hourly ? CountHourlyRows() : BigReadingRecord::kRows;
    for (int32_t r = 0; r < rows; ++r) {
        // A row with nine zeros is left out, so table rows do not match block rows; the label
        // below must use r, the position in the block.
        if (!anyValue(block, r))
            continue;
        const char* c[9];
        cellsOf(block, r, format, c);
        addRow(hourly ? StatTimeRangeLabel(r) : g_employeeTable.GetNameAt(r), c);
    }
    const char* c[9];
    // The totals come from the server's own row and are not added up from the rows listed.
    cellsOf(block, -1, format, c);
    setTotals(c);
    const uint32_t title = mode == 0   ? kResSalesPerEmployee
                           : mode == 1 ? kResUnitsPerEmployee
                                       : kResHourlyUnits;
    ShowTable(GetResText(title), printAllowed);
    return 0;
}
