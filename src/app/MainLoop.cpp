#include "app/MainLoop.h"

#include "app/JournalResolution.h"
#include "data/StationJournal.h"

#include "app/MainMenuPass.h"
#include "app/MenuPass.h"
#include "display/DialogResult.h"
#include "resources/StringIds.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "base/DravinScanner.h"
#include "base/Numbers.h"
#include "base/Shutdown.h"
#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/ReferenceData.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/Draw.h"
#include "display/Font.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "printing/OpenReceipt.h"
#include "staff/EmployeeListScreen.h"
#include "staff/EmployeeTable.h"
#include "staff/TimeClockConfig.h"
#include "widgets/IconLibrary.h"
#include "widgets/KeypadBox.h"
#include "widgets/ScreenWindow.h"

char g_lastPhone[11] = {};

namespace {

constexpr int32_t kLoginDigits = 4;
constexpr int32_t kBadgeReadKind = 2;
constexpr int32_t kLoginByName = 1;
constexpr int32_t kLoginQuickService = 2;
constexpr int32_t kLoginFunctions = 3;
constexpr int32_t kLoginReceipt = 4;
constexpr int32_t kLoginTimeClock = 5;
constexpr int32_t kBadgeFollowSeconds = 5;
constexpr int32_t kNameFontSize = 5;
constexpr size_t kExitCodeLength = 4;
constexpr size_t kEntrySize = 300;
constexpr int32_t kMe = CEmployeeTable::kCurrent;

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
    // Before any request, so that none overwrites what an earlier run left.
    g_stationJournal.Load();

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
    ResolveStationJournal();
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
    const std::string exitCode = GetLoginExitCode();
    LoginState login;
    while (RunLoginPass(login, exitCode) != 0) {
    }
}

std::string GetLoginExitCode() {
    std::string code = PlatGetSetting(kSettingLoginExitCode, kDefaultLoginExitCode);
    // An empty or odd-length setting would end the program on an entry no
    // one meant as the exit code.
    if (code.size() != kExitCodeLength)
        code = kDefaultLoginExitCode;
    return code;
}

namespace {

// Identifies the employee the login entry names and makes him current; -1
// when nobody is identified or he is refused. A card read is matched as a
// code. askPassword: an employee named by his number proves his second code.
// checkStation: an employee of another station is refused with a message.
int32_t IdentifyAtLogin(const char* entry, bool fromCard, bool askPassword, bool checkStation) {
    CEmployeeTable& t = g_employeeTable;
    bool byNumber = false;
    const int32_t n = t.IdentifyEmployee(entry, fromCard ? 1 : 0, &byNumber);
    if (n < 0)
        return -1;
    t.SetCurrent(n);
    if (checkStation && !t.IsAllowedOnThisStation(kMe)) {
        t.ClearCurrent();
        ShowMessageRes(kResAccessDenied, -1);
        return -1;
    }
    if (askPassword && byNumber && t.HasAltCode(n)) {
        CScreenWindow nameScreen(1, 1, 0, 0);
        nameScreen.DrawTextCentred(117, 35, kNameFontSize, GetUiColor(kUiTitleText),
                                   t.GetNameAt(n), -1, 0);
        if (t.CheckPassword(1, kMe) == 0) {
            t.ClearCurrent();
            return -1;
        }
    }
    return n;
}

// With identification by card required, a typed number or code is refused.
bool RefusesTypedEntry(const char* entry, bool fromCard) {
    if (fromCard || entry[0] == '\0' || !g_settings.IsOption540())
        return false;
    ShowMessageRes(kResUseYourId, -1);
    return true;
}

} // namespace

int32_t RunLoginPass(LoginState& login, const std::string& exitCode) {
    CEmployeeTable& t = g_employeeTable;
    t.ClearCurrent();
    g_referenceData.Download(static_cast<int8_t>(t.IsTerminalChecked()), 0);
    t.ClearTerminalChecked();

    CScreenWindow window(1, 1, 0, 0);
    window.ShowStatusBar(1);
    CKeypadBox keypad(kResWaiterNumber, "");
    keypad.AddButtonRes(kResByName, kLoginByName, 0, -1);
    keypad.AddButtonRes(kResTimeClock, kLoginTimeClock, 0, -1);
    keypad.AddButtonRes(kResReceipt, kLoginReceipt, 0, -1);
    keypad.AddButtonRes(kResQuickService, kLoginQuickService, 0, -1);
    keypad.AddButtonRes(kResFunctions, kLoginFunctions, 0, -1);
    keypad.SetPasswordMode(1);
    keypad.SetMaxDigits(kLoginDigits);
    keypad.SetAutoReadKind(kBadgeReadKind);
    int32_t result = keypad.Run();

    char entry[kEntrySize];
    std::snprintf(entry, sizeof entry, "%s", keypad.GetText());
    bool fromCard = false;
    const int32_t now = GetNowSeconds();
    if (result == kDialogCardRead) {
        // A badge read is taken as its first four characters; a button
        // pressed just before the swipe applies to the badge.
        std::snprintf(entry, sizeof entry, "%-4.4s", keypad.GetText());
        fromCard = true;
        result = kDialogAccepted;
        if (login.lastAction != 0 && now - login.lastActionTime < kBadgeFollowSeconds)
            result = login.lastAction;
    }
    login.lastAction = 0;
    login.lastActionTime = now;
    t.RefreshAccess(0);
    login.loginService = 0;

    switch (result) {
    case kLoginByName:
        login.lastAction = kLoginByName;
        if (entry[0] == '\0') {
            int32_t chosen = -1;
            {
                CEmployeeListScreen list(GetStationResText(kResWaiters));
                chosen = list.Run(1);
            }
            if (chosen < 0 || chosen >= CEmployeeTable::kCount)
                return 1;
            std::snprintf(entry, sizeof entry, "%ld", static_cast<long>(chosen + 1));
            fromCard = false;
        }
        break;
    case kLoginQuickService:
        login.lastAction = kLoginQuickService;
        login.loginService = 2;
        break;
    case kLoginFunctions:
        login.lastAction = kLoginFunctions;
        login.loginService = 1;
        break;
    case kLoginReceipt: {
        COpenReceipt receipt;
        receipt.Run(0);
        return 1;
    }
    case kLoginTimeClock: {
        login.lastAction = kLoginTimeClock;
        if (!RefusesTypedEntry(entry, fromCard)) {
            const int32_t n =
                IdentifyAtLogin(entry, fromCard, g_timeClockConfig.IsOption26() != 0, false);
            if (n >= 0) {
                login.lastAction = 0;
                g_timeClockConfig.RunTimeClock(n);
            }
        }
        t.ClearCurrent();
        return 1;
    }
    case kDialogAccepted:
        break;
    default:
        return 1;
    }

    // Only a typed entry is the exit code: a badge whose first characters
    // equal it must not close the terminal.
    if (!fromCard && exitCode == entry)
        return login.loginService == 0 ? 0 : 1;
    if (RefusesTypedEntry(entry, fromCard))
        return 1;
    if (IdentifyAtLogin(entry, fromCard, true, true) < 0)
        return 1;

    login.lastAction = 0;
    SessionState session;
    SetUpSession(session);
    while (RunMenuPass(login, session) != 0) {
    }
    return 1;
}
