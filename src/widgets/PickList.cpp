/*
 * Shows a list of entries as pages of buttons and returns the value of the one touched. AddEntry
 * fills parallel arrays that share one index, and Run gives a CSortedIdList those indexes as ids,
 * so sorting reorders the ids while the arrays stay put. Each pass of Run draws one page on a new
 * CScreenWindow, waits for input, then returns or goes round again, perhaps on another page.
 * Entries, marks and the sort order must be set before Run.
 */
#include "widgets/PickList.h"

#include <cstdio>
#include <vector>

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"
#include "widgets/ScreenWindow.h"
#include "widgets/SortedIdList.h"

// The clamps keep a page between 1 and 200 cells, so Run never divides by zero. The arrays start
// zeroed, which AddEntry relies on: it writes a mark flag only for a marked entry.
CPickList::CPickList(int32_t titleResId, int32_t columns, int32_t rows)
    : m_title(titleResId), m_images(new CImage*[kCapacity]()),
      m_highlights(new int32_t[kCapacity]()), m_values(new int32_t[kCapacity]()),
      m_texts(new char[kCapacity * kTextSlot]()), m_columns(ClampInt(1, columns, 10)),
      m_rows(ClampInt(1, rows, 20)), m_markColours(new int32_t[kCapacity]()),
      m_markFlags(new int32_t[kCapacity]()) {}

CPickList::~CPickList() = default;

int CPickList::AddEntry(const char* text, int32_t value, int32_t highlight, CImage* image) {
    if (m_count >= kCapacity)
        return 0;
    std::snprintf(&m_texts[m_count * kTextSlot], kTextSlot, "%.99s", text != nullptr ? text : "");
    m_values[m_count] = value;
    m_highlights[m_count] = highlight;
    m_images[m_count] = image;
    // The mark is used up here, after the capacity check, so it colours one stored entry and not
    // the ones after it.
    if (m_markPending != 0) {
        m_markColours[m_count] = m_pendingColour;
        m_markFlags[m_count] = 1;
        m_markPending = 0;
    }
    ++m_count;
    return 1;
}

void CPickList::SetNextMark(int32_t colour) {
    m_markPending = 1;
    m_pendingColour = colour;
}

int CPickList::SetSortOrder(int ascending) {
    m_sortOrder = ascending != 0 ? 1 : 2;
    return 1;
}

int CPickList::Run(int showWhenEmpty) {
    if (m_count == 0 && showWhenEmpty == 0)
        return -1;
    const int32_t perPage = m_columns * m_rows;
    // Pages count from 0: with 40 cells, 40 entries give 39 / 40 = 0 and 41 give 40 / 40 = 1. An
    // empty list gives 0 or less, so no next page is offered.
    const int32_t lastPage = (m_count - 1) / perPage;

    // Display position p shows the entry whose index is the id at p.
    CSortedIdList order(m_count);
    if (!order.IsAllocated())
        return -1;
    for (int32_t i = 0; i < m_count; ++i)
        order.AddText(&m_texts[i * kTextSlot], i);
    // With no order set, m_sortOrder is 0 and the entries stay in the order they were added.
    if (m_sortOrder == 1)
        order.Sort(1, CSortedIdList::kWholeList, CSortedIdList::kWholeList);
    else if (m_sortOrder == 2)
        order.Sort(0, CSortedIdList::kWholeList, CSortedIdList::kWholeList);

    int32_t page = 0;
    const float cellWidth = 233.0f / static_cast<float>(m_columns);
    const float cellHeight = 273.0f / static_cast<float>(m_rows);
    for (;;) {
        CScreenWindow window(0, 1, 0, 0);
        window.DrawTextCentredRes(window.GetWidth(1) / 2, 8, 5, GetUiColor(kUiPickListTitleText),
                                  m_title, -1, 0);

        CButton previous(3, 288, 80, 316, GetUiColor(kUiPageButtonFill), GetResText(kResPageBack),
                         GetUiColor(kUiPickListPageInk), &window, 0);
        CButton next(80, 288, 159, 316, GetUiColor(kUiPickListNextFill), GetResText(kResNextPage),
                     GetUiColor(kUiPickListPageInk), &window, 0);
        CButton exit(159, 288, 236, 316, GetUiColor(kUiExitFill), GetResText(kResExit),
                     GetUiColor(kUiExitInk), &window, 0);
        if (page > 0)
            previous.Draw();
        else
            previous.SetVisible(0);
        if (page < lastPage)
            next.Draw();
        else
            next.SetVisible(0);
        exit.Draw();

        std::vector<std::unique_ptr<CButton>> entries;
        std::vector<int32_t> entryIndexes;
        for (int32_t n = 0; n < perPage && page * perPage + n < m_count; ++n) {
            const int32_t index = order.GetId(page * perPage + n);
            // Cells fill column by column: with 20 rows, n = 25 lands in column 1, row 5.
            const int32_t c = n / m_rows;
            const int32_t r = n % m_rows;
            int32_t fill = GetUiColor(kUiPickListEntryFill);
            int32_t ink = GetUiColor(kUiPickListEntryInk);
            // A mark wins over a highlight.
            if (m_markFlags[index] != 0) {
                fill = m_markColours[index];
                ink = GetPaletteColor(fill != 0 ? 0 : 15);
            } else if (m_highlights[index] != 0) {
                fill = GetUiColor(kUiHighlightFill);
                ink = GetUiColor(kUiHighlightInk);
            }
            // Each edge is computed from the cell number and then cut to a whole pixel, so
            // neighbours share an edge and rounding does not add up: two columns span 3 to 119 and
            // 119 to 236.
            auto entry = std::make_unique<CButton>(
                3 + static_cast<int32_t>(static_cast<float>(c) * cellWidth),
                15 + static_cast<int32_t>(static_cast<float>(r) * cellHeight),
                3 + static_cast<int32_t>(static_cast<float>(c + 1) * cellWidth),
                15 + static_cast<int32_t>(static_cast<float>(r + 1) * cellHeight), fill,
                &m_texts[index * kTextSlot], ink, &window, 0);
            entry->SetTextAlign(1);
            if (m_images[index] != nullptr)
                entry->SetImage(m_images[index], 1);
            // An entry that its cell would cut takes a smaller size, down to
            // the small font's one-to-one size; one that shows whole keeps it.
            entry->FitFontSize(3);
            entry->Draw();
            entries.push_back(std::move(entry));
            entryIndexes.push_back(index);
        }

        WaitForInput(1, 0);
        int32_t result = -1;
        // entries and entryIndexes grow together, so n leads from the touched button to the
        // entry's place in m_values, whatever the sort order.
        for (size_t n = 0; n < entries.size(); ++n) {
            if (entries[n]->IsClicked()) {
                result = m_values[entryIndexes[n]];
                break;
            }
        }
        entries.clear();
        // An entry whose value is -1 cannot be chosen: touching it redraws the page.
        if (result != -1)
            return result;
        if (previous.IsClicked()) {
            if (page > 0)
                --page;
        } else if (next.IsClicked()) {
            if (page < lastPage)
                ++page;
        } else if (exit.IsClicked()) {
            return -1;
        }
    }
}
