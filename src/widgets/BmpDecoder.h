#pragma once
// Decoding of uncompressed .bmp files (4, 8, 16, 24 and 32 bits per pixel,
// either row order, mirrored rows) into RGB565 pixels. The files of the share
// are outside input: every size, offset and count is checked against the
// bytes actually present, so a damaged file fails to decode instead of
// reading past its end.
#include <cstddef>
#include <cstdint>
#include <memory>

// Files of this size or smaller are never decoded.
constexpr size_t kBmpMinimumFileSize = 100;
// Largest image accepted, in pixels (the pixel array holds one int32 each).
constexpr int64_t kBmpMaximumPixels = int64_t(1) << 24;

struct DecodedBmp {
    int32_t width = 0;
    int32_t height = 0;
    // width x height RGB565 values, rows top to bottom, each left to right.
    std::unique_ptr<int32_t[]> pixels;
};

// Decodes the whole file held in data. With logoPalette non-zero a 4-bit
// file is drawn in white (index 0), red (1..14) and black (15) whatever its
// palette says. Returns 1 and fills out, or 0 and leaves out untouched.
int32_t DecodeBmp(const uint8_t* data, size_t size, int32_t logoPalette, DecodedBmp* out);
