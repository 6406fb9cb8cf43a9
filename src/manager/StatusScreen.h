#pragma once
// The status screen's exchange and lines: the layout of the profile's 120
// lines sent with "GETSTATUSSCREEN", the figures the server answers, and the
// text each line shows.
#include "data/SmallTables.h"

#include <cstdint>
#include <string>

struct StatusScreenLayout {
    int32_t kinds[120] = {};
    int32_t first[120] = {};
    int32_t second[120] = {};
};

struct StatusScreenFigures {
    static constexpr int32_t kTextSize = 15;
    double amounts[120] = {};
    int32_t counts[120] = {};
    char texts[120][kTextSize] = {};
};

struct StatusLine {
    std::string text;
    bool rightAligned = false;
};

// One "GETSTATUSSCREEN" exchange; false, the figures unchanged, when the
// request could not be opened.
bool RequestStatusScreen(int32_t employee, const StatusScreenLayout& layout,
                         StatusScreenFigures& figures);
// The text of line i: label is the line's own text (kind 8), the figures are
// read within their fields and names by their tables' bounded accessors.
StatusLine FormatStatusLine(int32_t i, const char* label, const StatusScreenLayout& layout,
                            const StatusScreenFigures& figures, CDepartmentTable& departments);
// The size a line is drawn at in its half of the page (the right half when
// right is set): the entry's size, or the largest smaller one, down to 1, at
// which the text stays inside the half (a label starts at x 8 or 124 and
// ends before the next half or the panel's edge; a figure ends at x 109 or
// 226 and starts inside its half).
int32_t StatusTextSize(const StatusLine& line, bool right, int32_t size);
// The numbers of a line's text: at its start, and after its first blank.
int32_t ParseStatusFirstNumber(const char* text);
int32_t ParseStatusSecondNumber(const char* text);
// The centre of row r (0..14) of a half page.
int32_t StatusLineY(int32_t row);
