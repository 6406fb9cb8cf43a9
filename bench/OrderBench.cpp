// The order's packed form and bill building, each beside a plain copy of the
// bytes it moves, measured in the same benchmark: packing and unpacking a
// full order (100 seats of 200 lines, 100 bills of 100 entries) beside a
// memcpy of its 349,009 packed bytes, and building the bill of one seat of
// 200 priced and taxed lines beside a memcpy of the 19,370-byte bill block.
// The counter "x_memcpy" is the operation's time over the copy's.
//
// The order is packed and then unpacked back into itself, as a save that
// takes the server's copy does (PutTableNoCommandUpdate: SendOrder, then
// ReceiveOrder into the same document). Packing and unpacking alone are
// reported beside it, and so are the same bytes moved between the same
// three buffers (the order, the sent form, the received form) by two
// memcpys and by two plain 64-byte vector loops. "two_documents_x_memcpy"
// unpacks into a second document instead, so that four buffers, together
// larger than the second-level cache, take turns in it.
#include "billing/BillDataBlock.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxTable.h"
#include "order/OrderDocument.h"
#include "order/OrderWire.h"

#include <benchmark/benchmark.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ORDERBENCH_VECTOR_COPY 1
#endif

#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

#if defined(ORDERBENCH_VECTOR_COPY)
// A plain copy in 64-byte unaligned steps, the last one overlapping.
[[gnu::target("avx512f")]] void VectorCopy(uint8_t* to, const uint8_t* from, size_t size) {
    size_t i = 0;
    for (; i + 64 < size; i += 64)
        _mm512_storeu_si512(to + i, _mm512_loadu_si512(from + i));
    _mm512_storeu_si512(to + size - 64, _mm512_loadu_si512(from + size - 64));
}
#endif

// The operation's time beside the copy of size bytes, in alternating rounds
// so that both see the same load of the machine; the fastest round counts.
// Parts of the operation given as (name, body) pairs are measured in the
// same rounds, each reported as its ratio to the copy under its name.
template <typename Body, typename... Parts>
void Measure(benchmark::State& state, size_t size, Body&& body,
             std::pair<const char*, Parts>... parts) {
    std::vector<uint8_t> from(size, 7);
    std::vector<uint8_t> to(size);
    auto copy = [&] {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    };
    auto fastest = [](auto&& run, double best, int32_t calls) {
        auto start = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < calls; ++i)
            run();
        std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        const double each = took.count() / calls;
        return each < best ? each : best;
    };
    double baseline = 1e18;
    double operation = 1e18;
    std::array<double, sizeof...(Parts)> partTimes;
    partTimes.fill(1e18);
    for (auto _ : state) {
        baseline = fastest(copy, baseline, 20);
        operation = fastest(body, operation, 20);
        size_t i = 0;
        ((partTimes[i] = fastest(parts.second, partTimes[i], 20), ++i), ...);
    }
    state.counters["memcpy_ns"] = baseline;
    state.counters["op_ns"] = operation;
    state.counters["x_memcpy"] = operation / baseline;
    size_t i = 0;
    ((state.counters[parts.first] = partTimes[i++] / baseline), ...);
}

void BM_OrderPackUnpack(benchmark::State& state) {
    auto order = std::make_unique<COrderDocument>(true);
    auto other = std::make_unique<COrderDocument>(true);
    for (int32_t b = 0; b < COrderDocument::kBlocks; ++b)
        for (int32_t l = 0; l < COrderDocument::kLines; ++l)
            order->AddLine(b, 1 + l, l % 4, 1.0f + static_cast<float>(l % 3), 0, 2.5, nullptr, 0);
    for (int32_t bill = 0; bill < COrderDocument::kBills; ++bill)
        for (int32_t e = 0; e < 100; ++e)
            order->LiveData().SetBillEntry(bill, e, static_cast<int16_t>(1 + (bill + e) % 100));
    std::vector<uint8_t> sent(orderwire::kBufferSize);
    std::vector<uint8_t> received(orderwire::kBufferSize);
    int32_t length = 0;
    order->PackOrder(sent.data(), &length);
    if (length != orderwire::kMaxPackedSize)
        state.SkipWithError("not a full order");
    // The server's form of the same order: its header rewritten, the
    // sections as they are.
    orderwire::SentToReceivedHeader(sent.data(), received.data());
    std::memcpy(received.data() + orderwire::kReceivedHeaderSize,
                sent.data() + orderwire::kSentHeaderSize,
                static_cast<size_t>(length - orderwire::kSentHeaderSize));
    const int32_t receivedLength = length - 4;
    // Every pack must see the full order: one that packs less did less work.
    bool everyPackFull = true;
    auto pack = [&] {
        order->PackOrder(sent.data(), &length);
        everyPackFull = everyPackFull && length == orderwire::kMaxPackedSize;
        benchmark::DoNotOptimize(sent.data());
        benchmark::ClobberMemory();
    };
    // Unpacking clears the line counts, which the server snapshot gives
    // back after a receive; they are set again for the next pack.
    auto unpack = [&] {
        order->UnpackOrder(received.data(), receivedLength);
        for (int32_t b = 0; b < COrderDocument::kBlocks; ++b)
            order->SetLineCount(b, COrderDocument::kLines);
        benchmark::DoNotOptimize(order->LiveData().Bytes());
        benchmark::ClobberMemory();
    };
    auto twoDocuments = [&] {
        pack();
        other->UnpackOrder(received.data(), receivedLength);
        benchmark::DoNotOptimize(other->LiveData().Bytes());
        benchmark::ClobberMemory();
    };
    // One round trip first: from then on every pack gives the same bytes.
    pack();
    unpack();
    pack();
    const std::vector<uint8_t> packed(sent.begin(), sent.begin() + length);
    const size_t bytes = static_cast<size_t>(length);
    // The plain copies lay the received bytes over the order, so they run
    // after every part that packs it and right before the unpacking that
    // makes it whole again.
    auto copies = [&] {
        std::memcpy(sent.data(), order->LiveData().Bytes(), bytes);
        std::memcpy(order->LiveData().Bytes(), received.data(), bytes);
        benchmark::DoNotOptimize(sent.data());
        benchmark::DoNotOptimize(order->LiveData().Bytes());
        benchmark::ClobberMemory();
    };
    auto roundTrip = [&] {
        pack();
        unpack();
    };
#if defined(ORDERBENCH_VECTOR_COPY)
    if (__builtin_cpu_supports("avx512f")) {
        auto vectorCopies = [&] {
            VectorCopy(sent.data(), order->LiveData().Bytes(), bytes);
            VectorCopy(order->LiveData().Bytes(), received.data(), bytes);
            benchmark::DoNotOptimize(sent.data());
            benchmark::DoNotOptimize(order->LiveData().Bytes());
            benchmark::ClobberMemory();
        };
        Measure(state, bytes, roundTrip, std::pair{"two_documents_x_memcpy", twoDocuments},
                std::pair{"pack_x_memcpy", pack}, std::pair{"memcpys_x_memcpy", copies},
                std::pair{"vector_copies_x_memcpy", vectorCopies},
                std::pair{"unpack_x_memcpy", unpack});
    } else
#endif
        Measure(state, bytes, roundTrip, std::pair{"two_documents_x_memcpy", twoDocuments},
                std::pair{"pack_x_memcpy", pack}, std::pair{"memcpys_x_memcpy", copies},
                std::pair{"unpack_x_memcpy", unpack});
    // The copies left the order as the received bytes laid over it; the
    // last unpack and pack must give the first packed form back.
    unpack();
    pack();
    if (static_cast<size_t>(length) != packed.size() ||
        std::memcmp(sent.data(), packed.data(), packed.size()) != 0)
        state.SkipWithError("the order did not come back whole");
    if (!everyPackFull)
        state.SkipWithError("a pack saw less than the full order");
}
BENCHMARK(BM_OrderPackUnpack);

void BM_BuildSeatBill(benchmark::State& state) {
    // Twenty items with two taxes, one of them included in the prices.
    TaxRecord& tax0 = g_taxTable.Record(0);
    tax0.SetNameText("TPS");
    tax0.SetRatePercent(5.0f);
    tax0.SetFlags(0x01 | 0x02);
    TaxRecord& tax1 = g_taxTable.Record(1);
    tax1.SetNameText("TVQ");
    tax1.SetRatePercent(9.975f);
    tax1.SetFlags(0x00);
    for (int32_t id = 1; id <= 20; ++id) {
        ItemRecord r;
        r.SetText(ItemRecord::kName, ItemRecord::kNameSize, "Item");
        for (int32_t level = 0; level < 4; ++level)
            for (int32_t mode = 0; mode < 4; ++mode)
                r.SetFloat(ItemRecord::PriceOffset(level, mode), 1.25f * static_cast<float>(id));
        r.SetUInt8(ItemRecord::kTaxFlags, 1);
        r.SetUInt8(ItemRecord::kTaxFlags + 1, 1);
        r.SetInt32(ItemRecord::kState, 1);
        g_itemTable.StoreItem(r.Bytes(), id, -1);
    }
    g_orderDoc.Clear();
    g_orderDoc.LiveData().SetOrderNumber(105);
    for (int32_t l = 0; l < COrderDocument::kLines; ++l)
        g_orderDoc.AddLine(0, 1 + l % 20, 0, 1.0f + static_cast<float>(l % 3), 0,
                           COrderDocument::kKeepPrice, nullptr, 0);
    Measure(state, BillDataBlock::kSize, [&] {
        CBill* bill = g_orderDoc.BuildBill(2, 0);
        benchmark::DoNotOptimize(bill->Data().Bytes());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_BuildSeatBill);

} // namespace

BENCHMARK_MAIN();
