/*
 * Keeps one slot for a character key, one for an arrow, and two mode flags. Recording stores the
 * code and raises its pending flag; clearing lowers only the flag, so the last code stays readable
 * after it was taken.
 */
#include "display/InputState.h"

namespace {
int32_t g_keyPending = 0;
uint8_t g_lastKey = 0;
int32_t g_arrowPending = 0;
int16_t g_arrowCode = 0;
int32_t g_charKeysEnabled = 0;
uint8_t g_windowActive = 1;
} // namespace

int32_t IsKeyPending() {
    return g_keyPending;
}
int32_t GetLastKey() {
    return g_lastKey;
}

// Does not test the character-key switch itself; callers check IsCharKeysEnabled first.
void RecordKey(uint8_t key) {
    g_lastKey = key;
    g_keyPending = 1;
}

void ClearKeyPending() {
    g_keyPending = 0;
}

int32_t IsArrowPending() {
    return g_arrowPending;
}
int32_t GetArrowCode() {
    return g_arrowCode;
}

void RecordArrow(int16_t code) {
    g_arrowCode = code;
    g_arrowPending = 1;
}

void ClearArrowPending() {
    g_arrowPending = 0;
}

void EnableCharKeys(int32_t on) {
    g_charKeysEnabled = on;
}
int32_t IsCharKeysEnabled() {
    return g_charKeysEnabled;
}

int32_t IsWindowActive() {
    return g_windowActive;
}
void SetWindowActive(int32_t active) {
    // Reduced to 0 or 1 first, since 256 would be cut to 0 in a uint8_t.
    g_windowActive = active != 0 ? 1 : 0;
}

void ResetInputState() {
    g_keyPending = 0;
    g_lastKey = 0;
    g_arrowPending = 0;
    g_arrowCode = 0;
    g_charKeysEnabled = 0;
    g_windowActive = 1;
}
