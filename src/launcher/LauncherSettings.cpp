/*
 * Finds the settings file and turns its name=value lines into a LauncherSettings.
 * GetLauncherSettingsPath only builds a path from the environment; LoadLauncherSettings reads the
 * file into a map and fills each field from it. The local folder has to be settled before the
 * arguments, whose default contains it.
 */
#include "launcher/LauncherSettings.h"

#include <cstdlib>
#include <map>

#include "platform/Registry.h"

namespace {

std::string Value(const std::map<std::string, std::string>& values, const char* name) {
    auto found = values.find(name);
    // A missing name and an empty value look the same to the caller.
    return found != values.end() ? found->second : std::string();
}

// Blank-separated words; the arguments go to the program as they are, with no shell.
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < text.size()) {
        // Runs of blanks yield no empty words, and trailing blanks end the loop here. Quotes do
        // not group: "-a "b c"" gives three words.
        size_t start = text.find_first_not_of(" \t", pos);
        if (start == std::string::npos)
            break;
        size_t end = text.find_first_of(" \t", start);
        if (end == std::string::npos)
            end = text.size();
        words.push_back(text.substr(start, end - start));
        pos = end;
    }
    return words;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // A std::string must not be built from a null pointer.
    return home != nullptr ? home : "";
}

} // namespace

std::string GetLauncherSettingsPath() {
    const char* file = std::getenv("QUORINBOSTARTER_SETTINGS");
    if (file != nullptr && *file != 0)
        return file;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && *config != 0)
        return std::string(config) + "/quorinbostarter/settings.ini";
    return HomeFolder() + "/.config/quorinbostarter/settings.ini";
}

LauncherSettings LoadLauncherSettings(const std::string& path) {
    std::map<std::string, std::string> values;
    PlatReadIniSection(path, "", &values);
    LauncherSettings settings;
    // Shorter text is kept whole; only characters past the 111th are dropped.
    settings.share = Value(values, "share").substr(0, kLauncherSlotLength);
    settings.folder = Value(values, "folder").substr(0, kLauncherSlotLength);
    settings.localFolder = Value(values, "localfolder");
    if (settings.localFolder.empty())
        settings.localFolder = HomeFolder() + "/QuorinWS";
    settings.program = Value(values, "program");
    if (settings.program.empty())
        settings.program = "QuorinBO.exe";
    // Looked up directly, not through Value, so that an arguments entry that is present but empty
    // means no arguments instead of the default pair.
    auto arguments = values.find("arguments");
    if (arguments != values.end())
        settings.arguments = SplitWords(arguments->second);
    else
        settings.arguments = {"-WS", settings.localFolder};
    return settings;
}
