/*
 * Wraps POSIX file and process calls for the launcher, and passes message boxes and the waiting
 * cursor to the SDL device. Most functions stand alone and keep no state here. Copying a file is
 * the longest path: the bytes go through a read and write loop into a temporary sibling, which
 * gets its mode and times before a rename puts it in place. The two user interface calls first
 * check that a display is open and not headless.
 */
#include "platform/Desktop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/SdlDevice.h"
#include "platform/Unicode.h"

extern char** environ;

namespace {

// A single write may accept fewer bytes than asked, so the loop moves on by what was taken: 40000
// of 65536 leaves 25536 for the next turn. An interrupted call is repeated.
int32_t WriteAll(int fd, const char* data, size_t count) {
    while (count > 0) {
        ssize_t written = write(fd, data, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return 0;
        data += written;
        count -= static_cast<size_t>(written);
    }
    return 1;
}

// Copies every byte of one open file into another; 1 on success.
int32_t CopyBytes(int from, int to) {
    char buffer[65536];
    for (;;) {
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return 0;
        if (got == 0)
            return 1;
        if (WriteAll(to, buffer, static_cast<size_t>(got)) == 0)
            return 0;
    }
}

} // namespace

// Text that is not valid UTF-8 cannot be mapped and comes back unchanged.
std::string PlatHostPath(const std::string& path) {
    std::u16string text;
    if (!PlatUtf8ToUtf16(path, &text))
        return path;
    return PlatMapPath(text.c_str());
}

int32_t PlatReachFolder(const std::string& path) {
    struct stat info {};
    if (path.empty())
        return ENOENT;
    if (stat(path.c_str(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    // A folder needs read permission to be listed and execute permission to be entered, so both
    // are tested.
    if (access(path.c_str(), R_OK | X_OK) != 0)
        return errno;
    return 0;
}

bool PlatIsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes each prefix in turn: "/srv/a" gives "/srv", then "/srv/a". Starting at 1 skips the empty
// name before a leading slash. The mkdir results are ignored because existing folders fail too;
// the final check decides.
int32_t PlatMakeFolders(const std::string& path) {
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/')
            mkdir(path.substr(0, pos).c_str(), 0755);
    }
    return PlatIsFolder(path) ? 1 : 0;
}

bool PlatGetFileTime(const std::string& path, int64_t* seconds) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return false;
    *seconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    return true;
}

int32_t PlatCopyFileInPlace(const std::string& from, const std::string& to) {
    int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return 0;
    struct stat sourceInfo {};
    struct stat targetInfo {};
    if (fstat(source, &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        close(source);
        return 0;
    }
    mode_t mode = sourceInfo.st_mode & 07777;
    if (stat(to.c_str(), &targetInfo) == 0)
        mode = targetInfo.st_mode & 07777;
    // The sibling sits in the target's folder because rename cannot cross file systems. mkostemp
    // writes the chosen name over the X characters, so the string must be writable.
    std::string sibling = to + ".XXXXXX";
    int target = mkostemp(sibling.data(), O_CLOEXEC);
    if (target < 0) {
        close(source);
        return 0;
    }
    const timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    // The mode is set explicitly because mkostemp creates a private file, and the times come last
    // because writing would change them.
    bool ok =
        CopyBytes(source, target) == 1 && fchmod(target, mode) == 0 && futimens(target, times) == 0;
    // Closing stands first in the expression so that it also happens after a failed copy; its own
    // error can report a late write failure.
    ok = close(target) == 0 && ok;
    close(source);
    if (ok && rename(sibling.c_str(), to.c_str()) == 0)
        return 1;
    unlink(sibling.c_str());
    return 0;
}

int32_t PlatStartProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder) {
    std::vector<char*> argv;
    // By custom the first argument is the program itself. The array borrows the strings' memory,
    // which stays valid through the spawn call.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return 0;
    // The folder change applies to the child alone; the launcher keeps its own working folder.
    int result = posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t child = 0;
    if (result == 0)
        result = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? 1 : 0;
}

void PlatShowMessageBox(const std::string& caption, const std::string& text) {
    if (PlatIsHeadless() || !PlatIsDisplayOpen()) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return;
    }
    GetSdlDevice().ShowMessageBox(caption, text);
}

void PlatSetWaitCursor(bool waiting) {
    if (PlatIsHeadless() || !PlatIsDisplayOpen())
        return;
    GetSdlDevice().SetWaitCursor(waiting);
}
