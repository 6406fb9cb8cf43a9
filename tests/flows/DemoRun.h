#pragma once
// Runs scripts/run-demo as `make run` runs it headless: a fresh sample share,
// the test server and the terminal in demoDir, with the server's clock at a
// fixed noon and the zone UTC so that every run shows the same times.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LinkFixture.h"
#include "support/RefImage.h"

// 15 December 2026, 12:00 UTC: the lunch menu of the sample, on the days of
// its time cards.
constexpr const char* kDemoNoon = "1797336000";

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the demo in its own process group from the folder work, its standard
// output and error in outPath, with the variables of env set (DEMO=card ...);
// the exit status, or -1 when it did not end within the limit (the group,
// the test server with it, is then killed).
inline int RunDemo(const std::string& work, const std::string& demoDir, const std::string& outPath,
                   const std::vector<std::pair<std::string, std::string>>& env = {}) {
    const std::string script = TestSourceFolder() + "/scripts/run-demo";
    const std::string build = BuildFolder();
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        if (chdir(work.c_str()) != 0)
            _exit(126);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DEMO", "DEMO_CONTROL",
                                 "DRAVINQUORIN_SCRIPT", "DRAVINQUORIN_TRACE", "DRAVINQUORIN_SCALE"})
            unsetenv(name);
        setenv("DRAVINQUORIN_DISPLAY", "headless", 1);
        setenv("DEMO_DIR", demoDir.c_str(), 1);
        setenv("DEMO_SERVER_TIME", kDemoNoon, 1);
        setenv("TZ", "UTC", 1);
        setenv("XDG_RUNTIME_DIR", work.c_str(), 1);
        for (const auto& variable : env)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        FILE* out = std::freopen(outPath.c_str(), "w", stdout);
        (void)out;
        dup2(STDOUT_FILENO, STDERR_FILENO);
        execl("/bin/bash", "bash", script.c_str(), build.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        return -1;
    setpgid(pid, pid);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}
