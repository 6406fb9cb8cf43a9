#pragma once
// In-process control of the headless backend for screen tests: select it,
// feed it a script, redirect its screenshots and its script-end action, read
// back the last presented frame and inject input directly.
#include <cstdint>
#include <string>

#include "platform/Display.h"

// Selects the headless backend; must come before the display is opened.
void PlatUseHeadless();
// Selects a backend, for a test that opens a real window; the display must be closed.
void PlatSelectBackend(DisplayBackend backend);
// Replaces the input script with the given text (same format as the file);
// the next yield starts at its first line.
void PlatLoadScript(const std::string& text);
void PlatSetShotsFolder(const std::string& folder);
std::string PlatGetShotsFolder();
// The 240 x 320 RGB565 pixels last presented (rows of 240 pixels).
const uint16_t* PlatGetPresentedFrame();
// Queues the messages a stylus press or a key would queue; secondOfDouble
// marks the second press of a double tap.
void PlatInjectTap(int32_t x, int32_t y, bool secondOfDouble = false);
void PlatInjectKey(int32_t virtualKey);
// Takes the place of the input script: called at every idle pass of the wait
// loop, so that a program run in-process can be fed its input and see each
// pass (the program waits for input there). nullptr gives the script back.
using PlatIdleFeeder = void (*)();
void PlatSetIdleFeeder(PlatIdleFeeder feeder);
// Called after every sleep of the virtual clock with the length asked, so
// that a test can act between the pauses of a loop that never waits for
// input. nullptr removes it.
using PlatSleepWatcher = void (*)(uint32_t milliseconds);
void PlatSetSleepWatcher(PlatSleepWatcher watcher);
// Drops queued messages, the window, its class registrations and the
// single-instance lock, so that a test can start the display again.
void PlatResetWindowing();
