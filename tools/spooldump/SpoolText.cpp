#include "spooldump/SpoolText.h"

#include "printing/PrintMarkup.h"
#include "printing/SpoolRecord.h"

#include <cstring>

namespace {

void AppendLatin1(std::string& out, unsigned char c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The decimal count of digits digits at text (fewer when the text ends).
int32_t ReadCount(const uint8_t* text, int32_t available, int32_t digits) {
    int32_t value = 0;
    for (int32_t i = 0; i < digits && i < available && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// The bytes of the raw payload after a tag: the fiscal record, or the bands
// of a bit image announced by its count and a blank.
int32_t PayloadLength(int32_t code, const uint8_t* after, int32_t available) {
    switch (code) {
    case markup::kMevData:
        return markup::kFiscalPayload;
    case markup::kGraphic:
        return 3 + ReadCount(after, available, 2) * markup::kGraphicBandPayload;
    case markup::kFlashLogo:
        return 4 + (ReadCount(after, available, 3) + 7) / 8 * markup::kFlashLogoBandPayload;
    default:
        return 0;
    }
}

} // namespace

std::string PlainJobText(const char* text, size_t length) {
    std::string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    int32_t at = 0;
    const auto size = static_cast<int32_t>(length);
    while (at < size) {
        int32_t covered = 0;
        const int32_t code = NextPrintToken(bytes + at, size - at, &covered);
        if (code == markup::kEnd || covered <= 0)
            break;
        if (code == markup::kText) {
            for (int32_t i = 0; i < covered; ++i) {
                const uint8_t c = bytes[at + i];
                if (c == '\n')
                    out += '\n';
                else if (c >= ' ' || c == '\t')
                    AppendLatin1(out, c);
            }
        } else if (code == markup::kLf) {
            out += '\n';
        }
        at += covered;
        const int32_t payload = PayloadLength(code, bytes + at, size - at);
        at += payload < size - at ? payload : size - at;
    }
    return out;
}

std::string DescribeSpool(const uint8_t* bytes, size_t size) {
    std::string out;
    const size_t recordSize = SpoolRecord::kSize;
    size_t index = 0;
    for (size_t at = 0; at < size; at += recordSize, ++index) {
        if (size - at < recordSize) {
            out += "record " + std::to_string(index + 1) + ": cut, " + std::to_string(size - at) +
                   " of " + std::to_string(recordSize) + " bytes\n";
            break;
        }
        SpoolRecord record;
        std::memcpy(record.Bytes(), bytes + at, recordSize);
        const int32_t length = record.GetTextLength() < SpoolRecord::kChunkSize
                                   ? record.GetTextLength()
                                   : SpoolRecord::kChunkSize;
        out += "record " + std::to_string(index + 1) + ": reference " +
               std::to_string(record.GetInt16(SpoolRecord::kReference)) + ", printer " +
               std::to_string(record.GetInt16(SpoolRecord::kDefaultPrinter)) + ", station " +
               std::to_string(record.GetUInt8(SpoolRecord::kStation)) + ", selector " +
               std::to_string(record.GetSelector()) + ", " + std::to_string(length) +
               " bytes of text\n";
        std::string text = PlainJobText(
            reinterpret_cast<const char*>(record.Bytes() + SpoolRecord::kText), length);
        if (text.find_first_not_of(" \n") == std::string::npos)
            text = "(printer commands only, such as a drawer kick)\n";
        else if (text.back() != '\n')
            text += '\n';
        out += text;
    }
    return out;
}
