// The dispatch functions of the manager menu, in their least form until the
// dispatch is built.
#include "delivery/DeliverySettings.h"

#include "display/MessageBox.h"

int32_t CDeliverySettings::CancelDriverStart() {
    return ShowNotAvailable();
}
int32_t CDeliverySettings::RunDispatchConfigScreen() {
    return ShowNotAvailable();
}
int32_t CDeliverySettings::RebuildDispatch() {
    return ShowNotAvailable();
}
