/*
 * Checks which .bmp bytes DecodeBmp and CImage accept and what pixels come out. Two tables drive
 * the first two tests: one pairs a file with its expected size and some sampled pixels, the other
 * lists files that must return 0 and leave nothing loaded. Their entries hold functions, so the
 * bytes are built with BmpBuilder only when a case runs. The Image tests then cover clamped
 * access, transparency, and loading by resource id, including a second load on the same object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/Colours.h"
#include "resources/bitmaps/BitmapResources.h"
#include "widgets/BmpBuilder.h"
#include "widgets/BmpDecoder.h"
#include "widgets/Image.h"

namespace {

// Image coordinates, with y = 0 the top row whatever order the file stores its rows in; colour is
// compared with the decoded value as it stands.
struct PixelCheck {
    int32_t x, y, colour;
};

// width and height are the decoded size, so they stay positive even where the file stores a
// negative one. Only the listed pixels are compared.
struct DecodeCase {
    std::string name;
    std::function<std::vector<uint8_t>()> file;
    int32_t logoPalette;
    int32_t width, height;
    std::vector<PixelCheck> pixels;
};

const int32_t kRed = MakeRgb565(255, 0, 0);
const int32_t kGreen = MakeRgb565(0, 255, 0);
const int32_t kBlue = MakeRgb565(0, 0, 255);
const int32_t kWhite = MakeRgb565(255, 255, 255);

// A 4-bit file 3 pixels wide and 2 high: palette 1 red, 2 green, 3 blue,
// file row 0 = 1 2 3, file row 1 = 3 3 1; the ignored low nibble holds 0xF.
BmpBuilder FourBitOddWidth(int32_t width) {
    BmpBuilder b(4, width, 2);
    // Entry 15 is given a colour so that the padding nibble 0xF does not look like an unset, black
    // entry if it is ever drawn.
    b.Palette(1, 255, 0, 0).Palette(2, 0, 255, 0).Palette(3, 0, 0, 255).Palette(15, 9, 9, 9);
    // Three pixels need one and a half bytes, padded to a 4-byte row: 0x12 0x3F reads as indices
    // 1, 2, 3 and then the unused F.
    b.RowByte(0, 0, 0x12).RowByte(0, 1, 0x3F).RowByte(1, 0, 0x33).RowByte(1, 1, 0x1F);
    return b;
}

std::vector<DecodeCase> DecodeCases() {
    return {
        {"FourBitOddWidthBottomUp",
         [] { return FourBitOddWidth(3).Bytes(); },
         0,
         3,
         2,
         // The first file row is the last image row; pixel 3 is the high
         // nibble of the second byte.
         {{0, 1, kRed}, {1, 1, kGreen}, {2, 1, kBlue}, {0, 0, kBlue}, {2, 0, kRed}}},
        {"FourBitNegativeWidth",
         [] { return FourBitOddWidth(-3).Bytes(); },
         0,
         3,
         2,
         {{2, 1, kRed}, {1, 1, kGreen}, {0, 1, kBlue}, {2, 0, kBlue}, {0, 0, kRed}}},
        {"FourBitLogoPalette",
         [] {
             // The file's own palette stays all zero, so white and red can only come from the
             // palette that logoPalette = 1 selects. The bytes 0x01 0xEF are indices 0, 1, 14 and
             // 15.
             BmpBuilder b(4, 4, 1);
             b.RowByte(0, 0, 0x01).RowByte(0, 1, 0xEF);
             return b.Bytes();
         },
         1,
         4,
         1,
         {{0, 0, kWhite}, {1, 0, kRed}, {2, 0, kRed}, {3, 0, 0}}},
        {"EightBit",
         [] {
             BmpBuilder b(8, 5, 1);
             b.Palette(200, 0, 255, 0).Palette(7, 0, 0, 255);
             // Five pixels are stored in an 8-byte row. Pixel 1 keeps index 0, whose entry was
             // never set, hence the expected 0.
             b.RowByte(0, 0, 200).RowByte(0, 4, 7);
             return b.Bytes();
         },
         0,
         5,
         1,
         {{0, 0, kGreen}, {4, 0, kBlue}, {1, 0, 0}}},
        {"TwentyFourBitBottomUp",
         [] {
             BmpBuilder b(24, 2, 2);
             // Pixels are stored blue, green, red, so byte 2 is the red of pixel 0 and byte 3 the
             // blue of pixel 1.
             b.RowByte(0, 2, 255); // file row 0, pixel 0 red
             b.RowByte(1, 3, 255); // file row 1, pixel 1 blue
             return b.Bytes();
         },
         0,
         2,
         2,
         {{0, 1, kRed}, {1, 0, kBlue}, {0, 0, 0}}},
        {"TwentyFourBitTopDown",
         [] {
             // Same bytes as the bottom-up case; only the sign of the height differs, so the
             // expected rows swap.
             BmpBuilder b(24, 2, -2);
             b.RowByte(0, 2, 255);
             b.RowByte(1, 3, 255);
             return b.Bytes();
         },
         0,
         2,
         2,
         {{0, 0, kRed}, {1, 1, kBlue}, {0, 1, 0}}},
        {"SixteenBit",
         [] {
             BmpBuilder b(16, 3, 1);
             // The low byte comes first and each channel has five bits: 0x7FFF has 31 in all
             // three, and 31 * 8 = 248, not 255.
             b.RowByte(0, 0, 0xFF).RowByte(0, 1, 0x7F); // 0x7FFF
             b.RowByte(0, 2, 0x00).RowByte(0, 3, 0x7C); // red only
             return b.Bytes();
         },
         0,
         3,
         1,
         {{0, 0, MakeRgb565(248, 248, 248)}, {1, 0, MakeRgb565(248, 0, 0)}}},
        {"ThirtyTwoBit",
         [] {
             BmpBuilder b(32, 2, 1);
             b.RowByte(0, 5, 255).RowByte(0, 7, 0xAA); // pixel 1 green, reserved ignored
             return b.Bytes();
         },
         0,
         2,
         1,
         {{1, 0, kGreen}, {0, 0, 0}}},
    };
}

TEST(BmpDecoder, DecodesEachDepthAndRowOrder) {
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = c.file();
        DecodedBmp out;
        // This must be an ASSERT: a refused file leaves out.pixels null, and the loop below reads
        // through it.
        ASSERT_EQ(DecodeBmp(file.data(), file.size(), c.logoPalette, &out), 1);
        EXPECT_EQ(out.width, c.width);
        EXPECT_EQ(out.height, c.height);
        for (const PixelCheck& p : c.pixels)
            EXPECT_EQ(out.pixels[size_t(p.x + p.y * out.width)], p.colour)
                << "at " << p.x << "," << p.y;
    }
}

struct RejectCase {
    std::string name;
    std::function<std::vector<uint8_t>()> file;
};

// Takes the file by value and overwrites four bytes of that copy, so at + 4 must not exceed its
// size. Patching the depth at 28 also clears the two bytes after it.
std::vector<uint8_t> Patched(std::vector<uint8_t> file, size_t at, uint32_t value) {
    BmpBuilder::Put32(&file, at, value);
    return file;
}

std::vector<RejectCase> RejectCases() {
    // A 246-byte file: 54 bytes of headers and 8 rows of 24. Each case built on it spoils one
    // property. In the wrapping case 65536 * 65536 is 2^32, which is 0 in 32 bits, and 0x80000000
    // has no positive counterpart in int32_t. The other lambdas copy this one, since they run
    // after the function has returned.
    const auto valid = [] { return BmpBuilder(24, 8, 8).Bytes(); };
    return {
        {"OneBit", [] { return BmpBuilder(1, 8, 8).Bytes(); }},
        {"TwoBit", [] { return Patched(BmpBuilder(8, 8, 8).Bytes(), 28, 2); }},
        {"Truncated",
         [=] {
             auto f = valid();
             f.resize(f.size() - 1);
             return f;
         }},
        {"HundredBytes",
         [=] {
             auto f = valid();
             f.resize(100);
             return f;
         }},
        {"OffsetBeyondFile", [=] { return Patched(valid(), 10, 0x7FFFFFF0u); }},
        {"HugeWidthAndHeight",
         [=] { return Patched(Patched(valid(), 18, 0x7FFFFFFFu), 22, 0x7FFFFFFFu); }},
        {"WidthTimesHeightWraps", [=] { return Patched(Patched(valid(), 18, 65536), 22, 65536); }},
        {"MostNegativeHeight", [=] { return Patched(valid(), 22, 0x80000000u); }},
        {"MostNegativeWidth", [=] { return Patched(valid(), 18, 0x80000000u); }},
        {"ZeroWidth", [=] { return Patched(valid(), 18, 0); }},
        {"ZeroHeight", [=] { return Patched(valid(), 22, 0); }},
        {"PaletteCutShort",
         [] {
             auto f = BmpBuilder(8, 4, 1).Bytes();
             // Leaves 100 bytes after the headers, room for 25 of the 256 palette entries. The
             // offset is moved to 54 to stay inside the file, so the short palette is what must be
             // noticed.
             f.resize(54 + 100);
             return Patched(f, 10, 54);
         }},
    };
}

TEST(BmpDecoder, RefusesDamagedOrUnsupportedFiles) {
    for (const RejectCase& c : RejectCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = c.file();
        DecodedBmp out;
        EXPECT_EQ(DecodeBmp(file.data(), file.size(), 0, &out), 0);
        EXPECT_EQ(out.pixels, nullptr);
        CImage image;
        // The same bytes go through CImage, which must report the failure and stay empty with
        // width 0.
        EXPECT_EQ(image.LoadBmpData(file.data(), uint32_t(file.size()), 0), 0);
        EXPECT_EQ(image.IsLoaded(), 0);
        EXPECT_EQ(image.GetWidth(), 0);
    }
}

TEST(Image, PixelAccessClampsAndHonoursTransparency) {
    BmpBuilder b(24, 10, -10);
    // The negative height makes file row 9 also image row 9. All other pixels stay 0.
    b.RowByte(9, 2, 255); // (0, 9) red
    const auto file = b.Bytes();
    CImage image;
    EXPECT_EQ(image.GetPixel(0, 0), 0); // not loaded
    EXPECT_EQ(image.IsOpaqueAt(0, 0), 0);
    ASSERT_EQ(image.LoadBmpData(file.data(), uint32_t(file.size()), 0), 1);
    // Coordinates outside the image are clamped to its edge: (-5, 1000) reads (0, 9), and (99, 9)
    // reads (9, 9).
    EXPECT_EQ(image.GetPixel(-5, 1000), kRed);
    EXPECT_EQ(image.GetPixel(99, 9), 0);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            ASSERT_EQ(image.IsOpaqueAt(x, y), 1); // transparent colour -1 matches nothing
    // Colour 0 now counts as transparent, so the black pixel stops being opaque while the red one
    // remains so.
    image.SetTransparentColour(0);
    EXPECT_EQ(image.IsOpaqueAt(3, 3), 0);
    EXPECT_EQ(image.IsOpaqueAt(0, 9), 1);
}

struct ResourceCase {
    int32_t id, width, height, bits;
};

TEST(Image, EveryBitmapResourceHasItsSizeAndDepth) {
    const ResourceCase cases[] = {
        {518, 119, 131, 8}, {517, 18, 17, 4}, {133, 12, 24, 4},  {132, 12, 24, 4},
        {137, 24, 12, 4},   {136, 24, 12, 4}, {129, 77, 34, 24}, {135, 200, 80, 4},
        {138, 24, 24, 4},   {139, 24, 24, 4}, {519, 8, 8, 4},    {520, 8, 8, 4},
    };
    for (const ResourceCase& c : cases) {
        SCOPED_TRACE(c.id);
        const BitmapResource* resource = FindBitmapResource(c.id);
        ASSERT_NE(resource, nullptr);
        // Byte 28 is the low byte of the header's depth field, so this checks the stored depth
        // before any decoding.
        EXPECT_EQ(resource->data[28], c.bits);
        CImage image;
        ASSERT_EQ(image.LoadFromResource(c.id), 1);
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        // A second load keeps the pixels and reports 0.
        EXPECT_EQ(image.LoadFromResource(517), 0);
        EXPECT_EQ(image.GetWidth(), c.width);
    }
    // An id with no bitmap must fail without marking the image as loaded.
    CImage missing;
    EXPECT_EQ(missing.LoadFromResource(1), 0);
    EXPECT_EQ(missing.IsLoaded(), 0);
}

} // namespace
