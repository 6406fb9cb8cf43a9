/*
 * Draws one page of a print job's preview lines into a rectangle at even spacing, sizing each
 * line's text by its own column count. A negative page, or one past the last line, draws nothing.
 */
#include "printing/PreviewPage.h"

#include "display/Colours.h"
#include "display/Font.h"
#include "printing/PrintJob.h"

int32_t GetPreviewTextSize(int32_t columns) {
    if (columns <= 0)
        columns = 32;
    // The cast drops the fraction before scaling: 32 columns give 2.5, cut to 2, hence 203.
    return 100 * static_cast<int32_t>((40.0 / columns - 1.0) * 10.0) + 3;
}

void DrawPreviewPage(const CPrintJob& job, int32_t page, const Rect& area) {
    if (page < 0)
        return;
    int32_t step = RectHeight(area) / kPreviewPageLines;
    int32_t colour = GetUiColor(kUiPreviewText);
    for (int32_t r = 0; r < kPreviewPageLines; ++r) {
        int32_t line = page * kPreviewPageLines + r;
        if (line >= job.GetPreviewCount())
            break;
        DrawGlyphText(job.GetPreviewLine(line), area.left + 2, area.top + 8 + r * step, colour, -1,
                      0, GetPreviewTextSize(job.GetPreviewColumns(line)));
    }
}
