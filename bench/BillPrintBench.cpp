// PrintBill of a 1,000-line closed bill with the four service passes and the
// 100 division passes, against a memcpy of the markup it produces, measured
// in the same run; the ratio is the counter "x_baseline". Beside it,
// "x_job_floor" is what the print job alone takes for the same markup
// (BeginJob, the text appended whole, Render and the spool write of EndJob)
// over the same memcpy: the part of the ratio that building the bill's
// markup does not decide, and "x_raw_write" the spool records of the print
// written raw into the spool file (open for appending, one write, close):
// the least that spooling them costs.
#include "base/DataFiles.h"
#include "billing/Bill.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "printing/BillPrinter.h"
#include "printing/PrintJob.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

template <typename Body> double NanosPerCall(Body body) {
    using Clock = std::chrono::steady_clock;
    int64_t calls = 0;
    auto start = Clock::now();
    auto end = start;
    do {
        for (int i = 0; i < 16; ++i)
            body();
        calls += 16;
        end = Clock::now();
    } while (end - start < std::chrono::milliseconds(50));
    return std::chrono::duration<double, std::nano>(end - start).count() /
           static_cast<double>(calls);
}

std::string PrepareShare() {
    char pattern[] = "/tmp/bench-bill-print-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr)
        return "";
    std::string path = made;
    std::u16string disk;
    for (char c : path + "/")
        disk.push_back(static_cast<char16_t>(c));
    SetFolders(u"", disk.c_str(), u"");
    return path;
}

void EmptySpool(const std::string& share) {
    std::FILE* f = std::fopen((share + "/file93.dat").c_str(), "wb");
    if (f != nullptr)
        std::fclose(f);
}

// Twenty items spread over ten divisions, and 1,000 lines of them over the
// four services.
void BuildItems() {
    for (int32_t id = 1; id <= 20; ++id) {
        CSaleItem sale;
        sale.ResetRecord();
        ItemRecord& r = sale.Record();
        char name[25];
        std::snprintf(name, sizeof name, "Plat du jour %d", id);
        r.SetText(ItemRecord::kName, ItemRecord::kNameSize, name);
        r.SetInt8(ItemRecord::kDivision, static_cast<int8_t>(id % 10));
        r.SetInt8(ItemRecord::kAvailable, 1);
        r.SetInt32(ItemRecord::kState, 1);
        g_itemTable.StoreItem(r.Bytes(), id, -1);
    }
}

void BuildLargeBill(CBill& bill) {
    bill.Clear();
    BillDataBlock& data = bill.Data();
    data.SetEmployee(7);
    data.SetBillNumber(5001);
    data.SetTableNumber(105);
    for (int32_t line = 0; line < BillDataBlock::kLines; ++line) {
        data.SetLineItemId(line, static_cast<uint16_t>(1 + line % 20));
        data.SetLineQuantity(line, 1.0f + static_cast<float>(line % 3));
        data.SetLineAmount(line, 5.0f + static_cast<float>(line % 7));
        data.SetLineSecondAmount(line, 5.0f);
        data.SetLineFlags(line, static_cast<uint8_t>(line % 4));
    }
    data.SetPaymentMode(0, 0);
    data.SetPaymentAmount(0, 8000.0f);
    bill.Normalize();
}

void BM_PrintBill_1000Lines(benchmark::State& state) {
    const std::string share = PrepareShare();
    if (share.empty()) {
        state.SkipWithError("no temporary share");
        return;
    }
    BuildItems();
    g_settings.GetData()[160] = 1; // four service passes
    g_settings.GetData()[198] = 1; // one pass per division
    g_printJob.SetEnabled(1);
    g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
    g_printJob.SetDefaultPrinter(1);
    auto bill = std::make_unique<CBill>();
    BuildLargeBill(*bill);
    auto original = std::make_unique<CBill>();
    original->CopyFrom(*bill);

    EmptySpool(share);
    PrintBill(*bill, 0, kBillSourceClosed, kBillPrintOrdinary, 1, 0, nullptr, nullptr, nullptr);
    const int32_t length = g_printJob.GetTextLength();
    std::vector<uint8_t> source(g_printJob.GetText(), g_printJob.GetText() + length);
    const std::vector<uint8_t> spooled = [&] {
        std::ifstream in(share + "/file93.dat", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    std::vector<uint8_t> target(source.size());
    double baseline = NanosPerCall([&] {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    });
    // The print job's own share: the same markup begun, appended whole,
    // rendered and spooled, the spool file emptied outside the timing.
    const int32_t header = 9 + FiscalRecord::kSize;
    double jobTotal = 0;
    constexpr int32_t kJobRuns = 200;
    for (int32_t run = 0; run < kJobRuns; ++run) {
        EmptySpool(share);
        auto start = std::chrono::steady_clock::now();
        g_printJob.BeginJob(nullptr, -1, 0, 0, 0);
        g_printJob.AppendBytes(source.data() + header, length - header);
        g_printJob.Render(0);
        g_printJob.EndJob();
        jobTotal +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count();
    }
    // The floor of the print: the spool records it wrote, written raw into
    // the spool file (opened for appending, one write, closed), the file
    // emptied outside the timing as above.
    double rawTotal = 0;
    const std::string spool = share + "/file93.dat";
    for (int32_t run = 0; run < kJobRuns; ++run) {
        EmptySpool(share);
        auto start = std::chrono::steady_clock::now();
        const int fd = open(spool.c_str(), O_RDWR | O_APPEND);
        if (fd < 0 ||
            write(fd, spooled.data(), spooled.size()) != static_cast<ssize_t>(spooled.size()))
            state.SkipWithError("the raw write failed");
        close(fd);
        rawTotal +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count();
    }
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bill->CopyFrom(*original);
        EmptySpool(share);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        PrintBill(*bill, 0, kBillSourceClosed, kBillPrintOrdinary, 1, 0, nullptr, nullptr, nullptr);
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                     .count();
        benchmark::DoNotOptimize(g_printJob.GetTextLength());
    }
    state.SetBytesProcessed(state.iterations() * length);
    state.counters["markup_bytes"] = length;
    state.counters["spooled_bytes"] = static_cast<double>(spooled.size());
    state.counters["x_baseline"] = total / static_cast<double>(state.iterations()) / baseline;
    state.counters["baseline_ns"] = baseline;
    state.counters["x_job_floor"] = jobTotal / kJobRuns / baseline;
    state.counters["x_raw_write"] = rawTotal / kJobRuns / baseline;
    // The temporary share goes with the run, with every file the print
    // wrote there.
    std::filesystem::remove_all(share);
}
BENCHMARK(BM_PrintBill_1000Lines)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
