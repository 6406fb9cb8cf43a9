#pragma once
// The launcher's settings: what the installer fills in for a site. They come
// from an INI file of name=value lines: $QUORINBOSTARTER_SETTINGS, else
// $XDG_CONFIG_HOME/quorinbostarter/settings.ini, else
// ~/.config/quorinbostarter/settings.ini.
#include <cstdint>
#include <string>
#include <vector>

// The share and folder are held as the installer's two text slots hold them:
// at most 111 characters each.
constexpr size_t kLauncherSlotLength = 111;

struct LauncherSettings {
    std::string share;       // the server's shared folder (a folder or an existing mount)
    std::string folder;      // the back-office folder, appended to the share as it is
    std::string localFolder; // where the local copy lives
    std::string program;     // the back-office program's file name
    std::vector<std::string> arguments;
};

std::string GetLauncherSettingsPath();
// The settings of the file; a missing file or value takes its default (no
// share, no folder, ~/QuorinWS, "QuorinBO.exe", "-WS" and the local folder).
LauncherSettings LoadLauncherSettings(const std::string& path);
