// The room check, the room prompts and the room charge. The front desk's
// requests are not available yet: each tells the user so and answers as
// refused or cancelled, so that nothing is charged to a room.
#include "display/MessageBox.h"
#include "payments/RoomLink.h"

namespace {
constexpr uint32_t kResNotAvailable = 176;
} // namespace

int32_t CRoomLink::CheckRoom(int32_t, const char*, double, int32_t) {
    ShowMessageRes(kResNotAvailable, 0);
    return 0;
}

int32_t CRoomLink::PromptRoomNumber(char*) {
    ShowMessageRes(kResNotAvailable, 0);
    return 0;
}

int32_t CRoomLink::PromptGuestNumber() {
    ShowMessageRes(kResNotAvailable, 0);
    return 0;
}

int32_t CRoomLink::PromptFolioNumber() {
    ShowMessageRes(kResNotAvailable, 0);
    return -1;
}

int32_t CRoomLink::ChargeRoom(int32_t, double, const char*, int32_t, int32_t, const char*,
                              const CBill&, int32_t, double, int32_t, int32_t) {
    ShowMessageRes(kResNotAvailable, 0);
    return 0;
}
