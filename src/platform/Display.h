#pragma once
// The display-and-input stand-in: an RGB565 display memory (240 x 320 for the
// terminal, another size given at open for the launcher's splash) that the
// program copies its picture into, presented either in an SDL window or,
// headless, kept in memory and written as PNG screenshots. The backend is
// chosen at run time (DRAVINQUORIN_DISPLAY=sdl|headless).
#include <climits>
#include <cstdint>
#include <string>

#include "platform/Window.h"

constexpr int32_t kDisplayWidth = 240;
constexpr int32_t kDisplayHeight = 320;
constexpr uint32_t kDisplayFullScreen = 1;

enum class DisplayBackend { Sdl, Headless };

// The backend in use: decided once, from DRAVINQUORIN_DISPLAY, else sdl when
// a display server is reachable, else headless.
DisplayBackend PlatGetDisplayBackend();
bool PlatIsHeadless();

struct PlatDisplayProperties {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    int32_t xPitch; // bytes from one pixel to the next on a row
    int32_t yPitch; // bytes from one row to the next
};

// Opens the display of the given size (the sdl backend creates its window
// here, with the caption as its title); 1 on success. The size holds until
// the display is closed.
int32_t PlatOpenDisplay(PlatWindow window, uint32_t flags, int32_t width = kDisplayWidth,
                        int32_t height = kDisplayHeight, const char* caption = "Quorin");
int32_t PlatCloseDisplay();
// Hardware keys are routed to the window's message queue while input is open.
int32_t PlatOpenInput();
int32_t PlatCloseInput();
bool PlatIsDisplayOpen();
PlatDisplayProperties PlatGetDisplayProperties();
// Address of the display memory, or nullptr when the display is not open.
void* PlatBeginDraw();
// Presents what was written since PlatBeginDraw: the rows firstRow..lastRow
// (cut to the display), the others being as last presented; the whole
// display by default.
int32_t PlatEndDraw(int32_t firstRow = 0, int32_t lastRow = INT32_MAX);

// How many presents were made and how many rows they carried in all, and
// how many of them were the whole display; for the benchmarks.
struct PlatPresentCounts {
    int64_t presents = 0;
    int64_t wholeScreens = 0;
    int64_t rows = 0;
};
const PlatPresentCounts& PlatGetPresentCounts();

// Writes the display's current picture as a PNG file; 1 on success.
int32_t PlatWriteScreenshot(const std::string& path);
// A rectangle of the display (inclusive corners) that no picture the program
// writes shows: film frames and screenshots have it filled grey, while the
// window still shows it. It holds the text of an open secret entry; a
// rectangle with x2 < x1 or y2 < y1 hides nothing.
void PlatSetHiddenArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Takes the oldest label scanned since the last call; false when none waits.
bool PlatTakeScannedLabel(std::string* label);
// Whether a scanned label waits to be taken (the label is left in place).
bool PlatHasScannedLabel();

// What ends the program when the input script is used up (exit code 3) or
// the window is closed (exit code 0). The application binds its shutdown
// routine; until then the process exits with the code.
using PlatEndHandler = void (*)(int32_t exitCode);
void PlatSetEndHandler(PlatEndHandler handler);
