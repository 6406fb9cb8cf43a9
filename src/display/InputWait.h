#pragma once
// The wait of every modal loop: it keeps the window messages flowing, copies
// the back buffer to the display, takes scanned characters, watches the
// armed time-out and the battery, and tests the server link while idle. It
// returns as soon as one event ends the wait; the caller then reads what
// happened (keys and arrows through InputState.h, the touch here).
#include <cstdint>

#include "display/InputState.h"

class CPanel;

// 1 when the wait ended with a tap, else 0. wait = 0 makes one pass;
// noRefresh = 1 never copies the back buffer to the display.
int32_t WaitForInput(int32_t wait, int32_t noRefresh);
// What a pass of the wait that found nothing does last: yields to the platform
// (which feeds the headless script), unless a scanned label is still on its way.
// Loops that poll with one-pass waits call it between their passes.
void YieldForInput();

// A time-out for the next wait only; 0 = none. A negative value ends the
// next wait at its first pass.
void SetInputTimeout(int32_t seconds);
int32_t GetInputTimeout();
int32_t IsInputTimedOut();

// Arrow keys may end the next wait (character keys: EnableCharKeys).
void EnableArrowKeys(int32_t on);
int32_t IsArrowKeysEnabled();

// The tap that ended the last wait; 999, 999 = none.
constexpr int32_t kNoTouch = 999;
int32_t GetTouchX();
int32_t GetTouchY();
void ResetTouch();               // no touch, no active widget
void ConsumeTouch(int32_t flag); // the same; the flag has no effect

// The widget that takes the current press without a tap.
void SetActiveWidget(CPanel* widget);
CPanel* GetActiveWidget();

// Drains pending keys and scanned characters; returns 0.
int32_t FlushInput();

// Darkens every other pixel (a checkerboard) of the screen or of the
// rectangle x1 <= x < x2, y1 <= y < y2.
void DimScreen();
void DimRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The idle test of the server link (CServerLink::CheckServerConnection on
// g_serverLink), made after every 30 s without an event. The link lives in a
// later folder; the application binds it here. Unbound, no test is made.
constexpr int32_t kIdleLinkTestSeconds = 30;
using IdleLinkCheck = void (*)();
void SetIdleLinkCheck(IdleLinkCheck check);

// Back to the start state (tests, a second display start).
void ResetInputWait();
