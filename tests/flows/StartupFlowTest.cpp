#include "StartupFixture.h"

#include "app/Bindings.h"
#include "app/HandheldApp.h"
#include "app/MainLoop.h"
#include "base/MessageHook.h"
#include "display/Draw.h"
#include "display/MainWindow.h"
#include "display/MessageBox.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "support/ChildProcess.h"
#include "widgets/MessagePanel.h"

#include <algorithm>

namespace {

const char* const kExitAtLogin = "type 6142\nkey ENTER\n";

// The start-up download of a station that holds nothing: every row.
const std::vector<std::string> kEveryRow = {
    "GETNEWIDS",          "GETTIME",     "GETLOCATIONS",   "GETRAISONAJUSTEMENT",
    "GETPOPUP",           "GETMENU",     "GETEMPLOYES",    "GETPAYMODES",
    "GETAGENDACFG",       "GETCOMMERCE", "GETDISTRIBUTOR", "GETINVENTORYCFG",
    "GETINVENTORYPOSCFG", "GETPRINTER",  "GETEFTCONFIG"};

// A restart: the rows whose stamps are not kept, and "GETMENU" once.
const std::vector<std::string> kUnkeptRows = {
    "GETNEWIDS",          "GETLOCATIONS", "GETRAISONAJUSTEMENT", "GETMENU",
    "GETAGENDACFG",       "GETCOMMERCE",  "GETDISTRIBUTOR",      "GETINVENTORYCFG",
    "GETINVENTORYPOSCFG", "GETPRINTER",   "GETEFTCONFIG"};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(StartupFlow, FirstStartOnEmptyStationDownloadsEverything) {
    m_film = true;
    MakeFreshStation();
    ASSERT_TRUE(WriteSample("sample"));
    ASSERT_TRUE(StartServer());
    TerminalRun run = RunTerminal("shot login_keypad\n" + std::string(kExitAtLogin));
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<LoggedRequest> log = WaitForLog(kEveryRow.size() + 1);
    ASSERT_EQ(log.size(), kEveryRow.size() + 1);
    std::vector<std::string> expected = kEveryRow;
    expected.push_back("GETNEWIDS"); // the login pass: every stamp is now the server's
    EXPECT_EQ(Keywords(log), expected);
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(log[i].keyword);
        EXPECT_EQ(log[i].result, "ok");
        EXPECT_EQ(log[i].b, 0);
        // 2 opens the start-up download; the login pass sends the terminal
        // check flag, which the employee table starts with set.
        const int a = i == 0 ? 2 : i + 1 == log.size() ? 1 : log[i].keyword == "GETAGENDACFG";
        EXPECT_EQ(log[i].a, a);
    }
    const LoggedRequest& menu = log[5];
    EXPECT_EQ(menu.note, "menus 2 items 100 positions 80 keypages 20");
    EXPECT_EQ(CountSize(menu, 178560), 100);
    EXPECT_EQ(CountSize(menu, 1200), 80 + 1); // and the 1,200-byte number ranges
    EXPECT_EQ(CountSize(menu, 220590), 20);
    EXPECT_EQ(CountSize(log[6], 56560), 10);

    // Every cache file as the sample share holds it, but the pending payment
    // file is created empty and no start-up download writes the plans.
    for (const std::string& name : CacheFileNames()) {
        SCOPED_TRACE(name);
        if (name == "plntable.dat") {
            EXPECT_FALSE(StampOf(Station(name)).exists);
        } else if (name == "trxpaym.dat") {
            EXPECT_EQ(StampOf(Station(name)).size, 0);
        } else {
            const std::string got = ReadAll(Station(name));
            EXPECT_EQ(got.size(), ReadAll(SamplePath(name)).size());
            EXPECT_TRUE(got == ReadAll(SamplePath(name)));
        }
    }

    // The screens that pass without waiting, in order, then the keypad.
    std::vector<std::vector<uint16_t>> film = ReadFilm();
    ASSERT_FALSE(film.empty());
    int at = 0;
    for (const char* name :
         {"startup_reading", "startup_connecting", "startup_loading", "login_keypad"}) {
        SCOPED_TRACE(name);
        const int found = FindInFilm(film, at, name);
        if (found < 0) {
            // Names the first differing pixel against the last frame.
            EXPECT_TRUE(MatchesRefImage(film.back().data(), 240, 320, "flows", name));
            break;
        }
        at = found + 1;
    }
    std::vector<uint16_t> shot;
    int32_t w = 0, h = 0;
    ASSERT_EQ(PlatReadPng565(ShotsFolder() + "/login_keypad.png", &shot, &w, &h), 1);
    EXPECT_TRUE(MatchesRefImage(shot.data(), w, h, "flows", "login_keypad"));
}

TEST_F(StartupFlow, SecondStartFetchesOnlyUnkeptTables) {
    MakeSampleShare();
    ASSERT_TRUE(StartServer());
    const auto before = StationStamps();
    // File times must be able to differ from the sample's.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    TerminalRun run = RunTerminal(kExitAtLogin);
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<LoggedRequest> log = WaitForLog(kUnkeptRows.size() + 1);
    std::vector<std::string> expected = kUnkeptRows;
    expected.push_back("GETNEWIDS");
    EXPECT_EQ(Keywords(log), expected);
    ASSERT_GE(log.size(), 4u);
    // Forced once after the start, with every chunk already held.
    EXPECT_EQ(log[3].note, "menus 2 items 0 positions 0 keypages 0");
    // The division table is saved by every menu download; nothing else.
    EXPECT_EQ(Rewritten(before, StationStamps()), std::vector<std::string>{"file1100.dat"});
}

struct StampCase {
    const char* name;
    const char* control; // applies from the login pass after the Cancel
    std::vector<std::string> requests;
    const char* note;
    int chunkSize;
    int chunks;
    std::vector<std::string> rewritten; // besides file1100.dat, which every start saves
    std::vector<int> idsOffsets;        // the int16 stamps of ids.dat that became 2
};

TEST_F(StartupFlow, ChangedStampFetchesOnlyItsTable) {
    // A restart sends 11 requests and the login pass the 12th; the stamps
    // change from the 13th, the download of the pass after Cancel.
    const StampCase cases[] = {
        {"popups",
         "stamp popups 2 from 13\n",
         {"GETNEWIDS", "GETPOPUP"},
         "",
         0,
         0,
         {"file166.dat", "file1801.dat", "ids.dat"},
         {1830}},
        {"one item chunk",
         "stamp menu 2 from 13\nchunk items 3 2 from 13\n",
         {"GETNEWIDS", "GETMENU"},
         "menus 2 items 1 positions 0 keypages 0",
         178560,
         1,
         {"file1000.dat", "file1802.dat", "ids.dat"},
         {322, 324 + 2 * 3}},
        {"one employee chunk",
         "stamp employees 2 from 13\nchunk employees 4 2 from 13\n",
         {"GETNEWIDS", "GETEMPLOYES"},
         "employees 1",
         56560,
         1,
         {"emplcfg.dat", "employes.dat", "ids.dat"},
         {1804, 1808 + 2 * 4}},
        {"one key-page group of menu 1",
         "stamp menu 2 from 13\nchunk keypages 13 2 from 13\n",
         {"GETNEWIDS", "GETMENU"},
         "menus 2 items 0 positions 0 keypages 1",
         220590,
         1,
         {"file1201.dat", "ids.dat"},
         {2 + 2 * 13, 322}},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.Stop();
        unlink(LogPath().c_str());
        MakeSampleShare();
        const std::string sampleIds = ReadAll(Station("ids.dat"));
        WriteControl(c.control);
        ASSERT_TRUE(StartServer());
        const auto before = StationStamps();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        TerminalRun run = RunTerminal("key ESC\n" + std::string(kExitAtLogin));
        ASSERT_EQ(run.status, 0) << run.errors;

        std::vector<LoggedRequest> log = WaitForLog(12 + c.requests.size());
        ASSERT_EQ(log.size(), 12 + c.requests.size());
        EXPECT_EQ(Keywords(log, 12), c.requests);
        const LoggedRequest& fetched = log.back();
        if (c.note[0] != 0) {
            EXPECT_EQ(fetched.note, c.note);
        }
        if (c.chunkSize != 0) {
            EXPECT_EQ(CountSize(fetched, c.chunkSize), c.chunks);
        }

        std::vector<std::string> rewritten = c.rewritten;
        rewritten.push_back("file1100.dat");
        std::sort(rewritten.begin(), rewritten.end());
        EXPECT_EQ(Rewritten(before, StationStamps()), rewritten);
        std::string expectedIds = sampleIds;
        for (int offset : c.idsOffsets)
            expectedIds[static_cast<size_t>(offset)] = 2;
        EXPECT_TRUE(ReadAll(Station("ids.dat")) == expectedIds);
    }
}

TEST_F(StartupFlow, ScriptThatCannotBeFollowedStopsBeforeTheStart) {
    m_film = true;
    MakeSampleShare();
    ASSERT_TRUE(StartServer());
    const std::string missing = m_dir.Join("no-such-script.txt");
    TerminalRun unreadable = RunTerminal("", 30, missing);
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.errors, "script line 0: cannot read " + missing + "\n");

    TerminalRun misspelt = RunTerminal("# the login\nwait 10\ntapp 1 2\nkey ENTER\n", 30);
    EXPECT_EQ(misspelt.status, 2);
    EXPECT_EQ(misspelt.errors, "script line 3: not understood: tapp 1 2\n");
    // Neither run reached the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(ParseLog(LogPath()).empty());
    EXPECT_TRUE(ReadFilm().empty());
}

TEST_F(StartupFlow, UnreachableServerKeepsTheStartupTextsWhileTheLinkRetries) {
    m_film = true;
    MakeSampleShare();
    // The server writes its address into the share, then goes away.
    ASSERT_TRUE(StartServer());
    m_server.Stop();
    // Long enough for the start-up to reach the retries on a loaded machine
    // (under the sanitizers 3 s were once not).
    TerminalRun run = RunTerminal(kExitAtLogin, 10);
    EXPECT_EQ(run.status, -1); // still retrying when stopped
    std::vector<std::vector<uint16_t>> film = ReadFilm();
    ASSERT_FALSE(film.empty());
    const int connecting = FindInFilm(film, 0, "startup_connecting");
    EXPECT_GE(connecting, 0);
    EXPECT_GT(FindInFilm(film, 0, "startup_server_unreachable"), connecting);
    EXPECT_TRUE(
        MatchesRefImage(film.back().data(), 240, 320, "flows", "startup_server_unreachable"));
}

// Runs the program's start in a child of this test, with a tap recorded by
// the window before the start-up sequence when tapBefore is set; the
// script then answers the login. 0 when the login loop ended on the exit
// code, 3 when the script was used up first.
int StartWithTap(const std::string& share, const std::string& runtime, bool tapBefore,
                 const std::string& script) {
    return RunInChild(
        [&] {
            setenv("DRAVINQUORIN_REGISTRY", (share + "/registry.ini").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            PlatUseHeadless();
            // A display an earlier test of this process opened is not the
            // program's: start from none, as the program does.
            PlatCloseDisplay();
            FreeBackBuffer();
            PlatResetWindowing();
            g_mainWindow = 0;
            delete g_statusBanner;
            g_statusBanner = nullptr;
            BindStartupHooks();
            BindConfigurationHooks();
            SetShowMessageHook(ShowMessage);
            InstallMessagePanel();
            StartDisplay(0, u"", kShowNormal);
            if (!IsDisplayStarted() || !ReadRegistryFolders())
                return 100;
            if (tapBefore) {
                PlatInjectTap(40, 117); // the keypad's "1"
                PumpMessages(0);
            }
            PlatLoadScript(script);
            { CMainLoop loop; }
            return 0;
        },
        60);
}

TEST_F(StartupFlow, TapMadeDuringTheStartupNeverReachesTheLogin) {
    MakeSampleShare();
    ASSERT_TRUE(StartServer());
    // A tap on "1" at the keypad makes the exit code typed after it wrong...
    EXPECT_EQ(
        StartWithTap(Share(), m_dir.Path(), false, "tap 40 117\n" + std::string(kExitAtLogin)), 3);
    // ...but the same tap made before the start is dropped.
    EXPECT_EQ(StartWithTap(Share(), m_dir.Path(), true, kExitAtLogin), 0);
}

} // namespace
