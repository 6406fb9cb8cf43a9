// Loading the whole catalogue cache at start-up: a full 64,000-item
// "file1802.dat", the 768,000-byte "file1000.dat" and the 16 key-page files
// of 2,205,900 bytes, beside a raw read of the same files into buffers of
// the same sizes in the same run. The ratio counter is load time / raw time.
#include "base/DataFiles.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/SaleItem.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string g_folder;

struct CatalogueFile {
    std::string name;
    size_t size;
};

std::vector<CatalogueFile> Files() {
    std::vector<CatalogueFile> files = {
        {"file1802.dat", static_cast<size_t>(CItemTable::kItemAreaSize)},
        {"file1000.dat", static_cast<size_t>(CItemTable::kIndexAreaSize)}};
    for (int32_t m = 0; m < 16; ++m) {
        char name[24];
        std::snprintf(name, sizeof name, "file12%02d.dat", m);
        files.push_back({name, static_cast<size_t>(CKeyPageSet::kDataSize)});
    }
    return files;
}

void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen((g_folder + name).c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        std::abort();
    std::fclose(f);
}

// A share folder with every id live, in ascending order as Save writes them.
void PrepareFolder() {
    if (!g_folder.empty())
        return;
    char pattern[] = "/tmp/quorin-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_folder = std::string(pattern) + "/";
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    std::u16string disk(g_folder.begin(), g_folder.end());
    SetFolders(u"", disk.c_str(), u"");

    std::vector<uint8_t> items(CItemTable::kItemAreaSize);
    for (int32_t id = 0; id < CItemTable::kItemCount; ++id) {
        uint8_t* r = items.data() + static_cast<size_t>(id) * CItemTable::kRecordSize;
        std::snprintf(reinterpret_cast<char*>(r), 25, "Item %d", id);
        const int32_t live = 1;
        std::memcpy(r + ItemRecord::kState, &live, 4);
        const uint16_t stored = static_cast<uint16_t>(id);
        std::memcpy(r + ItemRecord::kItemId, &stored, 2);
    }
    WriteFile("file1802.dat", items);
    std::vector<uint8_t> index(CItemTable::kIndexAreaSize);
    for (int32_t p = 0; p < CItemTable::kPositionCount; ++p) {
        const int32_t ref = p + 1;
        std::memcpy(index.data() + static_cast<size_t>(p) * CItemTable::kIndexEntrySize, &ref, 4);
    }
    WriteFile("file1000.dat", index);
    std::vector<uint8_t> pages(CKeyPageSet::kDataSize);
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i] = static_cast<uint8_t>(i * 31);
    for (const CatalogueFile& f : Files())
        if (f.name.rfind("file12", 0) == 0)
            WriteFile(f.name, pages);
}

// One read() of each whole file into its buffer, as the baseline.
void RawRead(const std::vector<CatalogueFile>& files, std::vector<std::vector<uint8_t>>& buffers) {
    for (size_t i = 0; i < files.size(); ++i) {
        const int fd = open((g_folder + files[i].name).c_str(), O_RDONLY);
        if (fd < 0 ||
            read(fd, buffers[i].data(), files[i].size) != static_cast<ssize_t>(files[i].size))
            std::abort();
        close(fd);
    }
}

struct Catalogue {
    std::unique_ptr<CItemTable> items = std::make_unique<CItemTable>();
    std::unique_ptr<CKeyPageSet> sets[16];
    Catalogue() {
        for (int32_t m = 0; m < 16; ++m)
            sets[m] = std::make_unique<CKeyPageSet>(m);
    }
    void Load() {
        items->Load();
        for (auto& set : sets)
            set->Load();
    }
};

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Each iteration loads the catalogue and reads the same files raw, so both
// see the same page cache; the reported time is the load's.
void BM_CatalogueLoad(benchmark::State& state) {
    PrepareFolder();
    const std::vector<CatalogueFile> files = Files();
    std::vector<std::vector<uint8_t>> buffers;
    size_t bytes = 0;
    for (const CatalogueFile& f : files) {
        buffers.emplace_back(f.size, 1); // touched once, like the tables' areas
        bytes += f.size;
    }
    Catalogue catalogue;
    catalogue.Load(); // the areas' pages are in use from then on
    double loadTotal = 0.0;
    double rawTotal = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        RawRead(files, buffers);
        const auto t1 = std::chrono::steady_clock::now();
        catalogue.Load();
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(catalogue.items->GetData());
        benchmark::ClobberMemory();
        rawTotal += Seconds(t0, t1);
        loadTotal += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t1, t2));
    }
    if (catalogue.items->GetNameAt(63999) != std::string("Item 63999"))
        state.SkipWithError("the last item did not load into its slot");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["raw_ms"] = 1000.0 * rawTotal / static_cast<double>(state.iterations());
    state.counters["load_ms"] = 1000.0 * loadTotal / static_cast<double>(state.iterations());
    state.counters["ratio_vs_raw_read"] = rawTotal > 0.0 ? loadTotal / rawTotal : 0.0;
}
BENCHMARK(BM_CatalogueLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

// Baseline alone: the raw read of the same 18 files.
void BM_Baseline_RawReadOfTheSameFiles(benchmark::State& state) {
    PrepareFolder();
    const std::vector<CatalogueFile> files = Files();
    std::vector<std::vector<uint8_t>> buffers;
    size_t bytes = 0;
    for (const CatalogueFile& f : files) {
        buffers.emplace_back(f.size, 1);
        bytes += f.size;
    }
    for (auto _ : state) {
        RawRead(files, buffers);
        benchmark::DoNotOptimize(buffers.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Baseline_RawReadOfTheSameFiles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
