#pragma once
// The reading object: what one reading, statistics or tip declaration run
// works on. The manager menu builds one for each such entry and deletes it
// afterwards.
#include <cstdint>

class CReading {
public:
    CReading() = default;
    ~CReading() = default;
    CReading(const CReading&) = delete;
    CReading& operator=(const CReading&) = delete;

    // A reading of sales of the employee: kind, output 1 printed / 0 on the
    // screen / 2 silent, whether an on-screen reading may be printed, and
    // the kind's two values.
    int32_t RunReading(int32_t employee, int32_t kind, int32_t output, int32_t printAllowed,
                       int32_t value1, int32_t value2);
    int32_t RunStatistics(int32_t mode, int32_t printAllowed);
    int32_t StartTipDeclaration(int32_t employee);
    int32_t RunTipTeam(int32_t employee, int32_t editable);
    // The period reports of the report menu.
    int32_t ReportPerEndOfDay(int32_t employee, int32_t output, int32_t printAllowed);
    int32_t ReportWeekly(int32_t employee, int32_t output, int32_t printAllowed);
    int32_t ReportMonthly(int32_t employee, int32_t output, int32_t printAllowed);
    int32_t ReportYearly(int32_t employee, int32_t output, int32_t printAllowed);
    int32_t ReportPeriodic(int32_t employee, int32_t output, int32_t printAllowed);
    int32_t ReportByTimeGap(int32_t employee, int32_t output, int32_t printAllowed);
};

// The report menu of the manager functions for the current employee.
int32_t RunReportMenu(int32_t employee);
// The end of day procedure.
int32_t RunEndOfDay();
