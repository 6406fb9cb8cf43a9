#pragma once
// A temporary share with its station folder "station", set as the station's
// folders while a test runs, on the virtual clock: a wait for a file held
// elsewhere runs out at once and ends the program with "ERROR OPENING".
#include "base/DataFiles.h"
#include "platform/Headless.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

class StationShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        PlatUseHeadless();
        m_dir.MakeFolder("share/station");
        const std::string share = m_dir.Path() + "/share/";
        SetFolders(u"", std::u16string(share.begin(), share.end()).c_str(), u"station");
    }
    void TearDown() override { SetFolders(u"", u"", u""); }

    CTempDir m_dir;
};
