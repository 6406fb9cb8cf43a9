/*
 * Collects one print job as markup text in a fixed heap buffer and answers questions about its
 * printer and preview lines. BeginJob picks the destination and, through ResetText, heads the text
 * with the sales-recording block; the Append methods then add to the end. They share m_text and
 * m_textLength, and the bytes past that length must stay zero, because clearing wipes only the
 * used part. Text that does not fit whole is refused, so a tag is not cut in half at the end of
 * the buffer.
 */
#include "printing/PrintJob.h"

#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "data/Settings.h"
#include "printing/PrintMarkup.h"
#include "printing/RenderState.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
constexpr char kMevDataTag[] = "[MEVDATA]";
// The length leaves out the closing zero, so the record's bytes follow the "]" directly.
constexpr int32_t kMevDataTagLength = 9;
} // namespace

// Text and output each get one byte more than kTextSize, so a full text is still followed by a
// zero.
CPrintJob::CPrintJob()
    : m_graphicBands(new uint8_t[kGraphicBands * kGraphicBandSize]()),
      m_segment(new uint8_t[kSegmentSize]()), m_tagScratch(new char[kTagScratchSize]()),
      m_lineScratch(new char[kLineScratchSize]()), m_output(new uint8_t[kTextSize + 1]()),
      m_previewLines(new char[kPreviewLines * kPreviewLineSize]()),
      m_previewFonts(new uint8_t[kPreviewLines]()), m_text(new uint8_t[kTextSize + 1]()),
      m_render(new RenderState()), m_spoolRecords(new SpoolRecord[kSpoolRecords]) {}

CPrintJob::~CPrintJob() {
    if (m_deviceHandle != -1)
        CloseDataFile(m_deviceHandle);
}

int32_t CPrintJob::SetEnabled(int32_t on) {
    m_enabled = on;
    return 1;
}

void CPrintJob::SetPrinterKind(int32_t kind, int32_t parameter) {
    m_printerKind = kind;
    m_printerParameter = parameter;
}

void CPrintJob::SetDefaultPrinter(int32_t number) {
    m_defaultPrinter = number;
}

// A logical index takes precedence over the printer kind: index 0 is stored as 1, because 0 in
// m_logicalPrinter means none. Without one, a spooling station needs a default printer number, a
// direct one needs its device opened, and any other kind is refused. A disabled job returns before
// the text is reset, so the old text remains but m_begun is already 0.
int32_t CPrintJob::BeginJob(const FiscalRecord* fiscal, int32_t logicalIndex, int32_t reference,
                            int32_t byteValue, int32_t flag) {
    m_logicalPrinter = 0;
    m_begun = 0;
    if (m_enabled == 0)
        return 0;
    // A device left open by a job that was never ended would keep its
    // exclusive lock against the next open.
    if (m_deviceHandle != -1) {
        CloseDataFile(m_deviceHandle);
        m_deviceHandle = -1;
    }
    ResetText(fiscal);
    if (logicalIndex != -1) {
        m_logicalPrinter = logicalIndex + 1;
        m_spoolReference = reference;
        m_spoolByte = byteValue;
        m_spoolFlag = flag;
        m_begun = 1;
        return 1;
    }
    if (m_printerKind == kKindSpool) {
        m_begun = m_defaultPrinter != 0 ? 1 : 0;
        return m_begun;
    }
    if (m_printerKind == kKindDirect) {
        m_begun = OpenDevice();
        return m_begun;
    }
    return 0;
}

int32_t CPrintJob::ResetText(const FiscalRecord* fiscal) {
    // Every writer keeps the bytes past the text zero, so only the text
    // itself needs clearing.
    std::memset(m_text.get(), 0, static_cast<size_t>(m_textLength));
    // Must follow the clearing, which needs the old length.
    m_textLength = 0;
    if (fiscal != nullptr)
        return AppendFiscalRecord(fiscal);
    // A local record is enough, since its bytes are copied into the text before it goes out of
    // scope.
    FiscalRecord defaultRecord = FiscalRecord::MakeDefault();
    return AppendFiscalRecord(&defaultRecord);
}

int32_t CPrintJob::AppendFiscalRecord(const FiscalRecord* fiscal) {
    if (fiscal == nullptr)
        return 0;
    // Tag and record are checked together, so a tag is never written without its record.
    if (kMevDataTagLength + FiscalRecord::kSize + m_textLength > kTextSize)
        return 0;
    std::memcpy(m_text.get() + m_textLength, kMevDataTag, kMevDataTagLength);
    m_textLength += kMevDataTagLength;
    std::memcpy(m_text.get() + m_textLength, fiscal->Bytes(), FiscalRecord::kSize);
    m_textLength += FiscalRecord::kSize;
    return 1;
}

int32_t CPrintJob::AppendText(const char* text) {
    if (text == nullptr)
        return 0;
    return AppendBytes(text, static_cast<int32_t>(std::strlen(text)));
}

int32_t CPrintJob::AppendResText(uint32_t resId, int32_t stationLanguage) {
    return AppendText(stationLanguage != 0 ? GetStationResText(resId) : GetResText(resId));
}

int32_t CPrintJob::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // At length 190001 exactly 9999 bytes remain: the longest result fills them and its NUL lands
    // on index 200000, the extra byte of the buffer.
    if (kTextSize - m_textLength >= kFormatBufferSize - 1) {
        // Room for any result: formatted where it goes (its NUL lands at
        // most on the text's last byte), sparing a copy. A NUL written by
        // the format ends the text there, as in the copy below.
        char* at = reinterpret_cast<char*>(m_text.get()) + m_textLength;
        // The value returned is the full length the format wanted, which can exceed what was
        // stored; a longer result is cut to 9999 bytes.
        const int n = std::vsnprintf(at, kFormatBufferSize, format, args);
        va_end(args);
        // A format that fails appends nothing.
        const int32_t written =
            n < 0 ? kFormatBufferSize - 1 : (n < kFormatBufferSize ? n : kFormatBufferSize - 1);
        if (n < 0)
            at[0] = 0;
        // With "AB%cCD" and a zero character, 5 bytes are written but the text grows by 2; the
        // other 3 are zeroed below. After a failed format the whole 9999 bytes are cleared, as the
        // extent written is unknown.
        const int32_t length = static_cast<int32_t>(strnlen(at, static_cast<size_t>(written)));
        // The bytes past the text stay zero.
        std::memset(at + length, 0, static_cast<size_t>(written - length));
        m_textLength += length;
        return 1;
    }
    // Near the end of the text the result is built aside first, so that AppendText can leave it
    // out whole when it is too long.
    char buffer[kFormatBufferSize];
    buffer[0] = 0;
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    AppendText(buffer);
    return 1;
}

int32_t CPrintJob::AppendBytes(const void* data, int32_t count) {
    if (count < 0 || (count > 0 && data == nullptr))
        return 0;
    // Comparing with the room left avoids the overflow that adding a huge count to the length
    // could cause.
    if (count > kTextSize - m_textLength)
        return 0;
    if (count > 0)
        std::memcpy(m_text.get() + m_textLength, data, static_cast<size_t>(count));
    m_textLength += count;
    return 1;
}

int32_t CPrintJob::AppendDateTimeLine(int32_t t, int32_t longDate, int32_t withSeconds) {
    if (!IsValidTime(t))
        t = GetNowSeconds();
    // FormatTime and FormatDate return scratch buffers, so both stay valid here.
    const char* time = FormatTime(t, withSeconds);
    const char* date = FormatDate(t, longDate, 1, 1, 0);
    AppendFormat("[CENTER][ST]%s %s[/ST][/CENTER][CR][LF]", time, date);
    return 1;
}

// A job sent to a logical printer is spooled even when the station's own printer is a direct one.
int32_t CPrintJob::IsSpooled() const {
    return m_printerKind == kKindSpool || m_logicalPrinter != 0 ? 1 : 0;
}

int32_t CPrintJob::NextToken(const uint8_t* position, int32_t* length) const {
    const uint8_t* begin = m_text.get();
    int32_t available = 0;
    // A position outside the text, or exactly at its end, leaves nothing available and gives the
    // end token with length 0.
    if (position >= begin && position <= begin + m_textLength)
        available = static_cast<int32_t>(begin + m_textLength - position);
    return NextPrintToken(position, available, length);
}

int32_t CPrintJob::GetPreviewCount() const {
    return ClampInt(0, m_previewCount, kPreviewLines);
}

const char* CPrintJob::GetPreviewLine(int32_t i) const {
    if (i < 0 || i >= GetPreviewCount())
        return "";
    return m_previewLines.get() + i * kPreviewLineSize;
}

int32_t CPrintJob::GetPreviewColumns(int32_t i) const {
    if (i < 0 || i >= GetPreviewCount())
        return 32;
    switch (m_previewFonts[i]) {
    case 1:
        return 16;
    case 2:
        return 40;
    default:
        return 32;
    }
}

void CPrintJob::ClearPreview() {
    // No line is shown past the count, and every line the count passes
    // again is written whole by EndLine or emptied by PassPreviewLine first.
    m_previewCount = 0;
    m_previewHighWater = 0;
}

// Replaces accented Latin-1 letters by their plain ones, byte for byte, so the length of a line
// does not change; 233 becomes 'e', and codes not listed pass as they are.
uint8_t CPrintJob::FoldAccent(uint8_t character) {
    switch (character) {
    case 232:
    case 233:
    case 234:
    case 235:
        return 'e';
    case 224:
    case 226:
        return 'a';
    case 244:
    case 246:
        return 'o';
    case 249:
    case 251:
        return 'u';
    case 201:
        return 'E';
    case 199:
        return 'C';
    case 231:
        return 'c';
    default:
        return character;
    }
}

int32_t CPrintJob::AlwaysZero(int32_t, int32_t) {
    return 0;
}

int32_t CPrintJob::IsSecondColorEnabled() const {
    return m_definition.IsSecondColourOn() ? 1 : 0;
}

int32_t CPrintJob::HasFiscalPrinter() const {
    return g_settings.HasSalesRecorder() && m_definition.FeedsSalesRecorder() ? 1 : 0;
}
