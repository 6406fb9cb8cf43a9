// The readings, statistics, tip declarations, period reports and the end of
// day, in their least form until the readings are built: each shows "Not
// available" and does nothing.
#include "manager/Reading.h"

#include "display/MessageBox.h"

int32_t CReading::RunReading(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return ShowNotAvailable();
}
int32_t CReading::RunStatistics(int32_t, int32_t) {
    return ShowNotAvailable();
}
int32_t CReading::StartTipDeclaration(int32_t) {
    return ShowNotAvailable();
}
int32_t CReading::RunTipTeam(int32_t, int32_t) {
    return ShowNotAvailable();
}
int32_t CReading::ReportPerEndOfDay(int32_t, int32_t, int32_t) {
    return ShowNotAvailable();
}
int32_t CReading::ReportWeekly(int32_t, int32_t, int32_t) {
    return ShowNotAvailable();
}
int32_t CReading::ReportMonthly(int32_t, int32_t, int32_t) {
    return ShowNotAvailable();
}
int32_t CReading::ReportYearly(int32_t, int32_t, int32_t) {
    return ShowNotAvailable();
}
int32_t CReading::ReportPeriodic(int32_t, int32_t, int32_t) {
    return ShowNotAvailable();
}
int32_t CReading::ReportByTimeGap(int32_t, int32_t, int32_t) {
    return ShowNotAvailable();
}

int32_t RunReportMenu(int32_t) {
    return ShowNotAvailable();
}
int32_t RunEndOfDay() {
    return ShowNotAvailable();
}
