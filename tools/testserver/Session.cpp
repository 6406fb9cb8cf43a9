#include "Session.h"

#include "Commands.h"
#include "FieldHash.h"
#include "Store.h"
#include "link/Protocol.h"

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <thread>

namespace {

// Reads of one block wait this long before the server gives the connection up.
constexpr int32_t kReadWaitMilliseconds = 30000;
// Received fields up to this size are logged whole in hex.
constexpr int32_t kLoggedBytes = 4096;

std::string Hex(const uint8_t* bytes, int32_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string out(static_cast<size_t>(count) * 2, '0');
    for (int32_t i = 0; i < count; ++i) {
        out[static_cast<size_t>(2 * i)] = digits[bytes[i] >> 4];
        out[static_cast<size_t>(2 * i + 1)] = digits[bytes[i] & 15];
    }
    return out;
}

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

} // namespace

CSession::CSession(PlatSocket socket, const FaultSwitches& faults, const std::string& shareFolder)
    : m_socket(socket), m_faults(faults), m_share(shareFolder) {
    m_out.reserve(kOutSize);
}

bool CSession::ReadExactly(uint8_t* buffer, int32_t count) {
    // The terminal answers only what it has received.
    if (!Flush())
        return false;
    int32_t done = 0;
    while (done < count) {
        int32_t got =
            PlatSocketReceive(m_socket, buffer + done, count - done, kReadWaitMilliseconds);
        if (got <= 0) {
            m_broken = true;
            return false;
        }
        done += got;
    }
    return true;
}

bool CSession::WriteExactly(const uint8_t* buffer, int32_t count) {
    int32_t done = 0;
    while (done < count) {
        int32_t sent = PlatSocketSend(m_socket, buffer + done, count - done);
        if (sent <= 0) {
            m_broken = true;
            return false;
        }
        done += sent;
    }
    return true;
}

bool CSession::Write(const uint8_t* bytes, int32_t count, size_t* heldAt) {
    if (heldAt != nullptr)
        *heldAt = kNotHeld;
    if (m_out.size() + static_cast<size_t>(count) > kOutSize && !Flush())
        return false;
    if (static_cast<size_t>(count) > kOutSize)
        return WriteExactly(bytes, count);
    if (heldAt != nullptr)
        *heldAt = m_out.size();
    m_out.insert(m_out.end(), bytes, bytes + count);
    return true;
}

void CSession::LogPending() {
    // Entries leave the list before they are logged: LogField drains it.
    std::vector<PendingLog> pending;
    pending.swap(m_pendingLogs);
    for (const PendingLog& entry : pending)
        LogField("out", m_out.data() + entry.offset, entry.size);
}

bool CSession::Flush() {
    if (m_out.empty())
        return !m_broken;
    int32_t done = 0;
    const auto count = static_cast<int32_t>(m_out.size());
    while (done < count) {
        const int32_t sent = PlatSocketSend(m_socket, m_out.data() + done, count - done);
        if (sent <= 0) {
            m_broken = true;
            break;
        }
        done += sent;
    }
    if (done >= m_replyEnd)
        m_replyEnd = 0;
    LogPending();
    m_out.clear();
    return done == count;
}

void CSession::LogField(const char* direction, const uint8_t* bytes, int32_t size) {
    LogField(direction, bytes, size, fieldhash::Fnv1a(bytes, size));
}

void CSession::LogField(const char* direction, const uint8_t* bytes, int32_t size, uint32_t hash) {
    if (!m_pendingLogs.empty())
        LogPending();
    char head[128];
    std::snprintf(head, sizeof head, "%s{\"dir\":\"%s\",\"size\":%d,\"wire\":%d,\"fnv\":%u",
                  m_fields.empty() ? "" : ",", direction, size, BlockWireSize(size), hash);
    m_fields += head;
    if (size <= kLoggedBytes)
        m_fields += ",\"hex\":\"" + Hex(bytes, size) + "\"";
    m_fields += "}";
}

bool CSession::ReceiveField(void* buffer, int32_t count) {
    if (count <= 0)
        return true;
    int32_t wire = BlockWireSize(count);
    std::vector<uint8_t> block(static_cast<size_t>(wire));
    if (!ReadExactly(block.data(), wire))
        return false;
    std::memcpy(buffer, block.data(), static_cast<size_t>(count));
    LogField("in", block.data(), count);
    return true;
}

bool CSession::ReceiveSecretField(void* buffer, int32_t count,
                                  const std::vector<SecretRange>& secrets) {
    if (count <= 0)
        return true;
    int32_t wire = BlockWireSize(count);
    std::vector<uint8_t> block(static_cast<size_t>(wire));
    if (!ReadExactly(block.data(), wire))
        return false;
    std::memcpy(buffer, block.data(), static_cast<size_t>(count));
    for (const SecretRange& range : secrets)
        for (int32_t at = range.offset; at < range.offset + range.size && at < count; ++at)
            if (at >= 0 && block[static_cast<size_t>(at)] != 0)
                block[static_cast<size_t>(at)] = '*';
    LogField("in", block.data(), count);
    return true;
}

bool CSession::SendField(const void* buffer, int32_t count) {
    if (count <= 0)
        return true;
    const int32_t wire = BlockWireSize(count);
    // A field of a whole block or more is its own wire form and goes out
    // from the caller's bytes; only a short field is copied, to be padded
    // with zeros to its block.
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    if (wire > count) {
        m_block.assign(static_cast<size_t>(wire), 0);
        std::memcpy(m_block.data(), buffer, static_cast<size_t>(count));
        bytes = m_block.data();
    }
    if (m_faults.closeInField && !m_sentFirstField) {
        // Half the field, then the connection goes away under the terminal.
        LogField("out", bytes, count);
        Write(bytes, wire / 2);
        Flush();
        m_note = "closed_in_field";
        m_broken = true;
        return false;
    }
    m_sentFirstField = true;
    // A field that waits in m_out is logged from there once it is sent;
    // one sent at once is hashed for the log while the terminal takes it in.
    size_t at = kNotHeld;
    const bool sent = Write(bytes, wire, &at);
    if (at != kNotHeld)
        m_pendingLogs.push_back({at, count});
    else
        LogField("out", bytes, count);
    return sent;
}

bool CSession::SendSecretField(const void* buffer, int32_t count,
                               const std::vector<SecretRange>& secrets) {
    if (count <= 0)
        return true;
    if (!Flush())
        return false;
    const int32_t wire = BlockWireSize(count);
    std::vector<uint8_t> block(static_cast<size_t>(wire), 0);
    std::memcpy(block.data(), buffer, static_cast<size_t>(count));
    std::vector<uint8_t> masked = block;
    for (const SecretRange& range : secrets)
        for (int32_t at = range.offset; at < range.offset + range.size && at < count; ++at)
            if (at >= 0 && masked[static_cast<size_t>(at)] != 0)
                masked[static_cast<size_t>(at)] = '*';
    LogField("out", masked.data(), count);
    if (m_faults.closeInField && !m_sentFirstField) {
        // The same fault as any first field's: half of it, then the close.
        Write(block.data(), wire / 2);
        Flush();
        m_note = "closed_in_field";
        m_broken = true;
        return false;
    }
    m_sentFirstField = true;
    return Write(block.data(), wire);
}

bool CSession::SendPieces(const uint8_t* bytes, int32_t count, const FieldPlan& plan) {
    // One block of zeros for every zero run; it is read again and again, so
    // it stays in the cache.
    static const std::vector<uint8_t> zeros(128 * 1024, 0);
    int32_t at = 0;
    const auto sendZeros = [this](int32_t n) {
        while (n > 0) {
            const int32_t piece = std::min<int32_t>(n, static_cast<int32_t>(zeros.size()));
            if (!Write(zeros.data(), piece))
                return false;
            n -= piece;
        }
        return true;
    };
    for (const FieldPlan::Run& run : plan.dataRuns) {
        if (!sendZeros(run.offset - at) || !Write(bytes + run.offset, run.size))
            return false;
        at = run.offset + run.size;
    }
    return sendZeros(count - at);
}

bool CSession::SendPlannedField(const void* buffer, int32_t count, const FieldPlan& plan) {
    // A short field is padded to its block; the fault closes inside the
    // first field as it always does.
    if (count < kSmallestBlock || !plan.known || plan.size != count ||
        (m_faults.closeInField && !m_sentFirstField))
        return SendField(buffer, count);
    m_sentFirstField = true;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    const bool sent = SendPieces(bytes, count, plan);
    LogField("out", bytes, count, plan.hash);
    return sent;
}

bool CSession::LoadFixture(void* buffer, int32_t count) const {
    if (m_share.empty())
        return false;
    std::ifstream in(m_share + "/testserver/" + m_keyword + ".bin", std::ios::binary);
    if (!in)
        return false;
    in.read(static_cast<char*>(buffer), count);
    return true;
}

std::string CSession::Run(int32_t connectionNumber) {
    Exchange(connectionNumber);
    return Finish();
}

void CSession::Exchange(int32_t connectionNumber) {
    m_connection = connectionNumber;
    std::string& result = m_result;
    if (m_faults.noHandshake) {
        result = "no_handshake";
    } else {
        uint8_t handshake = static_cast<uint8_t>(m_faults.handshakeByte);
        uint8_t station = 0;
        if (!WriteExactly(&handshake, 1) || !ReadExactly(&station, 1)) {
            result = "handshake_broken";
        } else {
            m_handshakeStation = station;
            CRequestHeader header;
            std::vector<uint8_t> block(kSmallestBlock);
            if (!ReadExactly(block.data(), kSmallestBlock)) {
                result = "header_broken";
            } else {
                std::memcpy(header.Bytes(), block.data(), CRequestHeader::kSize);
                char keyword[kKeywordFieldSize];
                header.GetKeyword(keyword);
                m_keyword = keyword;
                m_a = header.GetA();
                m_b = header.GetB();
                m_station = header.GetStationNumber();
                m_headerHex = Hex(header.Bytes(), CRequestHeader::kSize);
                const CommandEntry* command = FindCommand(keyword);
                bool dropped = false;
                for (const std::string& name : m_faults.droppedKeywords)
                    dropped = dropped || name == m_keyword;
                for (const std::string& name : m_faults.closeInFieldKeywords)
                    m_faults.closeInField = m_faults.closeInField || name == m_keyword;
                if (dropped) {
                    // Closed at once, not after the finisher's queue: the
                    // terminal sees the link end where the reply header was due.
                    PlatSocketClose(m_socket);
                    m_socket = kNoSocket;
                    m_broken = true;
                    result = "dropped";
                } else if (command == nullptr) {
                    result = "unknown_keyword";
                } else {
                    if (m_faults.stallSeconds > 0)
                        std::this_thread::sleep_for(std::chrono::seconds(m_faults.stallSeconds));
                    CReplyHeader reply;
                    int32_t access = m_faults.access;
                    for (const std::string& refused : m_faults.refusedKeywords)
                        if (refused == m_keyword)
                            access = 1;
                    reply.SetAccess(access);
                    reply.SetServerTime(ServerNow());
                    reply.SetVersion(m_faults.version);
                    reply.SetFlags(m_faults.flags);
                    std::memset(block.data(), 0, block.size());
                    std::memcpy(block.data(), reply.Bytes(), CReplyHeader::kSize);
                    // The reply header goes out with the fields that follow it,
                    // up to the first field read from the terminal.
                    Write(block.data(), kSmallestBlock);
                    m_replyEnd = kSmallestBlock;
                    serverstore::RefuseWrites(Switch("store-readonly", 0) != 0);
                    const bool handled = command->handle(*this);
                    // What the request changed is in the store before the
                    // terminal holds the reply's last bytes. When the store
                    // could not keep it, those bytes are withheld, so that
                    // the terminal does not take the request as done.
                    if (!serverstore::EndRequest()) {
                        m_out.clear();
                        m_pendingLogs.clear();
                        m_broken = true;
                        m_storeFailed = true;
                        result = "store_failed";
                        return;
                    }
                    const bool flushed = Flush();
                    if (m_replyEnd != 0)
                        result = "reply_broken";
                    else if (!handled || !flushed)
                        result = m_note.empty() ? "field_broken" : m_note;
                }
            }
        }
    }
}

std::string CSession::Finish() {
    const std::string& result = m_result;
    const int32_t connectionNumber = m_connection;
    // Whatever the terminal sends after the command's last field is counted:
    // a correct terminal sends nothing more and closes.
    int32_t trailing = 0;
    if (!m_broken && result == "ok") {
        uint8_t scrap[4096];
        for (;;) {
            int32_t got = PlatSocketReceive(m_socket, scrap, sizeof scrap, 5000);
            if (got <= 0)
                break;
            trailing += got;
        }
    }
    PlatSocketClose(m_socket);

    char numbers[160];
    std::snprintf(numbers, sizeof numbers,
                  "{\"conn\":%d,\"handshake_station\":%d,\"a\":%d,\"b\":%d,\"station\":%d,"
                  "\"trailing\":%d,",
                  connectionNumber, m_handshakeStation, m_a, m_b, m_station, trailing);
    return std::string(numbers) + "\"result\":" + JsonText(result) +
           ",\"keyword\":" + JsonText(m_keyword) +
           (m_note.empty() ? std::string() : ",\"note\":" + JsonText(m_note)) + ",\"header\":\"" +
           m_headerHex + "\",\"fields\":[" + m_fields + "]}";
}

int64_t CSession::Switch(const char* name, int64_t fallback) const {
    int64_t value = fallback;
    for (const auto& [key, rest] : m_faults.topics) {
        if (key != name)
            continue;
        char* end = nullptr;
        long long n = std::strtoll(rest.c_str(), &end, 10);
        if (end != rest.c_str() && *end == 0)
            value = n;
    }
    return value;
}

std::vector<std::string> CSession::SwitchLines(const char* name) const {
    std::vector<std::string> lines;
    for (const auto& [key, rest] : m_faults.topics)
        if (key == name)
            lines.push_back(rest);
    return lines;
}

int32_t CSession::ServerNow() const {
    return m_faults.ServerTime(static_cast<int64_t>(std::time(nullptr)));
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kSessionSwitches[] = {
    {"store-readonly", "1", "its store takes no write, as on a disk that refuses them"},
};
const CSwitchRegistration kSessionSwitchesRegistration("Session", kSessionSwitches);
