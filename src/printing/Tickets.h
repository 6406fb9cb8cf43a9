#pragma once
// Admission tickets: the scanned ticket's validation by the server.
#include <cstdint>

// Results of CSettings::ValidateTicket.
enum TicketValidation : uint8_t {
    kTicketInvalid = 0,
    kTicketValid = 1,
    kTicketUsed = 2,
    kTicketExpired = 3,
    kTicketNotInForce = 4,
};
