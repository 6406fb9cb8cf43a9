#include "base/Shutdown.h"

#include <cstdio>
#include <cstdlib>

namespace {
ShutdownHandler g_shutdownHandler = nullptr;
}

void SetShutdownHandler(ShutdownHandler handler) {
    g_shutdownHandler = handler;
}

void ShutdownApp(int32_t exitCode) {
    if (g_shutdownHandler != nullptr)
        g_shutdownHandler(exitCode);
    if (exitCode == kShutdownReturn)
        return;
    std::fflush(nullptr);
    // The process status keeps the low 8 bits, so -1 is seen as 255.
    std::exit(exitCode);
}
