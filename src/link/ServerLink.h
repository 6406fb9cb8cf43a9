#pragma once
// The terminal's only channel to the back-office server. Every business
// operation is one request: a TCP connection that carries a keyword command
// with two 16-bit arguments, then fixed-size fields in both directions under
// the block rule, and is closed again. UI thread only.
#include "link/Protocol.h"
#include "platform/Socket.h"

#include <cstdint>

class CRecordTable;
class CFixedRecord;

class CServerLink {
public:
    CServerLink();
    virtual ~CServerLink();

    // 1 when the link is ready, 0 when the socket library cannot be started.
    // A second call returns 1 at once.
    int32_t Initialize(int32_t stationNumber);
    // Connects the server share and loads the server address from "tcpip.dat".
    void LocateServer(int32_t afterFailure);
    // 1 when the request is open; 0 when another request is still open or no
    // socket can be created. A fatal reply ends the program.
    int32_t OpenRequest(const char* command, int16_t a, int16_t b);
    // One field under the block rule; 1 on success. On failure the program
    // ends and they do not return.
    int32_t SendBlock(const void* buffer, int32_t count);
    // usedLength, when given, receives the field's length without its
    // trailing zeros, found on each piece as it lands, while it is still in
    // the processor's cache.
    int32_t ReceiveBlock(void* buffer, int32_t count, int32_t* usedLength = nullptr);
    // A whole table or record through its size and data slots.
    int32_t ReceiveTable(CRecordTable& table);
    int32_t ReceiveRecord(CFixedRecord& record);
    // Hides the status banner and closes an open request; 0 when closing the
    // socket fails.
    int32_t CloseRequest();
    // The station number the server knows this terminal by.
    int32_t GetStationNumber() const { return m_stationNumber; }
    // The idle test: the server share can still be reached.
    void CheckServerConnection();
    // While a text is set, a transfer that breaks shows it instead of
    // "Communication error!" before the program ends: an exchange whose
    // outcome lives outside the station (a card that may have been charged)
    // says what the user must check. nullptr or "" brings the plain message
    // back.
    void SetBrokenTransferText(const char* text);

    // State, for the start-up and the tests.
    int32_t IsStarted() const { return m_started; }
    int32_t IsRequestOpen() const { return m_requestOpen; }
    uint32_t GetServerAddressNet() const { return m_addressNet; }
    uint16_t GetServerPortNet() const { return static_cast<uint16_t>(m_portNet); }
    const char* GetHostName() const { return m_hostName; }

private:
    int32_t LoginShare();
    // Reads "tcpip.dat"; 1 when the address is known, 0 to try again, -1 when
    // the file could not be opened.
    int32_t ReadAddressFile();
    // Sends (sending = 1) or receives total bytes within the block time
    // limit; 1 when all moved, else the program ends (0 if it returns).
    // usedLength, when given, receives the length of the received bytes
    // without their trailing zeros.
    int32_t MoveBlock(uint8_t* bytes, int32_t total, int32_t sending,
                      int32_t* usedLength = nullptr);
    void ShowTag(const char* tag);
    // Shows the message without time-out and ends the program with -1.
    void Fail(const char* message);

    // Moves the bytes received ahead of the field into it, at most count;
    // the number moved.
    int32_t TakeAhead(uint8_t* bytes, int32_t count);

    uint8_t m_staging[kSmallestBlock];
    // Bytes of the open request's reply received ahead of the field being
    // read, [m_aheadFrom, m_aheadTo): a series of small fields then costs one
    // read of the socket instead of one each, while a long field is read
    // straight into its place. Emptied whenever a request opens or closes.
    static constexpr int32_t kReadAheadSize = 65536;
    uint8_t m_ahead[kReadAheadSize];
    int32_t m_aheadFrom = 0;
    int32_t m_aheadTo = 0;
    uint32_t m_addressNet = 0;
    uint32_t m_portNet;
    char m_hostName[kHostNameSize];
    int32_t m_stationNumber = 0;
    int32_t m_requestOpen = 0;
    PlatSocket m_socket = kNoSocket;
    int32_t m_started = 0;
    uint32_t m_hostEntryAddressNet = 0; // the last successful name resolution
    char m_brokenTransferText[500] = {};
};

// Created by the display start-up, deleted by the shutdown routine.
extern CServerLink* g_serverLink;

// The default server host name, used until "tcpip.dat" names one.
constexpr const char* kDefaultServerHost = "quorinserver";

// The settings record (a later folder) names the master station, whose clock
// is never set from the server. The application binds
// CSettings::GetMasterStation of g_settings; unbound it answers as a zeroed
// settings record would, 0.
using MasterStationSource = int32_t (*)();
void SetMasterStationSource(MasterStationSource source);
