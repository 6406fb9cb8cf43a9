// Admission tickets: "PRINTTICKETS" for a batch, "VALIDATETICKET" for a
// scanned ticket.
#include "printing/Tickets.h"

#include "data/Settings.h"
#include "link/ServerLink.h"

#include <cstdio>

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

int32_t SendTicketPrintRequest(int32_t employee, const TicketOrder& order) {
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("PRINTTICKETS", static_cast<int16_t>(employee), order.quantity) ==
            0)
        return 0;
    // Each comment goes as a 40-byte field holding at most 39 characters and
    // its NUL, whatever the caller left in it.
    char comments[TicketOrder::kComments][TicketOrder::kCommentSize] = {};
    for (int32_t i = 0; i < TicketOrder::kComments; ++i)
        std::snprintf(comments[i], sizeof comments[i], "%.39s", order.comments[i]);
    int32_t member = order.member < 0                         ? 0
                     : order.member > TicketOrder::kMaxMember ? TicketOrder::kMaxMember
                                                              : order.member;
    bool ok = g_serverLink->SendBlock(&order.item, 4) != 0 &&
              g_serverLink->SendBlock(&order.begin, 4) != 0 &&
              g_serverLink->SendBlock(&order.expiry, 4) != 0 &&
              g_serverLink->SendBlock(&order.mode, 1) != 0 &&
              g_serverLink->SendBlock(&order.level, 1) != 0 &&
              g_serverLink->SendBlock(comments, sizeof comments) != 0 &&
              g_serverLink->SendBlock(&member, 4) != 0;
    g_serverLink->CloseRequest();
    return ok ? 1 : 0;
}
