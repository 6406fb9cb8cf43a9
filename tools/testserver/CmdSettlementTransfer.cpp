// "TRANSFERPAYMENT" (tag, employee): the source and destination modes
// (uint8 each), the float amount and tip, the uint8 operator and the int32
// extra value; nothing is answered. The note gives the header words as
// signed numbers and the six fields; the journal of the durable store keeps
// them. The whole amount (its tip included) leaves the source mode and
// enters the destination mode of the employee of header b, whom a negative
// b (the surplus booked at a close of shift) names as -b - 1; the drawer
// summary counts the movement.
#include "Sales.h"
#include "Session.h"
#include "Store.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

bool HandleTransferPayment(CSession& session) {
    uint8_t from = 0;
    uint8_t to = 0;
    float amount = 0;
    float tip = 0;
    uint8_t byEmployee = 0;
    int32_t extra = 0;
    if (!session.ReceiveField(&from, 1) || !session.ReceiveField(&to, 1) ||
        !session.ReceiveField(&amount, 4) || !session.ReceiveField(&tip, 4) ||
        !session.ReceiveField(&byEmployee, 1) || !session.ReceiveField(&extra, 4))
        return false;
    char note[200];
    std::snprintf(note, sizeof note, "a %d b %d from %u to %u amount %.2f tip %.2f by %u extra %ld",
                  session.A(), session.B(), from, to, static_cast<double>(amount),
                  static_cast<double>(tip), byEmployee, static_cast<long>(extra));
    session.Note(note);
    // The transfer as the journal keeps it: the header words, then the
    // fields as received.
    uint8_t entry[21] = {};
    const int16_t words[2] = {session.A(), session.B()};
    std::memcpy(entry, words, 4);
    entry[4] = from;
    entry[5] = to;
    std::memcpy(entry + 6, &amount, 4);
    std::memcpy(entry + 10, &tip, 4);
    entry[14] = byEmployee;
    std::memcpy(entry + 15, &extra, 4);
    serverstore::Append("payment-transfers", entry, sizeof entry);
    const int32_t employee = session.B() < 0 ? -session.B() - 1 : session.B();
    const uint8_t modes[2] = {from, to};
    const float amounts[2] = {-amount, amount};
    RecordMovement(employee, modes, amounts, 2);
    return true;
}
