// The renderer of a print job: markup to the command bytes of the printer
// definition, text laid out line by line in fixed-width columns, and the
// preview lines a screen shows instead of paper.
#include "base/Numbers.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/RenderState.h"

#include <cstdio>
#include <cstring>

// Render ends by swapping the two buffers, so both must have the same size: otherwise a position
// checked against one constant could lie outside the buffer that has taken its place.
static_assert(CPrintJob::kOutputSize == CPrintJob::kTextSize,
              "the output and the text trade buffers");

namespace {

using render::Fit;

constexpr uint8_t kCdataOpen[] = "<![CDATA[";
// The arrays also hold a closing NUL, which must not take part in a comparison, so the lengths are
// written out: 9 characters here, 12 for the split.
constexpr int32_t kCdataOpenLength = 9;
// What the CDATA writer puts before a '>' that would end "]]>" in content.
constexpr char kCdataSplit[] = "]]><![CDATA[";
constexpr int32_t kCdataSplitLength = 12;

// Holds FoldAccent's answer for each of the 256 byte values, so that folding a run costs one
// lookup per byte.
struct FoldTable {
    uint8_t map[256];
    FoldTable() {
        for (int32_t i = 0; i < 256; ++i)
            map[i] = CPrintJob::FoldAccent(static_cast<uint8_t>(i));
    }
};
const FoldTable& Folds() {
    // Built on the first call and kept from then on; the language makes sure this happens once,
    // even when threads arrive together.
    static const FoldTable table;
    return table;
}

} // namespace

// Folds in place and byte for byte, so a run keeps its length and a column count taken from it
// stays right.
void render::FoldRun(uint8_t* text, int32_t count) {
    const FoldTable& table = Folds();
    for (int32_t i = 0; i < count; ++i)
        text[i] = table.map[text[i]];
}

namespace {

// Removes the CDATA splits from bytes taken out of a CDATA section, so that
// they are the printer bytes again.
int32_t RemoveCdataSplits(uint8_t* bytes, int32_t count) {
    // Kept bytes move down within the same buffer, which works because out never passes i. The
    // writer turns "]]>" into 15 bytes: "]]", the 12 of the split, then ">". Here the first two
    // are copied, the split is skipped and ">" follows, which gives 3 again.
    int32_t out = 0;
    for (int32_t i = 0; i < count;) {
        // The length test comes first so that memcmp does not read past count; a split cut short
        // at the end is kept as ordinary bytes.
        if (i + kCdataSplitLength <= count &&
            std::memcmp(bytes + i, kCdataSplit, kCdataSplitLength) == 0) {
            i += kCdataSplitLength;
            continue;
        }
        bytes[out++] = bytes[i++];
    }
    return out;
}

} // namespace

// Puts the state back to the start of a job. Render must have set forPreview before this call,
// because the column counts depend on it: a preview has fixed widths of 32, 16 and 40, paper takes
// those of the printer definition.
void CPrintJob::ResetRenderState() {
    RenderState& s = *m_render;
    s.pendingLength = 0;
    s.runCount = 0;
    s.stretched = -1;
    s.fontDepth = 1;
    s.fontStack[0] = RenderState::kFontNormal;
    s.alignDepth = 1;
    s.alignStack[0] = RenderState::kAlignLeft;
    s.lineAlign = RenderState::kAlignLeft;
    s.noFit = false;
    if (s.forPreview != 0) {
        s.normalColumns = 32;
        s.largeColumns = 16;
        s.compressedColumns = 40;
    } else {
        s.normalColumns = m_definition.GetNormalColumns();
        s.largeColumns = m_definition.GetLargeColumns();
        s.compressedColumns = m_definition.GetCompressedColumns();
    }
    // The table points into the definition's own bytes and copies nothing, so the definition must
    // not change while a rendering runs.
    for (int32_t i = 0; i < RenderState::kCommandCount; ++i) {
        const PrinterCommand command = static_cast<PrinterCommand>(i);
        s.commands[i].bytes = reinterpret_cast<const char*>(m_definition.GetCommand(command));
        s.commands[i].length = m_definition.GetCommandLength(command);
    }
    s.fiscal.Clear();
    s.fiscalMode = false;
    s.reopen = false;
    s.inCdata = false;
    // These three are positions in the output, where 0 is a valid one, so -1 stands for a tag that
    // is not open.
    s.footerStart = -1;
    s.noMevStart = -1;
    s.ifMevStart = -1;
    s.previewLength = 0;
    s.previewText[0] = 0;
    s.lineLength = 0;
    s.line = m_lineScratch.get();
    s.lineInPlace = false;
    s.lineFont = 0;
    s.pendingCopied = 0;
}

// Sends the queued bytes out without waiting for the end of the line. Tags that note an output
// position call it first, so that commands queued before the tag land ahead of the mark. Text runs
// are not touched; they wait for EndLine.
void CPrintJob::FlushPending() {
    RenderState& s = *m_render;
    WriteOutput(m_segment.get(), s.pendingLength);
    s.pendingLength = 0;
}

void CPrintJob::WriteOutput(const void* bytes, int32_t count) {
    RenderState& s = *m_render;
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    uint8_t* out = m_output.get();
    if (!(s.fiscalMode && s.inCdata)) {
        int32_t n = Fit(count, kOutputSize - m_outputLength);
        if (n > 0)
            std::memcpy(out + m_outputLength, in, static_cast<size_t>(n));
        m_outputLength += n;
        return;
    }
    // Inside a CDATA section "]]>" would end it: the section is closed
    // before the '>' and a new one opened, so a reader gets the same bytes.
    for (int32_t i = 0; i < count; ++i) {
        // The look back is at the output, not the input, so a "]]" that ended one call and a ">"
        // that starts the next are still caught.
        if (in[i] == '>' && m_outputLength >= 2 && out[m_outputLength - 1] == ']' &&
            out[m_outputLength - 2] == ']') {
            // The split goes in whole or not at all, since half of one would leave the section
            // broken.
            if (m_outputLength + kCdataSplitLength > kOutputSize)
                return;
            std::memcpy(out + m_outputLength, kCdataSplit, kCdataSplitLength);
            m_outputLength += kCdataSplitLength;
        }
        if (m_outputLength >= kOutputSize)
            return;
        out[m_outputLength++] = in[i];
    }
}

void CPrintJob::WriteFiscalText(const uint8_t* bytes, int32_t count) {
    RenderState& s = *m_render;
    if (count <= 0)
        return;
    int32_t n = Fit(count, kOutputSize - m_outputLength);
    // Text built right at the end of the output, as OpenFiscal does it, is already in place and
    // only needs counting; for other text memmove allows the two ranges to overlap.
    if (bytes != m_output.get() + m_outputLength)
        std::memmove(m_output.get() + m_outputLength, bytes, static_cast<size_t>(n));
    m_outputLength += n;
    // The section state is read off the text itself: when its last 9 bytes open a CDATA section,
    // what comes next is content and WriteOutput must split it. Any other ending means outside.
    s.inCdata = count >= kCdataOpenLength &&
                std::memcmp(bytes + count - kCdataOpenLength, kCdataOpen, kCdataOpenLength) == 0;
}

void CPrintJob::CutOutput(int32_t length) {
    // The clamp lets a mark shorten the output but never lengthen it.
    LowerOutput(ClampInt(0, length, m_outputLength));
}

void CPrintJob::OpenFiscal(const FiscalRecord& record) {
    uint8_t* out = m_output.get() + m_outputLength;
    int32_t n = OpenFiscalRequest(record, out, kOutputSize - m_outputLength);
    WriteFiscalText(out, n);
}

void CPrintJob::CloseFiscal(const uint8_t* footer, int32_t footerLength) {
    RenderState& s = *m_render;
    uint8_t* out = m_output.get() + m_outputLength;
    int32_t n =
        CloseFiscalRequest(s.fiscal, out, kOutputSize - m_outputLength, footer, footerLength);
    WriteFiscalText(out, n);
    // Cleared after WriteFiscalText, which sets the flag from the text it was given; with both
    // flags down, later bytes go out plain again.
    s.inCdata = false;
    s.fiscalMode = false;
}

// Asks for the request text that must stand before graphic bytes, as SwitchToText does for their
// end. Outside fiscal mode both do nothing, and a count of 0 leaves the output and the section
// state as they are.
void CPrintJob::SwitchToGraphic() {
    RenderState& s = *m_render;
    if (!s.fiscalMode)
        return;
    uint8_t* out = m_output.get() + m_outputLength;
    WriteFiscalText(out, BeginFiscalGraphic(s.fiscal, out, kOutputSize - m_outputLength));
}

void CPrintJob::SwitchToText() {
    RenderState& s = *m_render;
    if (!s.fiscalMode)
        return;
    uint8_t* out = m_output.get() + m_outputLength;
    WriteFiscalText(out, EndFiscalGraphic(s.fiscal, out, kOutputSize - m_outputLength));
}

void CPrintJob::LineAppendPending(int32_t upTo) {
    RenderState& s = *m_render;
    int32_t end = Fit(upTo, s.pendingLength);
    // pendingCopied remembers how far the queue has been taken into this line, so no byte goes in
    // twice. With runs queued after 3 and 5 command bytes, the first call copies bytes 0 to 2, the
    // second 3 and 4, and the last one in EndLine the rest.
    if (end > s.pendingCopied) {
        LineAppend(reinterpret_cast<const char*>(m_segment.get()) + s.pendingCopied,
                   end - s.pendingCopied);
        s.pendingCopied = end;
    }
}

namespace {

// Writes t (n characters) into out as printf's "%-*.*s" (left) or
// "%*.*s" (right) would with width and precision w; gives the bytes written.
int32_t FitText(char* out, const char* t, int32_t n, int32_t w, bool right) {
    // With w = 5, "AB" becomes "AB" and 3 blanks, or 3 blanks and "AB" on the right; a text of 7
    // is cut to its first 5. A negative w would turn into a huge size, so callers test the width
    // first.
    const size_t shown = static_cast<size_t>(n < w ? n : w);
    const size_t blanks = static_cast<size_t>(w) - shown;
    if (right) {
        std::memset(out, ' ', blanks);
        std::memcpy(out + blanks, t, shown);
    } else {
        std::memcpy(out, t, shown);
        std::memset(out + shown, ' ', blanks);
    }
    return w;
}

} // namespace

// Lays out the one run that fills what the others leave of the line. The font is settled first,
// since the width is counted in its columns; then come the share of the other runs, the padding
// for the alignment, and the text itself, which goes both to the line and to the preview.
void CPrintJob::LayOutStretchedRun(int32_t r) {
    RenderState& s = *m_render;
    const TextRun& run = s.runs[r];
    int32_t n = run.length;
    bool resolvedLarge = false;
    bool resolvedCompressed = false;
    double columns = s.normalColumns;
    switch (run.font) {
    case RenderState::kFontLarge:
        columns = s.largeColumns;
        s.lineFont = 1;
        break;
    case RenderState::kFontCompressed:
        columns = s.compressedColumns;
        s.lineFont = 2;
        break;
    case RenderState::kFontMaxSize:
        // Takes the largest font in which the text fits. With 16, 32 and 40 columns, 10 characters
        // print large, 20 normal and 35 compressed; longer texts are compressed too and then cut
        // to the width unless noFit is set. The command goes straight into the line because the
        // tag itself queued none.
        if (n <= s.largeColumns) {
            LineAppend(s.Get(PrinterCommand::LargeOn).bytes, s.Get(PrinterCommand::LargeOn).length);
            columns = s.largeColumns;
            s.lineFont = 1;
            resolvedLarge = true;
        } else if (n <= s.normalColumns) {
            LineAppend(s.Get(PrinterCommand::Reset).bytes, s.Get(PrinterCommand::Reset).length);
            columns = s.normalColumns;
            s.lineFont = 0;
        } else {
            LineAppend(s.Get(PrinterCommand::CompressedOn).bytes,
                       s.Get(PrinterCommand::CompressedOn).length);
            columns = s.compressedColumns;
            s.lineFont = 2;
            resolvedCompressed = true;
        }
        break;
    default:
        columns = s.normalColumns;
        s.lineFont = 0;
        break;
    }
    // The share of the line that the other runs take (fonts 0, 1 and 2).
    double share = 0.0;
    for (int32_t i = 0; i < s.runCount; ++i) {
        const TextRun& other = s.runs[i];
        if (i == r || other.font < 0 || other.font > RenderState::kFontCompressed)
            continue;
        // Lengths in different fonts can't be added, fractions of a line can: 8 characters of a
        // 32-column font take 0.25, and 4 of a 16-column font take 0.25 as well.
        share += static_cast<double>(other.length) / s.ColumnsOf(other.font);
    }
    const int32_t w = StretchedWidth(share, columns);
    // Applies where one large column is exactly two normal ones and the run has the line to
    // itself, so that blanks of the normal font can place large text by half a column.
    bool largeCentring = (run.font == RenderState::kFontLarge || resolvedLarge) &&
                         s.largeColumns * 2 == s.normalColumns && s.runCount == 1;
    if (w > 0) {
        const char* t = run.text;
        int32_t pad = 0;
        if (s.lineAlign == RenderState::kAlignCentre) {
            pad = n < w ? (w - n) / 2 : 0;
            int32_t d = w - n;
            // An odd rest can't be halved in large columns. For 5 characters in 16, d is 11 and
            // pad would be 5, half a column short; 11 normal blanks are 5.5 large columns, the
            // exact middle. Large print is switched off for the blanks and on again for the text,
            // and noFit keeps the text from being filled up to the full width afterwards.
            if (largeCentring && d > 0 && (d % 2) == 1) {
                LineAppend(s.Get(PrinterCommand::LargeOff).bytes,
                           s.Get(PrinterCommand::LargeOff).length);
                char blanks[100];
                std::memset(blanks, ' ', static_cast<size_t>(d));
                LineAppend(blanks, d);
                LineAppend(s.Get(PrinterCommand::LargeOn).bytes,
                           s.Get(PrinterCommand::LargeOn).length);
                s.noFit = true;
                std::memset(blanks, ' ', static_cast<size_t>(pad / 2));
                PreviewAppend(blanks, pad / 2);
                pad = 0;
            }
        }
        // Widths are at most 80 columns, pads and blanks less: 400 bytes hold
        // the widest result. It is built in place at the end of the line when
        // that room is there, else apart and appended (and cut) as any piece.
        char apart[400];
        const bool inPlace = kLineScratchSize - s.lineLength >= static_cast<int32_t>(sizeof apart);
        char* buffer = inPlace ? s.line + s.lineLength : apart;
        int32_t length = 0;
        switch (s.lineAlign) {
        case RenderState::kAlignCentre:
            if (pad == 0) {
                if (s.noFit) {
                    std::memcpy(buffer, t, static_cast<size_t>(n));
                    length = n;
                } else {
                    length = FitText(buffer, t, n, w, false);
                }
            } else {
                std::memset(buffer, ' ', static_cast<size_t>(pad));
                if (s.noFit) {
                    std::memcpy(buffer + pad, t, static_cast<size_t>(n));
                    length = pad + n;
                } else {
                    // The text is filled up to the rest of the width, so the piece is still w
                    // columns: 4 characters in 10 give 3 blanks, the text and 3 blanks.
                    length = pad + FitText(buffer + pad, t, n, w - pad, false);
                }
            }
            break;
        case RenderState::kAlignRight:
            if (s.noFit) {
                std::memcpy(buffer, t, static_cast<size_t>(n));
                length = n;
            } else {
                length = FitText(buffer, t, n, w, true);
            }
            break;
        default:
            if (s.noFit) {
                std::memcpy(buffer, t, static_cast<size_t>(n));
                length = n;
            } else {
                length = FitText(buffer, t, n, w, false);
            }
            break;
        }
        if (inPlace)
            s.lineLength += length;
        else
            LineAppend(buffer, length);
        // The preview gets the laid-out text alone, without the printer commands that stand around
        // it in the line.
        PreviewAppend(buffer, length < kPreviewColumns ? length : kPreviewColumns);
    }
    // These undo the commands sent when the font was chosen above, as the closing tag of the
    // maximum size queues none. They stand outside the width test because the opening ones were
    // sent whatever the width.
    if (resolvedLarge)
        LineAppend(s.Get(PrinterCommand::LargeOff).bytes, s.Get(PrinterCommand::LargeOff).length);
    if (resolvedCompressed)
        LineAppend(s.Get(PrinterCommand::CompressedOff).bytes,
                   s.Get(PrinterCommand::CompressedOff).length);
}

// Chooses where the next piece of the line is composed. Straight in the output saves a copy, but
// needs room for a full scratch line, so that the same limit holds in both places. In fiscal mode
// the scratch buffer is used, because the bytes must pass through WriteOutput to have "]]>" split.
void CPrintJob::BeginLinePiece() {
    RenderState& s = *m_render;
    s.lineLength = 0;
    s.lineInPlace = !s.fiscalMode && kOutputSize - m_outputLength >= kLineScratchSize;
    s.line = s.lineInPlace ? reinterpret_cast<char*>(m_output.get() + m_outputLength)
                           : m_lineScratch.get();
}

void CPrintJob::FlushLine() {
    RenderState& s = *m_render;
    // A line composed in place is already where the output goes, whole.
    if (s.lineInPlace)
        m_outputLength += s.lineLength;
    else
        WriteOutput(m_lineScratch.get(), s.lineLength);
    // s.line still points at the start of the piece just written, so BeginLinePiece must run
    // before anything more is appended.
    s.lineLength = 0;
}

// Composes the collected runs into one line. Each run notes in pendingBefore how many command
// bytes were queued ahead of it, and those go in first, so commands and text keep the order of the
// markup.
void CPrintJob::EndLine() {
    RenderState& s = *m_render;
    // The test comes before the line index is used, which keeps the writes below inside the
    // preview buffer.
    if (s.forPreview != 0 && m_previewCount >= kPreviewMaxLines)
        return;
    BeginLinePiece();
    s.previewLength = 0;
    s.previewText[0] = 0;
    s.lineFont = 0;
    s.pendingCopied = 0;
    for (int32_t i = 0; i < s.runCount; ++i) {
        const TextRun& run = s.runs[i];
        LineAppendPending(run.pendingBefore);
        if (run.font == RenderState::kFontBarcode) {
            RenderBarcode(run.text, run.length);
            // The barcode wrote to the output: the line goes on after it.
            BeginLinePiece();
        } else if (i == s.stretched) {
            LayOutStretchedRun(i);
        } else {
            LineAppend(run.text, run.length);
            PreviewAppend(run.text, run.length < kPreviewColumns ? run.length : kPreviewColumns);
        }
    }
    LineAppendPending(s.pendingLength);
    FlushLine();
    if (s.forPreview != 0) {
        char* line = m_previewLines.get() + m_previewCount * kPreviewLineSize;
        int32_t n = s.previewLength < kPreviewColumns ? s.previewLength : kPreviewColumns;
        // The whole line is zeroed by a fixed-size fill, then its text laid over.
        std::memset(line, 0, kPreviewLineSize);
        std::memcpy(line, s.previewText, static_cast<size_t>(n));
        // lineFont starts each line at 0 and takes the font of the stretched run when there is
        // one.
        m_previewFonts[m_previewCount] = static_cast<uint8_t>(s.lineFont);
        if (m_previewCount + 1 > m_previewHighWater)
            m_previewHighWater = m_previewCount + 1;
    }
    // Just the state of a single line is reset. The font and alignment stacks stay, so a tag left
    // open carries on into the next line.
    s.runCount = 0;
    s.pendingLength = 0;
    s.stretched = -1;
    s.noFit = false;
    s.lineAlign = RenderState::kAlignLeft;
}

// Carries out one tag. The position is the first byte after the tag, and *advance comes in holding
// the tag's own length; a tag with a raw payload adds the bytes it used, so that Render does not
// read them as markup. Printer commands are queued, not written at once, and take their place
// among the text when the line ends.
void CPrintJob::ActOnTag(int32_t code, const uint8_t* position, int32_t remaining,
                         int32_t* advance) {
    RenderState& s = *m_render;
    using namespace markup;
    switch (code) {
    case kCenter:
    case kRight:
        s.PushAlign(code == kCenter ? RenderState::kAlignCentre : RenderState::kAlignRight);
        return;
    case kCenter + kClosing:
    case kRight + kClosing:
        s.PopAlign();
        return;
    case kLarge:
    case kCpress:
    case kMaxSize:
    case kBarcode: {
        int32_t font = code == kLarge     ? RenderState::kFontLarge
                       : code == kCpress  ? RenderState::kFontCompressed
                       : code == kMaxSize ? RenderState::kFontMaxSize
                                          : RenderState::kFontBarcode;
        // The maximum size and the barcode send no command here: the first is resolved once the
        // run's length is known, the second is drawn when the line ends.
        s.PushFont(font);
        if (code == kLarge)
            AppendCommand(PrinterCommand::LargeOn);
        else if (code == kCpress)
            AppendCommand(PrinterCommand::CompressedOn);
        return;
    }
    case kLarge + kClosing:
    case kCpress + kClosing:
    case kMaxSize + kClosing:
    case kBarcode + kClosing:
        // PopFont is not told which tag closes, so the latest font goes, even when tags are
        // crossed.
        s.PopFont();
        if (code == kLarge + kClosing)
            AppendCommand(PrinterCommand::LargeOff);
        else if (code == kCpress + kClosing)
            AppendCommand(PrinterCommand::CompressedOff);
        return;
    case kRouge:
        AppendCommand(PrinterCommand::RedOn);
        return;
    case kRouge + kClosing:
        AppendCommand(PrinterCommand::RedOff);
        return;
    case kReset:
        // Depth 1 leaves the base entries, normal font and left alignment, whatever tags were
        // open.
        s.fontDepth = 1;
        s.alignDepth = 1;
        AppendCommand(PrinterCommand::Reset);
        return;
    case kSt:
        // Marks the index that the next run will get. If no text follows before the line ends, no
        // run has that index and nothing is stretched; a second tag on the line replaces the
        // first.
        s.stretched = s.runCount;
        return;
    case kNcPound:
        s.noFit = true;
        return;
    case kCr:
        // Queued before EndLine so that the command closes this very line; the other way round it
        // would start the next one. A line feed, in contrast, stays queued and goes out with the
        // next line or flush.
        AppendCommand(PrinterCommand::CarriageReturn);
        EndLine();
        return;
    case kLf:
        AppendCommand(PrinterCommand::LineFeed);
        PassPreviewLine();
        return;
    case kCutter:
        AppendCommand(PrinterCommand::Cut);
        FlushPending();
        return;
    case kDrawer1:
        AppendCommand(PrinterCommand::Drawer1);
        return;
    case kDrawer2:
        AppendCommand(PrinterCommand::Drawer2);
        return;
    case kDrawerStatus:
        AppendCommand(PrinterCommand::DrawerStatus);
        return;
    case kClrScr:
    case kClrScr + kClosing:
        ClearPreview();
        return;
    case kGraphic:
        *advance += RenderGraphic(position, remaining);
        return;
    case kFlashLogo:
        *advance += RenderFlashLogo(position, remaining);
        return;
    case kPrintLogo:
        RenderPrintLogo();
        return;
    case kMevData: {
        // A request still open is ended before its record is overwritten, since CloseFiscal reads
        // that record.
        if (s.fiscalMode)
            CloseFiscal(nullptr, 0);
        // A text that ends inside the payload gives what is left: with 1000 bytes remaining, 1000
        // are copied and the rest of the record stays cleared. The payload is skipped even without
        // a fiscal printer, or its bytes would be printed.
        int32_t n = remaining < kFiscalPayload ? remaining : kFiscalPayload;
        s.fiscal.Clear();
        std::memcpy(s.fiscal.Bytes(), position, static_cast<size_t>(n));
        *advance += n;
        if (HasFiscalPrinter()) {
            s.fiscalMode = true;
            OpenFiscal(s.fiscal);
        }
        return;
    }
    case kFooterMev:
        FlushPending();
        if (s.fiscalMode)
            s.footerStart = m_outputLength;
        return;
    case kFooterMev + kClosing: {
        FlushPending();
        if (s.fiscalMode) {
            // Without an opening tag the length is 0, and the request is closed with no footer.
            int32_t length = s.footerStart >= 0 ? m_outputLength - s.footerStart : 0;
            if (length >= 1 && length <= 9999) {
                // The footer was rendered into the output, exactly where the closing text will be
                // built, so it is copied aside before the output is lowered to its start.
                std::unique_ptr<uint8_t[]> footer(new uint8_t[10000]);
                std::memcpy(footer.get(), m_output.get() + s.footerStart,
                            static_cast<size_t>(length));
                bool fromCdata = s.inCdata;
                LowerOutput(s.footerStart);
                // WriteOutput added splits while the footer counted as CDATA content; they are
                // taken out so that CloseFiscal gets the plain printer bytes.
                if (fromCdata)
                    length = RemoveCdataSplits(footer.get(), length);
                CloseFiscal(footer.get(), length);
            } else {
                CloseFiscal(nullptr, 0);
            }
            // The next request is not opened here but at the next token, when Render can see
            // whether that token brings a record of its own.
            s.reopen = true;
        }
        s.footerStart = -1;
        return;
    }
    case kNoMev:
        FlushPending();
        s.noMevStart = m_outputLength;
        return;
    // The content is rendered first and cut out again at the closing tag: this pair drops it in
    // fiscal mode, the next pair outside it. The mode that counts is the one at the closing tag.
    case kNoMev + kClosing:
        FlushPending();
        if (s.fiscalMode && s.noMevStart >= 0)
            CutOutput(s.noMevStart);
        s.noMevStart = -1;
        return;
    case kIfMev:
        FlushPending();
        s.ifMevStart = m_outputLength;
        return;
    case kIfMev + kClosing:
        FlushPending();
        if (!s.fiscalMode && s.ifMevStart >= 0)
            CutOutput(s.ifMevStart);
        s.ifMevStart = -1;
        return;
    case kBuzzer:
    case kSt + kClosing:
    case kPreCmd:
    case kPreCmd + kClosing:
        return;
    default:
        break;
    }
    if (code >= kRawByte) {
        // The code carries the byte itself: 1027 gives byte 27.
        uint8_t byte = static_cast<uint8_t>(code - kRawByte);
        AppendPending(&byte, 1);
        return;
    }
    char tag[16];
    // A code without a case shows up as its number in brackets, such as "[107]" for the header
    // tag.
    int32_t n = std::snprintf(tag, sizeof tag, "[%ld]", static_cast<long>(code));
    AppendPending(tag, n);
}

// Turns the markup in m_text into printer bytes, token by token, and leaves them in m_text. The
// markup is gone afterwards, for a preview as well, so a second call would read printer bytes as
// markup.
int32_t CPrintJob::Render(int32_t forPreview) {
    ClearPreview();
    // A spooled job keeps its markup and is not rendered here; a preview of it still is.
    if (forPreview == 0 && IsSpooled())
        return 1;
    RenderState& s = *m_render;
    s.forPreview = forPreview;
    ResetRenderState();
    m_outputLength = 0;
    m_outputPeak = 0;
    uint8_t* text = m_text.get();
    int32_t end = m_textLength;
    int32_t p = 0;
    while (p < end) {
        int32_t length = 0;
        const int32_t code = NextPrintToken(text + p, end - p, &length);
        if (code == markup::kEnd)
            break;
        // This comes after the test for the end, so a footer that closes the text does not open an
        // empty request behind it. A token with its own record opens the request itself in
        // ActOnTag.
        if (s.reopen) {
            if (code != markup::kMevData && HasFiscalPrinter()) {
                s.fiscal = FiscalRecord::MakeDefault();
                s.fiscalMode = true;
                OpenFiscal(s.fiscal);
            }
            s.reopen = false;
        }
        if (code == markup::kText) {
            AddTextRun(text + p, length);
            p += length;
            continue;
        }
        int32_t advance = length;
        ActOnTag(code, text + p + length, end - p - length, &advance);
        p += advance;
    }
    // Queued commands go out before the request is closed, so that they still land inside it.
    FlushPending();
    if (s.fiscalMode)
        CloseFiscal(nullptr, 0);
    // The output becomes the text, the text's buffer the next output. Past
    // the output's length its buffer is zeroed as far as anything was
    // written there: the text of its last turn and this rendering's bytes.
    const int32_t length = ClampInt(0, m_outputLength, kTextSize);
    // Cutting lowers the length but leaves bytes behind. If 500 bytes were written and then cut to
    // 300, and the buffer's earlier text had 450, the zeroing runs from 300 to 500.
    const int32_t peak = m_outputLength > m_outputPeak ? m_outputLength : m_outputPeak;
    int32_t dirty = peak > m_outputDirty ? peak : m_outputDirty;
    dirty = dirty < kTextSize + 1 ? dirty : kTextSize + 1;
    if (dirty > length)
        std::memset(m_output.get() + length, 0, static_cast<size_t>(dirty - length));
    m_output.swap(m_text);
    // The old text's buffer is now the output, and it holds bytes up to the old text's end; the
    // next rendering clears them from this mark.
    m_outputDirty = end;
    m_outputLength = 0;
    m_textLength = length;
    return 1;
}
