/*
 * Turns the text of an input script into a queue of events that are taken out one at a time. Load
 * and LoadStrict split the text into lines and pass them to ParseLine, which picks the action from
 * the first word and checks its arguments. Accepted lines are queued in file order, and Next hands
 * them out through one cursor. On a line in error Load goes on with the next, while LoadStrict
 * empties the queue and stops. Loading again drops the old queue and rewinds the cursor.
 */
#include "platform/InputScript.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/DisplayDevice.h"
#include "platform/Window.h"

namespace {

struct KeyName {
    const char* name;
    int32_t code;
};

constexpr KeyName kKeyNames[] = {
    {"ENTER", kVkReturn}, {"ESC", kVkEscape}, {"BACK", kVkBack},   {"UP", kVkUp},
    {"DOWN", kVkDown},    {"LEFT", kVkLeft},  {"RIGHT", kVkRight},
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Splits off the next word; false when none is left.
bool NextWord(const std::string& line, size_t* pos, std::string* word) {
    while (*pos < line.size() && IsBlank(line[*pos]))
        ++*pos;
    if (*pos >= line.size())
        return false;
    size_t start = *pos;
    while (*pos < line.size() && !IsBlank(line[*pos]))
        ++*pos;
    *word = line.substr(start, *pos - start);
    return true;
}

// Only blanks or a comment may follow the arguments of a line.
bool RestIsEmpty(const std::string& line, size_t pos) {
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    // A '#' starts a comment only where a word would start: "tap 5 6 # x" passes, while "tap 5
    // 6#x" yields the word "6#x", which ParseNumber refuses.
    return pos >= line.size() || line[pos] == '#';
}

bool ParseNumber(const std::string& word, int64_t low, int64_t high, int32_t* out) {
    // Ten digits hold INT32_MAX (2147483647) and stay far below the int64_t limit, so strtoll
    // cannot overflow. Callers must keep high within int32_t for the cast below to be exact.
    if (word.empty() || word.size() > 10)
        return false;
    for (char c : word)
        if (c < '0' || c > '9')
            return false;
    int64_t value = std::strtoll(word.c_str(), nullptr, 10);
    if (value < low || value > high)
        return false;
    *out = static_cast<int32_t>(value);
    return true;
}

bool EqualsNoCase(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// Tries names, then single characters, then decimal codes, and this order decides what a digit
// means: "5" is the character with code 53, while "05" and "13" are the codes 5 and 13.
bool ParseKey(const std::string& word, int32_t* code) {
    for (const KeyName& key : kKeyNames) {
        if (EqualsNoCase(word, key.name)) {
            *code = key.code;
            return true;
        }
    }
    if (word.size() == 1) {
        *code = VirtualKeyForChar(static_cast<unsigned char>(word[0]));
        return *code >= 0;
    }
    return ParseNumber(word, 0, 0xFFFF, code);
}

// Screenshot names become file names: letters, digits, '.', '_' and '-'
// only, so that a script cannot write outside the shots folder.
bool IsSafeShotName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.')
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

int32_t VirtualKeyForChar(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    if (c >= 32 && c <= 126)
        return c;
    return -1;
}

bool CInputScript::ParseLine(const std::string& rawLine, ScriptLine* out) {
    std::string line = rawLine;
    // getline removes the '\n' but leaves the '\r' of a CRLF file, which would otherwise stick to
    // the last word or to the text of a type line.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    size_t pos = 0;
    std::string command;
    // command[0] is valid because NextWord returns true only with a non-empty word. A false return
    // here leaves *out untouched, but later failures may leave it partly filled, so callers must
    // use it only on true.
    if (!NextWord(line, &pos, &command) || command[0] == '#')
        return false;
    *out = ScriptLine{ScriptAction::Tap, 0, 0, 0, std::string()};
    std::string word;
    if (command == "tap") {
        std::string x;
        std::string y;
        out->action = ScriptAction::Tap;
        return NextWord(line, &pos, &x) && NextWord(line, &pos, &y) &&
               ParseNumber(x, 0, 239, &out->x) && ParseNumber(y, 0, 319, &out->y) &&
               RestIsEmpty(line, pos);
    }
    if (command == "key") {
        out->action = ScriptAction::Key;
        return NextWord(line, &pos, &word) && ParseKey(word, &out->value) && RestIsEmpty(line, pos);
    }
    if (command == "wait") {
        out->action = ScriptAction::Wait;
        return NextWord(line, &pos, &word) && ParseNumber(word, 0, INT32_MAX, &out->value) &&
               RestIsEmpty(line, pos);
    }
    if (command == "shot") {
        out->action = ScriptAction::Shot;
        return NextWord(line, &pos, &out->text) && IsSafeShotName(out->text) &&
               RestIsEmpty(line, pos);
    }
    if (command == "battery") {
        out->action = ScriptAction::Battery;
        if (!NextWord(line, &pos, &word) || !RestIsEmpty(line, pos))
            return false;
        const char* levels[] = {"ok", "low", "critical"};
        // The index in levels is the stored value, so "low" gives 1; the order must stay in step
        // with the codes documented at ScriptLine::value. Case matters here, unlike in key names.
        for (int32_t i = 0; i < 3; ++i) {
            if (word == levels[i]) {
                out->value = i;
                return true;
            }
        }
        return false;
    }
    if (command == "type" || command == "scan") {
        // The text is the rest of the line after one separating blank, as is.
        out->action = command == "type" ? ScriptAction::Type : ScriptAction::Scan;
        // NextWord stopped at the blank after the command, and just that one is passed over: two
        // blanks before "ab" give the text " ab". A '#' is kept as text too, and "type" alone
        // fails as empty.
        if (pos < line.size())
            ++pos;
        out->text = line.substr(pos);
        return !out->text.empty();
    }
    if (command == "control") {
        // The rest of the line up to its comment, without the blanks around.
        out->action = ScriptAction::Control;
        // Without a '#', find returns npos, and npos - pos is still a count past the end, which
        // substr cuts to the rest of the line.
        out->text = line.substr(pos, line.find('#', pos) - pos);
        while (!out->text.empty() && IsBlank(out->text.front()))
            out->text.erase(0, 1);
        while (!out->text.empty() && IsBlank(out->text.back()))
            out->text.pop_back();
        return !out->text.empty();
    }
    return false;
}

void CInputScript::Load(const std::string& text) {
    m_lines.clear();
    m_next = 0;
    std::istringstream in(text);
    std::string line;
    int32_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        ScriptLine parsed;
        if (ParseLine(line, &parsed)) {
            m_lines.push_back(parsed);
        } else {
            size_t pos = 0;
            std::string first;
            if (NextWord(line, &pos, &first) && first[0] != '#')
                PlatTrace("input script: line %d skipped, not understood", number);
        }
    }
}

bool CInputScript::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Load(std::string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Load(text.str());
    return true;
}

bool CInputScript::LoadStrict(const std::string& text, std::string* error) {
    m_lines.clear();
    m_next = 0;
    std::istringstream in(text);
    std::string line;
    int32_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        ScriptLine parsed;
        if (ParseLine(line, &parsed)) {
            m_lines.push_back(parsed);
            continue;
        }
        size_t pos = 0;
        std::string first;
        if (!NextWord(line, &pos, &first) || first[0] == '#')
            continue;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (error != nullptr)
            *error = "script line " + std::to_string(number) + ": not understood: " + line;
        // Lines accepted before the bad one go too, so a refused script delivers none of its
        // events: AtEnd is true at once.
        m_lines.clear();
        return false;
    }
    return true;
}

bool CInputScript::LoadFileStrict(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    if (!in || in.bad()) {
        Load(std::string());
        if (error != nullptr)
            *error = "script line 0: cannot read " + path;
        return false;
    }
    return LoadStrict(text.str(), error);
}

const ScriptLine* CInputScript::Next() {
    if (AtEnd())
        return nullptr;
    // The pointer leads into m_lines, so it is valid only until the next load clears the vector.
    // Moving the cursor here means a line is handed out once per load.
    return &m_lines[m_next++];
}
