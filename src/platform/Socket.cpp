#include "platform/Socket.h"

#include "platform/Clock.h"
#include "platform/Unicode.h"
#include "platform/Window.h"

#include <arpa/inet.h>
#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Waits until the socket is ready for the events; 1 ready, 0 timed out, -1
// error. The wait goes in short slices, so that an end asked from outside (a
// signal, the window's closing) is seen during the longest wait.
int32_t WaitFor(PlatSocket socket, short events, int32_t waitMilliseconds) {
    constexpr int32_t kSliceMs = 50;
    pollfd entry{};
    entry.fd = socket;
    entry.events = events;
    int32_t left = waitMilliseconds;
    for (;;) {
        const int32_t slice = left < 0 || left > kSliceMs ? kSliceMs : left;
        const auto before = std::chrono::steady_clock::now();
        int result = ::poll(&entry, 1, slice);
        if (result > 0)
            return 1;
        if (result < 0 && errno != EINTR)
            return -1;
        PlatEndIfRequested();
        if (left >= 0) {
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - before)
                                   .count();
            left -= static_cast<int32_t>(spent < slice && result == 0 ? slice : spent);
            if (left <= 0)
                break;
        }
    }
    // The virtual clock moves only when told: a wait of the UI thread that ran
    // out counts as the time it waited, so the link's time limits are reached
    // under the headless backend as on the device.
    if (PlatMovesVirtualClock() && waitMilliseconds > 0)
        PlatSleep(static_cast<uint32_t>(waitMilliseconds));
    return 0;
}

int32_t WaitReadable(PlatSocket socket, int32_t waitMilliseconds) {
    return WaitFor(socket, POLLIN, waitMilliseconds);
}

bool SetBlocking(PlatSocket socket, bool blocking) {
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0)
        return false;
    const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return ::fcntl(socket, F_SETFL, wanted) == 0;
}

// The share root as a host path: backslashes become slashes.
std::string ShareToHostPath(const char16_t* text) {
    std::string out = text == nullptr ? std::string() : PlatUtf16ToUtf8(text);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

} // namespace

int32_t PlatSocketStartup(int32_t major, int32_t minor) {
    // The host's sockets offer everything version 1.1 had.
    return (major < 1 || (major == 1 && minor <= 1)) ? 1 : 0;
}

PlatSocket PlatSocketCreate() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return fd < 0 ? kNoSocket : fd;
}

int32_t PlatSocketConnect(PlatSocket socket, uint32_t addressNet, uint16_t portNet) {
    if (socket == kNoSocket)
        return 0;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = addressNet;
    peer.sin_port = portNet;
    // The connection is made without blocking and waited for in slices, so
    // that an unreachable server does not hold an end asked meanwhile; the
    // socket is blocking again afterwards.
    if (!SetBlocking(socket, false))
        return 0;
    int32_t connected = 0;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0) {
        connected = 1;
    } else if (errno == EINPROGRESS || errno == EINTR) {
        if (WaitFor(socket, POLLOUT, -1) == 1) {
            int error = 0;
            socklen_t size = sizeof error;
            connected =
                ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
    }
    if (!SetBlocking(socket, true))
        return 0;
    return connected;
}

int32_t PlatSocketSetNoDelay(PlatSocket socket) {
    int on = 1;
    return ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0 ? 1 : 0;
}

int32_t PlatSocketSend(PlatSocket socket, const void* buffer, int32_t count) {
    if (socket == kNoSocket || buffer == nullptr || count < 0)
        return kSocketError;
    for (;;) {
        // A peer that reads nothing fills the socket's buffer: the wait for
        // room goes in slices like every wait.
        if (WaitFor(socket, POLLOUT, -1) != 1)
            return kSocketError;
        ssize_t sent =
            ::send(socket, buffer, static_cast<size_t>(count), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0)
            return static_cast<int32_t>(sent);
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return kSocketError;
    }
}

int32_t PlatSocketReceive(PlatSocket socket, void* buffer, int32_t count,
                          int32_t waitMilliseconds) {
    if (socket == kNoSocket || buffer == nullptr || count <= 0)
        return kSocketError;
    int32_t ready = WaitReadable(socket, waitMilliseconds);
    if (ready == 0)
        return kSocketTimedOut;
    if (ready < 0)
        return kSocketError;
    for (;;) {
        ssize_t got = ::recv(socket, buffer, static_cast<size_t>(count), 0);
        if (got >= 0)
            return static_cast<int32_t>(got);
        if (errno != EINTR)
            return kSocketError;
    }
}

int32_t PlatSocketClose(PlatSocket socket) {
    if (socket == kNoSocket)
        return 0;
    return ::close(socket) == 0 ? 1 : 0;
}

int32_t PlatResolveHost(const char* hostName, uint32_t* addressNet) {
    if (hostName == nullptr || addressNet == nullptr || hostName[0] == 0)
        return 0;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(hostName, nullptr, &hints, &found) != 0 || found == nullptr)
        return 0;
    *addressNet = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return 1;
}

PlatSocket PlatSocketListen(uint32_t addressNet, uint16_t portHost, uint16_t* boundPortHost) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
        return kNoSocket;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = addressNet;
    local.sin_port = htons(portHost);
    socklen_t size = sizeof local;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        ::close(fd);
        return kNoSocket;
    }
    if (boundPortHost != nullptr)
        *boundPortHost = ntohs(local.sin_port);
    return fd;
}

PlatSocket PlatSocketAccept(PlatSocket listener, int32_t waitMilliseconds) {
    if (listener == kNoSocket || WaitReadable(listener, waitMilliseconds) != 1)
        return kNoSocket;
    for (;;) {
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            return fd;
        if (errno != EINTR)
            return kNoSocket;
    }
}

int32_t PlatConnectShare(const char16_t* remoteName, const char* userName, const char* password) {
    // The credentials matter only to a network share; a local folder or a
    // mount made by the system is reached as it is.
    (void)userName;
    (void)password;
    // An empty share root means the folders are opened relative to the
    // working folder, which is always there.
    std::string path = ShareToHostPath(remoteName);
    if (path.empty())
        path.push_back('.');
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}
