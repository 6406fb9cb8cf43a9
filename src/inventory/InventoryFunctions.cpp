// The inventory screens not offered on this terminal yet: each shows "Not
// available" and changes nothing.
#include "inventory/InventoryConfig.h"

#include "display/MessageBox.h"

int32_t CInventoryConfig::RunItemEditor() {
    return ShowNotAvailable();
}
int32_t CInventoryConfig::RunInventoryQuery(int32_t) {
    return ShowNotAvailable();
}
int32_t CInventoryConfig::RunPurchaseReceiving() {
    return ShowNotAvailable();
}
