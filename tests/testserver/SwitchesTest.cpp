// The test server's switches as declared beside their handlers: its --help
// lists them as the README's table does, a control line or a command-line
// switch no declaration takes is refused with its text, and one that fits
// is taken from either place.
#include "flows/LinkFixture.h"

#include "support/RefImage.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lines of text that are rows of a switch table ("| `...").
std::vector<std::string> SwitchRows(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("| `", 0) == 0)
            rows.push_back(line);
    return rows;
}

std::string HelpText() {
    const std::string command =
        BuildFolder() + "/tools/testserver/quorin-testserver --help 2>/dev/null";
    std::string text;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

class ServerSwitches : public LinkFlow {
protected:
    std::string ControlPath() const { return m_share.Join("control.txt"); }
    std::string ErrorsPath() const { return m_share.Join("server.err"); }
};

} // namespace

// The README's table of the test server's switches is the one --help prints
// from the declarations, row for row, and each switch is declared once.
TEST(ServerSwitchTable, ReadmeTableIsTheDeclaredSwitches) {
    const std::vector<std::string> help = SwitchRows(HelpText());
    ASSERT_FALSE(help.empty());
    const std::string readme = ReadFile(TestSourceFolder() + "/README.md");
    const size_t section = readme.find("## The test server");
    ASSERT_NE(section, std::string::npos);
    const size_t end = readme.find("\n## ", section + 1);
    EXPECT_EQ(SwitchRows(readme.substr(section, end - section)), help);
    std::set<std::string> names;
    for (const std::string& row : help) {
        const std::string cells = row.substr(0, row.find(" | "));
        for (size_t at = cells.find('`'); at != std::string::npos;
             at = cells.find('`', cells.find('`', at + 1) + 1)) {
            const std::string name =
                cells.substr(at + 1, cells.find_first_of(" `", at + 1) - at - 1);
            EXPECT_TRUE(names.insert(name).second) << name << " is declared twice";
        }
    }
}

// Control lines: those no declaration takes are refused with their place and
// text and do nothing; those that fit are taken.
TEST_F(ServerSwitches, ControlLineNoDeclarationTakesIsRefusedWithItsText) {
    struct Line {
        const char* text;
        bool refused;
    };
    const Line lines[] = {
        {"eft_answr decline", true},   // a misspelt name
        {"stall soon", true},          // a number expected
        {"eft_answer maybe", true},    // not one of its answers
        {"hold-after TESTECHO", true}, // a word short
        {"drawer-status 3 4", true},   // a word too many
        {"eft_answer decline", false},
        {"reply 115 TABLEOPENED 7", false}, // its optional words
        {"stamp settings 2 from 3", false},
        {"eft_close_question", false},      // alone: on
        {"web-message Table prete", false}, // a text of several words
        {"eft_answer off", false},          // lifts it
    };
    std::string control;
    for (const Line& line : lines)
        control += std::string(line.text) + "\n";
    std::ofstream(ControlPath(), std::ios::trunc) << control;
    ASSERT_TRUE(StartServer({"--control", ControlPath()}, ErrorsPath()));
    StartLink(5);
    Echo(*g_serverLink, "TESTECHO", 0, 0, Pattern(4));
    m_server.Stop();
    const std::string errors = ReadFile(ErrorsPath());
    for (size_t i = 0; i < std::size(lines); ++i) {
        const std::string said = "line " + std::to_string(i + 1) + " refused";
        const size_t at = errors.find(said);
        EXPECT_EQ(at != std::string::npos, lines[i].refused) << lines[i].text << "\n" << errors;
        if (at != std::string::npos) {
            const std::string rest = errors.substr(at, errors.find('\n', at) - at);
            EXPECT_NE(rest.find(lines[i].text), std::string::npos) << rest;
        }
    }
}

// The command line takes a handler's switch with its words, as a control
// line would; a switch no declaration takes keeps the server from starting
// and is named.
TEST_F(ServerSwitches, CommandLineTakesDeclaredSwitchesAndRefusesOthers) {
    struct Case {
        std::vector<std::string> arguments;
        bool starts;
        const char* named;
    };
    const Case cases[] = {
        {{"--eft_answer", "decline", "--reply", "115", "TABLEOPENED"}, true, ""},
        {{"--server-time", "1797264000"}, true, ""},
        {{"--eft_answr", "decline"}, false, "--eft_answr decline"},
        {{"--stall", "soon"}, false, "--stall soon"},
        {{"--port-number", "3"}, false, "--port-number 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        std::ofstream(ErrorsPath(), std::ios::trunc) << "";
        EXPECT_EQ(StartServer(c.arguments, ErrorsPath()), c.starts);
        if (c.starts) {
            StartLink(5);
            EXPECT_EQ(Echo(*g_serverLink, "TESTECHO", 0, 0, Pattern(4))[0], Pattern(4)[0] + 1);
        } else {
            const std::string errors = ReadFile(ErrorsPath());
            EXPECT_NE(errors.find(std::string("bad switch ") + c.named), std::string::npos)
                << errors;
        }
        m_server.Stop();
    }
}
