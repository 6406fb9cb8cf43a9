// The status screen's "GETSTATUSSCREEN" exchange and the text of its lines.
#include "manager/StatusScreen.h"

#include "display/Font.h"

#include "base/Numbers.h"
#include "link/ServerLink.h"

#include <cstdio>

bool RequestStatusScreen(int32_t employee, const StatusScreenLayout& layout,
                         StatusScreenFigures& figures) {
    if (g_serverLink == nullptr)
        return false;
    CServerLink& link = *g_serverLink;
    if (link.OpenRequest("GETSTATUSSCREEN", static_cast<int16_t>(employee), 0) == 0)
        return false;
    link.SendBlock(layout.kinds, sizeof layout.kinds);
    link.SendBlock(layout.first, sizeof layout.first);
    link.SendBlock(layout.second, sizeof layout.second);
    link.ReceiveBlock(figures.amounts, sizeof figures.amounts);
    link.ReceiveBlock(figures.counts, sizeof figures.counts);
    link.ReceiveBlock(figures.texts, sizeof figures.texts);
    link.CloseRequest();
    return true;
}

namespace {

// The name at a position of the table; a position outside it names nothing.
// The name the layout gives by its number (1 = the first position); empty
// outside the table. The number comes from the profile record: any value.
const char* NameOfNumber(CRecordTable& table, int32_t number) {
    const int64_t position = int64_t{number} - 1;
    if (position < table.GetFirst() || position >= table.GetEnd())
        return "";
    return table.GetNameAt(static_cast<int32_t>(position));
}

} // namespace

int32_t StatusTextSize(const StatusLine& line, bool right, int32_t size) {
    // A half's texts stay between its first column and the next half's
    // labels (x 124) or the panel's inner edge, less a blank column.
    const int32_t left = right ? 119 : 3;
    const int32_t limit = right ? 231 : 122;
    const int32_t width =
        line.rightAligned ? (right ? 226 : 109) - left : limit - (right ? 124 : 8);
    return FitTextSize(line.text.c_str(), size, width, 1);
}

StatusLine FormatStatusLine(int32_t i, const char* label, const StatusScreenLayout& layout,
                            const StatusScreenFigures& figures, CDepartmentTable& departments) {
    StatusLine line;
    if (i < 0 || i >= 120)
        return line;
    char text[64];
    text[0] = 0;
    switch (layout.kinds[i]) {
    case 1:
    case 2:
    case 4:
    case 6:
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(figures.counts[i]));
        line.rightAligned = true;
        break;
    case 3:
    case 5:
    case 7:
        std::snprintf(text, sizeof text, "%s", FormatMoney(figures.amounts[i], 0, -1));
        line.rightAligned = true;
        break;
    case 8:
        std::snprintf(text, sizeof text, "%.14s", label);
        break;
    case 9:
        std::snprintf(text, sizeof text, "%.24s", NameOfNumber(g_statusNames, layout.first[i]));
        break;
    case 10:
        std::snprintf(text, sizeof text, "%.24s", NameOfNumber(departments, layout.first[i]));
        break;
    case 11:
        std::snprintf(text, sizeof text, "%.24s", FormatDate(figures.counts[i], 1, 1, 1, 0));
        break;
    case 12:
        // The received text is read within its 15 bytes, with or without a NUL.
        std::snprintf(text, sizeof text, "%.9s",
                      std::string(figures.texts[i], StatusScreenFigures::kTextSize).c_str());
        break;
    default:
        break;
    }
    line.text = text;
    return line;
}
