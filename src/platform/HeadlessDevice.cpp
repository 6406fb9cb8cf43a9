#include "platform/HeadlessDevice.h"

#include <cstdlib>

#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/Power.h"
#include "platform/Window.h"

CHeadlessDevice& GetHeadlessDevice() {
    static CHeadlessDevice device;
    return device;
}

void CHeadlessDevice::LoadScript(const std::string& text) {
    m_script.Load(text);
    m_loaded = true;
    m_waitLeft = 0;
    m_typing.clear();
    m_typed = 0;
}

void CHeadlessDevice::LoadScriptOnce() {
    if (m_loaded)
        return;
    m_loaded = true;
    const char* path = std::getenv("DRAVINQUORIN_SCRIPT");
    if (path != nullptr && *path != 0 && !m_script.LoadFile(path))
        PlatTrace("input script: cannot read the script file");
}

void CHeadlessDevice::Idle() {
    LoadScriptOnce();
    if (m_waitLeft > 0) {
        --m_waitLeft;
        PlatSleep(1);
        return;
    }
    for (;;) {
        if (m_typed < m_typing.size()) {
            int32_t code = VirtualKeyForChar(static_cast<unsigned char>(m_typing[m_typed++]));
            if (code >= 0) {
                PlatInjectKey(code);
                return;
            }
            continue;
        }
        const ScriptLine* line = m_script.Next();
        if (line == nullptr) {
            PlatRequestEnd(3);
            return;
        }
        if (Deliver(*line))
            return;
    }
}

bool CHeadlessDevice::Deliver(const ScriptLine& line) {
    switch (line.action) {
    case ScriptAction::Tap:
        PlatInjectTap(line.x, line.y);
        return true;
    case ScriptAction::Key:
        PlatInjectKey(line.value);
        return true;
    case ScriptAction::Type:
        m_typing = line.text;
        m_typed = 0;
        return false;
    case ScriptAction::Scan:
        PlatQueueScannedLabel(line.text);
        return true;
    case ScriptAction::Wait:
        // This pass is the first millisecond of the wait.
        if (line.value == 0)
            return false;
        m_waitLeft = line.value - 1;
        PlatSleep(1);
        return true;
    case ScriptAction::Shot:
        if (!PlatWriteScreenshot(PlatGetShotsFolder() + "/" + line.text + ".png"))
            PlatTrace("input script: cannot write the screenshot %s", line.text.c_str());
        return false;
    case ScriptAction::Battery:
        PlatForcePowerStatus(line.value == 1   ? PowerOverride::Low
                             : line.value == 2 ? PowerOverride::Critical
                                               : PowerOverride::None);
        return true;
    }
    return false;
}
