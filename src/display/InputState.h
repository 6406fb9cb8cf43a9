#pragma once
// The input state that the window procedure records and the input wait loop
// consumes: the last character key, the last arrow key, whether character
// keys may be recorded, and whether the window is active. Nothing is queued:
// a new key overwrites one not taken yet. UI thread only.
#include <cstdint>

constexpr int16_t kArrowUp = 1;
constexpr int16_t kArrowDown = 2;
constexpr int16_t kArrowLeft = 3;
constexpr int16_t kArrowRight = 4;

int32_t IsKeyPending();
int32_t
GetLastKey(); // 8-bit code: 32..127, 13 Enter, 27 Escape, 8 Backspace, or a scanned character
// Marks a key pending with that code (the window procedure, a scanned character).
void RecordKey(uint8_t key);
void ClearKeyPending();

int32_t IsArrowPending();
int32_t GetArrowCode(); // kArrowUp .. kArrowRight
void RecordArrow(int16_t code);
void ClearArrowPending();

// Character keys are recorded only while enabled; arrows always are.
void EnableCharKeys(int32_t on);
int32_t IsCharKeysEnabled();

// 1 at start; 0 while the window is inactive or disabled.
int32_t IsWindowActive();
void SetWindowActive(int32_t active);

// Everything back to the start state (tests, a second display start).
void ResetInputState();
