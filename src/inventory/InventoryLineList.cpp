/*
 * Lays out and draws one page of text lines with touch areas and page buttons, and reports what
 * was touched. A screen places a line with PlaceLine, adds its texts and perhaps a touch area, and
 * calls Draw after the last line. The touch queries then look through the stored areas and
 * buttons. Placed lines and touch areas are counted separately, so a line may go without an area.
 */
#include "inventory/InventoryLineList.h"

#include "display/Colours.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"

namespace {

constexpr int32_t kLeft = 80;
constexpr int32_t kTop = 31;
constexpr int32_t kRight = 236;
constexpr int32_t kBottom = 117;
// 86 / 6 gives 14.33 pixels a line, kept as a fraction so that the truncated tops run 0, 14, 28,
// 43, 57, 71.
constexpr double kLineHeight = (kBottom - kTop) / 6.0;

void Hide(CPanel& panel) {
    panel.SetVisible(0);
    panel.SetPainted(0);
}

} // namespace

CInventoryLineList::CInventoryLineList(CPanel& window, int32_t page)
    : m_window(window), m_page(page),
      m_panel(
          new CPanel(kLeft, kTop, kRight, kBottom, GetUiColor(kUiStockLinesFill), &window, 0, 0)) {}

// Defined here because the header only declares CButton and CPanel, and unique_ptr needs the full
// types to delete them.
CInventoryLineList::~CInventoryLineList() = default;

int32_t CInventoryLineList::PlaceLine() {
    return static_cast<int32_t>(m_placed++ * kLineHeight);
}

void CInventoryLineList::AddTouchArea(int32_t line, bool hidden) {
    if (m_areaCount >= kPageLines || m_placed == 0)
        return;
    // PlaceLine has already counted the line, so its row is one less.
    const int32_t r = m_placed - 1;
    auto area =
        std::make_unique<CButton>(kLeft, kTop + static_cast<int32_t>(r * kLineHeight), kRight,
                                  kTop + static_cast<int32_t>((r + 1) * kLineHeight),
                                  GetUiColor(kUiStockLinesFill), "", 0, &m_window, 0);
    area->SetPainted(0);
    if (hidden)
        area->SetVisible(0);
    m_lines[m_areaCount] = line;
    m_areas[m_areaCount++] = std::move(area);
}

void CInventoryLineList::AddText(int32_t y, int32_t size, int32_t colour, const std::string& text,
                                 bool right) {
    m_texts.push_back({y, size, colour, text, right});
}

void CInventoryLineList::Draw(int32_t lineCount) {
    m_next = std::make_unique<CButton>(80, 3, 159, 31, GetUiColor(kUiArrowFill), "",
                                       GetPaletteColor(0), &m_window, 0);
    m_next->SetImage(g_iconLibrary.GetBuiltIn(2), CButton::kImageFill);
    m_previous = std::make_unique<CButton>(159, 3, 236, 31, GetUiColor(kUiArrowFill), "",
                                           GetPaletteColor(0), &m_window, 0);
    m_previous->SetImage(g_iconLibrary.GetBuiltIn(3), CButton::kImageFill);
    if (m_page < 1)
        Hide(*m_previous);
    // On page 0, six lines hide the next button and a seventh shows it.
    if ((m_page + 1) * kPageLines >= lineCount)
        Hide(*m_next);
    m_next->Draw();
    m_previous->Draw();
    m_panel->Draw();
    for (const Text& t : m_texts) {
        if (t.right)
            m_panel->DrawTextRight(m_panel->GetInnerWidth(), t.y, t.size, t.colour, t.text.c_str(),
                                   -1, 0, 0);
        else
            m_panel->DrawText(2, t.y, t.size, t.colour, t.text.c_str(), -1, 0, 0);
    }
}

int32_t CInventoryLineList::TouchedLine() {
    for (int32_t i = 0; i < m_areaCount; ++i)
        if (m_areas[i]->IsClicked() != 0)
            return m_lines[i];
    return -1;
}

bool CInventoryLineList::IsPreviousTouched() {
    return m_previous && m_previous->IsClicked() != 0;
}

bool CInventoryLineList::IsNextTouched() {
    return m_next && m_next->IsClicked() != 0;
}
