// The reference data of the sample share: the start-up from the cache
// (LoadLocalData beside one raw read of the same files) and the full
// download from the test server on loopback (Reload with every stamp
// forgotten, beside the same requests as bare exchanges of the same bytes).
#include "BenchSupport.h"

#include <fcntl.h>

#include <cstdio>

#include "data/ReferenceData.h"

namespace {

bench::SampleServer g_sample;

const char* const kCacheFiles[] = {"setup.dat",    "ids.dat",      "trxpaym.dat",  "file1.dat",
                                   "file1802.dat", "file1000.dat", "file1801.dat", "file1100.dat",
                                   "file1200.dat", "file1201.dat", "employes.dat", "emplcfg.dat",
                                   "divers.dat",   "file166.dat",  "plntable.dat"};

// One read() loop per cache file of the station.
void RawRead(std::vector<char>& buffer) {
    for (const char* name : kCacheFiles) {
        const int fd = open(g_sample.Station(name).c_str(), O_RDONLY);
        if (fd < 0)
            std::abort();
        while (read(fd, buffer.data(), buffer.size()) > 0) {
        }
        close(fd);
    }
}

void BM_StartUpFromCache(benchmark::State& state) {
    std::vector<char> buffer(4 << 20);
    g_referenceData.LoadLocalData();
    bench::PairedTimes times;
    for (auto _ : state) {
        const auto t0 = bench::Clock::now();
        RawRead(buffer);
        const auto t1 = bench::Clock::now();
        g_referenceData.LoadLocalData();
        const auto t2 = bench::Clock::now();
        benchmark::ClobberMemory();
        times.Add(bench::Seconds(t1, t2), bench::Seconds(t0, t1));
        state.SetIterationTime(bench::Seconds(t1, t2));
    }
    times.Report(state);
}
BENCHMARK(BM_StartUpFromCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

// The requests of one full download, with the bytes each moved.
std::vector<bench::RequestBytes> OneDownload() {
    g_referenceData.LoadLocalData();
    const size_t before = bench::LogLines(g_sample.Log()).size();
    g_referenceData.Reload();
    const std::vector<std::string> lines = bench::WaitLogLines(g_sample.Log(), before + 15);
    return bench::ParseRequests(lines, before);
}

// The floor of the download: its requests as bare exchanges of the same
// bytes, each on a connection of its own.
void BM_FullDownload(benchmark::State& state) {
    const std::vector<bench::RequestBytes> requests = OneDownload();
    if (requests.size() != 15)
        state.SkipWithError("the download did not make its 15 requests");
    int64_t bytes = 0;
    for (const bench::RequestBytes& r : requests)
        bytes += r.fromServer + r.fromTerminal;
    state.counters["bytes"] = static_cast<double>(bytes);
    bench::TimeBesideBareExchange(state, requests, [] { g_referenceData.Reload(); });
}
BENCHMARK(BM_FullDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv) {
    return bench::RunWithSampleServer(g_sample, argc, argv, "DownloadBench");
}
