#pragma once
// The real program on the sample share, with the server's clock at noon so
// that the schedule gives the lunch price mode: the base of the flows that
// log a waiter in and take orders.
#include "StartupFixture.h"

#include "platform/Png.h"
#include "support/RefImage.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The sample waiter's PIN and the exit code at the login keypad.
inline const std::string kWaiterLogin = "type 1001\nkey ENTER\n";
inline const std::string kExitCode = "type 6142\nkey ENTER\n";

inline std::string TapAt(int x, int y) {
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

class SampleOrderFlow : public StartupFlow {
protected:
    void SetUp() override {
        // Noon is read in UTC.
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        m_tz = m_hadTz ? tz : "";
        setenv("TZ", "UTC", 1);
        tzset();
        MakeSampleShare();
    }
    void TearDown() override {
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // 12:00 today, UTC.
    static std::string Noon() {
        const long now = static_cast<long>(std::time(nullptr));
        return std::to_string(now - now % 86400 + 12 * 3600);
    }
    TerminalRun Run(const std::string& script, const std::string& control = "") {
        WriteControl(control);
        EXPECT_TRUE(StartServer({"--server-time", Noon()}));
        TerminalRun run = RunTerminal(script, 90);
        m_server.Stop();
        return run;
    }
    std::vector<LoggedRequest> Log() const {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return ParseLog(LogPath());
    }
    // The requests after the login pass's "CHECKEMAIL" (of that employee, or
    // of anyone for -1) up to the next login pass, as "KEYWORD a b".
    std::vector<std::string> PassRequests(int32_t employee = -1) const {
        std::vector<std::string> out;
        bool inPass = false;
        for (const LoggedRequest& r : Log()) {
            if (r.keyword == "CHECKEMAIL" && (employee == -1 || r.b == employee)) {
                inPass = true;
                continue;
            }
            if (r.keyword == "GETNEWIDS" && inPass)
                break;
            if (inPass)
                out.push_back(r.keyword + " " + std::to_string(r.a) + " " + std::to_string(r.b));
        }
        return out;
    }
    // Whether a connection to the server's port is established (the
    // terminal inside a request), from the kernel's table of TCP sockets.
    bool IsRequestOpen() const {
        std::ifstream table("/proc/net/tcp");
        std::string line;
        char local[16];
        std::snprintf(local, sizeof local, ":%04X ", static_cast<unsigned>(m_server.Port()));
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, from, to, state;
            fields >> slot >> from >> to >> state;
            if (state == "01" && (from + " ").find(local) != std::string::npos)
                return true;
        }
        return false;
    }
    // One byte of a station cache file, before the terminal starts.
    void PatchStationByte(const std::string& name, int64_t at, uint8_t value) {
        std::fstream file(Station(name), std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(file.is_open()) << name;
        file.seekp(at);
        file.put(static_cast<char>(value));
    }
    // The shot NAME against tests/ref_imgs/<folder>/NAME.png.
    void ExpectShot(const std::string& name, const std::string& folder = "flows") const {
        std::vector<uint16_t> pixels;
        int32_t w = 0;
        int32_t h = 0;
        ASSERT_EQ(PlatReadPng565(ShotsFolder() + "/" + name + ".png", &pixels, &w, &h), 1)
            << "no shot " << name;
        EXPECT_TRUE(MatchesRefImage(pixels.data(), w, h, folder, name)) << name;
    }

    bool m_hadTz = false;
    std::string m_tz;
};
