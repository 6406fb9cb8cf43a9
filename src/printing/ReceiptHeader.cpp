/*
 * Turns the header record's fixed-width fields into print job markup: each text is copied out of
 * the record into a scratch buffer, then appended as a centred line whose size follows one bit of
 * the flags byte.
 */
#include "printing/ReceiptHeader.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "printing/PrintJob.h"

const char* CReceiptHeader::TextAt(int32_t offset) const {
    // A field that arrived without a NUL is read as its first 59 characters.
    char* out = NextScratchBuffer();
    m_record.CopyText(static_cast<size_t>(offset), kTextSize - 1, out, kScratchBufferSize);
    return out;
}

const char* CReceiptHeader::GetName() const {
    return TextAt(kName);
}

const char* CReceiptHeader::GetLine(int32_t i) const {
    return TextAt(kLines + kTextSize * ClampInt(0, i, 1));
}

int32_t CReceiptHeader::AppendToJob(CPrintJob* job) const {
    if (job == nullptr)
        return 0;
    job->AppendText("[RESET]");
    int32_t flags = m_record.GetUInt8(kSizeFlags);
    for (int32_t i = 0; i < 3; ++i) {
        // A set bit i keeps text i at normal size: flags of 5 (bits 0 and 2) enlarge only the
        // middle text, which is GetLine(0).
        bool normalSize = (flags & (1 << i)) != 0;
        const char* text = i == 0 ? GetName() : GetLine(i - 1);
        job->AppendText(normalSize ? "[CENTER]" : "[CENTER][MAXSIZE]");
        job->AppendFormat("[ST]%s[/ST]", text);
        job->AppendText(normalSize ? "[/CENTER][CR][LF]" : "[/MAXSIZE][/CENTER][CR][LF]");
    }
    return 1;
}
