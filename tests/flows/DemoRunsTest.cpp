// Every demo of the README's command list runs as `make run DEMO=NAME` runs
// it and must reach its end: the exit code typed last ends the terminal with
// status 0, and each shot its script names is left in demo/shots. A script
// whose taps no longer meet the screens it was written for stops short:
// the terminal then ends with status 3 when the script is used up, or the
// exit code lands in another field and a later shot is missing.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "DemoRun.h"
#include "support/TempDir.h"

namespace {

// The DEMO= names of the scripts in scripts/: demo-NAME.txt gives NAME,
// demo-script-payment-key.txt gives payment-key; the main demo's
// demo-script.txt runs in the guide's test.
std::vector<std::string> DemoNames() {
    std::vector<std::string> names;
    if (DIR* dir = opendir((TestSourceFolder() + "/scripts").c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string file = entry->d_name;
            if (file.rfind("demo-", 0) != 0 || file.size() < 10 ||
                file.compare(file.size() - 4, 4, ".txt") != 0 || file == "demo-script.txt")
                continue;
            std::string name = file.substr(5, file.size() - 9);
            if (name.rfind("script-", 0) == 0)
                name = name.substr(7);
            names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ScriptOf(const std::string& demo) {
    const std::string folder = TestSourceFolder() + "/scripts/";
    return demo == "payment-key" ? folder + "demo-script-payment-key.txt"
                                 : folder + "demo-" + demo + ".txt";
}

// The names of the script's "shot NAME" lines, in order.
std::vector<std::string> ShotsOf(const std::string& script) {
    std::istringstream lines(ReadText(script));
    std::vector<std::string> shots;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("shot ", 0) == 0)
            shots.push_back(line.substr(5));
    return shots;
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class DemoRuns : public ::testing::TestWithParam<std::string> {};

TEST_P(DemoRuns, EndsWithStatusZeroAndLeavesEveryShot) {
    const std::string demo = GetParam();
    const std::vector<std::string> shots = ShotsOf(ScriptOf(demo));
    ASSERT_FALSE(shots.empty()) << ScriptOf(demo) << " takes no shot";
    CTempDir dir;
    const std::string folder = dir.Join("demo");
    const int status = RunDemo(dir.Path(), folder, dir.Join("run-demo.out"), {{"DEMO", demo}});
    ASSERT_EQ(status, 0) << ReadText(dir.Join("run-demo.out"));
    for (const std::string& shot : shots)
        EXPECT_TRUE(Exists(folder + "/shots/" + shot + ".png")) << shot;
}

INSTANTIATE_TEST_SUITE_P(EachDemo, DemoRuns, ::testing::ValuesIn(DemoNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The README's command list names each demo of scripts/ once, and no other:
// a demo added without its line, or a line left after its script went,
// shows a user a command that is not there.
TEST(DemoRunsReadme, CommandListNamesEveryDemoScript) {
    std::istringstream lines(ReadText(TestSourceFolder() + "/README.md"));
    std::vector<std::string> listed;
    const std::string command = "    make run DEMO=";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(command, 0) == 0)
            listed.push_back(
                line.substr(command.size(), line.find(' ', command.size()) - command.size()));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, DemoNames());
}

// A DEMO= name without a script is refused before anything starts.
TEST(DemoRunsUnknown, ANameWithoutAScriptIsRefused) {
    CTempDir dir;
    EXPECT_EQ(
        RunDemo(dir.Path(), dir.Join("demo"), dir.Join("run-demo.out"), {{"DEMO", "nosuchdemo"}}),
        2);
    EXPECT_NE(ReadText(dir.Join("run-demo.out")).find("no demo named nosuchdemo"),
              std::string::npos);
}

} // namespace
