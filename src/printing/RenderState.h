#pragma once
// The per-rendering state of a print job: the text runs of the current line,
// the font and alignment stacks, the column counts and the sales-recording
// state. Private to the printing folder's renderer files.
#include "printing/FiscalRecord.h"
#include "printing/PrintJob.h"

#include <cstdint>
#include <cstring>

struct CPrintJob::TextRun {
    static constexpr int32_t kMaxLength = 249;
    char text[kMaxLength + 1];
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
};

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
        std::memcpy(m_lineScratch.get() + s.lineLength, bytes, static_cast<size_t>(n));
        s.lineLength += n;
    }
}
