#pragma once
// What the benchmarks share. Each one times a thing a user waits for beside
// its floor, in alternating rounds so that both meet the machine in the same
// state, and reports the medians and one ratio. Here: those pairs of times,
// a sample share served by the test server on loopback, the request sizes the
// server logged, and the bare exchange of those bytes with a peer of its own.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../tools/testserver/ServerProcess.h"
#include "base/DataFiles.h"
#include "display/Draw.h"
#include "display/Font.h"
#include "display/InputState.h"
#include "display/InputWait.h"
#include "display/MainWindow.h"
#include "link/Protocol.h"
#include "link/ServerLink.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Socket.h"
#include "platform/Window.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// The times of an operation and of its floor, one pair per round.
class PairedTimes {
public:
    void Add(double operation, double floor) {
        m_operation.push_back(operation);
        m_floor.push_back(floor);
    }
    double Operation() const { return Median(m_operation); }
    double Floor() const { return Median(m_floor); }
    double Ratio() const { return Floor() > 0.0 ? Operation() / Floor() : 0.0; }
    // The medians in milliseconds and their ratio, as the run's counters.
    void Report(benchmark::State& state) const {
        state.counters["median_ms"] = 1000.0 * Operation();
        state.counters["floor_ms"] = 1000.0 * Floor();
        state.counters["ratio"] = Ratio();
    }

private:
    std::vector<double> m_operation;
    std::vector<double> m_floor;
};

// The folder of the running program, to find the tools built beside it.
inline std::string BuildFolder(const char* argv0) {
    std::string self = argv0;
    return self.substr(0, self.rfind('/')) + "/..";
}

inline std::string TempFolder(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

// A share written by the sample generator, with the terminal's folders set
// to it and the test server serving it on loopback with its request log.
class SampleServer {
public:
    // extra: more switches for the server. False when the share cannot be
    // written or the server does not start.
    bool Start(const char* argv0, const std::vector<std::string>& extra = {}) {
        const std::string build = BuildFolder(argv0);
        m_share = TempFolder("quorin-bench");
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string program = build + "/tools/sampledata/quorin-sampledata";
            execl(program.c_str(), program.c_str(), m_share.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return false;
        m_program = build + "/tools/testserver/quorin-testserver";
        m_extra = extra;
        if (!Serve("0"))
            return false;
        std::u16string disk(m_share.begin(), m_share.end());
        disk += u"/";
        SetFolders(u"", disk.c_str(), u"station");
        return true;
    }
    // A new server on the same port and share, its store as the sample's.
    bool Restart() {
        const std::string port = std::to_string(m_server.Port());
        m_server.Stop();
        return Serve(port);
    }
    void Stop() {
        m_server.Stop();
        std::error_code ignored;
        if (!m_share.empty())
            std::filesystem::remove_all(m_share, ignored);
        m_share.clear();
    }
    ~SampleServer() { Stop(); }
    const std::string& Share() const { return m_share; }
    std::string Station(const std::string& name) const { return m_share + "/station/" + name; }
    std::string Log() const { return m_share + "/server.log"; }
    int Port() const { return m_server.Port(); }

private:
    bool Serve(const std::string& port) {
        std::vector<std::string> args = {"--port",        port,      "--share", m_share,
                                         "--data-folder", "station", "--log",   Log(),
                                         "--max-seconds", "900"};
        args.insert(args.end(), m_extra.begin(), m_extra.end());
        return m_server.Start(m_program, args);
    }

    CTestServerProcess m_server;
    std::string m_share;
    std::string m_program;
    std::vector<std::string> m_extra;
};

// The bytes one request moved on the wire each way, and the time the server
// took to answer it (its exchange less its socket reads and writes).
struct RequestBytes {
    std::string keyword;
    int64_t fromTerminal = 0;
    int64_t fromServer = 0;
    int64_t answerMicros = 0;
};

// The complete lines of the server's log (a last line still being written
// is left out).
inline std::vector<std::string> LogLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line) && !in.eof())
        lines.push_back(line);
    return lines;
}

// The log once it holds at least count complete lines (5 s at most).
inline std::vector<std::string> WaitLogLines(const std::string& path, size_t count) {
    std::vector<std::string> lines;
    for (int i = 0; i < 500; ++i) {
        lines = LogLines(path);
        if (lines.size() >= count)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
}

// One logged request: every field under the block rule as it went on the
// wire, with the handshake byte and the header block each way.
inline RequestBytes ParseRequest(const std::string& line) {
    RequestBytes r;
    const std::string keyKey = "\"keyword\":\"";
    const size_t k = line.find(keyKey);
    if (k != std::string::npos) {
        const size_t from = k + keyKey.size();
        r.keyword = line.substr(from, line.find('"', from) - from);
    }
    const std::string answerKey = "\"answer_us\":";
    const size_t answer = line.find(answerKey);
    if (answer != std::string::npos)
        r.answerMicros = std::atoll(line.c_str() + answer + answerKey.size());
    r.fromServer = 1 + kSmallestBlock;
    r.fromTerminal = 1 + kSmallestBlock;
    for (const char* dir : {"in", "out"}) {
        const std::string key = std::string("{\"dir\":\"") + dir + "\",\"size\":";
        for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) {
            const size_t wire = line.find("\"wire\":", at);
            const int64_t n = std::atoll(line.c_str() + wire + 7);
            (dir[0] == 'o' ? r.fromServer : r.fromTerminal) += n;
        }
    }
    return r;
}

inline std::vector<RequestBytes> ParseRequests(const std::vector<std::string>& lines,
                                               size_t from = 0, size_t to = SIZE_MAX) {
    std::vector<RequestBytes> out;
    for (size_t i = from; i < lines.size() && i < to; ++i)
        out.push_back(ParseRequest(lines[i]));
    return out;
}

// A peer on loopback that takes the server's side of bare exchanges: for
// each request a connection of its own carries the handshake byte, the
// opening block (station byte and header) and the reply header, then the
// request's other bytes each way in one go. The terminal's side lands the
// server's bytes one after the other in a buffer as large as all of them,
// as the tables it fills are.
class BarePeer {
public:
    BarePeer() {
        const uint8_t address[4] = {127, 0, 0, 1};
        std::memcpy(&m_addressNet, address, 4);
        uint16_t portHost = 0;
        m_listener = PlatSocketListen(m_addressNet, 0, &portHost);
        const uint8_t port[2] = {static_cast<uint8_t>(portHost >> 8),
                                 static_cast<uint8_t>(portHost)};
        std::memcpy(&m_portNet, port, 2);
        m_thread = std::thread([this] { Serve(); });
    }
    ~BarePeer() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
        PlatSocketClose(m_listener);
    }

    // The bare exchanges of the requests, one after the other.
    void Exchange(const std::vector<RequestBytes>& requests) {
        if (requests.empty())
            return;
        int64_t total = 0;
        for (const RequestBytes& r : requests)
            total += r.fromServer;
        if (m_landing.size() < static_cast<size_t>(total))
            m_landing.assign(static_cast<size_t>(total), 0x11);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_plan = requests;
            m_done = false;
        }
        m_wake.notify_all();
        std::vector<uint8_t> out(kChunk, 0x33);
        size_t at = 0;
        for (const RequestBytes& r : requests) {
            PlatSocket s = PlatSocketCreate();
            PlatSocketConnect(s, m_addressNet, m_portNet);
            PlatSocketSetNoDelay(s);
            Move(s, out.data(), 1, false);
            Move(s, out.data(), kOpening, true);
            Move(s, out.data(), kSmallestBlock, false);
            Move(s, out.data(), r.fromTerminal - kOpening, true);
            const int64_t reply = r.fromServer - kOpening;
            Move(s, m_landing.data() + at, reply, false);
            at += static_cast<size_t>(reply);
            PlatSocketClose(s);
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_done; });
    }

    // The same, timed.
    double Time(const std::vector<RequestBytes>& requests) {
        const auto t0 = Clock::now();
        Exchange(requests);
        return Seconds(t0, Clock::now());
    }

private:
    static constexpr int64_t kOpening = 1 + kSmallestBlock;
    static constexpr int64_t kChunk = 1 << 20;

    // Sends or receives count bytes, the buffer reused past kChunk when
    // sending (the content does not matter).
    static bool Move(PlatSocket s, uint8_t* buffer, int64_t count, bool send) {
        int64_t done = 0;
        while (done < count) {
            const int32_t piece = static_cast<int32_t>(std::min<int64_t>(count - done, kChunk));
            uint8_t* at = send ? buffer : buffer + done;
            const int32_t n =
                send ? PlatSocketSend(s, at, piece) : PlatSocketReceive(s, at, piece, 5000);
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }

    void Serve() {
        std::vector<uint8_t> buffer(kChunk, 0x5A);
        for (;;) {
            std::vector<RequestBytes> plan;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || !m_plan.empty(); });
                if (m_stop)
                    return;
                plan.swap(m_plan);
            }
            for (const RequestBytes& r : plan) {
                PlatSocket s = PlatSocketAccept(m_listener, 5000);
                PlatSocketSetNoDelay(s);
                Move(s, buffer.data(), 1, true);
                MoveReceiving(s, buffer, kOpening);
                Move(s, buffer.data(), kSmallestBlock, true);
                MoveReceiving(s, buffer, r.fromTerminal - kOpening);
                Move(s, buffer.data(), r.fromServer - kOpening, true);
                PlatSocketClose(s);
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_done = true;
            }
            m_wake.notify_all();
        }
    }

    // Receives count bytes into the start of the buffer, piece by piece.
    static void MoveReceiving(PlatSocket s, std::vector<uint8_t>& buffer, int64_t count) {
        for (int64_t left = count; left > 0;) {
            const int64_t piece = std::min<int64_t>(left, kChunk);
            if (!Move(s, buffer.data(), piece, false))
                return;
            left -= piece;
        }
    }

    uint32_t m_addressNet = 0;
    uint16_t m_portNet = 0;
    PlatSocket m_listener = kNoSocket;
    std::vector<uint8_t> m_landing;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<RequestBytes> m_plan;
    bool m_done = true;
    bool m_stop = false;
    std::thread m_thread;
};

// Times the operation beside the bare exchange of the requests, one pair a
// round, and reports them.
template <typename Operation>
void TimeBesideBareExchange(benchmark::State& state, const std::vector<RequestBytes>& requests,
                            Operation&& operation) {
    BarePeer peer;
    PairedTimes times;
    for (auto _ : state) {
        const double bare = peer.Time(requests);
        const auto t0 = Clock::now();
        operation();
        const auto t1 = Clock::now();
        times.Add(Seconds(t0, t1), bare);
        state.SetIterationTime(Seconds(t0, t1));
    }
    times.Report(state);
}

// The headless display, keys and main window of a screen bench: a screen
// runs as in the program, on the virtual clock, fed by PlatLoadScript.
inline void OpenHeadlessScreen() {
    PlatUseHeadless();
    PlatResetWindowing();
    PlatSetEndHandler([](int32_t) { std::abort(); });
    ResetInputState();
    ResetInputWait();
    AllocateBackBuffer();
    BuildFonts();
    PlatOpenDisplay(0, kDisplayFullScreen);
    PlatOpenInput();
    SetDisplayLayout(16, 2, 480);
    PlatRegisterWindowClass(u"Quorin", MainWindowProc);
    g_mainWindow = PlatCreateWindow(u"Quorin", u"Quorin", 0x90000000u, 0, 0, 240, 320);
}

// A test server of the bench's own on a share of its own (empty but for
// what the bench writes into it before Start), with the terminal's folders
// and link set to it.
class OwnServer {
public:
    OwnServer() : m_share(TempFolder("quorin-bench")) {}
    ~OwnServer() { Stop(); }
    const std::string& Share() const { return m_share; }
    std::string Log() const { return m_share + "/server.log"; }
    bool Start(const char* argv0) {
        if (!m_server.Start(BuildFolder(argv0) + "/tools/testserver/quorin-testserver",
                            {"--port", "0", "--share", m_share, "--log", Log(), "--max-seconds",
                             "300"}))
            return false;
        std::u16string disk(m_share.begin(), m_share.end());
        disk += u"/";
        SetFolders(u"", disk.c_str(), u"");
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(1);
        return true;
    }
    void Stop() {
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        std::error_code ignored;
        if (!m_share.empty())
            std::filesystem::remove_all(m_share, ignored);
        m_share.clear();
    }

private:
    CTestServerProcess m_server;
    std::string m_share;
};

// Runs the registered benchmarks.
inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The main of a benchmark program with a server of its own: setUp writes
// what the share needs, starts the server and builds what the bench uses.
inline int RunWithOwnServer(int argc, char** argv, bool (*setUp)(OwnServer&, const char*)) {
    OwnServer server;
    if (!setUp(server, argv[0])) {
        std::fprintf(stderr, "the test server did not start\n");
        return 1;
    }
    return RunBenchmarks(argc, argv);
}

// The main of a benchmark program that talks to the sample server through
// the terminal's link.
inline int RunWithSampleServer(SampleServer& sample, int argc, char** argv, const char* name) {
    if (!sample.Start(argv[0])) {
        std::fprintf(stderr, "%s: cannot write the sample share or start the server\n", name);
        return 1;
    }
    g_serverLink = new CServerLink;
    g_serverLink->LocateServer(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_serverLink;
    g_serverLink = nullptr;
    sample.Stop();
    return 0;
}

} // namespace bench
