#pragma once
// The launcher of the back-office program: it reaches the server's shared
// folder, refreshes the local copy of the program and its help files, starts
// the local copy and ends, with its splash on screen meanwhile.
#include <cstdint>
#include <utility>

#include "launcher/LauncherSettings.h"

// How the run ended: the exit status of the program.
constexpr int32_t kLauncherStarted = 0;
constexpr int32_t kLauncherShareNotReached = 1;
constexpr int32_t kLauncherStartFailed = 2;

class CQuorinBOStarterApp {
public:
    explicit CQuorinBOStarterApp(LauncherSettings settings) : m_settings(std::move(settings)) {}
    // The whole run; returns how it ended.
    int32_t InitInstance();

private:
    LauncherSettings m_settings;
};
