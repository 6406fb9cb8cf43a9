#pragma once
// A temporary station data folder for record tests: the data folder and the
// share point at it while the fixture lives; the clock reads UTC.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "base/DataFiles.h"
#include "support/TempDir.h"

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        std::u16string disk;
        for (char c : m_dir.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"");
    }
    void Write(const std::string& name, const std::string& bytes) { m_dir.WriteFile(name, bytes); }
    std::string Read(const std::string& name) const { return m_dir.ReadFile(name); }

    CTempDir m_dir;
};
