// Pictures written while a secret entry is open: the entry's area is covered
// in the file, exactly that area and within the screen, while the display
// keeps its picture; an area opened inside another gives the outer one back
// when it ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/SecretEntryArea.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Png.h"
#include "support/TempDir.h"

namespace {

constexpr uint16_t kCover = 0x8410;

class SecretEntryAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatUseHeadless();
        ASSERT_EQ(PlatOpenDisplay(0, kDisplayFullScreen), 1);
        auto* memory = static_cast<uint16_t*>(PlatBeginDraw());
        ASSERT_NE(memory, nullptr);
        // Pixels of many values, all below the cover's.
        for (int32_t i = 0; i < kDisplayWidth * kDisplayHeight; ++i)
            memory[i] = static_cast<uint16_t>(i % 0x8000);
        m_painted.assign(memory, memory + kDisplayWidth * kDisplayHeight);
    }
    void TearDown() override { PlatCloseDisplay(); }

    // The picture written now: which pixels were covered, and that the rest
    // are as painted.
    std::vector<bool> Covered() {
        const std::string path = m_dir.Join("shot.png");
        EXPECT_EQ(PlatWriteScreenshot(path), 1);
        std::vector<uint16_t> pixels;
        int32_t w = 0;
        int32_t h = 0;
        EXPECT_EQ(PlatReadPng565(path, &pixels, &w, &h), 1);
        std::vector<bool> covered(m_painted.size(), false);
        for (size_t i = 0; i < pixels.size() && i < m_painted.size(); ++i) {
            covered[i] = pixels[i] == kCover;
            if (!covered[i]) {
                EXPECT_EQ(pixels[i], m_painted[i]) << i;
            }
        }
        return covered;
    }
    static std::vector<bool> Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        std::vector<bool> box(static_cast<size_t>(kDisplayWidth) * kDisplayHeight, false);
        for (int32_t y = y1; y <= y2; ++y)
            for (int32_t x = x1; x <= x2; ++x)
                box[static_cast<size_t>(y) * kDisplayWidth + x] = true;
        return box;
    }

    CTempDir m_dir;
    std::vector<uint16_t> m_painted;
};

TEST_F(SecretEntryAreaTest, OnlyTheOpenAreaIsCoveredInTheFile) {
    EXPECT_EQ(Covered(), Box(0, 0, -1, -1));
    {
        CSecretEntryArea keypad(8, 66, 231, 91);
        EXPECT_EQ(Covered(), Box(8, 66, 231, 91));
        // The display itself still shows what was drawn.
        const auto* memory = static_cast<const uint16_t*>(PlatBeginDraw());
        EXPECT_EQ(std::vector<uint16_t>(memory, memory + m_painted.size()), m_painted);
        {
            // Reaching past the screen's edges covers up to them.
            CSecretEntryArea inner(-5, 300, 500, 400);
            EXPECT_EQ(Covered(), Box(0, 300, kDisplayWidth - 1, kDisplayHeight - 1));
        }
        EXPECT_EQ(Covered(), Box(8, 66, 231, 91));
    }
    EXPECT_EQ(Covered(), Box(0, 0, -1, -1));
}

} // namespace
