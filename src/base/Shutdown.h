#pragma once
// The single exit path of the terminal program. The routine that releases
// the display and the shared objects belongs to the application frame, which
// binds it at start-up; lower folders call ShutdownApp through this header.
#include <cstdint>

// Exit code that releases everything and returns to the caller instead of
// ending the program.
constexpr int32_t kShutdownReturn = -9999;

// Releases the display, the keys and the shared objects, then ends the
// program with the exit code unless the code is kShutdownReturn.
void ShutdownApp(int32_t exitCode);

using ShutdownHandler = void (*)(int32_t exitCode);
// Binds the release routine; ShutdownApp calls it, then ends the program.
void SetShutdownHandler(ShutdownHandler handler);
