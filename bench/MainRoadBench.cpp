// The main road as a user takes it, through the whole program in-process and
// headless, against the test server on loopback with the sample share: the
// login, table 12 opened from the menu, ten item keys of the order's first
// page, an item whose popups are answered, the send; then the bill printed,
// which leads on to the settlement screen, and the table settled there in
// cash: an amount handed over and the change seen. The program logs the
// sample's cashier out after the send, so the road logs in and opens the
// table again before the print. On a fresh server after that, the manager
// shows his shift's reading on the screen and closes the day.
//
// Each action is timed from its input events to the frame presented: the
// input comes through the headless idle feeder, and the next idle pass is
// the program waiting again with its frame shown. Beside that wall time
// stands the terminal's own CPU time over the same spans (this process's,
// whose other threads wait meanwhile). Its floor is the bare exchange of the
// action's own requests (the sizes the server logged, on a peer of its own
// that answers at once, right after the action), plus the time the server
// took to answer them as it logged it (its store's commit included), plus
// one full-screen text draw and blit, all measured in the same run: the
// guard judges the terminal, not the server. One row per action: the
// medians, the ratio and its guard, and what the action presented and
// copied (the presents, those of the whole screen, the whole back buffers
// and the smaller areas saved or put back).
//
// Before the road, start-ups to the login screen from the share's cache, in
// child processes of this one: at the sample's size and with the item file
// grown to 2,000 items and to the full catalogue, each beside the raw read
// of the station's files and the bare exchange of the start-up's requests;
// and after it, the time from the exit code to the program's end.
#include "BenchSupport.h"

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <map>

#include "app/HandheldApp.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "data/ReferenceData.h"
#include "display/Draw.h"
#include "display/Font.h"
#include "display/MainWindow.h"
#include "manager/ManagerMenu.h"
#include "platform/Headless.h"
#include "platform/InputScript.h"

namespace {

// Who walks the road: the sample's cashier, who may settle, logs in by his
// code alone; the sample's manager reads and closes the day.
constexpr const char* kEmployeePin = "1003";
constexpr const char* kManagerPin = "1006";
constexpr const char* kExitCode = "6142";
constexpr int32_t kRoads = 8;
constexpr int32_t kStartUps = 7;
constexpr double kGuard = 3.0;
constexpr double kStartUpGuard = 1.5;
constexpr double kExitGuardMs = 100.0;

// Where the road touches the screen.
struct Point {
    int32_t x;
    int32_t y;
};
constexpr Point kMenuTable = {185, 107};    // the main menu's Table
constexpr Point kTableTwelve = {199, 98};   // table 12 on the dining room plan
constexpr Point kLunchMode = {180, 107};    // "Midi" when the price mode is asked
constexpr Point kItemKeys[] = {{40, 140},   // "Cola"
                               {110, 140}}; // "Biere pression"
constexpr Point kSteak = {150, 112};        // "Steak frites": cooking and side popups
constexpr Point kPopupFirst = {40, 115};    // the first answer of a popup
constexpr Point kPopupSide = {40, 170};     // "Frites" on the side popup
constexpr Point kPopupOk = {80, 86};
constexpr Point kSendKey = {90, 304};
constexpr Point kPrintKey = {148, 304};
constexpr Point kKeepBills = {60, 185};     // "NON": the bills are not made again
constexpr Point kCash = {60, 130};          // "Comptant" on the settlement screen
constexpr Point kChangeSeen = {120, 160};   // the paid amount and change, seen
constexpr const char* kCashGiven = "15000"; // $150.00 for the sample bill's $138.57
constexpr Point kFunctions = {185, 134};    // the main menu's Functions
constexpr Point kGridExit = {198, 302};     // Exit under a functions grid
constexpr Point kNextPage = {120, 302};     // the grid's next page
constexpr Point kNoPrint = {196, 191};      // an open shift closed without print
constexpr int32_t kReadingEntry = 1;        // codes of the functions entries
constexpr int32_t kEndOfDayEntry = 12;
constexpr int32_t kShowOnScreen = 3; // row of the reading's "on screen"

enum Action {
    kLogin,
    kOpenTable,
    kItemKey,
    kPopup,
    kSend,
    kPrintBill,
    kSettleCash,
    kReadingShown,
    kEndOfDay,
    kActions
};
const char* const kActionNames[kActions] = {"login",           "open table 12", "item key",
                                            "popup per touch", "send",          "print the bill",
                                            "settle in cash",  "reading shown", "end of day"};
// A request that shows the action did what it is for (empty: none needed).
const char* const kExpected[kActions] = {
    "CHECKEMAIL", "GETTABLE",       "",        "",           "PUTTABLEUNLOCK",
    "PUTTABLE",   "PUTTABLEUNLOCK", "READING", "CLOSETHEDAY"};
// The popup chain is five touches; its row is per touch.
int32_t TouchesOf(int32_t action) {
    return action == kPopup ? 5 : 1;
}

struct Event {
    bool tap;
    int32_t x; // or the key code
    int32_t y;
};

constexpr int32_t kExit = -1;
constexpr int32_t kRestartServer = -2;
constexpr int32_t kUntimed = -3;

struct Step {
    int32_t action; // kExit, kRestartServer, kUntimed: not timed
    std::vector<Event> events;
    // When set, makes the events once the program is ready for them (where
    // a functions entry lies depends on the rights of who is logged in).
    std::function<std::vector<Event>()> make;
};

Event Tap(Point p) {
    return {true, p.x, p.y};
}

Event Key(int32_t code) {
    return {false, code, 0};
}

void Type(std::vector<Event>& events, const char* text) {
    for (const char* c = text; *c != 0; ++c)
        events.push_back(Key(VirtualKeyForChar(static_cast<unsigned char>(*c))));
}

std::vector<Event> Login(const char* pin) {
    std::vector<Event> events;
    Type(events, pin);
    events.push_back(Key(13));
    return events;
}

// On the settlement screen: cash, the amount the guest hands over, and the
// change shown until it is seen.
std::vector<Event> Settle() {
    std::vector<Event> events = {Tap(kCash)};
    Type(events, kCashGiven);
    events.push_back(Key(13));
    events.push_back(Tap(kChangeSeen));
    return events;
}

// Row n of a functions grid: seven rows between y 31 and 288.
Point GridRow(int32_t n) {
    return {120, 31 + static_cast<int32_t>((n + 0.5f) * (288 - 31) / 7.0f)};
}

// The taps that open the functions entry with that code from the first page
// of the top grid of whoever is logged in.
std::vector<Event> FunctionsEntry(int32_t code) {
    const ManagerMenuEntries m = GetManagerMenuEntries(ManagerMenu::Top);
    for (int32_t i = 0; i < m.count; ++i) {
        if (m.entries[i].code != code)
            continue;
        std::vector<Event> events(static_cast<size_t>(i / 7), Tap(kNextPage));
        events.push_back(Tap(GridRow(i % 7)));
        return events;
    }
    return {};
}

std::vector<Step> Road() {
    const std::vector<Event> open = {Tap(kMenuTable), Tap(kTableTwelve), Tap(kLunchMode)};
    std::vector<Step> road;
    for (int32_t n = 0; n < kRoads; ++n) {
        road.push_back({kLogin, Login(kEmployeePin), {}});
        road.push_back({kOpenTable, open, {}});
        for (int32_t k = 0; k < 10; ++k)
            road.push_back({kItemKey, {Tap(kItemKeys[k % 2])}, {}});
        road.push_back(
            {kPopup,
             {Tap(kSteak), Tap(kPopupFirst), Tap(kPopupOk), Tap(kPopupSide), Tap(kPopupOk)},
             {}});
        road.push_back({kSend, {Tap(kSendKey)}, {}});
        road.push_back({kLogin, Login(kEmployeePin), {}});
        road.push_back({kOpenTable, open, {}});
        road.push_back({kPrintBill, {Tap(kPrintKey), Tap(kKeepBills)}, {}});
        road.push_back({kSettleCash, Settle(), {}});
        // The settled table leaves the list, and the day is closed on a
        // server of its own: each part starts from the sample's store.
        road.push_back({kRestartServer, {}, {}});
        std::vector<Event> functions = Login(kManagerPin);
        functions.push_back(Tap(kFunctions));
        road.push_back({kUntimed, functions, {}});
        road.push_back({kUntimed, {}, [] { return FunctionsEntry(kReadingEntry); }});
        road.push_back({kReadingShown, {Tap(GridRow(kShowOnScreen))}, {}});
        road.push_back({kUntimed, {Tap(kGridExit)}, {}});
        // The waiter's shift still open is closed without print, then the day.
        road.push_back({kEndOfDay, {}, [] {
                            std::vector<Event> events = FunctionsEntry(kEndOfDayEntry);
                            events.push_back(Key(13));
                            events.push_back(Key(13));
                            events.push_back(Tap(kNoPrint));
                            return events;
                        }});
        road.push_back({kUntimed, {Key(13), Tap(kGridExit), Key(27)}, {}});
        road.push_back({kRestartServer, {}, {}});
    }
    std::vector<Event> exit;
    Type(exit, kExitCode);
    exit.push_back(Key(13));
    road.push_back({kExit, exit, {}});
    return road;
}

// What the program presented and copied, from its counters.
struct Counts {
    int64_t presents = 0;
    int64_t wholeScreens = 0;
    int64_t screenCopies = 0;
    int64_t areaCopies = 0;
};

Counts CountsNow() {
    const PlatPresentCounts& p = PlatGetPresentCounts();
    const DrawCounts& d = GetDrawCounts();
    return {p.presents, p.wholeScreens, d.screenCopies, d.areaCopies};
}

Counts Minus(const Counts& a, const Counts& b) {
    return {a.presents - b.presents, a.wholeScreens - b.wholeScreens,
            a.screenCopies - b.screenCopies, a.areaCopies - b.areaCopies};
}

bench::SampleServer g_sample;
bench::BarePeer* g_peer = nullptr;
std::vector<Step> g_road;
size_t g_step = 0;
size_t g_event = 0;
bool g_started = false;
bool g_pending = false;
bench::Clock::time_point g_injected;
bench::Clock::time_point g_exitInjected;
double g_busy = 0.0;
double g_injectedCpu = 0.0;
double g_cpu = 0.0;
size_t g_logMark = 0;
Counts g_stepStart;
std::vector<double> g_times[kActions];
std::vector<double> g_bare[kActions];
std::vector<double> g_cpuTimes[kActions];
std::vector<double> g_answers[kActions];
std::vector<Counts> g_counts[kActions];
std::vector<double> g_drawAndBlit;
std::string g_lost;

// The log once the server has written the lines of the requests made so
// far: no new line for 5 ms.
std::vector<std::string> SettledLog() {
    std::vector<std::string> lines = bench::LogLines(g_sample.Log());
    for (int32_t quiet = 0, waited = 0; quiet < 5 && waited < 500; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::vector<std::string> again = bench::LogLines(g_sample.Log());
        quiet = again.size() == lines.size() ? quiet + 1 : 0;
        lines = again;
    }
    return lines;
}

const char* StepName(const Step& step) {
    return step.action == kExit      ? "(exit)"
           : step.action == kUntimed ? "(untimed)"
           : step.action < 0         ? "(restart)"
                                     : kActionNames[step.action];
}

// Whether the log from the mark on holds a request with the keyword.
bool Holds(const std::vector<std::string>& lines, const char* keyword) {
    for (const bench::RequestBytes& r : bench::ParseRequests(lines, g_logMark))
        if (r.keyword == keyword)
            return true;
    return false;
}

void FinishStep(const Step& step) {
    std::vector<std::string> lines = SettledLog();
    // A loaded machine may leave the server's line unwritten past the quiet
    // spell: the request that shows the action is waited for a while longer.
    const char* shows = step.action >= 0 ? kExpected[step.action] : "";
    for (int32_t waited = 0; *shows != 0 && !Holds(lines, shows) && waited < 2000; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lines = SettledLog();
    }
    const std::vector<bench::RequestBytes> requests = bench::ParseRequests(lines, g_logMark);
    g_logMark = lines.size();
    if (std::getenv("QUORIN_ROAD_TRACE") != nullptr) {
        std::fprintf(stderr, "%s %.3f ms:", StepName(step), 1000.0 * g_busy);
        for (const bench::RequestBytes& r : requests)
            std::fprintf(stderr, " %s", r.keyword.c_str());
        std::fprintf(stderr, "\n");
    }
    if (step.action < 0)
        return;
    const char* expected = kExpected[step.action];
    bool found = *expected == 0;
    for (const bench::RequestBytes& r : requests)
        found = found || r.keyword == expected;
    if (!found && g_lost.empty()) {
        g_lost = std::string(kActionNames[step.action]) + " made no " + expected + " (it made";
        for (const bench::RequestBytes& r : requests)
            g_lost += " " + r.keyword;
        g_lost += ")";
    }
    const int32_t touches = TouchesOf(step.action);
    g_times[step.action].push_back(g_busy / touches);
    g_cpuTimes[step.action].push_back(g_cpu / touches);
    g_bare[step.action].push_back(g_peer->Time(requests) / touches);
    int64_t answerMicros = 0;
    for (const bench::RequestBytes& r : requests)
        answerMicros += r.answerMicros;
    g_answers[step.action].push_back(1e-6 * static_cast<double>(answerMicros) / touches);
    g_counts[step.action].push_back(Minus(CountsNow(), g_stepStart));
}

// One full screen of size-5 text drawn and copied to the display, the
// least a frame costs; the screen is given back as it was after each.
void MeasureDrawAndBlit() {
    std::vector<uint16_t> kept(GetBackBuffer(), GetBackBuffer() + GetBackBufferSize() / 2);
    const std::string alphabet = "The quick brown fox jumps over the lazy dog 0123456789";
    std::vector<std::string> lines;
    for (int32_t i = 0; i < 35; ++i) {
        std::string line;
        for (int32_t k = 0; k < 29; ++k)
            line += alphabet[static_cast<size_t>(i * 7 + k) % alphabet.size()];
        lines.push_back(line);
    }
    for (int32_t n = 0; n < 200; ++n) {
        const auto t0 = bench::Clock::now();
        int32_t y = 2;
        for (const std::string& line : lines)
            y += DrawGlyphText(line.c_str(), 2, y, 0x0000, 0xFFFF, 0, 5);
        // The whole screen, as a frame that changed everywhere.
        MarkScreenDrawn();
        BlitBackBuffer();
        g_drawAndBlit.push_back(bench::Seconds(t0, bench::Clock::now()));
    }
    RestoreScreen(kept.data());
    BlitBackBuffer();
}

void Inject(const Event& e) {
    if (e.tap)
        PlatInjectTap(e.x, e.y);
    else
        PlatInjectKey(e.x);
}

// One request of the terminal's own after each server start, untimed: the
// server's first answer (its store read) is nobody's action.
void WarmUpServer() {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETNEWIDS", 0, 0) == 0)
        return;
    NewIdsReplyRecord reply;
    g_serverLink->ReceiveBlock(reply.Bytes(), NewIdsReplyRecord::kSize);
    g_serverLink->CloseRequest();
}

// This process's CPU time in seconds.
double ProcessCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Every idle pass: the program waits with its frame presented.
void OnIdle() {
    const auto now = bench::Clock::now();
    const double cpuNow = ProcessCpu();
    if (!g_started) {
        // The start-up's requests are nobody's action.
        g_started = true;
        g_logMark = SettledLog().size();
    }
    if (g_pending) {
        g_busy += bench::Seconds(g_injected, now);
        g_cpu += cpuNow - g_injectedCpu;
        g_pending = false;
    }
    while (g_step < g_road.size()) {
        Step& step = g_road[g_step];
        if (step.action == kRestartServer) {
            if (!g_sample.Restart() && g_lost.empty())
                g_lost = "the server did not start again";
            WarmUpServer();
            g_logMark = SettledLog().size();
            ++g_step;
            continue;
        }
        if (g_event == 0) {
            if (step.make) {
                step.events = step.make();
                if (step.events.empty() && g_lost.empty())
                    g_lost = "a functions entry is not on the manager's grid";
            }
            if (step.action == kExit)
                MeasureDrawAndBlit();
            g_stepStart = CountsNow();
        }
        if (g_event < step.events.size()) {
            const Event& e = step.events[g_event++];
            g_pending = true;
            g_injectedCpu = ProcessCpu();
            g_injected = bench::Clock::now();
            if (step.action == kExit && g_event == step.events.size())
                g_exitInjected = g_injected;
            Inject(e);
            return;
        }
        FinishStep(step);
        ++g_step;
        g_event = 0;
        g_busy = 0.0;
        g_cpu = 0.0;
    }
    // The road is over and the program still waits: it did not take the
    // exit code where the road left it.
    if (g_lost.empty())
        g_lost = "the exit code did not end the program";
    PlatSetIdleFeeder(nullptr);
    std::fprintf(stderr, "MainRoadBench: %s\n", g_lost.c_str());
    g_sample.Stop();
    std::_Exit(1);
}

// 12:00 today, UTC, for the server's clock: the lunch menu is open.
std::string Noon() {
    const long now = static_cast<long>(std::time(nullptr));
    return std::to_string(now - now % 86400 + 12 * 3600);
}

// What a start-up child reports through its pipe.
struct StartUpReport {
    double seconds = 0.0;
    long maxResidentKb = 0;
};

int g_reportPipe = -1;
bench::Clock::time_point g_startUpBegan;

// The first idle pass of a start-up child: the login screen is shown.
void OnStartUpIdle() {
    StartUpReport report;
    report.seconds = bench::Seconds(g_startUpBegan, bench::Clock::now());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    report.maxResidentKb = usage.ru_maxrss;
    if (write(g_reportPipe, &report, sizeof report) != static_cast<ssize_t>(sizeof report))
        std::_Exit(2);
    std::_Exit(0);
}

// One start-up of the program to its login screen, in a child process of
// its own (the program's globals start afresh); false when it did not get
// there.
bool StartUpOnce(StartUpReport* report) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        g_reportPipe = fds[1];
        PlatSetIdleFeeder(OnStartUpIdle);
        g_startUpBegan = bench::Clock::now();
        CHandheldApp app;
        app.InitInstance();
        std::_Exit(3);
    }
    close(fds[1]);
    const ssize_t n = read(fds[0], report, sizeof *report);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return n == static_cast<ssize_t>(sizeof *report) && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The raw read of every file of the station's folder, each whole into a
// buffer of its size, as the start-up's floor; the bytes read.
int64_t ReadStationFiles(const std::string& folder) {
    int64_t total = 0;
    std::vector<char> buffer;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::FILE* f = std::fopen(entry.path().c_str(), "rb");
        if (f == nullptr)
            continue;
        buffer.resize(static_cast<size_t>(entry.file_size()));
        total += static_cast<int64_t>(std::fread(buffer.data(), 1, buffer.size(), f));
        std::fclose(f);
    }
    return total;
}

struct StartUpRow {
    std::string name;
    double time = 0.0;
    double floor = 0.0;
    long maxResidentKb = 0;
    int64_t bytes = 0;
    bool ok = false;
};

// Start-ups from the cache the share holds, each beside the raw read of the
// station's files and the bare exchange of the requests it made.
StartUpRow MeasureStartUps(const char* name, bench::BarePeer& peer) {
    StartUpRow row;
    row.name = name;
    std::vector<double> times;
    std::vector<double> floors;
    std::vector<long> resident;
    const std::string station = g_sample.Share() + "/station";
    for (int32_t n = 0; n < kStartUps; ++n) {
        const size_t mark = SettledLog().size();
        StartUpReport report;
        if (!StartUpOnce(&report))
            return row;
        const std::vector<bench::RequestBytes> requests = bench::ParseRequests(SettledLog(), mark);
        const auto t0 = bench::Clock::now();
        row.bytes = ReadStationFiles(station);
        const double read = bench::Seconds(t0, bench::Clock::now());
        times.push_back(report.seconds);
        floors.push_back(read + peer.Time(requests));
        resident.push_back(report.maxResidentKb);
    }
    row.time = bench::Median(times);
    row.floor = bench::Median(floors);
    std::sort(resident.begin(), resident.end());
    row.maxResidentKb = resident[resident.size() / 2];
    row.ok = true;
    return row;
}

// The item file grown to count items (64,000: the full catalogue), each a
// copy of the sample's first item under its own id.
bool WriteCatalogue(int32_t count) {
    const std::string path = g_sample.Share() + "/station/" + CItemTable::kItemFileName;
    std::vector<uint8_t> first(CItemTable::kRecordSize);
    {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr)
            return false;
        const size_t got = std::fread(first.data(), 1, first.size(), f);
        std::fclose(f);
        if (got != first.size())
            return false;
    }
    std::vector<uint8_t> all(static_cast<size_t>(count) * CItemTable::kRecordSize);
    for (int32_t id = 0; id < count; ++id) {
        uint8_t* record = all.data() + static_cast<size_t>(id) * CItemTable::kRecordSize;
        std::memcpy(record, first.data(), first.size());
        const uint16_t stored = static_cast<uint16_t>(id);
        std::memcpy(record + ItemRecord::kItemId, &stored, sizeof stored);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(all.data(), 1, all.size(), f) == all.size();
    return std::fclose(f) == 0 && ok;
}

std::string LoadAverage() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    char text[64] = {};
    if (f != nullptr) {
        if (std::fgets(text, sizeof text, f) == nullptr)
            text[0] = 0;
        std::fclose(f);
    }
    std::string load = text;
    size_t cut = 0;
    for (int32_t spaces = 0; cut < load.size() && spaces < 3; ++cut)
        spaces += load[cut] == ' ' ? 1 : 0;
    return load.substr(0, cut > 0 ? cut - 1 : 0);
}

const char* Mark(bool kept) {
    return kept ? "ok" : "MISSED";
}

} // namespace

int main(int, char** argv) {
    setenv("TZ", "UTC", 1);
    tzset();
    if (!g_sample.Start(argv[0], {"--server-time", Noon()})) {
        std::fprintf(stderr, "MainRoadBench: cannot write the sample share or start the server\n");
        return 1;
    }
    // Bills are spooled into the share.
    std::fclose(std::fopen((g_sample.Share() + "/file93.dat").c_str(), "wb"));
    setenv("DRAVINQUORIN_DISPLAY", "headless", 1);
    setenv("DRAVINQUORIN_REGISTRY", (g_sample.Share() + "/registry.ini").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", g_sample.Share().c_str(), 1);
    unsetenv("DRAVINQUORIN_SCRIPT");
    unsetenv("DRAVINQUORIN_FILM");
    PlatUseHeadless();
    std::printf("load average before: %s\n", LoadAverage().c_str());

    // The start-ups run in children forked before this process has threads.
    std::vector<StartUpRow> startUps;
    {
        StartUpReport first;
        if (!StartUpOnce(&first)) {
            std::fprintf(stderr, "MainRoadBench: the program did not reach its login screen\n");
            return 1;
        }
        bench::BarePeer peer;
        startUps.push_back(MeasureStartUps("start-up, sample", peer));
    }
    // A catalogue past the item file's first read, then the full one.
    bool grown = true;
    for (const int32_t items : {2000, CItemTable::kItemCount}) {
        grown = grown && WriteCatalogue(items);
        if (!grown)
            break;
        bench::BarePeer peer;
        const std::string name = "start-up, " + std::to_string(items) + " items";
        startUps.push_back(MeasureStartUps(name.c_str(), peer));
    }
    // The road runs on the sample's own items.
    g_sample.Stop();
    if (!g_sample.Start(argv[0], {"--server-time", Noon()})) {
        std::fprintf(stderr, "MainRoadBench: cannot write the sample share or start the server\n");
        return 1;
    }
    std::fclose(std::fopen((g_sample.Share() + "/file93.dat").c_str(), "wb"));
    setenv("DRAVINQUORIN_REGISTRY", (g_sample.Share() + "/registry.ini").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", g_sample.Share().c_str(), 1);

    bench::BarePeer peer;
    g_peer = &peer;
    g_road = Road();
    PlatSetIdleFeeder(OnIdle);
    {
        CHandheldApp app;
        app.InitInstance();
    }
    const double exitMs = 1000.0 * bench::Seconds(g_exitInjected, bench::Clock::now());
    PlatSetIdleFeeder(nullptr);
    g_peer = nullptr;

    const double frame = bench::Median(g_drawAndBlit);
    std::printf("main road, %d times, %s; floor = bare exchanges + the server's answers + text "
                "draw and blit %.3f ms\n",
                kRoads, "medians", 1000.0 * frame);
    std::printf("%-16s %9s %8s %9s %9s %6s %6s  %8s %6s %7s %6s\n", "action", "time_ms", "cpu_ms",
                "server_ms", "floor_ms", "ratio", "guard", "presents", "whole", "screens", "areas");
    bool kept = true;
    for (int32_t a = 0; a < kActions; ++a) {
        const double time = bench::Median(g_times[a]);
        const double answers = bench::Median(g_answers[a]);
        const double floor = bench::Median(g_bare[a]) + answers + frame;
        const double ratio = floor > 0.0 ? time / floor : 0.0;
        std::vector<double> presents, whole, screens, areas;
        for (const Counts& c : g_counts[a]) {
            presents.push_back(static_cast<double>(c.presents) / TouchesOf(a));
            whole.push_back(static_cast<double>(c.wholeScreens) / TouchesOf(a));
            screens.push_back(static_cast<double>(c.screenCopies) / TouchesOf(a));
            areas.push_back(static_cast<double>(c.areaCopies) / TouchesOf(a));
        }
        kept = kept && ratio <= kGuard;
        std::printf("%-16s %9.3f %8.3f %9.3f %9.3f %6.2f %6s  %8.1f %6.1f %7.1f %6.1f\n",
                    kActionNames[a], 1000.0 * time, 1000.0 * bench::Median(g_cpuTimes[a]),
                    1000.0 * answers, 1000.0 * floor, ratio, Mark(ratio <= kGuard),
                    bench::Median(presents), bench::Median(whole), bench::Median(screens),
                    bench::Median(areas));
    }
    std::printf("start-ups to the login screen from the cache, %d times, medians; floor = raw "
                "read of the station's files + bare exchanges\n",
                kStartUps);
    std::printf("%-24s %9s %9s %6s %6s %10s %10s\n", "start-up", "time_ms", "floor_ms", "ratio",
                "guard", "files_kb", "max_rss_kb");
    for (const StartUpRow& r : startUps) {
        const double ratio = r.floor > 0.0 ? r.time / r.floor : 0.0;
        kept = kept && r.ok && ratio <= kStartUpGuard;
        std::printf("%-24s %9.3f %9.3f %6.2f %6s %10lld %10ld\n", r.name.c_str(), 1000.0 * r.time,
                    1000.0 * r.floor, ratio, Mark(r.ok && ratio <= kStartUpGuard),
                    static_cast<long long>(r.bytes / 1024), r.maxResidentKb);
    }
    if (!grown)
        std::printf("start-up, larger catalogues: the item file could not be written\n");
    std::printf("exit: %.3f ms from the exit code to the program's end (guard %.0f ms: %s)\n",
                exitMs, kExitGuardMs, Mark(exitMs <= kExitGuardMs));
    std::printf("guards: %s\n", kept ? "all kept" : "some missed (see above)");
    std::printf("load average after: %s\n", LoadAverage().c_str());
    g_sample.Stop();
    if (!g_lost.empty()) {
        std::fprintf(stderr, "MainRoadBench: the road lost its way: %s\n", g_lost.c_str());
        return 1;
    }
    return 0;
}
