// The bar functions of the manager menu, in their least form until the bar
// commands and inventory screens are built.
#include "inventory/BarConfig.h"

#include "display/MessageBox.h"

int32_t CBarConfig::RunCloseBarShift(int32_t) {
    return ShowNotAvailable();
}
int32_t CBarConfig::RunAssignBarKey(int32_t) {
    return ShowNotAvailable();
}
int32_t CBarConfig::RunSetPluInventory(int32_t) {
    return ShowNotAvailable();
}
int32_t CBarConfig::RunAddBottleInventory() {
    return ShowNotAvailable();
}
int32_t CBarConfig::RunCalibration() {
    return ShowNotAvailable();
}
int32_t CBarConfig::RunManualInventoryReceipt(int32_t) {
    return ShowNotAvailable();
}
