#pragma once
// The template grid of the requisition and purchase screens: the 50 lines of
// one requisition template as 5 columns of 10, shown half a column at a time
// (25 cells in 5 rows) above an "Other page" button; "Index" picks another
// template. The cells are built anew at each pass and deleted after the touch.
#include "display/Draw.h"

#include <cstdint>
#include <memory>
#include <string>

class CButton;
class CInventoryGroupTable;
class CPanel;
class CRequisitionIndexTable;
class InventoryQueryBlock;

// What a touched cell names: the line's kind and id, and its index (for an
// inventory item the item's data lies in query slot line).
struct TemplateChoice {
    int32_t kind = 0;
    int32_t id = 0;
    int32_t line = -1;
};

class CInventoryTemplateGrid {
public:
    static constexpr int32_t kLines = 50;
    static constexpr int32_t kCellsShown = 25;

    // purchaseScreen: only item and group lines are labelled, at font size 3.
    CInventoryTemplateGrid(CRequisitionIndexTable& index, CInventoryGroupTable& groups,
                           bool purchaseScreen, int32_t templateIndex);
    ~CInventoryTemplateGrid();

    int32_t GetTemplate() const { return m_template; }
    int32_t GetHalf() const { return m_half; }

    // The cell of line in the given half (screen pixels, right and bottom
    // inclusive); false when the line lies in the other half.
    static bool CellRect(int32_t line, int32_t half, Rect& out);
    // The label of line by its kind; empty for a line the screen does not show.
    std::string LineLabel(const InventoryQueryBlock& block, int32_t line);

    // Paints the area, builds "Other page" and, unless noCells, the cells.
    void Build(CPanel& window, const InventoryQueryBlock& block, bool noCells);
    // After the input wait: true with the choice of a touched cell; "Other
    // page" switches the half. The cells are deleted either way.
    bool HandleTouch(TemplateChoice& out);
    // "Index": another template for the rest of the screen.
    void PickTemplate();

private:
    CRequisitionIndexTable& m_index;
    CInventoryGroupTable& m_groups;
    bool m_purchase;
    int32_t m_template;
    int32_t m_half = 0;
    std::unique_ptr<CButton> m_otherPage;
    std::unique_ptr<CButton> m_cells[kLines];
};
