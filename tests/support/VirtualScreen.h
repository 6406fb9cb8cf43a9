#pragma once
// An X server for the tests that open the real sdl window: the one $DISPLAY
// names, else an Xvfb of the test's own, stopped at the end.
#include <cstdio>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

class CVirtualScreen {
public:
    CVirtualScreen() = default;
    CVirtualScreen(const CVirtualScreen&) = delete;
    CVirtualScreen& operator=(const CVirtualScreen&) = delete;
    ~CVirtualScreen() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // Whether a window can be had at all: a display is given, or Xvfb is
    // installed. Tests skip when not.
    static bool CanShowWindows() {
        const char* given = std::getenv("DISPLAY");
        return (given != nullptr && *given != 0) || XvfbInstalled();
    }

    // The display to use, or "" when there is none and Xvfb cannot start.
    std::string Start() {
        const char* given = std::getenv("DISPLAY");
        if (given != nullptr && *given != 0)
            return given;
        for (int n = 91; n < 140; ++n) {
            std::string number = std::to_string(n);
            if (Exists("/tmp/.X11-unix/X" + number) || Exists("/tmp/.X" + number + "-lock"))
                continue;
            std::string name = ":" + number;
            const char* argv[] = {"Xvfb",       name.c_str(), "-screen", "0",
                                  "640x800x24", "-nolisten",  "tcp",     nullptr};
            if (posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) !=
                0) {
                m_pid = 0;
                return "";
            }
            for (int waited = 0; waited < 1000; ++waited) {
                // The socket may be another test's server that won the
                // number: the lock file names the server that holds it.
                if (Exists("/tmp/.X11-unix/X" + number) &&
                    LockHolder("/tmp/.X" + number + "-lock") == m_pid)
                    return name;
                if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                    m_pid = 0;
                    break; // lost a race for this number: try the next
                }
                usleep(10000);
            }
            if (m_pid == 0)
                continue;
            return "";
        }
        return "";
    }

private:
    static pid_t LockHolder(const std::string& path) {
        std::FILE* file = std::fopen(path.c_str(), "r");
        if (file == nullptr)
            return 0;
        long pid = 0;
        if (std::fscanf(file, "%ld", &pid) != 1)
            pid = 0;
        std::fclose(file);
        return static_cast<pid_t>(pid);
    }
    static bool Exists(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }

    static bool XvfbInstalled() {
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "/usr/bin";
        size_t start = 0;
        while (start <= folders.size()) {
            size_t end = folders.find(':', start);
            std::string folder = folders.substr(start, end - start);
            if (access((folder + "/Xvfb").c_str(), X_OK) == 0)
                return true;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return false;
    }

    pid_t m_pid = 0;
};
