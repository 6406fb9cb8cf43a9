#pragma once
// Flow tests that start the terminal without waiting for it (a display of
// their own, a server that comes and goes) and then watch it from outside.
#include "SampleOrderFlow.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

class LaunchedTerminalFlow : public SampleOrderFlow {
protected:
    void TearDown() override {
        if (m_terminal > 0) {
            kill(m_terminal, SIGKILL);
            waitpid(m_terminal, nullptr, 0);
        }
        SampleOrderFlow::TearDown();
    }

    // Starts the terminal on the share without waiting for it, with the
    // link's diagnostics on so that a test can see it retry.
    void Launch(const std::string& script, const std::string& display = "headless",
                const std::string& xDisplay = "") {
        m_dir.WriteFile("script.txt", script);
        const std::string program = BuildFolder() + "/src/app/dravinquorin";
        const std::string errors = m_dir.Join("terminal.err");
        // A second run must not be taken for retrying on the first one's lines.
        std::remove(errors.c_str());
        m_terminal = fork();
        if (m_terminal == 0) {
            setenv("DRAVINQUORIN_DISPLAY", display.c_str(), 1);
            setenv("DRAVINQUORIN_REGISTRY", (Share() + "/registry.ini").c_str(), 1);
            setenv("DRAVINQUORIN_SCRIPT", m_dir.Join("script.txt").c_str(), 1);
            setenv("DRAVINQUORIN_SHOTS", ShotsFolder().c_str(), 1);
            ExportFilm();
            setenv("XDG_RUNTIME_DIR", m_dir.Path().c_str(), 1);
            setenv("DRAVINQUORIN_TRACE", "1", 1);
            if (!xDisplay.empty()) {
                setenv("DISPLAY", xDisplay.c_str(), 1);
                unsetenv("WAYLAND_DISPLAY");
            }
            FILE* err = std::freopen(errors.c_str(), "w", stderr);
            (void)err;
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // Waits until the condition holds, at most the given real time.
    static bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The terminal's exit status once it ended within the time, else -1.
    int AwaitEnd(int milliseconds) {
        int status = 0;
        const bool ended = WaitUntil(
            [&] { return waitpid(m_terminal, &status, WNOHANG) == m_terminal; }, milliseconds);
        if (!ended)
            return -1;
        m_terminal = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t m_terminal = 0;
};
