#pragma once
// The seven attendance reports: the server decides who is absent, present,
// scheduled or on break (now, or in the three shifts of the day) and answers
// blocks indexed by employee number, which are printed grouped under job or
// break-type headings.
#include <cstdint>

#include "link/ByteRecord.h"

class CPrintJob;

// One employee's (or one shift's) line of a report.
class AttendanceEntryRecord : public CByteRecord<12> {
public:
    static constexpr int32_t kFirstTime = 0;  // punch-in, scheduled start or break start
    static constexpr int32_t kSecondTime = 4; // punch-out or scheduled end; none = invalid
    static constexpr int32_t kGroup = 8;      // int8 job 0..39, or break type on the break report

    int32_t GetFirstTime() const { return GetInt32(kFirstTime); }
    void SetFirstTime(int32_t t) { SetInt32(kFirstTime, t); }
    int32_t GetSecondTime() const { return GetInt32(kSecondTime); }
    void SetSecondTime(int32_t t) { SetInt32(kSecondTime, t); }
    int32_t GetGroup() const { return GetInt8(kGroup); }
    void SetGroup(int32_t group) { SetInt8(kGroup, static_cast<int8_t>(group)); }
};
static_assert(sizeof(AttendanceEntryRecord) == 12);

enum class AttendanceReport {
    Absent,
    DailyAbsents,
    Present,
    DailyTimeCards,
    Scheduled,
    DailySchedule,
    OnBreak,
};

// What a member of the family asks and prints.
struct AttendanceReportKind {
    const char* keyword;
    uint32_t titleResId;
    bool daily;   // three slots per employee
    bool onBreak; // break types follow; headings are break types
    // 0 first time only, 1 both, 2 the second only when it is a valid time.
    int32_t timeLines;
};

constexpr int32_t kAttendanceEmployees = 200;
constexpr int32_t kAttendanceSlots = 3;
constexpr int32_t kAttendanceGroups = 40;
constexpr int32_t kAttendanceBreakTypesSize = 1080;

const AttendanceReportKind& GetAttendanceReportKind(AttendanceReport report);
// The number of flags and entries of the report's reply: 200 or 600.
int32_t GetAttendanceEntryCount(AttendanceReport report);

// Whether the reply names anybody: any flag of the single reports, the first
// slot of each employee on the day reports.
bool HasAttendanceEntries(AttendanceReport report, const uint8_t* flags);
// Appends the report's markup (head, headings and time lines, separator and
// cut) to job; breakTypes is the 1,080-byte block of the on-break reply.
void AppendAttendanceReport(CPrintJob& job, AttendanceReport report, const uint8_t* flags,
                            const AttendanceEntryRecord* entries, const uint8_t* breakTypes,
                            int32_t now);
// The whole operation: request, emptiness test, printing on g_printJob.
void PrintAttendanceReport(AttendanceReport report);
