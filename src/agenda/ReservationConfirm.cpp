// The arrival confirmation: the host picks an arrival of the reservations
// list and says how many of its persons came.
#include "agenda/AgendaConfig.h"
#include "agenda/ReservationLists.h"
#include "resources/StringIds.h"

#include "base/Text.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "widgets/KeypadBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kArrivals = 10000;
constexpr int32_t kReserved = 1;
constexpr int32_t kMostPersons = 999;

} // namespace

int32_t CAgendaConfig::ConfirmReservation(int32_t kind) {
    const uint8_t* picked = PickReservation(kind, 1, GetLookBackStart(kind), kArrivals, 0, "");
    if (picked == nullptr)
        return 0;
    // Table and golf entries keep the persons and the id at the same places.
    TablePeriodEntry entry;
    std::memcpy(entry.Bytes(), picked, TablePeriodEntry::kSize);
    char reserved[20];
    std::snprintf(reserved, sizeof reserved, "%ld", static_cast<long>(entry.GetPersons()));
    for (;;) {
        CKeypadBox pad(static_cast<int32_t>(kResPersons), "");
        pad.SetNumericMode(3);
        pad.AddButton(reserved, kReserved, 0, -1);
        const int32_t result = pad.Run();
        if (result == kDialogCancelled)
            return 0;
        int32_t persons = 0;
        if (result == kReserved)
            persons = entry.GetPersons();
        else if (result == kDialogAccepted)
            persons = static_cast<int32_t>(std::atol(pad.GetText()));
        if (persons < 1 || persons > kMostPersons) {
            ShowRangeMessage(1, kMostPersons);
            continue;
        }
        if (g_serverLink == nullptr ||
            g_serverLink->OpenRequest("NBPERSONNERESERVATION", static_cast<int16_t>(persons), 0) ==
                0) {
            // The host must not believe the arrival recorded.
            ShowMessageRes(kResInternalError, -1);
            return 0;
        }
        const int32_t id = entry.GetId();
        g_serverLink->SendBlock(&id, sizeof id);
        g_serverLink->CloseRequest();
        return 1;
    }
}
