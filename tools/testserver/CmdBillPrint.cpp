// The requests of the printed bills, the open receipt and the admission
// tickets, each answered from a small fixture map.
#include "Session.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// References the server knows a sequence text for.
constexpr int32_t kTrackedReference = 123456;
constexpr const char* kTrackedText = "SEQ-0001-ABCDEFGHIJ-0123456789"; // 30 characters

// Gives two lower-case digits per byte with the leading zero kept, so byte 10 becomes "0a" and the
// text is exactly twice as long as count. The buffer of three holds the two digits and the NUL.
std::string Hex(const uint8_t* bytes, int32_t count) {
    std::string out;
    char two[3];
    for (int32_t i = 0; i < count; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += two;
    }
    return out;
}

} // namespace

// The reply has the same length either way: the int32 flag, then all 92 bytes, which are zeros for
// an unknown reference.
bool HandleGetTrackedPayModeSeq(CSession& session) {
    int32_t reference = 0;
    if (!session.ReceiveField(&reference, 4))
        return false;
    int32_t found = reference == kTrackedReference ? 1 : 0;
    char text[92] = {};
    // Filled to the end of the field, without a NUL, when found.
    if (found != 0) {
        // The fill comes first, so the 30 characters of the text are followed by 62 Z's and no
        // terminator.
        std::memset(text, 'Z', sizeof text);
        std::memcpy(text, kTrackedText, std::strlen(kTrackedText));
    }
    session.Note("reference " + std::to_string(reference));
    return session.SendField(&found, 4) && session.SendField(text, sizeof text);
}

// Takes one int32 and sends nothing back; the note is the only trace of the request.
bool HandleIncreaseCouponCount(CSession& session) {
    int32_t state = 0;
    if (!session.ReceiveField(&state, 4))
        return false;
    session.Note("a " + std::to_string(session.A()) + " state " + std::to_string(state));
    return true;
}

bool HandleGetInvoiceAmount(CSession& session) {
    int32_t invoice = 0;
    if (!session.ReceiveField(&invoice, 4))
        return false;
    // An invoice not listed below answers 0. The two large negative amounts are whole numbers that
    // a float holds exactly.
    float amount = 0;
    if (invoice == 1234)
        amount = 56.78f;
    else if (invoice == 5555)
        amount = -2.0e6f;
    else if (invoice == 7777)
        amount = -1000000.0f;
    session.Note("invoice " + std::to_string(invoice));
    return session.SendField(&amount, 4);
}

bool HandlePrintTickets(CSession& session) {
    int32_t item = 0, begin = 0, expiry = 0, member = 0;
    uint8_t mode = 0, level = 0;
    uint8_t comments[120] = {};
    // The fields are read in the order they arrive, 138 bytes in all, and the first failed read
    // ends the request without a note.
    if (!session.ReceiveField(&item, 4) || !session.ReceiveField(&begin, 4) ||
        !session.ReceiveField(&expiry, 4) || !session.ReceiveField(&mode, 1) ||
        !session.ReceiveField(&level, 1) || !session.ReceiveField(comments, 120) ||
        !session.ReceiveField(&member, 4))
        return false;
    // The comments go into the note as 240 hex digits, so bytes after a NUL and unprintable ones
    // stay visible.
    session.Note("employee " + std::to_string(session.A()) + " quantity " +
                 std::to_string(session.B()) + " item " + std::to_string(item) + " begin " +
                 std::to_string(begin) + " expiry " + std::to_string(expiry) + " mode " +
                 std::to_string(mode) + " level " + std::to_string(level) + " comments " +
                 Hex(comments, 120) + " member " + std::to_string(member));
    return true;
}

bool HandleValidateTicket(CSession& session) {
    int32_t item = 0, ticket = 0;
    if (!session.ReceiveField(&item, 4) || !session.ReceiveField(&ticket, 4))
        return false;
    // Ticket n answers n for 0..4, ticket 7 answers 7 (unknown), others 0.
    uint8_t result = 0;
    // The test also keeps the value within one byte: ticket 5 or -1 leaves the result at 0 and is
    // never narrowed.
    if ((ticket >= 0 && ticket <= 4) || ticket == 7)
        result = static_cast<uint8_t>(ticket);
    session.Note("employee " + std::to_string(session.A()) + " item " + std::to_string(item) +
                 " ticket " + std::to_string(ticket));
    return session.SendField(&result, 1);
}
