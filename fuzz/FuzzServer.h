#pragma once
// A back-office server in the fuzzer's own process, for the fuzzers that feed
// replies to the terminal's requests: it listens on loopback, the link is
// pointed at it, and a thread answers each connection with the request
// protocol's framing while the fuzzer's input decides what the replies say.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FuzzInput.h"
#include "link/Protocol.h"
#include "link/ServerLink.h"
#include "platform/Socket.h"

// One connection of the server, with the protocol's framing.
class FuzzConnection {
public:
    explicit FuzzConnection(PlatSocket s) : m_socket(s) {}
    ~FuzzConnection() { PlatSocketClose(m_socket); }
    FuzzConnection(const FuzzConnection&) = delete;
    FuzzConnection& operator=(const FuzzConnection&) = delete;
    bool Move(uint8_t* bytes, int32_t count, bool send) {
        int32_t done = 0;
        while (done < count) {
            int32_t n = send ? PlatSocketSend(m_socket, bytes + done, count - done)
                             : PlatSocketReceive(m_socket, bytes + done, count - done, 5000);
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }
    bool Send(const void* bytes, int32_t count) {
        std::vector<uint8_t> block(static_cast<size_t>(BlockWireSize(count)), 0);
        std::memcpy(block.data(), bytes, static_cast<size_t>(count));
        return Move(block.data(), static_cast<int32_t>(block.size()), true);
    }
    // A block of zeros, sent from one zeroed buffer: the bulk tables of a
    // download are megabytes of them.
    bool SendZeros(int32_t count) {
        static uint8_t zeros[64 * 1024];
        for (int32_t left = BlockWireSize(count); left > 0;) {
            const int32_t piece = left < int32_t(sizeof zeros) ? left : int32_t(sizeof zeros);
            if (!Move(zeros, piece, true))
                return false;
            left -= piece;
        }
        return true;
    }
    bool Receive(void* bytes, int32_t count) {
        std::vector<uint8_t> block(static_cast<size_t>(BlockWireSize(count)));
        if (!Move(block.data(), static_cast<int32_t>(block.size()), false))
            return false;
        std::memcpy(bytes, block.data(), static_cast<size_t>(count));
        return true;
    }
    // Handshake, request header, reply header; the keyword and argument b.
    bool Open(std::string* keyword, int16_t* b) {
        uint8_t byte = kHandshakeByte;
        if (!Move(&byte, 1, true) || !Move(&byte, 1, false))
            return false;
        std::vector<uint8_t> block(kSmallestBlock);
        if (!Move(block.data(), kSmallestBlock, false))
            return false;
        CRequestHeader header;
        std::memcpy(header.Bytes(), block.data(), CRequestHeader::kSize);
        char word[kKeywordFieldSize];
        header.GetKeyword(word);
        *keyword = word;
        *b = header.GetB();
        CReplyHeader reply;
        reply.SetVersion(kProtocolVersion);
        return Send(reply.Bytes(), CReplyHeader::kSize);
    }

private:
    PlatSocket m_socket;
};

// Listens on loopback, writes the server address into the data folder
// (ending with '/') and points a new link at it. The listener.
inline PlatSocket StartFuzzServer(const std::string& folder) {
    const uint8_t loopback[4] = {127, 0, 0, 1};
    uint32_t net = 0;
    std::memcpy(&net, loopback, 4);
    uint16_t port = 0;
    const PlatSocket listener = PlatSocketListen(net, 0, &port);
    if (listener == kNoSocket)
        std::abort();
    CServerAddressFile address;
    address.SetHostName("127.0.0.1");
    address.SetAddress(127, 0, 0, 1);
    address.SetPortHost(port);
    std::ofstream(folder + "tcpip.dat", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(address.Bytes()), CServerAddressFile::kSize);
    g_serverLink = new CServerLink;
    g_serverLink->LocateServer(1);
    return listener;
}

using FuzzAnswer = std::function<void(FuzzConnection&, const std::string& keyword, int16_t b)>;

// Answers the connections of listener until stop is set.
inline void ServeFuzzConnections(PlatSocket listener, std::atomic<bool>* stop,
                                 const FuzzAnswer& answer) {
    // A short wait, so that the thread ends soon after the terminal's work.
    while (!stop->load()) {
        PlatSocket s = PlatSocketAccept(listener, 1);
        if (s == kNoSocket)
            continue;
        // Replies go out in small pieces: without this each would wait for
        // the terminal's delayed acknowledgement.
        PlatSocketSetNoDelay(s);
        FuzzConnection c(s);
        std::string keyword;
        int16_t b = 0;
        if (c.Open(&keyword, &b))
            answer(c, keyword, b);
        // Wait for the terminal to close its side.
        uint8_t scrap[64];
        PlatSocketReceive(s, scrap, sizeof scrap, 5000);
    }
}

// Runs work while a thread answers the connections.
inline void WithFuzzServer(PlatSocket listener, const FuzzAnswer& answer,
                           const std::function<void()>& work) {
    std::atomic<bool> stop{false};
    std::thread server(ServeFuzzConnections, listener, &stop, answer);
    work();
    stop = true;
    server.join();
}
