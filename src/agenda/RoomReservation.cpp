// The room grid and the room reservation form, in their least form until the
// room reservations are built: nothing is picked, nothing is saved.
#include "agenda/AgendaConfig.h"

uint8_t* CAgendaConfig::ShowRoomGrid(int32_t /*day*/) {
    return nullptr;
}

int32_t CAgendaConfig::EditRoomReservation(const RoomStayEntry& /*stay*/) {
    return 0;
}
