// The statistics table: three builders that store already formatted texts,
// the full-screen viewer that pages through its rows and columns, and its
// printout.
#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/Font.h"
#include "display/InputWait.h"
#include "manager/Reading.h"
#include "manager/StatisticsView.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/ScreenWindow.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Twenty rows share the 228 pixels between kBandTop and kBandBottom. The row step in ShowTable
// divides by its own 20, so the two must change together.
constexpr int32_t kRowsPerPage = 20;
// GetStatColumnPage divides the columns by its own 4.0. A different number here would leave
// columns unreachable or offer pages past the last column.
constexpr int32_t kColumnPages = 4;
constexpr int32_t kTextSize = 3;
constexpr int32_t kBandTop = 45;
constexpr int32_t kBandBottom = 273;

} // namespace

// Copies the field, at most kText - 1 characters, into a scratch buffer, so the caller holds a
// copy and not a pointer into the record.
const char* StatTableRecord::Text(size_t offset) const {
    char* out = NextScratchBuffer();
    CopyText(offset, kText - 1, out, kScratchBufferSize);
    return out;
}

StatColumnPage GetStatColumnPage(int32_t columnCount, int32_t page) {
    // The quarter stays fractional and is cut only after the multiplication. Ten columns give 2.5,
    // so the pages start at 0, 2, 5 and 7 and show 2, 3, 2 and 3 columns. With three columns page
    // 0 is empty.
    const double p = columnCount / 4.0;
    StatColumnPage out;
    out.first = static_cast<int32_t>(std::trunc(p * page));
    // The end of a page is computed exactly as the start of the next one, so no column is skipped
    // or shown twice.
    out.count = static_cast<int32_t>(std::trunc(p * (page + 1))) - out.first;
    // The shown columns share 156 pixels: three columns get 52 each. An empty page counts as one
    // column to avoid a division by zero.
    out.width = 156.0f / static_cast<float>(out.count > 1 ? out.count : 1);
    return out;
}

// Counts back from the right, so rounding never moves the last column: at width 52 three columns
// end at 128, 180 and 232.
int32_t StatColumnRight(const StatColumnPage& page, int32_t i) {
    return 232 -
           static_cast<int32_t>(std::trunc(page.width * static_cast<float>(page.count - 1 - i)));
}

// Leaves one character of the width free as a gap: a width of 52 with 6 pixel characters holds 8,
// so 7 are kept. A character width below 1 counts as 1, and at least one character stays.
int32_t StatHeaderCut(const StatColumnPage& page, int32_t charWidth) {
    const int32_t cw = charWidth > 1 ? charWidth : 1;
    const int32_t c = static_cast<int32_t>(std::trunc(page.width / static_cast<float>(cw))) - 1;
    return c > 1 ? c : 1;
}

// Must come before AddTableRow and SetTableTotals, because it clears the record they fill. Returns
// 0 only when there is no record.
int32_t CReading::StartTable(const char* labelHeader, std::initializer_list<const char*> headers) {
    if (!m_statTable)
        return 0;
    StatTableRecord& t = *m_statTable;
    t.Clear();
    t.SetLabelHeader(labelHeader);
    int32_t n = 0;
    for (const char* header : headers) {
        // A null header takes no column, so later ones move left. Cell lists have to carry null at
        // the same places to stay under their headers. Headers beyond kColumns are dropped.
        if (header == nullptr || n >= StatTableRecord::kColumns)
            continue;
        t.SetHeader(n++, header);
    }
    t.SetColumnCount(n);
    return 1;
}

// Appends at the current row count and returns 0, with nothing stored, once kRows rows are in use.
// Null cells close up just as null headers do in StartTable.
int32_t CReading::AddTableRow(const char* label, std::initializer_list<const char*> cells) {
    if (!m_statTable)
        return 0;
    StatTableRecord& t = *m_statTable;
    const int32_t row = t.GetRowCount();
    if (row < 0 || row >= StatTableRecord::kRows)
        return 0;
    t.SetRowLabel(row, label);
    int32_t n = 0;
    for (const char* cell : cells) {
        if (cell == nullptr || n >= StatTableRecord::kColumns)
            continue;
        t.SetCell(row, n++, cell);
    }
    // The count goes up only after the label and cells are stored, which makes this row visible to
    // the viewer and the printout.
    t.SetRowCount(row + 1);
    return 1;
}

// The totals are held apart from the rows and leave the row count alone, so they can be set before
// or after the rows are added.
int32_t CReading::SetTableTotals(const char* label, std::initializer_list<const char*> cells) {
    if (!m_statTable)
        return 0;
    StatTableRecord& t = *m_statTable;
    t.SetTotalsLabel(label);
    int32_t n = 0;
    for (const char* cell : cells) {
        if (cell == nullptr || n >= StatTableRecord::kColumns)
            continue;
        t.SetTotalsCell(n++, cell);
    }
    return 1;
}

// Redraws the whole screen on each pass from two page numbers, v for rows and h for columns, and
// returns only through the exit button.
void CReading::ShowTable(const char* title, int32_t printAllowed) {
    if (!m_statTable)
        return;
    const StatTableRecord& t = *m_statTable;
    // Both counts are limited to the record's dimensions before they serve as loop bounds.
    const int32_t rows = ClampInt(0, t.GetRowCount(), StatTableRecord::kRows);
    const int32_t columns = ClampInt(0, t.GetColumnCount(), StatTableRecord::kColumns);
    // Page numbers start at 0: 40 rows end on page 1, 41 rows on page 2. An empty table still has
    // page 0.
    const int32_t lastPage = rows > 0 ? (rows - 1) / kRowsPerPage : 0;
    const int32_t charWidth = GetTextWidth("Z", kTextSize);
    int32_t v = 0;
    int32_t h = 0;
    for (;;) {
        // Declared before the buttons that take it as their parent, so the buttons are destroyed
        // first at the end of the pass.
        auto window = std::make_unique<CScreenWindow>(0, 1, 0, 0);
        const auto band = [&window](int32_t y1, int32_t y2) {
            auto b = std::make_unique<CButton>(3, y1, 236, y2, GetUiColor(kUiStatisticsBandFill),
                                               "", 0, window.get(), 0);
            b->Draw();
            b->SetVisible(0);
            return b;
        };
        auto header = band(31, kBandTop);
        auto body = band(kBandTop, kBandBottom);
        auto totals = band(kBandBottom, 288);

        const StatColumnPage page = GetStatColumnPage(columns, h);
        const int32_t cut = StatHeaderCut(page, charWidth);
        window->DrawText(5, 34, kTextSize, GetUiColor(kUiStatisticsHeaderText), t.GetLabelHeader(),
                         -1, 0, 0);
        for (int32_t i = 0; i < page.count; ++i) {
            char text[StatTableRecord::kText];
            // Only headers are shortened to the column width; the cells below are drawn in full.
            std::snprintf(text, sizeof text, "%.*s", cut, t.GetHeader(page.first + i));
            window->DrawTextRight(StatColumnRight(page, i), 34, kTextSize,
                                  GetUiColor(kUiStatisticsHeaderText), text, -1, 0, 0);
        }
        // Kept as a float because the step is 11.4 pixels: rows land on 48, 59, 70 and 82. Whole
        // steps of 11 would fall 8 pixels short over a page.
        float y = 48.0f;
        // The last page may be partly filled: with 45 rows, page 2 runs from row 40 up to 44.
        const int32_t end = ClampInt(0, (v + 1) * kRowsPerPage, rows);
        for (int32_t r = v * kRowsPerPage; r < end; ++r) {
            const int32_t colour =
                GetUiColor(r % 2 == 0 ? kUiStatisticsEvenRowText : kUiStatisticsOddRowText);
            const int32_t ty = static_cast<int32_t>(y);
            window->DrawText(5, ty, kTextSize, colour, t.GetRowLabel(r), -1, 0, 0);
            for (int32_t i = 0; i < page.count; ++i)
                window->DrawTextRight(StatColumnRight(page, i), ty, kTextSize, colour,
                                      t.GetCell(r, page.first + i), -1, 0, 0);
            y += (kBandBottom - kBandTop) / 20.0f;
        }
        // The totals sit in their own band and appear on every row page, with the columns of the
        // current column page.
        window->DrawText(5, 276, kTextSize, GetUiColor(kUiStatisticsTotalsText), t.GetTotalsLabel(),
                         -1, 0, 0);
        for (int32_t i = 0; i < page.count; ++i)
            window->DrawTextRight(StatColumnRight(page, i), 276, kTextSize,
                                  GetUiColor(kUiStatisticsTotalsText),
                                  t.GetTotalsCell(page.first + i), -1, 0, 0);

        // A button drawn when offered, else hidden so that it takes no touch.
        const auto offer = [](CButton& button, bool offered) {
            if (offered)
                button.Draw();
            else
                button.SetVisible(0);
        };
        const auto arrow = [&window](int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                     int32_t image) {
            auto b = std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(kUiArrowFill), "", 0,
                                               window.get(), 0);
            b->SetImage(g_iconLibrary.GetBuiltIn(image), 0);
            return b;
        };
        auto exitButton =
            std::make_unique<CButton>(159, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                                      GetUiColor(kUiExitInk), window.get(), 0);
        exitButton->Draw();
        auto print =
            std::make_unique<CButton>(80, 288, 159, 316, GetUiColor(kUiReportPrintFill),
                                      kResPrint395, GetUiColor(kUiReportPrintInk), window.get(), 0);
        offer(*print, printAllowed != 0);
        auto up = arrow(3, 3, 61, 31, kImgArrowUp);
        offer(*up, v > 0);
        auto down = arrow(3, 288, 61, 316, kImgArrowDown);
        offer(*down, v < lastPage);
        auto left = arrow(119, 3, 177, 31, kImgArrowLeft);
        offer(*left, h > 0);
        auto right = arrow(177, 3, 236, 31, kImgArrowRight);
        offer(*right, h < kColumnPages - 1);

        WaitForInput(1, 0);
        if (printAllowed != 0 && print->IsClicked() != 0)
            PrintTable(title);
        // Each arrow test repeats the condition under which the arrow was offered, which keeps v
        // within 0..lastPage and h within the column pages.
        if (v > 0 && up->IsClicked() != 0)
            --v;
        if (v < lastPage && down->IsClicked() != 0)
            ++v;
        if (h > 0 && left->IsClicked() != 0)
            --h;
        if (h < kColumnPages - 1 && right->IsClicked() != 0)
            ++h;
        if (exitButton->IsClicked() != 0)
            return;
    }
}

// Prints every row and column, whatever page the viewer shows. False means there is no table or
// the job could not begin.
bool CReading::PrintTable(const char* title) {
    if (!m_statTable)
        return false;
    const StatTableRecord& t = *m_statTable;
    CPrintJob& job = g_printJob;
    if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return false;
    const int32_t rows = ClampInt(0, t.GetRowCount(), StatTableRecord::kRows);
    const int32_t columns = ClampInt(0, t.GetColumnCount(), StatTableRecord::kColumns);
    job.AppendText("[RESET]");
    g_receiptHeader.AppendToJob(&job);
    job.AppendDateTimeLine(-1, 1, 0);
    job.AppendText("[CR][LF]");
    // The title, labels, headers and cells go through PrintSafeText because the job text carries
    // its own commands in square brackets.
    job.AppendFormat("[ST]%s[/ST][CR][LF]", PrintSafeText(title, kScratchBufferSize));
    // One block: the label centred, then each named column with its value.
    const auto block = [&](const char* label, auto cellOf) {
        job.AppendFormat("[LF][CENTER][ST]%s[/ST][/CENTER][CR][LF][LF]",
                         PrintSafeText(label, StatTableRecord::kText));
        for (int32_t c = 0; c < columns; ++c) {
            const char* header = t.GetHeader(c);
            // A column without a header is left out together with its value.
            if (header[0] == 0)
                continue;
            const char* safeHeader = PrintSafeText(header, StatTableRecord::kText);
            // Header and value are each padded and cut to 15 characters, the header to the right
            // and the value to the left, so they meet at the same position on each line.
            job.AppendFormat("[ST]%15.15s [/ST]%-15.15s[CR][LF]", safeHeader,
                             PrintSafeText(cellOf(c), StatTableRecord::kText));
        }
    };
    for (int32_t r = 0; r < rows; ++r)
        block(t.GetRowLabel(r), [&](int32_t c) { return t.GetCell(r, c); });
    block(t.GetTotalsLabel(), [&](int32_t c) { return t.GetTotalsCell(c); });
    job.AppendText("[LF]");
    job.AppendResText(kResSeparator, 1);
    job.AppendText("[CUTTER]");
    job.Render(0);
    job.EndJob();
    return true;
}
