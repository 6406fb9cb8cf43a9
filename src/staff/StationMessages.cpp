#include "staff/StationMessages.h"

#include "display/MessageBox.h"

namespace {
constexpr uint32_t kResNotAvailable = 176;
} // namespace

void ShowStationMessages(int32_t /*employee*/) {
    ShowMessageRes(kResNotAvailable, -1);
}
