#include "app/MainLoop.h"

#include "display/Colours.h"
#include "display/Draw.h"
#include "display/Font.h"

CMainLoop::CMainLoop() {
    // A tap made while the program was starting must not reach the login.
    while (TakePendingTap() != 0)
        PumpMessages(1);
    DrawTextAtCursor("Reading data\n", GetPaletteColor(15));
    PumpMessages(1);
}

CMainLoop::~CMainLoop() {}
