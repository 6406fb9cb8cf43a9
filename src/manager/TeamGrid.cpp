/*
 * Builds the buttons of the team screens in one place, so that they share colours and layout.
 * Member buttons fill the grid column by column; command buttons are drawn or hidden as the caller
 * asks. The caller owns each returned button.
 */
#include "manager/TeamGrid.h"

#include "display/Colours.h"
#include "widgets/Button.h"

std::unique_ptr<CButton> MakeTeamMemberButton(int32_t i, const char* label, CPanel* parent) {
    // Cell sizes stay fractional and only the edges are cut to pixels: columns start at 3, 80 and
    // 158, rows at 3, 28, 54 and 79. Neighbouring cells compute their common edge alike, so no
    // gaps appear.
    const float w = (236 - 3) / 3.0f;
    const float h = (259 - 3) / 10.0f;
    const int32_t column = i / 10;
    const int32_t row = i % 10;
    auto b = std::make_unique<CButton>(3 + static_cast<int32_t>(static_cast<float>(column) * w),
                                       3 + static_cast<int32_t>(static_cast<float>(row) * h),
                                       3 + static_cast<int32_t>(static_cast<float>(column + 1) * w),
                                       3 + static_cast<int32_t>(static_cast<float>(row + 1) * h),
                                       GetUiColor(kUiTeamMemberFill), label,
                                       GetUiColor(kUiTeamMemberInk), parent, 0);
    b->SetTextAlign(1);
    // A member's name that its cell would cut ("%s\r%ld%%" keeps the whole
    // name on one line) is drawn smaller; the small font's one-to-one size
    // is the least.
    b->FitFontSize(3);
    b->Draw();
    return b;
}

std::unique_ptr<CButton> MakeTeamCommandButton(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                               const char* label, bool shown, CPanel* parent) {
    auto b = std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(kUiTeamCommandFill), label,
                                       GetUiColor(kUiTeamCommandInk), parent, 0);
    // A hidden button is still returned, so callers need no null check.
    if (shown)
        b->Draw();
    else
        b->SetVisible(0);
    return b;
}
