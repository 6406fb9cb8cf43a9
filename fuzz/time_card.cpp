// Fuzzes the time clock with a random "HORODATEUR" reply (card, schedule,
// busy byte and break types) and settings record: the opening analysis, the
// shift list, the punch writing and edit checks, the printouts and the
// rounding; then a random attendance reply through the report printer.
#include "printing/PrintJob.h"
#include "staff/EmployeeTable.h"
#include "staff/TimeClockConfig.h"
#include "staff/TimeClockReports.h"
#include "staff/TimeClockSession.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr size_t kReplySize =
    CTimeCard::kCardSize + CTimeCard::kScheduleSize + 1 + CTimeCard::kBreakTypesSize;

// The input's bytes from at, zero-padded to count.
std::vector<uint8_t> Take(const uint8_t* data, size_t size, size_t at, size_t count) {
    // Starting from zeros means a short input still fills the whole slice. With size 10, at 8 and
    // count 4, two bytes are copied and the last two stay 0.
    std::vector<uint8_t> out(count, 0);
    // This test also keeps size - at from wrapping round: both are unsigned, so an offset past the
    // end would otherwise give a huge length.
    if (at < size)
        std::memcpy(out.data(), data + at, size - at < count ? size - at : count);
    return out;
}

// Reads four bytes in the machine's own byte order through memcpy, so at needs no alignment. An
// offset whose four bytes don't all fit gives 0.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at) {
    int32_t v = 0;
    if (at + 4 <= bytes.size())
        std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The last argument makes this replace a TZ that is already set, including the one from the
    // static initialiser in FuzzEnvironment.cpp. tzset must follow, so that the C library takes up
    // the new value.
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    return 0;
}

// Cuts the input into three consecutive slices: the reply, the settings and 64 bytes of arguments.
// It drives a session with them, then reads the input again from byte 0 as an attendance reply.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<CPrintJob> job = std::make_unique<CPrintJob>();
    const std::vector<uint8_t> reply = Take(data, size, 0, kReplySize);
    const std::vector<uint8_t> config = Take(data, size, kReplySize, CTimeClockConfig::kSize);
    // Byte 0 is the employee, the name starts at byte 1, two times lie at 24 and 28, and bytes 32
    // to 37 hold small arguments. An input that ends before this slice leaves them all 0.
    const std::vector<uint8_t> extra = Take(data, size, kReplySize + CTimeClockConfig::kSize, 64);
    std::memcpy(g_timeClockConfig.GetData(), config.data(), CTimeClockConfig::kSize);
    // The cast to int8_t gives -128 to 127, so negative numbers are tried too: byte 0xFF becomes
    // employee -1. The job, break, punch and removal arguments below are cast the same way.
    const int32_t employee = static_cast<int8_t>(extra[0]);
    g_employeeTable.GetEmployee(employee).SetText(EmployeeRecord::kName, EmployeeRecord::kNameSize,
                                                  reinterpret_cast<const char*>(extra.data() + 1));

    CTimeClockSession session(employee);
    session.card->SetCardBytes(reply.data());
    session.card->SetScheduleBytes(reply.data() + CTimeCard::kCardSize);
    session.card->SetBusy(reply[CTimeCard::kCardSize + CTimeCard::kScheduleSize]);
    std::memcpy(session.card->GetBreakTypes(),
                reply.data() + CTimeCard::kCardSize + CTimeCard::kScheduleSize + 1,
                CTimeCard::kBreakTypesSize);
    // Comes after the copy above, so that the session works from this input's break types.
    session.TakeBreakTypes();

    const int32_t now = Int32At(extra, 24);
    const int32_t t = Int32At(extra, 28);
    // Values are summed as unsigned, so that adding them cannot overflow.
    volatile uint32_t sink =
        static_cast<uint32_t>(g_timeClockConfig.RoundPunchTime(now, extra[32] & 1)) +
        static_cast<uint32_t>(g_timeClockConfig.RoundPunchTime(t, 0)) +
        static_cast<uint32_t>(g_timeClockConfig.IsOpenAt(t)) +
        static_cast<uint32_t>(
            g_timeClockConfig.FindScheduleEntry(now, t, session.card->GetSchedule()));
    // When the analysis returns false, the screen, punch and printing steps are skipped, but the
    // attendance report below still runs.
    if (session.Analyse(now)) {
        session.PrepareScreen();
        session.chosenJob = static_cast<int8_t>(extra[33]);
        for (int32_t row = 0; row < CTimeClockSession::kListRows; ++row) {
            const int32_t record = session.GetListRecord(row);
            for (int32_t column = 0; column < 4; ++column)
                if (session.HasCell(record, column))
                    sink = sink + static_cast<uint32_t>(session.CheckEditedTime(record, column, t));
        }
        // The job is static and outlives each input, so its text is reset before anything is
        // appended.
        job->ResetText(nullptr);
        session.AppendTimeCard(*job, now);
        session.AppendBreakReceipt(*job, static_cast<int8_t>(extra[34]), now);
        session.WritePunch(t, static_cast<int8_t>(extra[35]));
        session.AppendPunchReceipt(*job, now);
        session.RemoveShiftAt(static_cast<int8_t>(extra[36]));
        // Printed a second time, after the punch and the removal, so that the changed card goes
        // through the printout as well.
        session.AppendTimeCard(*job, t);
        job->Render(1);
        sink = sink + static_cast<uint32_t>(job->GetPreviewCount());
    }

    // The same bytes as an attendance reply.
    const AttendanceReport report = static_cast<AttendanceReport>(extra[37] % 7);
    // The count depends on the report chosen above and sizes the flags, the entries and the offset
    // of the break types.
    const int32_t count = GetAttendanceEntryCount(report);
    const std::vector<uint8_t> flags = Take(data, size, 0, static_cast<size_t>(count));
    auto entries = std::make_unique<AttendanceEntryRecord[]>(static_cast<size_t>(count));
    const std::vector<uint8_t> entryBytes =
        Take(data, size, static_cast<size_t>(count),
             static_cast<size_t>(count) * AttendanceEntryRecord::kSize);
    std::memcpy(static_cast<void*>(entries.get()), entryBytes.data(), entryBytes.size());
    // The offset is 13 bytes per entry, one flag and 12 more, so 10 entries put the types at byte
    // 130. It must be kept in step with AttendanceEntryRecord::kSize.
    const std::vector<uint8_t> types =
        Take(data, size, static_cast<size_t>(count) * 13, kAttendanceBreakTypesSize);
    sink = sink + (HasAttendanceEntries(report, flags.data()) ? 1u : 0u);
    job->ResetText(nullptr);
    AppendAttendanceReport(*job, report, flags.data(), entries.get(), types.data(), now);
    job->Render(1);
    (void)sink;
    return 0;
}
