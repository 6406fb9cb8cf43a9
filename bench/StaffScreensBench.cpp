// The open tables grid on a reply of 1,001 entries with names: receiving the
// reply over a loopback TCP connection, reading its columns, sorting and
// building the shown and free lists, beside a raw loopback transfer of the
// same bytes in the same run. The ratio counter is the grid's time over the
// raw transfer's.
#include "data/SmallTables.h"
#include "staff/EmployeeTable.h"
#include "staff/EmployeeTablesScreen.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kEntries = 1001;

// The reply as the server lays it out: keys in descending order, so that
// the sort has to move every entry.
std::vector<uint8_t> BuildReply() {
    // The block comes to 21,025 bytes: 11,013 for the entry count and the columns, then 2 for the
    // name count and 10,010 for the names.
    std::vector<uint8_t> out;
    // Low byte first: 1001 (0x03E9) goes out as E9 03.
    const auto put16 = [&out](int16_t v) {
        out.push_back(static_cast<uint8_t>(v & 0xff));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
    };
    put16(kEntries);
    for (int32_t i = 0; i < kEntries; ++i)
        put16(static_cast<int16_t>(i % 8));
    // The keys run from 1100 down to 100, without duplicates.
    for (int32_t i = 0; i < kEntries; ++i)
        put16(static_cast<int16_t>(1100 - i));
    // The cast keeps the low 8 bits, so the values wrap: entry 200 gives 200, 144 and 88 in the
    // three columns.
    for (int32_t column = 0; column < 3; ++column)
        for (int32_t i = 0; i < kEntries; ++i)
            out.push_back(static_cast<uint8_t>(i * (column + 1)));
    for (int32_t i = 0; i < kEntries; ++i)
        out.push_back(0);
    for (int32_t i = 0; i < kEntries; ++i)
        put16(0);
    for (int32_t i = 0; i < kEntries; ++i)
        out.push_back(0);
    put16(kEntries);
    for (int32_t i = 0; i < kEntries; ++i) {
        // Cleared for each entry because all 10 bytes are copied: "T1100" takes 5 and the rest go
        // out as zeros, which keeps the names at a fixed width.
        char name[10] = {};
        std::snprintf(name, sizeof name, "T%d", 1100 - i);
        out.insert(out.end(), name, name + sizeof name);
    }
    return out;
}

struct LoopbackPair {
    int sender = -1;
    int receiver = -1;
    LoopbackPair() {
        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port was left at zero, so bind picks a free one; getsockname writes it back into
        // address, where connect below needs it.
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener, 1) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        // The listener's backlog completes the connection, so a single thread can connect first
        // and accept afterwards.
        sender = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            std::abort();
        receiver = accept(listener, nullptr, nullptr);
        close(listener);
        // With Nagle's algorithm off, a short last piece leaves at once instead of waiting for an
        // acknowledgement.
        const int on = 1;
        setsockopt(sender, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // Far more than one reply needs, so a whole reply can usually be in flight; the system may
        // grant less, which Transfer copes with.
        const int buffer = 1 << 20;
        setsockopt(sender, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
        setsockopt(receiver, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    }
    ~LoopbackPair() {
        close(sender);
        close(receiver);
    }
    // Sends the bytes and receives them at the other end.
    void Transfer(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& into) const {
        // One thread plays both ends, so it alternates: send what fits, then drain what has
        // arrived, until every byte is back.
        size_t sent = 0;
        size_t received = 0;
        while (received < bytes.size()) {
            if (sent < bytes.size()) {
                // A blocking send could wait for ever on a full buffer, since only this thread
                // empties it. A send that takes nothing is simply tried again after the next
                // receive.
                const ssize_t n =
                    send(sender, bytes.data() + sent, bytes.size() - sent, MSG_DONTWAIT);
                if (n > 0)
                    sent += static_cast<size_t>(n);
            }
            // Waits for at least one byte. The caller must size into like bytes: a shorter one
            // ends in a zero-length receive, which returns 0 and aborts.
            const ssize_t n = recv(receiver, into.data() + received, into.size() - received, 0);
            if (n <= 0)
                std::abort();
            received += static_cast<size_t>(n);
        }
    }
};

// Seconds per raw transfer, handed from BM_RawLoopbackTransfer to BM_TablesGrid, so the raw
// benchmark has to run first.
double g_rawSeconds = 0;

void BM_RawLoopbackTransfer(benchmark::State& state) {
    const std::vector<uint8_t> reply = BuildReply();
    std::vector<uint8_t> into(reply.size());
    LoopbackPair pair;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        pair.Transfer(reply, into);
        benchmark::DoNotOptimize(into.data());
    }
    g_rawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                   static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}

void BM_TablesGrid(benchmark::State& state) {
    const std::vector<uint8_t> reply = BuildReply();
    std::vector<uint8_t> into(reply.size());
    LoopbackPair pair;
    // The ranges are global, so they are zeroed to give each run the same start.
    std::memset(g_numberRanges.GetData(), 0, CNumberRangeTable::kDataSize);
    auto screen = std::make_unique<CEmployeeTablesScreen>("", 0);
    screen->SetSection(-1);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The transfer is part of the timed work, as in the raw benchmark, so the ratio shows what
        // parsing, sorting and list building add: 30 us against 20 us raw gives 1.5.
        pair.Transfer(reply, into);
        screen->GetEntries().Parse(into.data(), into.size(), 1);
        screen->GetEntries().SortBySignedKey();
        screen->BuildGridLists(0);
        benchmark::DoNotOptimize(screen->GetFreeCount());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    // Still zero when a filter left the raw benchmark out; the counter is then omitted rather than
    // divided by zero.
    if (g_rawSeconds > 0)
        state.counters["ratio_to_raw_loopback"] = seconds / g_rawSeconds;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}

} // namespace

// Registration order is run order, and the grid's ratio depends on it.
BENCHMARK(BM_RawLoopbackTransfer);
BENCHMARK(BM_TablesGrid);
BENCHMARK_MAIN();
