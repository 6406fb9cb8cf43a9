// A screen's worth of rights questions (the 40 the order screen asks before
// it draws its buttons) through the employee table's predicates, which pick
// the profile in force on every call, beside the same 40 tests made directly
// on the bytes of one profile record. The ratio counter is predicates over
// direct reads, measured in the same run.
#include "staff/EmployeeTable.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

volatile int32_t g_employee = -99;

// The sample: employee 7 on profile 12, replaced by profile 30 in shift
// slot 2, which the access block reports; the profile bytes vary.
std::unique_ptr<CEmployeeTable> MakeTable() {
    auto table = std::make_unique<CEmployeeTable>();
    table->GetRecord(7)[85] = 12;
    table->GetRecord(7)[81] = 31;
    uint8_t block[CEmployeeTable::kAccessBlockSize] = {};
    block[7] = 0x21;
    table->SetAccessStates(block);
    table->SetCurrent(7);
    uint8_t* profile = table->GetProfileTable().GetRecord(30);
    for (int32_t i = 0; i < JobProfileRecord::kSize; ++i)
        profile[i] = static_cast<uint8_t>((i * 37) % 5 == 0 ? 0 : (i * 11) & 0xFF);
    return table;
}

int32_t AskThroughPredicates(const CEmployeeTable& t, int32_t e) {
    return t.MayVoid(e) + t.MayGiveDiscount(e) + t.MayUseMiscItems(e) + t.MayUseKeyActions(e) +
           t.MayChangePrice(e) + t.MayPaidOut(e) + t.MayPaidIn(e) + t.HasRight53(e) +
           t.ProfileAllows54(e) + t.ProfileAllows64(e) + t.ProfileAllows71(e) +
           t.ProfileAllows72(e) + t.ProfileAllows79(e) + t.MayTransferTable(e) +
           t.IsProfile85Not1(e) + t.ProfileAllows86(e) + t.MayLinkTable(e) + t.HasRight89(e) +
           t.HasRight98(e) + t.HasRight99(e) + t.HasRight124Bit2(e) + t.HasRight124Bit4(e) +
           t.HasRight126(e) + t.ProfileAllows140Bit2(e) + t.ProfileAllows140Bit32(e) +
           t.ProfileAllows140Bit64(e) + t.MayBatchOrder(e) + t.HasRight148Bit8(e) +
           t.HasRight148Bit16(e) + t.HasRight148Bit32(e) + t.ProfileAllows148Bit128(e) +
           t.HasRight153Bit16(e) + t.ProfileAllows153Bit32(e) + t.MayCancelTransaction(e) +
           t.MayUseSmartCard(e) + t.MayInquireSmartCardBalance(e) + t.MayUseRunningBill(e) +
           t.HasRight2318Bit1(e) + t.HasRight2318Bit4(e) + t.MayUsePromoCard(e);
}

int32_t AskDirectly(const uint8_t* p) {
    return (p[28] == 0) + (p[92] == 0) + ((p[65] & 0x01) == 0) + (p[69] == 0) +
           ((p[148] & 0x02) != 0) + (p[94] == 0 || p[94] == 2) + (p[129] == 0 || p[129] == 2) +
           (p[53] == 1) + (p[54] == 0) + (p[64] == 0) + (p[71] == 0) + (p[72] == 0) + (p[79] == 0) +
           (p[84] == 0) + (p[85] != 1) + (p[86] == 0) + (p[88] != 1) + (p[89] == 1) + (p[98] == 1) +
           (p[99] == 1) + ((p[124] & 0x02) != 0) + ((p[124] & 0x04) != 0) + (p[126] == 1) +
           ((p[140] & 0x02) == 0) + ((p[140] & 0x20) == 0) + ((p[140] & 0x40) == 0) +
           ((p[148] & 0x04) != 0) + ((p[148] & 0x08) != 0) + ((p[148] & 0x10) != 0) +
           ((p[148] & 0x20) != 0) + ((p[148] & 0x80) == 0) + ((p[153] & 0x10) != 0) +
           ((p[153] & 0x20) == 0) + ((p[153] & 0x80) == 0) + ((p[155] & 0x01) != 0) +
           ((p[155] & 0x08) != 0) + ((p[156] & 0x01) != 0) + ((p[2318] & 0x01) != 0) +
           ((p[2318] & 0x04) != 0) + ((p[2320] & 0x20) != 0);
}

void BM_ScreenOfPredicates(benchmark::State& state) {
    const auto table = MakeTable();
    for (auto _ : state) {
        int32_t granted = AskThroughPredicates(*table, g_employee);
        benchmark::DoNotOptimize(granted);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_ScreenOfPredicates);

// Baseline: the same tests on the bytes of the profile in force, found once.
void BM_Baseline_DirectByteReads(benchmark::State& state) {
    const auto table = MakeTable();
    const uint8_t* profile = table->GetProfileTable().GetRecord(30);
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile);
        int32_t granted = AskDirectly(profile);
        benchmark::DoNotOptimize(granted);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_Baseline_DirectByteReads);

// Both, timed side by side in rounds; the ratio is the figure to keep
// within 2.
void BM_PredicatesOverDirectReads(benchmark::State& state) {
    const auto table = MakeTable();
    const uint8_t* profile = table->GetProfileTable().GetRecord(30);
    if (AskThroughPredicates(*table, -99) != AskDirectly(profile))
        state.SkipWithError("the two ways disagree");
    using Clock = std::chrono::steady_clock;
    Clock::duration predicates{};
    Clock::duration direct{};
    constexpr int kRound = 2000;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kRound; ++i) {
            int32_t granted = AskThroughPredicates(*table, g_employee);
            benchmark::DoNotOptimize(granted);
            benchmark::ClobberMemory();
        }
        Clock::time_point middle = Clock::now();
        for (int i = 0; i < kRound; ++i) {
            benchmark::DoNotOptimize(profile);
            int32_t granted = AskDirectly(profile);
            benchmark::DoNotOptimize(granted);
            benchmark::ClobberMemory();
        }
        Clock::time_point end = Clock::now();
        predicates += middle - start;
        direct += end - middle;
    }
    state.counters["ratio"] = direct.count() > 0 ? static_cast<double>(predicates.count()) /
                                                       static_cast<double>(direct.count())
                                                 : 0.0;
}
BENCHMARK(BM_PredicatesOverDirectReads);

} // namespace

BENCHMARK_MAIN();
