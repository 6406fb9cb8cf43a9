// The confirmation of reservations. The reservation screens come with the
// agenda; until then the request is answered "Not available".
#include "agenda/AgendaConfig.h"

#include "display/MessageBox.h"

namespace {
constexpr uint32_t kResNotAvailable = 176;
} // namespace

int32_t CAgendaConfig::ConfirmReservation(int32_t /*mode*/) {
    ShowMessageRes(kResNotAvailable, -1);
    return 0;
}
