/*
 * Forks, runs the body in the child and polls for its end, so a crash or hang there comes back as
 * -1.
 */
#include "support/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int RunInChild(const std::function<int()>& body, int timeoutSeconds) {
    // Output still buffered at the fork would be copied into the child and written twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    // Each poll sleeps 10 ms, so a timeout of 30 gives 3000 polls.
    for (int waited = 0; waited < timeoutSeconds * 100; ++waited) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}
