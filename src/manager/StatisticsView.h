#pragma once
// The geometry of the statistics viewer's column pages: which columns a
// horizontal page shows, where each ends, and how far headers are cut.
#include <cstdint>

struct StatColumnPage {
    int32_t first = 0; // first column shown
    int32_t count = 0; // columns shown, 0 on a page that has none
    float width = 0;   // width of one column in pixels
};

// Page 0..3 of a table of columnCount columns.
StatColumnPage GetStatColumnPage(int32_t columnCount, int32_t page);
// The right edge of shown column i (0..count - 1); the last ends at 232.
int32_t StatColumnRight(const StatColumnPage& page, int32_t i);
// The characters a header keeps on the page, for a "Z" charWidth wide.
int32_t StatHeaderCut(const StatColumnPage& page, int32_t charWidth);

// The time range of time-period group k: "%s - %s" with the start of its
// first slot and the end of its last, as local times of 1 January 2000.
const char* StatTimeRangeLabel(int32_t group);
// The payroll percentage of the hourly activity: "- - -" without sales or
// beyond +-99999, else one decimal.
const char* FormatPayrollPercent(double payroll, double sales);
