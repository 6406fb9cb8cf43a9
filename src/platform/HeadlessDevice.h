#pragma once
// The headless backend: no window; the display memory is the picture, input
// comes from the input script, one event per idle pass of the wait loop.
// With DRAVINQUORIN_FILM=DIR every presented frame that differs from the one
// before is written to DIR as 00000.png, 00001.png ... (at most 100,000), so
// that the screens that pass without waiting for input can be seen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DisplayDevice.h"
#include "platform/InputScript.h"

class CHeadlessDevice : public CDisplayDevice {
public:
    int32_t Open() override;
    void Close() override {}
    void Present(const uint16_t* pixels, int32_t firstRow, int32_t lastRow) override;
    void PollEvents() override {}
    void SetVisible(bool) override {}
    void Raise() override {}
    void Idle() override;

    void LoadScript(const std::string& text);
    // Loads the script named by DRAVINQUORIN_SCRIPT strictly; false with
    // "script line N: ..." in error when the file cannot be read (N = 0) or
    // line N is not understood. No variable: true, nothing loaded.
    bool LoadScriptFromEnvironment(std::string* error);

private:
    void LoadScriptOnce();
    // Delivers a line; true when it was an input event (the pass is over).
    bool Deliver(const ScriptLine& line);

    void WriteFilmFrame(const uint16_t* pixels);

    CInputScript m_script;
    bool m_loaded = false;
    // The last event delivered was a tap, there: a tap at the same place
    // right after it (no wait, key or text between) is a double tap.
    bool m_justTapped = false;
    int32_t m_tapX = 0;
    int32_t m_tapY = 0;
    int64_t m_waitLeft = 0;
    std::string m_typing;
    size_t m_typed = 0;
    bool m_filmChecked = false;
    std::string m_filmFolder;
    int32_t m_filmFrames = 0;
    std::vector<uint16_t> m_lastFrame;
};

CHeadlessDevice& GetHeadlessDevice();
