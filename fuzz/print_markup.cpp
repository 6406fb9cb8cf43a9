// Feeds arbitrary markup to the renderer of a print job, for a direct
// printer and for a preview, with a printer definition and the sales-recording
// switches taken from the input. The rendered output must stay within the
// job's text, and the preview within its 1999 lines of at most 40 characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "data/Settings.h"
#include "printing/PrintJob.h"

namespace {

CPrintJob& Job() {
    static std::unique_ptr<CPrintJob> job(new CPrintJob());
    return *job;
}

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

void RenderOnce(const uint8_t* markup, size_t size, int32_t preview) {
    CPrintJob& job = Job();
    job.ResetText(nullptr);
    size_t room = static_cast<size_t>(CPrintJob::kTextSize - job.GetTextLength());
    job.AppendBytes(markup, static_cast<int32_t>(size < room ? size : room));
    job.Render(preview);
    Check(job.GetTextLength() >= 0 && job.GetTextLength() <= CPrintJob::kTextSize);
    Check(job.GetPreviewCount() <= CPrintJob::kPreviewMaxLines);
    for (int32_t i = 0; i < job.GetPreviewCount(); ++i) {
        const char* line = job.GetPreviewLine(i);
        Check(strnlen(line, CPrintJob::kPreviewLineSize) <= CPrintJob::kPreviewColumns);
        int32_t columns = job.GetPreviewColumns(i);
        Check(columns == 16 || columns == 32 || columns == 40);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHead = PrinterDefinition::kSize + 1;
    if (size < kHead)
        return 0;
    CPrintJob& job = Job();
    std::memcpy(job.GetPrinterDefinition().Bytes(), data, PrinterDefinition::kSize);
    uint8_t switches = data[PrinterDefinition::kSize];
    // Bit 0: the module is in use; bit 1: it is switched off.
    uint8_t* settings = g_settings.GetData();
    settings[571] = (switches & 1) != 0 ? 16 : 0;
    settings[573] = (switches & 2) != 0 ? 1 : 0;
    job.SetEnabled(1);
    job.SetPrinterKind(CPrintJob::kKindDirect, 0);
    RenderOnce(data + kHead, size - kHead, 0);
    RenderOnce(data + kHead, size - kHead, 1);
    return 0;
}
