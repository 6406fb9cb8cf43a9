// The launcher's parts in-process: its settings, the share's connect loop on
// the virtual clock, the messages of each failure, and the copy rule.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/LauncherSettings.h"
#include "launcher/LocalCopy.h"
#include "launcher/ShareConnection.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "support/TempDir.h"

namespace {

// The sleep watcher is a plain function with no fixture to write to, so what it records and what
// it acts on live in globals. SetUp clears them because they outlast each test.
std::vector<uint32_t> g_sleeps;
std::string g_shareToMake;
// Counts only while g_shareToMake is set, which is why SetUp need not reset it.
size_t g_makeAfterSleeps = 0;

// The sleep is recorded before the count is compared. With g_makeAfterSleeps at 2 the folder
// appears during the second wait, so the third try is the first to find it.
void RecordSleep(uint32_t milliseconds) {
    g_sleeps.push_back(milliseconds);
    if (!g_shareToMake.empty() && g_sleeps.size() == g_makeAfterSleeps)
        mkdir(g_shareToMake.c_str(), 0755);
}

class ShareConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatUseHeadless();
        PlatStartClock();
        g_sleeps.clear();
        g_shareToMake.clear();
        PlatSetSleepWatcher(RecordSleep);
    }
    // The watcher is removed so that waits in later tests are not recorded or acted on.
    void TearDown() override { PlatSetSleepWatcher(nullptr); }
    CTempDir m_dir;
};

// Sets access and modification time to a whole second, so that times can be compared exactly. The
// ASSERT leaves only this helper; the calling test runs on with the failure recorded.
void SetTime(const std::string& path, time_t seconds) {
    struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0) << path;
}

// Gives -1 for a file that cannot be examined, which no time set in these tests equals.
int64_t TimeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_mtime) : -1;
}

} // namespace

TEST_F(ShareConnectionTest, ShareReachedOnTheThirdTryAfterTwoOneSecondWaits) {
    g_shareToMake = m_dir.Join("share");
    g_makeAfterSleeps = 2;
    const int64_t before = PlatGetUtcMillis();
    EXPECT_EQ(ConnectShare(g_shareToMake), 0);
    EXPECT_EQ(g_sleeps, (std::vector<uint32_t>{1000, 1000}));
    // The clock moves by the two waits alone: 2 x 1000 ms, with nothing added for the three tries.
    EXPECT_EQ(PlatGetUtcMillis() - before, 2000);
}

TEST_F(ShareConnectionTest, SixtyFailuresEachWaitASecondThenGiveTheLastError) {
    EXPECT_EQ(ConnectShare(m_dir.Join("missing")), ENOENT);
    // The parentheses matter: they make 60 elements of 1000, where braces would make the two
    // elements 60 and 1000. Sixty waits for sixty tries mean that the last failure is waited after
    // too.
    EXPECT_EQ(g_sleeps, std::vector<uint32_t>(60, 1000));
    ASSERT_TRUE(m_dir.WriteFile("plain", "not a folder"));
    // The second call would otherwise add its waits to the first call's and reach 120.
    g_sleeps.clear();
    // The path exists but is a file, so the error differs from that of a missing path and shows
    // that the real reason is handed back.
    EXPECT_EQ(ConnectShare(m_dir.Join("plain")), ENOTDIR);
    EXPECT_EQ(g_sleeps.size(), 60u);
}

TEST(ShareErrorMessages, EachReasonHasTheNetworksMessage) {
    const struct {
        int32_t error;
        const char* message;
        const char* shot;
    } cases[] = {
        {ENOENT, "ERROR: The server could not be found", "not_found"},
        {ENOTDIR, "ERROR: The server could not be found", "not_found"},
        {EACCES, "ERROR: Server access is denied", "access_denied"},
        {EPERM, "ERROR: Server access is denied", "access_denied"},
        {EBUSY, "ERROR: The network is busy", "busy"},
        {ENETDOWN, "ERROR: No network is present", "no_network"},
        {ENETUNREACH, "ERROR: No network is present", "no_network"},
        {EIO, "ERROR: Network error #5", "network_error"},
        {ELOOP, "ERROR: Network error #40", "network_error"},
    };
    // Errors without a text of their own show their number, 5 for EIO and 40 for ELOOP on Linux,
    // yet share one shot name whatever the number.
    for (const auto& c : cases) {
        EXPECT_EQ(ShareErrorMessage(c.error), c.message) << c.error;
        EXPECT_EQ(ShareErrorShotName(c.error), c.shot) << c.error;
    }
}

TEST(LauncherSettings, DefaultsAndTheInstallersValues) {
    CTempDir dir;
    // HOME has to be set before the load, since the default local folder is built from it. It
    // stays changed for the rest of the process.
    setenv("HOME", dir.Path().c_str(), 1);
    // A missing settings file is no error: it yields the defaults, with an empty share.
    LauncherSettings none = LoadLauncherSettings(dir.Join("missing.ini"));
    EXPECT_EQ(none.share, "");
    EXPECT_EQ(none.localFolder, dir.Join("QuorinWS"));
    EXPECT_EQ(none.program, "QuorinBO.exe");
    EXPECT_EQ(none.arguments, (std::vector<std::string>{"-WS", dir.Join("QuorinWS")}));

    // 130 characters are more than a share may have; the load below keeps the first 111.
    const std::string longShare(130, 's');
    ASSERT_TRUE(dir.WriteFile("settings.ini", "Share=" + longShare +
                                                  "\nFolder=\\BackOffice\nLocalFolder=/opt/qws\n"
                                                  "Program=bo\nArguments= -WS  /opt/qws -x\n"
                                                  "[Other]\nShare=ignored\n"));
    // Share keeps its first value, so the one under [Other] has no effect. Arguments are split at
    // runs of spaces, the leading one dropped, and replace the default pair instead of adding to
    // it.
    LauncherSettings set = LoadLauncherSettings(dir.Join("settings.ini"));
    EXPECT_EQ(set.share, std::string(111, 's'));
    EXPECT_EQ(set.folder, "\\BackOffice");
    EXPECT_EQ(set.localFolder, "/opt/qws");
    EXPECT_EQ(set.program, "bo");
    EXPECT_EQ(set.arguments, (std::vector<std::string>{"-WS", "/opt/qws", "-x"}));
}

// All three server files carry the same fixed time, so a test decides whether a copy is due by the
// time it gives the local file.
class LocalCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.WriteFile("share/quorinbo.chm", "help"));
        ASSERT_TRUE(m_dir.WriteFile("share/quorinbo1.chm", "help one"));
        ASSERT_TRUE(m_dir.WriteFile("share/QuorinBO.exe", "program v2"));
        chmod(Source("QuorinBO.exe").c_str(), 0755);
        for (const char* name : {"quorinbo.chm", "quorinbo1.chm", "QuorinBO.exe"})
            SetTime(Source(name), 1700000000);
    }
    std::string Source(const std::string& name) const { return m_dir.Join("share/" + name); }
    std::string Local(const std::string& name) const { return m_dir.Join("local/" + name); }
    CTempDir m_dir;
};

TEST_F(LocalCopyTest, NoLocalFolderMakesItAndCopiesAllThreeWithTheirTimes) {
    RefreshLocalCopy(m_dir.Join("share"), m_dir.Join("local"), "QuorinBO.exe");
    EXPECT_EQ(m_dir.ReadFile("local/quorinbo.chm"), "help");
    EXPECT_EQ(m_dir.ReadFile("local/quorinbo1.chm"), "help one");
    EXPECT_EQ(m_dir.ReadFile("local/QuorinBO.exe"), "program v2");
    // The copy takes over the server file's time. That is what makes the next refresh find equal
    // times and copy nothing.
    EXPECT_EQ(TimeOf(Local("QuorinBO.exe")), 1700000000);
    struct stat info {};
    ASSERT_EQ(stat(Local("QuorinBO.exe").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST_F(LocalCopyTest, EqualTimesCopyNothingWhateverTheContents) {
    ASSERT_TRUE(m_dir.WriteFile("local/QuorinBO.exe", "program v1, longer"));
    SetTime(Local("QuorinBO.exe"), 1700000000);
    // The local file differs in text and in length, so neither can be part of the decision.
    EXPECT_FALSE(NeedsLocalCopy(Source("QuorinBO.exe"), Local("QuorinBO.exe")));
    RefreshLocalCopy(m_dir.Join("share"), m_dir.Join("local"), "QuorinBO.exe");
    EXPECT_EQ(m_dir.ReadFile("local/QuorinBO.exe"), "program v1, longer");
}

TEST_F(LocalCopyTest, ANewerServerFileReplacesTheLocalOneKeepingItsMode) {
    ASSERT_TRUE(m_dir.WriteFile("local/QuorinBO.exe", "program v1"));
    chmod(Local("QuorinBO.exe").c_str(), 0700);
    // Writing gives the file the current time, so the older one is set afterwards: 1600000000
    // against the server's 1700000000.
    SetTime(Local("QuorinBO.exe"), 1600000000);
    RefreshLocalCopy(m_dir.Join("share"), m_dir.Join("local"), "QuorinBO.exe");
    EXPECT_EQ(m_dir.ReadFile("local/QuorinBO.exe"), "program v2");
    struct stat info {};
    ASSERT_EQ(stat(Local("QuorinBO.exe").c_str(), &info), 0);
    // A replaced file keeps its own 0700 instead of taking the server's 0755; only a newly made
    // copy gets the server file's mode.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(LocalCopyTest, AnUnreadableServerFileLeavesTheOldCopyWhole) {
    ASSERT_TRUE(m_dir.WriteFile("local/QuorinBO.exe", "program v1"));
    ASSERT_EQ(unlink(Source("QuorinBO.exe").c_str()), 0);
    // A server file that cannot be examined still counts as needing a copy. The refresh then
    // tries, fails, and has to leave the old program as it was.
    EXPECT_TRUE(NeedsLocalCopy(Source("QuorinBO.exe"), Local("QuorinBO.exe")));
    RefreshLocalCopy(m_dir.Join("share"), m_dir.Join("local"), "QuorinBO.exe");
    EXPECT_EQ(m_dir.ReadFile("local/QuorinBO.exe"), "program v1");
    // Nothing half-copied is left beside it.
    ASSERT_TRUE(m_dir.MakeFolder("local"));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Join("local"))) {
        (void)entry;
        ++entries;
    }
    // The old program and the two help files, which are copied although the program's copy fails.
    // A leftover partial file would make it four.
    EXPECT_EQ(entries, 3);
}
