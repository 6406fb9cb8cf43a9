/*
 * Converts between time values and local calendar fields through the platform's clock functions,
 * so no time zone arithmetic is done here.
 */
#include "widgets/CalendarFields.h"

bool GetLocalFields(int64_t time, PlatCalendar* out) {
    if (PlatUtcSecondsToLocal(time, out))
        return true;
    *out = PlatCalendar{};
    return false;
}

int64_t MakeLocalTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                      int32_t second) {
    PlatCalendar fields{};
    fields.year = year;
    fields.month = month;
    fields.day = day;
    fields.hour = hour;
    fields.minute = minute;
    fields.second = second;
    return PlatLocalToUtcSeconds(fields);
}

int64_t TimeOnDateOf(int64_t time, int32_t hour, int32_t minute, int32_t second) {
    PlatCalendar fields{};
    GetLocalFields(time, &fields);
    // Rebuilding from the date fields, not adding seconds to midnight, keeps the hour right on
    // days when daylight time changes.
    return MakeLocalTime(fields.year, fields.month, fields.day, hour, minute, second);
}
