// The bill's copies on a full bill of 1,000 lines: CopyFrom, packing into the
// wire record and unpacking from it, each beside a plain copy of the
// 19,370-byte data block measured in the same benchmark. The counter
// "x_memcpy" is the operation's time over the copy's (each benchmark
// iteration runs 50 of each).
#include "billing/Bill.h"
#include "billing/BillWireRecord.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

void FillBill(CBill& bill) {
    bill.Clear();
    BillDataBlock& data = bill.Data();
    data.SetEmployee(3);
    data.SetBillNumber(123456);
    data.SetTableNumber(142);
    for (int32_t i = 0; i < BillDataBlock::kLines; ++i) {
        data.SetLineItemId(i, static_cast<uint16_t>(1 + i % 60));
        data.SetLineQuantity(i, static_cast<float>(1 + i % 3));
        data.SetLineAmount(i, static_cast<float>(i % 97) * 1.25f + 0.5f);
        data.SetLineSecondAmount(i, static_cast<float>(i % 97) * 1.25f + 0.5f);
    }
    for (int32_t s = 0; s < BillDataBlock::kSlots; ++s)
        data.SetPaymentAmount(s, 10.0f * static_cast<float>(s + 1));
    for (int32_t t = 0; t < BillDataBlock::kTaxes; ++t)
        data.SetTaxAmount(t, 1.5f * static_cast<float>(t));
    bill.Normalize();
}

// The operation's time beside a copy of the data block, both measured in
// alternating rounds so that both see the same load of the machine; the
// fastest round of each counts.
template <typename Body> void Measure(benchmark::State& state, Body&& body) {
    std::vector<uint8_t> from(BillDataBlock::kSize, 7);
    std::vector<uint8_t> to(BillDataBlock::kSize);
    auto copy = [&] {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    };
    auto fastest = [](auto&& run, double best) {
        constexpr int32_t kCalls = 50;
        auto start = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < kCalls; ++i)
            run();
        std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        double each = took.count() / kCalls;
        return each < best ? each : best;
    };
    double baseline = 1e18;
    double operation = 1e18;
    for (auto _ : state) {
        baseline = fastest(copy, baseline);
        operation = fastest(body, operation);
    }
    state.counters["memcpy_ns"] = baseline;
    state.counters["op_ns"] = operation;
    state.counters["x_memcpy"] = operation / baseline;
}

void BM_BillCopyFrom(benchmark::State& state) {
    auto source = std::make_unique<CBill>();
    auto copy = std::make_unique<CBill>();
    FillBill(*source);
    Measure(state, [&] {
        copy->CopyFrom(*source);
        benchmark::DoNotOptimize(copy->Data().Bytes());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_BillCopyFrom);

void BM_BillPack(benchmark::State& state) {
    auto bill = std::make_unique<CBill>();
    auto record = std::make_unique<BillWireRecord>();
    FillBill(*bill);
    Measure(state, [&] {
        CBill::ConvertWireRecord(*bill, *record, 0);
        benchmark::DoNotOptimize(record->Bytes());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_BillPack);

void BM_BillUnpack(benchmark::State& state) {
    auto bill = std::make_unique<CBill>();
    auto record = std::make_unique<BillWireRecord>();
    FillBill(*bill);
    CBill::ConvertWireRecord(*bill, *record, 0);
    Measure(state, [&] {
        CBill::ConvertWireRecord(*bill, *record, 1);
        benchmark::DoNotOptimize(bill->Data().Bytes());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_BillUnpack);

// Baseline: one copy of the data block.
void BM_Baseline_Memcpy19370Bytes(benchmark::State& state) {
    std::vector<uint8_t> from(BillDataBlock::kSize, 7);
    std::vector<uint8_t> to(BillDataBlock::kSize);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * BillDataBlock::kSize);
}
BENCHMARK(BM_Baseline_Memcpy19370Bytes);

} // namespace

BENCHMARK_MAIN();
