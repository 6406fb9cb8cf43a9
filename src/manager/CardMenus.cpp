// The paid-in and smart-card menus, in their least form until the gift and
// fidelity card functions are built.
#include "manager/CardMenus.h"

#include "display/MessageBox.h"

int32_t RunPaidInMenu(int32_t) {
    return ShowNotAvailable();
}
int32_t RunGiftCardMenu(int32_t) {
    return ShowNotAvailable();
}
int32_t RunFidelityCardMenu(int32_t) {
    return ShowNotAvailable();
}
