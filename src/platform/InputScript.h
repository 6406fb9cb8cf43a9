#pragma once
// The headless input script: one event a line, '#' starts a comment.
//   tap X Y | key NAME|CODE | type TEXT | scan LABEL | wait MS | shot NAME
//   battery low|critical|ok | control LINE
// "control" appends LINE to the file DRAVINQUORIN_CONTROL names: the test
// server's control file, so that a script moves its clock or its switches.
// Load skips lines that do not parse (and traces them); the strict loads,
// for the script file a program runs from, refuse the whole script instead.
#include <cstdint>
#include <string>
#include <vector>

enum class ScriptAction { Tap, Key, Type, Scan, Wait, Shot, Battery, Control };

struct ScriptLine {
    ScriptAction action;
    int32_t x;        // tap
    int32_t y;        // tap
    int32_t value;    // key code, wait milliseconds, battery level (0 ok, 1 low, 2 critical)
    std::string text; // type text, scanned label, shot name, control line
};

class CInputScript {
public:
    void Load(const std::string& text);
    // Reads the file; false (and an empty script) when it cannot be read.
    bool LoadFile(const std::string& path);
    // Strict forms: false, an empty script and "script line N: ..." in error
    // for the first line not understood, or (N = 0, with the path) for a
    // file that cannot be read.
    bool LoadStrict(const std::string& text, std::string* error);
    bool LoadFileStrict(const std::string& path, std::string* error);
    bool AtEnd() const { return m_next >= m_lines.size(); }
    // The next line, or nullptr at the end.
    const ScriptLine* Next();
    const std::vector<ScriptLine>& Lines() const { return m_lines; }

    // Parses one line; false for blank lines, comments and lines in error.
    static bool ParseLine(const std::string& line, ScriptLine* out);

private:
    std::vector<ScriptLine> m_lines;
    size_t m_next = 0;
};

// The virtual-key code of a character typed on the keyboard: letters as
// their upper-case code, other printable ASCII characters by their code;
// -1 for anything else.
int32_t VirtualKeyForChar(unsigned char c);
