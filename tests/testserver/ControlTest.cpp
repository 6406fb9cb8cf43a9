// Flow tests of the test server's own behaviour that the link's tests rely
// on: fault switches written into its control file while it runs, its clock,
// and a keyword it does not know.
#include "flows/LinkFixture.h"

#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "payments/EftRecords.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

class LinkServerControl : public LinkFlow {
protected:
    std::string ControlPath() const { return m_share.Join("control.txt"); }

    // Replaces the control file in one step, so that the server never reads
    // half of it.
    void WriteControl(const std::string& text) const {
        std::string temporary = ControlPath() + ".new";
        {
            std::ofstream out(temporary, std::ios::trunc);
            out << text;
        }
        ASSERT_EQ(std::rename(temporary.c_str(), ControlPath().c_str()), 0);
    }

    // The terminal's clock once an echo's reply header has set it.
    int32_t ClockAfterEcho() {
        Echo(*g_serverLink, "TESTECHO", 0, 0, Pattern(4));
        return GetNowSeconds();
    }

    // An echo request in a forked child; its outcome.
    ChildOutcome EchoInChild() {
        return RunInChild([] { Echo(*g_serverLink, "TESTECHO", 0, 0, Pattern(16)); });
    }
};

} // namespace

TEST_F(LinkServerControl, SwitchesWrittenWhileTheServerRunsTakeEffectAtTheNextConnection) {
    WriteControl("");
    ASSERT_TRUE(StartServer({"--control", ControlPath()}));
    CServerLink* link = StartLink(5);
    EXPECT_EQ(Echo(*link, "TESTECHO", 0, 0, Pattern(8))[0], Pattern(8)[0] + 1);

    // A switch without a value is on; comments are ignored.
    WriteControl("# the back office refuses this station\nrefuse\n");
    ChildOutcome refused = EchoInChild();
    EXPECT_EQ(refused.status, 255) << refused.stderrText;
    EXPECT_NE(refused.stderrText.find("link: fatal: ACCESS DENIED"), std::string::npos)
        << refused.stderrText;

    // The switches are replaced as a whole: the refusal is gone, the version
    // is another. Two switches on one connection: only the version speaks.
    WriteControl("version 600071\nflags 2\n");
    ChildOutcome upgrade = EchoInChild();
    EXPECT_EQ(upgrade.status, 255) << upgrade.stderrText;
    EXPECT_NE(upgrade.stderrText.find("link: fatal: YOU SHOULD UPGRADE"), std::string::npos)
        << upgrade.stderrText;
    EXPECT_EQ(upgrade.stderrText.find("ACCESS DENIED"), std::string::npos);

    // Handshake faults count the connections from the moment the file
    // changed: one broken handshake, then the request goes through.
    WriteControl("handshake-byte 7\nhandshake-faults 1\n");
    ChildOutcome retried = EchoInChild();
    EXPECT_EQ(retried.status, 0) << retried.stderrText;

    // An emptied file gives back the command line's switches (none here).
    WriteControl("");
    ChildOutcome plain = EchoInChild();
    EXPECT_EQ(plain.status, 0) << plain.stderrText;

    std::vector<std::string> log = WaitLog(6);
    ASSERT_EQ(log.size(), 6u);
    const char* results[] = {"ok", "field_broken", "field_broken", "handshake_broken", "ok", "ok"};
    for (size_t i = 0; i < log.size(); ++i)
        EXPECT_EQ(JsonField(log[i], "result"), results[i]) << log[i].substr(0, 200);
}

TEST_F(LinkServerControl, ControlFileOverlaysTheCommandLine) {
    // The command line disk warning stays under a control file that does not
    // name the flags, and comes back once the file is gone.
    WriteControl("stall 0\n");
    ASSERT_TRUE(StartServer({"--flags", "1", "--control", ControlPath()}));
    StartLink(5);
    ChildOutcome disk = EchoInChild();
    EXPECT_NE(disk.stderrText.find("link: fatal: CHECK SERVER'S"), std::string::npos)
        << disk.stderrText;
    WriteControl("flags 0\n");
    EXPECT_EQ(Echo(*g_serverLink, "TESTECHO", 0, 0, Pattern(4))[0], Pattern(4)[0] + 1);
    ASSERT_EQ(std::remove(ControlPath().c_str()), 0);
    ChildOutcome again = EchoInChild();
    EXPECT_NE(again.stderrText.find("link: fatal: CHECK SERVER'S"), std::string::npos)
        << again.stderrText;
}

TEST_F(LinkServerControl, AdvanceLinesMoveTheFixedClockOnAndAddUp) {
    const int32_t noon = 1797422400; // 16 December 2026 12:00 UTC
    WriteControl("server-time " + std::to_string(noon) + "\n");
    ASSERT_TRUE(StartServer({"--control", ControlPath()}));
    StartLink(5);
    EXPECT_EQ(ClockAfterEcho(), noon);
    // A line appended moves the clock on once: the file is read again as a
    // whole, and the advance it held already is not counted twice.
    WriteControl("server-time " + std::to_string(noon) + "\nadvance 5100\n");
    EXPECT_EQ(ClockAfterEcho(), noon + 5100);
    EXPECT_EQ(ClockAfterEcho(), noon + 5100);
    WriteControl("server-time " + std::to_string(noon) + "\nadvance 5100\nadvance -100\n");
    EXPECT_EQ(ClockAfterEcho(), noon + 5000);
    // The advances go with the lines: without them the clock is fixed again.
    WriteControl("server-time " + std::to_string(noon) + "\n");
    EXPECT_EQ(ClockAfterEcho(), noon);
}

TEST_F(LinkServerControl, ClockStartedAtAGivenTimeRunsOnWithTheHostClock) {
    // The demo's clock: noon at the start, then the host's seconds, moved on
    // by an advance from the command line and one from the control file.
    const int32_t noon = 1797422400;
    const auto host = [] { return static_cast<int32_t>(std::time(nullptr)); };
    const int32_t offset = noon - host();
    WriteControl("");
    ASSERT_TRUE(StartServer(
        {"--clock-offset", std::to_string(offset), "--advance", "60", "--control", ControlPath()}));
    StartLink(5);
    int32_t before = host();
    int32_t clock = ClockAfterEcho();
    EXPECT_GE(clock, before + offset + 60);
    EXPECT_LE(clock, host() + offset + 60);
    // The terminal's own clock hardly moves here (it is virtual): what it
    // is given after three seconds is the server's clock running on.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    EXPECT_GE(ClockAfterEcho(), clock + 2);
    WriteControl("advance 5100\n");
    before = host();
    clock = ClockAfterEcho();
    EXPECT_GE(clock, before + offset + 5160);
    EXPECT_LE(clock, host() + offset + 5160);
}

TEST_F(LinkServerControl, UnknownKeywordIsLoggedAndTheConnectionClosed) {
    std::string errors = m_share.Join("server.err");
    ASSERT_TRUE(StartServer({}, errors));
    StartLink(5);
    // The server closes before the reply header: for the terminal a broken
    // transfer, which ends the program.
    ChildOutcome outcome = RunInChild([] { g_serverLink->OpenRequest("NOSUCHCOMMAND", 3, -4); });
    EXPECT_TRUE(outcome.exited) << outcome.stderrText;
    EXPECT_EQ(outcome.status, 255) << outcome.stderrText;
    EXPECT_NE(outcome.stderrText.find("link: fatal: Communication error!"), std::string::npos)
        << outcome.stderrText;

    // The server goes on serving the next connection.
    EXPECT_EQ(Echo(*g_serverLink, "TESTECHO", 0, 0, Pattern(4))[0], Pattern(4)[0] + 1);
    std::vector<std::string> log = WaitLog(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(JsonField(log[0], "result"), "unknown_keyword");
    EXPECT_EQ(JsonField(log[0], "keyword"), "NOSUCHCOMMAND");
    EXPECT_EQ(JsonField(log[0], "a"), "3");
    EXPECT_EQ(JsonField(log[0], "b"), "-4");
    EXPECT_EQ(JsonField(log[0], "station"), "5");
    EXPECT_NE(log[0].find("\"fields\":[]"), std::string::npos);
    EXPECT_EQ(JsonField(log[1], "result"), "ok");
    m_server.Stop();
    std::ifstream in(errors);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("unknown keyword NOSUCHCOMMAND"), std::string::npos) << text;
}

TEST_F(LinkServerControl, LaterLinesLiftWhatEarlierLinesSet) {
    // A script can only append to the control file: each case is a file as
    // it reads after the appends, and what the next echo then meets.
    struct Case {
        const char* control;
        int status;        // of the echo's child
        const char* fatal; // what its link said, "" when it went through
    };
    const std::vector<Case> cases = {
        {"refuse\nrefuse off\n", 0, ""},
        {"refuse TESTECHO\nrefuse off TESTECHO\n", 0, ""},
        {"refuse TESTECHO\nrefuse TESTROUNDTRIP\nrefuse off TESTROUNDTRIP\n", 255, "ACCESS DENIED"},
        {"drop TESTECHO\ndrop off TESTECHO\n", 0, ""},
        {"drop TESTECHO\nversion 600071\nclear\n", 0, ""},
        {"version 600071\nclear\nflags 1\n", 255, "CHECK SERVER'S"},
        {"flags 1\nflags off\n", 0, ""},
        {"stall 20\nstall off\n", 0, ""},
        {"hold-after TESTECHO 0\nhold-after off\n", 0, ""},
        // A reply cut for one keyword alone.
        {"close-in-field TESTROUNDTRIP\n", 0, ""},
        {"close-in-field TESTECHO\n", 255, "Communication error!"},
        {"close-in-field TESTECHO\nclose-in-field off TESTECHO\n", 0, ""},
    };
    WriteControl("");
    ASSERT_TRUE(StartServer({"--control", ControlPath()}));
    StartLink(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        WriteControl(c.control);
        const ChildOutcome outcome = EchoInChild();
        EXPECT_EQ(outcome.status, c.status) << outcome.stderrText;
        if (*c.fatal != 0)
            EXPECT_NE(outcome.stderrText.find(c.fatal), std::string::npos) << outcome.stderrText;
    }
}

TEST_F(LinkServerControl, CloseInFieldCutsACardReplyToo) {
    WriteControl("close-in-field 1\n");
    ASSERT_TRUE(StartServer({"--control", ControlPath()}));
    StartLink(5);
    const ChildOutcome outcome = RunInChild([] {
        EftRequestRecord request;
        request.SetInt32(EftRequestRecord::kOperation, 1);
        ScrambleBytes(request.Bytes(), EftRequestRecord::kSize);
        EftReplyRecord reply;
        g_serverLink->OpenRequest("EFTQUERY", 0, 0);
        g_serverLink->SendBlock(request.Bytes(), EftRequestRecord::kSize);
        g_serverLink->ReceiveBlock(reply.Bytes(), EftReplyRecord::kSize);
        g_serverLink->CloseRequest();
    });
    // The reply broke off inside its field: the link ends the program.
    EXPECT_EQ(outcome.status, 255) << outcome.stderrText;
    const std::vector<std::string> log = WaitLog(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "EFTQUERY");
    EXPECT_EQ(JsonField(log[0], "result"), "closed_in_field");
}
