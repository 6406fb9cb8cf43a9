/*
 * Checks the size code the preview picks for a column count, and draws one page of a rendered job
 * into a rectangle of the back buffer. The page is compared with a stored picture, then page
 * numbers outside the preview are drawn to show that the buffer stays as it was.
 */
#include <gtest/gtest.h>

#include "PrintTestSupport.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/InputWaitFixture.h"
#include "printing/PreviewPage.h"
#include "support/RefImage.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(PreviewPage, TextSizeSpansTheAreaForEachColumnCount) {
    EXPECT_EQ(GetPreviewTextSize(40), 3);
    EXPECT_EQ(GetPreviewTextSize(32), 203);
    EXPECT_EQ(GetPreviewTextSize(16), 1503);
}

class PreviewPageScreen : public HeadlessScreenTest {};

// A reading as the readings screen shows it: the second page of its
// preview in the text area of the screen.
TEST_F(PreviewPageScreen, ReadingPageInTheTextArea) {
    // Twenty lines fill the first page so that the reading starts on the second, which is page
    // index 1.
    auto job = MakeReadableJob();
    std::string markup;
    for (int32_t i = 0; i < 20; ++i)
        markup += "[ST]first page " + std::to_string(i) + "[/ST][CR][LF]";
    markup += "[LARGE][CENTER][ST]READING[/ST][/CENTER][/LARGE][CR][LF]"
              "[ST]Reading of Marie[/ST][CR][LF]"
              "[ST]BY: Paul[/ST][CR][LF][LF]"
              "[ST]Food[/ST]    812.40[CR][LF]"
              "[ST]Drinks[/ST]    355.10[CR][LF]"
              "[CPRESS][ST]  of which happy hour[/ST]     42.00[/CPRESS][CR][LF]"
              "[ST]Taxes[/ST]    175.13[CR][LF]"
              "[LARGE][ST]TOTAL[/ST]  1342.63[/LARGE][CR][LF][LF]";
    markup += GetStationResText(203);
    RenderMarkup(*job, markup, 1);
    // This is not a count of pages: it is 31 here, yet page index 2 already draws nothing.
    ASSERT_EQ(job->GetPreviewCount(), 31);
    // Right and bottom belong to the rectangle, as the full screen fill from 0, 0 to 239, 319 on
    // 240 by 320 pixels shows.
    const Rect area = {3, 31, 236, 288};
    DrawRect(0, 0, 239, 319, GetUiColor(418), kFillSolid);
    DrawRect(area.left, area.top, area.right, area.bottom, GetUiColor(419), kFillSolid);
    DrawPreviewPage(*job, 1, area);
    EXPECT_TRUE(MatchesRefImage(GetBackBuffer(), 240, 320, "printing", "preview_page"));
    // Pages past the preview draw nothing.
    std::vector<uint16_t> before(GetBackBuffer(), GetBackBuffer() + 240 * 320);
    DrawPreviewPage(*job, 2, area);
    DrawPreviewPage(*job, -1, area);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), GetBackBuffer()));
}

} // namespace
