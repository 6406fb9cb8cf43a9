// The server lost while the terminal works, as the user meets it: the link
// retries without limit with its status tag on the screen, an order sent
// meanwhile reaches the server once it is back, and SIGTERM or SIGINT end a
// terminal waiting in the retries at once, headless and in the sdl window,
// leaving no lock file behind.
#include "LaunchedTerminal.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/VirtualScreen.h"

namespace {

class LostServerFlow : public LaunchedTerminalFlow {
protected:
    bool IsRetrying() const {
        return m_dir.ReadFile("terminal.err").find("connect failed") != std::string::npos;
    }

    // Lock files of the single-instance check left in the runtime folder.
    std::vector<std::string> LockFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("dravinquorin-", 0) == 0 && name.size() > 5 &&
                name.compare(name.size() - 5, 5, ".lock") == 0)
                names.push_back(name);
        }
        return names;
    }

    // The share's tcpip.dat names a port where nobody listens any more.
    void LoseTheServer() {
        WriteControl("");
        ASSERT_TRUE(StartServer({"--server-time", Noon()}));
        m_server.Stop();
    }

    // A terminal started on a share whose server is gone, waiting in the
    // link's retries of its first request: the signal is taken within 2 s
    // and ends it through the normal end. The end itself (the window closed,
    // under the sanitizers the leak check) is given longer: on a loaded
    // machine the whole way from the signal to the exit took just over 2 s.
    void ExpectSignalEndsTheRetries(int signalNumber, const std::string& display,
                                    const std::string& xDisplay = "") {
        LoseTheServer();
        Launch("", display, xDisplay);
        ASSERT_TRUE(WaitUntil([this] { return IsRetrying(); }, 30000))
            << m_dir.ReadFile("terminal.err");
        // Still retrying a while later: nothing else ends it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        int status = 0;
        ASSERT_EQ(waitpid(m_terminal, &status, WNOHANG), 0);
        ASSERT_EQ(kill(m_terminal, signalNumber), 0);
        EXPECT_TRUE(WaitUntil(
            [this] {
                return m_dir.ReadFile("terminal.err").find("end asked by a signal") !=
                       std::string::npos;
            },
            2000))
            << "signal not taken within 2 s";
        EXPECT_EQ(AwaitEnd(20000), 0) << "not ended";
        EXPECT_TRUE(LockFiles().empty());
    }
};

TEST_F(LostServerFlow, OrderSentWhileTheServerIsDownReachesItOnceItIsBack) {
    m_film = true;
    // Table 15, a cola by its code; the server ends while the waiter is at
    // the order screen, before Envoi. The wait gives the test its time: an
    // idle pass that presents nothing new costs next to nothing, so the
    // virtual wait is long enough to last well over a second of real time.
    // The login is the flows' one constant: Marie, the sample's first waiter.
    const std::string script = kWaiterLogin + "type 15\nkey ENTER\ntype 401\nkey ENTER\n" +
                               "shot before_send\nwait 3000000\n" + TapAt(90, 304) + "key ESC\n" +
                               kExitCode;
    WriteControl("");
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    const int port = m_server.Port();
    Launch(script);
    ASSERT_TRUE(WaitUntil(
        [this] { return std::filesystem::exists(ShotsFolder() + "/before_send.png"); }, 60000))
        << m_dir.ReadFile("terminal.err");
    m_server.Stop();
    ASSERT_FALSE(ParseLog(LogPath()).empty());
    for (const LoggedRequest& r : ParseLog(LogPath()))
        ASSERT_NE(r.keyword, "PUTTABLEUNLOCK") << "sent before the server ended";

    // Envoi finds no server: the link retries, the order is not lost.
    ASSERT_TRUE(WaitUntil([this] { return IsRetrying(); }, 60000))
        << m_dir.ReadFile("terminal.err");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int status = 0;
    ASSERT_EQ(waitpid(m_terminal, &status, WNOHANG), 0) << m_dir.ReadFile("terminal.err");

    // The server starts again on the same port; the send goes through.
    const std::string secondLog = m_dir.Join("server2.log");
    ASSERT_TRUE(m_server.Start(Share(), secondLog,
                               {"--control", ControlPath(), "--server-time", Noon(), "--port",
                                std::to_string(port)},
                               m_dir.Join("server2.err")));
    EXPECT_EQ(AwaitEnd(60000), 0) << m_dir.ReadFile("terminal.err");
    m_server.Stop();
    const LoggedRequest* put = nullptr;
    const std::vector<LoggedRequest> log = ParseLog(secondLog);
    for (const LoggedRequest& r : log)
        if (r.keyword == "PUTTABLEUNLOCK")
            put = &r;
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->a, 115);
    EXPECT_NE(put->note.find("unlocked"), std::string::npos) << put->note;

    // While it retried, the order screen showed the link's "*" tag in the
    // bottom strip, white over its black shadow.
    std::vector<uint16_t> before;
    int32_t w = 0, h = 0;
    ASSERT_EQ(PlatReadPng565(ShotsFolder() + "/before_send.png", &before, &w, &h), 1);
    bool tagSeen = false;
    for (const std::vector<uint16_t>& frame : ReadFilm()) {
        bool white = false, shadow = false, elsewhere = false;
        for (int32_t y = 0; y < 320; ++y)
            for (int32_t x = 0; x < 240; ++x) {
                const size_t at = static_cast<size_t>(y * 240 + x);
                if (frame[at] == before[at])
                    continue;
                const bool inTag = x >= 5 && x < 20 && y >= 300;
                white = white || (inTag && frame[at] == 0xFFFF);
                shadow = shadow || (inTag && frame[at] == 0x0000);
                elsewhere = elsewhere || (!inTag && !(y >= 280 && x >= 40));
            }
        if (white && shadow && !elsewhere) {
            tagSeen = true;
            break;
        }
    }
    EXPECT_TRUE(tagSeen);
}

TEST_F(LostServerFlow, SignalEndsAHeadlessTerminalWaitingInTheRetries) {
    for (int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber == SIGTERM ? "SIGTERM" : "SIGINT");
        ExpectSignalEndsTheRetries(signalNumber, "headless");
    }
}

TEST_F(LostServerFlow, SigtermEndsAWindowedTerminalWaitingInTheRetries) {
    if (!CVirtualScreen::CanShowWindows())
        GTEST_SKIP() << "no display and Xvfb is not installed";
    CVirtualScreen screen;
    const std::string display = screen.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    ExpectSignalEndsTheRetries(SIGTERM, "sdl", display);
}

} // namespace
