// Fuzzes the card printouts over any bytes: the batch transactions list of
// a count the input gives, the batch balance block, and the incomplete
// pre-authorisations as the "GETEFTINCOMPLETETRX" reply brings them (a count
// and 60,000 bytes), over payment-mode names and employees the input fills.
// The job's text stays within the job.
#include "FuzzDataFolder.h"
#include "base/DataFiles.h"
#include "billing/PaymentModeTable.h"
#include "payments/EftContext.h"
#include "printing/PrintJob.h"
#include "sampledata/SampleStaff.h"
#include "staff/EmployeeTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
        BuildSampleStaff(g_employeeTable);
        return path;
    }();
    return folder;
}

void EmptySpool() {
    std::FILE* f = std::fopen((Share() + "/file93.dat").c_str(), "wb");
    if (f != nullptr)
        std::fclose(f);
}

int32_t Int32(const uint8_t* data, size_t size, size_t at) {
    int32_t value = 0;
    if (size >= at + 4)
        std::memcpy(&value, data + at, 4);
    return value;
}

void CheckJob() {
    Check(g_printJob.GetTextLength() >= 0 && g_printJob.GetTextLength() <= CPrintJob::kTextSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHead = 12;
    if (size < kHead)
        return 0;
    EmptySpool();
    g_printJob.SetEnabled(1);
    g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
    g_printJob.SetDefaultPrinter(1);
    // The input laid over the first payment modes' records too.
    for (int32_t m = 0; m < 4; ++m) {
        PaymentModeRecord& record = g_paymentModes.Record(m);
        record.Clear();
        const size_t at = static_cast<size_t>(m) * PaymentModeRecord::kSize;
        if (at < size)
            std::memcpy(record.Bytes(), data + at,
                        size - at < PaymentModeRecord::kSize ? size - at : PaymentModeRecord::kSize);
    }
    const uint32_t terminal = static_cast<uint32_t>(Int32(data, size, 0));
    const int32_t employee = Int32(data, size, 4);
    // The list counts 1..1000 records; the reply's count is any value.
    const int32_t replyCount = Int32(data, size, 8);
    const int32_t count = static_cast<int32_t>(static_cast<uint32_t>(replyCount) % 1000) + 1;
    std::vector<uint8_t> records(static_cast<size_t>(count) * EftReplyRecord::kSize, 0);
    std::memcpy(records.data(), data + kHead,
                size - kHead < records.size() ? size - kHead : records.size());

    static CEftContext context;
    Check(context.PrintTransactionList(terminal, employee, count, records.data(), 0,
                                       reinterpret_cast<const char*>(records.data())) <= 1);
    CheckJob();

    EftBalanceSummary block;
    std::memcpy(block.Bytes(), data + kHead,
                size - kHead < EftBalanceSummary::kSize ? size - kHead : EftBalanceSummary::kSize);
    // Kept open, so that an all-zero block shows nothing; ended here.
    if (context.PrintBalanceSummary(terminal, &block, 1) != 0)
        g_printJob.EndJob();
    CheckJob();

    std::vector<uint8_t> reply(60000, 0);
    std::memcpy(reply.data(), data + kHead, size - kHead < reply.size() ? size - kHead : reply.size());
    const int32_t listed = replyCount < 0 ? 0 : (replyCount > 1000 ? 1000 : replyCount);
    Check(context.PrintIncompleteList(employee, listed, reply.data()) <= 1);
    CheckJob();
    return 0;
}
