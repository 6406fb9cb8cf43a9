// Fuzzes the decoding of what the server sends before any command field: the
// reply header and its checks, a request header read back, and the server
// address file, from input of any size.
#include "link/Protocol.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CReplyHeader reply;
    std::memcpy(reply.Bytes(), data, size < 20 ? size : 20);
    volatile ReplyVerdict verdict = CheckReplyHeader(reply);
    (void)verdict;
    volatile bool applies = IsServerTimeApplicable(reply.GetServerTime(), reply.GetInt32(16));
    (void)applies;

    CRequestHeader request;
    std::memcpy(request.Bytes(), data, size < 55 ? size : 55);
    char keyword[kKeywordFieldSize];
    request.GetKeyword(keyword);
    volatile int32_t station = request.GetStationNumber() + request.GetA() + request.GetB();
    (void)station;

    CServerAddressFile file;
    std::memcpy(file.Bytes(), data, size < 205 ? size : 205);
    char host[kHostNameSize];
    file.GetHostName(host);
    volatile uint32_t address = file.GetAddressNet() + file.GetPortHost();
    (void)address;
    volatile int32_t wire = BlockWireSize(reply.GetAccess());
    (void)wire;
    return 0;
}
