// The main road as a user takes it, through the whole program in-process and
// headless, against the test server on loopback with the sample share: the
// login, table 12 opened from the menu, ten item keys of the order's first
// page, an item whose popups are answered, the send; then the bill printed,
// which leads on to the settlement screen, and the table settled there in
// cash: an amount handed over and the change seen. The program logs the
// sample's cashier out after the send, so the road logs in and opens the
// table again before the print.
//
// Each action is timed from its input events to the frame presented: the
// input comes through the headless idle feeder, and the next idle pass is
// the program waiting again with its frame shown. Its floor is the bare
// exchange of the action's own requests (the sizes the server logged, on a
// peer of its own, right after the action) plus one full-screen text draw
// and blit, all measured in the same run. One row per action: the medians
// and the ratio.
#include "BenchSupport.h"

#include <cstdio>
#include <ctime>
#include <map>

#include "app/HandheldApp.h"
#include "display/Draw.h"
#include "display/Font.h"
#include "display/MainWindow.h"
#include "platform/Headless.h"
#include "platform/InputScript.h"

namespace {

// Who walks the road: the sample's cashier, who may settle, logs in by his
// code alone.
constexpr const char* kEmployeePin = "1003";
constexpr const char* kExitCode = "6142";
constexpr int32_t kRoads = 8;

// Where the road touches the screen.
struct Point {
    int32_t x;
    int32_t y;
};
constexpr Point kMenuTable = {185, 107};        // the main menu's Table
constexpr Point kTableTwelve = {199, 98};       // table 12 on the dining room plan
constexpr Point kLunchMode = {180, 107};        // "Midi" when the price mode is asked
constexpr Point kItemKeys[] = {{40, 140},       // "Cola"
                               {110, 140}};     // "Biere pression"
constexpr Point kSteak = {150, 112};            // "Steak frites": cooking and side popups
constexpr Point kPopupFirst = {40, 115};        // the first answer of a popup
constexpr Point kPopupSide = {40, 170};         // "Frites" on the side popup
constexpr Point kPopupOk = {80, 86};
constexpr Point kSendKey = {90, 304};
constexpr Point kPrintKey = {148, 304};
constexpr Point kKeepBills = {60, 185};         // "NON": the bills are not made again
constexpr Point kCash = {60, 130};              // "Comptant" on the settlement screen
constexpr Point kChangeSeen = {120, 160};       // the paid amount and change, seen
constexpr const char* kCashGiven = "15000";     // $150.00 for the sample bill's $138.57

enum Action { kLogin, kOpenTable, kItemKey, kPopup, kSend, kPrintBill, kSettleCash, kActions };
const char* const kActionNames[kActions] = {"login",          "open table 12", "item key",
                                            "popup answered", "send",          "print the bill",
                                            "settle in cash"};
// A request that shows the action did what it is for (empty: none needed).
const char* const kExpected[kActions] = {"CHECKEMAIL",     "GETTABLE", "", "",
                                         "PUTTABLEUNLOCK", "PUTTABLE", "PUTTABLEUNLOCK"};

struct Event {
    bool tap;
    int32_t x; // or the key code
    int32_t y;
};

constexpr int32_t kExit = -1;
constexpr int32_t kRestartServer = -2;

struct Step {
    int32_t action; // kExit, kRestartServer: not timed
    std::vector<Event> events;
};

Event Tap(Point p) {
    return {true, p.x, p.y};
}

void Type(std::vector<Event>& events, const char* text) {
    for (const char* c = text; *c != 0; ++c)
        events.push_back({false, VirtualKeyForChar(static_cast<unsigned char>(*c)), 0});
}

std::vector<Event> Login() {
    std::vector<Event> events;
    Type(events, kEmployeePin);
    events.push_back({false, 13, 0});
    return events;
}

// On the settlement screen: cash, the amount the guest hands over, and the
// change shown until it is seen.
std::vector<Event> Settle() {
    std::vector<Event> events = {Tap(kCash)};
    Type(events, kCashGiven);
    events.push_back({false, 13, 0});
    events.push_back(Tap(kChangeSeen));
    return events;
}

std::vector<Step> Road() {
    const std::vector<Event> open = {Tap(kMenuTable), Tap(kTableTwelve), Tap(kLunchMode)};
    std::vector<Step> road;
    for (int32_t n = 0; n < kRoads; ++n) {
        road.push_back({kLogin, Login()});
        road.push_back({kOpenTable, open});
        for (int32_t k = 0; k < 10; ++k)
            road.push_back({kItemKey, {Tap(kItemKeys[k % 2])}});
        road.push_back({kPopup,
                        {Tap(kSteak), Tap(kPopupFirst), Tap(kPopupOk), Tap(kPopupSide),
                         Tap(kPopupOk)}});
        road.push_back({kSend, {Tap(kSendKey)}});
        road.push_back({kLogin, Login()});
        road.push_back({kOpenTable, open});
        road.push_back({kPrintBill, {Tap(kPrintKey), Tap(kKeepBills)}});
        road.push_back({kSettleCash, Settle()});
        // The settled table leaves the list: the next road starts from the
        // sample's table 12 again.
        road.push_back({kRestartServer, {}});
    }
    std::vector<Event> exit;
    Type(exit, kExitCode);
    exit.push_back({false, 13, 0});
    road.push_back({kExit, exit});
    return road;
}

bench::SampleServer g_sample;
bench::BarePeer* g_peer = nullptr;
std::vector<Step> g_road;
size_t g_step = 0;
size_t g_event = 0;
bool g_started = false;
bool g_pending = false;
bench::Clock::time_point g_injected;
double g_busy = 0.0;
size_t g_logMark = 0;
std::vector<double> g_times[kActions];
std::vector<double> g_bare[kActions];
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

void FinishStep(const Step& step) {
    const std::vector<std::string> lines = SettledLog();
    const std::vector<bench::RequestBytes> requests = bench::ParseRequests(lines, g_logMark);
    g_logMark = lines.size();
    if (std::getenv("QUORIN_ROAD_TRACE") != nullptr) {
        std::fprintf(stderr, "%s %.3f ms:", step.action < 0 ? "(exit)" : kActionNames[step.action],
                     1000.0 * g_busy);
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
    g_times[step.action].push_back(g_busy);
    g_bare[step.action].push_back(g_peer->Time(requests));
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
        BlitBackBuffer();
        g_drawAndBlit.push_back(bench::Seconds(t0, bench::Clock::now()));
    }
    std::memcpy(GetBackBuffer(), kept.data(), kept.size() * 2);
    BlitBackBuffer();
}

void Inject(const Event& e) {
    if (e.tap)
        PlatInjectTap(e.x, e.y);
    else
        PlatInjectKey(e.x);
}

// Every idle pass: the program waits with its frame presented.
void OnIdle() {
    const auto now = bench::Clock::now();
    if (!g_started) {
        // The start-up's requests are nobody's action.
        g_started = true;
        g_logMark = SettledLog().size();
    }
    if (g_pending) {
        g_busy += bench::Seconds(g_injected, now);
        g_pending = false;
    }
    while (g_step < g_road.size()) {
        const Step& step = g_road[g_step];
        if (step.action == kRestartServer) {
            if (!g_sample.Restart() && g_lost.empty())
                g_lost = "the server did not start again";
            g_logMark = bench::LogLines(g_sample.Log()).size();
            ++g_step;
            continue;
        }
        if (g_event < step.events.size()) {
            if (g_event == 0 && step.action == kExit)
                MeasureDrawAndBlit();
            const Event& e = step.events[g_event++];
            g_pending = true;
            g_injected = bench::Clock::now();
            Inject(e);
            return;
        }
        FinishStep(step);
        ++g_step;
        g_event = 0;
        g_busy = 0.0;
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
    bench::BarePeer peer;
    g_peer = &peer;
    g_road = Road();
    PlatSetIdleFeeder(OnIdle);
    CHandheldApp app;
    app.InitInstance();
    PlatSetIdleFeeder(nullptr);
    g_peer = nullptr;

    const double frame = bench::Median(g_drawAndBlit);
    std::printf("main road, %d times, %s; floor = bare exchanges + text draw and blit %.3f ms\n",
                kRoads, "medians", 1000.0 * frame);
    std::printf("%-16s %10s %10s %7s\n", "action", "time_ms", "floor_ms", "ratio");
    for (int32_t a = 0; a < kActions; ++a) {
        const double time = bench::Median(g_times[a]);
        const double floor = bench::Median(g_bare[a]) + frame;
        std::printf("%-16s %10.3f %10.3f %7.2f\n", kActionNames[a], 1000.0 * time, 1000.0 * floor,
                    floor > 0.0 ? time / floor : 0.0);
    }
    g_sample.Stop();
    if (!g_lost.empty()) {
        std::fprintf(stderr, "MainRoadBench: the road lost its way: %s\n", g_lost.c_str());
        return 1;
    }
    return 0;
}
