/*
 * Gives read access to settings kept in an INI file whose section names are full key paths.
 * PlatRegOpenKey reads the file, checks that the key exists and copies its values into an OpenKey.
 * PlatRegQueryString answers from that copy, so a later change to the file shows only after the
 * key is opened again, and PlatRegCloseKey frees it. The table of open keys is shared under
 * g_keysMutex. PlatGetSetting and PlatReadIniSection need no handle and read their file directly.
 */
#include "platform/Registry.h"

#include <strings.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Unicode.h"

namespace {

const char* const kRootName = "HKEY_CURRENT_USER";
const char* const kProgramKey = "HKEY_CURRENT_USER\\Software\\DravinQuorin";

struct OpenKey {
    std::string path;                          // full key path, e.g. HKEY_CURRENT_USER\Software
    std::map<std::string, std::string> values; // lower-case name -> UTF-8 value
};

std::mutex g_keysMutex;
// Owns the OpenKey objects. A closed key leaves a null slot that a later open reuses, so a handle
// must not be used after closing: it may by then name another key.
std::vector<OpenKey*> g_keys; // handle = index + 2; the root is 1

// Changes ASCII letters only and leaves the bytes of other UTF-8 characters alone. Names must pass
// through here on both sides to compare equal.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Trim(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

// Reads an INI file: every section name (lower case) and the values of one
// (an empty name: the lines before the first section).
bool ReadIniFile(const std::string& path, const std::string& wantedSection,
                 std::vector<std::string>* sections, std::map<std::string, std::string>* values) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string wanted = Lower(wantedSection);
    std::string line;
    bool inWanted = wanted.empty();
    while (std::getline(in, line)) {
        std::string text = Trim(line);
        if (text.empty() || text[0] == ';' || text[0] == '#')
            continue;
        if (text.front() == '[' && text.back() == ']') {
            std::string section = Lower(Trim(text.substr(1, text.size() - 2)));
            sections->push_back(section);
            inWanted = section == wanted;
            continue;
        }
        // The first '=' splits the line, so "a=b=c" gives the value "b=c". A ';' after a value
        // does not start a comment but stays part of it.
        size_t equals = text.find('=');
        if (!inWanted || equals == std::string::npos)
            continue;
        std::string name = Lower(Trim(text.substr(0, equals)));
        std::string value = Trim(text.substr(equals + 1));
        // Quotes keep leading or trailing blanks of a value.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // The first of duplicate names wins, also when the wanted section appears twice in the
        // file.
        if (!name.empty() && values->count(name) == 0)
            (*values)[name] = value;
    }
    return true;
}

bool ReadRegistryFile(const std::string& wantedSection, std::vector<std::string>* sections,
                      std::map<std::string, std::string>* values) {
    return ReadIniFile(PlatGetRegistryFilePath(), wantedSection, sections, values);
}

OpenKey* FindKey(PlatRegKey key) {
    // Call with g_keysMutex held. Handles below 2 have no slot, and testing that first keeps key -
    // 2 from going below zero. A closed slot yields nullptr as well.
    if (key < 2 || static_cast<size_t>(key - 2) >= g_keys.size())
        return nullptr;
    return g_keys[key - 2];
}

} // namespace

std::string PlatGetRegistryFilePath() {
    // An empty variable counts as unset. DRAVINQUORIN_REGISTRY is the full path of the file, while
    // XDG_CONFIG_HOME is only a base: /tmp/c gives /tmp/c/dravinquorin/registry.ini.
    const char* file = std::getenv("DRAVINQUORIN_REGISTRY");
    if (file != nullptr && *file != 0)
        return file;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && *config != 0)
        return std::string(config) + "/dravinquorin/registry.ini";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config/dravinquorin/registry.ini";
}

int32_t PlatRegOpenKey(PlatRegKey parent, const char16_t* subKey, PlatRegKey* out) {
    if (out == nullptr || subKey == nullptr || *subKey == 0)
        return 0;
    *out = 0;
    std::lock_guard<std::mutex> lock(g_keysMutex);
    std::string parentPath;
    if (parent == kRegCurrentUser) {
        parentPath = kRootName;
    } else if (OpenKey* parentKey = FindKey(parent)) {
        parentPath = parentKey->path;
    } else {
        return 0;
    }
    std::string path = parentPath + "\\" + PlatUtf16ToUtf8(subKey);
    std::vector<std::string> sections;
    std::map<std::string, std::string> values;
    if (!ReadRegistryFile(path, &sections, &values))
        return 0;
    // The key exists when its own section or one below it does.
    std::string lower = Lower(path);
    bool exists = false;
    // The added backslash keeps siblings apart: a section ending in App\Ui proves that App exists,
    // one ending in Apple does not. A key found only through a section below it opens with no
    // values.
    for (const std::string& section : sections)
        exists = exists || section == lower || section.rfind(lower + "\\", 0) == 0;
    if (!exists)
        return 0;
    OpenKey* key = new OpenKey{path, values};
    for (size_t i = 0; i < g_keys.size(); ++i) {
        if (g_keys[i] == nullptr) {
            g_keys[i] = key;
            *out = static_cast<PlatRegKey>(i + 2);
            return 1;
        }
    }
    g_keys.push_back(key);
    *out = static_cast<PlatRegKey>(g_keys.size() + 1);
    return 1;
}

void PlatRegCloseKey(PlatRegKey key) {
    std::lock_guard<std::mutex> lock(g_keysMutex);
    if (OpenKey* open = FindKey(key)) {
        delete open;
        // The slot is emptied, not erased: erasing would shift the indices behind the handles that
        // are still open.
        g_keys[key - 2] = nullptr;
    }
}

int32_t PlatRegQueryString(PlatRegKey key, const char16_t* name, char16_t* buffer,
                           uint32_t limitBytes) {
    if (buffer == nullptr)
        return 0;
    // Cleared before the remaining checks, so that a failed query leaves an empty string.
    buffer[0] = 0;
    std::lock_guard<std::mutex> lock(g_keysMutex);
    OpenKey* open = FindKey(key);
    if (open == nullptr || name == nullptr)
        return 0;
    auto found = open->values.find(Lower(PlatUtf16ToUtf8(name)));
    if (found == open->values.end())
        return 0;
    std::u16string text;
    // Text that is too long is refused, not cut: with limitBytes 8, four UTF-16 units (8 bytes)
    // pass and five fail.
    if (!PlatUtf8ToUtf16(found->second, &text) || text.size() * 2 > limitBytes)
        return 0;
    for (size_t i = 0; i < text.size(); ++i)
        buffer[i] = text[i];
    buffer[text.size()] = 0;
    return 1;
}

std::string PlatGetSetting(const char* name, const char* defaultValue) {
    std::vector<std::string> sections;
    std::map<std::string, std::string> values;
    std::string fallback = defaultValue != nullptr ? defaultValue : "";
    if (name == nullptr || !ReadRegistryFile(kProgramKey, &sections, &values))
        return fallback;
    auto found = values.find(Lower(name));
    // A name that is present with an empty value returns the empty string, not fallback.
    return found != values.end() ? found->second : fallback;
}

bool PlatReadIniSection(const std::string& path, const std::string& section,
                        std::map<std::string, std::string>* values) {
    std::vector<std::string> sections;
    return ReadIniFile(path, section, &sections, values);
}
