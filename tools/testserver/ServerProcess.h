#pragma once
// The test server as a child process, for the flow tests and the benchmark:
// started with its switches, it prints "port N" as its first line, and it is
// stopped with SIGTERM. Header only, so that programs outside the test
// server's own build can start it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

class CTestServerProcess {
public:
    CTestServerProcess() = default;
    ~CTestServerProcess() { Stop(); }
    CTestServerProcess(const CTestServerProcess&) = delete;
    CTestServerProcess& operator=(const CTestServerProcess&) = delete;

    // Runs the program with the arguments (without the program itself);
    // its standard error goes to errorFile when one is named, else it stays
    // the caller's. False when it could not start or did not report its port.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& errorFile = "") {
        Stop();
        std::vector<std::string> args = arguments;
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (!errorFile.empty())
            posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(),
                                             O_WRONLY | O_CREAT | O_APPEND, 0644);
        int spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            m_pid = -1;
            return false;
        }
        // The first line names the port; a server that ends before it gives
        // an empty line.
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        m_port = 0;
        if (std::sscanf(line.c_str(), "port %d", &m_port) != 1 || m_port <= 0) {
            Stop();
            return false;
        }
        return true;
    }

    void Stop() { End(SIGTERM); }

    // Ends the server at once, as a crash or a power cut would: nothing of
    // it runs after the signal.
    void Kill() { End(SIGKILL); }

    int Port() const { return m_port; }

private:
    void End(int signal) {
        if (m_pid <= 0)
            return;
        kill(m_pid, signal);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    pid_t m_pid = -1;
    int m_port = 0;
};
