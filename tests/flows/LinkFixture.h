#pragma once
// Flow tests of the server link: the real test server as a child process on
// 127.0.0.1 (a free port) with a temporary share folder, and the terminal's
// link in this process on the headless display with its virtual clock. Paths
// that end the program run in a forked child whose exit status and trace
// lines the test reads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../tools/testserver/ServerProcess.h"
#include "base/DataFiles.h"
#include "display/Draw.h"
#include "display/MainWindow.h"
#include "display/StatusBanner.h"
#include "link/ServerLink.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Window.h"
#include "support/ServerLog.h"
#include "support/TempDir.h"

// The build folder: $QUORIN_BINARY_DIR, else three levels above this test
// program (<build>/tests/flows/test_flows).
inline std::string BuildFolder() {
    const char* binary = std::getenv("QUORIN_BINARY_DIR");
    if (binary != nullptr && binary[0] != 0)
        return binary;
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, n > 0 ? static_cast<size_t>(n) : 0);
    for (int i = 0; i < 3 && path.rfind('/') != std::string::npos; ++i)
        path.resize(path.rfind('/'));
    return path.empty() ? "." : path;
}

// The test server with the fixture's share, log and switches; its standard
// error (where it names unknown keywords) goes to errorFile when one is named.
// Each start begins from the sample's state (a case of its own) unless
// keepStore is set: then it finds what the last server on the share kept.
class CFlowServer : public CTestServerProcess {
public:
    bool keepStore = false;

    bool Start(const std::string& share, const std::string& log,
               const std::vector<std::string>& extra, const std::string& errorFile = "") {
        std::vector<std::string> args = {"--port",        "0",       "--share", share,
                                         "--data-folder", "station", "--log",   log,
                                         "--max-seconds", "120"};
        if (!keepStore)
            args.push_back("--reset");
        args.insert(args.end(), extra.begin(), extra.end());
        return CTestServerProcess::Start(BuildFolder() + "/tools/testserver/quorin-testserver",
                                         args, errorFile);
    }
};

// What a forked child did: its exit status and what it wrote to stderr.
struct ChildOutcome {
    bool exited = false;
    int status = -1;
    std::string stderrText;
};

class LinkFlow : public ::testing::Test {
public:
    // The link draws its status lines on the headless screen and the program
    // window. Screen tests of the same program release theirs after each
    // test, so every suite builds its own and releases it when it ends: the
    // whole test program then runs in one process as each test runs alone.
    static void SetUpTestSuite() {
        setenv("TZ", "UTC", 1);
        setenv("DRAVINQUORIN_TRACE", "1", 1);
        tzset();
        PlatUseHeadless();
        // An end handler a screen test installed throws into its own fixture.
        PlatSetEndHandler(nullptr);
        std::u16string className = u"LinkFlow";
        for (char c : std::to_string(getpid()))
            className.push_back(static_cast<char16_t>(c));
        static std::u16string keep = className;
        PlatResetWindowing();
        PlatRegisterWindowClass(keep.c_str(), MainWindowProc);
        g_mainWindow = PlatCreateWindow(keep.c_str(), u"", 0, 0, 0, 240, 320);
        PlatOpenDisplay(g_mainWindow, kDisplayFullScreen);
        PlatOpenInput();
        const PlatDisplayProperties p = PlatGetDisplayProperties();
        SetDisplayLayout(p.bitsPerPixel, p.xPitch, p.yPitch);
        AllocateBackBuffer();
        if (g_statusBanner == nullptr)
            g_statusBanner = new CStatusBanner;
    }

    static void TearDownTestSuite() {
        delete g_statusBanner;
        g_statusBanner = nullptr;
        PlatCloseInput();
        PlatCloseDisplay();
        FreeBackBuffer();
        PlatResetWindowing();
        g_mainWindow = 0;
    }

    void SetUp() override {
        std::u16string disk;
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        SetMasterStationSource(nullptr);
        // Whole seconds plus 100 ms, so that the few virtual milliseconds a
        // request takes never cross into the next second.
        PlatSetUtcMillis(static_cast<int64_t>(PlatGetUtcMillis() / 1000) * 1000 + 100);
    }

    void TearDown() override {
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
    }

    bool StartServer(const std::vector<std::string>& extra = {},
                     const std::string& errorFile = "") {
        return m_server.Start(m_share.Path(), LogPath(), extra, errorFile);
    }

    // A started link for the station.
    CServerLink* StartLink(int32_t station) {
        delete g_serverLink;
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(station);
        return g_serverLink;
    }

    std::string LogPath() const { return m_share.Join("server.log"); }

    // The log lines once there are at least count of them (10 s at most).
    std::vector<std::string> WaitLog(size_t count) const {
        return WaitLogLines(LogPath(), count, 10000);
    }

    // Runs body in a forked child whose message boxes are answered by Enter;
    // the child ends with 0 when body returns. Bounded by 30 s.
    static ChildOutcome RunInChild(const std::function<void()>& body) {
        int err[2];
        ChildOutcome outcome;
        if (pipe(err) != 0)
            return outcome;
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            close(err[0]);
            dup2(err[1], 2);
            PlatLoadScript("key ENTER\nkey ENTER\nkey ENTER\n");
            body();
            std::fflush(nullptr);
            _exit(0);
        }
        close(err[1]);
        fcntl(err[0], F_SETFL, O_NONBLOCK);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        bool done = false;
        char buffer[4096];
        while (!done && std::chrono::steady_clock::now() < deadline) {
            ssize_t got = read(err[0], buffer, sizeof buffer);
            if (got > 0)
                outcome.stderrText.append(buffer, static_cast<size_t>(got));
            if (waitpid(pid, &status, WNOHANG) == pid)
                done = true;
            else if (got <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!done) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        ssize_t got;
        while ((got = read(err[0], buffer, sizeof buffer)) > 0)
            outcome.stderrText.append(buffer, static_cast<size_t>(got));
        close(err[0]);
        outcome.exited = done && WIFEXITED(status);
        outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
        return outcome;
    }

protected:
    CTempDir m_share;
    CFlowServer m_server;
};

// The value of a JSON number or string field of a log line ("" when absent).
inline std::string JsonField(const std::string& line, const std::string& name) {
    std::string key = "\"" + name + "\":";
    size_t at = line.find(key);
    if (at == std::string::npos)
        return "";
    at += key.size();
    if (line[at] == '"') {
        size_t end = line.find('"', at + 1);
        return line.substr(at + 1, end - at - 1);
    }
    size_t end = line.find_first_of(",}", at);
    return line.substr(at, end - at);
}

// One echo request of the test server: an int32 size, a field of that size
// out, the same size back.
inline std::vector<uint8_t> Echo(CServerLink& link, const char* keyword, int16_t a, int16_t b,
                                 const std::vector<uint8_t>& field) {
    std::vector<uint8_t> back(field.size());
    EXPECT_EQ(link.OpenRequest(keyword, a, b), 1);
    int32_t size = static_cast<int32_t>(field.size());
    link.SendBlock(&size, sizeof size);
    link.SendBlock(field.data(), size);
    link.ReceiveBlock(back.data(), size);
    EXPECT_EQ(link.CloseRequest(), 1);
    return back;
}

inline std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

inline std::vector<uint8_t> Pattern(int32_t size) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}
