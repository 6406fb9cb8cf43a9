#include "app/HandheldApp.h"

#include <cstdio>
#include <new>

#include "app/Bindings.h"
#include "app/MainLoop.h"
#include "base/DataFiles.h"
#include "base/MessageHook.h"
#include "base/Shutdown.h"
#include "base/Text.h"
#include "display/Draw.h"
#include "display/Font.h"
#include "display/MainWindow.h"
#include "display/MessageBox.h"
#include "display/StatusBanner.h"
#include "link/ServerLink.h"
#include "platform/Display.h"
#include "platform/Registry.h"
#include "platform/Window.h"
#include "widgets/MessagePanel.h"

namespace {

constexpr int32_t kUseDefault = static_cast<int32_t>(0x80000000u);
constexpr uint32_t kStylePopupVisible = 0x90000000u;
constexpr uint32_t kRegistryLimitBytes = 999;
constexpr int32_t kRegistryBufferChars = 500; // 1,000 bytes

char16_t g_className[30] = u"Quorin";
char16_t g_windowTitle[30] = u"Quorin";
bool g_displayStarted = false;

// Sockets need no start-up on the host; the check keeps its place in the
// sequence so that a failure would end the program before anything opens.
bool StartSocketSupport() {
    return true;
}

void EndFromPlatform(int32_t exitCode) {
    ShutdownApp(exitCode);
}

// Reads one value of the program's key; a value that cannot be read is empty.
void ReadRegistryText(PlatRegKey key, const char16_t* name, char16_t* buffer) {
    if (PlatRegQueryString(key, name, buffer, kRegistryLimitBytes) == 0)
        buffer[0] = 0;
}

} // namespace

void BindStartupHooks() {
    SetShutdownHandler(ReleaseApp);
    PlatSetEndHandler(EndFromPlatform);
    // SIGTERM, SIGINT and the window's closing end the program from any
    // wait through the same path as the end of the script.
    PlatInstallEndSignals();
}

bool IsDisplayStarted() {
    return g_displayStarted;
}

uint16_t RegisterMainWindowClass(AppInstance) {
    return PlatRegisterWindowClass(g_className, MainWindowProc);
}

int32_t CreateMainWindow(AppInstance, int32_t showCommand) {
    g_mainWindow = PlatCreateWindow(g_className, g_windowTitle, kStylePopupVisible, kUseDefault,
                                    kUseDefault, kScreenWidth, kScreenHeight);
    if (g_mainWindow == 0)
        return 0;
    PlatShowWindow(g_mainWindow, showCommand);
    PlatUpdateWindow(g_mainWindow);
    return 1;
}

int32_t StartDisplay(AppInstance instance, const char16_t*, int32_t showCommand) {
    g_displayStarted = false;
    PlatWindow running = PlatFindWindow(g_className);
    if (running != 0) {
        PlatShowWindow(running, kShowShow);
        return 0;
    }
    if (AllocateBackBuffer() == 0)
        return 0;
    if (PlatOpenDisplay(0, kDisplayFullScreen) == 0) {
        FreeBackBuffer();
        return 0;
    }
    PlatOpenInput();
    PlatDisplayProperties properties = PlatGetDisplayProperties();
    SetDisplayLayout(properties.bitsPerPixel, properties.xPitch, properties.yPitch);
    SetTapTaken();
    BuildFonts();
    ResetTextPositions();
    ShowTaskbar(0);
    if (RegisterMainWindowClass(instance) == 0) {
        FreeBackBuffer();
        return 0;
    }
    if (CreateMainWindow(instance, showCommand) == 0) {
        FreeFonts();
        FreeBackBuffer();
        return 0;
    }
    // A failed allocation leaves the pointer null; every user tests it.
    g_statusBanner = new (std::nothrow) CStatusBanner;
    g_serverLink = new (std::nothrow) CServerLink;
    g_displayStarted = true;
    return 0;
}

void ReleaseApp(int32_t) {
    ShowTaskbar(1);
    PlatCloseInput();
    PlatCloseDisplay();
    // The single-instance lock goes with the window, its file with it.
    PlatDestroyWindow(g_mainWindow);
    g_mainWindow = 0;
    FreeBackBuffer();
    FreeFonts();
    delete g_statusBanner;
    g_statusBanner = nullptr;
    delete g_serverLink;
    g_serverLink = nullptr;
    g_displayStarted = false;
}

bool ReadRegistryFolders() {
    PlatRegKey software = 0;
    PlatRegKey program = 0;
    bool opened = false;
    if (PlatRegOpenKey(kRegCurrentUser, u"Software", &software) != 0) {
        if (PlatRegOpenKey(software, u"DravinQuorin", &program) != 0) {
            opened = true;
            char16_t path[kRegistryBufferChars];
            char16_t disk[kRegistryBufferChars];
            char16_t directory[kRegistryBufferChars];
            ReadRegistryText(program, u"Path", path);
            ReadRegistryText(program, u"Disk", disk);
            ReadRegistryText(program, u"Directory", directory);
            SetFolders(path, disk, directory);
            PlatRegCloseKey(program);
        }
        PlatRegCloseKey(software);
    }
    return opened;
}

int32_t CHandheldApp::InitInstance() {
    BindStartupHooks();
    BindConfigurationHooks();
    // The message box of the display folder, with its panel from the widgets.
    SetShowMessageHook(ShowMessage);
    InstallMessagePanel();
    if (!StartSocketSupport()) {
        std::fprintf(stderr, "%s\n", GetResText(103));
        return 0;
    }
    StartDisplay(0, u"", kShowNormal);
    if (!IsDisplayStarted()) {
        // Another copy runs, or the display could not be had: nothing may be
        // drawn or sent, so the program ends here.
        ShutdownApp(kShutdownReturn);
        return 0;
    }
    bool opened = ReadRegistryFolders();
    if (opened) {
        CMainLoop mainLoop;
    } else {
        ShowMessage("Path not found\nin the registry!", -1);
    }
    ShutdownApp(kShutdownReturn);
    return 0;
}
