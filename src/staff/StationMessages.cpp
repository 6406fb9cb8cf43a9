#include "staff/StationMessages.h"

#include "display/MessageBox.h"
#include "staff/TimeClockConfig.h"

namespace {
constexpr uint32_t kResNotAvailable = 176;
} // namespace

int32_t GetEmployeeCapacity() {
    return 200;
}

void ShowStationMessages(int32_t /*employee*/) {
    ShowMessageRes(kResNotAvailable, -1);
}

int32_t RunMessageScreen(StationMessageRecord& /*message*/, int32_t /*compose*/,
                         int32_t /*showSender*/) {
    return 0;
}

int32_t CTimeClockConfig::CheckNewMessages(int32_t /*employee*/) {
    return 0;
}
