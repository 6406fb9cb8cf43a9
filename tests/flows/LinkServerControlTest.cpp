// Flow tests of the test server's own behaviour that the link's tests rely
// on: fault switches written into its control file while it runs, and a
// keyword it does not know.
#include "LinkFixture.h"

#include <cstdio>
#include <fstream>
#include <string>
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
