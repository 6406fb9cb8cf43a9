/*
 * Owns the program's picture in 16-bit pixels and hands it to either the SDL or the headless
 * device. The backend is settled on first use unless it was selected earlier. Opening the display
 * sizes the picture, drawing code writes straight into it between begin and end, and the end call
 * presents the changed rows. Screenshots read the same memory, with a hidden area covered in the
 * file alone. Scanned labels pass through a queue behind a mutex, while the picture and the open
 * flags have no lock.
 */
#include "platform/Display.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/Clock.h"
#include "platform/DisplayDevice.h"
#include "platform/Headless.h"
#include "platform/HeadlessDevice.h"
#include "platform/Png.h"
#include "platform/SdlDevice.h"

namespace {

constexpr int kUndecided = -1;

std::atomic<int> g_backend{kUndecided};
std::vector<uint16_t> g_displayMemory(static_cast<size_t>(kDisplayWidth) * kDisplayHeight);
int32_t g_displayWidth = kDisplayWidth;
int32_t g_displayHeight = kDisplayHeight;
std::string g_caption = "Quorin";
bool g_displayOpen = false;
bool g_inputOpen = false;
PlatEndHandler g_endHandler = nullptr;
std::string g_shotsFolder;
bool g_shotsFolderSet = false;
// Corners are inclusive, so the default with x2 and y2 at -1 is an empty area and hides nothing.
struct HiddenArea {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = -1;
    int32_t y2 = -1;
};
HiddenArea g_hiddenArea;
std::mutex g_labelMutex;
std::deque<std::string> g_labels;
PlatPresentCounts g_presentCounts;

// An explicit "headless" or "sdl" wins, and "sdl" is taken without asking whether it is available.
// Any other value counts as no choice: SDL then needs a non-empty display variable and an
// available device, otherwise the result is headless.
DisplayBackend DecideBackend() {
    const char* choice = std::getenv("DRAVINQUORIN_DISPLAY");
    if (choice != nullptr && std::strcmp(choice, "headless") == 0)
        return DisplayBackend::Headless;
    if (choice != nullptr && std::strcmp(choice, "sdl") == 0)
        return DisplayBackend::Sdl;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool server = (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
    if (server && CSdlDevice::IsAvailable())
        return DisplayBackend::Sdl;
    return DisplayBackend::Headless;
}

// Creates every missing folder of the path.
void MakeFolders(const std::string& folder) {
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos == folder.size() || folder[pos] == '/')
            mkdir(folder.substr(0, pos).c_str(), 0755);
    }
}

} // namespace

DisplayBackend PlatGetDisplayBackend() {
    int backend = g_backend.load();
    if (backend == kUndecided) {
        int decided = static_cast<int>(DecideBackend());
        // The exchange stores the decision only while none exists, so a choice made meanwhile by
        // another thread stands. The reload is needed because a successful exchange leaves the
        // local value at kUndecided.
        g_backend.compare_exchange_strong(backend, decided);
        backend = g_backend.load();
    }
    return static_cast<DisplayBackend>(backend);
}

bool PlatIsHeadless() {
    return PlatGetDisplayBackend() == DisplayBackend::Headless;
}

CDisplayDevice& GetDisplayDevice() {
    if (PlatIsHeadless())
        return GetHeadlessDevice();
    return GetSdlDevice();
}

// When the display is already open this returns 1 and ignores the new size and caption. Otherwise
// both, and a cleared picture, are in place before the device opens. If the device fails, they
// keep the new values but the display counts as closed.
int32_t PlatOpenDisplay(PlatWindow, uint32_t, int32_t width, int32_t height, const char* caption) {
    if (g_displayOpen)
        return 1;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return 0;
    PlatStartClock();
    g_displayWidth = width;
    g_displayHeight = height;
    g_caption = caption != nullptr ? caption : "";
    g_displayMemory.assign(static_cast<size_t>(width) * height, 0);
    if (GetDisplayDevice().Open() == 0)
        return 0;
    g_displayOpen = true;
    return 1;
}

// Returns 0 when nothing was open. The picture memory is kept, so the last image can still be read
// or saved afterwards.
int32_t PlatCloseDisplay() {
    if (!g_displayOpen)
        return 0;
    GetDisplayDevice().Close();
    g_displayOpen = false;
    return 1;
}

int32_t PlatOpenInput() {
    g_inputOpen = true;
    return 1;
}

int32_t PlatCloseInput() {
    bool wasOpen = g_inputOpen;
    g_inputOpen = false;
    return wasOpen ? 1 : 0;
}

bool PlatIsDisplayOpen() {
    return g_displayOpen;
}

PlatDisplayProperties PlatGetDisplayProperties() {
    // Each pixel is a uint16_t, so a row takes twice the width in bytes: 640 pixels make 1280.
    return PlatDisplayProperties{g_displayWidth, g_displayHeight, 16, 2, g_displayWidth * 2};
}

// The pointer must not be kept across a close and reopen, since resizing the picture can move its
// memory.
void* PlatBeginDraw() {
    return g_displayOpen ? g_displayMemory.data() : nullptr;
}

// Both rows are inclusive and are clipped to the picture. At a height of 480, rows -5 to 600
// become 0 to 479 and count as 480 rows and one whole screen. A range that is empty after clipping
// succeeds without a present or a count.
int32_t PlatEndDraw(int32_t firstRow, int32_t lastRow) {
    if (!g_displayOpen)
        return 0;
    firstRow = firstRow < 0 ? 0 : firstRow;
    lastRow = lastRow > g_displayHeight - 1 ? g_displayHeight - 1 : lastRow;
    if (firstRow > lastRow)
        return 1;
    ++g_presentCounts.presents;
    g_presentCounts.rows += lastRow - firstRow + 1;
    if (firstRow == 0 && lastRow == g_displayHeight - 1)
        ++g_presentCounts.wholeScreens;
    GetDisplayDevice().Present(g_displayMemory.data(), firstRow, lastRow);
    return 1;
}

const PlatPresentCounts& PlatGetPresentCounts() {
    return g_presentCounts;
}

const uint16_t* PlatDisplayPixels() {
    return g_displayMemory.data();
}

int32_t PlatDisplayWidth() {
    return g_displayWidth;
}

int32_t PlatDisplayHeight() {
    return g_displayHeight;
}

const std::string& PlatDisplayCaption() {
    return g_caption;
}

const uint16_t* PlatGetPresentedFrame() {
    return g_displayMemory.data();
}

int32_t PlatWriteScreenshot(const std::string& path) {
    // A slash at position 0, as in "/a.png", names the root, which needs no creating.
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        MakeFolders(path.substr(0, slash));
    return PlatWritePicture(path, g_displayMemory.data());
}

void PlatSetHiddenArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    g_hiddenArea = HiddenArea{x1, y1, x2, y2};
}

// The pixels must cover the full display size, since no length is passed. The hidden area is
// clipped first: at a width of 640, x from -10 to 700 becomes 0 to 639. An area that is empty or
// wholly outside lets the pixels go out without a copy.
int32_t PlatWritePicture(const std::string& path, const uint16_t* pixels) {
    const int32_t x1 = std::max(g_hiddenArea.x1, 0);
    const int32_t y1 = std::max(g_hiddenArea.y1, 0);
    const int32_t x2 = std::min(g_hiddenArea.x2, g_displayWidth - 1);
    const int32_t y2 = std::min(g_hiddenArea.y2, g_displayHeight - 1);
    if (x2 < x1 || y2 < y1)
        return PlatWritePng565(path, pixels, g_displayWidth, g_displayHeight);
    // The file gets a copy with the area covered; the display keeps its picture.
    constexpr uint16_t kCover = 0x8410;
    std::vector<uint16_t> copy(pixels,
                               pixels + static_cast<size_t>(g_displayWidth) * g_displayHeight);
    // The count x2 - x1 + 1 includes both edge columns; columns 10 to 12 cover three pixels.
    for (int32_t y = y1; y <= y2; ++y)
        std::fill_n(copy.begin() + static_cast<ptrdiff_t>(y) * g_displayWidth + x1, x2 - x1 + 1,
                    kCover);
    return PlatWritePng565(path, copy.data(), g_displayWidth, g_displayHeight);
}

void PlatQueueScannedLabel(const std::string& label) {
    std::lock_guard<std::mutex> lock(g_labelMutex);
    g_labels.push_back(label);
}

// Labels leave in the order they were queued. The test and the removal share one lock, so two
// callers cannot take the same label; on false the output is untouched.
bool PlatTakeScannedLabel(std::string* label) {
    std::lock_guard<std::mutex> lock(g_labelMutex);
    if (g_labels.empty())
        return false;
    *label = g_labels.front();
    g_labels.pop_front();
    return true;
}

// The answer can be outdated once the lock is released, so the result of PlatTakeScannedLabel is
// what counts.
bool PlatHasScannedLabel() {
    std::lock_guard<std::mutex> lock(g_labelMutex);
    return !g_labels.empty();
}

void PlatSetEndHandler(PlatEndHandler handler) {
    g_endHandler = handler;
}

// With a handler set this call can return, so callers must be ready to carry on; without one the
// process exits here.
void PlatRequestEnd(int32_t exitCode) {
    if (g_endHandler != nullptr) {
        g_endHandler(exitCode);
        return;
    }
    std::exit(exitCode);
}

// Replaces even a backend already decided. GetDisplayDevice asks again on each call, so a change
// while the display is open would send later presents and the close to the other device.
void PlatSelectBackend(DisplayBackend backend) {
    g_backend.store(static_cast<int>(backend));
}

void PlatUseHeadless() {
    PlatSelectBackend(DisplayBackend::Headless);
}

void PlatLoadScript(const std::string& text) {
    GetHeadlessDevice().LoadScript(text);
}

// The separate flag lets an empty folder count as a setting; otherwise the environment would be
// consulted.
void PlatSetShotsFolder(const std::string& folder) {
    g_shotsFolder = folder;
    g_shotsFolderSet = true;
}

// The order is the folder set by the program, then a non-empty environment variable, then
// "./shots".
std::string PlatGetShotsFolder() {
    if (g_shotsFolderSet)
        return g_shotsFolder;
    const char* folder = std::getenv("DRAVINQUORIN_SHOTS");
    return folder != nullptr && *folder != 0 ? std::string(folder) : std::string("./shots");
}
