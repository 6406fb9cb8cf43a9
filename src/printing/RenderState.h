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
// Folds the accents of count characters in place (FoldAccent).
void FoldRun(uint8_t* text, int32_t count);

// count limited to 0..room.
inline int32_t Fit(int32_t count, int32_t room) {
    if (count > room)
        count = room;
    return count > 0 ? count : 0;
}

} // namespace render

// The appends of the renderer run for nearly every token and line: they are
// inline so that each is a bound check and a copy.
inline void CPrintJob::AppendPending(const void* bytes, int32_t count) {
    RenderState& s = *m_render;
    int32_t n = count < kSegmentSize - s.pendingLength ? count : kSegmentSize - s.pendingLength;
    if (n > 0) {
        std::memcpy(m_segment.get() + s.pendingLength, bytes, static_cast<size_t>(n));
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
        std::memcpy(s.line + s.lineLength, bytes, static_cast<size_t>(n));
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
    render::FoldRun(text, run.length);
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
        std::memcpy(s.previewText + s.previewLength, text, static_cast<size_t>(n));
    s.previewLength += n;
    s.previewText[s.previewLength] = 0;
}
