// Linked into every fuzz target, so that what an input does depends on the
// input alone: never on the day, the hour, the machine's zone, display or
// settings, how busy the machine is, or another copy of the same target
// running on it (a second CI run, a developer's `make fuzz`).
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/Clock.h"
#include "platform/Headless.h"

namespace {

// Tuesday 15 December 2026, 13:00 in the zone below (12:00 UTC).
constexpr long long kFuzzMomentMillis = 1797336000LL * 1000;

const bool g_pinned = [] {
    // A POSIX rule needs no zone files: Central European time.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    // A registry file of this process alone, which does not exist: no
    // setting of the user's own file reaches the target, and the lock that
    // keeps one copy of a window class running is this process's own.
    const std::string registry =
        "/nonexistent/quorin-fuzz-" + std::to_string(static_cast<long>(getpid())) + "/registry.ini";
    setenv("DRAVINQUORIN_REGISTRY", registry.c_str(), 1);
    // The virtual clock of the headless backend, standing at one moment.
    PlatUseHeadless();
    PlatSetUtcMillis(kFuzzMomentMillis);
    return true;
}();

} // namespace
