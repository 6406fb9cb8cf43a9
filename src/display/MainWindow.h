#pragma once
// The two ends of the program's single window: the window procedure, which
// turns stylus and key messages into the input state, and the copy of the
// back buffer to the display memory.
#include <cstdint>

#include "platform/Window.h"

// The program's only window (0 until CreateMainWindow made it).
extern PlatWindow g_mainWindow;

intptr_t MainWindowProc(PlatWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Copies the back buffer to the display memory in the layout kept by
// SetDisplayLayout and presents it; nothing at all unless the display has 16
// bits per pixel. Only the rows written since the last copy are copied
// (none: no copy and no present); the display memory keeps the others.
void BlitBackBuffer();

// The display properties read at start-up: bits per pixel and the byte
// distances between horizontally (x pitch) and vertically (y pitch)
// adjacent pixels of the display memory.
void SetDisplayLayout(int32_t bitsPerPixel, int32_t xPitch, int32_t yPitch);

// Where BlitBackBuffer writes: the display calls by default; tests hand in
// their own memory. Passing nullptr for either restores the display calls.
// The end call is told the first and last rows of the memory written. A new
// target gets the whole screen at the next copy.
using BlitBeginFunction = void* (*)();
using BlitEndFunction = int32_t (*)(int32_t firstRow, int32_t lastRow);
void SetBlitTarget(BlitBeginFunction begin, BlitEndFunction end);

// Shows (non-zero) or hides (0) the shell's task bar, input-panel button and tray.
void ShowTaskbar(int32_t show);
