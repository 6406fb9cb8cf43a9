#pragma once
// The two ends of the program's single window: the window procedure, which
// turns stylus and key messages into the input state, and the copy of the
// back buffer to the display memory.
#include <cstdint>

#include "platform/Window.h"

// The program's only window (0 until CreateMainWindow made it).
extern PlatWindow g_mainWindow;

intptr_t MainWindowProc(PlatWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Copies the whole back buffer to the display memory in the layout kept by
// SetDisplayLayout; nothing at all unless the display has 16 bits per pixel.
void BlitBackBuffer();

// The display properties read at start-up: bits per pixel and the byte
// distances between horizontally (x pitch) and vertically (y pitch)
// adjacent pixels of the display memory.
void SetDisplayLayout(int32_t bitsPerPixel, int32_t xPitch, int32_t yPitch);

// Where BlitBackBuffer writes: the display calls by default; tests hand in
// their own memory. Passing nullptr for either restores the display calls.
using BlitBeginFunction = void* (*)();
using BlitEndFunction = int32_t (*)();
void SetBlitTarget(BlitBeginFunction begin, BlitEndFunction end);

// Shows (non-zero) or hides (0) the shell's task bar, input-panel button and tray.
void ShowTaskbar(int32_t show);
