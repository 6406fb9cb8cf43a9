// The renderer on a 2,000-line reading, printed and previewed, against a
// memcpy of the same bytes; and the spool of a 200,000-byte job against a raw
// write of its bytes to a file. Each benchmark reports its time as a multiple
// of the baseline measured in the same run ("x_baseline").
#include "base/DataFiles.h"
#include "data/IdStore.h"
#include "printing/PrintJob.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// Nanoseconds per call of body, over enough calls to last 50 ms.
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

// With cold set, the job renders the other kind once outside the timing
// before each timed rendering.
void RenderReading(benchmark::State& state, int32_t preview, bool cold = false) {
    auto job = std::make_unique<CPrintJob>();
    SetPrinter(job->GetPrinterDefinition());
    job->SetPrinterKind(CPrintJob::kKindDirect, 0);
    const std::string markup = Reading();
    job->ResetText(nullptr);
    job->AppendBytes(markup.data(), static_cast<int32_t>(markup.size()));
    const int32_t length = job->GetTextLength();
    std::vector<uint8_t> source(job->GetText(), job->GetText() + length);
    std::vector<uint8_t> target(source.size());
    double baseline = NanosPerCall([&] {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    });
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) {
            job->ResetText(nullptr);
            job->Render(preview == 0 ? 1 : 0);
        }
        job->ResetText(nullptr);
        job->AppendBytes(markup.data(), static_cast<int32_t>(markup.size()));
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        job->Render(preview);
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                     .count();
        benchmark::DoNotOptimize(job->GetTextLength());
    }
    state.SetBytesProcessed(state.iterations() * length);
    state.counters["x_baseline"] = total / static_cast<double>(state.iterations()) / baseline;
    state.counters["preview_lines"] = job->GetPreviewCount();
}

void BM_RenderReading_Print(benchmark::State& state) {
    RenderReading(state, 0);
}
BENCHMARK(BM_RenderReading_Print)->Unit(benchmark::kMicrosecond);

void BM_RenderReading_Preview(benchmark::State& state) {
    RenderReading(state, 1);
}
BENCHMARK(BM_RenderReading_Preview)->Unit(benchmark::kMicrosecond);

void BM_RenderReading_PrintFirstOnItsPrinter(benchmark::State& state) {
    RenderReading(state, 0, true);
}
BENCHMARK(BM_RenderReading_PrintFirstOnItsPrinter)->Unit(benchmark::kMicrosecond);

void BM_RenderReading_PreviewFirstOnItsPrinter(benchmark::State& state) {
    RenderReading(state, 1, true);
}
BENCHMARK(BM_RenderReading_PreviewFirstOnItsPrinter)->Unit(benchmark::kMicrosecond);

// A temporary share with the spool file, removed at the end.
class SpoolFolder {
public:
    SpoolFolder() {
        char pattern[] = "/tmp/quorin-printbench-XXXXXX";
        m_path = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        std::u16string disk;
        for (char c : m_path + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"");
        Truncate("file93.dat");
    }
    ~SpoolFolder() {
        // Without a folder of its own the bench removes nothing of /tmp.
        if (m_path == "/tmp")
            return;
        unlink(Join("file93.dat").c_str());
        unlink(Join("raw.dat").c_str());
        rmdir(m_path.c_str());
    }
    std::string Join(const char* name) const { return m_path + "/" + name; }
    void Truncate(const char* name) const {
        int fd = open(Join(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            close(fd);
    }

private:
    std::string m_path;
};

void BM_EndJob_Spool200000Bytes(benchmark::State& state) {
    SpoolFolder folder;
    auto job = std::make_unique<CPrintJob>();
    job->SetEnabled(1);
    job->SetDefaultPrinter(1);
    std::string body(CPrintJob::kTextSize - 9 - 1688, 'x');
    std::string raw(CPrintJob::kTextSize, 'x');
    const std::string rawPath = folder.Join("raw.dat");
    // Both files are emptied outside the timed parts; the raw write opens,
    // appends and closes as the spool does.
    double total = 0;
    double baseline = 0;
    for (auto _ : state) {
        state.PauseTiming();
        folder.Truncate("file93.dat");
        folder.Truncate("raw.dat");
        job->BeginJob(nullptr, -1, 0, 0, 0);
        job->AppendBytes(body.data(), static_cast<int32_t>(body.size()));
        auto rawStart = std::chrono::steady_clock::now();
        int fd = open(rawPath.c_str(), O_WRONLY | O_APPEND);
        if (fd >= 0) {
            benchmark::DoNotOptimize(write(fd, raw.data(), raw.size()));
            close(fd);
        }
        baseline +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - rawStart)
                .count();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(job->EndJob());
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    state.SetBytesProcessed(state.iterations() * CPrintJob::kTextSize);
    state.counters["x_baseline"] = baseline > 0 ? total / baseline : 0;
}
BENCHMARK(BM_EndJob_Spool200000Bytes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
