#include "platform/Clock.h"

#include <sched.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Window.h"

namespace {

int64_t HostUtcMillis() {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int64_t HostMonotonicMillis() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::atomic<int64_t> g_offset{0};
std::atomic<int64_t> g_virtualElapsed{0};
std::atomic<PlatSleepWatcher> g_sleepWatcher{nullptr};

// The thread of the first reading, which comes at program start: the UI
// thread. Only its sleeps and waits move the virtual clock; a helper thread
// (an in-process server, a file worker) waits in real time, so that how fast
// it runs, which depends on the machine's load, never moves the program's time.
std::thread::id ClockThread() {
    static const std::thread::id owner = std::this_thread::get_id();
    return owner;
}

// Both clocks start at the first reading, which comes at program start.
int64_t StartMonotonic() {
    ClockThread();
    static const int64_t start = HostMonotonicMillis();
    return start;
}

int64_t StartUtc() {
    static const int64_t start = HostUtcMillis();
    return start;
}

int64_t ElapsedMillis() {
    if (PlatClockIsVirtual())
        return g_virtualElapsed.load();
    return HostMonotonicMillis() - StartMonotonic();
}

int64_t BaseUtcMillis() {
    if (PlatClockIsVirtual())
        return StartUtc() + g_virtualElapsed.load();
    return HostUtcMillis();
}

} // namespace

bool PlatClockIsVirtual() {
    return PlatIsHeadless();
}

void PlatStartClock() {
    StartMonotonic();
    StartUtc();
}

bool PlatMovesVirtualClock() {
    return PlatClockIsVirtual() && std::this_thread::get_id() == ClockThread();
}

int64_t PlatGetUtcMillis() {
    return BaseUtcMillis() + g_offset.load();
}

void PlatSetUtcMillis(int64_t utcMillis) {
    g_offset.store(utcMillis - BaseUtcMillis());
}

uint32_t PlatGetTickCount() {
    return static_cast<uint32_t>(ElapsedMillis());
}

void PlatSetSleepWatcher(PlatSleepWatcher watcher) {
    g_sleepWatcher.store(watcher);
}

void PlatSleep(uint32_t milliseconds) {
    // Every sleep of the UI thread is a place where an end asked from
    // outside takes effect.
    PlatEndIfRequested();
    if (PlatMovesVirtualClock()) {
        // A zero sleep still moves the clock, so that polling loops progress.
        g_virtualElapsed.fetch_add(milliseconds == 0 ? 1 : milliseconds);
        if (const PlatSleepWatcher watcher = g_sleepWatcher.load())
            watcher(milliseconds);
        return;
    }
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    // Long sleeps (the share login's second) go in slices, so that an end
    // asked meanwhile is not held up.
    constexpr uint32_t kSliceMs = 50;
    while (milliseconds > 0) {
        const uint32_t slice = milliseconds < kSliceMs ? milliseconds : kSliceMs;
        struct timespec wait = {0, static_cast<long>(slice) * 1000000L};
        while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
        milliseconds -= slice;
        if (milliseconds > 0)
            PlatEndIfRequested();
    }
}

bool PlatUtcSecondsToLocal(int64_t utcSeconds, PlatCalendar* out) {
    time_t seconds = static_cast<time_t>(utcSeconds);
    struct tm local;
    if (out == nullptr || localtime_r(&seconds, &local) == nullptr)
        return false;
    out->year = local.tm_year + 1900;
    out->month = local.tm_mon + 1;
    out->day = local.tm_mday;
    out->weekday = local.tm_wday;
    out->hour = local.tm_hour;
    out->minute = local.tm_min;
    out->second = local.tm_sec;
    return true;
}

int64_t PlatLocalToUtcSeconds(const PlatCalendar& local) {
    struct tm fields = {};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    fields.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&fields));
}
