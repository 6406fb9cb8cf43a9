#pragma once
// The one-line progress text in the bottom strip of the screen, shown while
// the terminal works without waiting for the user (a request, a save). It
// remembers the screen as it was and puts it back when hidden: whatever was
// drawn meanwhile is undone.
#include <cstdint>
#include <memory>

class CStatusBanner {
public:
    static constexpr int32_t kTextSize = 300;

    CStatusBanner();
    virtual ~CStatusBanner();
    CStatusBanner(const CStatusBanner&) = delete;
    CStatusBanner& operator=(const CStatusBanner&) = delete;

    // Draws text (at most 299 characters) over the screen as it was before
    // the banner first showed; the same text twice in a row draws nothing.
    void Show(const char* text);
    // Puts the saved screen back; refresh = 1 also copies it to the display.
    void Hide(int32_t refresh);

    int32_t IsShown() const { return shown; }
    const char* GetText() const { return text; }

private:
    char text[kTextSize] = {};
    int32_t shown = 0;
    // The screen's rows as they were before the first write after Show.
    std::unique_ptr<uint16_t[]> savedFrame;
};

// Created with the display at start-up and deleted by the shutdown routine.
extern CStatusBanner* g_statusBanner;
