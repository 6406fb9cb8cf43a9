// The central relay: an order operation for another region's server handed
// to the station's own server, then polled for until the other region's
// answer is there. One 500,000-byte buffer carries the packed blocks both
// ways; each block is copied once.
#include "delivery/DeliverySettings.h"

#include "display/MessageBox.h"
#include "link/ByteRecord.h"
#include "link/ServerLink.h"
#include "platform/Clock.h"
#include "resources/StringIds.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {
// With this pause the minute below leaves room for about 120 polls at most.
constexpr uint32_t kPollPauseMs = 500;
// The wait for an answer has an end: a minute without one (or without
// reaching the server) is a communication error, so that the callers can
// undo their locks instead of waiting for ever.
constexpr uint32_t kGiveUpMs = 60000;

// Used in two places: as a request id it makes QueryCentralReply return 1 without asking the
// server, and as a reply length it means that the request was not found.
constexpr int32_t kUnknownRequest = -2;
constexpr int32_t kServersError = -3;

class RelayHeader : public CByteRecord<CDeliverySettings::kRelayHeaderSize> {
public:
    static constexpr size_t kCommand = 0;
    static constexpr size_t kCommandSize = 50;
    static constexpr size_t kFirst = 50;  // int16
    static constexpr size_t kSecond = 52; // int16
    static constexpr size_t kLength = 54; // int32
};
// The header goes out as raw bytes, so a change of its size would shift everything the server
// reads after it.
static_assert(sizeof(RelayHeader) == 84);

// Parts beyond kMaxRelayParts are left out without an error, and a negative count is taken as 0.
int32_t Count(int32_t partCount) {
    return partCount < 0                                   ? 0
           : partCount > CDeliverySettings::kMaxRelayParts ? CDeliverySettings::kMaxRelayParts
                                                           : partCount;
}
} // namespace

// Lays the parts end to end with no sizes or separators, so both sides must agree on their order
// and lengths. Returns the total, 0 when there is nothing to send, or -1 when the buffer cannot be
// allocated or a part does not fit. The buffer is allocated on first use and shared with the
// replies, so a reply overwrites the packed request.
int32_t CDeliverySettings::PackCentralRequest(const RelayPart* parts, int32_t partCount) {
    if (m_relayBuffer == nullptr) {
        m_relayBuffer = new (std::nothrow) uint8_t[kRelayBufferSize];
        if (m_relayBuffer == nullptr)
            return -1;
    }
    int32_t offset = 0;
    for (int32_t i = 0; parts != nullptr && i < Count(partCount); ++i) {
        const RelayPart& p = parts[i];
        if (p.data == nullptr || p.size <= 0)
            continue;
        // At least one byte stays free: with 499,990 bytes used, a part of 9 fits and one of 10 is
        // refused. Comparing with the room left avoids overflowing a sum of offset and size.
        if (p.size >= kRelayBufferSize - offset)
            return -1;
        std::memcpy(m_relayBuffer + offset, p.data, static_cast<size_t>(p.size));
        offset += p.size;
    }
    return offset;
}

// Cuts the reply into the callers' buffers in part order, skipping empty parts as the packing
// does. Reply bytes left over after the last part are ignored.
int32_t CDeliverySettings::UnpackCentralReply(int32_t length, const ReplyPart* parts,
                                              int32_t partCount) {
    if (m_relayBuffer == nullptr)
        return 0;
    int32_t offset = 0;
    for (int32_t i = 0; parts != nullptr && i < Count(partCount); ++i) {
        const ReplyPart& p = parts[i];
        if (p.data == nullptr || p.size <= 0)
            continue;
        // With a length of 10 and parts of 8 and 4, the first part is copied and the second, with
        // 2 bytes left, ends the call with 0. The first part's buffer stays written.
        if (p.size > length - offset)
            return 0;
        std::memcpy(p.data, m_relayBuffer + offset, static_cast<size_t>(p.size));
        offset += p.size;
    }
    return 1;
}

// Returns the number the server answers with, or -1 when the command is empty, the parts do not
// pack or the request cannot be opened. Packing comes before opening, so a request that is too
// large never reaches the server.
int32_t CDeliverySettings::SendCentralRequest(int32_t target, const char* command, int16_t a,
                                              int16_t b, const RelayPart* parts,
                                              int32_t partCount) {
    if (command == nullptr || command[0] == 0)
        return -1;
    const int32_t length = PackCentralRequest(parts, partCount);
    if (length < 0)
        return -1;
    RelayHeader header;
    char keyword[RelayHeader::kCommandSize] = {};
    // Cuts the command to 49 characters; the zeroed array also keeps the bytes after the text at 0
    // in the fixed 50-byte field.
    std::snprintf(keyword, sizeof keyword, "%.49s", command);
    std::memcpy(header.Bytes() + RelayHeader::kCommand, keyword, sizeof keyword);
    header.SetInt16(RelayHeader::kFirst, a);
    header.SetInt16(RelayHeader::kSecond, b);
    header.SetInt32(RelayHeader::kLength, length);
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("DELIVERYCENTRALREQUEST", static_cast<int16_t>(target), 0) == 0)
        return -1;
    g_serverLink->SendBlock(header.Bytes(), RelayHeader::kSize);
    // An empty payload sends no second block; the length of 0 in the header announces that.
    if (length > 0)
        g_serverLink->SendBlock(m_relayBuffer, length);
    int32_t number = -1;
    g_serverLink->ReceiveBlock(&number, sizeof number);
    g_serverLink->CloseRequest();
    return number;
}

// Polls until the reply's length settles the matter: 0 or more returns 1, -2 and -3 show a message
// and return 0, and another negative such as -1 means asking again. *result is written on each
// poll that gets through, so it only counts once the call has returned 1.
int32_t CDeliverySettings::QueryCentralReply(int32_t requestId, int32_t* result,
                                             const ReplyPart* parts, int32_t partCount) {
    if (requestId == kUnknownRequest)
        return 1;
    if (m_relayBuffer == nullptr) {
        m_relayBuffer = new (std::nothrow) uint8_t[kRelayBufferSize];
        if (m_relayBuffer == nullptr)
            return 0;
    }
    const uint32_t started = PlatGetTickCount();
    for (;;) {
        // The unsigned difference stays right when the tick counter wraps: from 4,294,967,000 to
        // 704 gives 1,000 ms.
        if (PlatGetTickCount() - started >= kGiveUpMs) {
            ShowMessageRes(kResCommunicationError, -1);
            return 0;
        }
        if (g_serverLink == nullptr ||
            g_serverLink->OpenRequest("DELIVERYCENTRALQUERY", 0, 0) == 0) {
            // A request that cannot be opened is tried again until the minute is over, so a short
            // loss of the server does not lose the answer.
            PlatSleep(kPollPauseMs);
            continue;
        }
        g_serverLink->SendBlock(&requestId, sizeof requestId);
        uint8_t status = 0;
        int32_t value = 0;
        int32_t length = -1;
        g_serverLink->ReceiveBlock(&status, sizeof status);
        g_serverLink->ReceiveBlock(&value, sizeof value);
        g_serverLink->ReceiveBlock(&length, sizeof length);
        if (length >= 1 && length <= kRelayBufferSize) {
            g_serverLink->ReceiveBlock(m_relayBuffer, length);
            UnpackCentralReply(length, parts, partCount);
        }
        g_serverLink->CloseRequest();
        if (result != nullptr)
            *result = value;
        // Checked before the length, so a status of 1 fails the call even when data came with it
        // and the parts are already filled.
        if (status == 1) {
            ShowMessageRes(kResTreatmentError, -1);
            return 0;
        }
        // An answer longer than the relay buffer was never received: what
        // the buffer holds is stale, so it is not taken as the answer.
        if (length > kRelayBufferSize) {
            ShowMessageRes(kResCommunicationError, -1);
            return 0;
        }
        if (length >= 0)
            return 1;
        if (length == kUnknownRequest) {
            ShowMessageRes(kResRequestNotFound, -1);
            return 0;
        }
        if (length == kServersError) {
            ShowMessageRes(kResCommunicationError, -1);
            return 0;
        }
        PlatSleep(kPollPauseMs);
    }
}
