#pragma once
// The local copy of the back-office program and its help files, refreshed
// from the share when the server's files changed.
#include <string>

// Whether the local file must be copied again: its time or the source's
// cannot be read, or the low 32 bits of their times in seconds differ.
bool NeedsLocalCopy(const std::string& source, const std::string& local);

// Makes the local folder when it is not a folder, then refreshes the two
// help files and the program, in that order. A copy that fails is not
// reported: the local copy there is, if any, is what starts.
void RefreshLocalCopy(const std::string& sourceFolder, const std::string& localFolder,
                      const std::string& program);
