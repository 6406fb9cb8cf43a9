// Prints arbitrary bill data blocks with every print kind and a choice of
// sources and layout switches, then renders the job for a printer: the job
// text and the rendered bytes stay within the job, whatever the block holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzDataFolder.h"
#include "base/DataFiles.h"
#include "billing/Bill.h"
#include "billing/BillDataBlock.h"
#include "data/Settings.h"
#include "printing/BillPrinter.h"
#include "printing/PrintJob.h"

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The spool folder (no trailing '/').
std::string& Share() {
    static std::string folder = [] {
        std::string path = MakeFuzzDataFolder();
        path.pop_back();
        return path;
    }();
    return folder;
}

void EmptySpool() {
    std::FILE* f = std::fopen((Share() + "/file93.dat").c_str(), "wb");
    if (f != nullptr)
        std::fclose(f);
}

constexpr int32_t kKinds[] = {0, 1, 2, 3, 4, 5, 92, 93, 94, 95, 96, 97, 98, 99};
constexpr int32_t kSources[] = {1, 6, 8, 15, 3};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHead = 8;
    if (size < kHead)
        return 0;
    EmptySpool();
    uint8_t* settings = g_settings.GetData();
    settings[571] = data[0];
    // The module stays switched off: its tax check would show a message box,
    // which needs a screen.
    settings[573] = 1;
    settings[160] = data[2] & 1;
    settings[198] = (data[2] >> 1) & 1;
    settings[1639] = data[3];
    settings[558] = data[4];
    settings[31] = data[5] & 3;
    int32_t kind = kKinds[data[6] % std::size(kKinds)];
    int32_t source = kSources[data[7] % std::size(kSources)];

    auto block = std::make_unique<uint8_t[]>(BillDataBlock::kSize);
    std::memset(block.get(), 0, BillDataBlock::kSize);
    size_t n = size - kHead < static_cast<size_t>(BillDataBlock::kSize) ? size - kHead
                                                                        : BillDataBlock::kSize;
    std::memcpy(block.get(), data + kHead, n);
    auto bill = std::make_unique<CBill>();
    bill->LoadData(block.get());

    g_printJob.SetEnabled(1);
    g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
    g_printJob.SetDefaultPrinter(1);
    int32_t result =
        PrintBill(*bill, data[6] % 3 == 0 ? -1 : 0, source, kind, 1, 0, nullptr, nullptr, nullptr);
    Check(result == 0 || result == 1);
    Check(g_printJob.GetTextLength() >= 0 && g_printJob.GetTextLength() <= CPrintJob::kTextSize);
    // The same markup rendered for a direct printer.
    g_printJob.SetPrinterKind(CPrintJob::kKindDirect, 0);
    g_printJob.Render(0);
    Check(g_printJob.GetTextLength() >= 0 && g_printJob.GetTextLength() <= CPrintJob::kTextSize);
    return 0;
}
