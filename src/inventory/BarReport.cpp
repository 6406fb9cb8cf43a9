// The bar report reached from the order screen, in its least form until the
// bar reports are built.
#include "inventory/BarConfig.h"

#include "display/MessageBox.h"

int32_t CBarConfig::RunBarReport(int32_t, int32_t, int16_t*, float*, int32_t*, int32_t*, double*,
                                 uint8_t*, int32_t*) {
    ShowMessageRes(176, -1);
    return 0;
}
