#pragma once
// The object whose constructor runs the start-up sequence and then the login
// and main menu loop, and whose destructor stops the scanner thread.
#include <cstdint>
#include <string>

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
    // The login passes, until the exit code is entered.
    void RunLoginLoop();
};

struct LoginState;

// The exit code of the login: the registry setting "LoginExitCode" when it
// has exactly 4 characters, else the default 6142.
std::string GetLoginExitCode();

// One login pass: the versioned download, the login keypad, what its button
// or entry asks for and, once an employee is identified, his main menu
// passes until he is logged out. 0 when the exit code ends the program,
// else 1 for a new login pass.
int32_t RunLoginPass(LoginState& login, const std::string& exitCode);

// The telephone number last entered for a delivery (10 characters and the
// terminating zero), offered again by the main menu.
extern char g_lastPhone[11];
