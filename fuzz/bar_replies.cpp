// Fuzzes what the bar link reads from outside: a "GETBARREPORT" reply (its
// count and block) through the bar balance and the printout, the same block
// as a "GETMANUALINVENTORY" reply through its receipt, a
// "GETRUNNINGBILLNAMES" reply, and a bar memory file through the reordering
// and the running bills' line texts; over the sample's bar tables, with the
// bar configuration's option byte, kind and the employee from the input.
#include "FuzzDataFolder.h"
#include "base/DataFiles.h"
#include "inventory/BarConfig.h"
#include "inventory/BarPluTable.h"
#include "inventory/BarRecords.h"
#include "inventory/BarSizeTable.h"
#include "printing/PrintJob.h"
#include "sampledata/SampleBar.h"
#include "sampledata/SampleInventory.h"
#include "sampledata/SampleStaff.h"
#include "staff/EmployeeTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

const std::string& Share() {
    static const std::string folder = [] {
        std::string made = MakeFuzzDataFolder();
        BuildSampleStaff(g_employeeTable);
        BuildSampleBarPlus(g_barPlus);
        BuildSampleBarSizes(g_barSizes);
        return made;
    }();
    return folder;
}

std::vector<uint8_t> Part(const uint8_t* data, size_t size, size_t at, size_t length) {
    std::vector<uint8_t> out(length, 0);
    if (at < size)
        std::memcpy(out.data(), data + at, size - at < length ? size - at : length);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHead = 8;
    if (size < kHead)
        return 0;
    const std::string& share = Share();
    std::FILE* spool = std::fopen((share + "file93.dat").c_str(), "wb");
    if (spool != nullptr)
        std::fclose(spool);
    g_printJob.SetEnabled(1);
    g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
    g_printJob.SetDefaultPrinter(1);
    BuildSampleBarConfig(g_barConfig);
    g_barConfig.GetData()[40] = data[0];
    g_barConfig.GetData()[49] = data[1];
    g_barConfig.GetData()[51 + 27] = data[2];
    g_barConfig.GetData()[51 + 3 * 32 + 27] = data[3];
    int16_t count = 0;
    std::memcpy(&count, data + 4, 2);
    const int32_t employee = static_cast<int8_t>(data[6]);
    const int32_t kind = data[7] & 1;

    auto block = std::make_unique<BarReportBlock>();
    const std::vector<uint8_t> bytes = Part(data, size, kHead, BarReportBlock::kSize);
    std::memcpy(block->Bytes(), bytes.data(), BarReportBlock::kSize);
    const int32_t clamped = ClampBarReportCount(count);
    Check(clamped >= -1 && clamped <= BarReportBlock::kEntries);
    auto slots = std::make_unique<BarBalanceSlots>();
    AccumulateBarBalance(*block, clamped, employee, *slots);
    for (int32_t j = 1; j < BarBalanceSlots::kSlots; ++j)
        Check(slots->items[j - 1] != 0 || slots->items[j] == 0);
    // The top bit of byte 7 prints the block as the manual inventory receipt
    // in place of the report.
    const bool receipt = (data[7] & 0x80) != 0;
    if (clamped > 0 && !receipt)
        g_barConfig.PrintBarReport(*block, clamped, kind, employee, data[7] >> 1);
    Check(g_printJob.GetTextLength() >= 0 && g_printJob.GetTextLength() <= CPrintJob::kTextSize);
    // The receipt prints every line: only the entries the input holds and
    // one of zeros after them (the rest print alike).
    const int32_t held = static_cast<int32_t>((size - kHead) / BarReportEntry::kSize) + 1;
    if (clamped > 0 && receipt)
        g_barConfig.PrintManualInventoryReceipt(*block, clamped < held ? clamped : held, employee,
                                                data[7] >> 1);
    Check(g_printJob.GetTextLength() >= 0 && g_printJob.GetTextLength() <= CPrintJob::kTextSize);

    // The same bytes as the running bills' names.
    size_t at = kHead;
    auto names = std::make_unique<RunningBillNames>();
    const int32_t read = ReadRunningBillNames(
        [&](void* buffer, int32_t length) {
            const std::vector<uint8_t> field = Part(data, size, at, static_cast<size_t>(length));
            std::memcpy(buffer, field.data(), field.size());
            at += static_cast<size_t>(length);
            return 1;
        },
        *names);
    Check(read >= 0 && read <= RunningBillNames::kMax);

    // And as a bar memory file, sorted for an employee who asks for it.
    std::vector<BarMemoryEntry> entries(kBarMemoryEntries);
    const std::vector<uint8_t> file = Part(data, size, kHead, kBarMemoryFileSize);
    for (int32_t i = 0; i < kBarMemoryEntries; ++i)
        std::memcpy(entries[static_cast<size_t>(i)].Bytes(),
                    file.data() + static_cast<size_t>(i) * BarMemoryEntry::kSize,
                    BarMemoryEntry::kSize);
    g_employeeTable.SetCurrent(kSampleManager);
    std::vector<int32_t> order(kBarMemoryEntries, -1);
    g_barConfig.MoveEmployeeLinesFirst(entries.data(), order.data());
    std::vector<int32_t> seen(kBarMemoryEntries, 0);
    for (int32_t i : order) {
        Check(i >= 0 && i < kBarMemoryEntries);
        seen[static_cast<size_t>(i)]++;
    }
    for (int32_t n : seen)
        Check(n == 1);
    g_barConfig.MoveEmployeeLinesFirst(entries.data(), nullptr);
    size_t sink = 0;
    for (const BarMemoryEntry& e : entries) {
        const BarMemoryLineText line = DescribeBarMemoryLine(e, (data[1] & 2) != 0);
        sink += std::strlen(line.quantity) + std::strlen(line.text) + std::strlen(line.size) +
                std::strlen(line.right);
    }
    Check(sink < 200 * 4 * 40);
    return 0;
}
