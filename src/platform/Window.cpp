#include "platform/Window.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/DisplayDevice.h"
#include "platform/Headless.h"
#include "platform/Registry.h"
#include "platform/Unicode.h"

namespace {

// The program's own window; another copy's window is the negated pid of the
// process that holds its lock.
constexpr PlatWindow kOwnWindow = 1;

struct WindowClass {
    std::u16string name;
    PlatWindowProc proc;
};

std::mutex g_queueMutex;
std::deque<PlatMessage> g_queue;
std::vector<WindowClass> g_classes;
PlatWindow g_window = 0;
PlatWindowProc g_windowProc = nullptr;
std::u16string g_windowClassName;
int g_lockFd = -1;
std::string g_lockPath;
std::atomic<bool> g_raiseRequested{false};
bool g_shellBarsVisible = true;

bool SameClassName(const std::u16string& a, const char16_t* b) {
    return b != nullptr && a == std::u16string(b);
}

const WindowClass* FindClass(const char16_t* name) {
    for (const WindowClass& c : g_classes)
        if (SameClassName(c.name, name))
            return &c;
    return nullptr;
}

// A folder only this user can write to: the runtime folder of the session,
// else a cache folder in the home folder. A shared /tmp is the last resort,
// since anyone could plant the lock file there first.
std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != 0)
        return runtime;
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != 0) {
        std::string cache = std::string(home) + "/.cache";
        mkdir(cache.c_str(), 0700);
        std::string own = cache + "/dravinquorin";
        mkdir(own.c_str(), 0700);
        struct stat st;
        if (lstat(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid())
            return own;
    }
    return "/tmp";
}

// The lock file that marks a running copy: per user, per registry file (so
// that copies started with separate registry files, as parallel tests do,
// do not see each other) and per window class.
std::string LockFilePath(const char16_t* className) {
    std::string dir = RuntimeFolder();
    std::string key = PlatGetRegistryFilePath() + '\n' + PlatUtf16ToUtf8(className);
    uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char name[96];
    std::snprintf(name, sizeof name, "/dravinquorin-%u-%016" PRIx64 ".lock",
                  static_cast<unsigned>(getuid()), hash);
    return dir + name;
}

// Opens the lock file only when it is a regular file of this user, so that a
// file planted by someone else in a shared /tmp is never trusted.
int OpenLockFile(const std::string& path, bool create) {
    int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0);
    int fd = open(path.c_str(), flags, 0600);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
        close(fd);
        return -1;
    }
    return fd;
}

void OnRaiseSignal(int) {
    g_raiseRequested.store(true);
}

void InstallRaiseHandler() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnRaiseSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
}

// Releases the lock; removeFile also removes the lock file, while the lock
// is still held, so that no other copy can be holding that file meanwhile.
void ReleaseLock(bool removeFile) {
    if (g_lockFd >= 0) {
        if (removeFile)
            unlink(g_lockPath.c_str());
        else if (ftruncate(g_lockFd, 0) != 0) {
            // The lock itself is what marks the running copy; a stale pid is harmless.
        }
        flock(g_lockFd, LOCK_UN);
        close(g_lockFd);
        g_lockFd = -1;
    }
}

// Whether the open lock file is still the one the path names: a copy that
// ended removed its file, and a lock taken on that removed file marks nothing.
bool IsLockFileInPlace(int fd, const std::string& path) {
    struct stat held;
    struct stat named;
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool TakeLock(const char16_t* className) {
    const std::string path = LockFilePath(className);
    int fd = -1;
    for (int attempt = 0;; ++attempt) {
        fd = OpenLockFile(path, true);
        if (fd < 0)
            return false;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            return false;
        }
        if (IsLockFileInPlace(fd, path))
            break;
        // The running copy ended between the open and the lock: take the
        // new file instead.
        flock(fd, LOCK_UN);
        close(fd);
        if (attempt == 10)
            return false;
    }
    char pid[32];
    int length = std::snprintf(pid, sizeof pid, "%ld\n", static_cast<long>(getpid()));
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid, length, 0) != length) {
        flock(fd, LOCK_UN);
        close(fd);
        return false;
    }
    g_lockFd = fd;
    g_lockPath = path;
    return true;
}

// The end asked by a signal; written by the handler only.
volatile sig_atomic_t g_endSignalled = 0;
// The thread that installed the end signals, the only one that ends on them.
std::atomic<bool> g_endSignalsInstalled{false};
std::thread::id g_endThread;
bool g_ending = false;

void OnEndSignal(int) {
    g_endSignalled = 1;
}

} // namespace

bool PlatPeekMessage() {
    GetDisplayDevice().PollEvents();
    std::lock_guard<std::mutex> lock(g_queueMutex);
    return !g_queue.empty();
}

bool PlatGetMessage(PlatMessage* out) {
    // Callers peek first; an empty queue waits for the backend to queue input.
    for (int round = 0;; ++round) {
        {
            std::lock_guard<std::mutex> lock(g_queueMutex);
            if (!g_queue.empty()) {
                *out = g_queue.front();
                g_queue.pop_front();
                return out->message != kMsgQuit;
            }
        }
        GetDisplayDevice().PollEvents();
        GetDisplayDevice().Idle();
        if (round > 1000000) {
            // Only reached when a test's script-end action returns forever.
            *out = PlatMessage{0, kMsgQuit, 0, 0};
            return false;
        }
    }
}

void PlatTranslateMessage(const PlatMessage&) {
    // Keys reach the window procedure as key messages only; no character
    // messages are made from them.
}

intptr_t PlatDispatchMessage(const PlatMessage& message) {
    if (message.window == 0 || message.window != g_window || g_windowProc == nullptr)
        return 0;
    return g_windowProc(message.window, message.message, message.wParam, message.lParam);
}

void PlatPostQuitMessage(int32_t exitCode) {
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_queue.push_back(PlatMessage{0, kMsgQuit, static_cast<uintptr_t>(exitCode), 0});
}

void PlatPostMessage(PlatWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_queue.push_back(PlatMessage{window, message, wParam, lParam});
}

void PlatQueueInputMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    PlatPostMessage(g_window, message, wParam, lParam);
}

uint16_t PlatRegisterWindowClass(const char16_t* className, PlatWindowProc proc) {
    if (className == nullptr || *className == 0 || proc == nullptr || FindClass(className))
        return 0;
    g_classes.push_back(WindowClass{className, proc});
    return static_cast<uint16_t>(0xC000 + g_classes.size());
}

PlatWindow PlatCreateWindow(const char16_t* className, const char16_t*, uint32_t, int32_t, int32_t,
                            int32_t, int32_t) {
    const WindowClass* windowClass = FindClass(className);
    if (windowClass == nullptr || g_window != 0)
        return 0;
    // The handler comes first: a copy that finds the lock may signal at once.
    InstallRaiseHandler();
    if (!TakeLock(className))
        return 0;
    g_window = kOwnWindow;
    g_windowProc = windowClass->proc;
    g_windowClassName = windowClass->name;
    g_windowProc(g_window, kMsgCreate, 0, 0);
    return g_window;
}

PlatWindow PlatFindWindow(const char16_t* className) {
    if (g_window != 0 && SameClassName(g_windowClassName, className))
        return g_window;
    int fd = OpenLockFile(LockFilePath(className), false);
    if (fd < 0)
        return 0;
    PlatWindow found = 0;
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
        flock(fd, LOCK_UN); // nobody holds it: the copy that wrote it has ended
    } else if (errno == EWOULDBLOCK) {
        char text[32] = {};
        ssize_t length = pread(fd, text, sizeof text - 1, 0);
        long pid = length > 0 ? std::strtol(text, nullptr, 10) : 0;
        if (pid > 0)
            found = pid == static_cast<long>(getpid()) ? kOwnWindow : -static_cast<PlatWindow>(pid);
    }
    close(fd);
    return found;
}

bool PlatShowWindow(PlatWindow window, int32_t showCommand) {
    if (window < 0) {
        // Another copy: ask it to come to the front.
        if (showCommand == kShowHide)
            return false;
        return kill(static_cast<pid_t>(-window), SIGUSR1) == 0;
    }
    if (window == 0 || window != g_window)
        return false;
    GetDisplayDevice().SetVisible(showCommand != kShowHide);
    return true;
}

void PlatUpdateWindow(PlatWindow) {
    // The window shows only what the display calls present.
}

intptr_t PlatDefWindowProc(PlatWindow, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

void PlatSetShellBarsVisible(bool visible) {
    g_shellBarsVisible = visible;
}

bool PlatAreShellBarsVisible() {
    return g_shellBarsVisible;
}

void PlatYieldWhileWaiting() {
    PlatEndIfRequested();
    GetDisplayDevice().Idle();
}

void PlatInstallEndSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnEndSignal;
    // No restart: a blocking call of the UI thread returns at once, and every
    // wait also looks at the request at least every few milliseconds.
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    g_endThread = std::this_thread::get_id();
    g_endSignalsInstalled.store(true);
}

void PlatEndIfRequested() {
    if (!g_endSignalsInstalled.load() || g_ending || std::this_thread::get_id() != g_endThread)
        return;
    // The window's closing arrives as an event of the backend, which ends the
    // program itself; input found meanwhile is queued for the next wait.
    GetDisplayDevice().PollEvents();
    if (g_endSignalled != 0) {
        g_ending = true;
        PlatTrace("end asked by a signal");
        PlatRequestEnd(kEndAskedExitCode);
        g_ending = false;
    }
}

bool PlatTakeRaiseRequest() {
    return g_raiseRequested.exchange(false);
}

void PlatResetWindowing() {
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_queue.clear();
    }
    g_classes.clear();
    g_window = 0;
    g_windowProc = nullptr;
    g_windowClassName.clear();
    ReleaseLock(false);
}

void PlatDestroyWindow(PlatWindow window) {
    if (window != kOwnWindow || g_window != kOwnWindow)
        return;
    g_window = 0;
    g_windowProc = nullptr;
    g_windowClassName.clear();
    ReleaseLock(true);
}

void PlatInjectTap(int32_t x, int32_t y, bool secondOfDouble) {
    PlatQueueInputMessage(kMsgLButtonDown, secondOfDouble ? 1 : 0,
                          static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFF) |
                                                ((static_cast<uint32_t>(y) & 0xFFFF) << 16)));
}

void PlatInjectKey(int32_t virtualKey) {
    PlatQueueInputMessage(kMsgKeyDown, static_cast<uintptr_t>(virtualKey), 0);
}

bool PlatTraceOn() {
    static const bool on = [] {
        const char* value = std::getenv("DRAVINQUORIN_TRACE");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return on;
}

void PlatTrace(const char* format, ...) {
    if (!PlatTraceOn())
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}
