#pragma once
// The application frame: the one application object whose InitInstance runs
// the whole program, the display start-up and the release routine behind
// ShutdownApp.
#include <cstdint>

using AppInstance = intptr_t;

class CHandheldApp {
public:
    // Runs the program from the display start-up to the shutdown; returns 0.
    int32_t InitInstance();
};

// Opens the display, the keys and the main window; returns 0 in every case.
// IsDisplayStarted tells whether it got that far.
int32_t StartDisplay(AppInstance instance, const char16_t* commandLine, int32_t showCommand);
bool IsDisplayStarted();
uint16_t RegisterMainWindowClass(AppInstance instance);
int32_t CreateMainWindow(AppInstance instance, int32_t showCommand);

// Reads Path, Disk and Directory of the program's registry key and hands them
// to the folder store; false when the key cannot be opened.
bool ReadRegistryFolders();

// The release routine that ShutdownApp runs: task bar back, keys and display
// closed, back buffer and fonts freed, banner and link deleted, the window
// and its single-instance lock file removed.
void ReleaseApp(int32_t exitCode);
// Binds ReleaseApp to ShutdownApp and the platform's end requests (script
// used up, window closed, SIGTERM or SIGINT) to ShutdownApp.
void BindStartupHooks();
