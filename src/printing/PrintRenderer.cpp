// The renderer of a print job: markup to the command bytes of the printer
// definition, text laid out line by line in fixed-width columns, and the
// preview lines a screen shows instead of paper.
#include "base/Numbers.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/RenderState.h"

#include <immintrin.h>

#include <bit>
#include <cstdio>
#include <cstring>

static_assert(CPrintJob::kOutputSize == CPrintJob::kTextSize,
              "the output and the text trade buffers");

namespace {

using render::Fit;

int32_t SimdLevel();

constexpr uint64_t kCloses = 0x5D5D5D5D5D5D5D5DULL; // ']' in every byte

constexpr uint8_t kCdataOpen[] = "<![CDATA[";
constexpr int32_t kCdataOpenLength = 9;
// What the CDATA writer puts before a '>' that would end "]]>" in content.
constexpr char kCdataSplit[] = "]]><![CDATA[";
constexpr int32_t kCdataSplitLength = 12;

struct FoldTable {
    uint8_t map[256];
    FoldTable() {
        for (int32_t i = 0; i < 256; ++i)
            map[i] = CPrintJob::FoldAccent(static_cast<uint8_t>(i));
    }
};
const FoldTable& Folds() {
    static const FoldTable table;
    return table;
}

} // namespace

void render::FoldRun(uint8_t* text, int32_t count) {
    const FoldTable& table = Folds();
    for (int32_t i = 0; i < count; ++i)
        text[i] = table.map[text[i]];
}

namespace {

// Removes the CDATA splits from bytes taken out of a CDATA section, so that
// they are the printer bytes again.
int32_t RemoveCdataSplits(uint8_t* bytes, int32_t count) {
    int32_t out = 0;
    for (int32_t i = 0; i < count;) {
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
    for (int32_t i = 0; i < RenderState::kCommandCount; ++i) {
        const PrinterCommand command = static_cast<PrinterCommand>(i);
        s.commands[i].bytes = reinterpret_cast<const char*>(m_definition.GetCommand(command));
        s.commands[i].length = m_definition.GetCommandLength(command);
    }
    s.fiscal.Clear();
    s.fiscalMode = false;
    s.reopen = false;
    s.inCdata = false;
    s.footerStart = -1;
    s.noMevStart = -1;
    s.ifMevStart = -1;
    s.previewLength = 0;
    s.previewText[0] = 0;
    // The widths and line templates hang on the columns, the command bytes,
    // whether a preview is made and the compares that replay them (a
    // template learnt for 64-byte permutes may have no pieces): a rendering
    // with another printer definition, the other kind or other compares
    // starts a new generation, which forgets them.
    s.simdLevel = SimdLevel() < s.simdCap ? SimdLevel() : s.simdCap;
    const bool sameLayout =
        s.generation != 0 && s.layoutPreview == (s.forPreview != 0) &&
        s.layoutSimd == s.simdLevel &&
        std::memcmp(s.layoutPrinter, m_definition.Bytes(), PrinterDefinition::kSize) == 0;
    s.layoutPreview = s.forPreview != 0;
    s.layoutSimd = s.simdLevel;
    std::memcpy(s.layoutPrinter, m_definition.Bytes(), PrinterDefinition::kSize);
    if (!sameLayout && ++s.generation == 0) {
        std::memset(s.widths, 0, sizeof s.widths);
        for (render::LineTemplate& t : s.templates)
            t.generation = 0;
        s.generation = 1;
    }
    s.learnCr = -1;
    s.pendingInOutput = 0;
    s.lineLength = 0;
    s.line = m_lineScratch.get();
    s.lineInPlace = false;
    s.lineFont = 0;
    s.pendingCopied = 0;
}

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
        if (in[i] == '>' && m_outputLength >= 2 && out[m_outputLength - 1] == ']' &&
            out[m_outputLength - 2] == ']') {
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
    if (bytes != m_output.get() + m_outputLength)
        std::memmove(m_output.get() + m_outputLength, bytes, static_cast<size_t>(n));
    m_outputLength += n;
    s.inCdata = count >= kCdataOpenLength &&
                std::memcmp(bytes + count - kCdataOpenLength, kCdataOpen, kCdataOpenLength) == 0;
}

void CPrintJob::CutOutput(int32_t length) {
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
    s.inCdata = false;
    s.fiscalMode = false;
}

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
    if (end > s.pendingCopied) {
        LineAppend(reinterpret_cast<const char*>(m_segment.get()) + s.pendingCopied,
                   end - s.pendingCopied);
        s.pendingCopied = end;
    }
}

namespace {

// Writes t (n characters) into out as printf's "%-*.*s" (left) or
// "%*.*s" (right) would with width and precision w; gives the bytes written.
[[gnu::always_inline]] inline int32_t FitText(char* out, const char* t, int32_t n, int32_t w,
                                              bool right) {
    int32_t shown = n < w ? n : w;
    int32_t blanks = w - shown;
    if (right) {
        render::FillBlanks(out, blanks);
        render::CopySmall(out + blanks, t, shown);
    } else {
        render::CopySmall(out, t, shown);
        render::FillBlanks(out + shown, blanks);
    }
    return w;
}

} // namespace

namespace {

// The width of a stretched run in columns of its font, given the share of
// the line that the other runs take.
int32_t StretchWidth(double share, double columns) {
    if (share > 0.0001)
        share -= 0.0001;
    return static_cast<int32_t>((1.0 - share) * columns);
}

} // namespace

void CPrintJob::LayOutStretchedRun(int32_t r) {
    RenderState& s = *m_render;
    const TextRun& run = s.runs[r];
    // The other runs that take a share of the line (fonts 0, 1 and 2).
    int32_t others = 0;
    int32_t otherFont = 0;
    int32_t otherLength = 0;
    for (int32_t i = 0; i < s.runCount; ++i) {
        const TextRun& other = s.runs[i];
        if (i == r || other.font < 0 || other.font > RenderState::kFontCompressed)
            continue;
        ++others;
        otherFont = other.font;
        otherLength = other.length;
    }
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
    int32_t w = 0;
    if (others == 0) {
        w = StretchWidth(0.0, columns);
    } else if (others == 1) {
        // One other run, as on nearly every line: its width is worked out
        // once per rendering for each font pair and length.
        RenderState::Width& known = s.widths[s.lineFont][otherFont][otherLength];
        if (known.generation != s.generation) {
            known.generation = s.generation;
            known.width =
                StretchWidth(static_cast<double>(otherLength) / s.ColumnsOf(otherFont), columns);
        }
        w = known.width;
    } else {
        double share = 0.0;
        for (int32_t i = 0; i < s.runCount; ++i) {
            const TextRun& other = s.runs[i];
            if (i == r || other.font < 0 || other.font > RenderState::kFontCompressed)
                continue;
            share += static_cast<double>(other.length) / s.ColumnsOf(other.font);
        }
        w = StretchWidth(share, columns);
    }
    bool largeCentring = (run.font == RenderState::kFontLarge || resolvedLarge) &&
                         s.largeColumns * 2 == s.normalColumns && s.runCount == 1;
    if (w > 0) {
        const char* t = run.text;
        int32_t pad = 0;
        if (s.lineAlign == RenderState::kAlignCentre) {
            pad = n < w ? (w - n) / 2 : 0;
            int32_t d = w - n;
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
                render::FillBlanks(buffer, pad);
                if (s.noFit) {
                    std::memcpy(buffer + pad, t, static_cast<size_t>(n));
                    length = pad + n;
                } else {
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
        PreviewAppend(buffer, length < kPreviewColumns ? length : kPreviewColumns);
    }
    if (resolvedLarge)
        LineAppend(s.Get(PrinterCommand::LargeOff).bytes, s.Get(PrinterCommand::LargeOff).length);
    if (resolvedCompressed)
        LineAppend(s.Get(PrinterCommand::CompressedOff).bytes,
                   s.Get(PrinterCommand::CompressedOff).length);
}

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
    s.lineLength = 0;
}

void CPrintJob::EndLine() {
    RenderState& s = *m_render;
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
        render::CopySmall(line, s.previewText, n);
        m_previewFonts[m_previewCount] = static_cast<uint8_t>(s.lineFont);
        if (m_previewCount + 1 > m_previewHighWater)
            m_previewHighWater = m_previewCount + 1;
    }
    s.runCount = 0;
    s.pendingLength = 0;
    s.stretched = -1;
    s.noFit = false;
    s.lineAlign = RenderState::kAlignLeft;
}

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
        s.fontDepth = 1;
        s.alignDepth = 1;
        AppendCommand(PrinterCommand::Reset);
        return;
    case kSt:
        s.stretched = s.runCount;
        return;
    case kNcPound:
        s.noFit = true;
        return;
    case kCr:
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
        if (s.fiscalMode)
            CloseFiscal(nullptr, 0);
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
            int32_t length = s.footerStart >= 0 ? m_outputLength - s.footerStart : 0;
            if (length >= 1 && length <= 9999) {
                std::unique_ptr<uint8_t[]> footer(new uint8_t[10000]);
                std::memcpy(footer.get(), m_output.get() + s.footerStart,
                            static_cast<size_t>(length));
                bool fromCdata = s.inCdata;
                LowerOutput(s.footerStart);
                if (fromCdata)
                    length = RemoveCdataSplits(footer.get(), length);
                CloseFiscal(footer.get(), length);
            } else {
                CloseFiscal(nullptr, 0);
            }
            s.reopen = true;
        }
        s.footerStart = -1;
        return;
    }
    case kNoMev:
        FlushPending();
        s.noMevStart = m_outputLength;
        return;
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
        uint8_t byte = static_cast<uint8_t>(code - kRawByte);
        AppendPending(&byte, 1);
        return;
    }
    char tag[16];
    int32_t n = std::snprintf(tag, sizeof tag, "[%ld]", static_cast<long>(code));
    AppendPending(tag, n);
}

namespace {

// "[LF]" as the four bytes of a line's end; a guessed template without a
// line feed must not be taken for a line that has one, which a lookup would
// give to another template.
constexpr uint32_t kLineFeedWord = 0x5D464C5BU;
inline bool FollowedByLineFeed(const uint8_t* at, const render::LineTemplate& t) {
    uint32_t word;
    std::memcpy(&word, at + t.length, sizeof word);
    return !t.lineFeed && word == kLineFeedWord;
}

// The 64 bytes at a line's start as bit masks: "[", "]", "R" and bytes of
// 128 and above; and whether its tag bytes are those of a template.
namespace sse2 {
struct Window {
    uint64_t opens;
    uint64_t closes;
    uint64_t rs;
    uint64_t high;
    uint64_t nuls;
    // Where "[LF]" starts.
    uint64_t lineFeeds;
};
inline uint64_t Matches(__m128i chunk, char c) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(c))));
}
inline Window Scan(const uint8_t* at) {
    Window w{0, 0, 0, 0, 0, 0};
    uint64_t ls = 0;
    uint64_t fs = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
        w.opens |= Matches(chunk, '[') << (16 * i);
        w.closes |= Matches(chunk, ']') << (16 * i);
        w.rs |= Matches(chunk, 'R') << (16 * i);
        w.nuls |= Matches(chunk, 0) << (16 * i);
        ls |= Matches(chunk, 'L') << (16 * i);
        fs |= Matches(chunk, 'F') << (16 * i);
        w.high |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(chunk)))
                  << (16 * i);
    }
    w.lineFeeds = w.opens & (ls >> 1) & (fs >> 2) & (w.closes >> 3);
    return w;
}
inline bool TagsMatch(const uint8_t* at, const render::LineTemplate& t) {
    __m128i differ = _mm_setzero_si128();
    for (int32_t i = 0; i < 4; ++i) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
        const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(t.tagBytes) + i);
        const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(t.tagMask) + i);
        differ = _mm_or_si128(differ, _mm_and_si128(_mm_xor_si128(chunk, bytes), mask));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
}
// Whether the line at is one of t's shape: the same "[" within its length,
// no NUL, the same tag bytes.
inline bool Guess(const uint8_t* at, const render::LineTemplate& t, uint32_t generation) {
    if (t.generation != generation || t.rejected)
        return false;
    const Window w = Scan(at);
    return (w.opens & t.keep) == t.opens && (w.nuls & t.keep) == 0 && TagsMatch(at, t) &&
           !FollowedByLineFeed(at, t);
}
// The accents of the line folded in place as a run's are, then the
// template's printer bytes at out and, for a preview, its preview line;
// gives the end of the printer bytes.
struct Folder {
    explicit Folder(const uint8_t* folds) : map(folds) {}
    const uint8_t* map;
};
inline void FoldLine(uint8_t* at, uint64_t high, const Folder& folder) {
    for (; high != 0; high &= high - 1) {
        const int32_t i = std::countr_zero(high);
        at[i] = folder.map[at[i]];
    }
}
inline uint64_t HighBytes(const uint8_t* at) {
    uint64_t high = 0;
    for (int32_t i = 0; i < 4; ++i)
        high |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i)))))
                << (16 * i);
    return high;
}
inline void WritePreview(uint8_t* line, const uint8_t* at, const render::LineTemplate& t) {
    uint8_t composed[CPrintJob::kPreviewLineSize + 64];
    render::ApplyPieces(composed, t.previewPieces, t.previewPieceCount, t.pool, at);
    std::memcpy(line, composed, CPrintJob::kPreviewLineSize);
}
inline uint8_t* Write(uint8_t* out, uint8_t* line, uint8_t* at, const render::LineTemplate& t,
                      bool preview, const Folder& folder) {
    FoldLine(at, HighBytes(at) & t.keep, folder);
    if (preview)
        WritePreview(line, at, t);
    return render::ApplyPieces(out, t.pieces, t.pieceCount, t.pool, at);
}
} // namespace sse2

namespace avx2 {
using sse2::Folder;
using sse2::Window;
[[gnu::target("avx2"), gnu::always_inline]] inline uint64_t Matches(__m256i lo, __m256i hi,
                                                                    char c) {
    const __m256i v = _mm256_set1_epi8(c);
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, v))) |
           static_cast<uint64_t>(
               static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, v))))
               << 32;
}
[[gnu::target("avx2"), gnu::always_inline]] inline Window Scan(const uint8_t* at) {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    Window w;
    w.opens = Matches(lo, hi, '[');
    w.closes = Matches(lo, hi, ']');
    w.rs = Matches(lo, hi, 'R');
    w.nuls = Matches(lo, hi, 0);
    w.lineFeeds =
        w.opens & (Matches(lo, hi, 'L') >> 1) & (Matches(lo, hi, 'F') >> 2) & (w.closes >> 3);
    w.high = static_cast<uint32_t>(_mm256_movemask_epi8(lo)) |
             static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hi))) << 32;
    return w;
}
[[gnu::target("avx2"), gnu::always_inline]] inline bool TagsMatch(const uint8_t* at,
                                                                  const render::LineTemplate& t) {
    const __m256i* bytes = reinterpret_cast<const __m256i*>(t.tagBytes);
    const __m256i* mask = reinterpret_cast<const __m256i*>(t.tagMask);
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    const __m256i differ = _mm256_or_si256(
        _mm256_and_si256(_mm256_xor_si256(lo, _mm256_load_si256(bytes)), _mm256_load_si256(mask)),
        _mm256_and_si256(_mm256_xor_si256(hi, _mm256_load_si256(bytes + 1)),
                         _mm256_load_si256(mask + 1)));
    return _mm256_testz_si256(differ, differ) != 0;
}
[[gnu::target("avx2"), gnu::always_inline]] inline bool
Guess(const uint8_t* at, const render::LineTemplate& t, uint32_t generation) {
    if (t.generation != generation || t.rejected)
        return false;
    const Window w = Scan(at);
    return (w.opens & t.keep) == t.opens && (w.nuls & t.keep) == 0 && TagsMatch(at, t) &&
           !FollowedByLineFeed(at, t);
}
[[gnu::target("avx2"), gnu::always_inline]] inline uint8_t*
Write(uint8_t* out, uint8_t* line, uint8_t* at, const render::LineTemplate& t, bool preview,
      const Folder& folder) {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    const uint64_t high = static_cast<uint32_t>(_mm256_movemask_epi8(lo)) |
                          static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hi)))
                              << 32;
    sse2::FoldLine(at, high & t.keep, folder);
    if (preview)
        sse2::WritePreview(line, at, t);
    return render::ApplyPieces(out, t.pieces, t.pieceCount, t.pool, at);
}
} // namespace avx2

namespace avx512 {
using sse2::Window;
[[gnu::target("avx512f,avx512bw"), gnu::always_inline]] inline Window Scan(const uint8_t* at) {
    const __m512i v = _mm512_loadu_si512(at);
    Window w;
    w.opens = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('['));
    w.closes = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(']'));
    w.rs = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('R'));
    w.high = _mm512_movepi8_mask(v);
    w.nuls = _mm512_testn_epi8_mask(v, v);
    w.lineFeeds = w.opens & (_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('L')) >> 1) &
                  (_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('F')) >> 2) & (w.closes >> 3);
    return w;
}
[[gnu::target("avx512f,avx512bw"), gnu::always_inline]] inline bool
TagsMatch(const uint8_t* at, const render::LineTemplate& t) {
    return _mm512_mask_cmpneq_epi8_mask(t.tagBits, _mm512_loadu_si512(at),
                                        _mm512_load_si512(t.tagBytes)) == 0;
}
// The guess checked with masked compares: the "[" and NULs within the
// line's length, and the tag bytes.
[[gnu::target("avx512f,avx512bw"), gnu::always_inline]] inline bool
Guess(const uint8_t* at, const render::LineTemplate& t, uint32_t generation) {
    const __m512i v = _mm512_loadu_si512(at);
    const uint64_t opens = _mm512_mask_cmpeq_epi8_mask(t.keep, v, _mm512_set1_epi8('['));
    const uint64_t wrong =
        _mm512_mask_testn_epi8_mask(t.keep, v, v) |
        _mm512_mask_cmpneq_epi8_mask(t.tagBits, v, _mm512_load_si512(t.tagBytes));
    return t.generation == generation && !t.rejected && opens == t.opens && wrong == 0 &&
           !FollowedByLineFeed(at, t);
}
// A line longer than a permute: its pieces, kept out of the loop.
[[gnu::noinline]] uint8_t* WritePieces(uint8_t* out, uint8_t* line, const uint8_t* at,
                                       const render::LineTemplate& t, bool preview) {
    if (preview)
        sse2::WritePreview(line, at, t);
    return render::ApplyPieces(out, t.pieces, t.pieceCount, t.pool, at);
}
// The folds of the bytes 128..255, as two tables of a byte permute.
struct Folder {
    [[gnu::target("avx512f,avx512bw")]] explicit Folder(const uint8_t* folds)
        : low(_mm512_loadu_si512(folds + 128)), high(_mm512_loadu_si512(folds + 192)) {}
    __m512i low;
    __m512i high;
};
// One permute of the folded line's bytes and the constants when the
// template has one, else its pieces from the line folded in place.
[[gnu::target("avx512f,avx512bw,avx512vbmi"), gnu::always_inline]] inline uint8_t*
Write(uint8_t* out, uint8_t* line, uint8_t* at, const render::LineTemplate& t, bool preview,
      const Folder& folder) {
    __m512i v = _mm512_loadu_si512(at);
    const uint64_t high = _mm512_movepi8_mask(v) & t.keep;
    if (high != 0)
        v = _mm512_mask2_permutex2var_epi8(folder.low, v, high, folder.high);
    if (t.permutedLength == 0) {
        _mm512_mask_storeu_epi8(at, high, v);
        return WritePieces(out, line, at, t, preview);
    }
    if (preview)
        _mm512_mask_storeu_epi8(line, (uint64_t{1} << CPrintJob::kPreviewLineSize) - 1,
                                _mm512_permutex2var_epi8(v, _mm512_load_si512(t.previewIndex),
                                                         _mm512_load_si512(t.previewConstants)));
    _mm512_storeu_si512(out, _mm512_permutex2var_epi8(v, _mm512_load_si512(t.outIndex),
                                                      _mm512_load_si512(t.outConstants)));
    return out + t.permutedLength;
}
} // namespace avx512

// The widest of the three the processor has, asked once.
int32_t SimdLevel() {
    static const int32_t level =
        __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") ? 2
        : __builtin_cpu_supports("avx2")                                           ? 1
                                                                                   : 0;
    return level;
}

} // namespace

namespace {
bool LineFeedAt(const uint8_t* at, int32_t remaining) {
    return remaining >= 4 && std::memcmp(at, "[LF]", 4) == 0;
}
} // namespace

void CPrintJob::UseLineTemplates(int32_t mode) {
    m_render->useTemplates = mode != 0;
    m_render->simdCap = mode == 2 ? 0 : mode == 3 ? 1 : 2;
}

#define LINE_REPLAY_NAME ReplayLineSse2
#define LINE_REPLAY_TARGET
#define LINE_REPLAY_SIMD sse2
#include "printing/LineReplay.inc"
#undef LINE_REPLAY_NAME
#undef LINE_REPLAY_TARGET
#undef LINE_REPLAY_SIMD
#define LINE_REPLAY_NAME ReplayLineAvx2
#define LINE_REPLAY_TARGET [[gnu::target("avx2,bmi")]]
#define LINE_REPLAY_SIMD avx2
#include "printing/LineReplay.inc"
#undef LINE_REPLAY_NAME
#undef LINE_REPLAY_TARGET
#undef LINE_REPLAY_SIMD
#define LINE_REPLAY_NAME ReplayLineAvx512
#define LINE_REPLAY_TARGET [[gnu::target("avx512f,avx512bw,avx512vbmi,avx2,bmi")]]
#define LINE_REPLAY_SIMD avx512
#include "printing/LineReplay.inc"
#undef LINE_REPLAY_NAME
#undef LINE_REPLAY_TARGET
#undef LINE_REPLAY_SIMD

int32_t CPrintJob::TryLineTemplate(int32_t p, bool afterReplay) {
    RenderState& s = *m_render;
    s.learnCr = -1;
    const int32_t level = s.simdLevel;
    const int32_t taken = level == 2   ? ReplayLineAvx512(p, afterReplay)
                          : level == 1 ? ReplayLineAvx2(p, afterReplay)
                                       : ReplayLineSse2(p, afterReplay);
    if (s.pendingInOutput > 0) {
        // The next line is read token by token: the line feed written ahead
        // goes back to the pending bytes.
        const int32_t n = s.pendingInOutput;
        LowerOutput(m_outputLength - n);
        std::memcpy(m_segment.get() + s.pendingLength, m_output.get() + m_outputLength,
                    static_cast<size_t>(n));
        s.pendingLength += n;
        s.pendingInOutput = 0;
    }
    return taken;
}

int32_t CPrintJob::Render(int32_t forPreview) {
    ClearPreview();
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
    // Where a line may start: after a line end or a line feed. A line end
    // followed by a line feed is not one: no template starts with "[LF]".
    bool lineStart = true;
    while (p < end) {
        if (lineStart) {
            lineStart = false;
            p += TryLineTemplate(p, false);
            if (p >= end)
                break;
        }
        // Plain runs and the tags of nearly every line are told by word
        // compares and acted on at once, while 16 bytes remain and no
        // sales-recording document waits to be reopened; they read as
        // NextPrintToken reads them.
        if (end - p >= 16 && !s.reopen) {
            uint8_t* at = text + p;
            if (at[0] != '[') {
                if (at[0] == 0)
                    break;
                const int32_t n = markup::PlainRun(at, end - p);
                AddTextRun(at, n);
                p += n;
                continue;
            }
            using markup::Word;
            const uint64_t word = markup::LoadWord(at);
            const uint64_t closes = markup::ZeroBytes(word ^ kCloses);
            if (closes != 0) {
                const int32_t close = std::countr_zero(closes) / 8;
                const uint64_t key =
                    close == 7 ? word : word & ((uint64_t{1} << (8 * (close + 1))) - 1);
                switch (key) {
                case Word("[ST]"):
                    s.stretched = s.runCount;
                    p += 4;
                    continue;
                case Word("[/ST]"):
                    p += 5;
                    continue;
                case Word("[CR]"):
                    AppendCommand(PrinterCommand::CarriageReturn);
                    if (p == s.learnCr)
                        EndLineAndLearn();
                    else
                        EndLine();
                    p += 4;
                    lineStart = !LineFeedAt(text + p, end - p);
                    continue;
                case Word("[LF]"):
                    AppendCommand(PrinterCommand::LineFeed);
                    PassPreviewLine();
                    p += 4;
                    lineStart = true;
                    continue;
                case Word("[LARGE]"):
                    s.PushFont(RenderState::kFontLarge);
                    AppendCommand(PrinterCommand::LargeOn);
                    p += 7;
                    continue;
                case Word("[/LARGE]"):
                    s.PopFont();
                    AppendCommand(PrinterCommand::LargeOff);
                    p += 8;
                    continue;
                case Word("[CPRESS]"):
                    s.PushFont(RenderState::kFontCompressed);
                    AppendCommand(PrinterCommand::CompressedOn);
                    p += 8;
                    continue;
                case Word("[CENTER]"):
                    s.PushAlign(RenderState::kAlignCentre);
                    p += 8;
                    continue;
                case Word("[RIGHT]"):
                    s.PushAlign(RenderState::kAlignRight);
                    p += 7;
                    continue;
                case Word("[/RIGHT]"):
                    s.PopAlign();
                    p += 8;
                    continue;
                default:
                    break;
                }
            } else if (at[8] == ']') {
                switch (word) {
                case Word("[/CENTER"):
                    s.PopAlign();
                    p += 9;
                    continue;
                case Word("[/CPRESS"):
                    s.PopFont();
                    AppendCommand(PrinterCommand::CompressedOff);
                    p += 9;
                    continue;
                case Word("[MAXSIZE"):
                    s.PushFont(RenderState::kFontMaxSize);
                    p += 9;
                    continue;
                default:
                    break;
                }
            }
        }
        int32_t length = 0;
        int32_t code = NextPrintToken(text + p, end - p, &length);
        if (code == markup::kEnd)
            break;
        if (s.reopen) {
            if (code != markup::kMevData && HasFiscalPrinter()) {
                s.fiscal = FiscalRecord::MakeDefault();
                s.fiscalMode = true;
                OpenFiscal(s.fiscal);
            }
            s.reopen = false;
        }
        // The tokens of nearly every line are acted on here; the others,
        // and every payload, in ActOnTag.
        switch (code) {
        case markup::kText:
            AddTextRun(text + p, length);
            break;
        case markup::kSt:
            s.stretched = s.runCount;
            break;
        case markup::kSt + markup::kClosing:
            break;
        case markup::kCr:
            AppendCommand(PrinterCommand::CarriageReturn);
            if (p == s.learnCr)
                EndLineAndLearn();
            else
                EndLine();
            lineStart = !LineFeedAt(text + p + length, end - p - length);
            break;
        case markup::kLf:
            AppendCommand(PrinterCommand::LineFeed);
            PassPreviewLine();
            lineStart = true;
            break;
        default: {
            int32_t advance = length;
            ActOnTag(code, text + p + length, end - p - length, &advance);
            p += advance;
            continue;
        }
        }
        p += length;
    }
    FlushPending();
    if (s.fiscalMode)
        CloseFiscal(nullptr, 0);
    // The output becomes the text, the text's buffer the next output. Past
    // the output's length its buffer is zeroed as far as anything was
    // written there: the text of its last turn and this rendering's bytes,
    // with the 64 that a replayed line's wide store may write past its end.
    const int32_t length = ClampInt(0, m_outputLength, kTextSize);
    const int32_t peak = m_outputLength > m_outputPeak ? m_outputLength : m_outputPeak;
    int32_t dirty = peak + 64 > m_outputDirty ? peak + 64 : m_outputDirty;
    dirty = dirty < kTextSize + 1 ? dirty : kTextSize + 1;
    if (dirty > length)
        std::memset(m_output.get() + length, 0, static_cast<size_t>(dirty - length));
    m_output.swap(m_text);
    m_outputDirty = end;
    m_outputLength = 0;
    m_textLength = length;
    return 1;
}
