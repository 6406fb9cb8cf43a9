#pragma once
// Builds .bmp files byte by byte for the decoder tests: a 40-byte information
// header, the palette the depth needs and rows padded as the depth stores them.
#include <cstdint>
#include <cstring>
#include <vector>

class BmpBuilder {
public:
    // width and height as stored: negative width = mirrored rows, negative
    // height = rows top to bottom.
    BmpBuilder(int32_t bits, int32_t width, int32_t height)
        : bits_(bits), width_(width), height_(height) {
        const int32_t w = width < 0 ? -width : width;
        const int32_t h = height < 0 ? -height : height;
        switch (bits) {
        case 4:
            rowLength_ = ((w + 7) / 8) * 4;
            break;
        case 8:
            rowLength_ = (w + 3) / 4 * 4;
            break;
        case 16:
            rowLength_ = (w * 2 + 3) / 4 * 4;
            break;
        case 24:
            rowLength_ = (w * 3 + 3) / 4 * 4;
            break;
        case 32:
            rowLength_ = w * 4;
            break;
        default:
            rowLength_ = (w + 31) / 32 * 4;
            break;
        }
        paletteEntries_ = bits <= 8 ? (1 << bits) : 0;
        palette_.assign(size_t(paletteEntries_) * 4, 0);
        rows_.assign(size_t(rowLength_) * size_t(h), 0);
    }

    // Palette entry i as red, green, blue.
    BmpBuilder& Palette(int32_t i, uint8_t r, uint8_t g, uint8_t b) {
        palette_[size_t(i) * 4] = b;
        palette_[size_t(i) * 4 + 1] = g;
        palette_[size_t(i) * 4 + 2] = r;
        return *this;
    }
    // Byte k of file row r (0 = the first row in the file).
    BmpBuilder& RowByte(int32_t r, int32_t k, uint8_t value) {
        rows_[size_t(r) * size_t(rowLength_) + size_t(k)] = value;
        return *this;
    }
    int32_t RowLength() const { return rowLength_; }

    std::vector<uint8_t> Bytes() const {
        const uint32_t offBits = 54 + uint32_t(palette_.size());
        std::vector<uint8_t> out(offBits + rows_.size(), 0);
        out[0] = 'B';
        out[1] = 'M';
        Put32(&out, 2, uint32_t(out.size()));
        Put32(&out, 10, offBits);
        Put32(&out, 14, 40);
        Put32(&out, 18, uint32_t(width_));
        Put32(&out, 22, uint32_t(height_));
        out[26] = 1;
        out[28] = uint8_t(bits_);
        Put32(&out, 46, uint32_t(paletteEntries_));
        if (!palette_.empty())
            std::memcpy(out.data() + 54, palette_.data(), palette_.size());
        std::memcpy(out.data() + offBits, rows_.data(), rows_.size());
        // Small images are padded so that the file passes the minimum size.
        if (out.size() <= 100)
            out.resize(101, 0);
        return out;
    }

    static void Put32(std::vector<uint8_t>* bytes, size_t at, uint32_t v) {
        std::memcpy(bytes->data() + at, &v, 4);
    }

private:
    int32_t bits_;
    int32_t width_;
    int32_t height_;
    int32_t rowLength_ = 0;
    int32_t paletteEntries_ = 0;
    std::vector<uint8_t> palette_;
    std::vector<uint8_t> rows_;
};
