// The dispatch memory of the test server: whether an order is on it
// ("ISDISPATCH") and the forced print of one that is ("FORCEDPRINT").
// Switches of the control file:
//   isdispatch N    the answer of ISDISPATCH (default 99, not on the dispatch;
//                   0 in the memory, -1 delivered)
#include "Session.h"

#include <cstdint>
#include <string>

// "ISDISPATCH" (order, 0): int16 answer.
bool HandleIsDispatch(CSession& session) {
    const int16_t answer = static_cast<int16_t>(session.Switch("isdispatch", 99));
    session.Note("order " + std::to_string(session.A()) + " answer " + std::to_string(answer));
    return session.SendField(&answer, 2);
}

// "FORCEDPRINT" (order, 0): nothing either way.
bool HandleForcedPrint(CSession& session) {
    session.Note("order " + std::to_string(session.A()));
    return true;
}
