#pragma once
// The headless backend: no window; the display memory is the picture, input
// comes from the input script, one event per idle pass of the wait loop.
#include <cstdint>
#include <string>

#include "platform/DisplayDevice.h"
#include "platform/InputScript.h"

class CHeadlessDevice : public CDisplayDevice {
public:
    int32_t Open() override { return 1; }
    void Close() override {}
    void Present(const uint16_t*) override {}
    void PollEvents() override {}
    void SetVisible(bool) override {}
    void Raise() override {}
    void Idle() override;

    void LoadScript(const std::string& text);

private:
    void LoadScriptOnce();
    // Delivers a line; true when it was an input event (the pass is over).
    bool Deliver(const ScriptLine& line);

    CInputScript m_script;
    bool m_loaded = false;
    int64_t m_waitLeft = 0;
    std::string m_typing;
    size_t m_typed = 0;
};

CHeadlessDevice& GetHeadlessDevice();
