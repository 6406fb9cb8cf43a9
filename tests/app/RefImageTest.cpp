/*
 * Checks the reference-image comparison itself, on a plain 240 by 320 frame and in a temporary
 * tree chosen through environment variables. The tests that need a reference first record one from
 * the frame, then alter the frame or its stated size and expect a failure.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Png.h"
#include "support/RefImage.h"

namespace {

// Points the comparison at a source and an output tree of the test's own.
class RefImageCompare : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's trees.
        m_root = "/tmp/quorin-refimg-" + std::to_string(getpid());
        setenv("QUORIN_SOURCE_DIR", (m_root + "/src").c_str(), 1);
        setenv("QUORIN_TEST_OUTPUT", (m_root + "/out").c_str(), 1);
        // An inherited update switch would record the frame instead of reporting a missing
        // reference.
        unsetenv("UPDATE_REF_IMAGES");
        m_frame.assign(240 * 320, 0x1234);
    }
    void TearDown() override {
        unsetenv("QUORIN_SOURCE_DIR");
        unsetenv("QUORIN_TEST_OUTPUT");
        unsetenv("UPDATE_REF_IMAGES");
        // Tests in one process share this path, so a reference left behind would reach the next
        // test.
        std::string remove = "rm -rf '" + m_root + "'";
        EXPECT_EQ(std::system(remove.c_str()), 0);
    }
    void Update() {
        setenv("UPDATE_REF_IMAGES", "1", 1);
        ASSERT_TRUE(MatchesRefImage(m_frame.data(), 240, 320, "unit", "frame"));
        // Left set, it would make the comparisons that follow record again.
        unsetenv("UPDATE_REF_IMAGES");
    }
    std::string m_root;
    std::vector<uint16_t> m_frame;
};

TEST_F(RefImageCompare, MissingReferenceFails) {
    ::testing::AssertionResult result = MatchesRefImage(m_frame.data(), 240, 320, "unit", "frame");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("missing"), std::string::npos);
}

TEST_F(RefImageCompare, FirstDifferingPixelIsNamedAndTheFrameWritten) {
    Update();
    EXPECT_TRUE(MatchesRefImage(m_frame.data(), 240, 320, "unit", "frame"));
    // Index 7 * 240 + 5 is x 5, y 7; the second change lies further down, at (200, 300), so the
    // message must name this one.
    m_frame[7 * 240 + 5] = 0xF800;
    m_frame[300 * 240 + 200] = 0x07E0;
    ::testing::AssertionResult result = MatchesRefImage(m_frame.data(), 240, 320, "unit", "frame");
    ASSERT_FALSE(result);
    std::string message = result.message();
    EXPECT_NE(message.find("(5, 7)"), std::string::npos) << message;
    EXPECT_NE(message.find("expected 0x1234, actual 0xF800"), std::string::npos) << message;
    std::vector<uint16_t> written;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(PlatReadPng565(m_root + "/out/unit/frame_err.png", &written, &width, &height), 1);
    EXPECT_EQ(written, m_frame);
}

TEST_F(RefImageCompare, SizeMismatchFails) {
    Update();
    // Swapped sides give the same 76800 pixels, so only the dimensions can tell the images apart.
    EXPECT_FALSE(MatchesRefImage(m_frame.data(), 320, 240, "unit", "frame"));
}

} // namespace
