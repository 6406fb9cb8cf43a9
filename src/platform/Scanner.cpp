#include "platform/Scanner.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/Display.h"
#include "platform/Registry.h"

namespace {

// The handle of the headless source; devices use their file descriptor.
constexpr PlatScanner kHeadlessScanner = 0x7FFF0000;

// Set before the headless source takes a label and kept until the label has
// been passed on, so that the UI thread never sees the label nowhere.
std::atomic<bool> g_headlessLabelTaken{false};

// Characters of a device read that did not end a line yet.
std::string g_partialLine;

// Set by PlatScannerWake until PlatScannerClose; the pipe carries it to a
// device read waiting in poll.
std::atomic<bool> g_woken{false};
std::once_flag g_wakePipeMade;
int g_wakePipe[2] = {-1, -1};

void MakeWakePipe() {
    std::call_once(g_wakePipeMade, [] {
        if (pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
            g_wakePipe[0] = g_wakePipe[1] = -1;
    });
}

void DrainWakePipe() {
    char drained[16];
    if (g_wakePipe[0] >= 0)
        while (read(g_wakePipe[0], drained, sizeof drained) > 0) {
        }
}

// Moves the first complete line of the partial text into label.
bool TakeLine(std::string* label) {
    for (;;) {
        const size_t end = g_partialLine.find_first_of("\r\n");
        if (end == std::string::npos)
            return false;
        std::string line = g_partialLine.substr(0, end);
        g_partialLine.erase(0, end + 1);
        // A CR LF pair ends one line, not two.
        if (line.empty())
            continue;
        *label = line;
        return true;
    }
}

int32_t ReadHeadless(std::string* label, uint32_t timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        g_headlessLabelTaken.store(true);
        if (PlatTakeScannedLabel(label))
            return 0;
        g_headlessLabelTaken.store(false);
        if (g_woken.load() || std::chrono::steady_clock::now() >= deadline)
            return 1;
        // Real time: the scanner thread must not move the virtual clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int32_t ReadDevice(int fd, std::string* label, uint32_t timeoutMs) {
    if (TakeLine(label))
        return 0;
    if (g_woken.load())
        return 1;
    pollfd p[2] = {{fd, POLLIN, 0}, {g_wakePipe[0], POLLIN, 0}};
    if (poll(p, g_wakePipe[0] >= 0 ? 2 : 1, int(timeoutMs)) <= 0 || g_woken.load())
        return 1;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
        // No writer on the pipe: wait out the time-out rather than spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs < 50 ? timeoutMs : 50));
        return 1;
    }
    g_partialLine.append(buffer, size_t(n));
    if (g_partialLine.size() > 4096)
        g_partialLine.erase(0, g_partialLine.size() - 4096);
    return TakeLine(label) ? 0 : 1;
}

} // namespace

int32_t PlatScannerOpen(PlatScanner* scanner) {
    *scanner = kNoScanner;
    MakeWakePipe();
    if (PlatIsHeadless()) {
        *scanner = kHeadlessScanner;
        return 0;
    }
    const std::string device = PlatGetSetting("ScannerDevice", "");
    if (device.empty())
        return 1;
    const int fd = open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 1;
    g_partialLine.clear();
    *scanner = fd;
    return 0;
}

int32_t PlatScannerReadLabel(PlatScanner scanner, std::string* label, uint32_t timeoutMs) {
    if (scanner == kNoScanner || label == nullptr)
        return 1;
    if (scanner == kHeadlessScanner)
        return ReadHeadless(label, timeoutMs);
    return ReadDevice(scanner, label, timeoutMs);
}

bool PlatScannerHasPendingLabel(PlatScanner scanner) {
    return scanner == kHeadlessScanner && (PlatHasScannedLabel() || g_headlessLabelTaken.load());
}

void PlatScannerEndLabel(PlatScanner scanner) {
    if (scanner == kHeadlessScanner)
        g_headlessLabelTaken.store(false);
}

void PlatScannerWake() {
    MakeWakePipe();
    g_woken.store(true);
    if (g_wakePipe[1] >= 0) {
        const char one = 1;
        if (write(g_wakePipe[1], &one, 1) < 0) {
            // A full pipe already wakes the reader.
        }
    }
}

void PlatScannerClose(PlatScanner scanner) {
    if (scanner != kNoScanner && scanner != kHeadlessScanner)
        close(scanner);
    g_partialLine.clear();
    DrainWakePipe();
    g_woken.store(false);
}
