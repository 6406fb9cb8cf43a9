// Whole-file saves handed to a save scope's worker: when the scope ends the
// files hold exactly what SaveCacheFile would have written, an open of a file
// whose save is under way waits for it, a sibling held elsewhere is left to
// the caller's open with its retries, and a file locked elsewhere still ends
// the program at the call.
#include "base/DataFiles.h"

#include "StationShareTest.h"
#include "base/MessageHook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

int32_t TracingMessage(const char* text, int32_t timeoutSeconds) {
    std::fprintf(stderr, "box<%s> %d\n", text, static_cast<int>(timeoutSeconds));
    return 1;
}

class CacheSaveScopeTest : public StationShareTest {
protected:
    void TearDown() override {
        StationShareTest::TearDown();
        SetShowMessageHook(nullptr);
    }

    std::string Station(const char* name) { return m_dir.Path() + "/share/station/" + name; }
    std::string Read(const char* name) {
        return m_dir.ReadFile(std::string("share/station/") + name);
    }
    std::string Load(const char* name, uint32_t size) {
        std::string bytes(size, '?');
        LoadCacheFile(name, bytes.data(), size, 0);
        return bytes;
    }
    bool OthersMayOpen(const char* name) {
        const int32_t file = OpenDataFile(name, 1, 0, 0, 1, 0, 1, 0);
        CloseDataFile(file);
        return file != kNoFile;
    }
};

TEST_F(CacheSaveScopeTest, FilesAreInPlaceWhenTheScopeEnds) {
    m_dir.WriteFile("share/station/keys.dat", std::string(300, 'o'));
    m_dir.WriteFile("share/station/keys.dat.new", std::string(60000, 's'));
    const std::string keys = "abc" + std::string(10000, '\0') + "d" + std::string(20000, '\0');
    const std::string fresh = "new file";
    const std::string second = "second" + std::string(9000, '\0');
    {
        CCacheSaveScope scope;
        SaveCacheFileLater("keys.dat", keys.data(), static_cast<uint32_t>(keys.size()));
        SaveCacheFileLater("fresh.dat", fresh.data(), static_cast<uint32_t>(fresh.size()));
        // A load and a size within the scope see the saved bytes.
        EXPECT_EQ(Load("keys.dat", static_cast<uint32_t>(keys.size())), keys);
        EXPECT_EQ(GetCacheFileSize("fresh.dat"), static_cast<int64_t>(fresh.size()));
        // A second save of one file within the scope: the last one holds.
        SaveCacheFileLater("fresh.dat", second.data(), static_cast<uint32_t>(second.size()));
        SaveCacheFileLater("FRESH.DAT", second.data(), 6);
    }
    EXPECT_EQ(Read("keys.dat"), keys);
    EXPECT_EQ(Read("fresh.dat"), "second");
    EXPECT_FALSE(std::filesystem::exists(Station("keys.dat.new")));
    EXPECT_FALSE(std::filesystem::exists(Station("fresh.dat.new")));
    EXPECT_TRUE(OthersMayOpen("keys.dat")) << "no hold outlives the scope";
    EXPECT_TRUE(OthersMayOpen("fresh.dat"));
}

// A copied save keeps the bytes of its call however the caller changes them
// afterwards; bytes that are all zeros still give a file of their size.
TEST_F(CacheSaveScopeTest, CopiedSavesKeepTheBytesOfTheCall) {
    std::string items = "item" + std::string(6000, '\0');
    std::string zeros(700, '\0');
    {
        CCacheSaveScope scope;
        SaveCacheFileCopyLater("items.dat", items.data(), static_cast<uint32_t>(items.size()));
        SaveCacheFileCopyLater("zeros.dat", zeros.data(), static_cast<uint32_t>(zeros.size()));
        items.assign(items.size(), 'x');
        zeros.assign(zeros.size(), 'x');
    }
    EXPECT_EQ(Read("items.dat"), "item" + std::string(6000, '\0'));
    EXPECT_EQ(Read("zeros.dat"), std::string(700, '\0'));
}

TEST_F(CacheSaveScopeTest, OutsideAScopeTheSaveIsMadeAtOnce) {
    SaveCacheFileLater("setup.dat", "12345", 5);
    EXPECT_EQ(Read("setup.dat"), "12345");
    EXPECT_TRUE(OthersMayOpen("setup.dat"));
}

// A sibling that another descriptor holds cannot be opened by the worker: the
// caller replaces it as SaveCacheFile does, and the file is still written.
TEST_F(CacheSaveScopeTest, SiblingHeldElsewhereIsReplacedByTheCaller) {
    m_dir.WriteFile("share/station/emp.dat", std::string(10, 'o'));
    m_dir.WriteFile("share/station/emp.dat.new", std::string(10, 's'));
    const int32_t holder = OpenDataFile("emp.dat.new", 1, 0, 0, 0, 0, 1, 0);
    ASSERT_NE(holder, kNoFile);
    {
        CCacheSaveScope scope;
        SaveCacheFileLater("emp.dat", "employees", 9);
    }
    CloseDataFile(holder);
    EXPECT_EQ(Read("emp.dat"), "employees");
    EXPECT_FALSE(std::filesystem::exists(Station("emp.dat.new")));
}

TEST_F(CacheSaveScopeTest, FileLockedElsewhereEndsTheProgramAtTheCall) {
    m_dir.WriteFile("share/station/held.dat", std::string(8, 'x'));
    const int32_t holder = OpenDataFile("held.dat", 1, 0, 0, 1, 0, 1, 0);
    ASSERT_NE(holder, kNoFile);
    EXPECT_EXIT(
        {
            SetShowMessageHook(TracingMessage);
            CCacheSaveScope scope;
            // The worker runs already when the program ends: it ends with
            // the program's own status.
            SaveCacheFileLater("other.dat", "1234", 4);
            SaveCacheFileLater("held.dat", "12345678", 8);
            std::fprintf(stderr, "went on\n");
        },
        ::testing::ExitedWithCode(255), "box<ERROR OPENING held.dat FILE> -1");
    CloseDataFile(holder);
    EXPECT_EQ(Read("held.dat"), std::string(8, 'x'));
}

} // namespace
