/*
 * Keeps the local program and help files in step with the share by comparing file times, and
 * copies just those that differ or cannot be compared.
 */
#include "launcher/LocalCopy.h"

#include <cstdint>

#include "platform/Desktop.h"

bool NeedsLocalCopy(const std::string& source, const std::string& local) {
    int64_t localTime = 0;
    int64_t sourceTime = 0;
    if (!PlatGetFileTime(local, &localTime) || !PlatGetFileTime(source, &sourceTime))
        return true;
    // Tests for difference, not for newer, so a server file put back to an older time is copied
    // too.
    return static_cast<uint32_t>(localTime) != static_cast<uint32_t>(sourceTime);
}

void RefreshLocalCopy(const std::string& sourceFolder, const std::string& localFolder,
                      const std::string& program) {
    if (!PlatIsFolder(localFolder))
        PlatMakeFolders(localFolder);
    const std::string names[] = {"quorinbo.chm", "quorinbo1.chm", program};
    for (const std::string& name : names) {
        const std::string source = PlatHostPath(sourceFolder + "/" + name);
        const std::string local = localFolder + "/" + name;
        if (NeedsLocalCopy(source, local))
            PlatCopyFileInPlace(source, local);
    }
}
