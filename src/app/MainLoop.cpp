#include "app/MainLoop.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "base/DravinScanner.h"
#include "base/Shutdown.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/ReferenceData.h"
#include "display/Colours.h"
#include "display/Draw.h"
#include "display/Font.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "staff/EmployeeTable.h"
#include "widgets/IconLibrary.h"
#include "widgets/KeypadBox.h"
#include "widgets/ScreenWindow.h"

char g_lastPhone[11] = {};

namespace {

constexpr int32_t kResWaiterNumber = 107;
constexpr int32_t kResByName = 104;
constexpr int32_t kResTimeClock = 550;
constexpr int32_t kResReceipt = 195;
constexpr int32_t kResQuickService = 105;
constexpr int32_t kResFunctions = 106;
constexpr int32_t kLoginDigits = 4;
constexpr int32_t kBadgeReadKind = 2;
constexpr int32_t kAccepted = 13;

void WriteStartupLine(const char* text) {
    DrawTextAtCursor(text, GetPaletteColor(15));
    PumpMessages(1);
}

} // namespace

CMainLoop::CMainLoop() {
    g_scannerThread = nullptr;
    std::memset(g_lastPhone, 0, sizeof g_lastPhone);
    g_orderDoc.SetPhoneBuffer(g_lastPhone);

    // A tap made while the program was starting must not reach the login.
    while (TakePendingTap() != 0)
        PumpMessages(1);
    WriteStartupLine("Reading data\n");
    g_referenceData.LoadLocalData();

    if (g_serverLink == nullptr || g_serverLink->Initialize(g_idStore.GetStationNumber()) == 0)
        ShutdownApp(-1);
    WriteStartupLine("Connecting to Quorin server\n");
    g_referenceData.Download(2, 0);

    WriteStartupLine("Loading images\n");
    g_iconLibrary.LoadBuiltInImages();
    g_iconLibrary.LoadIcons();
    CScreenWindow startScreen(0, 1, 0, 0);
    if (g_commerceSetup.HasScanner() != 0)
        StartScanner();
    PlatSleep(100);
    RunLoginLoop();
}

CMainLoop::~CMainLoop() {
    if (g_scannerThread == nullptr)
        return;
    // The flag outlives this object: a thread that misses the bound still
    // sets it when it ends.
    static std::atomic<int32_t> done{0};
    done.store(0);
    g_scannerThread->Stop(&done);
    g_scannerThread = nullptr;
    // Real time: the scanner thread does not run on the headless clock.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(kScannerStopSeconds);
    while (done.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CMainLoop::StartScanner() {
    CDravinScanner* scanner = new (std::nothrow) CDravinScanner;
    if (scanner == nullptr)
        return;
    // Configured before it is released to run; it reads nothing until then.
    scanner->Configure();
    if (CDravinThreadBase::Launch(scanner) == 0)
        return;
    g_scannerThread = scanner;
    scanner->Start();
}

void CMainLoop::RunLoginLoop() {
    const std::string exitCode = PlatGetSetting(kSettingLoginExitCode, kDefaultLoginExitCode);
    for (;;) {
        g_employeeTable.ClearCurrent();
        g_referenceData.Download(static_cast<int8_t>(g_employeeTable.IsTerminalChecked()), 0);
        g_employeeTable.ClearTerminalChecked();

        CScreenWindow window(1, 1, 0, 0);
        window.ShowStatusBar(1);
        CKeypadBox keypad(kResWaiterNumber, "");
        keypad.AddButtonRes(kResByName, 1, 0, -1);
        keypad.AddButtonRes(kResTimeClock, 5, 0, -1);
        keypad.AddButtonRes(kResReceipt, 4, 0, -1);
        keypad.AddButtonRes(kResQuickService, 2, 0, -1);
        keypad.AddButtonRes(kResFunctions, 3, 0, -1);
        keypad.SetPasswordMode(1);
        keypad.SetMaxDigits(kLoginDigits);
        keypad.SetAutoReadKind(kBadgeReadKind);
        const int32_t result = keypad.Run();
        // Only the exit code ends the loop; every other answer, typed or
        // not, starts a new pass (the login itself comes with the staff
        // screens).
        if (result == kAccepted && exitCode == keypad.GetText())
            return;
    }
}
