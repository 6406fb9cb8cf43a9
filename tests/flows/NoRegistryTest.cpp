#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Png.h"
#include "support/RefImage.h"
#include "support/TempDir.h"

namespace {

// The build folder: $QUORIN_BINARY_DIR, else two folders above this test
// program (build/tests/flows/test_flows).
std::string BinaryDir() {
    if (const char* dir = std::getenv("QUORIN_BINARY_DIR"))
        return dir;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return ".";
    std::string path(self, size_t(n));
    for (int i = 0; i < 3; ++i)
        path = path.substr(0, path.rfind('/'));
    return path;
}

// Runs the terminal program headless without a registry file, with the given
// input script; returns its exit status (-1 when it did not exit normally).
int RunWithoutRegistry(const CTempDir& dir, const std::string& script) {
    const std::string program = BinaryDir() + "/src/app/dravinquorin";
    dir.WriteFile("script.txt", script);
    const std::string scriptPath = dir.Join("script.txt");
    const std::string shots = dir.Join("shots");
    dir.MakeFolder("shots");
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DRAVINQUORIN_DISPLAY", "headless", 1);
        setenv("DRAVINQUORIN_REGISTRY", "/nonexistent", 1);
        setenv("DRAVINQUORIN_SCRIPT", scriptPath.c_str(), 1);
        setenv("DRAVINQUORIN_SHOTS", shots.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(NoRegistry, ShowsPathNotFoundAndEndsThroughTheNormalShutdown) {
    CTempDir dir;
    ASSERT_EQ(RunWithoutRegistry(dir, "shot noreg\nkey ENTER\n"), 0);
    std::vector<uint16_t> pixels;
    int32_t width = 0, height = 0;
    ASSERT_EQ(PlatReadPng565(dir.Join("shots/noreg.png"), &pixels, &width, &height), 1);
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 320);
    // The reference shows "Path not found" / "in the registry!" in the box.
    EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "widgets", "noreg"));
}

TEST(NoRegistry, EmptyScriptEndsWithStatusThree) {
    CTempDir dir;
    EXPECT_EQ(RunWithoutRegistry(dir, ""), 3);
}

} // namespace
