#include "widgets/CalendarFields.h"

#include "platform/Clock.h"

bool GetLocalFields(int64_t time, LocalFields* out) {
    PlatCalendar cal{};
    if (!PlatUtcSecondsToLocal(time, &cal)) {
        *out = LocalFields{};
        return false;
    }
    *out = LocalFields{cal.year, cal.month,  cal.day,   cal.weekday + 1,
                       cal.hour, cal.minute, cal.second};
    return true;
}

int64_t MakeLocalTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                      int32_t second) {
    PlatCalendar cal{};
    cal.year = year;
    cal.month = month;
    cal.day = day;
    cal.hour = hour;
    cal.minute = minute;
    cal.second = second;
    return PlatLocalToUtcSeconds(cal);
}

int64_t TimeOnDateOf(int64_t time, int32_t hour, int32_t minute, int32_t second) {
    LocalFields f{};
    GetLocalFields(time, &f);
    return MakeLocalTime(f.year, f.month, f.day, hour, minute, second);
}
