// Least forms until the smart-card functions are built: the inquiry is not
// available.
#include "manager/SmartCardBalances.h"

#include "display/MessageBox.h"

namespace {
constexpr uint32_t kResNotAvailable = 176;
}

void RunFidelitySmartCard(int32_t /*employee*/) {
    ShowMessageRes(kResNotAvailable, -1);
}

void RunGiftSmartCard(int32_t /*employee*/) {
    ShowMessageRes(kResNotAvailable, -1);
}
