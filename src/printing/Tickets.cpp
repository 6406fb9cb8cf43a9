// Admission tickets: "VALIDATETICKET" for a scanned ticket.
#include "printing/Tickets.h"

#include "data/Settings.h"
#include "link/ServerLink.h"

uint8_t CSettings::ValidateTicket(int32_t item, int32_t ticketNumber, int16_t employee) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("VALIDATETICKET", employee, 0) == 0)
        return kTicketInvalid;
    uint8_t result = kTicketInvalid;
    bool ok = g_serverLink->SendBlock(&item, 4) != 0 &&
              g_serverLink->SendBlock(&ticketNumber, 4) != 0 &&
              g_serverLink->ReceiveBlock(&result, 1) != 0;
    g_serverLink->CloseRequest();
    // An answer the station does not know never admits a ticket.
    if (!ok || result < kTicketValid || result > kTicketNotInForce)
        return kTicketInvalid;
    return result;
}
