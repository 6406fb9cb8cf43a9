// One request round trip of the server link on loopback (handshake, request
// header, reply header, one 500-byte field each way) against the test
// server, beside a bare TCP connect and exchange of the same bytes with the
// same server in the same run. Then what the server's durable store adds to
// a request that changes it: an invoice number handed out, and a settled
// table saved, each beside the plain round trip in the same run.
#include "BenchSupport.h"

#include <cstdio>

#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "order/OrderWire.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleOrders.h"

namespace {

CTestServerProcess g_server;
int g_port = 0;
std::string g_share;

bool StartServer(const char* self) {
    std::string dir = self;
    dir = dir.substr(0, dir.rfind('/'));
    char pattern[] = "/tmp/quorin-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return false;
    g_share = pattern;
    if (!g_server.Start(dir + "/../tools/testserver/quorin-testserver",
                        {"--port", "0", "--share", g_share, "--max-seconds", "300"}))
        return false;
    g_port = g_server.Port();
    return true;
}

uint32_t Loopback() {
    const uint8_t bytes[4] = {127, 0, 0, 1};
    uint32_t net = 0;
    std::memcpy(&net, bytes, 4);
    return net;
}

bool ExchangeAll(PlatSocket s, uint8_t* buffer, int32_t count, bool send) {
    int32_t done = 0;
    while (done < count) {
        int32_t n = send ? PlatSocketSend(s, buffer + done, count - done)
                         : PlatSocketReceive(s, buffer + done, count - done, 5000);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The bare exchange of the link's bytes with the test server: handshake,
// the request header in its 500-byte block, the reply header block, one
// 500-byte field each way, on a connection of its own.
void BareExchange(uint16_t portNet, const CRequestHeader& header) {
    uint8_t block[500];
    PlatSocket s = PlatSocketCreate();
    PlatSocketConnect(s, Loopback(), portNet);
    PlatSocketSetNoDelay(s);
    uint8_t byte = 0;
    ExchangeAll(s, &byte, 1, false);
    byte = 0;
    ExchangeAll(s, &byte, 1, true);
    std::memset(block, 0, sizeof block);
    std::memcpy(block, header.Bytes(), CRequestHeader::kSize);
    ExchangeAll(s, block, 500, true);
    ExchangeAll(s, block, 500, false);
    std::memset(block, 0x5A, sizeof block);
    ExchangeAll(s, block, 500, true);
    ExchangeAll(s, block, 500, false);
    PlatSocketClose(s);
}

uint16_t PortNet() {
    uint8_t portBytes[2] = {static_cast<uint8_t>(g_port >> 8), static_cast<uint8_t>(g_port)};
    uint16_t portNet = 0;
    std::memcpy(&portNet, portBytes, 2);
    return portNet;
}

// Each iteration makes the bare exchange and then the link's round trip, so
// that both meet the machine in the same state; the reported time is the
// link's, the ratio is link time / bare time.
void BM_LinkRoundTrip(benchmark::State& state) {
    std::u16string disk(g_share.begin(), g_share.end());
    disk += u"/";
    SetFolders(u"", disk.c_str(), u"");
    CServerLink link;
    link.LocateServer(1);
    CRequestHeader header;
    header.Build("TESTROUNDTRIP", 0, 0, 0);
    const uint16_t portNet = PortNet();
    uint8_t field[500];
    std::memset(field, 0x5A, sizeof field);
    bench::PairedTimes times;
    for (auto _ : state) {
        const auto t0 = bench::Clock::now();
        BareExchange(portNet, header);
        const auto t1 = bench::Clock::now();
        link.OpenRequest("TESTROUNDTRIP", 0, 0);
        link.SendBlock(field, sizeof field);
        link.ReceiveBlock(field, sizeof field);
        link.CloseRequest();
        const auto t2 = bench::Clock::now();
        times.Add(bench::Seconds(t1, t2), bench::Seconds(t0, t1));
        state.SetIterationTime(bench::Seconds(t1, t2));
    }
    times.Report(state);
}

// The plain round trip of the link: the floor of the store's benches.
void PlainRoundTrip(CServerLink& link) {
    uint8_t field[500];
    std::memset(field, 0x5A, sizeof field);
    link.OpenRequest("TESTROUNDTRIP", 0, 0);
    link.SendBlock(field, sizeof field);
    link.ReceiveBlock(field, sizeof field);
    link.CloseRequest();
}

// Times operation beside `floors` plain round trips, one pair per
// iteration.
template <typename Operation>
void BesideRoundTrip(benchmark::State& state, int32_t floors, Operation&& operation) {
    std::u16string disk(g_share.begin(), g_share.end());
    disk += u"/";
    SetFolders(u"", disk.c_str(), u"");
    CServerLink link;
    link.LocateServer(1);
    bench::PairedTimes times;
    for (auto _ : state) {
        const auto t0 = bench::Clock::now();
        for (int32_t i = 0; i < floors; ++i)
            PlainRoundTrip(link);
        const auto t1 = bench::Clock::now();
        operation(link);
        const auto t2 = bench::Clock::now();
        times.Add(bench::Seconds(t1, t2), bench::Seconds(t0, t1));
        state.SetIterationTime(bench::Seconds(t1, t2));
    }
    times.Report(state);
}

// "NUMEROFACTURES": one number written to the store per request.
void BM_StoreInvoiceNumber(benchmark::State& state) {
    BesideRoundTrip(state, 1, [](CServerLink& link) {
        int32_t number = 0;
        link.OpenRequest("NUMEROFACTURES", 1, 0);
        link.ReceiveBlock(&number, sizeof number);
        link.CloseRequest();
    });
}

// "PUTTABLEUNLOCK" of the sample's colas, its bill paid in cash: the order,
// its open-table entry, the sale and the closed invoice written per request.
// The save has no reply, so a plain round trip follows it, which the server
// answers once the save is done; the floor is two plain round trips.
void BM_StoreSettledTable(benchmark::State& state) {
    auto order = std::make_unique<COrderDocument>(true);
    BuildSampleColasOrder(*order);
    order->LiveData().SetBillInt32(0, OrderBillRecord::kInvoiceNumber, 7001);
    order->LiveData().SetBillByte(0, OrderBillRecord::kPaymentModes, kSampleModeCash);
    order->LiveData().SetBillFloat(0, OrderBillRecord::kPaymentAmounts, 6.90f);
    std::vector<uint8_t> sent(orderwire::kBufferSize);
    int32_t length = 0;
    order->PackOrder(sent.data(), &length);
    const char message[orderwire::kMessageSize] = {};
    BesideRoundTrip(state, 2, [&](CServerLink& link) {
        link.OpenRequest("PUTTABLEUNLOCK", static_cast<int16_t>(kSampleColasTable), 0);
        link.SendBlock(&length, sizeof length);
        link.SendBlock(sent.data(), length);
        link.SendBlock(message, sizeof message);
        link.CloseRequest();
        PlainRoundTrip(link);
    });
}

} // namespace

BENCHMARK(BM_LinkRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_StoreInvoiceNumber)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_StoreSettledTable)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

int main(int argc, char** argv) {
    if (!StartServer(argv[0])) {
        std::fprintf(stderr, "LinkBench: cannot start the test server\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_server.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(g_share, ignored);
    return 0;
}
