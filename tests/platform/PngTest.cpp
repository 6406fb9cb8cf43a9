/*
 * Checks the PNG reader and writer of 16-bit 565 pictures through real files in /tmp: a picture is
 * written, read back and compared, the channel expansion is compared with fixed values, and
 * failing calls must return 0.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/Png.h"

namespace {

// The 65536 pixels of a 256 x 256 picture hold each 16-bit value once, the index being the value:
// 0x1234 is element 18 * 256 + 52.
TEST(Png, EveryRgb565ValueRoundTripsExactly) {
    std::vector<uint16_t> pixels(256 * 256);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint16_t>(i);
    std::string path = "/tmp/quorin-png-" + std::to_string(getpid()) + ".png";
    ASSERT_EQ(PlatWritePng565(path, pixels.data(), 256, 256), 1);
    std::vector<uint16_t> back;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(PlatReadPng565(path, &back, &width, &height), 1);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);
    EXPECT_EQ(back, pixels);
    unlink(path.c_str());
}

// The top bits of a channel refill its low bits. For 0x8410, red is 16, giving 16 * 8 + 16 / 4 =
// 132, and green is 32, giving 32 * 4 + 32 / 16 = 130. Packing must undo this exactly.
TEST(Png, ChannelsExpandByBitReplication) {
    struct Case {
        uint16_t pixel;
        uint8_t r, g, b;
    } cases[] = {{0xFFFF, 255, 255, 255}, {0x0000, 0, 0, 0},   {0xF800, 255, 0, 0},
                 {0x07E0, 0, 255, 0},     {0x001F, 0, 0, 255}, {0x8410, 132, 130, 132}};
    for (const Case& c : cases) {
        uint8_t r, g, b;
        PlatExpand565(c.pixel, &r, &g, &b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(PlatPack565(r, g, b), c.pixel);
    }
}

TEST(Png, FailuresAreReported) {
    uint16_t pixel = 0;
    std::vector<uint16_t> back;
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_EQ(PlatWritePng565("/nonexistent-folder/x.png", &pixel, 1, 1), 0);
    // A width of 0 is refused although the folder can be written to.
    EXPECT_EQ(PlatWritePng565("/tmp/never.png", &pixel, 0, 1), 0);
    EXPECT_EQ(PlatReadPng565("/nonexistent-folder/x.png", &back, &width, &height), 0);
    std::string path = "/tmp/quorin-notpng-" + std::to_string(getpid()) + ".png";
    // This file exists and opens, so the failure has to come from its content.
    FILE* f = fopen(path.c_str(), "wb");
    fputs("not a picture", f);
    fclose(f);
    EXPECT_EQ(PlatReadPng565(path, &back, &width, &height), 0);
    unlink(path.c_str());
}

} // namespace
