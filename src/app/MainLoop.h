#pragma once
// The object whose constructor runs the start-up sequence and then the login
// and main menu loop, and whose destructor stops the scanner thread.
#include <cstdint>

class CMainLoop {
public:
    // Reads the cached tables, starts the link, downloads what changed,
    // loads the images, starts the scanner and runs the login loop until the
    // exit code is entered.
    CMainLoop();
    // Stops the scanner thread and waits for it, at most kScannerStopSeconds.
    virtual ~CMainLoop();

    // A scanner thread that does not confirm its end within this time is
    // left to end with the process rather than hold the shutdown.
    static constexpr int32_t kScannerStopSeconds = 5;

private:
    void StartScanner();
    // The login passes: each runs the versioned download and shows the login
    // keypad; the exit code ends them.
    void RunLoginLoop();
};

// The telephone number last entered for a delivery (10 characters and the
// terminating zero), offered again by the main menu.
extern char g_lastPhone[11];
