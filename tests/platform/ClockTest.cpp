#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/Clock.h"
#include "platform/Headless.h"

namespace {

TEST(VirtualClock, MovesOnlyBySleeps) {
    PlatUseHeadless();
    ASSERT_TRUE(PlatClockIsVirtual());
    uint32_t tick = PlatGetTickCount();
    int64_t utc = PlatGetUtcMillis();
    EXPECT_EQ(PlatGetTickCount(), tick);
    PlatSleep(250);
    EXPECT_EQ(PlatGetTickCount() - tick, 250u);
    EXPECT_EQ(PlatGetUtcMillis() - utc, 250);
    // A zero sleep still moves the clock, so polling loops progress.
    PlatSleep(0);
    EXPECT_EQ(PlatGetTickCount() - tick, 251u);
}

// A helper thread (an in-process server, a file worker) sleeps in real time:
// how long it runs, which follows the machine's load, never moves the
// program's virtual time; only the thread that first read the clock does.
TEST(VirtualClock, OtherThreadsSleepInRealTimeWithoutMovingIt) {
    PlatUseHeadless();
    const uint32_t tick = PlatGetTickCount();
    EXPECT_TRUE(PlatMovesVirtualClock());
    bool moves = true;
    std::chrono::steady_clock::duration slept{};
    std::thread([&] {
        moves = PlatMovesVirtualClock();
        const auto start = std::chrono::steady_clock::now();
        PlatSleep(30);
        slept = std::chrono::steady_clock::now() - start;
    }).join();
    EXPECT_FALSE(moves);
    EXPECT_GE(slept, std::chrono::milliseconds(30));
    EXPECT_EQ(PlatGetTickCount(), tick);
    PlatSleep(5);
    EXPECT_EQ(PlatGetTickCount() - tick, 5u);
}

TEST(VirtualClock, StartsNearTheHostTime) {
    PlatUseHeadless();
    int64_t host = static_cast<int64_t>(std::time(nullptr)) * 1000;
    int64_t device = PlatGetUtcMillis();
    // The tests of this program sleep at most minutes of virtual time.
    EXPECT_LT(std::llabs(device - host), 3600 * 1000);
}

TEST(VirtualClock, SettingTheDeviceClockMovesOnlyTheOffset) {
    PlatUseHeadless();
    int64_t before = PlatGetUtcMillis();
    uint32_t tick = PlatGetTickCount();
    int64_t target = 1767225600000; // 2026-01-01 00:00 UTC
    PlatSetUtcMillis(target);
    EXPECT_EQ(PlatGetUtcMillis(), target);
    EXPECT_EQ(PlatGetTickCount(), tick);
    PlatSleep(1000);
    EXPECT_EQ(PlatGetUtcMillis(), target + 1000);
    PlatSetUtcMillis(before + 1000);
    EXPECT_EQ(PlatGetUtcMillis(), before + 1000);
}

TEST(LocalCalendar, RoundTripsWithTheHostZone) {
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    struct Case {
        int64_t utc;
        PlatCalendar local;
    } cases[] = {
        {1767225600, {2025, 12, 31, 3, 19, 0, 0}}, // winter: UTC-5
        {1751371200, {2025, 7, 1, 2, 8, 0, 0}},    // summer: UTC-4
    };
    for (const Case& c : cases) {
        PlatCalendar got;
        ASSERT_TRUE(PlatUtcSecondsToLocal(c.utc, &got));
        EXPECT_EQ(got.year, c.local.year);
        EXPECT_EQ(got.month, c.local.month);
        EXPECT_EQ(got.day, c.local.day);
        EXPECT_EQ(got.weekday, c.local.weekday);
        EXPECT_EQ(got.hour, c.local.hour);
        EXPECT_EQ(got.minute, c.local.minute);
        EXPECT_EQ(PlatLocalToUtcSeconds(c.local), c.utc);
    }
    unsetenv("TZ");
    tzset();
}

} // namespace
