// "TESTECHO", a command of the test equipment only (any keyword that starts
// with it): the terminal sends an int32 size, then one field of that size;
// the server answers one field of the same size holding each byte plus one,
// so that a test sees both directions under the block rule.
#include "Session.h"

#include <vector>

bool HandleTestEcho(CSession& session) {
    int32_t size = 0;
    if (!session.ReceiveField(&size, sizeof size))
        return false;
    if (size <= 0 || size > (1 << 24))
        return true;
    std::vector<uint8_t> field(static_cast<size_t>(size));
    if (!session.ReceiveField(field.data(), size))
        return false;
    for (uint8_t& byte : field)
        byte = static_cast<uint8_t>(byte + 1);
    return session.SendField(field.data(), size);
}

// "TESTROUNDTRIP", test equipment only: one 500-byte field in, the same
// field back, the smallest request with a field each way.
bool HandleTestRoundTrip(CSession& session) {
    uint8_t field[500];
    if (!session.ReceiveField(field, sizeof field))
        return false;
    return session.SendField(field, sizeof field);
}
