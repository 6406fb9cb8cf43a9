/*
 * Decodes a bitmap in a single pass over a byte buffer. The header fields are read first, then the
 * pixel count, palette and row data are checked against fixed limits and the buffer size, and only
 * then is the pixel array allocated and filled. The pixel loop has no bounds checks of its own, so
 * those tests must stay ahead of it.
 */
#include "widgets/BmpDecoder.h"

#include <cstring>
#include <new>
#include <utility>

#include "display/Colours.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kPaletteOffset = kFileHeaderSize + kInfoHeaderSize;

// Copying through memcpy allows reads at unaligned addresses, such as the 32-bit field at offset
// 10. The bytes are taken in the host's order.
uint16_t ReadU16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

int32_t ReadI32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Bytes of one stored row, or 0 for a bit count that is not decoded.
int64_t RowLength(int32_t bits, int64_t width) {
    // Rows are padded to a multiple of 4 bytes. A 24-bit row of 5 pixels holds 15 bytes and takes
    // 16; a 4-bit row of 9 pixels takes 8.
    switch (bits) {
    case 4:
        return ((width + 7) / 8) * 4;
    case 8:
        return (width + 3) / 4 * 4;
    case 16:
        return (width * 2 + 3) / 4 * 4;
    case 24:
        return (width * 3 + 3) / 4 * 4;
    case 32:
        return width * 4;
    default:
        return 0;
    }
}

int32_t PaletteEntries(int32_t bits) {
    if (bits == 4)
        return 16;
    if (bits == 8)
        return 256;
    return 0;
}

} // namespace

int32_t DecodeBmp(const uint8_t* data, size_t size, int32_t logoPalette, DecodedBmp* out) {
    if (data == nullptr || out == nullptr || size <= kBmpMinimumFileSize)
        return 0;
    const uint8_t* info = data + kFileHeaderSize;
    const uint32_t offBits = ReadU32(data + 10);
    const int32_t rawWidth = ReadI32(info + 4);
    const int32_t rawHeight = ReadI32(info + 8);
    const int32_t bits = ReadU16(info + 14);

    // A negative height stores the rows top to bottom, a negative width
    // stores every row mirrored.
    const bool topDown = rawHeight < 0;
    const bool mirrored = rawWidth < 0;
    // Widening before negating matters: the lowest int32 value has no positive int32 counterpart.
    const int64_t width = mirrored ? -int64_t(rawWidth) : int64_t(rawWidth);
    const int64_t height = topDown ? -int64_t(rawHeight) : int64_t(rawHeight);
    const int64_t rowLength = RowLength(bits, width);
    if (rowLength == 0 || width == 0 || height == 0 || width * height > kBmpMaximumPixels)
        return 0;

    // The palette is taken to follow a 40-byte information header.
    const int32_t entries = PaletteEntries(bits);
    // An 8-bit file needs 54 + 256 * 4 = 1078 bytes to pass.
    if (kPaletteOffset + size_t(entries) * 4 > size)
        return 0;
    int32_t palette[256] = {};
    for (int32_t i = 0; i < entries; ++i) {
        const uint8_t* e = data + kPaletteOffset + size_t(i) * 4;
        palette[i] = MakeRgb565(e[2], e[1], e[0]);
    }
    if (bits == 4 && logoPalette != 0) {
        palette[0] = MakeRgb565(255, 255, 255);
        for (int32_t i = 1; i <= 14; ++i)
            palette[i] = MakeRgb565(255, 0, 0);
        palette[15] = MakeRgb565(0, 0, 0);
    }

    // Every row must be in the file: a short file is refused, not half read.
    if (offBits > size || uint64_t(rowLength) * uint64_t(height) > size - offBits)
        return 0;
    // The product is at most 2^24 and neither side is zero, so both fit in 32 bits.
    const int32_t w = int32_t(width);
    const int32_t h = int32_t(height);
    std::unique_ptr<int32_t[]> pixels(new (std::nothrow) int32_t[size_t(w) * size_t(h)]);
    if (!pixels)
        return 0;

    for (int32_t r = 0; r < h; ++r) {
        const uint8_t* row = data + offBits + size_t(r) * size_t(rowLength);
        // In a bottom-up file of 3 rows, stored row 0 becomes image row 2.
        const int32_t imageRow = topDown ? r : h - 1 - r;
        int32_t* dst = pixels.get() + size_t(imageRow) * size_t(w);
        for (int32_t c = 0; c < w; ++c) {
            int32_t colour;
            switch (bits) {
            case 4: {
                const uint8_t b = row[c / 2];
                // The high half of each byte is the left pixel of the pair.
                colour = palette[(c % 2 == 0) ? (b >> 4) : (b & 0x0F)];
                break;
            }
            case 8:
                colour = palette[row[c]];
                break;
            case 16: {
                const uint16_t v = ReadU16(row + size_t(c) * 2);
                // Each 5-bit channel is scaled to 8 bits by a shift, so full intensity 31 becomes
                // 248.
                colour =
                    MakeRgb565(((v & 0x7C00) >> 10) << 3, ((v & 0x3E0) >> 5) << 3, (v & 0x1F) << 3);
                break;
            }
            case 24: {
                const uint8_t* p = row + size_t(c) * 3;
                colour = MakeRgb565(p[2], p[1], p[0]);
                break;
            }
            default: {
                const uint8_t* p = row + size_t(c) * 4;
                colour = MakeRgb565(p[2], p[1], p[0]);
                break;
            }
            }
            dst[mirrored ? w - 1 - c : c] = colour;
        }
    }
    // The output is written only here, after the last possible failure.
    out->width = w;
    out->height = h;
    out->pixels = std::move(pixels);
    return 1;
}
