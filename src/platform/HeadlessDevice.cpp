/*
 * Stands in for a screen and a user: it feeds the program scripted input and can keep its pictures
 * as a numbered film. Input moves one step for each idle pass of the wait loop, and Idle takes it
 * from the bound feeder if there is one, else from an unfinished wait, else from text still being
 * typed, else from the next script line. Those leftovers live in the device between passes, so
 * loading a script resets them. Output runs separately through Present, which compares the changed
 * rows with a kept copy and writes a frame when they differ.
 */
#include "platform/HeadlessDevice.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/Power.h"
#include "platform/Window.h"

namespace {
PlatIdleFeeder g_idleFeeder = nullptr;

// Appends line to the control file DRAVINQUORIN_CONTROL names. The file is
// replaced in one step (a new copy renamed over it), so that the server,
// which reads it whole at each connection, never reads half a line.
bool AppendControlLine(const std::string& line) {
    const char* path = std::getenv("DRAVINQUORIN_CONTROL");
    if (path == nullptr || *path == 0)
        return false;
    std::string content;
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream whole;
        if (in)
            whole << in.rdbuf();
        content = whole.str();
    }
    // Without this a last line lacking its newline would run into the new one.
    if (!content.empty() && content.back() != '\n')
        content += '\n';
    content += line + "\n";
    const std::string copy = std::string(path) + ".new";
    {
        std::ofstream out(copy, std::ios::binary | std::ios::trunc);
        out << content;
        // A failed write leaves the old control file untouched, since the rename is not reached.
        if (!out.flush())
            return false;
    }
    return std::rename(copy.c_str(), path) == 0;
}
} // namespace

void PlatSetIdleFeeder(PlatIdleFeeder feeder) {
    g_idleFeeder = feeder;
}

CHeadlessDevice& GetHeadlessDevice() {
    static CHeadlessDevice device;
    return device;
}

// Clears a wait or typing left half done, so that it does not run on into the new script. Setting
// m_loaded keeps LoadScriptOnce from replacing the text with the script named in the environment.
void CHeadlessDevice::LoadScript(const std::string& text) {
    m_script.Load(text);
    m_loaded = true;
    m_justTapped = false;
    m_waitLeft = 0;
    m_typing.clear();
    m_typed = 0;
}

// Having no script named counts as success and leaves m_loaded false; error concerns only a named
// file that fails to load.
bool CHeadlessDevice::LoadScriptFromEnvironment(std::string* error) {
    const char* path = std::getenv("DRAVINQUORIN_SCRIPT");
    if (path == nullptr || *path == 0)
        return true;
    if (!m_script.LoadFileStrict(path, error))
        return false;
    m_loaded = true;
    m_waitLeft = 0;
    m_typing.clear();
    m_typed = 0;
    return true;
}

int32_t CHeadlessDevice::Open() {
    // The display memory starts black: a first frame that is still black
    // is not worth a picture.
    m_lastFrame.assign(static_cast<size_t>(PlatDisplayWidth()) * PlatDisplayHeight(), 0);
    return 1;
}

void CHeadlessDevice::Present(const uint16_t* pixels, int32_t firstRow, int32_t lastRow) {
    if (!m_filmChecked) {
        m_filmChecked = true;
        const char* folder = std::getenv("DRAVINQUORIN_FILM");
        if (folder != nullptr && *folder != 0)
            m_filmFolder = folder;
    }
    if (m_filmFolder.empty() || pixels == nullptr)
        return;
    const size_t count = static_cast<size_t>(PlatDisplayWidth()) * PlatDisplayHeight();
    // A kept copy of another size shares no rows with this picture, so it restarts black and the
    // whole screen is compared.
    if (m_lastFrame.size() != count) {
        m_lastFrame.assign(count, 0);
        firstRow = 0;
        lastRow = PlatDisplayHeight() - 1;
    }
    // The other rows are as the last frame has them: only these are
    // compared and kept, but a frame of the film is the whole screen.
    const size_t from = static_cast<size_t>(firstRow) * PlatDisplayWidth();
    // Counts pixels, not rows: at width 240, rows 10 to 19 start at pixel 2400 and cover 2400
    // pixels, or 4800 bytes.
    const size_t rows = static_cast<size_t>(lastRow - firstRow + 1) * PlatDisplayWidth();
    if (std::memcmp(m_lastFrame.data() + from, pixels + from, rows * sizeof(uint16_t)) == 0)
        return;
    std::memcpy(m_lastFrame.data() + from, pixels + from, rows * sizeof(uint16_t));
    WriteFilmFrame(pixels);
}

void CHeadlessDevice::WriteFilmFrame(const uint16_t* pixels) {
    constexpr int32_t kMaxFrames = 100000; // five digits
    if (m_filmFrames >= kMaxFrames)
        return;
    // Each missing folder of the path is made, as for screenshots.
    for (size_t slash = m_filmFolder.find('/', 1);; slash = m_filmFolder.find('/', slash + 1)) {
        // For "/a/b" the passes make "/a" and then "/a/b"; the search starts at index 1 to step
        // over the root slash.
        const std::string part = m_filmFolder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            break;
        if (slash == std::string::npos)
            break;
    }
    char name[16];
    std::snprintf(name, sizeof name, "/%05d.png", static_cast<int>(m_filmFrames));
    if (PlatWritePicture(m_filmFolder + name, pixels) == 0)
        PlatTrace("film: cannot write frame %d", static_cast<int>(m_filmFrames));
    // A frame that could not be written still uses up its number.
    ++m_filmFrames;
}

void CHeadlessDevice::LoadScriptOnce() {
    if (m_loaded)
        return;
    // Set before the attempt, so that an unreadable file is reported once and not at every pass.
    m_loaded = true;
    const char* path = std::getenv("DRAVINQUORIN_SCRIPT");
    if (path != nullptr && *path != 0 && !m_script.LoadFile(path))
        PlatTrace("input script: cannot read the script file");
}

void CHeadlessDevice::Idle() {
    if (g_idleFeeder != nullptr) {
        g_idleFeeder();
        return;
    }
    LoadScriptOnce();
    // Waiting a millisecond per pass hands control back to the program in between.
    if (m_waitLeft > 0) {
        --m_waitLeft;
        PlatSleep(1);
        return;
    }
    for (;;) {
        if (m_typed < m_typing.size()) {
            // One key goes out per pass; a character without a key is skipped within the same
            // pass. The cast keeps bytes above 127 from turning negative.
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

// True means the line used up this idle pass; false lets Idle go straight on to the next step.
bool CHeadlessDevice::Deliver(const ScriptLine& line) {
    constexpr int32_t kDoubleTapDistance = 4;
    // A shot or a control line takes no time; anything else parts two taps.
    if (line.action != ScriptAction::Tap && line.action != ScriptAction::Shot &&
        line.action != ScriptAction::Control)
        m_justTapped = false;
    switch (line.action) {
    case ScriptAction::Tap: {
        // Measured on each axis from the tap before: after (100, 50), a tap at (104, 46) is a
        // second press, one at (105, 50) is not.
        const bool second = m_justTapped && std::abs(line.x - m_tapX) <= kDoubleTapDistance &&
                            std::abs(line.y - m_tapY) <= kDoubleTapDistance;
        m_justTapped = true;
        m_tapX = line.x;
        m_tapY = line.y;
        PlatInjectTap(line.x, line.y, second);
        return true;
    }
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
        // A wait of 3 sleeps here and in the two passes after, so the next line runs on the
        // fourth.
        m_waitLeft = line.value - 1;
        PlatSleep(1);
        return true;
    case ScriptAction::Shot:
        if (!PlatWriteScreenshot(PlatGetShotsFolder() + "/" + line.text + ".png"))
            PlatTrace("input script: cannot write the screenshot %s", line.text.c_str());
        return false;
    case ScriptAction::Control:
        if (!AppendControlLine(line.text))
            PlatTrace("input script: cannot add to the control file (DRAVINQUORIN_CONTROL)");
        return false;
    case ScriptAction::Battery:
        PlatForcePowerStatus(line.value == 1   ? PowerOverride::Low
                             : line.value == 2 ? PowerOverride::Critical
                                               : PowerOverride::None);
        return true;
    }
    return false;
}
