// The cache cycle of the reference data against its baselines, in one run:
// LoadLocalData from a sample share beside a raw read of the same files, and
// a full download (Reload) from the test server over loopback beside a raw
// loopback transfer of the same bytes in both directions. The ratios are
// printed as counters of the measured benchmarks. Beside them, what the bare
// requests cost: the same bytes carried by as many requests as the download
// makes, each on its own connection with only the link's opening exchange,
// against the same raw transfer.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../tools/testserver/ServerProcess.h"
#include "base/DataFiles.h"
#include "data/IdStore.h"
#include "data/ReferenceData.h"
#include "link/Protocol.h"
#include "link/ServerLink.h"
#include "platform/Socket.h"

namespace {

CTestServerProcess g_server;
std::string g_share;
std::string g_log;
int64_t g_serverBytes = 0;   // what a full download moves from the server
int64_t g_terminalBytes = 0; // and from the terminal
// The same two counts for each request of a full download, in order.
std::vector<std::pair<int64_t, int64_t>> g_requestBytes;

const char* const kCacheFiles[] = {"setup.dat",    "ids.dat",      "trxpaym.dat",  "file1.dat",
                                   "file1802.dat", "file1000.dat", "file1801.dat", "file1100.dat",
                                   "file1200.dat", "file1201.dat", "employes.dat", "emplcfg.dat",
                                   "divers.dat",   "file166.dat",  "plntable.dat"};

std::string Station(const char* name) {
    return g_share + "/station/" + name;
}

bool Setup(const char* self) {
    std::string dir = self;
    dir = dir.substr(0, dir.rfind('/'));
    char pattern[] = "/tmp/quorin-download-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return false;
    g_share = pattern;
    pid_t pid = fork();
    if (pid == 0) {
        const std::string program = dir + "/../tools/sampledata/quorin-sampledata";
        execl(program.c_str(), program.c_str(), g_share.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    g_log = g_share + "/server.log";
    if (!g_server.Start(dir + "/../tools/testserver/quorin-testserver",
                        {"--port", "0", "--share", g_share, "--data-folder", "station", "--log",
                         g_log, "--max-seconds", "600"}))
        return false;
    std::u16string disk(g_share.begin(), g_share.end());
    disk += u"/";
    SetFolders(u"", disk.c_str(), u"station");
    g_serverLink = new CServerLink;
    g_serverLink->LocateServer(1);
    return true;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The bytes one request moved on the wire, from the server's log: every
// field under the block rule, and the handshake byte and header block each
// way.
void CountRequestBytes(const std::string& line, int64_t* fromServer, int64_t* fromTerminal) {
    *fromServer += 1 + kSmallestBlock;
    *fromTerminal += 1 + kSmallestBlock;
    for (const char* dir : {"in", "out"}) {
        const std::string key = std::string("{\"dir\":\"") + dir + "\",\"size\":";
        for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) {
            size_t wire = line.find("\"wire\":", at);
            int64_t n = std::atoll(line.c_str() + wire + 7);
            *(dir[0] == 'o' ? fromServer : fromTerminal) += n;
        }
    }
}

// Counts the bytes of the requests logged after the first `skip` lines.
void CountLoggedBytes(size_t skip) {
    std::ifstream in(g_log);
    std::string line;
    g_serverBytes = 0;
    g_terminalBytes = 0;
    g_requestBytes.clear();
    for (size_t i = 0; std::getline(in, line); ++i)
        if (i >= skip) {
            int64_t server = 0, terminal = 0;
            CountRequestBytes(line, &server, &terminal);
            g_requestBytes.emplace_back(server, terminal);
            g_serverBytes += server;
            g_terminalBytes += terminal;
        }
}

size_t LogLines() {
    std::ifstream in(g_log);
    std::string line;
    size_t n = 0;
    while (std::getline(in, line))
        ++n;
    return n;
}

bool ExchangeAll(PlatSocket s, uint8_t* buffer, int64_t count, bool send) {
    int64_t done = 0;
    while (done < count) {
        int32_t chunk = static_cast<int32_t>(std::min<int64_t>(count - done, 1 << 20));
        int32_t n =
            send ? PlatSocketSend(s, buffer, chunk) : PlatSocketReceive(s, buffer, chunk, 5000);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A listening socket on loopback and its address.
struct LoopbackListener {
    LoopbackListener() {
        const uint8_t address[4] = {127, 0, 0, 1};
        std::memcpy(&addressNet, address, 4);
        socket = PlatSocketListen(addressNet, 0, &portHost);
        const uint8_t port[2] = {static_cast<uint8_t>(portHost >> 8),
                                 static_cast<uint8_t>(portHost)};
        std::memcpy(&portNet, port, 2);
    }
    ~LoopbackListener() { PlatSocketClose(socket); }
    uint32_t addressNet = 0;
    uint16_t portHost = 0;
    uint16_t portNet = 0;
    PlatSocket socket = kNoSocket;
};

PlatSocket ConnectTo(const LoopbackListener& listener) {
    PlatSocket s = PlatSocketCreate();
    PlatSocketConnect(s, listener.addressNet, listener.portNet);
    PlatSocketSetNoDelay(s);
    return s;
}

// The baseline transfer: one loopback connection that carries the
// terminal's bytes one way and the server's bytes back.
void RawTransfer(const LoopbackListener& listener) {
    std::thread peer([&listener] {
        PlatSocket s = PlatSocketAccept(listener.socket, 5000);
        std::vector<uint8_t> buffer(1 << 20, 0x5A);
        ExchangeAll(s, buffer.data(), g_terminalBytes, false);
        ExchangeAll(s, buffer.data(), g_serverBytes, true);
        PlatSocketClose(s);
    });
    PlatSocket s = ConnectTo(listener);
    std::vector<uint8_t> buffer(1 << 20, 0x33);
    ExchangeAll(s, buffer.data(), g_terminalBytes, true);
    ExchangeAll(s, buffer.data(), g_serverBytes, false);
    PlatSocketClose(s);
    peer.join();
}

enum class Bare { kOpeningsOnly, kReused, kSpread };

// The least the download's requests can cost: for each, a connection that
// carries the handshake byte, the opening block (the station byte and the
// header) and the reply header, and then the request's other bytes each way
// in one go. The terminal's side lands the server's bytes one after the
// other in `landing`: spread over it when it is as large as all of them, as
// the tables are, or again and again at its start. With the openings alone,
// no request carries more than its opening exchange.
void BareRequests(const LoopbackListener& listener, std::vector<uint8_t>& landing, Bare bare) {
    constexpr int64_t kOpening = 1 + kSmallestBlock;
    const bool fields = bare != Bare::kOpeningsOnly;
    std::thread peer([&listener, fields] {
        std::vector<uint8_t> buffer(1 << 20, 0x5A);
        for (const auto& [server, terminal] : g_requestBytes) {
            PlatSocket s = PlatSocketAccept(listener.socket, 5000);
            PlatSocketSetNoDelay(s);
            ExchangeAll(s, buffer.data(), 1, true);
            ExchangeAll(s, buffer.data(), kOpening, false);
            ExchangeAll(s, buffer.data(), kSmallestBlock, true);
            if (fields) {
                ExchangeAll(s, buffer.data(), terminal - kOpening, false);
                ExchangeAll(s, buffer.data(), server - kOpening, true);
            }
            PlatSocketClose(s);
        }
    });
    std::vector<uint8_t> out(1 << 20, 0x33);
    size_t at = 0;
    for (const auto& [server, terminal] : g_requestBytes) {
        PlatSocket s = ConnectTo(listener);
        ExchangeAll(s, out.data(), 1, false);
        ExchangeAll(s, out.data(), kOpening, true);
        ExchangeAll(s, out.data(), kSmallestBlock, false);
        if (fields)
            ExchangeAll(s, out.data(), terminal - kOpening, true);
        for (int64_t left = fields ? server - kOpening : 0; left > 0;) {
            const int64_t piece = std::min<int64_t>(left, 1 << 20);
            if (bare == Bare::kReused || at + static_cast<size_t>(piece) > landing.size())
                at = 0;
            ExchangeAll(s, landing.data() + at, piece, false);
            at += static_cast<size_t>(piece);
            left -= piece;
        }
        PlatSocketClose(s);
    }
    peer.join();
}

// One read() loop per cache file of the sample station, as the baseline.
int64_t RawRead(std::vector<char>& buffer) {
    int64_t bytes = 0;
    for (const char* name : kCacheFiles) {
        int fd = open(Station(name).c_str(), O_RDONLY);
        if (fd < 0)
            std::abort();
        ssize_t got;
        while ((got = read(fd, buffer.data(), buffer.size())) > 0)
            bytes += got;
        close(fd);
    }
    return bytes;
}

// Each iteration reads the files raw and then loads them, so both see the
// same page cache; the reported time is the load's.
void BM_LoadLocalData(benchmark::State& state) {
    std::vector<char> buffer(4 << 20);
    g_referenceData.LoadLocalData();
    double loadTotal = 0.0, rawTotal = 0.0;
    int64_t bytes = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        bytes = RawRead(buffer);
        const auto t1 = std::chrono::steady_clock::now();
        g_referenceData.LoadLocalData();
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::ClobberMemory();
        rawTotal += Seconds(t0, t1);
        loadTotal += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t1, t2));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["raw_ms"] = 1000.0 * rawTotal / n;
    state.counters["load_ms"] = 1000.0 * loadTotal / n;
    state.counters["ratio_vs_raw_read"] = rawTotal > 0.0 ? loadTotal / rawTotal : 0.0;
}
BENCHMARK(BM_LoadLocalData)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs one full download and counts what it moved, from the server's log.
void CountOneDownload() {
    g_referenceData.LoadLocalData();
    const size_t before = LogLines();
    g_referenceData.Reload();
    for (int i = 0; i < 500 && LogLines() < before + 15; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    CountLoggedBytes(before);
}

// Each iteration runs a full download (every stamp forgotten, so every row
// and every chunk travels and is saved) and a raw loopback transfer of the
// same bytes each way; the reported time is the download's.
void BM_FullDownload(benchmark::State& state) {
    CountOneDownload();
    LoopbackListener listener;
    double downloadTotal = 0.0, rawTotal = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        RawTransfer(listener);
        const auto t1 = std::chrono::steady_clock::now();
        g_referenceData.Reload();
        const auto t2 = std::chrono::steady_clock::now();
        rawTotal += Seconds(t0, t1);
        downloadTotal += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t1, t2));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["server_bytes"] = static_cast<double>(g_serverBytes);
    state.counters["terminal_bytes"] = static_cast<double>(g_terminalBytes);
    state.counters["raw_ms"] = 1000.0 * rawTotal / n;
    state.counters["download_ms"] = 1000.0 * downloadTotal / n;
    state.counters["ratio_vs_raw_transfer"] = rawTotal > 0.0 ? downloadTotal / rawTotal : 0.0;
}
BENCHMARK(BM_FullDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Each iteration runs the raw transfer and the download's bare requests
// three times: their openings alone, and whole, landing in a reused buffer
// and spread as the tables are; the reported time is that of the spread
// requests.
void BM_BareRequests(benchmark::State& state) {
    if (g_requestBytes.empty())
        CountOneDownload();
    LoopbackListener listener;
    std::vector<uint8_t> tables(static_cast<size_t>(g_serverBytes), 0x11);
    std::vector<uint8_t> reused(1 << 20, 0x22);
    double rawTotal = 0.0, openingsTotal = 0.0, bareTotal = 0.0, spreadTotal = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        RawTransfer(listener);
        const auto t1 = std::chrono::steady_clock::now();
        BareRequests(listener, reused, Bare::kOpeningsOnly);
        const auto t2 = std::chrono::steady_clock::now();
        BareRequests(listener, reused, Bare::kReused);
        const auto t3 = std::chrono::steady_clock::now();
        BareRequests(listener, tables, Bare::kSpread);
        const auto t4 = std::chrono::steady_clock::now();
        rawTotal += Seconds(t0, t1);
        openingsTotal += Seconds(t1, t2);
        bareTotal += Seconds(t2, t3);
        spreadTotal += Seconds(t3, t4);
        state.SetIterationTime(Seconds(t3, t4));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["requests"] = static_cast<double>(g_requestBytes.size());
    state.counters["raw_ms"] = 1000.0 * rawTotal / n;
    state.counters["openings_x_raw"] = rawTotal > 0.0 ? openingsTotal / rawTotal : 0.0;
    state.counters["bare_requests_x_raw"] = rawTotal > 0.0 ? bareTotal / rawTotal : 0.0;
    state.counters["bare_requests_spread_x_raw"] = rawTotal > 0.0 ? spreadTotal / rawTotal : 0.0;
}
BENCHMARK(BM_BareRequests)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    if (!Setup(argv[0])) {
        std::fprintf(stderr, "DownloadBench: cannot write the sample share or start the server\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_server.Stop();
    delete g_serverLink;
    g_serverLink = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(g_share, ignored);
    return 0;
}
