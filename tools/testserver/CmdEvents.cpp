// "INSERTEVENEMENTDIVERS": the terminal logs a miscellaneous event: with
// header a = 0 one int32 event code (a cash drawer opened), with a = 1 the
// int32 employee and bill number of a reprinted bill; nothing is answered.
#include "Session.h"

#include <cstdint>

bool HandleMiscEvent(CSession& session) {
    int32_t eventCode = 0;
    if (!session.ReceiveField(&eventCode, sizeof eventCode))
        return false;
    if (session.A() != 1)
        return true;
    int32_t billNumber = 0;
    return session.ReceiveField(&billNumber, sizeof billNumber);
}
