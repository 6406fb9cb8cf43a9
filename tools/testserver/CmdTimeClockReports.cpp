// The time clock's other questions:
//   "CHECKEMAIL" (0, employee): the int16 count of new messages, from the
//     share's fixture, else 0; switch "email-count N" overrides it.
//   "WHOHASTABLES" (0, 0): 200 bytes, byte n = 1 when employee n has open
//     tables; from the fixture, else none; switch "has-tables E" (repeatable)
//     marks employee E.
//   The seven attendance reports (0, 0): flags, entries and, for
//     "GETPAUSEDEMPLOYEE", break types, from the sample (or the fixture,
//     which holds the fields back to back).
#include "Commands.h"
#include "Session.h"
#include "sampledata/SampleTimeClock.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

bool SendReport(CSession& session, AttendanceReport report) {
    const int32_t count = GetAttendanceEntryCount(report);
    const bool onBreak = GetAttendanceReportKind(report).onBreak;
    const size_t entriesSize = static_cast<size_t>(count) * AttendanceEntryRecord::kSize;
    std::vector<uint8_t> reply(static_cast<size_t>(count) + entriesSize +
                               (onBreak ? kAttendanceBreakTypesSize : 0));
    auto entries = std::make_unique<AttendanceEntryRecord[]>(static_cast<size_t>(count));
    std::vector<uint8_t> breakTypes(kAttendanceBreakTypesSize);
    BuildSampleAttendanceReply(report, reply.data(), entries.get(), breakTypes.data());
    std::memcpy(reply.data() + count, static_cast<const void*>(entries.get()), entriesSize);
    if (onBreak)
        std::memcpy(reply.data() + count + entriesSize, breakTypes.data(), breakTypes.size());
    session.LoadFixture(reply.data(), static_cast<int32_t>(reply.size()));
    if (!session.SendField(reply.data(), count) ||
        !session.SendField(reply.data() + count, static_cast<int32_t>(entriesSize)))
        return false;
    return !onBreak ||
           session.SendField(reply.data() + count + entriesSize, kAttendanceBreakTypesSize);
}

} // namespace

bool HandleCheckEmail(CSession& session) {
    int16_t count = 0;
    session.LoadFixture(&count, sizeof count);
    count = static_cast<int16_t>(session.Switch("email-count", count));
    session.Note("messages " + std::to_string(count));
    return session.SendField(&count, sizeof count);
}

bool HandleWhoHasTables(CSession& session) {
    uint8_t owners[200] = {};
    session.LoadFixture(owners, sizeof owners);
    for (const std::string& line : session.SwitchLines("has-tables")) {
        const int employee = std::atoi(line.c_str());
        if (employee >= 0 && employee < 200)
            owners[employee] = 1;
    }
    return session.SendField(owners, sizeof owners);
}

bool HandleAbsentEmployees(CSession& session) {
    return SendReport(session, AttendanceReport::Absent);
}
bool HandleDailyAbsents(CSession& session) {
    return SendReport(session, AttendanceReport::DailyAbsents);
}
bool HandlePresentEmployees(CSession& session) {
    return SendReport(session, AttendanceReport::Present);
}
bool HandleDailyTimeCards(CSession& session) {
    return SendReport(session, AttendanceReport::DailyTimeCards);
}
bool HandleScheduledEmployees(CSession& session) {
    return SendReport(session, AttendanceReport::Scheduled);
}
bool HandleDailySchedule(CSession& session) {
    return SendReport(session, AttendanceReport::DailySchedule);
}
bool HandleOnBreakEmployees(CSession& session) {
    return SendReport(session, AttendanceReport::OnBreak);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kTimeClockReportsSwitches[] = {
    {"has-tables", "E", "employee E holds tables"},
};
const CSwitchRegistration kTimeClockReportsSwitchesRegistration("CmdTimeClockReports",
                                                                kTimeClockReportsSwitches);
