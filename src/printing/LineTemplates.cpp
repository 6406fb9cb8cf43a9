// Learning line templates: a line whose tokens only change the line's own
// state is rendered token by token once more with its runs' characters
// replaced by two marked fillings; the bytes that differ between the two
// are the runs' characters (each marked with its place in the line), the
// others constants. The template is kept only if it gives the line that was
// really rendered.
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/RenderState.h"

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

// Builds pieces from the two markings of count bytes: equal bytes are
// constants (added to the pool), differing ones a run's character at the
// line offset the first marking holds. False when they do not fit.
bool BuildPieces(const uint8_t* first, const uint8_t* second, int32_t count, int32_t textLength,
                 LineTemplate& t, Piece* pieces, int32_t maxPieces, int32_t* pieceCount,
                 int32_t* poolUsed) {
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        const bool fromText = first[i] != second[i];
        int32_t offset = 0;
        if (fromText) {
            if (second[i] != (first[i] | 0x80) || first[i] >= textLength)
                return false;
            offset = first[i];
        } else {
            if (*poolUsed >= LineTemplate::kPoolSize)
                return false;
            offset = *poolUsed;
            t.pool[(*poolUsed)++] = first[i];
        }
        if (n > 0) {
            Piece& last = pieces[n - 1];
            if ((last.fromText != 0) == fromText && last.offset + last.length == offset) {
                ++last.length;
                continue;
            }
        }
        if (n >= maxPieces)
            return false;
        pieces[n++] = Piece{static_cast<int16_t>(offset), 1, fromText ? 1 : 0};
    }
    *pieceCount = n;
    return true;
}

// The pieces as one permutation of the line's 64 bytes and 64 constants;
// gives the bytes they make, or 0 when more than 64.
int32_t Permute(const LineTemplate& t, const Piece* pieces, int32_t count, uint8_t* index,
                uint8_t* constants) {
    int32_t at = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Piece& piece = pieces[i];
        if (at + piece.length > LineTemplate::kWindow)
            return 0;
        for (int32_t k = 0; k < piece.length; ++k, ++at) {
            if (piece.fromText != 0) {
                index[at] = static_cast<uint8_t>(piece.offset + k);
                constants[at] = 0;
            } else {
                index[at] = static_cast<uint8_t>(LineTemplate::kWindow + at);
                constants[at] = t.pool[piece.offset + k];
            }
        }
    }
    for (int32_t k = at; k < LineTemplate::kWindow; ++k) {
        index[k] = static_cast<uint8_t>(LineTemplate::kWindow + k);
        constants[k] = 0;
    }
    return at;
}

} // namespace

void CPrintJob::LearnLine(int32_t p, int32_t length, bool lineFeed, uint64_t opens) {
    RenderState& s = *m_render;
    LineTemplate& t = s.learning;
    const uint8_t* at = m_text.get() + p;
    const int32_t available = m_textLength - p;
    const int32_t crAt = length - (lineFeed ? 8 : 4);
    t.generation = s.generation;
    t.opens = opens;
    t.length = length;
    t.lineFeed = lineFeed;
    t.rejected = false;
    std::memset(t.tagMask, 0, sizeof t.tagMask);
    // Every "[" of the line must open one of those tags, so that the bytes
    // of the tags and the places of the "[" decide every token.
    bool replayable = std::memcmp(at + crAt, "[CR]", 4) == 0;
    int32_t q = 0;
    int32_t texts = 0;
    while (replayable && q < crAt) {
        int32_t n = 0;
        const int32_t code = NextPrintToken(at + q, available - q, &n);
        if (code == markup::kText) {
            replayable = at[q] != '[' && ++texts < RenderState::kMaxRuns;
        } else if (ActsOnLineOnly(code) && n > 0) {
            std::memset(t.tagMask + q, 0xFF, static_cast<size_t>(n));
        } else {
            replayable = false;
        }
        q += n;
    }
    replayable = replayable && q == crAt;
    std::memset(t.tagMask + crAt, 0xFF, static_cast<size_t>(length - crAt));
    for (int32_t i = 0; i < LineTemplate::kWindow; ++i)
        t.tagBytes[i] = at[i] & t.tagMask[i];
    if (!replayable) {
        t.rejected = true;
        s.templates[RenderState::TemplateSlot(opens, length)] = t;
        return;
    }
    s.learnStart = p;
    s.learnCr = p + crAt;
    // A line feed written ahead goes back to the pending bytes before the
    // line is read.
    s.learnEnterPending = s.pendingLength + s.pendingInOutput;
}

void CPrintJob::EndLineAndLearn() {
    RenderState& s = *m_render;
    LineTemplate& t = s.learning;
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
        s.templates[RenderState::TemplateSlot(t.opens, t.length)] = t;
        EndLine();
        return;
    }
    // The state EndLine reads and resets, to render the line three times.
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
    uint8_t marks[2][LineTemplate::kWindow];
    uint8_t printed[2][LineTemplate::kMaxOutput];
    uint8_t previews[2][kPreviewLineSize];
    int32_t printedLength[2] = {0, 0};
    uint8_t previewFont[2] = {0, 0};
    char* previewLine = m_previewLines.get() + m_previewCount * kPreviewLineSize;
    for (int32_t m = 0; m < 2; ++m) {
        for (int32_t i = 0; i < LineTemplate::kWindow; ++i)
            marks[m][i] = static_cast<uint8_t>(m == 0 ? i : (i | 0x80));
        for (int32_t i = 0; i < runCount; ++i) {
            const auto* text = reinterpret_cast<const uint8_t*>(runs[i].text);
            s.runs[i].text = reinterpret_cast<const char*>(marks[m] + (text - at));
        }
        EndLine();
        printedLength[m] = m_outputLength - outputStart;
        if (printedLength[m] <= LineTemplate::kMaxOutput)
            std::memcpy(printed[m], m_output.get() + outputStart,
                        static_cast<size_t>(printedLength[m]));
        std::memcpy(previews[m], previewLine, kPreviewLineSize);
        previewFont[m] = m_previewFonts[m_previewCount];
        std::memcpy(s.runs, runs, sizeof runs);
        s.runCount = runCount;
        s.pendingLength = pendingLength;
        s.stretched = stretched;
        s.noFit = noFit;
        s.lineAlign = lineAlign;
        m_outputLength = outputStart;
        m_previewHighWater = highWater;
    }
    EndLine();
    const int32_t length = m_outputLength - outputStart;
    const uint8_t* real = m_output.get() + outputStart;
    int32_t poolUsed = 0;
    replayable = length == printedLength[0] && length == printedLength[1] &&
                 length <= LineTemplate::kMaxOutput && previewFont[0] == previewFont[1] &&
                 enterPending <= length && std::memcmp(printed[0], printed[1], enterPending) == 0 &&
                 std::memcmp(printed[0], m_segment.get(), enterPending) == 0;
    replayable = replayable && BuildPieces(printed[0] + enterPending, printed[1] + enterPending,
                                           length - enterPending, textLength, t, t.pieces,
                                           LineTemplate::kMaxPieces, &t.pieceCount, &poolUsed);
    if (s.forPreview != 0)
        replayable =
            replayable &&
            BuildPieces(previews[0], previews[1], kPreviewLineSize, textLength, t, t.previewPieces,
                        LineTemplate::kMaxPreviewPieces, &t.previewPieceCount, &poolUsed);
    else
        t.previewPieceCount = 0;
    t.lineFont = previewFont[0];
    // The line feed after the line is replayed with it: its bytes end the
    // pieces.
    t.lineFeedLength = 0;
    if (replayable && t.lineFeed) {
        const RenderState::Command& lineFeed = s.Get(PrinterCommand::LineFeed);
        if (lineFeed.length > 0) {
            replayable = poolUsed + lineFeed.length <= LineTemplate::kPoolSize &&
                         t.pieceCount < LineTemplate::kMaxPieces;
            if (replayable) {
                std::memcpy(t.pool + poolUsed, lineFeed.bytes,
                            static_cast<size_t>(lineFeed.length));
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
        const RenderState::Command& lineFeed = s.Get(PrinterCommand::LineFeed);
        replayable =
            end - check == length - enterPending + t.lineFeedLength &&
            std::memcmp(check, real + enterPending, length - enterPending) == 0 &&
            (t.lineFeedLength == 0 || std::memcmp(check + length - enterPending, lineFeed.bytes,
                                                  static_cast<size_t>(t.lineFeedLength)) == 0);
        if (replayable && s.forPreview != 0) {
            end = render::ApplyPieces(check, t.previewPieces, t.previewPieceCount, t.pool, at);
            replayable = end - check == kPreviewLineSize &&
                         std::memcmp(check, previewLine, kPreviewLineSize) == 0 &&
                         t.lineFont == m_previewFonts[m_previewCount];
        }
    }
    t.rejected = !replayable;
    if (replayable) {
        t.permutedLength = Permute(t, t.pieces, t.pieceCount, t.outIndex, t.outConstants);
        if (s.forPreview != 0 && Permute(t, t.previewPieces, t.previewPieceCount, t.previewIndex,
                                         t.previewConstants) != kPreviewLineSize)
            t.permutedLength = 0;
    }
    s.templates[RenderState::TemplateSlot(t.opens, t.length)] = t;
}
