#pragma once
// Reaching the server's shared folder before anything is copied from it.
#include <cstdint>
#include <string>

constexpr int32_t kShareTries = 60;
constexpr uint32_t kShareRetryMilliseconds = 1000;

// Tries to reach the share up to 60 times, waiting a second after each
// failure (the 60th included). 0 when it was reached, else the last error
// (an errno value).
int32_t ConnectShare(const std::string& hostPath);

// The message the user reads when the share was not reached.
std::string ShareErrorMessage(int32_t error);
// The short name of that message, for its screenshot ("not_found", ...).
std::string ShareErrorShotName(int32_t error);
