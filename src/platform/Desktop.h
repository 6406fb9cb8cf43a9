#pragma once
// The desktop services the launcher needs: reaching the server share, folder
// and file-time queries, copying a file into place, starting a program, and
// the splash's message box and waiting cursor. Paths are host paths (UTF-8);
// backslashes of a share path are mapped by PlatHostPath first.
#include <cstdint>
#include <string>
#include <vector>

// The host form of a share path: backslashes become slashes and each
// component is matched without case when the exact name does not exist.
std::string PlatHostPath(const std::string& path);

// One attempt to reach the share: 0 when the path is a folder that can be
// read, else the errno that says why not (ENOTDIR for a file).
int32_t PlatReachFolder(const std::string& path);
bool PlatIsFolder(const std::string& path);
// Creates the folder and any missing parent; 1 on success.
int32_t PlatMakeFolders(const std::string& path);

// The file's modification time in whole seconds; false when its attributes
// cannot be read.
bool PlatGetFileTime(const std::string& path, int64_t* seconds);

// Copies from over to: the bytes go to a sibling file that is then renamed
// over the target, so that a broken copy never leaves a half-written target.
// The copy keeps the target's mode when it existed (else the source's) and
// gets the source's modification time. 1 on success.
int32_t PlatCopyFileInPlace(const std::string& from, const std::string& to);

// Starts the program with the arguments (no shell) in the working folder and
// does not wait for it; 1 when it was started.
int32_t PlatStartProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder);

// A message box with an OK button. With the sdl backend it waits for OK;
// headless it writes "caption: text" on stderr and returns at once.
void PlatShowMessageBox(const std::string& caption, const std::string& text);
// Shows the waiting cursor over the window (true) or gives the previous one back.
void PlatSetWaitCursor(bool waiting);
