/*
 * Encodes and decodes the link's fixed-offset records through CByteRecord's accessors and judges
 * the values a reply carries, keeping no state between calls. For a request,
 * CServerLink::OpenRequest builds the header, sends it and gives the reply to CheckReplyHeader.
 * Unless the version or a flag ends the request there, IsServerTimeApplicable then decides about
 * the clock.
 */
#include "link/Protocol.h"

#include <cstdio>

int32_t BlockWireSize(int32_t count) {
    if (count <= 0)
        return 0;
    return count < kSmallestBlock ? kSmallestBlock : count;
}

void CRequestHeader::Build(const char* keyword, int16_t a, int16_t b, int32_t stationNumber) {
    Clear();
    char text[kKeywordFieldSize];
    std::snprintf(text, sizeof text, "%.49s", keyword == nullptr ? "" : keyword);
    SetText(0, kKeywordFieldSize, text);
    SetInt16(50, a);
    SetInt16(52, b);
    // Just the low byte survives: station 200 is stored as 56, and GetStationNumber negates that
    // and takes it unsigned, giving 200 again.
    SetInt8(54, static_cast<int8_t>(-stationNumber));
}

void CRequestHeader::GetKeyword(char out[kKeywordFieldSize]) const {
    CopyText(0, kKeywordFieldSize, out, kKeywordFieldSize);
}

int32_t CRequestHeader::GetStationNumber() const {
    return static_cast<uint8_t>(-GetInt8(54));
}

ReplyVerdict CheckReplyHeader(const CReplyHeader& header) {
    // The order matters when several conditions hold: a refused station on a server short of disk
    // space gets DiskShort, not AccessDenied.
    if (header.GetVersion() != kProtocolVersion)
        return ReplyVerdict::WrongVersion;
    if ((header.GetFlags() & kServerFlagInvoiceDump) != 0)
        return ReplyVerdict::InvoiceDump;
    if ((header.GetFlags() & kServerFlagDiskShort) != 0)
        return ReplyVerdict::DiskShort;
    if (header.GetAccess() == kAccessRefused)
        return ReplyVerdict::AccessDenied;
    return ReplyVerdict::Accepted;
}

bool IsServerTimeApplicable(int32_t serverTime, int32_t now) {
    // Widened first, since two 32-bit times of opposite sign can differ by more than an int32_t
    // holds.
    int64_t difference = static_cast<int64_t>(serverTime) - now;
    if (difference < 0)
        difference = -difference;
    return difference > 1 && difference <= kClockWindowSeconds;
}

void CServerAddressFile::GetHostName(char out[kHostNameSize]) const {
    CopyText(0, kHostNameSize - 1, out, kHostNameSize);
}

uint16_t CServerAddressFile::GetPortHost() const {
    // Bytes 19 and 137 give 19 * 256 + 137 = 5001.
    return static_cast<uint16_t>(GetUInt8(103) << 8 | GetUInt8(104));
}

void CServerAddressFile::SetAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    SetUInt8(99, a);
    SetUInt8(100, b);
    SetUInt8(101, c);
    SetUInt8(102, d);
}

void CServerAddressFile::SetPortHost(uint16_t port) {
    SetUInt8(103, static_cast<uint8_t>(port >> 8));
    SetUInt8(104, static_cast<uint8_t>(port & 0xFF));
}
