// The stock of a sale item at this point of sale: its download, the seven
// change requests and the screen that sends them.
#include "inventory/InventoryPosItem.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/ItemEditScreen.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputWait.h"
#include "inventory/InventoryConfig.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"
#include "widgets/KeypadBox.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// A keypad titled "%s=>" with the resource text; true on Enter.
bool AskNumber(uint32_t resId, int32_t mode, std::string& text) {
    char title[99];
    std::snprintf(title, sizeof title, "%s=>", GetResText(resId));
    CKeypadBox box(title, "");
    // Mode 0 serves the two stock limits, 1 the quantities and the unit cost, and any other value
    // the total price of a purchase.
    if (mode == 0)
        box.SetNumericMode(5);
    else if (mode == 1)
        box.SetAmountMode(8, 3);
    else
        box.SetMoneyMode(7);
    // The caller's text is written only on acceptance, so a cancelled keypad leaves it as it was.
    if (box.Run() != kDialogAccepted)
        return false;
    text = box.GetText();
    return true;
}

// atof gives 0 for text that does not start with a number, so an accepted but empty entry would
// count as 0.
float AsFloat(const std::string& text) {
    return static_cast<float>(std::atof(text.c_str()));
}

} // namespace

int32_t CInventoryPosItem::Download(int32_t itemId) {
    // The id is dropped first so that a request that cannot be opened leaves the object marked as
    // unloaded; m_stock then still holds its old bytes, so check the id before reading the stock.
    m_itemId = -1;
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETINVENTAIREPOSITEM", 0, 0) == 0)
        return 0;
    const int16_t wire = static_cast<int16_t>(itemId);
    g_serverLink->SendBlock(&wire, sizeof wire);
    g_serverLink->ReceiveBlock(m_stock.Bytes(), PosInventoryItemRecord::kSize);
    g_serverLink->CloseRequest();
    m_itemId = itemId;
    return 1;
}

const char* CInventoryPosItem::FormatQuantity(double quantity) {
    return CInventoryConfig::FormatQuantity(quantity);
}

// Sends the item id, then one value or two, and reloads the stock so that m_stock shows the
// server's figures and not a local guess. The result is 1 once the change request was opened, even
// if the reload cannot be opened; that shows as an item id of -1.
int32_t CInventoryPosItem::SendChange(const char* keyword, const void* field, int32_t size,
                                      const void* second, int32_t secondSize) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest(keyword, 0, 0) == 0)
        return 0;
    const int32_t id = m_itemId;
    const int16_t wire = static_cast<int16_t>(id);
    g_serverLink->SendBlock(&wire, sizeof wire);
    g_serverLink->SendBlock(field, size);
    if (second != nullptr)
        g_serverLink->SendBlock(second, secondSize);
    // Closed before Download opens the next request on the same link.
    g_serverLink->CloseRequest();
    Download(id);
    return 1;
}

// The limits travel as int32 and the other changes as float. Both take four bytes, so the keyword
// is all that tells them apart on the wire.
int32_t CInventoryPosItem::SetMinimum(int32_t minimum) {
    return SendChange("MNINVENTAIREPOSITEM", &minimum, 4, nullptr, 0);
}
int32_t CInventoryPosItem::SetMaximum(int32_t maximum) {
    return SendChange("MXINVENTAIREPOSITEM", &maximum, 4, nullptr, 0);
}
int32_t CInventoryPosItem::SetCost(float cost) {
    return SendChange("COSTINVENTAIREPOSITEM", &cost, 4, nullptr, 0);
}
int32_t CInventoryPosItem::AdjustQuantity(float quantity) {
    return SendChange("ADJUSTINVENTAIREPOSITEM", &quantity, 4, nullptr, 0);
}
// The price covers the whole purchase, not one unit, and follows the quantity on the wire.
int32_t CInventoryPosItem::RecordPurchase(float quantity, float totalPrice) {
    return SendChange("PURCHASEINVENTAIREPOSITEM", &quantity, 4, &totalPrice, 4);
}
int32_t CInventoryPosItem::RecordWaste(float quantity) {
    return SendChange("WASTEINVENTAIREPOSITEM", &quantity, 4, nullptr, 0);
}
int32_t CInventoryPosItem::RecordReturn(float quantity) {
    return SendChange("RETURNINVENTAIREPOSITEM", &quantity, 4, nullptr, 0);
}

// Each pass of the loop loads the sale item, draws the screen afresh, waits for one input and acts
// on it. A change reloads m_stock, so the next pass shows the new figures.
int32_t CInventoryPosItem::RunScreen(int32_t position) {
    for (;;) {
        // Tested on each pass, because a change whose reload failed has set the id to -1; the
        // screen then closes.
        if (m_itemId == -1)
            return 0;
        // The item is read from the table again on each pass instead of being kept across an edit.
        std::unique_ptr<CSaleItem> item(new (std::nothrow) CSaleItem);
        if (!item)
            return 0;
        g_itemTable.GetItem(m_itemId, *item);
        if (!item->IsLoaded())
            return 0;

        // Declared before the buttons that point to it, so it is destroyed after them, and a
        // keypad or the item editor runs while it still exists.
        CScreenWindow window(0, 1, 0, 0);
        window.FillRect(0, 0, 239, 319, GetUiColor(kUiStockPositionBackground), 0);
        char text[200];
        const int32_t ink = GetUiColor(kUiStockPositionText);
        std::snprintf(text, sizeof text, "%s: %s", GetResText(kResPluCode826),
                      InventoryFieldText(item->Record().Bytes() + ItemRecord::kSecondName,
                                         ItemRecord::kSecondNameSize));
        window.DrawText(3, 6, 3, ink, text, -1, 0, 0);
        std::snprintf(text, sizeof text, "%s: %s", GetResText(kResDescription), item->GetName());
        window.DrawText(3, 22, 3, ink, text, -1, 0, 0);
        std::snprintf(text, sizeof text, "%s: %.03f", GetResText(kResUnitCost),
                      static_cast<double>(m_stock.GetCost()));
        window.DrawText(3, 38, 3, ink, text, -1, 0, 0);
        // Value of the stock held, worked out in double: a cost of 2.5 and a quantity of 12 give
        // 30.
        std::snprintf(
            text, sizeof text, "%s: %s", GetResText(kResInventoryCost),
            FormatMoney(static_cast<double>(m_stock.GetCost()) * m_stock.GetQuantity(), 0, -1));
        window.DrawText(3, 54, 3, ink, text, -1, 0, 0);

        std::snprintf(text, sizeof text, "%s: %s", GetResText(kResInventory),
                      FormatQuantity(m_stock.GetQuantity()));
        // Three full-width rows of 30 pixels, from 72 to 162, then two rows of paired buttons that
        // meet at x = 119.
        CButton quantity(3, 72, 236, 102, GetUiColor(kUiStockLevelFill), text,
                         GetUiColor(kUiStockLevelInk), &window, 0);
        std::snprintf(text, sizeof text, "%s: %ld", GetResText(kResMinimum),
                      static_cast<long>(m_stock.GetMinimum()));
        CButton minimum(3, 102, 236, 132, GetUiColor(kUiStockLevelFill), text,
                        GetUiColor(kUiStockLevelInk), &window, 0);
        std::snprintf(text, sizeof text, "%s: %ld", GetResText(kResMaximum),
                      static_cast<long>(m_stock.GetMaximum()));
        CButton maximum(3, 132, 236, 162, GetUiColor(kUiStockLevelFill), text,
                        GetUiColor(kUiStockLevelInk), &window, 0);
        CButton purchases(3, 166, 119, 206, GetUiColor(kUiStockMovementFill), kResPurchases,
                          GetUiColor(kUiStockMovementInk), &window, 0);
        CButton returns(119, 166, 236, 206, GetUiColor(kUiStockMovementFill), kResReturns,
                        GetUiColor(kUiStockMovementInk), &window, 0);
        CButton wastes(3, 206, 119, 246, GetUiColor(kUiStockMovementFill), kResWastes,
                       GetUiColor(kUiStockMovementInk), &window, 0);
        CButton cost(119, 206, 236, 246, GetUiColor(kUiStockMovementFill), kResCostAdjustment,
                     GetUiColor(kUiStockMovementInk), &window, 0);
        CButton salesItem(3, 288, 158, 316, GetUiColor(kUiStockSalesItemFill), kResSalesItem,
                          GetUiColor(kUiStockSalesItemInk), &window, 0);
        CButton exit(158, 288, 236, 316, GetUiColor(kUiExitFill), kResExit, GetUiColor(kUiExitInk),
                     &window, 0);
        for (CButton* b : {&quantity, &minimum, &maximum, &purchases, &returns, &wastes, &cost,
                           &salesItem, &exit})
            b->Draw();
        WaitForInput(1, 0);

        std::string typed;
        // One branch at most runs per pass; an input that hits no button, or a cancelled keypad,
        // sends nothing and the screen is drawn again.
        if (minimum.IsClicked() != 0) {
            if (AskNumber(kResMinimum, 0, typed))
                SetMinimum(std::atoi(typed.c_str()));
        } else if (maximum.IsClicked() != 0) {
            if (AskNumber(kResMaximum, 0, typed))
                SetMaximum(std::atoi(typed.c_str()));
        } else if (cost.IsClicked() != 0) {
            if (AskNumber(kResCost, 1, typed))
                SetCost(AsFloat(typed));
        } else if (quantity.IsClicked() != 0) {
            if (AskNumber(kResInventory, 1, typed))
                AdjustQuantity(AsFloat(typed));
        } else if (wastes.IsClicked() != 0) {
            if (AskNumber(kResWastes, 1, typed))
                RecordWaste(AsFloat(typed));
        } else if (returns.IsClicked() != 0) {
            if (AskNumber(kResReturns, 1, typed))
                RecordReturn(AsFloat(typed));
        } else if (purchases.IsClicked() != 0) {
            std::string price;
            // The price is asked for only after the quantity was accepted, and cancelling either
            // keypad sends nothing.
            if (AskNumber(kResPurchaseQuantity, 1, typed) && AskNumber(kResTotalPrice, 2, price))
                RecordPurchase(AsFloat(typed),
                               static_cast<float>(ParseAmount(NarrowToWide(price.c_str()))));
        } else if (salesItem.IsClicked() != 0) {
            // The editor gets a newly built item and the id, and the stock is not downloaded again
            // afterwards.
            std::unique_ptr<CSaleItem> edited(new (std::nothrow) CSaleItem);
            if (edited)
                EditItemScreen(*edited, m_itemId, position, -1, nullptr);
            ResetTouch();
        } else if (exit.IsClicked() != 0) {
            return 0;
        }
    }
}
