// PrintBill of a closed bill of 1,000 lines with the four service passes and
// the 100 division passes, into the spool, beside the spool records it wrote
// written raw into the spool file (opened for appending, one write, closed):
// the least that spooling them costs. Both run in the same rounds, the spool
// file emptied outside the timing.
#include "base/DataFiles.h"
#include "billing/Bill.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "printing/BillPrinter.h"
#include "printing/PrintJob.h"

#include "BenchSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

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
    const std::string spool = share + "/file93.dat";
    const std::vector<uint8_t> spooled = [&] {
        std::ifstream in(spool, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    bench::PairedTimes times;
    for (auto _ : state) {
        EmptySpool(share);
        const auto t0 = bench::Clock::now();
        const int fd = open(spool.c_str(), O_RDWR | O_APPEND);
        if (fd < 0 ||
            write(fd, spooled.data(), spooled.size()) != static_cast<ssize_t>(spooled.size()))
            state.SkipWithError("the raw write failed");
        close(fd);
        const auto t1 = bench::Clock::now();
        bill->CopyFrom(*original);
        EmptySpool(share);
        const auto t2 = bench::Clock::now();
        PrintBill(*bill, 0, kBillSourceClosed, kBillPrintOrdinary, 1, 0, nullptr, nullptr, nullptr);
        const auto t3 = bench::Clock::now();
        times.Add(bench::Seconds(t2, t3), bench::Seconds(t0, t1));
        state.SetIterationTime(bench::Seconds(t2, t3));
    }
    state.counters["spooled_bytes"] = static_cast<double>(spooled.size());
    times.Report(state);
    // The temporary share goes with the run, with every file the print
    // wrote there.
    std::filesystem::remove_all(share);
}
BENCHMARK(BM_PrintBill_1000Lines)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
