#pragma once
// Admission tickets: the batch order sent to the server and the scanned
// ticket's validation.
#include <cstdint>

// Results of CSettings::ValidateTicket.
enum TicketValidation : uint8_t {
    kTicketInvalid = 0,
    kTicketValid = 1,
    kTicketUsed = 2,
    kTicketExpired = 3,
    kTicketNotInForce = 4,
};

// The values of one batch of tickets, as the ticket form collects them.
struct TicketOrder {
    static constexpr int32_t kComments = 3;
    static constexpr int32_t kCommentSize = 40; // 39 characters and a NUL
    static constexpr int32_t kMaxMember = 100000;

    int32_t item = 0;
    int32_t begin = 0;  // seconds since 1970
    int32_t expiry = 0; // 0 = none
    int16_t quantity = 1;
    char comments[kComments][kCommentSize] = {};
    uint8_t mode = 0;
    uint8_t level = 0;
    int32_t member = 0;       // member identifier + 1, 0 = none
    bool consignment = false; // decides the sale only; never sent
};

// "PRINTTICKETS" with the order's seven fields; no reply is read. 0 when
// the request could not be opened or sent.
int32_t SendTicketPrintRequest(int32_t employee, const TicketOrder& order);
// Sends the confirmed batch. When the tickets were sold first and the
// request could not be sent, message 1043 ("Transaction not done") tells
// the user that the paid tickets were not ordered. 1 when sent.
int32_t OrderTicketBatch(int32_t employee, const TicketOrder& order, bool sold);
