// A full reading written into the print job (no rendering) from the large
// fixture: 2,000 items over the 100 divisions and every list, with every
// section the manager's profile shows. Its floor, in the same rounds: the
// same finished markup appended line by line to the emptied job, with no
// formatting and no look-up.
#include "BenchSupport.h"

#include <memory>

#include "billing/PaymentModeTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "manager/Reading.h"
#include "manager/ReadingMarkup.h"
#include "printing/PrintJob.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleReading.h"
#include "sampledata/SampleReference.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleTaxes.h"
#include "staff/EmployeeTable.h"

namespace {

// Items 0..99, item n in division n, named after the sample's first item.
void BuildHundredDivisions() {
    BuildSampleItems(g_itemTable);
    BuildSampleDivisions(g_divisionTable);
    BuildSamplePaymentModes(g_paymentModes);
    BuildSampleSettings(g_settings);
    BuildSampleStaff(g_employeeTable);
    g_employeeTable.SetCurrent(kSampleManager);
    uint8_t model[ItemRecord::kSize];
    std::memcpy(model, g_itemTable.GetRecord(kSampleItemSoup), sizeof model);
    for (int32_t id = 0; id < 100; ++id) {
        uint8_t* record = g_itemTable.GetRecord(id);
        std::memcpy(record, model, sizeof model);
        std::snprintf(reinterpret_cast<char*>(record + ItemRecord::kName), ItemRecord::kNameSize,
                      "Article %03d", id);
        record[ItemRecord::kDivision] = static_cast<uint8_t>(id);
    }
    for (int32_t d = 0; d < CDivisionTable::kCount; ++d) {
        char name[20];
        std::snprintf(name, sizeof name, "Division %02d", d);
        g_divisionTable.Record(d).SetNameText(name);
    }
}

// The finished markup split after each line, as the floor appends it.
std::vector<std::string> Lines(const std::string& markup) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = markup.find("[LF]"); at != std::string::npos;
         at = markup.find("[LF]", start)) {
        lines.push_back(markup.substr(start, at + 4 - start));
        start = at + 4;
    }
    if (start < markup.size())
        lines.push_back(markup.substr(start));
    return lines;
}

void BM_FullReading(benchmark::State& state) {
    BuildHundredDivisions();
    auto reading = std::make_unique<CReading>();
    BuildReadingFixture("large", *reading->GetReadingRecord(), reading->GetTotals());
    CPrintJob& job = g_printJob;
    ReadingSectionValues values;
    values.employee = kSampleWaiter;
    values.kind = 1;
    const auto build = [&] {
        job.ResetText(nullptr);
        CReadingMarkup out(job, "[LF][CUTTER]");
        reading->ComputeSplitTotals(values);
        reading->AppendSections(values, out);
        out.End();
        return out.WasCut();
    };
    const bool cut = build();
    const std::string markup(reinterpret_cast<const char*>(job.GetText()),
                             static_cast<size_t>(job.GetTextLength()));
    const std::vector<std::string> lines = Lines(markup);
    bench::PairedTimes times;
    for (auto _ : state) {
        const auto t0 = bench::Clock::now();
        job.ResetText(nullptr);
        for (const std::string& line : lines)
            job.AppendText(line.c_str());
        benchmark::DoNotOptimize(job.GetTextLength());
        const auto t1 = bench::Clock::now();
        build();
        benchmark::DoNotOptimize(job.GetTextLength());
        const auto t2 = bench::Clock::now();
        times.Add(bench::Seconds(t1, t2), bench::Seconds(t0, t1));
        state.SetIterationTime(bench::Seconds(t1, t2));
    }
    state.counters["markup_bytes"] = static_cast<double>(markup.size());
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["cut"] = cut ? 1 : 0;
    times.Report(state);
}
BENCHMARK(BM_FullReading)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
