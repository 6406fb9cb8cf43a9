// The attendance reports: one request without parameters, fixed-size blocks
// indexed by employee number, and a printout grouped by job (or by break
// type) in group order, employees in number order within a group.
#include "staff/TimeClockReports.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/SmallTables.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/BreakTypeTable.h"
#include "staff/EmployeeTable.h"
#include "staff/TimeClockConfig.h"

#include <iterator>
#include <memory>

namespace {

// Which of an entry's two times the punch layout prints: the first one always, the second one
// never, always, or only when it is a valid time.
constexpr int32_t kFirstOnly = 0;
constexpr int32_t kBoth = 1;
constexpr int32_t kSecondWhenValid = 2;

// Indexed by the value of AttendanceReport, so the rows must keep the order of that enum. The
// first flag marks a daily report with several slots per employee and sets the size of the blocks
// read from the server; the second marks the break layout.
constexpr AttendanceReportKind kKinds[] = {
    {"GETCEDULEPASPUNCHIN", 669, false, false, kBoth},
    {"GETCEDULEPASPUNCHINJOUR", 1177, true, false, kBoth},
    {"GETWORKINGEMPLOYEE", 672, false, false, kFirstOnly},
    {"GETWORKINGEMPLOYEEJOUR", 1179, true, false, kSecondWhenValid},
    {"GETCEDULEEMPLOYEE", 670, false, false, kBoth},
    {"GETCEDULEEMPLOYEEJOUR", 1178, true, false, kBoth},
    {"GETPAUSEDEMPLOYEE", 671, false, true, kFirstOnly},
};

void AppendTimeLine(CPrintJob& job, uint32_t labelResId, int32_t t) {
    job.AppendFormat("[ST]%s:[/ST]%8s%6s[CR][LF]", GetStationResText(labelResId),
                     FormatDate(t, 0, 1, 0, 0), FormatTime(t, 0));
}

} // namespace

const AttendanceReportKind& GetAttendanceReportKind(AttendanceReport report) {
    // A value outside the table gets the nearest end row: with seven rows, -1 reads row 0 and 7
    // reads row 6.
    const int32_t index =
        ClampInt(0, static_cast<int32_t>(report), static_cast<int32_t>(std::size(kKinds)) - 1);
    return kKinds[index];
}

int32_t GetAttendanceEntryCount(AttendanceReport report) {
    // Must agree with the index e * slots + s in AppendAttendanceReport, so that the last
    // employee's last slot falls on count - 1.
    return GetAttendanceReportKind(report).daily ? kAttendanceEmployees * kAttendanceSlots
                                                 : kAttendanceEmployees;
}

bool HasAttendanceEntries(AttendanceReport report, const uint8_t* flags) {
    if (flags == nullptr)
        return false;
    const bool daily = GetAttendanceReportKind(report).daily;
    for (int32_t e = 0; e < kAttendanceEmployees; ++e)
        if (flags[daily ? kAttendanceSlots * e : e] != 0)
            return true;
    return false;
}

void AppendAttendanceReport(CPrintJob& job, AttendanceReport report, const uint8_t* flags,
                            const AttendanceEntryRecord* entries, const uint8_t* breakTypes,
                            int32_t now) {
    const AttendanceReportKind& kind = GetAttendanceReportKind(report);
    const int32_t slots = kind.daily ? kAttendanceSlots : 1;
    std::unique_ptr<CBreakTypeTable> types;
    // Only this kind reads breakTypes. For the others the pointer stays null, which also makes the
    // group headings come from g_distributors.
    if (kind.onBreak)
        types = std::make_unique<CBreakTypeTable>(breakTypes);

    job.AppendText("[RESET]");
    g_receiptHeader.AppendToJob(&job);
    job.AppendDateTimeLine(now, 1, 0);
    job.AppendText("[CR][LF]");
    job.AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]", GetStationResText(kResTimeClock));
    job.AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]", GetStationResText(kind.titleResId));
    job.AppendText("[LF]");
    job.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResBy),
                     PrintSafeText(g_employeeTable.GetNameAt(CEmployeeTable::kCurrent),
                                   EmployeeRecord::kNameSize));

    // Without both arrays the printout still gets its title lines and its closing separator and
    // cut.
    if (flags != nullptr && entries != nullptr) {
        // The entries are gone through once per group, which gives the grouped order without
        // sorting. An entry whose group lies outside 0 to kAttendanceGroups - 1 matches no pass
        // and is not printed.
        for (int32_t g = 0; g < kAttendanceGroups; ++g) {
            bool headed = false;
            for (int32_t e = 0; e < kAttendanceEmployees; ++e) {
                for (int32_t s = 0; s < slots; ++s) {
                    const int32_t i = e * slots + s;
                    const AttendanceEntryRecord& entry = entries[i];
                    if (flags[i] == 0 || entry.GetGroup() != g)
                        continue;
                    // The heading waits for the group's first matching entry, so a group without
                    // entries leaves no trace on the paper.
                    if (!headed) {
                        const char* heading =
                            types ? types->GetNameAt(g) : g_distributors.GetNameAt(g);
                        job.AppendText("[LF]");
                        job.AppendFormat("[CENTER][ST][%s][/ST][/CENTER][CR][LF]",
                                         PrintSafeText(heading, kScratchBufferSize));
                        headed = true;
                    }
                    job.AppendText("[LF]");
                    job.AppendFormat(
                        "[ST]%s:[/ST][CR][LF]",
                        PrintSafeText(g_employeeTable.GetNameAt(e), EmployeeRecord::kNameSize));
                    // The break layout prints the first time as the begin of the break and skips
                    // the punch lines, so timeLines has no effect on it.
                    if (kind.onBreak) {
                        AppendTimeLine(job, kResBegin, entry.GetFirstTime());
                        continue;
                    }
                    AppendTimeLine(job, kResPunchIn, entry.GetFirstTime());
                    // In the daily time cards, a slot without a valid second time shows only its
                    // punch-in line.
                    if (kind.timeLines == kBoth || (kind.timeLines == kSecondWhenValid &&
                                                    IsValidTime(entry.GetSecondTime()) != 0))
                        AppendTimeLine(job, kResPunchOut, entry.GetSecondTime());
                }
            }
        }
    }

    job.AppendResText(kResSeparator, 1);
    job.AppendText("[CUTTER]");
}

void PrintAttendanceReport(AttendanceReport report) {
    const AttendanceReportKind& kind = GetAttendanceReportKind(report);
    if (g_serverLink == nullptr || g_serverLink->OpenRequest(kind.keyword, 0, 0) == 0)
        return;
    const int32_t count = GetAttendanceEntryCount(report);
    // The arrays start zeroed, so a flag that receives nothing reads as no entry.
    auto flags = std::make_unique<uint8_t[]>(static_cast<size_t>(count));
    auto entries = std::make_unique<AttendanceEntryRecord[]>(static_cast<size_t>(count));
    auto breakTypes = std::make_unique<uint8_t[]>(kAttendanceBreakTypesSize);
    // The blocks are read in a fixed order: flags, entries, and break types only for the break
    // report. Their sizes follow from count, so a wrong daily flag in kKinds would shift
    // everything read after the flags.
    g_serverLink->ReceiveBlock(flags.get(), count);
    // Reading straight into the array relies on a record taking exactly kSize bytes in memory, so
    // that entry i starts at byte i * kSize.
    g_serverLink->ReceiveBlock(static_cast<void*>(entries.get()),
                               count * AttendanceEntryRecord::kSize);
    if (kind.onBreak)
        g_serverLink->ReceiveBlock(breakTypes.get(), kAttendanceBreakTypesSize);
    // Closed before the message or the printing, so the request is not held open meanwhile.
    g_serverLink->CloseRequest();

    // Tested before BeginJob, so an empty report starts no print job.
    if (!HasAttendanceEntries(report, flags.get())) {
        ShowMessageRes(kResEmptyReport, -1);
        return;
    }
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return;
    AppendAttendanceReport(g_printJob, report, flags.get(), entries.get(), breakTypes.get(),
                           GetNowSeconds());
    // Appending only collects markup; rendering must follow it and come before EndJob. No return
    // lies between BeginJob's success and EndJob, so a job once begun is ended.
    g_printJob.Render(0);
    g_printJob.EndJob();
}

// This and the following entry points differ only in the enum value, which selects the row of
// kKinds and with it the request, title and layout.
void CTimeClockConfig::PrintAbsentEmployees() {
    PrintAttendanceReport(AttendanceReport::Absent);
}

void CTimeClockConfig::PrintDailyAbsents() {
    PrintAttendanceReport(AttendanceReport::DailyAbsents);
}

void CTimeClockConfig::PrintPresentEmployees() {
    PrintAttendanceReport(AttendanceReport::Present);
}

void CTimeClockConfig::PrintDailyTimeCards() {
    PrintAttendanceReport(AttendanceReport::DailyTimeCards);
}

void CTimeClockConfig::PrintScheduledEmployees() {
    PrintAttendanceReport(AttendanceReport::Scheduled);
}

void CTimeClockConfig::PrintDailySchedule() {
    PrintAttendanceReport(AttendanceReport::DailySchedule);
}

void CTimeClockConfig::PrintOnBreakEmployees() {
    PrintAttendanceReport(AttendanceReport::OnBreak);
}
