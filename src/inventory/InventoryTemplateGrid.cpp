/*
 * Turns one requisition template into touch cells and reports which one was touched. Build paints
 * the area and creates buttons for the lines of the half in view, the caller waits for input, and
 * HandleTouch then reads the buttons and frees them, so the two are called in pairs, once per
 * screen pass. The template and the half live on between passes, which is how a change made by one
 * touch shows at the next Build.
 */
#include "inventory/InventoryTemplateGrid.h"

#include "catalogue/ItemTable.h"
#include "catalogue/MenuPageTable.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "inventory/InventoryGroupTable.h"
#include "inventory/InventoryRecords.h"
#include "inventory/RequisitionIndexTable.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"

#include <cstdio>

namespace {

constexpr int32_t kLeft = 3;
constexpr int32_t kRight = 236;
constexpr int32_t kTop = 117;
constexpr int32_t kBottom = 259;
// Kept as doubles and cut to whole pixels at each edge, so neighbours share an edge and the error
// does not add up: 233 / 5 = 46.6 puts the column edges at 3, 49, 96 and so on.
constexpr double kCellWidth = (kRight - kLeft) / 5.0;
constexpr double kCellHeight = (kBottom - kTop) / 6.0;

std::string Cut98(const char* text) {
    char out[99];
    std::snprintf(out, sizeof out, "%.98s", text != nullptr ? text : "");
    return out;
}

} // namespace

CInventoryTemplateGrid::CInventoryTemplateGrid(CRequisitionIndexTable& index,
                                               CInventoryGroupTable& groups, bool purchaseScreen,
                                               int32_t templateIndex)
    : m_index(index), m_groups(groups), m_purchase(purchaseScreen), m_template(templateIndex) {}

CInventoryTemplateGrid::~CInventoryTemplateGrid() = default;

bool CInventoryTemplateGrid::CellRect(int32_t line, int32_t half, Rect& out) {
    const int32_t p = line % 10;
    if (p < 5 * half || p > 5 * half + 4)
        return false;
    const int32_t c = line / 10;
    const int32_t r = p - 5 * half;
    out.left = kLeft + static_cast<int32_t>(c * kCellWidth);
    out.right = kLeft + static_cast<int32_t>((c + 1) * kCellWidth);
    out.top = kTop + static_cast<int32_t>(r * kCellHeight);
    out.bottom = kTop + static_cast<int32_t>((r + 1) * kCellHeight);
    return true;
}

std::string CInventoryTemplateGrid::LineLabel(const InventoryQueryBlock& block, int32_t line) {
    const int32_t kind = m_index.GetLineKind(m_template, line);
    const int32_t id = static_cast<uint16_t>(m_index.GetLineId(m_template, line));
    switch (kind) {
    case CRequisitionIndexTable::kKindItem:
        return Cut98(block.GetName(line));
    case CRequisitionIndexTable::kKindGroup:
        return Cut98(m_groups.GetNameAt(id));
    case CRequisitionIndexTable::kKindSaleItem: {
        // A sale item the catalogue does not have has no name.
        return m_purchase ? "" : Cut98(g_itemTable.GetName(id));
    }
    case CRequisitionIndexTable::kKindMenuPage: {
        if (m_purchase)
            return "";
        // The id packs menu and page as menu * 100 + page: 312 is page 12 of menu 3.
        const int32_t signedId = m_index.GetLineId(m_template, line);
        const int32_t menu = signedId / 100;
        if (menu < 0 || menu > 15 || g_menuPageTables[menu] == nullptr)
            return "";
        return Cut98(g_menuPageTables[menu]->GetNameAt(signedId % 100));
    }
    default:
        return "";
    }
}

void CInventoryTemplateGrid::Build(CPanel& window, const InventoryQueryBlock& block, bool noCells) {
    window.FillRect(kLeft, kTop, kRight, kBottom, GetUiColor(kUiStockTemplateBackground), 0);
    // Rows 0 to 4 hold cells; the button takes the sixth, from 117 + 118 = 235.
    const int32_t otherTop = kTop + (kBottom - kTop) * 5 / 6;
    m_otherPage.reset(new CButton(
        kLeft, otherTop, kRight, kBottom, GetUiColor(kUiStockOtherPageFill),
        static_cast<uint32_t>(kResOtherPage), GetUiColor(kUiStockOtherPageInk), &window, 0));
    m_otherPage->Draw();
    for (auto& cell : m_cells)
        cell.reset();
    // The old cells are gone by now, so after this return HandleTouch finds just "Other page".
    if (noCells || m_template < 0 || m_template > 39)
        return;
    for (int32_t i = 0; i < kLines; ++i) {
        Rect r;
        if (!CellRect(i, m_half, r))
            continue;
        const std::string label = LineLabel(block, i);
        m_cells[i].reset(new CButton(r.left, r.top, r.right, r.bottom,
                                     m_index.GetLineColor(m_template, i), label.c_str(),
                                     m_index.GetLineTextColor(m_template, i), &window, 0));
        if (m_purchase)
            m_cells[i]->SetFontSize(3);
        // A line without a label keeps its button in m_cells, but hidden.
        if (label.empty()) {
            m_cells[i]->SetVisible(0);
            m_cells[i]->SetPainted(0);
        }
        m_cells[i]->Draw();
    }
}

bool CInventoryTemplateGrid::HandleTouch(TemplateChoice& out) {
    bool chosen = false;
    for (int32_t i = 0; i < kLines && !chosen; ++i) {
        if (m_cells[i] && m_cells[i]->IsClicked() != 0) {
            out.kind = m_index.GetLineKind(m_template, i);
            out.id = m_index.GetLineId(m_template, i);
            out.line = i;
            chosen = true;
        }
    }
    // Switching the half still returns false, so the caller goes on to its own buttons; out is
    // left as it was.
    if (!chosen && m_otherPage && m_otherPage->IsClicked() != 0)
        m_half = 1 - m_half;
    // Freed before the caller's window of this pass goes.
    for (auto& cell : m_cells)
        cell.reset();
    m_otherPage.reset();
    return chosen;
}

void CInventoryTemplateGrid::PickTemplate() {
    const int32_t choice = m_index.PickFromList(kResYourChoice, 0, 0, 0);
    // A choice outside 0..39 keeps the present template.
    if (choice >= 0 && choice <= 39)
        m_template = choice;
    ResetTouch();
}
