#pragma once
// The object whose constructor runs the start-up sequence and then the login
// and main menu loop, and whose destructor stops the scanner thread.
#include <cstdint>

class CMainLoop {
public:
    CMainLoop();
    virtual ~CMainLoop();
};
