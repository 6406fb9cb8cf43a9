// The delivery subsystem's two waits:
//  - the central relay's pack and unpack of a "NEWORDER" (the client record
//    and the 351,481-byte order) in its 500,000-byte buffer, beside the same
//    two blocks copied into that buffer and out of it once each with memcpy;
//  - one pass of the dispatch board in the Orders view (the
//    "GETDELIVERYINFO" reply received, scanned and drawn, then the Exit
//    touch), beside the same request received through the same link from
//    the same test server and nothing more.
#include "BenchSupport.h"

#include <cstdio>
#include <memory>

#include "delivery/Client.h"
#include "delivery/Delivery.h"
#include "delivery/DeliverySettings.h"
#include "delivery/Dispatch.h"
#include "order/OrderWire.h"

namespace {

constexpr int32_t kOrderSize = 351481;


void BM_RelayPackUnpack(benchmark::State& state) {
    auto settings = std::make_unique<CDeliverySettings>();
    std::vector<uint8_t> client(ClientRecord::kSize), order(kOrderSize);
    std::vector<uint8_t> clientBack(ClientRecord::kSize), orderBack(kOrderSize);
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint8_t>(i * 13);
    for (size_t i = 0; i < client.size(); ++i)
        client[i] = static_cast<uint8_t>(i * 7);
    const CDeliverySettings::RelayPart out[] = {{client.data(), ClientRecord::kSize},
                                                {order.data(), kOrderSize}};
    const CDeliverySettings::ReplyPart back[] = {{clientBack.data(), ClientRecord::kSize},
                                                 {orderBack.data(), kOrderSize}};
    if (settings->PackCentralRequest(out, 2) != ClientRecord::kSize + kOrderSize)
        state.SkipWithError("the blocks were not packed");
    uint8_t* buffer = settings->GetRelayBuffer();
    bench::PairedTimes times;
    for (auto _ : state) {
        // The floor: each block copied once into the buffer and once out.
        const auto f0 = bench::Clock::now();
        std::memcpy(buffer, client.data(), client.size());
        std::memcpy(buffer + client.size(), order.data(), order.size());
        std::memcpy(clientBack.data(), buffer, client.size());
        std::memcpy(orderBack.data(), buffer + client.size(), order.size());
        benchmark::ClobberMemory();
        const auto t0 = bench::Clock::now();
        const int32_t length = settings->PackCentralRequest(out, 2);
        settings->UnpackCentralReply(length, back, 2);
        benchmark::ClobberMemory();
        const auto t1 = bench::Clock::now();
        times.Add(bench::Seconds(t0, t1), bench::Seconds(f0, t0));
        state.SetIterationTime(bench::Seconds(t0, t1));
    }
    if (std::memcmp(orderBack.data(), order.data(), order.size()) != 0 ||
        std::memcmp(clientBack.data(), client.data(), client.size()) != 0)
        state.SkipWithError("the blocks did not come back whole");
    times.Report(state);
}

BENCHMARK(BM_RelayPackUnpack)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

bool Start(bench::OwnServer& server, const char* argv0) {
    if (!server.Start(argv0))
        return false;
    bench::OpenHeadlessScreen();
    return true;
}

// One pass of the board, left at once by its Exit button.
int32_t RunPass() {
    CDelivery delivery;
    PlatLoadScript("tap 217 302\n");
    return ShowDispatchBoard(delivery, kViewOrders, 0);
}

void BM_DispatchBoardPass(benchmark::State& state) {
    std::vector<uint8_t> slots(kDispatchSlotsSize), queue(kDriverQueueSize);
    int16_t a = 0, b = 0;
    DispatchHeaderWords(kViewOrders, 0, 0, &a, &b);
    bench::PairedTimes times;
    for (auto _ : state) {
        const auto f0 = bench::Clock::now();
        if (!FetchDeliveryInfo(a, b, slots.data(), queue.data()))
            state.SkipWithError("the reply was not received");
        const auto t0 = bench::Clock::now();
        if (RunPass() != -1)
            state.SkipWithError("the board did not end on Exit");
        const auto t1 = bench::Clock::now();
        times.Add(bench::Seconds(t0, t1), bench::Seconds(f0, t0));
        state.SetIterationTime(bench::Seconds(t0, t1));
    }
    times.Report(state);
}

BENCHMARK(BM_DispatchBoardPass)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

int main(int argc, char** argv) {
    return bench::RunWithOwnServer(argc, argv, Start);
}
