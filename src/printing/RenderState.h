#pragma once
// The per-rendering state of a print job: the text runs of the current line,
// the font and alignment stacks, the column counts and the sales-recording
// state. Private to the printing folder's renderer files.
#include "printing/FiscalRecord.h"
#include "printing/PrintJob.h"

#include <cstdint>
#include <cstring>

// A text run of the line: its characters stay in the job text (folded there),
// which the renderer only reads ahead of them until the line ends.
struct CPrintJob::TextRun {
    static constexpr int32_t kMaxLength = 249;
    const char* text;
    int32_t length;
    int32_t font;
    int32_t pendingBefore;
};

namespace render {
// A line of the markup, from a clean state through its [CR] (and the
// [LF] after it), laid out once and replayed for every line of the same
// shape: the same "[" positions and the same tag bytes, so the same
// tokens and run lengths. Its printer bytes are pieces, each either
// bytes of the line's own text (the runs, folded) or constant bytes
// (commands and blanks); so is its preview line. Valid for the
// rendering whose generation it carries (columns and commands).
struct LinePiece {
    int16_t offset;
    int16_t length;
    int32_t fromText;
};
struct alignas(64) LineTemplate {
    static constexpr int32_t kWindow = 64;
    static constexpr int32_t kMaxPieces = 24;
    static constexpr int32_t kMaxPreviewPieces = 16;
    static constexpr int32_t kPoolSize = 512;
    static constexpr int32_t kMaxOutput = 1024;
    // What a replay reads comes first, in whole cache lines: the key and
    // the masks of the line, then the tag bytes and the permutations.
    uint64_t opens = 0;
    // The line's bytes and those of its tags, as bit masks of the window.
    uint64_t keep = 0;
    uint64_t tagBits = 0;
    uint32_t generation = 0;
    int32_t length = 0;
    // The printer bytes (line feed included) as one permutation each, with
    // the preview line, when they hold in 64: byte i is byte index[i] of
    // the line when below 64, else constants[i]; 0 when they do not.
    int32_t permutedLength = 0;
    // The line feed's bytes, the last of the pieces.
    int32_t lineFeedLength = 0;
    // The template replayed after this one the last time, the first guess
    // for the next line; null when none.
    const LineTemplate* next = nullptr;
    bool lineFeed = false;
    // A shape seen once that cannot be replayed: rendered token by token.
    bool rejected = false;
    uint8_t lineFont = 0;
    alignas(64) uint8_t tagBytes[kWindow];
    uint8_t outIndex[kWindow];
    uint8_t outConstants[kWindow];
    uint8_t previewIndex[kWindow];
    uint8_t previewConstants[kWindow];
    // tagBits as bytes, for the compares that take no bit mask.
    uint8_t tagMask[kWindow];
    int32_t pieceCount = 0;
    int32_t previewPieceCount = 0;
    LinePiece pieces[kMaxPieces];
    LinePiece previewPieces[kMaxPreviewPieces];
    // Constants of the pieces, with room for reads past the last one.
    uint8_t pool[kPoolSize + 32];
};
} // namespace render

struct CPrintJob::RenderState {
    static constexpr int32_t kMaxRuns = 10;
    static constexpr int32_t kStackSize = 10;
    static constexpr int32_t kPreviewTextSize = 299;

    // Fonts of text runs.
    static constexpr int32_t kFontNormal = 0;
    static constexpr int32_t kFontLarge = 1;
    static constexpr int32_t kFontCompressed = 2;
    static constexpr int32_t kFontMaxSize = 3;
    static constexpr int32_t kFontBarcode = 4;
    // Alignments.
    static constexpr int32_t kAlignLeft = 0;
    static constexpr int32_t kAlignCentre = 1;
    static constexpr int32_t kAlignRight = 2;

    int32_t forPreview = 0;
    int32_t pendingLength = 0;
    TextRun runs[kMaxRuns];
    int32_t runCount = 0;
    int32_t stretched = -1;
    bool stretchNext = false;
    int32_t fontStack[kStackSize] = {};
    int32_t fontDepth = 1;
    int32_t alignStack[kStackSize] = {};
    int32_t alignDepth = 1;
    int32_t lineAlign = 0;
    bool noFit = false;
    int32_t normalColumns = 32;
    int32_t largeColumns = 16;
    int32_t compressedColumns = 40;
    FiscalRecord fiscal;
    bool fiscalMode = false;
    bool reopen = false;
    // Printer bytes now land inside a CDATA section of a request.
    bool inCdata = false;
    int32_t footerStart = -1;
    int32_t noMevStart = -1;
    int32_t ifMevStart = -1;
    char previewText[kPreviewTextSize + 1] = {};
    int32_t previewLength = 0;
    int32_t lineLength = 0;
    // Where the line is composed: in place at the end of the output when the
    // output is plain and has room for a whole line, else the line scratch.
    char* line = nullptr;
    bool lineInPlace = false;
    // The preview font of the line being composed.
    int32_t lineFont = 0;
    int32_t pendingCopied = 0;
    // The printer's command bytes, looked up once per rendering.
    struct Command {
        const char* bytes = nullptr;
        int32_t length = 0;
    };
    static constexpr int32_t kCommandCount = static_cast<int32_t>(PrinterCommand::DrawerStatus) + 1;
    Command commands[kCommandCount];
    const Command& Get(PrinterCommand command) const {
        return commands[static_cast<int32_t>(command)];
    }

    // The column count of font 0, 1 or 2.
    int32_t ColumnsOf(int32_t font) const {
        return font == kFontLarge        ? largeColumns
               : font == kFontCompressed ? compressedColumns
                                         : normalColumns;
    }

    // Stretched widths beside one other run, by the stretched run's columns
    // (0 normal, 1 large, 2 compressed), the other run's font and length;
    // valid for the rendering whose generation they carry.
    struct Width {
        uint32_t generation = 0;
        int32_t width = 0;
    };
    Width widths[3][3][TextRun::kMaxLength + 1];
    uint32_t generation = 0;
    // The printer definition and kind of rendering of that generation.
    uint8_t layoutPrinter[PrinterDefinition::kSize] = {};
    bool layoutPreview = false;
    int32_t layoutSimd = -1;

    static constexpr int32_t kTemplateBits = 8;
    static uint32_t TemplateSlot(uint64_t opens, int32_t length) {
        return static_cast<uint32_t>(
            ((opens ^ static_cast<uint64_t>(length)) * 0x9E3779B97F4A7C15ULL) >>
            (64 - kTemplateBits));
    }
    render::LineTemplate templates[1 << kTemplateBits];
    bool useTemplates = true;
    // The line being learnt: its template, in its slot, is built when its
    // [CR], at learnCr, ends it; learnAfter is the slot of the line replayed
    // before it (-1 none), whose guess for the next line it becomes.
    int32_t learnStart = -1;
    int32_t learnCr = -1;
    int32_t learnEnterPending = 0;
    int32_t learnSlot = 0;
    int32_t learnAfter = -1;
    // Pending bytes already written at the end of the output by a replayed
    // line (its line feed), for the next line to start with.
    int32_t pendingInOutput = 0;
    // 0 plain, 1 AVX2, 2 AVX-512 (byte compares and permutes), and the
    // widest a caller allows.
    int32_t simdLevel = 0;
    int32_t simdCap = 2;

    // The stacks keep their bottom entry and hold at most kStackSize.
    void PushFont(int32_t font) {
        if (fontDepth < kStackSize)
            fontStack[fontDepth++] = font;
    }
    void PopFont() {
        if (fontDepth > 1)
            --fontDepth;
    }
    void PushAlign(int32_t align) {
        if (alignDepth < kStackSize)
            alignStack[alignDepth++] = align;
    }
    void PopAlign() {
        if (alignDepth > 1)
            --alignDepth;
    }
};

namespace render {
inline uint64_t LoadWord8(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether any of count bytes is 128 or above: only those have a fold. Eight
// bytes are looked at together, the last eight overlapping the ones before,
// so that short runs take no loop of their own.
inline bool HasHighBytes(const uint8_t* in, int32_t count) {
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    if (count < 8) {
        uint8_t any = 0;
        for (int32_t i = 0; i < count; ++i)
            any |= in[i];
        return (any & 0x80) != 0;
    }
    uint64_t any = 0;
    for (int32_t i = 0; i + 8 < count; i += 8)
        any |= LoadWord8(in + i);
    any |= LoadWord8(in + count - 8);
    return (any & kHighBits) != 0;
}

// n bytes copied 32 at a time: writes up to 31 bytes past out + n and reads
// as far past in + n, so both sides need that room.
inline void CopyOver(uint8_t* out, const uint8_t* in, int32_t n) {
    int32_t i = 0;
    do {
        std::memcpy(out + i, in + i, 32);
        i += 32;
    } while (i < n);
}

// The pieces of a line template written one after the other at out, from
// the pool or from the line's text; gives the end of what they wrote.
inline uint8_t* ApplyPieces(uint8_t* out, const LinePiece* pieces, int32_t count,
                            const uint8_t* pool, const uint8_t* text);

// Folds the accents of count characters in place (FoldAccent).
void FoldRun(uint8_t* text, int32_t count);

// count limited to 0..room.
inline int32_t Fit(int32_t count, int32_t room) {
    if (count > room)
        count = room;
    return count > 0 ? count : 0;
}

// count bytes (at most a few dozen, as a rule) copied without a call: two
// overlapping words for up to 16, four bytes or single bytes below eight;
// larger counts go to memcpy. Reads and writes stay within the count.
inline void CopySmall(void* to, const void* from, int32_t count) {
    auto* out = static_cast<uint8_t*>(to);
    const auto* in = static_cast<const uint8_t*>(from);
    if (count > 16) {
        std::memcpy(out, in, static_cast<size_t>(count));
    } else if (count >= 8) {
        uint64_t head;
        uint64_t tail;
        std::memcpy(&head, in, 8);
        std::memcpy(&tail, in + count - 8, 8);
        std::memcpy(out, &head, 8);
        std::memcpy(out + count - 8, &tail, 8);
    } else if (count >= 4) {
        uint32_t head;
        uint32_t tail;
        std::memcpy(&head, in, 4);
        std::memcpy(&tail, in + count - 4, 4);
        std::memcpy(out, &head, 4);
        std::memcpy(out + count - 4, &tail, 4);
    } else {
        for (int32_t i = 0; i < count; ++i)
            out[i] = in[i];
    }
}

// count blanks, eight at a time while eight remain, the last ones overlapping.
inline void FillBlanks(char* out, int32_t count) {
    constexpr uint64_t kBlanks = 0x2020202020202020ULL;
    if (count >= 8) {
        int32_t i = 0;
        for (; i + 8 < count; i += 8)
            std::memcpy(out + i, &kBlanks, 8);
        std::memcpy(out + count - 8, &kBlanks, 8);
        return;
    }
    if (count >= 4) {
        constexpr uint32_t kFour = 0x20202020U;
        std::memcpy(out, &kFour, 4);
        std::memcpy(out + count - 4, &kFour, 4);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        out[i] = ' ';
}
} // namespace render

// The appends of the renderer run for nearly every token and line: they are
// inline so that each is a bound check and a copy.
inline void CPrintJob::AppendPending(const void* bytes, int32_t count) {
    RenderState& s = *m_render;
    int32_t n = count < kSegmentSize - s.pendingLength ? count : kSegmentSize - s.pendingLength;
    if (n > 0) {
        render::CopySmall(m_segment.get() + s.pendingLength, bytes, n);
        s.pendingLength += n;
    }
}

inline void CPrintJob::AppendCommand(PrinterCommand command) {
    const RenderState::Command& c = m_render->Get(command);
    AppendPending(c.bytes, c.length);
}

inline void CPrintJob::LineAppend(const char* bytes, int32_t count) {
    RenderState& s = *m_render;
    int32_t n = count < kLineScratchSize - s.lineLength ? count : kLineScratchSize - s.lineLength;
    if (n > 0) {
        render::CopySmall(s.line + s.lineLength, bytes, n);
        s.lineLength += n;
    }
}

inline void CPrintJob::AddTextRun(uint8_t* text, int32_t length) {
    RenderState& s = *m_render;
    if (s.runCount >= RenderState::kMaxRuns)
        return;
    // The run is at most 249 characters of the job text, accents folded in
    // place: the text is replaced by the printer bytes at the end, and the
    // renderer never reads these bytes again as markup.
    TextRun& run = s.runs[s.runCount++];
    run.length = length < TextRun::kMaxLength ? length : TextRun::kMaxLength;
    run.text = reinterpret_cast<const char*>(text);
    if (render::HasHighBytes(text, run.length)) {
        render::FoldRun(text, run.length);
    }
    run.font = s.fontStack[s.fontDepth - 1];
    run.pendingBefore = s.pendingLength;
    int32_t align = s.alignStack[s.alignDepth - 1];
    if (align > s.lineAlign)
        s.lineAlign = align;
}

inline void CPrintJob::LowerOutput(int32_t length) {
    if (m_outputLength > m_outputPeak)
        m_outputPeak = m_outputLength;
    m_outputLength = length;
}

inline void CPrintJob::PassPreviewLine() {
    if (m_render->forPreview == 0 || m_previewCount >= kPreviewMaxLines)
        return;
    // A line passed by a line feed alone is empty.
    if (m_previewCount >= m_previewHighWater) {
        std::memset(m_previewLines.get() + m_previewCount * kPreviewLineSize, 0, kPreviewLineSize);
        m_previewFonts[m_previewCount] = 0;
        m_previewHighWater = m_previewCount + 1;
    }
    ++m_previewCount;
}

inline void CPrintJob::PreviewAppend(const char* text, int32_t count) {
    RenderState& s = *m_render;
    // Only a preview keeps the text of its lines.
    if (s.forPreview == 0)
        return;
    int32_t n = render::Fit(count, RenderState::kPreviewTextSize - s.previewLength);
    if (n > 0)
        render::CopySmall(s.previewText + s.previewLength, text, n);
    s.previewLength += n;
    s.previewText[s.previewLength] = 0;
}

inline uint8_t* render::ApplyPieces(uint8_t* out, const LinePiece* pieces, int32_t count,
                                    const uint8_t* pool, const uint8_t* text) {
    for (int32_t i = 0; i < count; ++i) {
        const LinePiece& piece = pieces[i];
        CopyOver(out, (piece.fromText != 0 ? text : pool) + piece.offset, piece.length);
        out += piece.length;
    }
    return out;
}
