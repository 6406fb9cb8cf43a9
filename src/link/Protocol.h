#pragma once
// The request protocol between the terminal and the back-office server: the
// constants, the block rule, the request and reply headers, the server
// address file and the clock window, as pure encode and decode functions that
// both the terminal's link and the test server use.
#include "link/ByteRecord.h"

#include <cstdint>

constexpr uint16_t kDefaultServerPort = 5001;
constexpr int32_t kSmallestBlock = 500;
constexpr int32_t kProtocolVersion = 600070;
constexpr int32_t kBlockTimeLimitSeconds = 3600;
constexpr int32_t kClockWindowSeconds = 315360000; // 3,650 days
constexpr uint8_t kHandshakeByte = 1;
constexpr int32_t kAccessRefused = 1;
constexpr int32_t kServerFlagDiskShort = 0x01;
constexpr int32_t kServerFlagInvoiceDump = 0x02;
constexpr int32_t kKeywordFieldSize = 50;
constexpr int32_t kHostNameSize = 99;

// The number of bytes a field of count bytes takes on the wire: nothing for
// 0 or less, one whole 500-byte block below 500, else exactly count.
int32_t BlockWireSize(int32_t count);

// The 55-byte request header.
class CRequestHeader : public CByteRecord<55> {
public:
    // Zeroes the header, then stores the keyword (at most 49 characters), the
    // two arguments and the negated station number.
    void Build(const char* keyword, int16_t a, int16_t b, int32_t stationNumber);

    // The keyword, read up to its terminator within the 50-byte field.
    void GetKeyword(char out[kKeywordFieldSize]) const;
    int16_t GetA() const { return GetInt16(50); }
    int16_t GetB() const { return GetInt16(52); }
    // The station number the header carries (the negation of byte 54).
    int32_t GetStationNumber() const;
};
static_assert(sizeof(CRequestHeader) == 55);

// The 20-byte reply header.
class CReplyHeader : public CByteRecord<20> {
public:
    int32_t GetAccess() const { return GetInt32(0); }
    int32_t GetServerTime() const { return GetInt32(4); }
    int32_t GetVersion() const { return GetInt32(8); }
    int32_t GetFlags() const { return GetInt32(12); }
    void SetAccess(int32_t v) { SetInt32(0, v); }
    void SetServerTime(int32_t v) { SetInt32(4, v); }
    void SetVersion(int32_t v) { SetInt32(8, v); }
    void SetFlags(int32_t v) { SetInt32(12, v); }
};
static_assert(sizeof(CReplyHeader) == 20);

// What the link does with a reply header, in the order the checks run.
enum class ReplyVerdict { Accepted, WrongVersion, InvoiceDump, DiskShort, AccessDenied };
ReplyVerdict CheckReplyHeader(const CReplyHeader& header);

// Whether a server time is to be applied to a station clock reading now: it
// differs by more than 1 s and by at most the clock window.
bool IsServerTimeApplicable(int32_t serverTime, int32_t now);

// "tcpip.dat": host name, IPv4 address and TCP port, the last two in network
// byte order.
class CServerAddressFile : public CByteRecord<205> {
public:
    static constexpr int32_t kAddressEnd = 103; // bytes needed to hold the address
    static constexpr int32_t kPortEnd = 105;    // bytes needed to hold the port

    // The host name, at most 98 characters.
    void GetHostName(char out[kHostNameSize]) const;
    // The address as it lies in memory for a socket (network order).
    uint32_t GetAddressNet() const { return GetUInt32(99); }
    // The port as it lies in memory for a socket (network order).
    uint16_t GetPortNet() const { return GetUInt16(103); }
    // The port as a number (byte 103 is the high byte).
    uint16_t GetPortHost() const;

    void SetHostName(const char* name) { SetText(0, kHostNameSize, name); }
    void SetAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
    void SetPortHost(uint16_t port);
};
static_assert(sizeof(CServerAddressFile) == 205);
