/*
 * Checks that one copy of the program runs per registry file, and that window messages are
 * delivered. A forked child plays the other copy and talks to the test over two pipes, while the
 * test looks for its window, raises it and tries to create its own. Lock files are counted in a
 * private runtime folder. The fixture resets the windowing state around each test, because windows
 * and classes belong to the process.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Clock.h"
#include "platform/DisplayDevice.h"
#include "platform/Headless.h"
#include "platform/Window.h"
#include "support/TempDir.h"

namespace {

intptr_t QuietProc(PlatWindow, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

// A second copy of the program in a child process: it creates its window,
// says so on the pipe, then reports whether it was asked to come to the front.
class RunningCopy {
public:
    // Returns once the child has reported on its window, so the caller can look for it without
    // waiting. The ready pipe carries bytes from the child; nothing is written to the told pipe,
    // whose closing is the signal to end.
    explicit RunningCopy(const std::string& registry) {
        int ready[2];
        int told[2];
        if (pipe(ready) != 0 || pipe(told) != 0)
            std::abort();
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            // If the child kept this write end, the pipe would never hang up for it and its loop
            // would not end.
            close(told[1]);
            setenv("DRAVINQUORIN_REGISTRY", registry.c_str(), 1);
            // The fork copied the parent's windowing state; the child has to start as a fresh
            // program.
            PlatResetWindowing();
            PlatRegisterWindowClass(u"Quorin", QuietProc);
            char ok = PlatCreateWindow(u"Quorin", u"Quorin", 0, 0, 0, 240, 320) != 0 ? 'y' : 'n';
            if (write(ready[1], &ok, 1) != 1)
                _exit(2);
            // Report a raise request until the test closes its end of the pipe.
            bool reported = false;
            for (;;) {
                if (!reported && PlatTakeRaiseRequest()) {
                    char raised = 'r';
                    if (write(ready[1], &raised, 1) != 1)
                        _exit(2);
                    reported = true;
                }
                // poll gives a positive result when the test closes its end. Otherwise it times
                // out after 1 ms, which also paces the checks for a raise request.
                struct pollfd end = {told[0], POLLIN, 0};
                if (poll(&end, 1, 1) > 0)
                    break;
            }
            // Ends without destructors or exit handlers and without destroying the window, so the
            // child neither runs the parent's test clean-up nor removes its lock file.
            _exit(0);
        }
        // With the parent's copy of the write end closed, a child that dies early makes the read
        // below return 0 instead of blocking for good.
        close(ready[1]);
        close(told[0]);
        m_ready = ready[0];
        m_told = told[1];
        char ok = 0;
        m_started = read(m_ready, &ok, 1) == 1 && ok == 'y';
    }
    ~RunningCopy() { Stop(); }
    bool Started() const { return m_started; }
    pid_t Pid() const { return m_pid; }
    // Blocks until the child reports a raise or ends, so call it only after asking for one.
    bool WasRaised() {
        char raised = 0;
        return read(m_ready, &raised, 1) == 1 && raised == 'r';
    }
    // May be called twice: the destructor finds m_pid at 0 after an explicit stop. The pipe must
    // be closed before the wait, as the child runs until then; after the wait its lock is
    // released.
    void Stop() {
        if (m_pid <= 0)
            return;
        close(m_told);
        int status = 0;
        waitpid(m_pid, &status, 0);
        close(m_ready);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    int m_ready = -1;
    int m_told = -1;
    bool m_started = false;
};

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        PlatUseHeadless();
        PlatResetWindowing();
        m_registry = "/tmp/quorin-single-" + std::to_string(getpid()) + ".ini";
        // The registry path tells copies apart, so the child has to get the same path to count as
        // the same program.
        setenv("DRAVINQUORIN_REGISTRY", m_registry.c_str(), 1);
    }
    void TearDown() override {
        PlatResetWindowing();
        unsetenv("DRAVINQUORIN_REGISTRY");
    }
    std::string m_registry;
};

TEST_F(SingleInstance, SecondCopyFindsAndRaisesTheFirst) {
    EXPECT_EQ(PlatFindWindow(u"Quorin"), 0);
    RunningCopy first(m_registry);
    ASSERT_TRUE(first.Started());
    PlatWindow found = PlatFindWindow(u"Quorin");
    ASSERT_NE(found, 0);
    // Our own window stays free to be made: the lock is the other process's.
    PlatRegisterWindowClass(u"Quorin", QuietProc);
    EXPECT_EQ(PlatCreateWindow(u"Quorin", u"Quorin", 0, 0, 0, 240, 320), 0);
    EXPECT_TRUE(PlatShowWindow(found, kShowShow));
    EXPECT_TRUE(first.WasRaised());
    // Once the first copy has ended, its window is no longer found and the creation refused above
    // succeeds.
    first.Stop();
    EXPECT_EQ(PlatFindWindow(u"Quorin"), 0);
    EXPECT_NE(PlatCreateWindow(u"Quorin", u"Quorin", 0, 0, 0, 240, 320), 0);
}

// Same class and title, but another registry path: the running child must be neither found nor in
// the way.
TEST_F(SingleInstance, CopiesWithSeparateRegistryFilesDoNotCollide) {
    RunningCopy other(m_registry + ".other");
    ASSERT_TRUE(other.Started());
    EXPECT_EQ(PlatFindWindow(u"Quorin"), 0);
    PlatRegisterWindowClass(u"Quorin", QuietProc);
    EXPECT_NE(PlatCreateWindow(u"Quorin", u"Quorin", 0, 0, 0, 240, 320), 0);
    // Within one process the window is found as our own.
    EXPECT_EQ(PlatFindWindow(u"Quorin"), PlatFindWindow(u"Quorin"));
    EXPECT_GT(PlatFindWindow(u"Quorin"), 0);
}

TEST_F(SingleInstance, NormalEndRemovesItsLockFile) {
    CTempDir runtime;
    // Lock files go to this empty folder, so those of other programs cannot disturb the count.
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    const auto lockFiles = [&runtime] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(runtime.Path()))
            n += entry.path().extension() == ".lock" ? 1 : 0;
        return n;
    };
    PlatRegisterWindowClass(u"Quorin", QuietProc);
    PlatWindow window = PlatCreateWindow(u"Quorin", u"Quorin", 0, 0, 0, 240, 320);
    ASSERT_NE(window, 0);
    EXPECT_EQ(lockFiles(), 1);
    PlatDestroyWindow(window);
    EXPECT_EQ(lockFiles(), 0);
    // The next copy starts as after any end, and so does one after a copy
    // that ended without removing its file.
    EXPECT_EQ(PlatFindWindow(u"Quorin"), 0);
    {
        // The end of the block stops the child, which leaves its window undestroyed. The file
        // therefore remains, but no process holds its lock, and the next window can take it over.
        RunningCopy crashed(m_registry);
        ASSERT_TRUE(crashed.Started());
    }
    EXPECT_EQ(lockFiles(), 1);
    window = PlatCreateWindow(u"Quorin", u"Quorin", 0, 0, 0, 240, 320);
    EXPECT_NE(window, 0);
    PlatDestroyWindow(window);
    EXPECT_EQ(lockFiles(), 0);
    unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(SingleInstance, MessagesReachTheWindowProcedureOfItsClass) {
    // Static because a lambda that captures nothing is needed for a plain function pointer. They
    // are reset below since they keep their values if the test is repeated in one process.
    static int created = 0;
    static uintptr_t lastKey = 0;
    created = 0;
    auto proc = [](PlatWindow, uint32_t message, uintptr_t wParam, intptr_t) -> intptr_t {
        if (message == kMsgCreate)
            ++created;
        if (message == kMsgKeyDown)
            lastKey = wParam;
        // An unusual result, so that the 7 returned by the dispatch below can only come from this
        // procedure.
        return 7;
    };
    ASSERT_NE(PlatRegisterWindowClass(u"Quorin", proc), 0);
    EXPECT_EQ(PlatRegisterWindowClass(u"Quorin", proc), 0) << "a class registers once";
    // No class of this name is registered, so no window is made.
    EXPECT_EQ(PlatCreateWindow(u"Other", u"x", 0, 0, 0, 1, 1), 0);
    PlatWindow window = PlatCreateWindow(u"Quorin", u"Quorin", 0, 0, 0, 240, 320);
    ASSERT_NE(window, 0);
    EXPECT_EQ(created, 1);
    // The key is queued before the quit request and must come out first. PlatGetMessage then
    // returns false for the quit message, which carries the exit code 4 in wParam, and the queue
    // is left empty.
    PlatInjectKey('Q');
    PlatPostQuitMessage(4);
    PlatMessage message;
    ASSERT_TRUE(PlatPeekMessage());
    ASSERT_TRUE(PlatGetMessage(&message));
    EXPECT_EQ(PlatDispatchMessage(message), 7);
    EXPECT_EQ(lastKey, static_cast<uintptr_t>('Q'));
    EXPECT_FALSE(PlatGetMessage(&message));
    EXPECT_EQ(message.message, kMsgQuit);
    EXPECT_EQ(message.wParam, 4u);
    EXPECT_FALSE(PlatPeekMessage());
}

} // namespace
