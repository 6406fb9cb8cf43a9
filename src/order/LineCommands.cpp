// The order screen's commands on one line of the list: the selection by a
// touched row, the list arrows, and what a touched row does while a recipe,
// a "+" discount, a price override or a course is armed; "More" and "Less".
#include "order/OrderScreen.h"

#include "display/MessageBox.h"

namespace {

constexpr uint32_t kResNotAvailable = 176;
constexpr int32_t kScrollStep = 4;

void NotAvailable() {
    ShowMessageRes(kResNotAvailable, -1);
}

} // namespace

bool COrderScreen::HandleLineButtons() {
    if (upButton != nullptr && upButton->IsClicked() != 0) {
        firstRow = firstRow > kScrollStep ? firstRow - kScrollStep : 0;
        return true;
    }
    if (downButton != nullptr && downButton->IsClicked() != 0) {
        const int32_t limit = rowCount - kListRows > 0 ? rowCount - kListRows : 0;
        firstRow = firstRow + kScrollStep < limit ? firstRow + kScrollStep : limit;
        return true;
    }
    for (CButton* b : {moreButton, lessButton}) {
        if (b != nullptr && b->IsClicked() != 0) {
            NotAvailable();
            return true;
        }
    }
    return false;
}

void COrderScreen::NoteKeyPressed(int32_t /*x*/, int32_t /*y*/) {
    courseAssign = false;
}

void COrderScreen::HandleRowTouch() {
    for (int32_t r = 0; r < kListRows; ++r) {
        if (rowButtons[r] == nullptr || rowButtons[r]->IsClicked() == 0)
            continue;
        int32_t row = -1;
        int32_t main = -1;
        for (int32_t l = 0; l < COrderDocument::kLines; ++l) {
            if (!doc.HasQuantity(seat, l))
                continue;
            if (!doc.IsLineFlag32(seat, l) && !doc.IsLineFlag64(seat, l))
                ++main;
            if (++row == firstRow + r) {
                if (main >= 0)
                    selectedLine = main;
                break;
            }
        }
        return;
    }
}
