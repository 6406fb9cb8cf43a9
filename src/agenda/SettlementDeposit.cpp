// The reservation deposit the settlement takes, in its least form until the
// reservation look-ups are built: no phone number, no reservation found.
#include "agenda/AgendaConfig.h"

const char* CAgendaConfig::PromptPhoneNumber() {
    return "";
}

double CAgendaConfig::MarkReservationDeposit(int32_t, const char*, int32_t,
                                             int32_t* reservationNumber) {
    if (reservationNumber != nullptr)
        *reservationNumber = 0;
    return 0;
}

int32_t CAgendaConfig::GetReservationNumber(int32_t, ReservationRecord*) {
    return 0;
}
