#pragma once
// The one place that marks a secret entry (a card number, an expiry, a PIN)
// open on the screen. While one is, its text shows in the window as the entry
// draws it, but every picture the program writes (film frames, scripted
// shots, F12 shots) has the entry's text area covered, so that no file ever
// holds what was typed. An area is open for the life of the object; the one
// open before it comes back when it ends.
#include <cstdint>

class CSecretEntryArea {
public:
    // Screen coordinates, inclusive corners.
    CSecretEntryArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    ~CSecretEntryArea();
    CSecretEntryArea(const CSecretEntryArea&) = delete;
    CSecretEntryArea& operator=(const CSecretEntryArea&) = delete;

private:
    int32_t m_previous[4];
};
