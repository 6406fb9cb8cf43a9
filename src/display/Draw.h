#pragma once
// The raster layer: one 240 x 320 RGB565 back buffer that every screen draws
// into, the single pixel writer with its clip rectangle, and the lines, shapes
// and fills built on it. Also the message pump that the modal loops call and
// the record of the last stylus tap.
#include <cstdint>

constexpr int32_t kScreenWidth = 240;
constexpr int32_t kScreenHeight = 320;
constexpr int32_t kBackBufferSize = kScreenWidth * kScreenHeight * 2; // 153,600 bytes

// Left, top, right, bottom; both corners are included.
struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct Point {
    int32_t x;
    int32_t y;
};

// How the inside of a shape is filled, in the outline colour. The hatchings
// are anchored to the screen, not to the shape. Any value not listed here
// draws the outline only.
using FillPattern = int32_t;
constexpr FillPattern kFillSolid = -1;
constexpr FillPattern kFillRows = 0;         // y mod 4 = 0
constexpr FillPattern kFillColumns = 1;      // x mod 4 = 0
constexpr FillPattern kFillDiagonal = 2;     // (x - y) mod 6 = 0
constexpr FillPattern kFillAntiDiagonal = 3; // (x + y) mod 6 = 0
constexpr FillPattern kFillGrid = 4;         // rows and columns
constexpr FillPattern kFillCross = 5;        // both diagonals
constexpr FillPattern kFillNone = 6;

// The back buffer lives from the display start-up to the shutdown routine.
// AllocateBackBuffer returns 1, or 0 when the memory cannot be had; the new
// buffer is black.
int32_t AllocateBackBuffer();
void FreeBackBuffer();
uint16_t* GetBackBuffer();
int32_t GetBackBufferSize(); // 153600

// What the display is told at a present: the area of the back buffer written
// since the last one. Every writer of the back buffer marks what it is about
// to write, before it writes, so that a present copies only those rows. A
// code that writes the buffer itself marks it with MarkDrawn or
// MarkScreenDrawn first. Empty when left > right.
void MarkDrawn(Rect area); // cut to the screen
void MarkScreenDrawn();
// The area written since the last call, which starts the next one empty.
Rect TakeDrawnArea();

// A frame built again whole on every pass, mostly over the same picture (the
// order screen): between BeginFrameBuild and FinishFrameBuild the drawing
// marks what it writes as usual; FinishFrameBuild then leaves marked for the
// next present only the rows that differ from the frame finished before, and
// those written since that frame was finished (a flash, a box, another
// screen), and keeps the new frame (one whole back buffer, kept until the
// back buffer is freed). The first frame, and one of which a part was
// presented while it was built, stays marked as drawn.
void BeginFrameBuild();
void FinishFrameBuild();

// The screen as it was at BeginKeepingRows, kept a row at a time: each row
// is copied into the store (GetBackBufferSize bytes) just before its first
// write, so that PutBackKeptRows gives back the whole screen as it was by
// copying only the rows written since. One keeper at a time (the status
// banner); PutBackKeptRows (of that store; another does nothing) and
// StopKeepingRows end it.
void BeginKeepingRows(uint16_t* store);
void PutBackKeptRows(const uint16_t* store);
void StopKeepingRows();

// Whole-screen copies of the back buffer out and back (a saved screen put
// back marks the screen written), and copies of one area; counted, so that
// a benchmark can tell how much each action copies.
struct DrawCounts {
    int64_t screenCopies = 0; // whole back buffers saved or put back
    int64_t areaCopies = 0;   // smaller areas saved or put back
};
void SaveScreen(void* into); // GetBackBufferSize bytes
void RestoreScreen(const void* from);
// The pixels of an area cut to the screen, row after row; its size is
// AreaPixels(area). An empty area copies nothing.
int32_t AreaPixels(Rect area);
void SaveArea(Rect area, uint16_t* into);
// Whether the area holds the pixels SaveArea saved from it.
bool IsAreaAsSaved(Rect area, const uint16_t* saved);
void RestoreArea(Rect area, const uint16_t* from);
const DrawCounts& GetDrawCounts();

// Writes the low 16 bits of colour at (x, y) unless the pixel lies outside the
// screen or, while clipping is on, outside the clip rectangle.
void PutPixel(int32_t x, int32_t y, int32_t colour);
// One clip rectangle for the whole program, bounds inclusive; off at start.
int32_t SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t DisableClip(); // keeps the bounds for a later SetClipRect
int32_t IsClipOn();
Rect GetClipRect();
// 1 when PutPixel would write every pixel of the area (bounds inclusive): it
// lies inside the screen and, while clipping is on, inside the clip rectangle.
// Widgets then draw it straight into the back buffer.
int32_t IsAreaDrawable(Rect area);

// length + 1 pixels from x to x + length on row y; none when length < 0.
void DrawHLine(int32_t x, int32_t y, int32_t length, int32_t colour);
// length + 1 pixels from y to y + length in column x; none when length < 0.
void DrawVLine(int32_t x, int32_t y, int32_t length, int32_t colour);
void DrawLine(float x1, float y1, float x2, float y2, int32_t colour, int32_t thickness);
void DrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, FillPattern pattern);
// Joins point i to point i + 1; a closed shape repeats its first point last.
// The fill scans the buffer between outline-coloured pixels.
void DrawPolygon(const Point* points, int32_t count, int32_t colour, FillPattern pattern);
void DrawEllipse(Rect rect, int32_t colour);
void FillEllipse(Rect rect, int32_t colour, FillPattern pattern);
// A solid diamond inscribed in the rectangle (odd spans grow by one pixel).
void DrawDiamond(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
int32_t RectWidth(Rect rect);  // right - left
int32_t RectHeight(Rect rect); // bottom - top

// Copies the back buffer to the display when blitFirst is not 0, then
// dispatches every pending window message. Never waits. (MessagePump.cpp)
void PumpMessages(uint8_t blitFirst);

// The last stylus tap, written by the window procedure: stores it, with
// whether it is the second press of a double tap, and marks it pending.
void RecordTap(uint16_t x, uint16_t y, int32_t secondOfDouble = 0);
void SetTapTaken(); // no tap pending
// 1 once per recorded tap (and marks it taken), else 0; 0 also for the
// second press of a double tap while those are ignored.
int32_t TakePendingTap();
// While on, the second press of a double tap is not taken: a question just
// drawn is not answered by a double tap whose first press came before it.
// The first tap taken turns it off (the question's own double taps count).
// Returns the setting before.
int32_t IgnoreSecondTaps(int32_t on);
int32_t GetTapX();
int32_t GetTapY();

// 1 when value is within 0.001 of its truncation to an int32, else 0.
int32_t IsWholeNumber(double value);
