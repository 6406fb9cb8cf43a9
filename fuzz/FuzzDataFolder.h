#pragma once
// A temporary station data folder for the fuzzers that feed cache files to
// the tables: made once, set as the data folder, removed when the fuzzer ends.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/DataFiles.h"

// The folder, ending with '/'. It lies in memory (/dev/shm) where there is
// one: the fuzzers rewrite its files for every input, and on a disk each
// truncation costs milliseconds.
inline std::string MakeFuzzDataFolder() {
    static std::string s_folder;
    char pattern[] = "/dev/shm/quorin-fuzz-XXXXXX";
    char fallback[] = "/tmp/quorin-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr)
        made = mkdtemp(fallback);
    if (made == nullptr)
        std::abort();
    s_folder = std::string(made) + "/";
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(s_folder, ignored);
    });
    std::u16string disk(s_folder.begin(), s_folder.end());
    SetFolders(u"", disk.c_str(), u"");
    return s_folder;
}

// Writes the file name of the folder with exactly these bytes.
inline void WriteFuzzFile(const std::string& folder, const char* name, const uint8_t* data,
                          size_t size) {
    std::FILE* f = std::fopen((folder + name).c_str(), "wb");
    if (f == nullptr)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}
