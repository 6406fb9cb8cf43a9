// "TRANSFERPAYMENT" (tag, employee): the source and destination modes
// (uint8 each), the float amount and tip, the uint8 operator and the int32
// extra value; nothing is answered. The note gives the header words as
// signed numbers and the six fields.
#include "Session.h"

#include <cstdint>
#include <cstdio>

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
    return true;
}
