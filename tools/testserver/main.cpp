// quorin-testserver: test equipment. A back-office server on loopback that
// speaks the terminal's request protocol from fixture data, so that every
// request of the terminal can be exercised end to end.
#include "Commands.h"
#include "Faults.h"
#include "Session.h"
#include "Store.h"
#include "link/Protocol.h"
#include "platform/Socket.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stop = 0;

constexpr const char* kStoreFileName = "testserver-store.db";

void OnSignal(int) {
    g_stop = 1;
}

void PrintHelp() {
    std::printf("quorin-testserver: TEST EQUIPMENT, not a back-office server.\n"
                "Serves the terminal's request protocol on 127.0.0.1 from the sample's data\n"
                "and what the terminals told it.\n\n"
                "  --port N            TCP port, 0 = any free port (default 0); printed first\n"
                "  --share DIR         share folder; tcpip.dat is written into its data folder\n"
                "  --data-folder REL   station data folder inside the share (default: the share)\n"
                "  --by-name           write address 0.0.0.0 so the terminal resolves the name\n"
                "  --log FILE          one JSON line per request decoded\n"
                "  --control FILE      fault switches, one a line (\"flags 2\"), read again when\n"
                "                      it changes; \"NAME off\" lifts an earlier line, \"clear\"\n"
                "                      every earlier line\n"
                "  --max-seconds N     stop by itself after N seconds (default 600)\n"
                "  --reset             start the store over from the sample's state\n"
                "Store: what the terminals told the server is kept in %s of the\n"
                "  data folder (beside the log when there is no share; in memory with\n"
                "  neither), so that a restart on the same folder finds it again.\n"
                "Switches: \"--NAME ARGS\" on the command line, \"NAME ARGS\" a line of the\n"
                "control file (\"NAME off\" lifts it); an unknown or malformed one is refused:\n"
                "%s"
                "Fixtures: <share>/testserver/<KEYWORD>.bin replaces a built-in answer.\n"
                "Commands:",
                kStoreFileName, SwitchTableRows().c_str());
    int32_t count = 0;
    const CommandTable* const* tables = GetCommandTables(&count);
    for (int32_t t = 0; t < count; ++t)
        for (int32_t i = 0; i < tables[t]->count; ++i)
            std::printf(" %s", tables[t]->entries[i].keyword);
    std::printf("\n");
}

// Ends the served connections in the order they came, on a thread of its
// own: the wait for the terminal's close, the close and the log line. The
// next connection is meanwhile served, so that the log's writing does not
// hold up the terminal's next request; the log keeps connection order.
class CFinisher {
public:
    explicit CFinisher(std::FILE* log) : m_log(log), m_thread([this] { Work(); }) {}

    void Push(std::unique_ptr<CSession> session) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sessions.push_back(std::move(session));
        }
        m_wake.notify_one();
    }

    // Ends every session pushed, then the thread.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

private:
    void Work() {
        for (;;) {
            std::unique_ptr<CSession> session;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_sessions.empty(); });
                if (m_sessions.empty())
                    return;
                session = std::move(m_sessions.front());
                m_sessions.pop_front();
            }
            const std::string line = session->Finish();
            if (m_log != nullptr) {
                std::fprintf(m_log, "%s\n", line.c_str());
                std::fflush(m_log);
            }
            if (line.find("\"result\":\"unknown_keyword\"") != std::string::npos)
                std::fprintf(stderr, "quorin-testserver: unknown keyword %s\n",
                             session->Keyword().c_str());
        }
    }

    std::FILE* m_log;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<CSession>> m_sessions;
    bool m_stopping = false;
    std::thread m_thread;
};

std::string JoinFolder(const std::string& share, const std::string& relative) {
    std::string path = share;
    if (!relative.empty()) {
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += relative;
    }
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

bool WriteAddressFile(const std::string& folder, uint16_t port, bool byName) {
    CServerAddressFile file;
    file.SetHostName(byName ? "localhost" : "127.0.0.1");
    if (!byName)
        file.SetAddress(127, 0, 0, 1);
    file.SetPortHost(port);
    std::ofstream out(folder + "tcpip.dat", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.Bytes()), CServerAddressFile::kSize);
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    int32_t port = 0;
    int32_t maxSeconds = 600;
    bool byName = false;
    bool reset = false;
    std::string share, dataFolder, logPath;
    CFaultControl faults;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (arg == "--by-name") {
            byName = true;
            continue;
        }
        if (arg == "--reset") {
            reset = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0 || i + 1 >= argc) {
            std::fprintf(stderr, "quorin-testserver: bad argument %s (see --help)\n", arg.c_str());
            return 2;
        }
        std::string name = arg.substr(2);
        if (FindSwitch(name) != nullptr) {
            // A switch takes the words up to the next "--": the same words
            // as its control line.
            std::string rest;
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
                rest += (rest.empty() ? "" : " ") + std::string(argv[++i]);
            const std::string why = CheckSwitch(name, rest);
            if (!why.empty()) {
                std::fprintf(stderr, "quorin-testserver: bad switch %s %s (%s; see --help)\n",
                             arg.c_str(), rest.c_str(), why.c_str());
                return 2;
            }
            faults.base.ApplyControlLine(name, rest);
            continue;
        }
        std::string value = argv[++i];
        if (name == "port")
            port = std::atoi(value.c_str());
        else if (name == "share")
            share = value;
        else if (name == "data-folder")
            dataFolder = value;
        else if (name == "log")
            logPath = value;
        else if (name == "control")
            faults.controlFile = value;
        else if (name == "max-seconds")
            maxSeconds = std::atoi(value.c_str());
        else {
            std::fprintf(stderr,
                         "quorin-testserver: bad switch %s %s (unknown switch; see --help)\n",
                         arg.c_str(), value.c_str());
            return 2;
        }
    }

    uint16_t boundPort = 0;
    // 127.0.0.1 in network byte order.
    const uint8_t loopback[4] = {127, 0, 0, 1};
    uint32_t loopbackNet = 0;
    std::memcpy(&loopbackNet, loopback, sizeof loopbackNet);
    PlatSocket listener = PlatSocketListen(loopbackNet, static_cast<uint16_t>(port), &boundPort);
    if (listener == kNoSocket) {
        std::fprintf(stderr, "quorin-testserver: cannot listen on port %d\n", port);
        return 1;
    }
    if (!share.empty() && !WriteAddressFile(JoinFolder(share, dataFolder), boundPort, byName)) {
        std::fprintf(stderr, "quorin-testserver: cannot write tcpip.dat\n");
        return 1;
    }
    // The store lives in the data folder, else beside the log.
    std::string storePath = ":memory:";
    if (!share.empty())
        storePath = JoinFolder(share, dataFolder) + kStoreFileName;
    else if (!logPath.empty())
        storePath = logPath.substr(0, logPath.rfind('/') + 1) + kStoreFileName;
    if (!serverstore::Open(storePath, reset)) {
        std::fprintf(stderr, "quorin-testserver: cannot open the store %s\n", storePath.c_str());
        return 1;
    }
    std::printf("port %u\n", boundPort);
    std::fflush(stdout);

    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    std::FILE* log = logPath.empty() ? nullptr : std::fopen(logPath.c_str(), "a");
    CFinisher finisher(log);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(maxSeconds);
    int32_t connection = 0;
    int exitCode = 0;
    std::map<std::string, int32_t> answered; // requests answered, by keyword
    while (g_stop == 0 && std::chrono::steady_clock::now() < deadline) {
        // The control file is read at each connection; only while a hold
        // is in force is it read between connections too, to see it lifted.
        const auto holding = [&answered](const FaultSwitches& f) {
            return !f.holdKeyword.empty() && answered[f.holdKeyword] >= f.holdAfter;
        };
        if (holding(faults.Loaded()) && holding(faults.Current())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            continue;
        }
        PlatSocket client = PlatSocketAccept(listener, 200);
        if (client == kNoSocket)
            continue;
        // Fields go out as soon as they are written, as the terminal's do:
        // a small field held back for an acknowledgement would stall every
        // exchange of several small fields.
        PlatSocketSetNoDelay(client);
        auto session = std::make_unique<CSession>(client, faults.NextConnection(), share);
        session->Exchange(++connection);
        if (!session->Keyword().empty())
            ++answered[session->Keyword()];
        const bool storeFailed = session->StoreFailed();
        finisher.Push(std::move(session));
        // What the server holds in memory is no longer what its store
        // keeps: it stops, and a restart answers from what was committed.
        if (storeFailed) {
            std::fprintf(stderr, "quorin-testserver: the store could not keep a request's "
                                 "changes; stopping\n");
            exitCode = 1;
            break;
        }
    }
    finisher.Stop();
    serverstore::Close();
    if (log != nullptr)
        std::fclose(log);
    PlatSocketClose(listener);
    return exitCode;
}
