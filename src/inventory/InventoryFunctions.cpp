// The inventory screens of the manager menu, in their least form until the
// inventory is built: nothing is found or fetched.
#include "inventory/InventoryConfig.h"
#include "inventory/InventoryPosItem.h"

#include "display/MessageBox.h"

int32_t CInventoryConfig::RunItemLookup() {
    return ShowNotAvailable();
}
int32_t CInventoryConfig::RunItemEditor() {
    return ShowNotAvailable();
}
int32_t CInventoryConfig::RunCountBalance() {
    return ShowNotAvailable();
}
int32_t CInventoryConfig::RunInventoryQuery(int32_t) {
    return ShowNotAvailable();
}
int32_t CInventoryConfig::RunPurchaseReceiving() {
    return ShowNotAvailable();
}
int32_t RunRequisitionSearch(CInventoryConfig&, int32_t) {
    return ShowNotAvailable();
}

int32_t CInventoryPosItem::Download(int32_t) {
    return ShowNotAvailable();
}
int32_t CInventoryPosItem::RunScreen(int32_t) {
    return ShowNotAvailable();
}
