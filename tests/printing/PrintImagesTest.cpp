/*
 * Checks how images, logos and barcodes become markup and then printer bytes. Bitmaps built in
 * memory are loaded into images and appended to a job, whose markup is inspected; hand-written
 * tags go through RenderMarkup, whose output is compared with byte strings put together here.
 * Several tests change the printer definition of one job between renderings, so their steps depend
 * on the order. The last test also loads images into the shared icon library, where they stay.
 */
#include <gtest/gtest.h>

#include "PrintTestSupport.h"
#include "data/IdStore.h"
#include "support/DataFolder.h"
#include "widgets/IconLibrary.h"
#include "widgets/Image.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A 24-bit bottom-up .bmp of width x height whose pixel colour (r, g, b) the
// function gives.
std::vector<uint8_t> MakeBmp(int32_t width, int32_t height,
                             const std::function<uint32_t(int32_t, int32_t)>& rgb) {
    // Bitmap rows are padded to a multiple of four bytes: 10 pixels take 30 bytes and get a stride
    // of 32.
    int32_t stride = (width * 3 + 3) / 4 * 4;
    uint32_t size = 54 + static_cast<uint32_t>(stride * height);
    std::vector<uint8_t> file(size, 0);
    // Copies the value in the byte order of the host, which matches the little-endian format on
    // little-endian machines.
    auto put32 = [&](int32_t at, uint32_t v) {
        std::memcpy(&file[static_cast<size_t>(at)], &v, 4);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, size);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    // A positive height marks the rows as stored bottom-up. The compression field further on stays
    // zero, meaning plain pixels.
    put32(22, static_cast<uint32_t>(height));
    file[26] = 1;
    file[28] = 24;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint32_t c = rgb(x, y);
            // Row 0 of the picture goes last in the file. For 10 x 20 pixels, (3, 0) lands at 54 +
            // 19 * 32 + 9 = 671.
            size_t at = 54 + static_cast<size_t>((height - 1 - y) * stride + x * 3);
            // The format stores blue, green, red, so the low byte goes first: kRed becomes 0, 0,
            // 0xFF.
            file[at] = static_cast<uint8_t>(c);
            file[at + 1] = static_cast<uint8_t>(c >> 8);
            file[at + 2] = static_cast<uint8_t>(c >> 16);
        }
    }
    return file;
}

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;

// Builds the string byte by byte, so zeros inside a command are kept and values above 0x7F need no
// cast at the call.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

TEST(PrintImages, GraphicPayloadHoldsBothPlanesOfEachBand) {
    // 20 rows, 10 columns: black at (3, 0) and (9, 19), red at (4, 9).
    CImage image;
    std::vector<uint8_t> bmp = MakeBmp(10, 20, [](int32_t x, int32_t y) {
        if ((x == 3 && y == 0) || (x == 9 && y == 19))
            return kBlack;
        return x == 4 && y == 9 ? kRed : kWhite;
    });
    ASSERT_EQ(image.LoadBmpData(bmp.data(), static_cast<uint32_t>(bmp.size()), 0), 1);
    auto job = MakeReadableJob();
    EXPECT_EQ(job->AppendGraphic(&image), 1);
    std::string markup = JobMarkup(*job);
    // The 12-byte tag, three bands of 400 bytes for 20 rows (the last band only half filled by the
    // image), and "[RESET]".
    ASSERT_EQ(markup.size(), 12u + 1200u + 7u);
    EXPECT_EQ(markup.substr(0, 12), "[GRAPHIC]03 ");
    EXPECT_EQ(markup.substr(12 + 1200), "[RESET]");
    // Within a band, bytes 0 to 199 are the black plane and 200 to 399 the red one.
    std::string band0 = markup.substr(12, 400);
    std::string band1 = markup.substr(412, 400);
    // Band 2 covers rows 16 to 23, so row 19 and its four repeats fill the five low bits, 0x1F.
    std::string band2 = markup.substr(812, 400);
    EXPECT_EQ(band0[3], '\x80');       // top dot in the high bit
    EXPECT_EQ(band1[200 + 4], '\x40'); // row 9 is the second row of band 1
    // Rows and columns beyond the image repeat its last ones: (9, 19) is
    // black, so columns 9..199 of rows 19..23 are black.
    EXPECT_EQ(band2[9], '\x1F');
    EXPECT_EQ(band2[199], '\x1F');
    // Column 8 is white in the last row, so only the last column is repeated to the right.
    EXPECT_EQ(band2[8], '\0');
    // A null image and one without loaded data are both refused with 0.
    EXPECT_EQ(job->AppendGraphic(nullptr), 0);
    CImage empty;
    EXPECT_EQ(job->AppendGraphic(&empty), 0);
}

TEST(PrintImages, GraphicOfMoreThan99BandsKeepsTheTop792Rows) {
    CImage image;
    // 800 rows would need 100 bands, one more than the two digits of the tag can hold; 99 bands of
    // 8 rows give the 792.
    std::vector<uint8_t> bmp = MakeBmp(2, 800, [](int32_t, int32_t) { return kBlack; });
    ASSERT_EQ(image.LoadBmpData(bmp.data(), static_cast<uint32_t>(bmp.size()), 0), 1);
    auto job = MakeReadableJob();
    EXPECT_EQ(job->AppendGraphic(&image), 1);
    std::string markup = JobMarkup(*job);
    EXPECT_EQ(markup.substr(0, 12), "[GRAPHIC]99 ");
    EXPECT_EQ(markup.size(), 12u + 99u * 400u + 7u);
}

// One band, black plane with ink in its first column, red plane as given.
std::string OneBand(bool redInk) {
    std::string band(400, '\0');
    band[0] = '\xFF';
    // Byte 201 is column 1 of the red plane, and 0x01 its lowest dot. It differs from the black
    // column 0, so mixed-up planes would show.
    if (redInk)
        band[200 + 1] = '\x01';
    return "[GRAPHIC]01 " + band;
}

TEST(PrintImages, BitImageRowsByModelAndMargin) {
    // The expected rows share one frame: ESC 3 sets the line spacing, ESC * announces a mode and a
    // dot count in two bytes, low byte first, and a last ESC 3 sets the spacing to 24. The count
    // includes the blank margin: 30 + 200 = 0xE6 for model 0 with margin field 0, and 210 with
    // margin 10.
    std::string black(200, '\0');
    black[0] = '\xFF';
    struct Case {
        const char* name;
        int32_t model;
        int32_t margin;
        std::string printed;
    } cases[] = {
        {"model 0, default margin", 0, 0,
         Bytes({0x1B, 0x33, 16}) + "{b}" + Bytes({0x1B, 0x2A, 0, 0xE6, 0}) + std::string(30, '\0') +
             black + "\n" + Bytes({0x1B, 0x33, 24})},
        {"model 0, margin 10", 0, 10,
         Bytes({0x1B, 0x33, 16}) + "{b}" + Bytes({0x1B, 0x2A, 0, 210, 0}) + std::string(10, '\0') +
             black + "\n" + Bytes({0x1B, 0x33, 24})},
        {"model 1, default margin", 1, 0,
         Bytes({0x1B, 0x33, 16}) + "{b}" + Bytes({0x1B, 0x2A, 0, 200, 0}) + black + "\n" +
             Bytes({0x1B, 0x33, 24})},
        {"model 2 has no line ends", 2, 0,
         Bytes({0x1B, 0x33, 16}) + "{b}" + Bytes({0x1B, 0x2A, 0, 200, 0}) + black +
             Bytes({0x1B, 0x33, 24})},
        {"model 4", 4, 3,
         Bytes({0x1B, 0x33, 16}) + "{b}" + Bytes({0x1B, 0x2A, 5, 203, 0}) + std::string(3, '\0') +
             black + "\n" + Bytes({0x1B, 0x33, 24})},
        {"negative margin: no blanks, 200 dots", 0, -5,
         Bytes({0x1B, 0x33, 16}) + "{b}" + Bytes({0x1B, 0x2A, 0, 200, 0}) + black + "\n" +
             Bytes({0x1B, 0x33, 24})},
        {"model 3 prints no images", 3, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new job for each case keeps the model and margin of one from leaking into the next.
        auto job = MakeReadableJob();
        job->GetPrinterDefinition().SetInt8(PrinterDefinition::kModel,
                                            static_cast<int8_t>(c.model));
        // The field is signed, which the case with margin -5 relies on.
        job->GetPrinterDefinition().SetInt8(PrinterDefinition::kImageMargin,
                                            static_cast<int8_t>(c.margin));
        EXPECT_EQ(RenderMarkup(*job, OneBand(false)), c.printed);
    }
}

TEST(PrintImages, SecondColourPlanesAndSpacing) {
    std::string black(200, '\0');
    black[0] = '\xFF';
    std::string red(200, '\0');
    red[1] = '\x01';
    const std::string header = Bytes({0x1B, 0x2A, 0, 200, 0});
    auto job = MakeReadableJob();
    PrinterDefinition& printer = job->GetPrinterDefinition();
    printer.SetInt8(PrinterDefinition::kModel, 1);
    // The adjustment is added to both usual spacings: 16 becomes 18 and 24 becomes 26. The spacing
    // 0 of the black pass stays 0, since any advance there would put the red plane below the black
    // one.
    printer.SetInt8(PrinterDefinition::kSpacingAdjustment, 2);
    printer.SetUInt8(PrinterDefinition::kSecondColour, 1);
    EXPECT_EQ(job->IsSecondColorEnabled(), 1);
    // Both planes: the black one with no advance, then the red one.
    EXPECT_EQ(RenderMarkup(*job, OneBand(true)), Bytes({0x1B, 0x33, 0}) + "{b}" + header + black +
                                                     "\n" + Bytes({0x1B, 0x33, 18}) + "{r}" +
                                                     header + red + "\n" + Bytes({0x1B, 0x33, 26}));
    // Without the second colour the red plane is never printed.
    printer.SetUInt8(PrinterDefinition::kSecondColour, 0);
    // The markup still carries red ink, so this shows that the printer setting decides, not the
    // payload.
    EXPECT_EQ(RenderMarkup(*job, OneBand(true)),
              Bytes({0x1B, 0x33, 18}) + "{b}" + header + black + "\n" + Bytes({0x1B, 0x33, 26}));
}

TEST(PrintImages, OnlyTheFirst50BandsPrintAndTheWholePayloadIsSkipped) {
    auto job = MakeReadableJob();
    std::string markup = "[GRAPHIC]60 " + std::string(60 * 400, '\0') + "[ST]after[/ST][CR]";
    std::string out = RenderMarkup(*job, markup);
    // Line spacing, the colour marker "{b}", the ESC * header, the margin, the dots, the line end
    // and the closing spacing: 245 bytes. Bands of zeros still print as full rows.
    size_t rowSize = 3 + 3 + 5 + 30 + 200 + 1 + 3;
    // The last 32 bytes are the text line, "after" padded with 27 blanks. If the ten unprinted
    // bands were not skipped, their 4000 bytes would be taken as text ahead of it.
    EXPECT_EQ(out.size(), 50 * rowSize + 32);
    EXPECT_EQ(out.substr(50 * rowSize), "after" + std::string(27, ' '));
}

TEST(PrintImages, StoredLogoDefinitionAndPrint) {
    auto job = MakeReadableJob();
    PrinterDefinition& printer = job->GetPrinterDefinition();
    // 10 rows, so the 6 lowest dots of band 1 are cleared.
    std::string payload(2000, '\xFF');
    std::string markup = "[FLASHLOGO]010 " + payload + "[PRINTLOGO]";
    EXPECT_EQ(RenderMarkup(*job, markup), "{P}{R}"); // not stored: the printer's command
    printer.SetUInt8(PrinterDefinition::kStoredLogo, 1);
    std::string out = RenderMarkup(*job, markup);
    // The last four bytes are the size, low bytes first: 63 units of eight dots make 504 columns,
    // and 2 bands make the height.
    std::string head = Bytes({0x1B, 0x40, 0x1B, 0x3D, 1,    0x1D, 0x49, 1, 0x1B, 0x40,
                              0x1B, 0x3D, 1,    0x1C, 0x71, 1,    63,   0, 2,    0});
    // After the image come the six bytes of the print command and the three of "{R}".
    ASSERT_EQ(out.size(), head.size() + 504 * 2 + 6 + 3);
    EXPECT_EQ(out.substr(0, head.size()), head);
    // The download runs column by column, one byte per band. With 10 rows, the first byte is full
    // and the second keeps its two top dots, 0xC0.
    EXPECT_EQ(out.substr(head.size(), 2), Bytes({0xFF, 0xC0}));
    EXPECT_EQ(out.substr(head.size() + 998, 2), Bytes({0xFF, 0xC0}));   // column 499
    // The 500 columns are filled up with four blank ones, as the width must be a multiple of
    // eight.
    EXPECT_EQ(out.substr(head.size() + 1000, 8), std::string(8, '\0')); // columns 500..503
    EXPECT_EQ(out.substr(head.size() + 1008), Bytes({0x1B, 0x40, 0x1C, 0x70, 1, 0x30}) + "{R}");
    // 600 dots: 64 bands, and all 75 announced bands are skipped.
    out = RenderMarkup(*job, "[FLASHLOGO]600 " + std::string(75 * 1000, '\x01') + "x[CR]");
    // Byte 18 is the low byte of the height in bands, capped here at 64 instead of 75.
    EXPECT_EQ(static_cast<uint8_t>(out[18]), 64);
    // The one byte after the image is the "x". It would not stand alone if the skipping had
    // stopped after the 64 stored bands.
    EXPECT_EQ(out.size(), head.size() + 504 * 64 + 1);
    EXPECT_EQ(out.back(), 'x');
}

TEST(PrintImages, BarcodesDrawnOrNative) {
    auto job = MakeReadableJob();
    PrinterDefinition& printer = job->GetPrinterDefinition();
    printer.SetUInt8(PrinterDefinition::kNativeBarcode, 1);
    // GS commands for the left margin, the bar height, the module width and then a UPC-A code
    // (0x41) of 12 digits (0x0C).
    const std::string start =
        Bytes({0x1D, 0x4C, 0x9B, 0, 0x1D, 0x68, 0x64, 0x1D, 0x77, 2, 0x1D, 0x6B, 0x41, 0x0C});
    // Sets the left margin back to 0, so later text is not shifted.
    const std::string end = Bytes({0x1D, 0x4C, 0, 0});
    // The text is cut to ten characters, a non-digit counts as 0, and zeros on the left fill it to
    // 11 digits before the check digit. For 01234567890, three times the odd places (20) plus the
    // even places (25) is 85, so 5 completes it to 90.
    struct Case {
        const char* text;
        const char* digits;
    } cases[] = {
        {"1234567890", "012345678905"},
        {"12345", "000000123457"},
        {"12a4567890123", "012045678908"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RenderMarkup(*job, std::string("[BARCODE]") + c.text + "[/BARCODE][CR]"),
                  start + c.digits + end + "{R}");
    }
    printer.SetInt8(PrinterDefinition::kModel, 4);
    // With the native flag still set, model 4 gets the 12 digits as plain text without any
    // command.
    EXPECT_EQ(RenderMarkup(*job, "[BARCODE]1234567890[/BARCODE][CR]"), "012345678905{R}");
    // Drawn: four rows of the 95 modules from column 58.
    printer.SetUInt8(PrinterDefinition::kNativeBarcode, 0);
    printer.SetInt8(PrinterDefinition::kModel, 0);
    std::string out = RenderMarkup(*job, "a[BARCODE]1234567890[/BARCODE]b[CR]");
    // The same 245 bytes as an image row, though made up in a different order.
    size_t rowSize = 3 + 5 + 30 + 200 + 3 + 1 + 3;
    ASSERT_EQ(out.size(), 1 + 4 * rowSize + 3 + 1);
    EXPECT_EQ(out.front(), 'a');
    EXPECT_EQ(out.back(), 'b');
    // Skips the "a", three bytes, the five-byte header and the 30 blank margin dots of the first
    // row.
    std::string row = out.substr(1 + 3 + 5 + 30, 200);
    std::string modules;
    // A bar is a column with all eight dots set. Any other mixed byte becomes "?" and fails the
    // comparison.
    for (char m : row.substr(58, 95))
        modules.push_back(m == '\xFF' ? '1' : m == '\0' ? '0' : '?');
    // Guard bars, six left digits of seven modules, the middle guard, six right digits and the end
    // guard: 3 + 42 + 5 + 42 + 3 = 95. The digits are the same 012345678905 as in the native case.
    EXPECT_EQ(modules, "101"
                       "0001101"
                       "0011001"
                       "0010011"
                       "0111101"
                       "0100011"
                       "0110001"
                       "01010"
                       "1010000"
                       "1000100"
                       "1001000"
                       "1110100"
                       "1110010"
                       "1001110"
                       "101");
    EXPECT_EQ(row.substr(0, 58), std::string(58, '\0'));
    EXPECT_EQ(out.substr(1 + 4 * rowSize, 3), "{R}");
    printer.SetInt8(PrinterDefinition::kModel, 3);
    // Model 3 drops the barcode altogether, even the "{R}" that ends the drawn form.
    EXPECT_EQ(RenderMarkup(*job, "a[BARCODE]1234567890[/BARCODE][CR]"), "a");
}

class PrintLogos : public DataFolderTest {};

// The logo images of the library: one test, since they stay loaded.
TEST_F(PrintLogos, LogoChoiceStoredLogoDownloadAndDrawerKicks) {
    auto job = MakeReadableJob();
    // Must come before the images are loaded below, as the library is shared and keeps them.
    EXPECT_EQ(job->AppendLogo(0), 0); // no image loaded
    // The two logos differ in height, 8 and 16 rows, so the band count in the tag tells which one
    // was chosen.
    std::vector<uint8_t> logo =
        MakeBmp(4, 8, [](int32_t, int32_t y) { return y == 0 ? kBlack : kWhite; });
    std::vector<uint8_t> alternate = MakeBmp(4, 16, [](int32_t, int32_t) { return kRed; });
    ASSERT_EQ(g_iconLibrary.GetBuiltIn(kImgLogo)->LoadBmpData(logo.data(), logo.size(), 0), 1);
    ASSERT_EQ(
        g_iconLibrary.GetBuiltIn(kImgLogo1)->LoadBmpData(alternate.data(), alternate.size(), 0), 1);
    // Empties the markup, so that the next comparison starts at the tag just appended.
    job->ResetText(nullptr);
    EXPECT_EQ(job->AppendLogo(0), 1);
    EXPECT_EQ(JobMarkup(*job).substr(0, 12), "[GRAPHIC]01 ");
    job->ResetText(nullptr);
    EXPECT_EQ(job->AppendLogo(1), 1);
    EXPECT_EQ(JobMarkup(*job).substr(0, 12), "[GRAPHIC]02 ");

    // The printer's own logo: the job prints it, and the download stores it.
    EXPECT_EQ(job->LoadFlashLogos(), 0); // "logohi.bmp" not loaded
    std::vector<uint8_t> high =
        MakeBmp(3, 9, [](int32_t x, int32_t) { return x != 1 ? kBlack : kWhite; });
    // Once this image is loaded, AppendLogo(0) gives the print tag instead of a graphic, even
    // before the stored-logo setting is switched on below.
    ASSERT_EQ(g_iconLibrary.GetBuiltIn(kImgLogoHigh)->LoadBmpData(high.data(), high.size(), 0), 1);
    job->ResetText(nullptr);
    EXPECT_EQ(job->AppendLogo(0), 1);
    EXPECT_EQ(JobMarkup(*job), "[PRINTLOGO]");
    Write("printer.prn", "");
    // The device path names an ordinary file, so the bytes sent to the printer can be read back.
    job->GetPrinterDefinition().SetText(PrinterDefinition::kDevicePath,
                                        PrinterDefinition::kTextFieldSize, "printer.prn");
    job->GetPrinterDefinition().SetUInt8(PrinterDefinition::kStoredLogo, 1);
    EXPECT_EQ(job->LoadFlashLogos(), 1);
    std::string stored = Read("printer.prn");
    // The same 20-byte head as in the stored logo test and two bytes for each of 504 columns, with
    // no print command after them.
    ASSERT_EQ(stored.size(), 20u + 504u * 2u);
    EXPECT_EQ(static_cast<uint8_t>(stored[18]), 2);       // 9 rows: two bands
    EXPECT_EQ(stored.substr(20, 2), Bytes({0xFF, 0x80})); // column 0, rows 0..8
    // Column 1 is the white one, which shows that columns are not mixed up.
    EXPECT_EQ(stored.substr(22, 2), Bytes({0, 0}));
    EXPECT_EQ(stored.substr(20 + 2 * 499, 2), Bytes({0xFF, 0x80})); // columns past 2 repeat it
    EXPECT_EQ(stored.substr(20 + 2 * 500), std::string(8, '\0'));

    // Drawer kicks: a drawer-kick fiscal record and the drawer tag.
    Write("file93.dat", "");
    auto spooled = std::make_unique<CPrintJob>();
    spooled->SetEnabled(1);
    spooled->SetDefaultPrinter(1);
    EXPECT_EQ(spooled->OpenDrawer(1), 1);
    std::string spool = Read("file93.dat");
    ASSERT_EQ(spool.size(), 25111u);
    // The text starts at offset 111 of the spool file; the extra 9 bytes are the length of
    // "[DRAWER2]".
    std::string text = spool.substr(111, kFiscalBlockSize + 9);
    FiscalRecord kick = FiscalRecord::MakeDrawerKick();
    // The record is copied with its explicit length of 1688, because it may contain zero bytes.
    EXPECT_EQ(text, "[MEVDATA]" + std::string(reinterpret_cast<const char*>(kick.Bytes()), 1688) +
                        "[DRAWER2]");
    // The 9 skips "[MEVDATA]", so this reads byte 13 of the record itself.
    EXPECT_EQ(text[9 + 13], 3);
    spooled->SetEnabled(0);
    EXPECT_EQ(spooled->OpenDrawer(0), 0);
    EXPECT_EQ(CPrintJob::AlwaysZero(0, 5), 0);
    EXPECT_EQ(CPrintJob::AlwaysZero(1, -1), 0);
}

} // namespace
