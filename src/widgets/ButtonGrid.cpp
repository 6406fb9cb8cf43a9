/*
 * Collects labelled values in fixed arrays, then runs a modal loop that shows them a page at a
 * time. Each pass of the loop builds a new window with its buttons, waits for input and asks the
 * buttons which was touched. A choice or the exit button ends the loop; an arrow changes the page
 * number, and the next pass draws the result. Options must be added before the loop is run.
 */
#include "widgets/ButtonGrid.h"

#include <cstdio>
#include <vector>

#include "base/Text.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/ScreenWindow.h"

CButtonGrid::CButtonGrid(int32_t titleResId)
    : m_title(titleResId), m_values(new int32_t[kCapacity]()),
      m_labels(new char[kCapacity * kLabelSlot]()) {}

CButtonGrid::~CButtonGrid() = default;

int CButtonGrid::AddOption(const char* label, int32_t value) {
    if (m_count >= kCapacity)
        return 0;
    // The text is copied into the option's own slot, cut to 99 characters so that the terminator
    // fits in the 100 bytes. A null label is stored as an empty one.
    std::snprintf(&m_labels[m_count * kLabelSlot], kLabelSlot, "%.99s",
                  label != nullptr ? label : "");
    m_values[m_count] = value;
    ++m_count;
    return 1;
}

int CButtonGrid::AddOptionRes(int32_t labelResId, int32_t value) {
    return AddOption(GetResText(static_cast<uint32_t>(labelResId)), value);
}

int CButtonGrid::Run() {
    if (m_count == 0)
        return -1;
    // Rounds down from the last index: 7 options give last page 0, 8 give 1, and the full 200 give
    // 28.
    const int32_t lastPage = (m_count - 1) / kPerPage;
    int32_t page = 0;
    const float rowHeight = (288 - 31) / 7.0f;
    for (;;) {
        CScreenWindow window(0, 1, 0, 0);
        window.DrawTextCentredRes(window.GetWidth(1) / 2, 8, 5, GetUiColor(kUiButtonGridTitleText),
                                  m_title, -1, 0);
        CButton background(3, 31, 236, 288, GetUiColor(kUiButtonGridBackground), "", 0, &window, 0);
        background.Draw();
        CButton exit(159, 288, 236, 316, GetUiColor(kUiExitFill), GetResText(kResExit),
                     GetUiColor(kUiExitInk), &window, 0);
        exit.Draw();
        CButton previous(3, 288, 80, 316, GetUiColor(kUiArrowFill), "", 0, &window, 0);
        CButton next(80, 288, 159, 316, GetUiColor(kUiArrowFill), "", 0, &window, 0);
        if (lastPage > 0) {
            previous.Draw();
            previous.DrawImage(nullptr, g_iconLibrary.GetBuiltIn(kImgArrowLeft), 0);
            next.Draw();
            next.DrawImage(nullptr, g_iconLibrary.GetBuiltIn(kImgArrowRight), 0);
        } else {
            previous.SetVisible(0);
            next.SetVisible(0);
        }

        std::vector<std::unique_ptr<CButton>> options;
        for (int32_t n = 0; n < kPerPage && page * kPerPage + n < m_count; ++n) {
            const int32_t index = page * kPerPage + n;
            // A row's bottom is computed by the same formula as the next row's top, so rounding
            // leaves no gap: the first row spans 31 to 67 and the second starts at 67.
            auto option = std::make_unique<CButton>(
                3, 31 + static_cast<int32_t>(static_cast<float>(n) * rowHeight), 236,
                31 + static_cast<int32_t>(static_cast<float>(n + 1) * rowHeight),
                GetUiColor(kUiButtonGridEntryFill), &m_labels[index * kLabelSlot],
                GetUiColor(kUiButtonGridEntryInk), &window, 0);
            option->Draw();
            options.push_back(std::move(option));
        }

        WaitForInput(1, 0);
        int32_t result = -1;
        for (size_t n = 0; n < options.size(); ++n) {
            if (options[n]->IsClicked()) {
                // The position on the page is turned back into an overall index: the third button
                // of page 2 is option 16.
                result = m_values[page * kPerPage + static_cast<int32_t>(n)];
                break;
            }
        }
        options.clear();
        // An option whose value is -1 cannot be chosen: touching it redraws the page.
        if (result != -1)
            return result;
        if (previous.IsClicked()) {
            // Both arrows wrap: going back from page 0 shows the last page.
            page = page - 1 < 0 ? lastPage : page - 1;
        } else if (next.IsClicked()) {
            page = page + 1 > lastPage ? 0 : page + 1;
        } else if (exit.IsClicked()) {
            return -1;
        }
    }
}
