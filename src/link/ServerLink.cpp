#include "link/ServerLink.h"

#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "base/Shutdown.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/Draw.h"
#include "display/Font.h"
#include "display/MessageBox.h"
#include "display/StatusBanner.h"
#include "link/LinkTrace.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "resources/StringIds.h"
#include "widgets/MessageBoxDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

CServerLink* g_serverLink = nullptr;

namespace {

constexpr int32_t kShareLoginAttempts = 60;
constexpr uint32_t kShareLoginPauseMs = 1000;
constexpr int32_t kAddressFileSeconds = 15;
constexpr int32_t kIdleTestSeconds = 1;
constexpr uint32_t kConnectionLostPauseMs = 500;
// Between two failed attempts of a request: the retries go on without limit,
// but a server that is down does not cost a processor meanwhile.
constexpr uint32_t kRetryPauseMs = 100;
const char* const kShareUser = "user";

MasterStationSource g_masterStationSource = nullptr;

int32_t GetMasterStation() {
    return g_masterStationSource != nullptr ? g_masterStationSource() : 0;
}

void HideBanner(int32_t refresh) {
    if (g_statusBanner != nullptr)
        g_statusBanner->Hide(refresh);
}

} // namespace

void SetMasterStationSource(MasterStationSource source) {
    g_masterStationSource = source;
}

CServerLink::CServerLink() {
    std::memset(m_staging, 0, sizeof m_staging);
    // The port is kept in network order, as it comes from the address file.
    uint8_t port[2] = {static_cast<uint8_t>(kDefaultServerPort >> 8),
                       static_cast<uint8_t>(kDefaultServerPort & 0xFF)};
    uint16_t portNet = 0;
    std::memcpy(&portNet, port, sizeof portNet);
    m_portNet = portNet;
    std::snprintf(m_hostName, sizeof m_hostName, "%s", kDefaultServerHost);
}

CServerLink::~CServerLink() {
    if (m_requestOpen != 0)
        PlatSocketClose(m_socket);
}

void CServerLink::ShowTag(const char* tag) {
    if (g_statusBanner != nullptr)
        g_statusBanner->Show(tag);
}

void CServerLink::Fail(const char* message) {
    LinkTrace("fatal: %s", message);
    ShowMessage(message, -1);
    ShutdownApp(-1);
}

int32_t CServerLink::Initialize(int32_t stationNumber) {
    if (m_started != 0)
        return 1;
    DrawTextAtCursor("TCP/IP Initialization\n", GetPaletteColor(15));
    PumpMessages(1);
    m_stationNumber = stationNumber;
    m_requestOpen = 0;
    m_started = 0;
    if (PlatSocketStartup(1, 1) == 0) {
        ShowMessage("Socket version 1.1 required", -1);
        return 0;
    }
    LocateServer(0);
    m_started = 1;
    return 1;
}

int32_t CServerLink::LoginShare() {
    // The password is a setting so that it can change without a new program;
    // it is handed to the login and nowhere else.
    std::string password = PlatGetSetting("SharePassword", "tinkerly");
    for (int32_t attempt = 0; attempt < kShareLoginAttempts; ++attempt) {
        if (PlatConnectShare(g_shareDisk.c_str(), kShareUser, password.c_str()) != 0)
            return 1;
        PlatSleep(kShareLoginPauseMs);
    }
    LinkTrace("share login failed %d times", kShareLoginAttempts);
    return 0;
}

int32_t CServerLink::ReadAddressFile() {
    int32_t file = OpenDataFile("tcpip.dat", 1, 0, 0, 1, kAddressFileSeconds, m_started, 0);
    if (file == kNoFile)
        return -1;
    // A short file leaves the fields it does not hold at zero; a port it does
    // not hold keeps the link's current port.
    CServerAddressFile content;
    int32_t got = ReadDataFile(file, content.Bytes(), CServerAddressFile::kSize);
    CloseDataFile(file);
    content.GetHostName(m_hostName);
    uint32_t address = got >= CServerAddressFile::kAddressEnd ? content.GetAddressNet() : 0;
    if (got >= CServerAddressFile::kPortEnd)
        m_portNet = content.GetPortNet();
    if (address != 0) {
        m_addressNet = address;
        return 1;
    }
    uint32_t resolved = 0;
    if (PlatResolveHost(m_hostName, &resolved) == 0) {
        LinkTrace("cannot resolve %s", m_hostName);
        return 0;
    }
    m_hostEntryAddressNet = resolved;
    m_addressNet = resolved;
    return 1;
}

void CServerLink::LocateServer(int32_t afterFailure) {
    for (;;) {
        LoginShare();
        int32_t found = ReadAddressFile();
        if (found == 1)
            return;
        if (found < 0) {
            CMessageBox box(0, static_cast<int32_t>(kResConnectionError));
            box.ClearButtons();
            box.AddButtonRes(static_cast<int32_t>(kResOk), CMessageBox::kAnswerIndex);
            box.Run();
        }
        if (afterFailure != 0)
            return;
    }
}

int32_t CServerLink::OpenRequest(const char* command, int16_t a, int16_t b) {
    if (m_requestOpen != 0)
        return 0;
    m_aheadFrom = m_aheadTo = 0;
    // Once an attempt has failed, the banner says in words that the terminal
    // is reaching the server and waits, instead of the one-character tag,
    // until a connection is made: the retries may go on for a long time.
    bool retrying = false;
    for (;;) {
        if (retrying)
            ShowTag(GetResText(kResReachingServer));
        else
            ShowTag("*");
        m_socket = PlatSocketCreate();
        if (m_socket == kNoSocket) {
            ShowMessage("Socket creation Error", -1);
            return 0;
        }
        if (PlatSocketConnect(m_socket, m_addressNet, static_cast<uint16_t>(m_portNet)) == 0) {
            LinkTrace("connect failed, locating the server again");
            LocateServer(1);
            PlatSocketClose(m_socket);
            m_socket = kNoSocket;
            retrying = true;
            PlatSleep(kRetryPauseMs);
            continue;
        }
        PlatSocketSetNoDelay(m_socket);
        // While retrying, the line stays until the handshake has passed too:
        // a connection a broken handshake closes again is not the link back.
        if (!retrying)
            ShowTag("%");
        uint8_t handshake = 0;
        CRequestHeader header;
        header.Build(command, a, b, m_stationNumber);
        // The station byte and the header's block leave in one write: the
        // server reads them one after the other, and the header need not
        // wait for another turn of the server. The block's filler is the
        // staging buffer's, as SendBlock sends it.
        uint8_t opening[1 + kSmallestBlock];
        opening[0] = static_cast<uint8_t>(m_stationNumber & 0xFF);
        std::memcpy(m_staging, header.Bytes(), CRequestHeader::kSize);
        std::memcpy(opening + 1, m_staging, kSmallestBlock);
        int32_t sent = 0;
        if (PlatSocketReceive(m_socket, &handshake, 1, kBlockTimeLimitSeconds * 1000) != 1 ||
            handshake != kHandshakeByte ||
            (sent = PlatSocketSend(m_socket, opening, sizeof opening)) < 1) {
            LinkTrace("handshake failed, trying again");
            PlatSocketClose(m_socket);
            m_socket = kNoSocket;
            retrying = true;
            PlatSleep(kRetryPauseMs);
            continue;
        }
        // Once the station byte is gone, the rest is the header's SendBlock.
        ShowTag("E");
        if (sent < static_cast<int32_t>(sizeof opening))
            MoveBlock(opening + sent, static_cast<int32_t>(sizeof opening) - sent, 1);
        CReplyHeader reply;
        ReceiveBlock(reply.Bytes(), CReplyHeader::kSize);
        m_requestOpen = 1;
        LinkTrace("request %.49s a=%d b=%d", command == nullptr ? "" : command, a, b);

        ReplyVerdict verdict = CheckReplyHeader(reply);
        if (verdict == ReplyVerdict::WrongVersion) {
            CloseRequest();
            char text[100];
            std::snprintf(text, sizeof text,
                          "YOU SHOULD UPGRADE\nTHIS WORKSTATION (#%d)\rV=%ld.%02ld",
                          static_cast<int>(m_stationNumber), 6L, 70L);
            Fail(text);
            return 0;
        }
        if (verdict == ReplyVerdict::InvoiceDump) {
            CloseRequest();
            Fail("INVOICE DUMP REQUIRED");
            return 0;
        }
        if (verdict == ReplyVerdict::DiskShort) {
            CloseRequest();
            Fail("CHECK SERVER'S\nHARD DRIVE FREE SPACE");
            return 0;
        }
        if (m_stationNumber != GetMasterStation()) {
            int32_t now = GetNowSeconds();
            if (IsServerTimeApplicable(reply.GetServerTime(), now)) {
                LinkTrace("clock set from the server (%d s off)", reply.GetServerTime() - now);
                SetClockFromServer(reply.GetServerTime());
            }
        }
        if (verdict == ReplyVerdict::AccessDenied) {
            Fail("ACCESS DENIED\nBY QUORIN SERVER");
            return 0;
        }
        return 1;
    }
}

int32_t CServerLink::SendBlock(const void* buffer, int32_t count) {
    if (count <= 0)
        return 1;
    ShowTag("E");
    if (count < kSmallestBlock) {
        // The bytes behind the field are filler without meaning.
        std::memcpy(m_staging, buffer, static_cast<size_t>(count));
        return MoveBlock(m_staging, kSmallestBlock, 1);
    }
    // A sending move only reads the bytes.
    return MoveBlock(static_cast<uint8_t*>(const_cast<void*>(buffer)), count, 1);
}

int32_t CServerLink::ReceiveBlock(void* buffer, int32_t count, int32_t* usedLength) {
    if (usedLength != nullptr)
        *usedLength = 0;
    if (count <= 0)
        return 1;
    ShowTag("L");
    if (count >= kSmallestBlock)
        return MoveBlock(static_cast<uint8_t*>(buffer), count, 0, usedLength);
    if (MoveBlock(m_staging, kSmallestBlock, 0) == 0)
        return 0;
    std::memcpy(buffer, m_staging, static_cast<size_t>(count));
    if (usedLength != nullptr)
        *usedLength =
            static_cast<int32_t>(LengthWithoutTrailingZeros(static_cast<uint8_t*>(buffer), count));
    return 1;
}

int32_t CServerLink::TakeAhead(uint8_t* bytes, int32_t count) {
    const int32_t n = std::min(count, m_aheadTo - m_aheadFrom);
    if (n <= 0)
        return 0;
    std::memcpy(bytes, m_ahead + m_aheadFrom, static_cast<size_t>(n));
    m_aheadFrom += n;
    return n;
}

int32_t CServerLink::MoveBlock(uint8_t* bytes, int32_t total, int32_t sending,
                               int32_t* usedLength) {
    // The bytes from..to just landed: the used length moves past the last
    // one that is not zero.
    const auto measure = [bytes, usedLength](int32_t from, int32_t to) {
        if (usedLength == nullptr || to <= from)
            return;
        const size_t length =
            LengthWithoutTrailingZeros(bytes + from, static_cast<size_t>(to - from));
        if (length != 0)
            *usedLength = from + static_cast<int32_t>(length);
    };
    int32_t done = sending == 0 ? TakeAhead(bytes, total) : 0;
    measure(0, done);
    if (done == total)
        return 1;
    int32_t start = GetNowSeconds();
    while (GetNowSeconds() - start < kBlockTimeLimitSeconds) {
        int32_t moved = 0;
        if (sending != 0) {
            moved = PlatSocketSend(m_socket, bytes + done, total - done);
            if (moved < 0)
                break;
        } else {
            // What is left of a long field goes straight to its place; a
            // short rest is read together with whatever follows it. Nothing
            // is held ahead here: the field took it all.
            const int32_t left = total - done;
            const bool direct = left >= kReadAheadSize;
            // Each wait is short so that the time limit is checked while the
            // server is slow.
            moved = PlatSocketReceive(m_socket, direct ? bytes + done : m_ahead,
                                      direct ? left : kReadAheadSize, 1000);
            if (moved == kSocketError)
                break;
            // A connection the server closed before the block was complete
            // is a broken transfer, not a slow one.
            if (moved == kSocketClosed) {
                LinkTrace("connection closed with %d of %d bytes", done, total);
                break;
            }
            if (moved > 0 && !direct) {
                m_aheadFrom = 0;
                m_aheadTo = moved;
                moved = TakeAhead(bytes + done, left);
            }
        }
        if (moved > 0) {
            if (sending == 0)
                measure(done, std::min(done + moved, total));
            done += moved;
        }
        if (done == total)
            return 1;
        if (done > total)
            break;
    }
    Fail(m_brokenTransferText[0] != 0 ? m_brokenTransferText
                                      : GetResText(kResCommunicationErrorFatal));
    return 0;
}

void CServerLink::SetBrokenTransferText(const char* text) {
    std::snprintf(m_brokenTransferText, sizeof m_brokenTransferText, "%s",
                  text != nullptr ? text : "");
}

int32_t CServerLink::CloseRequest() {
    HideBanner(1);
    m_aheadFrom = m_aheadTo = 0;
    if (m_requestOpen == 0)
        return 1;
    m_requestOpen = 0;
    int32_t closed = PlatSocketClose(m_socket);
    m_socket = kNoSocket;
    return closed;
}

void CServerLink::CheckServerConnection() {
    ShowTag("T");
    int32_t file = OpenDataFile("tcpip.dat", 1, 0, 0, 1, kIdleTestSeconds, 1, 0);
    if (file != kNoFile) {
        CloseDataFile(file);
    } else {
        ShowTag("Connection lost!");
        PlatSleep(kConnectionLostPauseMs);
    }
    HideBanner(1);
}
