#pragma once
// Local calendar fields of time values (seconds since 1970) and back, in the
// device's time zone with its daylight rule. Results are 64-bit so that the
// calendar can reach months past the end of the 32-bit time range.
#include <cstdint>

#include "platform/Clock.h"

// The fields of time (weekday 0 Sunday .. 6 Saturday); false, with the fields
// zeroed, when the time has no local calendar date.
bool GetLocalFields(int64_t time, PlatCalendar* out);
// The time value of local calendar fields; the platform decides daylight time.
int64_t MakeLocalTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                      int32_t second);
// The given hour, minute and second on the local date of time.
int64_t TimeOnDateOf(int64_t time, int32_t hour, int32_t minute, int32_t second);
