#pragma once
// The sample restaurant's time clock: its settings, the job names, the employees' clock
// jobs, each employee's time card and schedule as the server keeps them, and
// the replies of the seven attendance reports. Times of day are local
// times of the sample day, Tuesday 15 December 2026, in the time zone of the
// process that builds them.
#include <cstdint>

#include "data/SmallTables.h"
#include "staff/TimeClockReports.h"

class CEmployeeTable;
class CTimeCard;
class CTimeClockConfig;

// Job numbers of the job names table.
constexpr int32_t kSampleJobService = 0; // "Salle"
constexpr int32_t kSampleJobBar = 1;     // "Bar"
constexpr int32_t kSampleJobKitchen = 2; // "Cuisine"

// The local time of hour:minute on day 12..31 of December 2026.
int32_t SampleClockTime(int32_t day, int32_t hour, int32_t minute);

// Rounding to the nearest 15 minutes, a punch receipt, breaks, reasons on
// every edit; punching in is not required to work. The time clock has its
// Messages button and the login asks about new messages.
void BuildSampleTimeClockConfig(CTimeClockConfig& config);
// Job names 0..2; the rest empty.
void BuildSampleJobNames(CDistributorTable& table);
// The waiter works in the dining room (slots 0, 2..4) or at the bar (slot
// 1); every other employee has one job, the manager's being the kitchen.
void BuildSampleClockJobs(CEmployeeTable& table);
// The employee's card: the waiter has three complete shifts (12, 13 and 14
// December, 10:00 to 18:00, the second with a 30-minute break and a meal
// charge of 5.00, the first holding an other amount of 2.50); every other
// card is empty. Every schedule has the day of scheduleDay (a time on it;
// -1 for the sample day) 09:00 to 17:00 and the next day 09:00 to 17:00: a
// server builds it on its own day, so that a punch at noon is late. The
// bytes the terminal does not read carry a pattern, so that a save can be
// checked to bring them back.
void BuildSampleTimeCard(int32_t employee, CTimeCard& card, int64_t scheduleDay = -1);
// The reply of an attendance report: flags (200 or 600 bytes), entries and,
// for the on-break report, the 1,080 bytes of break types. Each reply has a
// flagged entry whose group lies outside 0..39; the daily time cards have
// the waiter in two slots of one group; the daily absents are flagged only
// in second slots, so that they count as empty.
void BuildSampleAttendanceReply(AttendanceReport report, uint8_t* flags,
                                AttendanceEntryRecord* entries, uint8_t* breakTypes);
