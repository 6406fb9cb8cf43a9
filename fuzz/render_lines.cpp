// Feeds arbitrary markup to two print jobs on the same printer definition,
// one replaying line templates and one reading every line token by token,
// for a direct printer and for a preview: their output bytes, preview lines
// and preview fonts must be the same. The input is rendered twice in a row
// so that templates learnt by the first rendering meet the second.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "printing/PrintJob.h"

namespace {

CPrintJob& Job(int32_t i) {
    static std::unique_ptr<CPrintJob> jobs[2] = {std::make_unique<CPrintJob>(),
                                                 std::make_unique<CPrintJob>()};
    return *jobs[i];
}

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

void Fill(CPrintJob& job, const uint8_t* markup, size_t size) {
    job.ResetText(nullptr);
    size_t room = static_cast<size_t>(CPrintJob::kTextSize - job.GetTextLength());
    job.AppendBytes(markup, static_cast<int32_t>(size < room ? size : room));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHead = PrinterDefinition::kSize + 1;
    if (size < kHead)
        return 0;
    // The byte after the definition picks the width of the compares.
    const int32_t modes[4] = {1, 2, 3, 1};
    for (int32_t i = 0; i < 2; ++i) {
        CPrintJob& job = Job(i);
        std::memcpy(job.GetPrinterDefinition().Bytes(), data, PrinterDefinition::kSize);
        job.SetEnabled(1);
        job.SetPrinterKind(CPrintJob::kKindDirect, 0);
        job.UseLineTemplates(i == 0 ? modes[data[PrinterDefinition::kSize] & 3] : 0);
    }
    for (int32_t round = 0; round < 2; ++round) {
        for (int32_t preview = 0; preview < 2; ++preview) {
            for (int32_t i = 0; i < 2; ++i) {
                Fill(Job(i), data + kHead, size - kHead);
                Job(i).Render(preview);
            }
            CPrintJob& a = Job(0);
            CPrintJob& b = Job(1);
            Check(a.GetTextLength() == b.GetTextLength());
            Check(std::memcmp(a.GetText(), b.GetText(), static_cast<size_t>(a.GetTextLength())) ==
                  0);
            Check(a.GetPreviewCount() == b.GetPreviewCount());
            for (int32_t k = 0; k < a.GetPreviewCount(); ++k) {
                Check(std::memcmp(a.GetPreviewLine(k), b.GetPreviewLine(k),
                                  CPrintJob::kPreviewLineSize) == 0);
                Check(a.GetPreviewColumns(k) == b.GetPreviewColumns(k));
            }
        }
    }
    return 0;
}
