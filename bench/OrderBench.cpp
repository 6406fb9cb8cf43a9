// Sending a full order (100 seats of 200 lines, 100 bills of 100 entries):
// PutTable packs it, sends it with "PUTTABLEUNLOCK" to the test server on
// loopback, which stores it, beside the bare exchange of the same bytes as
// the server logged them, in the same rounds.
#include "BenchSupport.h"

#include <cstdio>

#include "order/OrderDocument.h"
#include "order/OrderWire.h"

namespace {

bench::SampleServer g_sample;

void FillOrder(COrderDocument& order) {
    order.Clear();
    order.LiveData().SetOrderNumber(112);
    for (int32_t b = 0; b < COrderDocument::kBlocks; ++b)
        for (int32_t l = 0; l < COrderDocument::kLines; ++l)
            order.AddLine(b, 1 + l, l % 4, 1.0f + static_cast<float>(l % 3), 0, 2.5, nullptr, 0);
    for (int32_t bill = 0; bill < COrderDocument::kBills; ++bill)
        for (int32_t e = 0; e < 100; ++e)
            order.LiveData().SetBillEntry(bill, e, static_cast<int16_t>(1 + (bill + e) % 100));
}

void BM_SendOrder(benchmark::State& state) {
    FillOrder(g_orderDoc);
    std::vector<uint8_t> packed(orderwire::kBufferSize);
    int32_t length = 0;
    g_orderDoc.PackOrder(packed.data(), &length);
    if (length != orderwire::kMaxPackedSize)
        state.SkipWithError("not a full order");
    const size_t before = bench::LogLines(g_sample.Log()).size();
    if (g_orderDoc.PutTable(1, 0) != 1)
        state.SkipWithError("the order was not sent");
    const std::vector<bench::RequestBytes> requests =
        bench::ParseRequests(bench::WaitLogLines(g_sample.Log(), before + 1), before);
    if (requests.size() != 1 || requests[0].keyword != "PUTTABLEUNLOCK")
        state.SkipWithError("the send did not make its one request");
    state.counters["packed_bytes"] = length;
    bench::TimeBesideBareExchange(state, requests,
                                  [] { static_cast<void>(g_orderDoc.PutTable(1, 0)); });
}
BENCHMARK(BM_SendOrder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char** argv) {
    return bench::RunWithSampleServer(g_sample, argc, argv, "OrderBench");
}
