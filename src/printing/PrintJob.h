#pragma once
// The print job that every printout of the station is written in: 8-bit
// markup text (PrintMarkup.h) headed by the sales-recording block, then
// either spooled as markup to the back office ("file93.dat" in the common
// folder) or rendered into the command bytes of a directly attached printer
// and written to its device file. The same job renders preview lines that a
// screen shows instead of paper. Its work areas live on the heap. UI thread
// only; one job is built at a time.
#include "data/FixedRecord.h"
#include "printing/FiscalRecord.h"
#include "printing/PrinterDefinition.h"
#include "printing/SpoolRecord.h"

#include <cstdint>
#include <memory>

class CImage;

class CPrintJob : public CFixedRecord {
public:
    static constexpr int32_t kTextSize = 200000;
    static constexpr int32_t kOutputSize = 200000;
    static constexpr int32_t kFormatBufferSize = 10000;
    static constexpr int32_t kGraphicBands = 64;
    static constexpr int32_t kGraphicBandSize = 1000;
    static constexpr int32_t kSegmentSize = 99999;
    static constexpr int32_t kTagScratchSize = 9999;
    static constexpr int32_t kLineScratchSize = 9999;
    static constexpr int32_t kPreviewLines = 2000;
    static constexpr int32_t kPreviewLineSize = 45;
    static constexpr int32_t kPreviewMaxLines = 1999;
    static constexpr int32_t kPreviewColumns = 40;
    // Spool records a whole text needs at most.
    static constexpr int32_t kSpoolRecords =
        (kTextSize + SpoolRecord::kChunkSize - 1) / SpoolRecord::kChunkSize;

    // Printer kinds.
    static constexpr int32_t kKindSpool = 0;
    static constexpr int32_t kKindDirect = 11;

    CPrintJob();
    ~CPrintJob() override;

    // Configuration, filled by the start-up download.
    int32_t SetEnabled(int32_t on);
    // The parameter is the commerce setup's printer parameter; it is kept
    // with the kind and read by nothing yet.
    void SetPrinterKind(int32_t kind, int32_t parameter);
    void SetDefaultPrinter(int32_t number);
    int32_t IsEnabled() const { return m_enabled; }
    int32_t GetPrinterKind() const { return m_printerKind; }
    int32_t GetDefaultPrinter() const { return m_defaultPrinter; }
    // 0 = none, else the logical printer index given to BeginJob plus 1.
    int32_t GetLogicalPrinter() const { return m_logicalPrinter; }
    PrinterDefinition& GetPrinterDefinition() { return m_definition; }
    const PrinterDefinition& GetPrinterDefinition() const { return m_definition; }

    // Starting and building a job.
    // 1 when the job may be printed. A null fiscal record uses the default
    // record; logicalIndex -1 prints on the station's own printer.
    int32_t BeginJob(const FiscalRecord* fiscal, int32_t logicalIndex, int32_t reference,
                     int32_t byteValue, int32_t flag);
    // Empties the text and writes the sales-recording block; also on a job
    // that is not enabled (previews).
    int32_t ResetText(const FiscalRecord* fiscal);
    int32_t AppendFiscalRecord(const FiscalRecord* fiscal);
    // 1 when appended; 0 and nothing appended when it does not fit.
    int32_t AppendText(const char* text);
    int32_t AppendResText(uint32_t resId, int32_t stationLanguage);
    // Formats into a 10,000-byte buffer and appends; always 1.
    int32_t AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int32_t AppendBytes(const void* data, int32_t count);
    // "[CENTER][ST]time date[/ST][/CENTER][CR][LF]" of t, or of now when t is
    // not a valid time.
    int32_t AppendDateTimeLine(int32_t t, int32_t longDate, int32_t withSeconds);
    // 1 when the job goes to the spool file as markup.
    int32_t IsSpooled() const;

    int32_t GetTextLength() const { return m_textLength; }
    const uint8_t* GetText() const { return m_text.get(); }

    // The token at position (a pointer into the job's text) and the bytes it
    // covers; never reads past the text length.
    int32_t NextToken(const uint8_t* position, int32_t* length) const;

    // Rendering and preview. Render replaces the markup with printer bytes
    // for a direct printer or a preview (forPreview 1); a spooled job keeps
    // its markup. Always 1.
    int32_t Render(int32_t forPreview);
    int32_t GetPreviewCount() const;
    const char* GetPreviewLine(int32_t i) const;
    int32_t GetPreviewColumns(int32_t i) const;
    void ClearPreview();
    static uint8_t FoldAccent(uint8_t character);

    // Finishing. EndJob spools or writes the job begun by the last successful
    // BeginJob; 0 when it could not be written (after message 196).
    int32_t EndJob();
    // Appends the delivery dispatch control record; 1 when written.
    int32_t SpoolControlRecord(int32_t value);

    // Logos, bit images and drawers.
    int32_t AppendGraphic(const CImage* image);
    int32_t AppendLogo(int32_t alternate);
    int32_t LoadFlashLogos();
    int32_t OpenDrawer(int32_t second);
    // The state of a printer drawer: always 0 (it cannot be read).
    static int32_t AlwaysZero(int32_t drawer, int32_t argument);
    int32_t IsSecondColorEnabled() const;

    // Sales-recording module. Each writer puts its text at out (at most
    // outSize bytes) and gives the bytes written.
    int32_t HasFiscalPrinter() const;
    int32_t OpenFiscalRequest(const FiscalRecord& record, uint8_t* out, int32_t outSize) const;
    int32_t CloseFiscalRequest(const FiscalRecord& record, uint8_t* out, int32_t outSize,
                               const uint8_t* footer, int32_t footerLength) const;
    int32_t BeginFiscalGraphic(const FiscalRecord& record, uint8_t* out, int32_t outSize) const;
    int32_t EndFiscalGraphic(const FiscalRecord& record, uint8_t* out, int32_t outSize) const;

private:
    struct TextRun;
    struct RenderState;

    // Renderer (PrintRenderer.cpp).
    void ResetRenderState();
    void AppendPending(const void* bytes, int32_t count);
    void AppendCommand(PrinterCommand command);
    void FlushPending();
    void WriteOutput(const void* bytes, int32_t count);
    void WriteFiscalText(const uint8_t* bytes, int32_t count);
    void CutOutput(int32_t length);
    // Sets a shorter output length, keeping the furthest written.
    void LowerOutput(int32_t length);
    // A line feed's step to the next preview line.
    void PassPreviewLine();
    void ActOnTag(int32_t code, const uint8_t* position, int32_t remaining, int32_t* advance);
    void AddTextRun(uint8_t* text, int32_t length);
    void EndLine();
    void BeginLinePiece();
    void FlushLine();
    void LayOutStretchedRun(int32_t run);
    void LineAppend(const char* bytes, int32_t count);
    void LineAppendPending(int32_t upTo);
    void PreviewAppend(const char* text, int32_t count);
    // Bit images, stored logos and barcodes (PrintImages.cpp).
    int32_t RenderGraphic(const uint8_t* position, int32_t remaining);
    int32_t RenderFlashLogo(const uint8_t* position, int32_t remaining);
    void RenderPrintLogo();
    void RenderBarcode(const char* text, int32_t length);
    void SwitchToGraphic();
    void SwitchToText();
    // Sales-recording points of the renderer (PrintFiscal.cpp).
    void OpenFiscal(const FiscalRecord& record);
    void CloseFiscal(const uint8_t* footer, int32_t footerLength);
    // Spool and device (PrintSpool.cpp).
    int32_t OpenDevice();
    int32_t WriteSpool(const uint8_t* text, int32_t length, int32_t controlValue, bool control);

    PrinterDefinition m_definition;
    std::unique_ptr<uint8_t[]> m_graphicBands;
    std::unique_ptr<uint8_t[]> m_segment;
    std::unique_ptr<char[]> m_tagScratch;
    std::unique_ptr<char[]> m_lineScratch;
    // The output has the text's size: a rendering ends by handing the
    // output over as the text, and the text's buffer over as the output.
    std::unique_ptr<uint8_t[]> m_output;
    int32_t m_outputLength = 0;
    // The furthest output length of this rendering, and how far the
    // output's buffer held bytes before it (its text's length, when it was
    // the text): what is past the text handed over is zeroed up to there.
    int32_t m_outputPeak = 0;
    int32_t m_outputDirty = 0;
    std::unique_ptr<char[]> m_previewLines;
    std::unique_ptr<uint8_t[]> m_previewFonts;
    int16_t m_previewCount = 0;
    // Preview lines written since the last clear; a line feed to a line
    // past them empties that line, so a clear writes nothing.
    int32_t m_previewHighWater = 0;
    int32_t m_spoolFlag = 0;
    int32_t m_spoolByte = 0;
    int32_t m_spoolReference = 0;
    int32_t m_logicalPrinter = 0;
    int32_t m_defaultPrinter = 0;
    int32_t m_textLength = 0;
    std::unique_ptr<uint8_t[]> m_text;
    int32_t m_printerKind = 0;
    int32_t m_printerParameter = 0;
    int32_t m_deviceHandle = -1;
    int32_t m_enabled = 0;
    // 1 only between a BeginJob that returned 1 and its EndJob, so that a
    // refused job never sends the previous text again.
    int32_t m_begun = 0;
    std::unique_ptr<RenderState> m_render;
    // The records of one spooled job, built before they are written.
    std::unique_ptr<SpoolRecord[]> m_spoolRecords;
};

extern CPrintJob g_printJob;
extern CPrintJob g_secondPrintJob;
