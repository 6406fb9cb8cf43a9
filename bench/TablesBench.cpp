// Reading and writing the 3,847,800-byte "plntable.dat" of the floor plans,
// each beside a raw read (or write) of the same bytes in the same run. The
// ratio counters are the table's time over the raw one.
#include "base/DataFiles.h"
#include "tables/FloorPlanTable.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ends with '/' once set; empty means that PrepareFolder has not run yet.
std::string g_folder;

void PrepareFolder() {
    // Both benchmarks call this, and the library may call each several times; they all share the
    // first folder made.
    if (!g_folder.empty())
        return;
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/quorin-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_folder = std::string(pattern) + "/";
    // The handler captures nothing and reads the global, which is still alive then: it was
    // constructed before the handler was registered.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    // Widening char by char is enough here, as the path is plain ASCII.
    std::u16string disk(g_folder.begin(), g_folder.end());
    SetFolders(u"", disk.c_str(), u"");
}

// Every plan named and its bytes in use, so that nothing is skipped.
std::unique_ptr<CFloorPlanTable> FullTable() {
    auto table = std::make_unique<CFloorPlanTable>();
    uint8_t* data = table->GetPlanData();
    for (int32_t i = 0; i < CFloorPlanTable::kPlansSize; ++i)
        data[i] = static_cast<uint8_t>(i * 31 + 1);
    // The names go in last, because the byte pattern above covers the whole of the plan data.
    for (int32_t p = 0; p < CFloorPlanTable::kPlanCount; ++p)
        table->GetPlan(p).SetName(("Plan " + std::to_string(p)).c_str());
    return table;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

std::string FilePath() {
    // No separator is added, so PrepareFolder must have set the folder first.
    return g_folder + CFloorPlanTable::kFileName;
}

void RawRead(std::vector<uint8_t>& buffer) {
    const int fd = open(FilePath().c_str(), O_RDONLY);
    // The whole file is expected in one call. The buffer's size sets the length, and a file
    // shorter than that aborts the run.
    if (fd < 0 || read(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size()))
        std::abort();
    close(fd);
}

// The raw counterpart of a whole-file save: a sibling written, then renamed
// over the file.
void RawWrite(const std::vector<uint8_t>& buffer) {
    // The sibling lies in the same folder, so the rename stays on one file system and replaces the
    // file in one step.
    const std::string sibling = FilePath() + ".raw";
    const int fd = open(sibling.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size()))
        std::abort();
    close(fd);
    if (std::rename(sibling.c_str(), FilePath().c_str()) != 0)
        std::abort();
}

void BM_FloorPlanLoad(benchmark::State& state) {
    PrepareFolder();
    auto table = FullTable();
    // Puts the file in place that both the raw read and Load open in the loop.
    if (table->Save() != 1)
        std::abort();
    // Filling the buffer touches its pages, so the first timed read does not pay for mapping them.
    std::vector<uint8_t> buffer(CFloorPlanTable::kPlansSize, 1);
    double loadTotal = 0.0;
    double rawTotal = 0.0;
    for (auto _ : state) {
        // Both ways are timed in every round, so that a slow spell of the machine falls on both
        // and distorts the ratio less.
        const auto t0 = std::chrono::steady_clock::now();
        RawRead(buffer);
        const auto t1 = std::chrono::steady_clock::now();
        table->Load();
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(table->GetPlanData());
        benchmark::ClobberMemory();
        rawTotal += Seconds(t0, t1);
        loadTotal += Seconds(t1, t2);
        // Only the load counts as the benchmark's time; the raw read shows up in the counters
        // alone.
        state.SetIterationTime(Seconds(t1, t2));
    }
    if (std::string(table->GetPlanName(99)) != "Plan 99")
        state.SkipWithError("the last plan did not load");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * CFloorPlanTable::kPlansSize);
    state.counters["raw_ms"] = 1000.0 * rawTotal / static_cast<double>(state.iterations());
    // Totals are divided, not the rounds' ratios averaged: 30 ms of loads over 20 ms of raw reads
    // gives 1.5.
    state.counters["ratio_vs_raw_read"] = rawTotal > 0.0 ? loadTotal / rawTotal : 0.0;
}
BENCHMARK(BM_FloorPlanLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FloorPlanSave(benchmark::State& state) {
    PrepareFolder();
    auto table = FullTable();
    // A copy of the table's own bytes, so that the raw write puts out the same content.
    std::vector<uint8_t> buffer(table->GetPlanData(),
                                table->GetPlanData() + CFloorPlanTable::kPlansSize);
    // With a file already there, the first timed round replaces one like all later rounds.
    if (table->Save() != 1)
        std::abort();
    double saveTotal = 0.0;
    double rawTotal = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Both writers replace the same file in turn, so each finds a complete one left by the
        // other.
        RawWrite(buffer);
        const auto t1 = std::chrono::steady_clock::now();
        if (table->Save() != 1)
            std::abort();
        const auto t2 = std::chrono::steady_clock::now();
        rawTotal += Seconds(t0, t1);
        saveTotal += Seconds(t1, t2);
        // The raw write stays out of the reported time, as the raw read does in the load
        // benchmark.
        state.SetIterationTime(Seconds(t1, t2));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * CFloorPlanTable::kPlansSize);
    state.counters["raw_ms"] = 1000.0 * rawTotal / static_cast<double>(state.iterations());
    state.counters["ratio_vs_raw_write"] = rawTotal > 0.0 ? saveTotal / rawTotal : 0.0;
}
BENCHMARK(BM_FloorPlanSave)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
