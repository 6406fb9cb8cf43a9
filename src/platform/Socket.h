#pragma once
// Blocking IPv4 TCP sockets and the share login, the stand-ins for the
// handheld's socket library and network-resource connection. Addresses and
// ports handed in and out are in network byte order, as the server address
// file stores them, unless a name says otherwise.
#include <cstdint>

using PlatSocket = int32_t;
constexpr PlatSocket kNoSocket = -1;

// Results of PlatSocketReceive beside a byte count.
constexpr int32_t kSocketClosed = 0;    // the peer closed its side
constexpr int32_t kSocketError = -1;    // a socket error
constexpr int32_t kSocketTimedOut = -2; // nothing arrived within the wait

// Starts the socket library at the given version (major, minor); 1 when it is
// available. Nothing needs starting on the host, so 1.1 is always there.
int32_t PlatSocketStartup(int32_t major, int32_t minor);

// A TCP stream socket, or kNoSocket.
PlatSocket PlatSocketCreate();

// Connects to the address and port; 1 on success, 0 when refused or unreachable.
int32_t PlatSocketConnect(PlatSocket socket, uint32_t addressNet, uint16_t portNet);

// Switches the TCP no-delay option on; 1 on success.
int32_t PlatSocketSetNoDelay(PlatSocket socket);

// Sends up to count bytes; the number sent, or kSocketError. Never raises a
// signal when the peer has gone.
int32_t PlatSocketSend(PlatSocket socket, const void* buffer, int32_t count);

// Receives up to count bytes, waiting at most waitMilliseconds (negative =
// without limit); the number received, kSocketClosed, kSocketError or
// kSocketTimedOut.
int32_t PlatSocketReceive(PlatSocket socket, void* buffer, int32_t count, int32_t waitMilliseconds);

// Closes the socket; 1 on success, 0 when closing fails or there is none.
int32_t PlatSocketClose(PlatSocket socket);

// Resolves a host name (or dotted address) to its first IPv4 address; 1 on
// success.
int32_t PlatResolveHost(const char* hostName, uint32_t* addressNet);

// Server side, for the test equipment: a socket listening on the address and
// the port (host byte order, 0 = any free port); the bound port is written to
// boundPortHost. kNoSocket on failure.
PlatSocket PlatSocketListen(uint32_t addressNet, uint16_t portHost, uint16_t* boundPortHost);
// Waits at most waitMilliseconds (negative = without limit) for a connection;
// the connected socket, or kNoSocket.
PlatSocket PlatSocketAccept(PlatSocket listener, int32_t waitMilliseconds);

// One attempt of the share login: the share folder (a local folder or an
// existing mount) is reachable. The user name and password are those a
// network share would take; a local folder needs neither, and neither is ever
// written anywhere. Runs no command. 1 when the folder can be reached.
int32_t PlatConnectShare(const char16_t* remoteName, const char* userName, const char* password);
