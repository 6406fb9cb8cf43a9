// The real quorinbostarter, headless, with a share in a temporary folder, a
// settings file and a stand-in back-office program that records how it was
// started.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Png.h"
#include "support/RefImage.h"
#include "support/TempDir.h"

namespace {

std::string BuildFolder() {
    const char* folder = std::getenv("QUORIN_BINARY_DIR");
    return folder != nullptr ? folder : ".";
}

class LauncherFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.WriteFile("share/BackOffice/quorinbo.chm", "help"));
        ASSERT_TRUE(m_dir.WriteFile("share/BackOffice/quorinbo1.chm", "help one"));
        ASSERT_TRUE(m_dir.MakeFolder("shots"));
        const std::string program = m_dir.Join("share/BackOffice/QuorinBO.exe");
        std::filesystem::copy_file(BuildFolder() + "/tests/launcher/quorin-standin", program);
        chmod(program.c_str(), 0755);
    }

    // LocalFolder lies outside the share, so what is found there was copied by the launcher.
    // Folder is written with a backslash, while the tests expect the program to run in
    // share/BackOffice. Arguments is left out on purpose of the defaults: the launcher then passes
    // -WS and the local folder.
    void WriteSettings(const std::string& share) {
        ASSERT_TRUE(m_dir.WriteFile("settings.ini", "Share=" + share +
                                                        "\nFolder=\\BackOffice\nLocalFolder=" +
                                                        m_dir.Join("QuorinWS") + "\n"));
    }

    // Runs the launcher to its end; its exit status, or -1.
    int RunLauncher() {
        const std::string errors = m_dir.Join("launcher.err");
        pid_t pid = fork();
        if (pid == 0) {
            // The variables are set in the child only, so the test process keeps its own
            // environment from run to run.
            setenv("DRAVINQUORIN_DISPLAY", "headless", 1);
            setenv("DRAVINQUORIN_SHOTS", m_dir.Join("shots").c_str(), 1);
            setenv("QUORINBOSTARTER_SETTINGS", m_dir.Join("settings.ini").c_str(), 1);
            setenv("QUORIN_STANDIN_OUT", m_dir.Join("standin.txt").c_str(), 1);
            // Mode "w" empties the file, so launcher.err holds the messages of the latest run
            // alone. 120 and 121 lie apart from the launcher's own 0, 1 and 2 and tell a broken
            // test setup from a launcher failure. _exit leaves without running the exit handlers
            // or flushing the buffers inherited from the test process.
            if (freopen(errors.c_str(), "w", stderr) == nullptr)
                _exit(120);
            const std::string program = BuildFolder() + "/src/launcher/quorinbostarter";
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(121);
        }
        int status = 0;
        // A launcher ended by a signal has no exit status and gives -1 as well, which matches none
        // of the expected values.
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    // What the stand-in wrote, once it has (it is not waited for).
    std::string StandInReport() {
        // At most 500 waits of 10 ms, about 5 seconds. A report that never comes gives an empty
        // string, which the callers compare like a report.
        for (int i = 0; i < 500; ++i) {
            std::string text = m_dir.ReadFile("standin.txt");
            if (!text.empty())
                return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::string();
    }

    ::testing::AssertionResult ShotMatches(const std::string& name) {
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        // A missing shot fails under its own name here, apart from a picture that differs from its
        // reference.
        if (PlatReadPng565(m_dir.Join("shots/" + name + ".png"), &pixels, &width, &height) == 0)
            return ::testing::AssertionFailure() << "no shot " << name;
        return MatchesRefImage(pixels.data(), width, height, "launcher", name);
    }

    CTempDir m_dir;
};

} // namespace

TEST_F(LauncherFlowTest, CopiesTheProgramAndStartsItInTheShareFolderWithItsArguments) {
    WriteSettings(m_dir.Join("share"));
    EXPECT_EQ(RunLauncher(), 0) << m_dir.ReadFile("launcher.err");
    // The report names the share's folder as working folder, although the program was copied to
    // QuorinWS.
    EXPECT_EQ(StandInReport(), "arg -WS\narg " + m_dir.Join("QuorinWS") + "\ncwd " +
                                   m_dir.Join("share/BackOffice") + "\n");
    EXPECT_EQ(m_dir.ReadFile("QuorinWS/quorinbo.chm"), "help");
    EXPECT_EQ(m_dir.ReadFile("QuorinWS/quorinbo1.chm"), "help one");
    EXPECT_TRUE(ShotMatches("splash"));
    EXPECT_EQ(m_dir.ReadFile("launcher.err"), "");
}

TEST_F(LauncherFlowTest, ProgramTheShareCannotGiveStartsTheOldLocalCopy) {
    WriteSettings(m_dir.Join("share"));
    ASSERT_EQ(RunLauncher(), 0) << m_dir.ReadFile("launcher.err");
    ASSERT_NE(StandInReport(), "");
    // The copy fails without a word and the local program from the first
    // run is started as before.
    ASSERT_EQ(unlink(m_dir.Join("standin.txt").c_str()), 0);
    ASSERT_EQ(unlink(m_dir.Join("share/BackOffice/QuorinBO.exe").c_str()), 0);
    EXPECT_EQ(RunLauncher(), 0) << m_dir.ReadFile("launcher.err");
    EXPECT_EQ(StandInReport(), "arg -WS\narg " + m_dir.Join("QuorinWS") + "\ncwd " +
                                   m_dir.Join("share/BackOffice") + "\n");
    EXPECT_EQ(m_dir.ReadFile("launcher.err"), "");
}

// A share that is not reached ends with status 1, a program that does not start with 2. The cases
// share one folder and run in order, the one that overwrites the program last.
TEST_F(LauncherFlowTest, FailuresShowTheirMessageAndEndWithTheirStatus) {
    const struct {
        const char* what;
        std::string share;
        bool breakProgram;
        int status;
        const char* message;
    } cases[] = {
        {"no share set", "", false, 1, "ERROR: The server could not be found"},
        {"share never there", m_dir.Join("nowhere"), false, 1,
         "ERROR: The server could not be found"},
        {"program cannot start", m_dir.Join("share"), true, 2, "Error starting Quorin zezazuzode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(c.share);
        if (c.breakProgram) {
            // Plain text is no format the system can execute, so the share is reached and only the
            // start fails.
            ASSERT_TRUE(m_dir.WriteFile("share/BackOffice/QuorinBO.exe", "not a program"));
        }
        EXPECT_EQ(RunLauncher(), c.status);
        EXPECT_EQ(m_dir.ReadFile("launcher.err"),
                  std::string("Quorin Zezazuzode Starter: ") + c.message + "\n");
    }
    // One picture serves both cases that end with the not-found message.
    EXPECT_TRUE(ShotMatches("not_found"));
    EXPECT_TRUE(ShotMatches("start_failed"));
    EXPECT_EQ(m_dir.ReadFile("standin.txt"), "");
}
