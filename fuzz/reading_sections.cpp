// Fuzzes the reading's section builders and the self-worker invoice over
// arbitrary replies, settings and job profiles: a control block (the kind,
// the employee read, the settings bytes, the profile bytes of the current
// employee and of the employee read, the delivery settings the sections
// read), then the "READING" reply laid over the reading record and the
// totals block. The job never grows past its 200,000 bytes and every list
// is read within its record.
#include "billing/PaymentModeTable.h"
#include "data/Settings.h"
#include "delivery/DeliverySettings.h"
#include "manager/Reading.h"
#include "manager/ReadingMarkup.h"
#include "printing/PrintJob.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleDelivery.h"
#include "sampledata/SampleReference.h"
#include "sampledata/SampleStaff.h"
#include "staff/EmployeeTable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int32_t kKinds[] = {0, 1, 2, 3, 8, 9, 100, 105};
// Offsets into the settings that the input may change. Control bytes are handed out in the order
// of this list, so inserting or reordering entries changes what existing inputs mean.
constexpr int32_t kSettingsBytes[] = {26,  30,  125, 126, 127, 128, 129,
                                      131, 132, 133, 204, 599, 762};
constexpr int32_t kProfileBytes[] = {59,  60,  61,  68,  96,  101, 102, 103,
                                     120, 124, 125, 128, 137, 147, 149, 2321};
constexpr size_t kDeliveryBytes[] = {DeliverySettingsRecord::kDeliveryMode,
                                     DeliverySettingsRecord::kReadingCopies,
                                     DeliverySettingsRecord::kReadingOption};
// Must match the bytes consumed through c below: 2 + 13 + 2 * 16 + 3 = 50. The sizes come from the
// lists, so a new offset raises the minimum input length by itself.
constexpr size_t kControlSize =
    2 + std::size(kSettingsBytes) + 2 * std::size(kProfileBytes) + std::size(kDeliveryBytes);

struct Sample {
    std::unique_ptr<CReading> reading = std::make_unique<CReading>();
    uint8_t settings[CSettings::kSize];
    JobProfileRecord manager;
    JobProfileRecord read;
};

// Builds the sample data once, on the first call, and keeps it for the life of the process. The
// settings are copied right after they are built, so the copy holds no byte from an input.
Sample& Setup() {
    static Sample* sample = [] {
        auto* s = new Sample;
        BuildSampleSettings(g_settings);
        BuildSampleStaff(g_employeeTable);
        BuildSamplePaymentModes(g_paymentModes);
        BuildSampleDeliverySettings(g_deliverySettings);
        g_employeeTable.SetCurrent(kSampleManager);
        std::memcpy(s->settings, g_settings.GetData(), CSettings::kSize);
        return s;
    }();
    return *sample;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Sample& s = Setup();
    if (size < kControlSize)
        return 0;
    const uint8_t* control = data;
    data += kControlSize;
    size -= kControlSize;

    ReadingSectionValues v;
    // The remainder turns any byte into a listed kind: 13 % 8 is 5, which picks kind 9.
    v.kind = kKinds[control[0] % std::size(kKinds)];
    v.employee = control[1] % kSampleEmployeeCount;
    v.output = 2;
    // Control bytes 0 and 1 are already used for the kind and the employee.
    size_t c = 2;
    // Restores all settings before the listed ones are overwritten, so nothing carries over from
    // the previous input.
    std::memcpy(g_settings.GetData(), s.settings, CSettings::kSize);
    for (int32_t offset : kSettingsBytes)
        g_settings.GetData()[offset] = control[c++];
    // The profile changed last time depends on the employee then chosen, so the staff is built
    // anew rather than undoing single bytes. This comes before the references below are taken.
    BuildSampleStaff(g_employeeTable);
    CJobProfileTable& profiles = g_employeeTable.GetProfileTable();
    JobProfileRecord& manager = profiles.At(kSampleProfileManager);
    // If the employee read has the manager's profile number, both references name one record, and
    // the second loop of profile bytes overwrites the first.
    JobProfileRecord& read = profiles.At(
        g_employeeTable.GetEmployee(v.employee).GetUInt8(EmployeeRecord::kProfileNumber));
    for (int32_t offset : kProfileBytes)
        manager.SetUInt8(static_cast<size_t>(offset), control[c++]);
    for (int32_t offset : kProfileBytes)
        read.SetUInt8(static_cast<size_t>(offset), control[c++]);
    // No restore is needed here, because these same offsets are overwritten on every run that gets
    // this far.
    for (size_t offset : kDeliveryBytes)
        g_deliverySettings.GetData()[offset] = control[c++];

    CReading& reading = *s.reading;
    ReadingRecord& r = *reading.GetReadingRecord();
    r.Clear();
    reading.GetTotals().Clear();
    const size_t recordPart =
        size < static_cast<size_t>(ReadingRecord::kSize) ? size : ReadingRecord::kSize;
    std::memcpy(r.Bytes(), data, recordPart);
    if (size > recordPart) {
        const size_t rest = size - recordPart;
        std::memcpy(reading.GetTotals().Bytes(), data + recordPart,
                    rest < static_cast<size_t>(ReadingTotalsRecord::kSize)
                        ? rest
                        : ReadingTotalsRecord::kSize);
    }

    CPrintJob& job = g_printJob;
    job.ResetText(nullptr);
    reading.ComputeSplitTotals(v);
    {
        // The block ends the markup writer's life before the invoice is appended to the same job.
        CReadingMarkup out(job, "[LF][CUTTER]");
        reading.AppendSections(v, out);
        out.End();
    }
    // Checked once here and again after the invoice, so an abort tells which of the two overran. A
    // text of exactly kTextSize passes.
    if (job.GetTextLength() > CPrintJob::kTextSize)
        std::abort();
    if (CReading::SelfWorkerInvoiceApplies(v.kind, v.employee))
        reading.AppendSelfWorkerInvoice(v, false);
    // A job marked as ended counts as a failure too, even when its text fits.
    if (job.GetTextLength() > CPrintJob::kTextSize || v.jobEnded)
        std::abort();
    return 0;
}
