// Logos, bit images, barcodes and cash drawers: the writers that put images
// into a job as raw payloads, and the renderer's forms for them by model.
#include "base/Numbers.h"
#include "display/Colours.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/RenderState.h"
#include "widgets/IconLibrary.h"
#include "widgets/Image.h"

#include <cstdio>
#include <cstring>

namespace {

// One byte stands for a column of eight dots, so a plane of one band takes 200 bytes. In a band
// the black plane comes first and the red one after it.
constexpr int32_t kPlaneColumns = 200;
constexpr int32_t kFlashColumns = 500;
// Limits what RenderGraphic prints: 50 bands are 400 dot rows. Further bands are stepped over.
constexpr int32_t kMaxGraphicBands = 50;
// Two decimal digits of "[GRAPHIC]%02ld " say at most 99 bands.
constexpr int32_t kMaxAppendedBands = 99;
// Three digits of "[FLASHLOGO]%03ld ".
constexpr int32_t kMaxFlashRows = 999;
constexpr int32_t kMaxFlashBands = 64;
// The 95 modules of a drawn barcode fill columns 58 to 152, within the 200 of a plane.
constexpr int32_t kBarcodeStartColumn = 58;

// The built-in bit-image forms of a printer model.
struct ImageForms {
    bool printable = true; // model 3 prints no bit images
    uint8_t mode = 0;      // third byte of ESC 2A
    // Must equal blanks plus the image bytes, because the row header announces this count and the
    // printer takes that many bytes as image data.
    int32_t dots = 200;
    int32_t blanks = 0;
    bool lineEnds = true; // carriage return and line feed after each row
};

// Works out how a model takes a bit-image row. The result is shared by RenderGraphic and the drawn
// form of RenderBarcode, so both start at the same indent.
ImageForms FormsFor(int32_t model, int32_t margin) {
    ImageForms forms;
    if (model == 3) {
        forms.printable = false;
        return forms;
    }
    forms.mode = model == 4 ? 5 : 0;
    forms.lineEnds = model != 2;
    if (margin < 0) {
        // The header could not announce fewer dots than the image bytes.
        forms.dots = kPlaneColumns;
        // Model 0 without a margin gets a default indent: 30 blanks and 200 image columns make 230
        // dots.
        forms.blanks = 0;
    } else if (model == 0 && margin == 0) {
        forms.dots = 230;
        forms.blanks = 30;
    } else {
        // A margin of 12 gives 212 dots, 12 of them blank.
        forms.dots = kPlaneColumns + margin;
        forms.blanks = margin;
    }
    return forms;
}

// Small byte builder for one image row.
struct RowBytes {
    uint8_t bytes[600];
    int32_t length = 0;
    void Add(const void* data, int32_t count) {
        // Data beyond the 600 bytes is cut, and a negative count adds nothing.
        int32_t n = ClampInt(0, count, static_cast<int32_t>(sizeof bytes) - length);
        if (n > 0)
            std::memcpy(bytes + length, data, static_cast<size_t>(n));
        length += n;
    }
    void Add3(uint8_t a, uint8_t b, uint8_t c) {
        const uint8_t three[3] = {a, b, c};
        Add(three, 3);
    }
    // The bit-image row header ESC 2A m nL nH.
    void Header(const ImageForms& forms) {
        // The dot count goes low byte first: 230 is sent as E6 00, and 300 would be 2C 01.
        const uint8_t header[5] = {0x1B, 0x2A, forms.mode, static_cast<uint8_t>(forms.dots & 0xFF),
                                   static_cast<uint8_t>(forms.dots >> 8)};
        Add(header, 5);
    }
    void Zeros(int32_t count) {
        int32_t n = ClampInt(0, count, static_cast<int32_t>(sizeof bytes) - length);
        std::memset(bytes + length, 0, static_cast<size_t>(n));
        length += n;
    }
};

bool HasInk(const uint8_t* plane, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (plane[i] != 0)
            return true;
    return false;
}

// The decimal number in the first digits of at most count bytes.
int32_t ReadDigits(const uint8_t* bytes, int32_t count) {
    // Stops at the first byte that is no digit, so "07 " gives 7 and a text without leading digits
    // gives 0.
    int32_t value = 0;
    for (int32_t i = 0; i < count && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
        value = value * 10 + (bytes[i] - '0');
    return value;
}

// Left-hand odd-parity patterns of UPC-A; the right-hand ones are their
// complements.
constexpr uint8_t kUpcLeft[10] = {0x0D, 0x19, 0x13, 0x3D, 0x23, 0x31, 0x2F, 0x3B, 0x37, 0x0B};

// One column byte per module of a plane: dark 0xFF, light 0.
void Plane(const CImage& image, int32_t band, int32_t columns, int32_t colour, uint8_t* out) {
    // The topmost row of the band is the highest bit. Band 2 covers rows 16 to 23, so a column
    // with the colour in rows 16 and 23 gives 0x81.
    for (int32_t x = 0; x < columns; ++x) {
        uint8_t byte = 0;
        for (int32_t bit = 0; bit < 8; ++bit)
            if (image.GetPixel(x, band * 8 + bit) == colour)
                byte |= static_cast<uint8_t>(0x80 >> bit);
        out[x] = byte;
    }
}

} // namespace

// Reads two digits and a separator, then the raw bands, and returns how many bytes that took. The
// payload has to be counted even on a model that prints no images, or its bytes would be taken for
// text.
int32_t CPrintJob::RenderGraphic(const uint8_t* position, int32_t remaining) {
    FlushPending();
    int32_t header = remaining < 3 ? remaining : 3;
    int32_t bands = ReadDigits(position, header < 2 ? header : 2);
    const uint8_t* payload = position + header;
    int32_t available = remaining - header;
    int32_t copied = bands < kMaxGraphicBands ? bands : kMaxGraphicBands;
    // A payload cut short prints only its whole bands.
    int32_t whole = available / markup::kGraphicBandPayload;
    if (copied > whole)
        copied = whole;
    std::memcpy(m_graphicBands.get(), payload,
                static_cast<size_t>(copied * markup::kGraphicBandPayload));
    // Counts the announced bands, not the copied ones: with 60 announced, 50 are printed but the
    // bytes of all 60 are stepped over.
    int32_t skipped = bands * markup::kGraphicBandPayload;
    if (skipped > available)
        skipped = available;
    ImageForms forms = FormsFor(m_definition.GetModel(), m_definition.GetImageMargin());
    if (!forms.printable)
        return header + skipped;
    int32_t a = m_definition.GetSpacingAdjustment();
    bool secondColour = IsSecondColorEnabled() != 0;
    SwitchToGraphic();
    for (int32_t band = 0; band < copied; ++band) {
        const uint8_t* black = m_graphicBands.get() + band * markup::kGraphicBandPayload;
        const uint8_t* red = black + kPlaneColumns;
        bool printRed = secondColour && HasInk(red, kPlaneColumns);
        // Black is left out only when red prints and black is empty. A band without any ink still
        // sends its black row, since its line feed moves the paper and keeps the image's height.
        bool printBlack = !printRed || HasInk(black, kPlaneColumns);
        for (int32_t plane = 0; plane < 2; ++plane) {
            bool isRed = plane == 1;
            if (isRed ? !printRed : !printBlack)
                continue;
            RowBytes row;
            // ESC 33 sets the line spacing. When red follows, the black row uses 0 so that its
            // line feed does not move the paper and red lands on the same place. The last pass of
            // a band uses 16 plus the adjustment to advance.
            if (!isRed && printRed)
                row.Add3(0x1B, 0x33, 0x00);
            else
                row.Add3(0x1B, 0x33, static_cast<uint8_t>(16 + a));
            PrinterCommand colour = isRed ? PrinterCommand::RedOn : PrinterCommand::RedOff;
            row.Add(m_definition.GetCommand(colour), m_definition.GetCommandLength(colour));
            row.Header(forms);
            row.Zeros(forms.blanks);
            row.Add(isRed ? red : black, kPlaneColumns);
            if (forms.lineEnds) {
                row.Add(m_definition.GetCommand(PrinterCommand::CarriageReturn),
                        m_definition.GetCommandLength(PrinterCommand::CarriageReturn));
                row.Add(m_definition.GetCommand(PrinterCommand::LineFeed),
                        m_definition.GetCommandLength(PrinterCommand::LineFeed));
            }
            WriteOutput(row.bytes, row.length);
        }
        // Sets the line spacing back to the wider 24 plus the adjustment after each band, so the
        // text that follows does not inherit the image spacing.
        const uint8_t back[3] = {0x1B, 0x33, static_cast<uint8_t>(24 + a)};
        WriteOutput(back, 3);
    }
    SwitchToText();
    return header + skipped;
}

// Sends the logo for storage in the printer instead of printing it. Like RenderGraphic it returns
// the bytes taken, also when the printer cannot store a logo.
int32_t CPrintJob::RenderFlashLogo(const uint8_t* position, int32_t remaining) {
    FlushPending();
    int32_t header = remaining < 4 ? remaining : 4;
    int32_t height = ReadDigits(position, header < 3 ? header : 3);
    const uint8_t* payload = position + header;
    int32_t available = remaining - header;
    // Rounds up to whole bands: a height of 100 rows needs 13.
    int32_t announced = (height + 7) / 8;
    int32_t bands = announced < kMaxFlashBands ? announced : kMaxFlashBands;
    int32_t whole = available / markup::kFlashLogoBandPayload;
    if (bands > whole)
        bands = whole;
    std::memcpy(m_graphicBands.get(), payload,
                static_cast<size_t>(bands * markup::kFlashLogoBandPayload));
    int32_t skipped = announced * markup::kFlashLogoBandPayload;
    if (skipped > available)
        skipped = available;
    if (!m_definition.HasStoredLogo())
        return header + skipped;
    const uint8_t define[] = {0x1B, 0x40, 0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x01, 0x1B, 0x40,
                              0x1B, 0x3D, 0x01, 0x1C, 0x71, 0x01, 63,   0,    0,    0};
    uint8_t head[sizeof define];
    std::memcpy(head, define, sizeof define);
    // The definition announces its size ahead of the data: 63 groups of 8 columns, which is 504,
    // and here the number of bands. Exactly 504 times bands bytes must follow, or the printer
    // would take later commands as image data.
    head[18] = static_cast<uint8_t>(bands);
    WriteOutput(head, sizeof head);
    // Column-major: for each of the 504 columns one byte per band.
    uint8_t column[kMaxFlashBands];
    for (int32_t x = 0; x < 504; ++x) {
        for (int32_t y = 0; y < bands; ++y) {
            uint8_t byte = 0;
            // The payload has 500 columns; the last four stay blank to fill up the announced 504.
            if (x < kFlashColumns) {
                // The payload is stored band by band, so one printer column is gathered across the
                // bands. The index stays within the first 500 bytes of each band, which is the
                // black plane.
                byte = m_graphicBands[y * markup::kFlashLogoBandPayload + x];
                // Clears the dots below the logo's height in the last band: with 100 rows, band 12
                // covers rows 96 to 103 and loses the bits of 100 to 103.
                for (int32_t bit = 0; bit < 8; ++bit)
                    if (y * 8 + bit >= height)
                        byte &= static_cast<uint8_t>(~(0x80 >> bit));
            }
            column[y] = byte;
        }
        WriteOutput(column, bands);
    }
    return header + skipped;
}

// Printers with a stored logo are told to print the image that RenderFlashLogo defined; the others
// get the logo command of their definition. The Reset afterwards returns the printer to the job's
// normal text settings.
void CPrintJob::RenderPrintLogo() {
    if (m_definition.HasStoredLogo()) {
        const uint8_t print[] = {0x1B, 0x40, 0x1C, 0x70, 0x01, 0x30};
        AppendPending(print, sizeof print);
    } else {
        AppendPending(m_definition.GetLogoCommand(), m_definition.GetLogoCommandLength());
    }
    AppendCommand(PrinterCommand::Reset);
}

// Builds a 12-digit UPC-A code: a leading 0, ten digits from the text and a check digit. A printer
// with native barcodes draws it from the digits; otherwise it is drawn here as a bit image.
void CPrintJob::RenderBarcode(const char* text, int32_t length) {
    // The text right-aligned in 10 characters, cut to 10; each a digit.
    char digitsText[11];
    const int32_t shown = ClampInt(0, length, 10);
    std::memcpy(digitsText, text, static_cast<size_t>(shown));
    digitsText[shown] = 0;
    char field[16];
    // "4217" becomes six blanks and "4217", and the blanks then count as zeros. A longer text
    // keeps its first ten characters.
    std::snprintf(field, sizeof field, "%10.10s", digitsText);
    int32_t digits[12] = {0};
    for (int32_t i = 0; i < 10; ++i)
        digits[1 + i] = field[i] >= '0' && field[i] <= '9' ? field[i] - '0' : 0;
    // The digits at even indexes weigh three; digits[0] is 0 and can be left out. For "4217" that
    // is 3 * (2 + 7) + (4 + 1) = 32, so the check digit is 8. The outer remainder turns 10 into 0
    // when the sum ends in 0.
    int32_t sum = 3 * (digits[2] + digits[4] + digits[6] + digits[8] + digits[10]) +
                  (digits[1] + digits[3] + digits[5] + digits[7] + digits[9]);
    digits[11] = (10 - sum % 10) % 10;
    int32_t model = m_definition.GetModel();
    // What the line holds so far goes out first: the barcode lands at its
    // place in the line, with the sales-recording switches around it.
    FlushLine();
    if (m_definition.HasNativeBarcode()) {
        RowBytes bytes;
        // Models 0 to 2 get the barcode settings and the print command around the digits; other
        // models receive the bare digits and a Reset.
        bool forms = model >= 0 && model <= 2;
        if (forms) {
            // The last byte, 0x0C, is the length of the barcode data and must match the twelve
            // digits added below. The left margin set at the start is put back to 0 by the end
            // bytes.
            const uint8_t start[] = {0x1D, 0x4C, 0x9B, 0x00, 0x1D, 0x68, 0x64,
                                     0x1D, 0x77, 0x02, 0x1D, 0x6B, 0x41, 0x0C};
            bytes.Add(start, sizeof start);
        }
        for (int32_t i = 0; i < 12; ++i) {
            uint8_t c = static_cast<uint8_t>('0' + digits[i]);
            bytes.Add(&c, 1);
        }
        if (forms) {
            const uint8_t end[] = {0x1D, 0x4C, 0x00, 0x00};
            bytes.Add(end, sizeof end);
        }
        bytes.Add(m_definition.GetCommand(PrinterCommand::Reset),
                  m_definition.GetCommandLength(PrinterCommand::Reset));
        WriteOutput(bytes.bytes, bytes.length);
        return;
    }
    ImageForms forms = FormsFor(model, m_definition.GetImageMargin());
    if (!forms.printable)
        return;
    uint8_t row[kPlaneColumns] = {0};
    int32_t column = kBarcodeStartColumn;
    // Writes a pattern from its highest bit down, one column per module: 0x5 over 3 modules gives
    // dark, light, dark. Each dark byte is eight dots tall.
    auto modules = [&](uint32_t pattern, int32_t count) {
        for (int32_t i = count - 1; i >= 0; --i)
            row[column++] = (pattern >> i) & 1 ? 0xFF : 0x00;
    };
    // The parts follow in fixed order: 3 start modules, six digits of 7, 5 in the middle, six
    // digits of 7 and 3 at the end, 95 in all.
    modules(0x5, 3);
    for (int32_t i = 0; i < 6; ++i)
        modules(kUpcLeft[digits[i]], 7);
    modules(0x0A, 5);
    for (int32_t i = 6; i < 12; ++i)
        modules(~kUpcLeft[digits[i]] & 0x7F, 7);
    modules(0x5, 3);
    int32_t a = m_definition.GetSpacingAdjustment();
    SwitchToGraphic();
    // The same row is sent four times, making bars 32 dots tall.
    for (int32_t band = 0; band < 4; ++band) {
        RowBytes bytes;
        bytes.Add(m_definition.GetCommand(PrinterCommand::RedOff),
                  m_definition.GetCommandLength(PrinterCommand::RedOff));
        bytes.Header(forms);
        bytes.Zeros(forms.blanks);
        bytes.Add(row, kPlaneColumns);
        // Set before the line feed, so that the feed advances by the image spacing and the four
        // rows join up. The wider text spacing is put back after it.
        bytes.Add3(0x1B, 0x33, static_cast<uint8_t>(16 + a));
        if (forms.lineEnds) {
            bytes.Add(m_definition.GetCommand(PrinterCommand::CarriageReturn),
                      m_definition.GetCommandLength(PrinterCommand::CarriageReturn));
            bytes.Add(m_definition.GetCommand(PrinterCommand::LineFeed),
                      m_definition.GetCommandLength(PrinterCommand::LineFeed));
        }
        bytes.Add3(0x1B, 0x33, static_cast<uint8_t>(24 + a));
        WriteOutput(bytes.bytes, bytes.length);
    }
    WriteOutput(m_definition.GetCommand(PrinterCommand::Reset),
                m_definition.GetCommandLength(PrinterCommand::Reset));
    SwitchToText();
}

// Writes the form that RenderGraphic reads back: the tag, two digits and a blank, then a black and
// a red plane for each band. An image 20 rows high gives 3 bands. Returns 0 for an image that is
// null, not loaded or empty, and when an append fails.
int32_t CPrintJob::AppendGraphic(const CImage* image) {
    if (image == nullptr || image->IsLoaded() == 0 || image->GetHeight() <= 0)
        return 0;
    int32_t bands = (image->GetHeight() + 7) / 8;
    if (bands > kMaxAppendedBands)
        bands = kMaxAppendedBands;
    char tag[32];
    std::snprintf(tag, sizeof tag, "[GRAPHIC]%02ld ", static_cast<long>(bands));
    if (AppendText(tag) == 0)
        return 0;
    // Pixels are compared with these exact colours, so any other shade counts as paper.
    int32_t black = MakeRgb565(0, 0, 0);
    int32_t red = MakeRgb565(255, 0, 0);
    uint8_t plane[kPlaneColumns];
    for (int32_t band = 0; band < bands; ++band) {
        Plane(*image, band, kPlaneColumns, black, plane);
        if (AppendBytes(plane, kPlaneColumns) == 0)
            return 0;
        Plane(*image, band, kPlaneColumns, red, plane);
        if (AppendBytes(plane, kPlaneColumns) == 0)
            return 0;
    }
    return AppendText("[RESET]");
}

// With the high-resolution logo loaded only a short tag goes into the job. A printer with a stored
// logo then prints what LoadFlashLogos sent it earlier, so that must have run for the current
// image.
int32_t CPrintJob::AppendLogo(int32_t alternate) {
    if (alternate != 0)
        return AppendGraphic(g_iconLibrary.GetBuiltIn(kImgLogo1));
    if (g_iconLibrary.GetBuiltIn(kImgLogoHigh)->IsLoaded() != 0)
        return AppendText("[PRINTLOGO]");
    return AppendGraphic(g_iconLibrary.GetBuiltIn(kImgLogo));
}

// Runs a job of its own that carries the high-resolution logo to the printer. Returns 0 when that
// image is missing or empty, or when the job cannot be begun.
int32_t CPrintJob::LoadFlashLogos() {
    const CImage* image = g_iconLibrary.GetBuiltIn(kImgLogoHigh);
    if (image->IsLoaded() == 0 || image->GetHeight() <= 0)
        return 0;
    if (BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return 0;
    // The cap keeps the height at the three digits RenderFlashLogo reads. That method stores at
    // most 64 bands, or 512 rows, and steps over the rest.
    int32_t height = image->GetHeight() < kMaxFlashRows ? image->GetHeight() : kMaxFlashRows;
    AppendFormat("[FLASHLOGO]%03ld ", static_cast<long>(height));
    int32_t black = MakeRgb565(0, 0, 0);
    int32_t red = MakeRgb565(255, 0, 0);
    uint8_t plane[kFlashColumns];
    for (int32_t band = 0; band < (height + 7) / 8; ++band) {
        Plane(*image, band, kFlashColumns, black, plane);
        AppendBytes(plane, kFlashColumns);
        // RenderFlashLogo does not use the red plane, but it counts on the two-plane layout to
        // find the next band.
        Plane(*image, band, kFlashColumns, red, plane);
        AppendBytes(plane, kFlashColumns);
    }
    Render(0);
    EndJob();
    return 1;
}

// The drawer is opened through a print job holding nothing but the drawer tag, begun with a record
// made for this purpose. Returns 0 when the job cannot be begun; 1 does not tell whether the
// drawer really opened.
int32_t CPrintJob::OpenDrawer(int32_t second) {
    FiscalRecord kick = FiscalRecord::MakeDrawerKick();
    if (BeginJob(&kick, -1, 0, 0, 0) == 0)
        return 0;
    AppendText(second != 0 ? "[DRAWER2]" : "[DRAWER1]");
    Render(0);
    EndJob();
    return 1;
}
