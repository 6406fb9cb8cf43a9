// A reading of 2,000 lines in the three fonts rendered for preview, as the
// screen shows it before it is printed, beside a copy of its markup bytes
// (the least any rendering must do: read them once) in the same rounds.
#include "BenchSupport.h"

#include <cstdio>
#include <memory>

#include "printing/PrintJob.h"

namespace {

// A reading: title lines, then label and amount lines in the three fonts.
std::string Reading() {
    std::string markup = "[RESET][CENTER][MAXSIZE][ST]Chez Quorin[/ST][/MAXSIZE][/CENTER][CR][LF]";
    char line[200];
    for (int32_t i = 0; markup.size() < 190000 && i < 2000; ++i) {
        switch (i % 4) {
        case 0:
            std::snprintf(line, sizeof line, "[ST]Sales division %d[/ST]%10.2f[CR][LF]", i,
                          i * 1.25);
            break;
        case 1:
            std::snprintf(line, sizeof line,
                          "[CPRESS][ST]  Caf\xE9 cr\xE8me %d[/ST]%8d[/CPRESS][CR][LF]", i, i);
            break;
        case 2:
            std::snprintf(line, sizeof line, "[CENTER][ST]Total %d[/ST][/CENTER][CR][LF]", i);
            break;
        default:
            std::snprintf(line, sizeof line, "[LARGE][ST]TOTAL[/ST]%8.2f[/LARGE][CR][LF]", i * 2.5);
            break;
        }
        markup += line;
    }
    return markup;
}

// A receipt printer of model 0 with short commands.
void SetPrinter(PrinterDefinition& printer) {
    printer.SetCommand(PrinterCommand::Reset, "\x1B@", 2);
    printer.SetCommand(PrinterCommand::LargeOn, "\x1B!\x30", 3);
    printer.SetCommand(PrinterCommand::LargeOff, "\x1B!\x00", 3);
    printer.SetCommand(PrinterCommand::CompressedOn, "\x1B!\x01", 3);
    printer.SetCommand(PrinterCommand::CompressedOff, "\x1B!\x00", 3);
    printer.SetCommand(PrinterCommand::CarriageReturn, "\r", 1);
    printer.SetCommand(PrinterCommand::LineFeed, "\n", 1);
}

void BM_ReadingForPreview(benchmark::State& state) {
    auto job = std::make_unique<CPrintJob>();
    SetPrinter(job->GetPrinterDefinition());
    job->SetPrinterKind(CPrintJob::kKindDirect, 0);
    const std::string markup = Reading();
    std::vector<uint8_t> copy(markup.size());
    bench::PairedTimes times;
    for (auto _ : state) {
        job->ResetText(nullptr);
        job->AppendBytes(markup.data(), static_cast<int32_t>(markup.size()));
        const auto t0 = bench::Clock::now();
        std::memcpy(copy.data(), markup.data(), markup.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const auto t1 = bench::Clock::now();
        job->Render(1);
        const auto t2 = bench::Clock::now();
        benchmark::DoNotOptimize(job->GetPreviewCount());
        times.Add(bench::Seconds(t1, t2), bench::Seconds(t0, t1));
        state.SetIterationTime(bench::Seconds(t1, t2));
    }
    state.counters["preview_lines"] = job->GetPreviewCount();
    times.Report(state);
}
BENCHMARK(BM_ReadingForPreview)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
