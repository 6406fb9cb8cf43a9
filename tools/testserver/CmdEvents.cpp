// "INSERTEVENEMENTDIVERS": the terminal logs a miscellaneous event (a cash
// drawer opened) as one int32 event code; nothing is answered.
#include "Session.h"

#include <cstdint>

bool HandleMiscEvent(CSession& session) {
    int32_t eventCode = 0;
    return session.ReceiveField(&eventCode, sizeof eventCode);
}
