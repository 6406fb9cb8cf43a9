/*
 * Waits for the server's share to become reachable and puts a failure into words. ConnectShare
 * returns an error number, which ShareErrorMessage and ShareErrorShotName both look up in
 * kShareErrors, so message and screenshot name stay paired.
 */
#include "launcher/ShareConnection.h"

#include <cerrno>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/Desktop.h"

namespace {

struct ShareError {
    int32_t error;
    const char* message;
    const char* shotName;
};

// What each reason a folder cannot be reached means to the user: the
// network's own messages, by the errno that stands for each.
constexpr ShareError kShareErrors[] = {
    {ENOENT, "ERROR: The server could not be found", "not_found"},
    {ENOTDIR, "ERROR: The server could not be found", "not_found"},
    {EACCES, "ERROR: Server access is denied", "access_denied"},
    {EPERM, "ERROR: Server access is denied", "access_denied"},
    {EBUSY, "ERROR: The network is busy", "busy"},
    {ENETDOWN, "ERROR: No network is present", "no_network"},
    {ENETUNREACH, "ERROR: No network is present", "no_network"},
};

const ShareError* FindShareError(int32_t error) {
    for (const ShareError& known : kShareErrors)
        if (known.error == error)
            return &known;
    return nullptr;
}

} // namespace

int32_t ConnectShare(const std::string& hostPath) {
    // Each failed try overwrites this, so a network that is down at first but denies access on the
    // last try is reported as access denied.
    int32_t result = ENOENT;
    for (int32_t attempt = 0; attempt < kShareTries; ++attempt) {
        result = PlatReachFolder(hostPath);
        if (result == 0)
            return 0;
        PlatSleep(kShareRetryMilliseconds);
    }
    return result;
}

std::string ShareErrorMessage(int32_t error) {
    if (const ShareError* known = FindShareError(error))
        return known->message;
    // The longest text, with an 11-character number, needs 34 bytes including the terminator. An
    // unlisted error 110 reads "ERROR: Network error #110".
    char text[64];
    std::snprintf(text, sizeof text, "ERROR: Network error #%ld", static_cast<long>(error));
    return text;
}

std::string ShareErrorShotName(int32_t error) {
    const ShareError* known = FindShareError(error);
    // Unlisted errors share one screenshot name, whatever their number.
    return known != nullptr ? known->shotName : "network_error";
}
