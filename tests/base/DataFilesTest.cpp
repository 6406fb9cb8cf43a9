/*
 * Runs the data-file, cache-file and scramble functions on real files in a temporary folder tree
 * and compares results, file contents and waiting times. The fixture points the process-wide
 * folder settings at that tree and switches to the headless platform, whose virtual clock lets
 * retry waits pass without real time. Most tests write a file through the temporary folder, open
 * it by a name in another case, act through the handle and then check the bytes on disk. Paths
 * that end the process run as death tests in a child, and one test forks a second process to check
 * locking. Folders, message hook and scramble offset outlive a test, so whoever changes them puts
 * them back.
 */
#include "base/DataFiles.h"

#include "base/MessageHook.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Each byte becomes one UTF-16 unit without any decoding, so the text has to be plain ASCII; the
// temporary folder's path is what passes through here.
std::u16string Widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// A share folder laid out as on a server: the station folder and the common
// folder, stored in other cases than the registry values name them.
class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In this style the death-test child starts the test program again and repeats the test
        // from SetUp up to the EXPECT_EXIT statement. Files and handles made before that statement
        // therefore exist in the child too, made by the child itself.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        PlatUseHeadless();
        m_dir.MakeFolder("quorin/POSTE1");
        SetFolders(u"\\Quorin", Widen(m_dir.Path()).c_str(), u"\\Poste1");
    }
    // The folders and the message hook belong to the process, not to the fixture. Left set, they
    // would point the next test at a deleted folder or send its messages to a foreign hook.
    void TearDown() override {
        SetFolders(u"", u"", u"");
        SetShowMessageHook(nullptr);
    }
    // Fixes the two last arguments: quiet, so that a refused open gives kNoFile instead of ending
    // the program, and the station folder instead of the common one. Append stays off, so the
    // position starts at 0. With seconds at 0 a refused open still makes one retry pause of 100
    // ms.
    int32_t OpenQuiet(const char* name, int32_t exclusive, int32_t readOnly, int32_t seconds = 0) {
        return OpenDataFile(name, exclusive, 0, 0, readOnly, seconds, 1, 0);
    }
    // The string is cut to the count really read, so asking for 10 bytes of a 3-byte file gives 3
    // characters. An error (-1) and the end of the file (0) both give an empty string.
    std::string Read(int32_t handle, uint32_t count) {
        std::string bytes(count, 0);
        int32_t n = ReadDataFile(handle, bytes.data(), count);
        bytes.resize(n > 0 ? n : 0);
        return bytes;
    }
    CTempDir m_dir;
};

TEST(FoldersTest, JoinTheRegistryValues) {
    struct Case {
        // The common folder is disk + path and the data folder adds the directory, each closed by
        // one backslash. The backslash is added only to a non-empty result: in the last row the
        // directory alone gives "st\" while the common folder stays empty.
        const char16_t *path, *disk, *directory, *data, *common, *shareDisk;
    } cases[] = {
        {u"\\Quorin", u"\\\\srv\\share", u"\\Poste1", u"\\\\srv\\share\\Quorin\\Poste1\\",
         u"\\\\srv\\share\\Quorin\\", u"\\\\srv\\share"},
        {u"", u"/mnt/q", u"", u"/mnt/q\\", u"/mnt/q\\", u"/mnt/q"},
        {u"", u"", u"", u"", u"", u""},
        {u"", u"", u"st", u"st\\", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetFolders(c.path, c.disk, c.directory), 1);
        EXPECT_EQ(g_dataFolder, c.data);
        EXPECT_EQ(g_commonFolder, c.common);
        EXPECT_EQ(g_shareDisk, c.shareDisk);
    }
}

TEST_F(DataFilesTest, NamesResolveThroughBackslashesAndAnyCase) {
    m_dir.WriteFile("quorin/POSTE1/Setup.DAT", "abc");
    m_dir.WriteFile("quorin/icons/Logo.BMP", "BM");
    int32_t setup = OpenQuiet("setup.dat", 0, 1);
    ASSERT_NE(setup, kNoFile);
    EXPECT_EQ(Read(setup, 10), "abc");
    CloseDataFile(setup);
    // The last argument starts the search in the common folder, here quorin, so the name may lead
    // through a subfolder. Both parts, ICONS and logo.bmp, differ in case from what is on disk.
    int32_t logo = OpenDataFile("ICONS\\logo.bmp", 0, 0, 0, 1, 0, 1, 1);
    ASSERT_NE(logo, kNoFile);
    EXPECT_EQ(Read(logo, 2), "BM");
    CloseDataFile(logo);

    // A wildcard is matched without regard to case, as the folder in front of it is. With common
    // set, poste1\setup.dat reaches the station folder from above, and a folder that does not
    // exist counts as no match, not as an error.
    struct Case {
        const char* name;
        int32_t common, exists;
    } cases[] = {
        {"SETUP.DAT", 0, 1},    {"*.dat", 0, 1},        {"setu?.dat", 0, 1},
        {"*.xyz", 0, 0},        {"nothing.dat", 0, 0},  {"icons\\*.bmp", 1, 1},
        {"Icons\\L*", 1, 1},    {"icons\\*.dat", 1, 0}, {"poste1\\setup.dat", 1, 1},
        {"missing\\*.*", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataFileExists(c.name, c.common), c.exists) << c.name;
}

TEST_F(DataFilesTest, CreateUsesTheExistingFolderSpelling) {
    int32_t file = CreateDataFile("new.dat", 1, 1, 0, 0, 0, 1, 0);
    ASSERT_NE(file, kNoFile);
    EXPECT_EQ(WriteDataFile(file, "xyz", 3), 3);
    CloseDataFile(file);
    EXPECT_EQ(m_dir.ReadFile("quorin/POSTE1/new.dat"), "xyz");
    // On a file system that tells cases apart, creating by the configured spelling would have made
    // a second tree, Quorin, beside quorin. Other stations' files would then no longer be found in
    // one place.
    EXPECT_FALSE(std::filesystem::exists(m_dir.Join("Quorin")));
    // An existing file is opened as it is.
    file = CreateDataFile("NEW.DAT", 0, 0, 1, 0, 0, 1, 0);
    ASSERT_NE(file, kNoFile);
    // Three bytes show that NEW.DAT led to the new.dat written above and that opening it did not
    // empty it.
    EXPECT_EQ(GetDataFileSize(file), 3);
    CloseDataFile(file);
}

TEST_F(DataFilesTest, PositionAfterOpenAndSeek) {
    m_dir.WriteFile("quorin/POSTE1/a.dat", "abc");
    // The position runs as follows: append starts at 3 and "d" makes "abcd"; the seek to 1 reads
    // "b" and leaves 2; the negative seek keeps 2, so "c" follows; 100 is held to the end at 4,
    // where "e" is written.
    int32_t file = OpenDataFile("a.dat", 0, 0, 1, 0, 0, 1, 0); // append
    ASSERT_NE(file, kNoFile);
    WriteDataFile(file, "d", 1);
    SeekDataFile(file, 1);
    EXPECT_EQ(Read(file, 1), "b");
    SeekDataFile(file, -5); // changes nothing
    EXPECT_EQ(Read(file, 1), "c");
    SeekDataFile(file, 100); // beyond the end: to the end
    WriteDataFile(file, "e", 1);
    CloseDataFile(file);
    EXPECT_EQ(m_dir.ReadFile("quorin/POSTE1/a.dat"), "abcde");

    file = OpenQuiet("a.dat", 0, 1); // no append: at the start
    EXPECT_EQ(Read(file, 2), "ab");
    CloseDataFile(file);
}

TEST_F(DataFilesTest, LengthGrowsWithZerosAndCuts) {
    m_dir.WriteFile("quorin/POSTE1/b.dat", "abc");
    int32_t file = OpenQuiet("b.dat", 1, 0);
    ASSERT_NE(file, kNoFile);
    EXPECT_EQ(SetDataFileLength(file, 250000), 250000);
    EXPECT_EQ(GetDataFileSize(file), 250000);
    WriteDataFile(file, "E", 1); // the position is at the new end
    // Cutting moves the position to the new end as growing does. From "abc" two bytes remain, so
    // "Z" becomes the third byte; a position left at 250001 would have put it far behind a gap.
    EXPECT_EQ(SetDataFileLength(file, 2), 2);
    WriteDataFile(file, "Z", 1);
    CloseDataFile(file);
    std::string bytes = m_dir.ReadFile("quorin/POSTE1/b.dat");
    EXPECT_EQ(bytes, "abZ");

    file = OpenQuiet("b.dat", 1, 0);
    SetDataFileLength(file, 250001);
    CloseDataFile(file);
    bytes = m_dir.ReadFile("quorin/POSTE1/b.dat");
    ASSERT_EQ(bytes.size(), 250001u);
    EXPECT_EQ(bytes.substr(0, 3), "abZ");
    // The search starts behind "abZ"; npos means that every byte the growth added is zero.
    EXPECT_EQ(bytes.find_first_not_of('\0', 3), std::string::npos);

    // A read-only handle can neither grow nor cut the file.
    file = OpenQuiet("b.dat", 0, 1);
    // Both directions are tried because cutting and growing can fail in different ways. The size
    // read afterwards proves that neither attempt changed the file.
    EXPECT_EQ(SetDataFileLength(file, 5), -1);
    EXPECT_EQ(SetDataFileLength(file, 300000), -1);
    EXPECT_EQ(GetDataFileSize(file), 250001);
    CloseDataFile(file);

    file = OpenDataFileTruncated("b.dat", 1, 0, 0);
    ASSERT_NE(file, kNoFile);
    EXPECT_EQ(GetDataFileSize(file), 0);
    CloseDataFile(file);
}

// A full disk, imitated by a file-size limit (in the death-test child).
void GrowUnderFileSizeLimit() {
    // The limit lies below the 250000 bytes asked for, so the growth is bound to stop before its
    // end.
    struct rlimit limit = {150000, 150000};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The default action of SIGXFSZ kills the process. Ignored, it lets the write fail with an
    // error that SetDataFileLength can report.
    std::signal(SIGXFSZ, SIG_IGN);
    int32_t file = OpenDataFile("c.dat", 1, 0, 0, 0, 0, 1, 0);
    int64_t result = SetDataFileLength(file, 250000);
    // The exit code is the child's only answer: 0 when the short growth was reported as -1. _Exit
    // leaves at once, without destructors or exit handlers.
    std::_Exit(result == -1 ? 0 : 1);
}

TEST_F(DataFilesTest, GrowthThatFallsShortIsReported) {
    m_dir.WriteFile("quorin/POSTE1/c.dat", "");
    EXPECT_EXIT(GrowUnderFileSizeLimit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(DataFilesTest, SizesBeyondFourGigabytes) {
    m_dir.WriteFile("quorin/POSTE1/big.dat", "");
    struct Case {
        uint64_t size;
    } cases[] = {{0xFFFFFFFFull}, {0x100000000ull + 10}, {12}};
    for (const Case& c : cases) {
        std::filesystem::resize_file(m_dir.Join("quorin/POSTE1/big.dat"), c.size);
        int32_t file = OpenQuiet("big.dat", 0, 1);
        EXPECT_EQ(GetDataFileSize(file), static_cast<int64_t>(c.size));
        CloseDataFile(file);
    }
}

TEST_F(DataFilesTest, NoHandleAndNoBuffer) {
    char buffer[4];
    EXPECT_EQ(ReadDataFile(kNoFile, buffer, 4), -1);
    EXPECT_EQ(WriteDataFile(kNoFile, buffer, 4), -1);
    EXPECT_EQ(GetDataFileSize(kNoFile), -1);
    EXPECT_EQ(SetDataFileLength(kNoFile, 5), -1);
    EXPECT_EQ(IsFileHandleValid(kNoFile), 0);
    // Seek and close have no result to compare; the test passes here when both return with no
    // handle given. Other tests lean on this when they close a handle that may be kNoFile.
    SeekDataFile(kNoFile, 0);
    CloseDataFile(kNoFile);
    m_dir.WriteFile("quorin/POSTE1/d.dat", "x");
    int32_t file = OpenQuiet("d.dat", 0, 1);
    EXPECT_EQ(IsFileHandleValid(file), 1);
    EXPECT_EQ(ReadDataFile(file, nullptr, 4), -1);
    EXPECT_EQ(WriteDataFile(file, nullptr, 4), -1);
    // Two failures are kept apart: -1 stands for arguments that cannot be used, 0 for a write that
    // was tried and stored no byte. Code that looks only for -1 would miss the second.
    EXPECT_EQ(WriteDataFile(file, "y", 1), 0); // read-only: the platform refuses
    CloseDataFile(file);
}

TEST_F(DataFilesTest, SharingModesDecideWhoMayOpenMeanwhile) {
    m_dir.WriteFile("quorin/POSTE1/s.dat", "s");
    // The table follows one rule: two opens stand side by side only if neither is exclusive and
    // both read or both write. The order does not matter, so the mixed pairs appear both ways
    // round.
    struct Open {
        int32_t exclusive, readOnly;
    };
    const Open kReader = {0, 1}, kWriter = {0, 0}, kExclusiveReader = {1, 1},
               kExclusiveWriter = {1, 0};
    struct Case {
        Open first, second;
        bool secondOpens;
    } cases[] = {
        {kReader, kReader, true},
        {kReader, kWriter, false}, // the reader lets nobody write
        {kWriter, kReader, false}, // ... nor opens while someone writes
        {kWriter, kWriter, true},
        {kExclusiveReader, kReader, false},
        {kReader, kExclusiveReader, false},
        {kExclusiveWriter, kWriter, false},
        {kWriter, kExclusiveWriter, false},
        {kExclusiveReader, kExclusiveReader, false},
    };
    for (const Case& c : cases) {
        int32_t first = OpenQuiet("s.dat", c.first.exclusive, c.first.readOnly);
        // A handle left over from the case before would make this first open fail, hence the stop
        // here instead of a misleading result for the second.
        ASSERT_NE(first, kNoFile);
        int32_t second = OpenQuiet("s.dat", c.second.exclusive, c.second.readOnly);
        EXPECT_EQ(second != kNoFile, c.secondOpens)
            << "first " << c.first.exclusive << c.first.readOnly << ", second "
            << c.second.exclusive << c.second.readOnly;
        // The second handle is kNoFile in the refused cases, which CloseDataFile accepts. Both
        // must be closed before the next open, or it would test against the wrong holder.
        CloseDataFile(second);
        CloseDataFile(first);
        // Once the first is closed, the second always opens.
        second = OpenQuiet("s.dat", c.second.exclusive, c.second.readOnly);
        EXPECT_NE(second, kNoFile);
        CloseDataFile(second);
    }
}

TEST_F(DataFilesTest, TimeLimitOfARefusedOpen) {
    m_dir.WriteFile("quorin/POSTE1/t.dat", "t");
    // The exclusive holder stays open through the loop, so no attempt can succeed and each one
    // runs to its time limit.
    int32_t holder = OpenQuiet("t.dat", 1, 0);
    ASSERT_NE(holder, kNoFile);
    // The virtual clock moves by the 100 ms sleeps only.
    struct Case {
        int32_t seconds;
        int64_t minMillis, maxMillis;
    } cases[] = {{0, 100, 100}, {2, 1100, 2100}, {-1, 59100, 60100}};
    for (const Case& c : cases) {
        int64_t start = PlatGetUtcMillis();
        EXPECT_EQ(OpenQuiet("t.dat", 0, 1, c.seconds), kNoFile);
        int64_t waited = PlatGetUtcMillis() - start;
        EXPECT_GE(waited, c.minMillis) << c.seconds;
        EXPECT_LE(waited, c.maxMillis) << c.seconds;
        // A remainder would mean that something other than the retry pauses had moved the clock.
        EXPECT_EQ(waited % 100, 0);
    }
    CloseDataFile(holder);
}

TEST_F(DataFilesTest, RetrySucceedsWhenTheHolderClosesWithinTheLimit) {
    // SetUp calls PlatUseHeadless again before the next test of this fixture, so the change needs
    // no undoing here.
    PlatSelectBackend(DisplayBackend::Sdl); // the real clock: the holder is a real thread
    m_dir.WriteFile("quorin/POSTE1/r.dat", "r");
    int32_t holder = OpenQuiet("r.dat", 1, 0);
    ASSERT_NE(holder, kNoFile);
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        CloseDataFile(holder);
    });
    auto start = std::chrono::steady_clock::now();
    // The open is expected to be refused until the other thread closes its handle after about 300
    // ms, well within the 5 seconds. As it is not quiet, running out of time would end the whole
    // test program.
    int32_t file = OpenDataFile("r.dat", 1, 0, 0, 0, 5, 0, 0); // not quiet
    auto waited = std::chrono::steady_clock::now() - start;
    release.join();
    EXPECT_NE(file, kNoFile);
    // The clock starts after the thread does, so the measured wait can be a little under 300 ms;
    // 250 leaves room for that. The upper bound of 3 seconds shows that the open did not sit out
    // its whole limit.
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_LT(waited, std::chrono::seconds(3));
    CloseDataFile(file);
}

TEST_F(DataFilesTest, ExclusiveOpenKeepsOtherProcessesOut) {
    m_dir.WriteFile("quorin/POSTE1/p.dat", "p");
    // Two pipes keep the processes in step: through "opened" the child says whether it holds the
    // file, and through "release" the parent lets it go. No sleep is needed, so the order does not
    // depend on the machine's speed.
    int opened[2], release[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not run on into the test framework, or the remaining tests would run twice;
    // it ends in _Exit. It never closes the file, so the end of the process is what gives it up.
    if (child == 0) {
        int32_t file = OpenQuiet("p.dat", 1, 1);
        char c = file != kNoFile ? 'y' : 'n';
        (void)!write(opened[1], &c, 1);
        (void)!read(release[0], &c, 1);
        std::_Exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(opened[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_EQ(OpenQuiet("p.dat", 0, 1), kNoFile);
    ASSERT_EQ(write(release[1], &c, 1), 1);
    int status = 0;
    // The child has to be gone before the next open. Without the wait that open could come while
    // the child still holds the file.
    waitpid(child, &status, 0);
    int32_t file = OpenQuiet("p.dat", 0, 1);
    EXPECT_NE(file, kNoFile);
    CloseDataFile(file);
    for (int fd : {opened[0], opened[1], release[0], release[1]})
        close(fd);
}

// Writes to stderr because EXPECT_EXIT matches its pattern against the child's stderr. The
// brackets mark where the text begins and ends, and the number makes the time limit handed to the
// hook visible.
int32_t TracingMessage(const char* text, int32_t timeoutSeconds) {
    std::fprintf(stderr, "box<%s> %d\n", text, static_cast<int>(timeoutSeconds));
    return 1;
}

TEST_F(DataFilesTest, FailedOpenShowsTheNameAndEndsTheProgram) {
    // No hook is set here, so the message itself has to reach stderr. Exit code 255 is what tells
    // this planned end from a crash.
    EXPECT_EXIT(OpenDataFile("missing.dat", 0, 0, 0, 1, 0, 0, 0), ::testing::ExitedWithCode(255),
                "ERROR OPENING missing.dat FILE");
    // The hook is set inside the statement, so it takes effect in the child alone. The file is
    // looked for in the common folder, yet the message names it without any folder.
    EXPECT_EXIT(
        {
            SetShowMessageHook(TracingMessage);
            OpenDataFile("gone.dat", 1, 0, 0, 0, 0, 0, 1);
        },
        ::testing::ExitedWithCode(255), "box<ERROR OPENING gone.dat FILE> -1");
    EXPECT_EQ(OpenDataFile("missing.dat", 0, 0, 0, 1, 0, 1, 0), kNoFile); // quiet
}

TEST(ScrambleTest, UndoesItselfAndMatchesTheRule) {
    std::vector<uint8_t> block(563);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7 + 3);
    std::vector<uint8_t> original = block;
    EXPECT_EQ(ScrambleBytes(block.data(), static_cast<int32_t>(block.size())), 1);
    EXPECT_NE(block, original);
    EXPECT_EQ(UnscrambleBytes(block.data(), static_cast<int32_t>(block.size())), 1);
    EXPECT_EQ(block, original);

    // The offset is read, not assumed, so the check holds whatever value is in force. Scrambling
    // zeros lays the key bare: byte i is the low byte of (i + k) squared.
    const uint32_t k = GetScrambleOffset();
    uint8_t zeros[3] = {0, 0, 0};
    ScrambleBytes(zeros, 3);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(zeros[i], static_cast<uint8_t>((i + k) * (i + k)));
    uint8_t kept = 42;
    // A length of 0 is a success that touches nothing, while a null buffer is refused with 0.
    EXPECT_EQ(ScrambleBytes(&kept, 0), 1);
    EXPECT_EQ(kept, 42);
    EXPECT_EQ(ScrambleBytes(nullptr, 5), 0);
    EXPECT_EQ(UnscrambleBytes(nullptr, 5), 0);

    // With offset 1 the first key byte is (0 + 1) squared, so a zero byte turns into 1.
    SetScrambleOffset(1);
    uint8_t one = 0;
    ScrambleBytes(&one, 1);
    EXPECT_EQ(one, 1);
    // The offset is shared by the whole process; a later test would otherwise work with 1.
    SetScrambleOffset(kDefaultScrambleOffset);
}

} // namespace

// The cache files of the reference tables: a station that never downloaded a
// table has no file, and a save never leaves a half-written one behind.
TEST_F(DataFilesTest, CacheFilesMissingShortAndReplaced) {
    const std::string folder = m_dir.Path() + "/quorin/POSTE1/";
    // Filled with 0xAA so that the zeros expected after a load of a missing file can come only
    // from the load itself.
    std::vector<uint8_t> bytes(300, 0xAA);
    EXPECT_EQ(LoadCacheFile("table.dat", bytes.data(), 300, 0), 0);
    EXPECT_EQ(bytes, std::vector<uint8_t>(300, 0));

    std::vector<uint8_t> whole(300);
    for (size_t i = 0; i < whole.size(); ++i)
        whole[i] = static_cast<uint8_t>(i * 7 + 1);
    ASSERT_EQ(SaveCacheFile("table.dat", whole.data(), 300), 1);
    EXPECT_EQ(std::filesystem::file_size(folder + "table.dat"), 300u);
    // The finished file has to be the sole result: a leftover under the .new name would mean that
    // the last step of the save did not happen.
    EXPECT_FALSE(std::filesystem::exists(folder + "table.dat.new"));
    EXPECT_EQ(LoadCacheFile("table.dat", bytes.data(), 300, 0), 300);
    EXPECT_EQ(bytes, whole);

    // A file cut short loads what it holds and zeros for the rest, whatever
    // the buffer held before.
    std::filesystem::resize_file(folder + "table.dat", 100);
    std::fill(bytes.begin(), bytes.end(), 0xAA);
    // The result counts the bytes taken from the file, 100 of the 300 asked for, so a caller can
    // tell a short file from a whole one although the buffer is filled either way.
    EXPECT_EQ(LoadCacheFile("table.dat", bytes.data(), 300, 0), 100);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 100, whole.begin()));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 100, bytes.end()), std::vector<uint8_t>(200, 0));
    // A section beyond the end of the file reads as zeros.
    std::fill(bytes.begin(), bytes.end(), 0xAA);
    // Offset 150 lies behind the 100 bytes left, so the count is 0, and just the 50 bytes asked
    // for are zeroed.
    EXPECT_EQ(LoadCacheFile("table.dat", bytes.data(), 50, 150), 0);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 50), std::vector<uint8_t>(50, 0));
}

// The read for a buffer known to be zero already writes only what the file
// holds: the bytes past it keep what they held (a large table's untouched
// pages stay untouched), at any offset, and a missing file writes nothing.
TEST_F(DataFilesTest, CacheFileReadLeavesWhatTheFileDoesNotHold) {
    std::vector<uint8_t> whole(100);
    for (size_t i = 0; i < whole.size(); ++i)
        whole[i] = static_cast<uint8_t>(i * 5 + 3);
    std::vector<uint8_t> bytes(300, 0xAA);
    EXPECT_EQ(ReadCacheFile("kept.dat", bytes.data(), 300, 0), 0);
    EXPECT_EQ(bytes, std::vector<uint8_t>(300, 0xAA));
    ASSERT_EQ(SaveCacheFile("kept.dat", whole.data(), 100), 1);
    EXPECT_EQ(ReadCacheFile("kept.dat", bytes.data(), 300, 0), 100);
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), bytes.begin()));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 100, bytes.end()),
              std::vector<uint8_t>(200, 0xAA));
    std::fill(bytes.begin(), bytes.end(), 0xAA);
    // From offset 60 the 100-byte file has 40 bytes left. They go to the start of the buffer, not
    // to position 60, and the other 260 bytes keep 0xAA.
    EXPECT_EQ(ReadCacheFile("kept.dat", bytes.data(), 300, 60), 40);
    EXPECT_TRUE(std::equal(whole.begin() + 60, whole.end(), bytes.begin()));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 40, bytes.end()),
              std::vector<uint8_t>(260, 0xAA));
}

TEST_F(DataFilesTest, CacheSectionsGrowTheFileBeforeTheyAreWritten) {
    const std::string folder = m_dir.Path() + "/quorin/POSTE1/";
    const uint8_t section[4] = {1, 2, 3, 4};
    // Missing: created at the whole size with the section in place.
    ASSERT_EQ(SaveCacheSection("sections.dat", 600, section, 4, 1000), 1);
    EXPECT_EQ(std::filesystem::file_size(folder + "sections.dat"), 1000u);
    // Shorter than the whole: grown first, so the section lands at its offset.
    std::filesystem::resize_file(folder + "sections.dat", 10);
    // The arguments are offset, bytes, section size and whole size. The file has 10 bytes here, so
    // it must grow to 1000 before the four bytes go to 500 to 503.
    ASSERT_EQ(SaveCacheSection("sections.dat", 500, section, 4, 1000), 1);
    EXPECT_EQ(std::filesystem::file_size(folder + "sections.dat"), 1000u);
    uint8_t back[4] = {};
    EXPECT_EQ(LoadCacheFile("sections.dat", back, 4, 500), 4);
    EXPECT_EQ(std::memcmp(back, section, 4), 0);
    EXPECT_EQ(LoadCacheFile("sections.dat", back, 4, 600), 4);
    EXPECT_EQ(back[0], 0) << "the cut dropped the first section; growth fills zeros";
}

TEST_F(DataFilesTest, CacheFileLockedElsewhereWaitsThenEndsTheProgram) {
    m_dir.WriteFile("quorin/POSTE1/held.dat", std::string(8, 'x'));
    // The death-test child opens its own holder when it repeats the test, so the refusal there
    // comes from a handle in the same process.
    int32_t holder = OpenQuiet("held.dat", 1, 0);
    ASSERT_NE(holder, kNoFile);
    EXPECT_EXIT(
        {
            SetShowMessageHook(TracingMessage);
            uint8_t buffer[8];
            LoadCacheFile("held.dat", buffer, 8, 0);
        },
        ::testing::ExitedWithCode(255), "box<ERROR OPENING held.dat FILE> -1");
    EXPECT_EXIT(
        {
            SetShowMessageHook(TracingMessage);
            SaveCacheFile("held.dat", "12345678", 8);
        },
        ::testing::ExitedWithCode(255), "box<ERROR OPENING held.dat FILE> -1");
    CloseDataFile(holder);
}

// The cache-file open: a missing file gives no handle without any wait, a
// file held by a reader opens at once for a shared read, and the sharing the
// flags ask for is the one every later open meets.
TEST_F(DataFilesTest, CacheFileOpenTakesTheFlagsSharing) {
    // Taken before the first open and compared again at the end, so the tick count covers the
    // pauses of the whole test.
    const uint32_t before = PlatGetTickCount();
    EXPECT_EQ(OpenCacheFile("missing.dat", 1, 1), kNoFile);
    EXPECT_EQ(OpenCacheFile("missing.dat", 0, 1), kNoFile);
    EXPECT_EQ(PlatGetTickCount(), before) << "a missing file is no reason to retry";

    m_dir.WriteFile("quorin/POSTE1/Shared.DAT", "abcd");
    int32_t reader = OpenQuiet("shared.dat", 0, 1);
    ASSERT_NE(reader, kNoFile);
    int32_t second = OpenCacheFile("SHARED.dat", 0, 1);
    ASSERT_NE(second, kNoFile);
    EXPECT_EQ(Read(second, 4), "abcd");
    EXPECT_EQ(GetDataFileSize(second), 4);
    // Held for a shared read, the file refuses writers meanwhile.
    EXPECT_EQ(OpenQuiet("shared.dat", 0, 0), kNoFile);
    CloseDataFile(second);
    CloseDataFile(reader);

    int32_t exclusive = OpenCacheFile("shared.dat", 1, 0);
    ASSERT_NE(exclusive, kNoFile);
    EXPECT_EQ(OpenQuiet("shared.dat", 0, 1), kNoFile);
    CloseDataFile(exclusive);
    EXPECT_EQ(PlatGetTickCount(), before + 200u)
        << "only the two refused quiet opens waited, one retry pause each";
}

// The length without trailing zeros, with the last non-zero byte on either
// side of the scan's block edges, and a buffer that is all zeros.
TEST(TrailingZeros, LastNonZeroByteAnywhere) {
    const size_t kSize = 1000;
    std::vector<uint8_t> bytes(kSize, 0);
    EXPECT_EQ(LengthWithoutTrailingZeros(bytes.data(), kSize), 0u);
    EXPECT_EQ(LengthWithoutTrailingZeros(bytes.data(), 0), 0u);
    // Measured from the end of the 1000 bytes, 488 is 512 away and 744 is 256 away; the neighbours
    // fall on the other side of those distances. The first and last bytes complete the list.
    for (size_t last : {size_t{0}, size_t{1}, size_t{487}, size_t{488}, size_t{743}, size_t{744},
                        size_t{745}, size_t{998}, size_t{999}}) {
        std::fill(bytes.begin(), bytes.end(), 0);
        bytes[last] = 7;
        // A second non-zero byte far in front must not shorten the result. It also gives the next
        // check its answer: with the size cut to "last", byte 0 is the last non-zero one left, so
        // the length is 1, or 0 for an empty range.
        bytes[0] = 1;
        EXPECT_EQ(LengthWithoutTrailingZeros(bytes.data(), kSize), last + 1) << last;
        // Only the given size is read.
        EXPECT_EQ(LengthWithoutTrailingZeros(bytes.data(), last), last == 0 ? 0u : 1u) << last;
    }
}
