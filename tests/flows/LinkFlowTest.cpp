/*
 * Exercises the terminal's server link against a running test server and judges it from both ends:
 * by what the caller gets back, and by what the server's log says arrived. A test starts the
 * server with the switches that give it its behaviour, then a link for one station, and sends echo
 * requests through it. The server answers each data byte plus one, so a correct answer cannot be a
 * mere copy of what was sent. Cases that end the program, or that would retry for ever, run in a
 * forked child and are read from its exit status and error output. The closing tests follow the
 * link's effects further, into the program clock, the reference tables and the cash drawers.
 */
#include "LinkFixture.h"

#include "base/Numbers.h"
#include "data/CommerceSetup.h"
#include "data/SmallTables.h"
#include "link/Protocol.h"
#include "platform/Clock.h"
#include "printing/PrintJob.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <thread>

TEST_F(LinkFlow, RequestCarriesHeaderAndFieldsByteForByte) {
    ASSERT_TRUE(StartServer());
    CServerLink* link = StartLink(5);
    ASSERT_EQ(link->IsStarted(), 1);
    // 60 characters: the header keeps the first 49.
    std::string keyword = "TESTECHO" + std::string(52, 'K');
    // One size on each side of the 500-byte block and the block itself: 499 bytes travel as 500,
    // 500 as 500 and 501 as 501, so only the shortest is padded.
    const int32_t sizes[] = {499, 500, 501};
    for (int32_t size : sizes) {
        std::vector<uint8_t> field = Pattern(size);
        std::vector<uint8_t> back = Echo(*link, keyword.c_str(), -1, 2, field);
        // The cast makes the sum wrap as a byte does: Pattern gives 36 * 7 + 3 = 255 at index 36,
        // and the answer there must be 0.
        for (size_t i = 0; i < field.size(); ++i)
            ASSERT_EQ(back[i], static_cast<uint8_t>(field[i] + 1)) << "size " << size;
    }
    // The server is another process and writes its log in its own time, so the lines are awaited.
    // They stand in the order of the requests, which lets log[i] be checked against sizes[i].
    std::vector<std::string> log = WaitLog(3);
    ASSERT_EQ(log.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const std::string& line = log[i];
        SCOPED_TRACE(line.substr(0, 300));
        EXPECT_EQ(JsonField(line, "result"), "ok");
        EXPECT_EQ(JsonField(line, "handshake_station"), "5");
        EXPECT_EQ(JsonField(line, "station"), "5");
        EXPECT_EQ(JsonField(line, "a"), "-1");
        EXPECT_EQ(JsonField(line, "b"), "2");
        EXPECT_EQ(JsonField(line, "keyword"), keyword.substr(0, 49));
        EXPECT_EQ(JsonField(line, "trailing"), "0");
        std::string header = JsonField(line, "header");
        // 110 hex digits are 55 bytes: 50 for the keyword with its closing zero, 2 each for a and
        // b, and 1 for the negated station. Digit 98 is therefore byte 49, the keyword's last.
        ASSERT_EQ(header.size(), 110u);
        // The keyword field ends in zeros, then a = FF FF, b = 02 00, -5 = FB.
        EXPECT_EQ(header.substr(98, 12), "00ffff0200fb");
        int32_t size = sizes[i];
        // The size field travels as one 500-byte block, the data field by the
        // block rule, and the answer the same way.
        std::string expected = "{\"dir\":\"in\",\"size\":4,\"wire\":500";
        EXPECT_NE(line.find(expected), std::string::npos);
        std::string data = "{\"dir\":\"in\",\"size\":" + std::to_string(size) +
                           ",\"wire\":" + std::to_string(size < 500 ? 500 : size);
        EXPECT_NE(line.find(data), std::string::npos);
        // The closing quote is part of the search: the logged data must stop at the field's own
        // size, without the padding byte that a 499-byte field travels with.
        EXPECT_NE(line.find("\"hex\":\"" + Hex(Pattern(size)) + "\""), std::string::npos);
    }
}

TEST_F(LinkFlow, NothingTravelsForEmptyFieldsAndASecondOpenIsRefused) {
    ASSERT_TRUE(StartServer());
    CServerLink* link = StartLink(9);
    ASSERT_EQ(link->OpenRequest("TESTECHO", 0, 0), 1);
    // The refused open must leave the first request usable; the calls below go on with it and the
    // server still logs it as ok.
    EXPECT_EQ(link->OpenRequest("TESTECHO", 0, 0), 0);
    // With a size of zero or less the call reports success without needing a buffer, so a null
    // pointer is allowed here.
    EXPECT_EQ(link->SendBlock(nullptr, 0), 1);
    EXPECT_EQ(link->SendBlock(nullptr, -5), 1);
    // The echo request expects a size first. Zero completes it with no data field in either
    // direction.
    int32_t size = 0;
    link->SendBlock(&size, sizeof size);
    EXPECT_EQ(link->CloseRequest(), 1);
    // Closing when no request is open also returns 1, so a caller may close twice.
    EXPECT_EQ(link->CloseRequest(), 1);
    std::vector<std::string> log = WaitLog(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(JsonField(log[0], "result"), "ok");
    EXPECT_EQ(JsonField(log[0], "trailing"), "0");
}

TEST_F(LinkFlow, ServerAddressByNameIsResolved) {
    ASSERT_TRUE(StartServer({"--by-name"}));
    CServerLink* link = StartLink(3);
    Echo(*link, "TESTECHO", 0, 0, Pattern(10));
    EXPECT_EQ(std::string(link->GetHostName()), "localhost");
    uint8_t address[4];
    // The address is in network byte order, so its first byte in memory is the first part of the
    // dotted address on any machine. Copying the bytes avoids a shift that would depend on the
    // host's byte order.
    uint32_t net = link->GetServerAddressNet();
    std::memcpy(address, &net, 4);
    EXPECT_EQ(address[0], 127);
    // at() throws on an empty log, so a line that never came fails the test instead of reading
    // past the end.
    EXPECT_EQ(JsonField(WaitLog(1).at(0), "result"), "ok");
}

struct FatalCase {
    const char* name;
    std::vector<std::string> switches;
    // Looked for right after the "link: fatal: " prefix, so it may be just the beginning of the
    // full text.
    const char* message;
};

// The switches name a case in the test list (the message holds line breaks).
void PrintTo(const FatalCase& c, std::ostream* out) {
    for (size_t i = 0; i < c.switches.size(); ++i)
        *out << (i == 0 ? "" : " ") << c.switches[i];
}

class LinkFatalFlow : public LinkFlow, public ::testing::WithParamInterface<FatalCase> {};

// The link ends the whole process on these faults, hence the child. The server is started before
// the fork and stays with the parent, which stops it in TearDown.
TEST_P(LinkFatalFlow, EndsTheProgramWithItsMessage) {
    const FatalCase& c = GetParam();
    ASSERT_TRUE(StartServer(c.switches));
    ChildOutcome outcome = RunInChild([this] {
        CServerLink* link = StartLink(5);
        std::vector<uint8_t> field = Pattern(20);
        Echo(*link, "TESTECHO", 0, 0, field);
    });
    ASSERT_TRUE(outcome.exited) << outcome.stderrText;
    // RunInChild ends with 0 when the body returns, so 255 shows that the link itself ended the
    // program.
    EXPECT_EQ(outcome.status, 255) << outcome.stderrText;
    EXPECT_NE(outcome.stderrText.find(std::string("link: fatal: ") + c.message), std::string::npos)
        << outcome.stderrText;
    // Only the first check that fails speaks.
    EXPECT_EQ(outcome.stderrText.find("link: fatal:"), outcome.stderrText.rfind("link: fatal:"));
}

// The combined cases fix the order of the checks: a wrong version is told before a refusal, and
// with flags 3 (1 and 2 together) the invoice dump is told before the disk space. The last case
// shows that a connection lost inside a field is fatal, whereas a broken handshake is retried.
INSTANTIATE_TEST_SUITE_P(
    Faults, LinkFatalFlow,
    ::testing::Values(
        FatalCase{"Refused", {"--refuse", "1"}, "ACCESS DENIED\nBY QUORIN SERVER"},
        FatalCase{"OtherVersion",
                  {"--version", "600071"},
                  "YOU SHOULD UPGRADE\nTHIS WORKSTATION (#5)\rV=6.70"},
        FatalCase{"RefusedWithOtherVersion",
                  {"--refuse", "1", "--version", "500000"},
                  "YOU SHOULD UPGRADE"},
        FatalCase{"DiskShort", {"--flags", "1"}, "CHECK SERVER'S\nHARD DRIVE FREE SPACE"},
        FatalCase{"InvoiceDump", {"--flags", "2"}, "INVOICE DUMP REQUIRED"},
        FatalCase{"BothFlags", {"--flags", "3"}, "INVOICE DUMP REQUIRED"},
        FatalCase{"ClosedInsideAField", {"--close-in-field", "1"}, "Erreur de communication!"}),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return info.param.name; });

TEST_F(LinkFlow, BrokenHandshakesAreRetriedUntilOneSucceeds) {
    const std::vector<std::vector<std::string>> faults = {
        {"--handshake-byte", "7", "--handshake-faults", "2"},
        {"--no-handshake", "1", "--handshake-faults", "2"},
    };
    for (const auto& fault : faults) {
        // Both rounds use the same log path; lines left from the first would satisfy the wait for
        // three in the second.
        std::remove(LogPath().c_str());
        ASSERT_TRUE(StartServer(fault));
        CServerLink* link = StartLink(5);
        // The two failures stay hidden from the caller: one Echo call covers both broken
        // handshakes and the third attempt that succeeds.
        std::vector<uint8_t> back = Echo(*link, "TESTECHO", 0, 0, Pattern(8));
        EXPECT_EQ(back[0], Pattern(8)[0] + 1);
        std::vector<std::string> log = WaitLog(3);
        ASSERT_EQ(log.size(), 3u) << fault[0];
        EXPECT_NE(JsonField(log[0], "result"), "ok");
        EXPECT_NE(JsonField(log[1], "result"), "ok");
        EXPECT_EQ(JsonField(log[2], "result"), "ok");
        m_server.Stop();
    }
}

// Every failed attempt, a refused connection or a broken handshake, is
// followed by a pause of 100 ms on the platform clock (the virtual clock of
// the headless backend), so that the retries without limit do not spin.
TEST_F(LinkFlow, FailedAttemptsArePausedOnThePlatformClock) {
    ASSERT_TRUE(StartServer({"--no-handshake", "1", "--handshake-faults", "5"}));
    CServerLink* link = StartLink(5);
    const uint32_t before = PlatGetTickCount();
    EXPECT_EQ(Echo(*link, "TESTECHO", 0, 0, Pattern(8))[0], Pattern(8)[0] + 1);
    // Five broken handshakes must cost at least 500 ms of platform time. The unsigned difference
    // stays right even if the tick count wraps between the readings.
    EXPECT_GE(PlatGetTickCount() - before, 5u * 100u);

    // The server gone: the child retries until a watch of its own, after
    // a second of real time, tells how much platform time the attempts took.
    // The watch marks its place in the output before it reads the clock, so
    // that only the attempts told before the reading are counted, however
    // busy the machine is.
    m_server.Stop();
    ChildOutcome outcome = RunInChild([] {
        const uint32_t start = PlatGetTickCount();
        // With no server OpenRequest keeps retrying, so the child can only be ended from a second
        // thread. It is detached because nobody could join it, and its _exit ends the whole
        // process, retries included.
        std::thread([start] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            std::fprintf(stderr, "watch\n");
            std::fflush(stderr);
            const uint32_t now = PlatGetTickCount();
            std::fprintf(stderr, "elapsed %u\n", now - start);
            std::fflush(stderr);
            _exit(0);
        }).detach();
        // The child uses its own copy of the link that StartLink made in the parent before the
        // fork.
        g_serverLink->OpenRequest("TESTECHO", 0, 0);
    });
    const std::string& text = outcome.stderrText;
    const size_t watched = text.find("watch\n");
    const size_t told = text.find("elapsed ");
    ASSERT_NE(watched, std::string::npos) << text.substr(0, 400);
    ASSERT_NE(told, std::string::npos) << text.substr(0, 400);
    size_t attempts = 0;
    for (size_t at = text.find("connect failed"); at != std::string::npos && at < watched;
         at = text.find("connect failed", at + 1))
        ++attempts;
    const long elapsed = std::atol(text.c_str() + told + 8);
    // With a single attempt the bound below would be 0 and prove nothing. Three attempts demand at
    // least 200 ms, forty demand 3900.
    ASSERT_GT(attempts, 2u);
    // Each attempt is told before its pause: the one told last may not have
    // had it when the clock is read. Without the pauses the platform time
    // would be far behind.
    EXPECT_GE(elapsed, static_cast<long>(attempts - 1) * 100) << attempts << " attempts";
}

TEST_F(LinkFlow, AStalledServerIsWaitedFor) {
    ASSERT_TRUE(StartServer({"--stall", "1"}));
    CServerLink* link = StartLink(5);
    auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> back = Echo(*link, "TESTECHO", 0, 0, Pattern(600));
    // Measured on the steady clock, since the server stalls in real time and the headless platform
    // clock is virtual.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    // The last byte shows that the whole field came through after the stall: 599 * 7 + 3 = 4196 is
    // 100 as a byte, so 101 is expected.
    EXPECT_EQ(back[599], static_cast<uint8_t>(Pattern(600)[599] + 1));
}

struct ClockCase {
    const char* name;
    int64_t offsetSeconds;
    int32_t masterStation;
    bool clockSet;
};

void PrintTo(const ClockCase& c, std::ostream* out) {
    *out << "server time " << (c.offsetSeconds >= 0 ? "+" : "") << c.offsetSeconds
         << " s, master station " << c.masterStation << (c.clockSet ? ", set" : ", kept");
}

class LinkClockFlow : public LinkFlow, public ::testing::WithParamInterface<ClockCase> {};

// The master station source is a lambda without captures, so the case's value has to reach it
// through a global.
int32_t g_testMasterStation = 0;

TEST_P(LinkClockFlow, AppliesTheServerTimeOnlyInsideTheWindow) {
    const ClockCase& c = GetParam();
    int32_t now = GetNowSeconds();
    int32_t serverTime = static_cast<int32_t>(now + c.offsetSeconds);
    ASSERT_TRUE(StartServer({"--server-time", std::to_string(serverTime)}));
    g_testMasterStation = c.masterStation;
    SetMasterStationSource([] { return g_testMasterStation; });
    CServerLink* link = StartLink(5);
    Echo(*link, "TESTECHO", 0, 0, Pattern(4));
    // Exact equality is possible because SetUp puts the clock 100 ms into a second, and the
    // request's few virtual milliseconds do not reach the next one.
    EXPECT_EQ(GetNowSeconds(), c.clockSet ? serverTime : now);
}

// The clock is set when the difference is at least 2 seconds, either way, and at most 315360000
// ahead, which is 3650 days of 86400 seconds; one day more is ignored. The last case has a
// difference that would be applied, but the link's station 5 is itself the master and keeps its
// time.
INSTANTIATE_TEST_SUITE_P(Window, LinkClockFlow,
                         ::testing::Values(ClockCase{"Equal", 0, 0, false},
                                           ClockCase{"OneSecondAhead", 1, 0, false},
                                           ClockCase{"OneSecondBehind", -1, 0, false},
                                           ClockCase{"TwoSecondsAhead", 2, 0, true},
                                           ClockCase{"TwoSecondsBehind", -2, 0, true},
                                           ClockCase{"AtTheWindowEdge", 315360000, 0, true},
                                           ClockCase{"Days3651", 3651LL * 86400, 0, false},
                                           ClockCase{"MasterStation", 2, 5, false}),
                         [](const ::testing::TestParamInfo<ClockCase>& info) {
                             // Googletest accepts only letters, digits and underscores here and
                             // needs each name to be different.
                             return info.param.name;
                         });

TEST_F(LinkFlow, ReferenceTablesFetchThemselvesAndDrawersLogTheirEvent) {
    ASSERT_TRUE(StartServer());
    // The returned link is not needed: the tables find it through g_serverLink and send their
    // request at the first lookup. Later lookups use what was fetched, so the six below make three
    // log lines.
    StartLink(5);
    CDepartmentTable departments;
    EXPECT_STREQ(departments.GetNameAt(1), "Bar");
    EXPECT_STREQ(departments.GetNameAt(99), "");
    CRedirectionTable redirections;
    EXPECT_STREQ(redirections.GetNameAt(0), "Cuisine");
    CTipTeamTable teams;
    EXPECT_TRUE(teams.IsUsed(0));
    EXPECT_FALSE(teams.IsUsed(1)); // named, not in use
    EXPECT_EQ(teams.GetMember(0, 1), 7);

    // The drawers hang on a direct printer whose device is a share file.
    m_share.WriteFile("drawer.prn", "");
    g_printJob.GetPrinterDefinition().SetText(PrinterDefinition::kDevicePath,
                                              PrinterDefinition::kTextFieldSize, "drawer.prn");
    g_printJob.SetEnabled(1);
    g_printJob.SetPrinterKind(CPrintJob::kKindDirect, 0);
    CCommerceSetup setup;
    EXPECT_EQ(setup.OpenDrawerAndLog(0, 5), 1);
    // Still returns 1, as the drawer did open, but must add no line to the four expected below.
    EXPECT_EQ(setup.OpenDrawerAndLog(0, 200), 1); // opened, not logged
    // The print job is shared by the whole test program, so it is put back before the ASSERT
    // below, which could leave the test early.
    g_printJob.SetEnabled(0);
    g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
    g_printJob.GetPrinterDefinition().Clear();

    std::vector<std::string> log = WaitLog(4);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETDEPARTEMENT");
    EXPECT_NE(log[0].find("{\"dir\":\"out\",\"size\":3000,\"wire\":3000"), std::string::npos);
    EXPECT_EQ(JsonField(log[1], "keyword"), "GETDESCRIPTIONTABLEREDIR");
    EXPECT_NE(log[1].find("\"size\":1395"), std::string::npos);
    EXPECT_EQ(JsonField(log[2], "keyword"), "GETTIPTEAMSETUPS");
    EXPECT_NE(log[2].find("\"size\":8200"), std::string::npos);
    EXPECT_EQ(JsonField(log[3], "keyword"), "INSERTEVENEMENTDIVERS");
    EXPECT_NE(log[3].find("{\"dir\":\"in\",\"size\":4,\"wire\":500"), std::string::npos);
    // The logged event carries the second argument, 5, as a little-endian int32.
    EXPECT_NE(log[3].find("\"hex\":\"05000000\""), std::string::npos);
    for (const std::string& line : log)
        EXPECT_EQ(JsonField(line, "result"), "ok");
}
