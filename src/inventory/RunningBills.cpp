// Least form until the bar's running bills are built: not available.
#include "inventory/BarConfig.h"

#include "display/MessageBox.h"

void CBarConfig::RunRunningBills(int32_t /*section*/) {
    ShowMessageRes(176, -1);
}
