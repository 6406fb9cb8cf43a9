#pragma once
// One connection of the test server: the server's side of the handshake,
// the request header, the reply header and the command's fields, each under
// the block rule, and the record of what was exchanged for the log.
#include "Faults.h"
#include "FieldPlan.h"
#include "platform/Socket.h"

#include <cstdint>
#include <string>
#include <vector>

class CSession {
public:
    CSession(PlatSocket socket, const FaultSwitches& faults, const std::string& shareFolder);

    // Receives one field of count bytes from the terminal; false when the
    // connection broke (the session then ends).
    bool ReceiveField(void* buffer, int32_t count);
    // A byte range of a received field that the log must not hold (a code,
    // a password): offset and size within the field.
    struct SecretRange {
        int32_t offset;
        int32_t size;
    };
    // ReceiveField for a field that holds secrets: the buffer gets the bytes
    // as sent, the log a copy in which every non-NUL byte of each range
    // reads "*", so that it keeps only the secrets' lengths.
    bool ReceiveSecretField(void* buffer, int32_t count, const std::vector<SecretRange>& secrets);
    // Sends one field of count bytes to the terminal; false when it broke or
    // a fault closed the connection inside the field.
    bool SendField(const void* buffer, int32_t count);
    // SendField for a field that holds secrets: the terminal gets the bytes,
    // the log the masked copy ReceiveSecretField would keep.
    bool SendSecretField(const void* buffer, int32_t count,
                         const std::vector<SecretRange>& secrets);
    // SendField for a field whose plan (FieldPlan.h) was made from these very
    // bytes: the same bytes on the wire and the same log entry, with the
    // field's long zero runs sent from a zero block and its hash taken from
    // the plan.
    bool SendPlannedField(const void* buffer, int32_t count, const FieldPlan& plan);

    // The request as the header gave it.
    const std::string& Keyword() const { return m_keyword; }
    int16_t A() const { return m_a; }
    int16_t B() const { return m_b; }
    int32_t Station() const { return m_station; }
    const std::string& ShareFolder() const { return m_share; }
    // The number of this connection since the server started (1 upward).
    int32_t Connection() const { return m_connection; }

    // Fixture bytes of the share's "testserver" folder for this keyword, when
    // the tests left a file "<KEYWORD>.bin" there: copied over the start of
    // buffer (at most count bytes). False when there is no such file.
    bool LoadFixture(void* buffer, int32_t count) const;

    // Runs the whole exchange and returns the JSON log line.
    std::string Run(int32_t connectionNumber);
    // Run in two steps: the handshake, the header and the command's fields;
    // then the wait for the terminal's close (counting what it still sent),
    // the close and the log line. The second step touches no state of the
    // server's run, so it may run on another thread.
    void Exchange(int32_t connectionNumber);
    std::string Finish();

    // A handler's switch of the control file: the number of its last line
    // "name N", else fallback; and every "name ..." line's rest, in order.
    int64_t Switch(const char* name, int64_t fallback) const;
    // The time the server answers in its reply headers (fixed, offset or the host's).
    int32_t ServerNow() const;
    std::vector<std::string> SwitchLines(const char* name) const;

    void Note(const std::string& text) { m_note = text; }
    // True when the store could not keep the request's changes: the rest of
    // its reply was withheld.
    bool StoreFailed() const { return m_storeFailed; }

private:
    bool ReadExactly(uint8_t* buffer, int32_t count);
    bool WriteExactly(const uint8_t* buffer, int32_t count);
    // The bytes the server writes collect here and go out together: at the
    // first read from the terminal, at the end of the command, or when full.
    // The stream the terminal receives is the same; it takes fewer segments
    // and wake-ups. False when a write broke.
    // heldAt, when given, is where the bytes wait in m_out, or kNotHeld
    // when they went out at once (or not at all).
    bool Write(const uint8_t* bytes, int32_t count, size_t* heldAt = nullptr);
    static constexpr size_t kNotHeld = static_cast<size_t>(-1);
    bool Flush();
    void LogField(const char* direction, const uint8_t* bytes, int32_t size);
    void LogField(const char* direction, const uint8_t* bytes, int32_t size, uint32_t hash);
    bool SendPieces(const uint8_t* bytes, int32_t count, const FieldPlan& plan);
    // Log entries of fields sent but still waiting in m_out: made from the
    // bytes there once they are on their way, so that the terminal does not
    // wait for the hash and the hex of the log. Made before m_out is cleared
    // and before any later entry.
    void LogPending();

    PlatSocket m_socket;
    FaultSwitches m_faults;
    std::string m_share;
    std::string m_keyword;
    int16_t m_a = 0;
    int16_t m_b = 0;
    int32_t m_station = -1;
    int32_t m_connection = 0;
    int32_t m_handshakeStation = -1;
    std::string m_headerHex;
    std::string m_fields;
    std::string m_note;
    std::vector<uint8_t> m_block; // the wire form of the field being sent
    static constexpr size_t kOutSize = 65536;
    std::vector<uint8_t> m_out;
    struct PendingLog {
        size_t offset; // of the field in m_out
        int32_t size;
    };
    std::vector<PendingLog> m_pendingLogs;
    int32_t m_replyEnd = 0; // the reply header's end while it is still in m_out
    bool m_sentFirstField = false;
    bool m_broken = false;
    bool m_storeFailed = false;
    std::string m_result = "ok";
};
