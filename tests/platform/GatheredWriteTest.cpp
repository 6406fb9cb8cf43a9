/*
 * Checks that one gathered write puts several memory pieces into a file back to back and returns
 * the total byte count, or -1 when the call is refused. Each test writes through the descriptor of
 * its own temporary file and reads the whole file back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace {

class GatheredWrite : public ::testing::Test {
protected:
    void SetUp() override {
        // mkstemp writes the chosen name over the X's, so this has to be a writable array, and the
        // path is copied only after the call.
        char pattern[] = "/tmp/quorin-gathered-XXXXXX";
        m_fd = mkstemp(pattern);
        ASSERT_GE(m_fd, 0);
        m_path = pattern;
    }
    void TearDown() override {
        close(m_fd);
        unlink(m_path.c_str());
    }
    std::string Contents() const {
        // Seeking to the end gives the size; pread then reads from offset 0 whatever the file
        // position is.
        std::string out(static_cast<size_t>(lseek(m_fd, 0, SEEK_END)), '\0');
        EXPECT_EQ(pread(m_fd, out.data(), out.size(), 0), static_cast<ssize_t>(out.size()));
        return out;
    }
    int m_fd = -1;
    std::string m_path;
};

TEST_F(GatheredWrite, PiecesFollowOneAnotherAndEmptyOnesAreSkipped) {
    const std::string big(300000, 'b');
    const PlatWritePiece pieces[] = {{"head", 4},
                                     {nullptr, 0},
                                     {big.data(), static_cast<uint32_t>(big.size())},
                                     {"", 0},
                                     {"tail", 4}};
    // 4 + 300000 + 4 = 300008; the two empty pieces add nothing.
    EXPECT_EQ(PlatWriteFileGathered(m_fd, pieces, 5), 300008);
    EXPECT_EQ(Contents(), "head" + big + "tail");
}

TEST_F(GatheredWrite, NothingToWriteAndRefusedCalls) {
    const PlatWritePiece empty[] = {{nullptr, 0}};
    EXPECT_EQ(PlatWriteFileGathered(m_fd, empty, 1), 0);
    EXPECT_EQ(PlatWriteFileGathered(m_fd, nullptr, 0), 0);
    // More pieces than one call takes are refused before anything is written.
    std::vector<PlatWritePiece> many(65, PlatWritePiece{"x", 1});
    EXPECT_EQ(PlatWriteFileGathered(m_fd, many.data(), 65), -1);
    EXPECT_EQ(PlatWriteFileGathered(m_fd, many.data(), 64), 64);
    // Exactly 64 bytes: the refused call with 65 pieces left none behind.
    EXPECT_EQ(Contents(), std::string(64, 'x'));
    const PlatWritePiece one[] = {{"x", 1}};
    EXPECT_EQ(PlatWriteFileGathered(-1, one, 1), -1);
}

} // namespace
