// Cache files read and written in a batch: each file is opened once and held
// until the batch ends, and every access through the cache helpers meanwhile
// uses that hold instead of waiting for it. Whole-file saves close the
// replaced file on a worker thread.
#include "base/DataFiles.h"

#include "StationShareTest.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

class CacheFileBatchTest : public StationShareTest {
protected:
    std::string Load(const char* name, uint32_t size, int64_t offset, int32_t* read = nullptr) {
        std::string bytes(size, '?');
        const int32_t n = LoadCacheFile(name, bytes.data(), size, offset);
        if (read != nullptr)
            *read = n;
        return bytes;
    }
    // Whether another open of the file gets in now (one attempt).
    bool OthersMayOpen(const char* name) {
        const int32_t file = OpenDataFile(name, 0, 0, 0, 1, 0, 1, 0);
        CloseDataFile(file);
        return file != kNoFile;
    }
    static size_t OpenDescriptors() {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator("/proc/self/fd"))
            ++n;
        return n;
    }
};

TEST_F(CacheFileBatchTest, SectionsSizesAndSavesShareOneHold) {
    std::string content;
    for (int i = 0; i < 100; ++i)
        content.push_back(static_cast<char>('A' + i % 26));
    m_dir.WriteFile("share/station/divers.dat", content);
    const uint32_t before = PlatGetTickCount();
    {
        CCacheFileBatch batch;
        // Sections in any order, one past the end and one beyond it.
        EXPECT_EQ(Load("divers.dat", 10, 60), content.substr(60, 10));
        EXPECT_EQ(Load("divers.dat", 10, 0), content.substr(0, 10));
        int32_t read = -1;
        EXPECT_EQ(Load("divers.dat", 10, 95, &read), content.substr(95) + std::string(5, '\0'));
        EXPECT_EQ(read, 5);
        EXPECT_EQ(Load("divers.dat", 4, 200, &read), std::string(4, '\0'));
        EXPECT_EQ(read, 0);
        // Another spelling is the same file, not a second open.
        EXPECT_EQ(GetCacheFileSize("DIVERS.DAT"), 100);
        EXPECT_FALSE(OthersMayOpen("divers.dat")) << "held for the whole batch";

        // A section save through the reading hold grows the file first.
        ASSERT_EQ(SaveCacheSection("divers.dat", 150, "wxyz", 4, 200), 1);
        EXPECT_EQ(GetCacheFileSize("divers.dat"), 200);
        EXPECT_EQ(Load("divers.dat", 4, 150), "wxyz");
        EXPECT_EQ(Load("divers.dat", 3, 120), std::string(3, '\0'));
        EXPECT_EQ(Load("divers.dat", 3, 0), "ABC");

        // A missing file is noted once, then created by a section save.
        EXPECT_EQ(GetCacheFileSize("none.dat"), -1);
        EXPECT_EQ(Load("none.dat", 3, 0, &read), std::string(3, '\0'));
        EXPECT_EQ(read, 0);
        ASSERT_EQ(SaveCacheSection("none.dat", 2, "q", 1, 8), 1);
        EXPECT_EQ(GetCacheFileSize("none.dat"), 8);
        EXPECT_EQ(Load("none.dat", 4, 0), std::string("\0\0q\0", 4));

        // A whole-file save replaces the held file; later loads read the new
        // one.
        ASSERT_EQ(SaveCacheFile("divers.dat", "0123456789", 10), 1);
        EXPECT_EQ(GetCacheFileSize("divers.dat"), 10);
        EXPECT_EQ(Load("divers.dat", 4, 6), "6789");
        {
            CCacheFileBatch inner;
            EXPECT_EQ(Load("none.dat", 1, 2), "q");
        }
        EXPECT_FALSE(OthersMayOpen("none.dat")) << "an inner batch leaves the outer's holds";
    }
    EXPECT_EQ(PlatGetTickCount(), before + 200u)
        << "only the two refused outside opens waited, one retry pause each";
    EXPECT_TRUE(OthersMayOpen("divers.dat"));
    EXPECT_TRUE(OthersMayOpen("none.dat"));
    EXPECT_EQ(m_dir.ReadFile("share/station/divers.dat"), "0123456789");
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() + "/share/station/divers.dat.new"));
    EXPECT_EQ(std::filesystem::file_size(m_dir.Path() + "/share/station/none.dat"), 8u);
}

TEST_F(CacheFileBatchTest, SizesWithoutABatchOpenTheFileEachTime) {
    EXPECT_EQ(GetCacheFileSize("setup.dat"), -1);
    m_dir.WriteFile("share/station/setup.dat", std::string(17, 'x'));
    EXPECT_EQ(GetCacheFileSize("setup.dat"), 17);
    EXPECT_TRUE(OthersMayOpen("setup.dat"));
}

// A stale sibling of an earlier stop is no obstacle, and the replaced files
// are all closed again, more of them than the worker queues at a time.
TEST_F(CacheFileBatchTest, ReplacedFilesAreClosedBehindTheSaves) {
    m_dir.WriteFile("share/station/table.dat.new", std::string(500, 's'));
    ASSERT_EQ(SaveCacheFile("table.dat", "first", 5), 1);
    EXPECT_EQ(m_dir.ReadFile("share/station/table.dat"), "first");

    const size_t open = OpenDescriptors();
    std::string last;
    for (int i = 0; i < 150; ++i) {
        last = "save " + std::to_string(i);
        ASSERT_EQ(SaveCacheFile("table.dat", last.data(), static_cast<uint32_t>(last.size())), 1);
        // The new file is free at once: only the replaced one waits.
        ASSERT_TRUE(OthersMayOpen("table.dat")) << i;
    }
    EXPECT_EQ(m_dir.ReadFile("share/station/table.dat"), last);
    size_t now = OpenDescriptors();
    for (int i = 0; i < 200 && now > open; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        now = OpenDescriptors();
    }
    EXPECT_LE(now, open) << "every replaced file was closed";
}

// Long runs of zeros at the end of a save are left to the file's growth: the
// file still reads back byte for byte at its size, even over a longer sibling
// that an earlier stop left behind.
TEST_F(CacheFileBatchTest, TrailingZerosReadBackAtTheFileSize) {
    const std::string folder = m_dir.Path() + "/share/station/";
    m_dir.WriteFile("share/station/keys.dat.new", std::string(50000, 'x'));
    const std::string bytes = "abc" + std::string(10000, '\0') + "d" + std::string(20000, '\0');
    const std::string empty(9000, '\0');
    const std::string shortTail = "e" + std::string(100, '\0');
    for (const std::string* content : std::vector<const std::string*>{&bytes, &empty, &shortTail}) {
        ASSERT_EQ(
            SaveCacheFile("keys.dat", content->data(), static_cast<uint32_t>(content->size())), 1);
        EXPECT_EQ(std::filesystem::file_size(folder + "keys.dat"), content->size());
        EXPECT_EQ(m_dir.ReadFile("share/station/keys.dat"), *content);
        EXPECT_EQ(Load("keys.dat", static_cast<uint32_t>(content->size()), 0), *content);
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "keys.dat.new"));
}

} // namespace
