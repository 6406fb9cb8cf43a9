// Whole-file saves handed to a save scope's worker: when the scope ends the
// files hold exactly what SaveCacheFile would have written, an open of a file
// whose save is under way waits for it, a sibling held elsewhere is left to
// the caller's open with its retries, a file locked elsewhere still ends the
// program at the call, a save the disk refuses is reported to the scope, and
// a replaced file keeps its mode.
#include "base/DataFiles.h"

#include "StationShareTest.h"
#include "base/MessageHook.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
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

// A full disk, imitated by a sibling that takes no byte (/dev/full): the save
// is reported failed at once and to its scope, the previous file stays whole
// and no sibling is left. A save that succeeds in the same scope is not.
TEST_F(CacheSaveScopeTest, SaveThatCannotBeWrittenWholeIsReportedFailed) {
    enum class How { AtOnce, Later, CopyLater };
    const struct {
        const char* what;
        How how;
    } cases[] = {{"at once", How::AtOnce}, {"later", How::Later}, {"copied later", How::CopyLater}};
    const std::string bytes = "new employees" + std::string(5000, '\0') + "x";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_dir.WriteFile("share/station/emp.dat", "old employees");
        std::filesystem::remove(Station("emp.dat.new"));
        std::filesystem::create_symlink("/dev/full", Station("emp.dat.new"));
        {
            CCacheSaveScope scope;
            const auto size = static_cast<uint32_t>(bytes.size());
            if (c.how == How::AtOnce)
                EXPECT_EQ(SaveCacheFile("emp.dat", bytes.data(), size), 0);
            else if (c.how == How::Later)
                SaveCacheFileLater("emp.dat", bytes.data(), size);
            else
                SaveCacheFileCopyLater("emp.dat", bytes.data(), size);
            SaveCacheFileLater("other.dat", "other", 5);
            EXPECT_TRUE(scope.SaveFailed("emp.dat"));
            EXPECT_TRUE(scope.SaveFailed("EMP.DAT"));
            EXPECT_FALSE(scope.SaveFailed("other.dat"));
        }
        EXPECT_EQ(Read("emp.dat"), "old employees");
        EXPECT_EQ(Read("other.dat"), "other");
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Station("emp.dat.new"))));
        // The next scope starts without the failure, and the next save works.
        CCacheSaveScope next;
        EXPECT_EQ(SaveCacheFile("emp.dat", bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
        EXPECT_FALSE(next.SaveFailed("emp.dat"));
        EXPECT_EQ(Read("emp.dat"), bytes);
    }
}

// A full disk, imitated by a file-size limit (in the death-test child): the
// section cannot grow its file and is reported to the scope.
void SaveSectionUnderFileSizeLimit() {
    struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
    CCacheSaveScope scope;
    const std::string section(2000, 's');
    const int32_t saved = SaveCacheSection("divers.dat", 0, section.data(), 2000, 8000);
    std::_Exit(saved == 0 && scope.SaveFailed("divers.dat") ? 0 : 1);
}

TEST_F(CacheSaveScopeTest, SectionThatCannotBeWrittenIsReportedFailed) {
    m_dir.WriteFile("share/station/divers.dat", std::string(100, 'd'));
    EXPECT_EXIT(SaveSectionUnderFileSizeLimit(), ::testing::ExitedWithCode(0), "");
}

// A full disk, imitated by a file-size limit of 4096 bytes (in the
// death-test child): a save that fails outside a scope names its file at
// once; inside one the user is told once, when the scope ends, naming the
// file whose save was made first and counting the other files (however many
// of their saves failed, and whichever thread found it).
void SavesUnderFileSizeLimit() {
    struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
    SetShowMessageHook(TracingMessage);
    const std::string big(6000, 'b');
    bool ok = SaveCacheFile("plans.dat", big.data(), 6000) == 0;
    std::fprintf(stderr, "scope\n");
    {
        CCacheSaveScope scope;
        SaveCacheFileLater("emp.dat", big.data(), 6000);
        SaveCacheSection("divers.dat", 0, big.data(), 2000, 8000);
        SaveCacheSection("divers.dat", 2000, big.data(), 2000, 8000);
        SaveCacheFileLater("other.dat", "other", 5);
        SaveCacheFileCopyLater("keys.dat", big.data(), 6000);
        ok = ok && scope.SaveFailed("emp.dat") && scope.SaveFailed("divers.dat") &&
             !scope.SaveFailed("other.dat");
        std::fprintf(stderr, "ending\n");
    }
    std::fprintf(stderr, "ended\n");
    std::_Exit(ok ? 0 : 1);
}

TEST_F(CacheSaveScopeTest, SaveThatFailsNamesItsFileToTheUser) {
    EXPECT_EXIT(SavesUnderFileSizeLimit(), ::testing::ExitedWithCode(0),
                "box<ERROR WRITING plans.dat FILE> -1\n"
                "scope\n"
                "ending\n"
                "box<ERROR WRITING emp.dat FILE \\(\\+2\\)> -1\n"
                "ended\n");
}

// A save through a sibling gives the file the mode it had; a file made by the
// save gets the mode of a new file.
TEST_F(CacheSaveScopeTest, ReplacedFileKeepsItsMode) {
    namespace fs = std::filesystem;
    const fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write;
    const mode_t mask = umask(0);
    umask(mask);
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "later" : "at once");
        m_dir.WriteFile("share/station/emp.dat", "old");
        fs::permissions(Station("emp.dat"), kPrivate);
        fs::remove(Station("fresh.dat"));
        {
            CCacheSaveScope scope;
            if (later) {
                SaveCacheFileLater("emp.dat", "new", 3);
                SaveCacheFileLater("fresh.dat", "new", 3);
            } else {
                EXPECT_EQ(SaveCacheFile("emp.dat", "new", 3), 1);
                EXPECT_EQ(SaveCacheFile("fresh.dat", "new", 3), 1);
            }
        }
        EXPECT_EQ(Read("emp.dat"), "new");
        EXPECT_EQ(fs::status(Station("emp.dat")).permissions(), kPrivate);
        EXPECT_EQ(static_cast<mode_t>(fs::status(Station("fresh.dat")).permissions()),
                  static_cast<mode_t>(0666 & ~mask));
    }
}

} // namespace
