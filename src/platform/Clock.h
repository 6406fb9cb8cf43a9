#pragma once
// The device clock. On the host it is the host clock plus an offset that the
// program owns: setting the device clock moves only the offset. Under the
// headless backend the clock is virtual and moves only by script waits and by
// the program's own sleeps, so time-outs are exact and tests never really wait.
#include <cstdint>

// Milliseconds since 1970-01-01 00:00 UTC on the device clock.
int64_t PlatGetUtcMillis();

// Sets the device clock to the given UTC milliseconds (moves the offset only).
void PlatSetUtcMillis(int64_t utcMillis);

// Milliseconds since the program started, monotonic.
uint32_t PlatGetTickCount();

// Sleeps (or, headless, advances the virtual clock by) the given milliseconds.
// Another thread than the one that first read the clock always sleeps in real
// time and leaves the virtual clock where it is.
void PlatSleep(uint32_t milliseconds);

// Local calendar conversion with the host time zone and daylight rule.
struct PlatCalendar {
    int32_t year;    // e.g. 2026
    int32_t month;   // 1..12
    int32_t day;     // 1..31
    int32_t weekday; // 0 Sunday .. 6 Saturday
    int32_t hour;
    int32_t minute;
    int32_t second;
};
bool PlatUtcSecondsToLocal(int64_t utcSeconds, PlatCalendar* out);
// Local calendar fields to UTC seconds; the host decides whether daylight time applies.
int64_t PlatLocalToUtcSeconds(const PlatCalendar& local);

// Whether the virtual (headless) clock is in use.
bool PlatClockIsVirtual();

// Whether the calling thread's sleeps and waits move the virtual clock: the
// clock is virtual and this is the thread that first read it (the UI thread).
bool PlatMovesVirtualClock();

// Fixes the start of the tick count and of the virtual clock at the present
// moment; the display start-up calls it, later calls change nothing.
void PlatStartClock();
