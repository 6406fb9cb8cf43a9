// Learning line templates: a line whose tokens only change the line's own
// state is rendered token by token once more with each of its runs'
// characters replaced by a mark of its place in the line, unlike the
// character itself; the bytes that differ from the real rendering are the
// runs' characters (the mark tells which), the others constants. The
// template is kept only if it gives the line that was really rendered.
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/RenderState.h"

#include <immintrin.h>

#include <cstring>

namespace {

using render::LineTemplate;
using Piece = render::LinePiece;

// Tags that change only the stacks, the runs and the pending bytes of the
// line, so that the line's bytes depend on nothing but its tokens.
bool ActsOnLineOnly(int32_t code) {
    using namespace markup;
    switch (code) {
    case kEnd:
    case kCr:
    case kLf:
    case kCutter:
    case kClrScr:
    case kClrScr + kClosing:
    case kGraphic:
    case kFlashLogo:
    case kPrintLogo:
    case kMevData:
    case kFooterMev:
    case kFooterMev + kClosing:
    case kNoMev:
    case kNoMev + kClosing:
    case kIfMev:
    case kIfMev + kClosing:
    case kBarcode:
        return false;
    default:
        return true;
    }
}

// Builds pieces from the real bytes of count and those of the marked
// rendering: equal bytes are constants (added to the pool), differing ones
// the line's character whose mark the marked byte is. The first 64 bytes
// go into the permutation as well (index and constants, set beforehand to
// zero constants). False when a byte is neither or they do not fit.
bool BuildPieces(const uint8_t* real, const uint8_t* marked, int32_t count, const uint8_t* line,
                 const uint8_t* marks, int32_t textLength, LineTemplate& t, Piece* pieces,
                 int32_t maxPieces, int32_t* pieceCount, int32_t* poolUsed, uint8_t* index,
                 uint8_t* constants) {
    // The piece being built is held in locals, written out when the next
    // byte does not extend it.
    int32_t n = 0;
    int32_t used = *poolUsed;
    bool fromText = false;
    int32_t offset = 0;
    int32_t length = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t byte = real[i];
        int32_t at = 0;
        const bool text = byte != marked[i];
        if (text) {
            at = marked[i] & 0x3F;
            if (at >= textLength || marks[at] != marked[i] || line[at] != byte)
                return false;
            if (i < LineTemplate::kWindow)
                index[i] = static_cast<uint8_t>(at);
        } else {
            if (used >= LineTemplate::kPoolSize)
                return false;
            at = used;
            t.pool[used++] = byte;
            if (i < LineTemplate::kWindow)
                constants[i] = byte;
        }
        if (length > 0 && text == fromText && offset + length == at) {
            ++length;
            continue;
        }
        if (length > 0) {
            if (n >= maxPieces)
                return false;
            pieces[n++] =
                Piece{static_cast<int16_t>(offset), static_cast<int16_t>(length), fromText ? 1 : 0};
        }
        fromText = text;
        offset = at;
        length = 1;
    }
    if (length > 0) {
        if (n >= maxPieces)
            return false;
        pieces[n++] =
            Piece{static_cast<int16_t>(offset), static_cast<int16_t>(length), fromText ? 1 : 0};
    }
    *pieceCount = n;
    *poolUsed = used;
    return true;
}

// Eight bits as eight bytes of 0 or 0xFF, the first bit the first byte.
struct ByteMasks {
    uint64_t masks[256];
    ByteMasks() {
        for (int32_t bits = 0; bits < 256; ++bits) {
            masks[bits] = 0;
            for (int32_t i = 0; i < 8; ++i)
                if (((bits >> i) & 1) != 0)
                    masks[bits] |= uint64_t{0xFF} << (8 * i);
        }
    }
};
const ByteMasks kByteMasks;

// A permutation of nothing but zero constants: byte i is constant i.
struct ConstantIndex {
    uint8_t bytes[LineTemplate::kWindow];
    ConstantIndex() {
        for (int32_t i = 0; i < LineTemplate::kWindow; ++i)
            bytes[i] = static_cast<uint8_t>(LineTemplate::kWindow + i);
    }
};
const ConstantIndex kConstantIndex;

// The permutation alone (no pieces) of count bytes, at most 64, from the
// real and the marked renderings, as BuildPieces classes them, with byte
// compares and permutes of the 64 bytes at once; for 64-byte permutes only.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] bool
LearnPermutation(const uint8_t* real, const uint8_t* marked, int32_t count, const uint8_t* line,
                 const uint8_t* marks, int32_t textLength, uint8_t* index, uint8_t* constants) {
    const __mmask64 bytes = count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    const __m512i r = _mm512_maskz_loadu_epi8(bytes, real);
    const __m512i m = _mm512_maskz_loadu_epi8(bytes, marked);
    const __mmask64 text = _mm512_mask_cmpneq_epi8_mask(bytes, r, m);
    const __m512i at = _mm512_and_si512(m, _mm512_set1_epi8(0x3F));
    const __mmask64 good =
        _mm512_mask_cmpeq_epi8_mask(text, _mm512_permutexvar_epi8(at, _mm512_loadu_si512(marks)),
                                    m) &
        _mm512_mask_cmpeq_epi8_mask(text, _mm512_permutexvar_epi8(at, _mm512_loadu_si512(line)),
                                    r) &
        _mm512_mask_cmplt_epu8_mask(text, at, _mm512_set1_epi8(static_cast<char>(textLength)));
    if (good != text)
        return false;
    _mm512_storeu_si512(index,
                        _mm512_mask_blend_epi8(text, _mm512_loadu_si512(kConstantIndex.bytes), at));
    _mm512_storeu_si512(constants, _mm512_maskz_mov_epi8(bytes & ~text, r));
    return true;
}

// Bits first to end - 1 of a 64-bit mask (end at most 64).
uint64_t BitsBetween(int32_t first, int32_t end) {
    if (end > 64)
        end = 64;
    if (first >= end)
        return 0;
    const uint64_t upTo = end >= 64 ? ~uint64_t{0} : (uint64_t{1} << end) - 1;
    return upTo & ~((uint64_t{1} << first) - 1);
}

} // namespace

void CPrintJob::LearnLine(int32_t p, int32_t length, bool lineFeed, uint64_t opens, int32_t after) {
    RenderState& s = *m_render;
    const int32_t slot = static_cast<int32_t>(RenderState::TemplateSlot(opens, length));
    LineTemplate& t = s.templates[slot];
    const uint8_t* at = m_text.get() + p;
    const int32_t available = m_textLength - p;
    const int32_t crAt = length - (lineFeed ? 8 : 4);
    // The slot holds no valid template until the line is learnt.
    t.generation = 0;
    t.opens = opens;
    t.keep = BitsBetween(0, length);
    t.length = length;
    t.lineFeed = lineFeed;
    t.rejected = false;
    t.next = nullptr;
    // Every "[" of the line must open one of those tags, so that the bytes
    // of the tags and the places of the "[" decide every token.
    bool replayable = std::memcmp(at + crAt, "[CR]", 4) == 0;
    uint64_t tags = 0;
    int32_t q = 0;
    int32_t texts = 0;
    while (replayable && q < crAt) {
        int32_t n = 0;
        const int32_t code = NextPrintToken(at + q, available - q, &n);
        if (code == markup::kText) {
            replayable = at[q] != '[' && ++texts < RenderState::kMaxRuns;
        } else if (ActsOnLineOnly(code) && n > 0) {
            tags |= BitsBetween(q, q + n);
        } else {
            replayable = false;
        }
        q += n;
    }
    replayable = replayable && q == crAt;
    tags |= BitsBetween(crAt, length);
    t.tagBits = tags;
    for (int32_t i = 0; i < LineTemplate::kWindow; i += 8) {
        const uint64_t mask = kByteMasks.masks[(tags >> i) & 0xFF];
        const uint64_t bytes = render::LoadWord8(at + i) & mask;
        std::memcpy(t.tagMask + i, &mask, sizeof mask);
        std::memcpy(t.tagBytes + i, &bytes, sizeof bytes);
    }
    if (!replayable) {
        t.rejected = true;
        t.generation = s.generation;
        return;
    }
    s.learnStart = p;
    s.learnCr = p + crAt;
    s.learnSlot = slot;
    s.learnAfter = after;
    // A line feed written ahead goes back to the pending bytes before the
    // line is read.
    s.learnEnterPending = s.pendingLength + s.pendingInOutput;
}

void CPrintJob::EndLineAndLearn() {
    RenderState& s = *m_render;
    LineTemplate& t = s.templates[s.learnSlot];
    s.learnCr = -1;
    const uint8_t* at = m_text.get() + s.learnStart;
    const int32_t textLength = t.length - (t.lineFeed ? 8 : 4);
    // The line must end in the state it started from, far from a full
    // output and with every run plain text within the line.
    bool replayable = s.fontDepth == 1 && s.alignDepth == 1 && !s.fiscalMode &&
                      s.runCount < RenderState::kMaxRuns && kOutputSize - m_outputLength >= 4096 &&
                      s.pendingLength <= LineTemplate::kPoolSize &&
                      (s.forPreview == 0 || m_previewCount < kPreviewMaxLines);
    for (int32_t i = 0; replayable && i < s.runCount; ++i) {
        const TextRun& run = s.runs[i];
        const auto* text = reinterpret_cast<const uint8_t*>(run.text);
        replayable = run.font != RenderState::kFontBarcode && text >= at &&
                     text + run.length <= at + textLength;
    }
    if (!replayable) {
        t.rejected = true;
        t.generation = s.generation;
        EndLine();
        return;
    }
    // The state EndLine reads and resets, to render the line twice: marked,
    // then for real.
    TextRun runs[RenderState::kMaxRuns];
    std::memcpy(runs, s.runs, sizeof runs);
    const int32_t runCount = s.runCount;
    const int32_t pendingLength = s.pendingLength;
    const int32_t stretched = s.stretched;
    const bool noFit = s.noFit;
    const int32_t lineAlign = s.lineAlign;
    const int32_t outputStart = m_outputLength;
    const int32_t highWater = m_previewHighWater;
    const int32_t enterPending = s.learnEnterPending;
    // Each character's mark is its place in the line, with the high bit
    // where the character is that place itself.
    uint8_t marks[LineTemplate::kWindow];
    for (int32_t i = 0; i < LineTemplate::kWindow; ++i)
        marks[i] = static_cast<uint8_t>(at[i] == i ? (i | 0x80) : i);
    uint8_t marked[LineTemplate::kMaxOutput];
    uint8_t markedPreview[kPreviewLineSize];
    char* previewLine = m_previewLines.get() + m_previewCount * kPreviewLineSize;
    for (int32_t i = 0; i < runCount; ++i) {
        const auto* text = reinterpret_cast<const uint8_t*>(runs[i].text);
        s.runs[i].text = reinterpret_cast<const char*>(marks + (text - at));
    }
    EndLine();
    const int32_t markedLength = m_outputLength - outputStart;
    if (markedLength <= LineTemplate::kMaxOutput)
        std::memcpy(marked, m_output.get() + outputStart, static_cast<size_t>(markedLength));
    std::memcpy(markedPreview, previewLine, kPreviewLineSize);
    const uint8_t markedFont = m_previewFonts[m_previewCount];
    std::memcpy(s.runs, runs, sizeof runs);
    s.runCount = runCount;
    s.pendingLength = pendingLength;
    s.stretched = stretched;
    s.noFit = noFit;
    s.lineAlign = lineAlign;
    LowerOutput(outputStart);
    m_previewHighWater = highWater;
    EndLine();
    const int32_t length = m_outputLength - outputStart;
    const uint8_t* real = m_output.get() + outputStart;
    int32_t poolUsed = 0;
    t.lineFont = m_previewFonts[m_previewCount];
    replayable = length == markedLength && length <= LineTemplate::kMaxOutput &&
                 markedFont == t.lineFont && enterPending <= length &&
                 std::memcmp(marked, real, enterPending) == 0 &&
                 std::memcmp(real, m_segment.get(), enterPending) == 0;
    const RenderState::Command& lineFeed = s.Get(PrinterCommand::LineFeed);
    const int32_t count = length - enterPending;
    const int32_t feed = t.lineFeed && lineFeed.length > 0 ? lineFeed.length : 0;
    if (replayable && s.simdLevel == 2 && count + feed > 0 &&
        count + feed <= LineTemplate::kWindow) {
        // Replayed by 64-byte permutes alone: the template needs no pieces.
        replayable =
            LearnPermutation(real + enterPending, marked + enterPending, count, at, marks,
                             textLength, t.outIndex, t.outConstants) &&
            (s.forPreview == 0 || LearnPermutation(reinterpret_cast<const uint8_t*>(previewLine),
                                                   markedPreview, kPreviewLineSize, at, marks,
                                                   textLength, t.previewIndex, t.previewConstants));
        std::memcpy(t.outConstants + count, lineFeed.bytes, static_cast<size_t>(feed));
        t.pieceCount = 0;
        t.previewPieceCount = 0;
        t.lineFeedLength = feed;
        t.permutedLength = count + feed;
        t.rejected = !replayable;
        if (replayable && s.learnAfter >= 0)
            s.templates[s.learnAfter].next = &t;
        t.generation = s.generation;
        return;
    }
    std::memcpy(t.outIndex, kConstantIndex.bytes, LineTemplate::kWindow);
    std::memset(t.outConstants, 0, LineTemplate::kWindow);
    replayable =
        replayable && BuildPieces(real + enterPending, marked + enterPending, length - enterPending,
                                  at, marks, textLength, t, t.pieces, LineTemplate::kMaxPieces,
                                  &t.pieceCount, &poolUsed, t.outIndex, t.outConstants);
    if (s.forPreview != 0) {
        std::memcpy(t.previewIndex, kConstantIndex.bytes, LineTemplate::kWindow);
        std::memset(t.previewConstants, 0, LineTemplate::kWindow);
        replayable =
            replayable && BuildPieces(reinterpret_cast<const uint8_t*>(previewLine), markedPreview,
                                      kPreviewLineSize, at, marks, textLength, t, t.previewPieces,
                                      LineTemplate::kMaxPreviewPieces, &t.previewPieceCount,
                                      &poolUsed, t.previewIndex, t.previewConstants);
    } else {
        t.previewPieceCount = 0;
    }
    // The line feed after the line is replayed with it: its bytes end the
    // pieces.
    t.lineFeedLength = 0;
    if (replayable && t.lineFeed) {
        if (lineFeed.length > 0) {
            replayable = poolUsed + lineFeed.length <= LineTemplate::kPoolSize &&
                         t.pieceCount < LineTemplate::kMaxPieces;
            if (replayable) {
                std::memcpy(t.pool + poolUsed, lineFeed.bytes,
                            static_cast<size_t>(lineFeed.length));
                for (int32_t k = 0; k < lineFeed.length; ++k)
                    if (length - enterPending + k < LineTemplate::kWindow)
                        t.outConstants[length - enterPending + k] =
                            static_cast<uint8_t>(lineFeed.bytes[k]);
                t.pieces[t.pieceCount++] =
                    Piece{static_cast<int16_t>(poolUsed), static_cast<int16_t>(lineFeed.length), 0};
                poolUsed += lineFeed.length;
                t.lineFeedLength = lineFeed.length;
            }
        }
    }
    // The template must give back the line just rendered.
    if (replayable) {
        uint8_t check[LineTemplate::kMaxOutput + 64];
        uint8_t* end = render::ApplyPieces(check, t.pieces, t.pieceCount, t.pool, at);
        replayable =
            end - check == length - enterPending + t.lineFeedLength &&
            std::memcmp(check, real + enterPending, length - enterPending) == 0 &&
            (t.lineFeedLength == 0 || std::memcmp(check + length - enterPending, lineFeed.bytes,
                                                  static_cast<size_t>(t.lineFeedLength)) == 0);
        if (replayable && s.forPreview != 0) {
            end = render::ApplyPieces(check, t.previewPieces, t.previewPieceCount, t.pool, at);
            replayable = end - check == kPreviewLineSize &&
                         std::memcmp(check, previewLine, kPreviewLineSize) == 0;
        }
    }
    t.rejected = !replayable;
    if (replayable) {
        // The printer bytes, line feed included, as one permutation when
        // they hold in its 64 bytes; a preview line always does.
        const int32_t total = length - enterPending + t.lineFeedLength;
        t.permutedLength = total <= LineTemplate::kWindow ? total : 0;
        if (s.learnAfter >= 0)
            s.templates[s.learnAfter].next = &t;
    }
    t.generation = s.generation;
}
