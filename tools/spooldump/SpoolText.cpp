/*
 * Turns print spool bytes into readable UTF-8 text. DescribeSpool cuts the spool into fixed-size
 * records, writes a heading for each and hands its text to PlainJobText. That splits the text into
 * runs and printer codes, steps over raw payloads and feeds the rest to a SpoolLine, which
 * collects pieces until a carriage return writes them out. Text stays at one byte per character
 * until the very end, because the column arithmetic counts bytes.
 */
#include "spooldump/SpoolText.h"

#include "printing/PrintMarkup.h"
#include "printing/SpoolRecord.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A byte from 0x80 up becomes two UTF-8 bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
// 0xA9.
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
    // Reading stops at the first byte that is not a digit, and without a digit the count is 0.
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
        // The 3 covers two digits and the blank.
        return 3 + ReadCount(after, available, 2) * markup::kGraphicBandPayload;
    case markup::kFlashLogo:
        // The 4 covers three digits and the blank. The count is rounded up to whole groups of
        // eight: 20 gives (20 + 7) / 8 = 3 bands.
        return 4 + (ReadCount(after, available, 3) + 7) / 8 * markup::kFlashLogoBandPayload;
    default:
        return 0;
    }
}

// The columns of the normal, large and compressed fonts: the spool does not
// say which printer the back office prints on, so the station's default
// printer's are used.
constexpr int32_t kNormalColumns = 32;
constexpr int32_t kLargeColumns = 16;
constexpr int32_t kCompressedColumns = 40;

// The order matters: Stretched takes fonts up to kFontCompressed as those with a known column
// count.
enum Font : int32_t { kFontNormal, kFontLarge, kFontCompressed, kFontMaxSize, kFontBarcode };
// Ordered from weakest to strongest, since AddRun compares the values.
enum Align : int32_t { kAlignLeft, kAlignCentre, kAlignRight };

// Maximum size and barcode fall through to the normal width; Stretched picks a real font for
// maximum size before it asks.
int32_t ColumnsOf(int32_t font) {
    return font == kFontLarge        ? kLargeColumns
           : font == kFontCompressed ? kCompressedColumns
                                     : kNormalColumns;
}

// The blanks a padded line leaves at its end say nothing on paper.
void TrimLineEnd(std::string& out) {
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
}

// One printed line as the station's renderer composes it: its text runs in
// their fonts, the run after [ST] padded or cut to the width the other runs
// leave, aligned by the strongest alignment seen on the line, and the line
// feeds where they came.
class SpoolLine {
public:
    void AddRun(std::string text) {
        Piece piece;
        piece.text = std::move(text);
        piece.font = m_fonts.back();
        // A pending [ST] is used up by the first run after it. If a line has several, the last
        // stretched run is the one that counts.
        if (m_stretchNext) {
            m_stretched = static_cast<int32_t>(m_pieces.size());
            m_stretchNext = false;
        }
        // The line's alignment only rises: once a right-aligned run is seen, a later centred one
        // does not lower it.
        if (m_aligns.back() > m_align)
            m_align = m_aligns.back();
        m_pieces.push_back(std::move(piece));
    }

    void Act(int32_t code) {
        using namespace markup;
        switch (code) {
        case kSt:
            m_stretchNext = true;
            break;
        case kNcPound:
            m_noFit = true;
            break;
        case kCenter:
        case kRight:
            Push(m_aligns, code == kCenter ? kAlignCentre : kAlignRight);
            break;
        case kLarge:
        case kCpress:
        case kMaxSize:
        case kBarcode:
            Push(m_fonts, code == kLarge     ? kFontLarge
                          : code == kCpress  ? kFontCompressed
                          : code == kMaxSize ? kFontMaxSize
                                             : kFontBarcode);
            break;
        case kCenter + kClosing:
        case kRight + kClosing:
            Pop(m_aligns);
            break;
        case kLarge + kClosing:
        case kCpress + kClosing:
        case kMaxSize + kClosing:
        case kBarcode + kClosing:
            Pop(m_fonts);
            break;
        case kReset:
            // The bottom entry is the default and must remain, as AddRun reads the top without
            // checking for an empty stack.
            m_fonts.resize(1);
            m_aligns.resize(1);
            break;
        // The feed is queued as a piece so that it keeps its place among the runs.
        case kLf: {
            Piece feed;
            feed.feed = true;
            m_pieces.push_back(feed);
            break;
        }
        default:
            break;
        }
    }

    // Writes the line's pieces to out and starts the next line.
    void End(std::string& out) {
        // No newline is added for the line end itself; newlines come from feeds and from the text.
        // Alignment takes effect only through the stretched run, and other runs are copied as they
        // are.
        for (size_t i = 0; i < m_pieces.size(); ++i) {
            const Piece& piece = m_pieces[i];
            if (piece.feed) {
                // The trim works on all output so far, so a feed that follows a carriage return
                // also removes the padding of the line already written. It stops at an earlier
                // newline.
                TrimLineEnd(out);
                out += '\n';
            } else if (static_cast<int32_t>(i) == m_stretched) {
                out += Stretched(piece);
            } else {
                out += piece.text;
            }
        }
        // Font and alignment stacks are kept, because a tag may stay open across lines.
        m_pieces.clear();
        m_stretched = -1;
        m_stretchNext = false;
        m_noFit = false;
        m_align = kAlignLeft;
    }

private:
    struct Piece {
        std::string text;
        int32_t font = kFontNormal;
        bool feed = false;
    };

    static void Push(std::vector<int32_t>& stack, int32_t value) {
        // Ten entries include the default; a further opening tag is ignored.
        if (stack.size() < 10)
            stack.push_back(value);
    }
    static void Pop(std::vector<int32_t>& stack) {
        if (stack.size() > 1)
            stack.pop_back();
    }

    std::string Stretched(const Piece& run) const {
        const auto n = static_cast<int32_t>(run.text.size());
        int32_t font = run.font;
        // Maximum size means the largest font the run fits in: 16 characters go large, 20 normal,
        // 33 compressed.
        if (font == kFontMaxSize)
            font = n <= kLargeColumns    ? kFontLarge
                   : n <= kNormalColumns ? kFontNormal
                                         : kFontCompressed;
        // Widths are added as fractions of the paper, since fonts differ in columns: 8 normal
        // characters (8/32) and 4 large ones (4/16) take half the line. Maximum size and barcode
        // runs are not counted.
        double share = 0;
        for (size_t i = 0; i < m_pieces.size(); ++i) {
            const Piece& other = m_pieces[i];
            if (static_cast<int32_t>(i) != m_stretched && !other.feed &&
                other.font <= kFontCompressed)
                share += static_cast<double>(other.text.size()) / ColumnsOf(other.font);
        }
        const int32_t w = StretchedWidth(share, ColumnsOf(font));
        if (w <= 0)
            return "";
        // With w = 32 and n = 10, centring gives 11 blanks in front and room for 21, so the text
        // is filled with 11 more. Right alignment gives 22 and 10. A run longer than w gets no
        // padding and is cut to w, unless m_noFit keeps it whole.
        int32_t pad = 0;
        if (m_align == kAlignCentre && n < w)
            pad = (w - n) / 2;
        else if (m_align == kAlignRight && n < w)
            pad = w - n;
        const int32_t room = w - pad;
        std::string text = m_noFit ? run.text : run.text.substr(0, static_cast<size_t>(room));
        if (!m_noFit && static_cast<int32_t>(text.size()) < room)
            text.append(static_cast<size_t>(room) - text.size(), ' ');
        return std::string(static_cast<size_t>(pad), ' ') + text;
    }

    std::vector<Piece> m_pieces;
    std::vector<int32_t> m_fonts{kFontNormal};
    std::vector<int32_t> m_aligns{kAlignLeft};
    // Index into m_pieces of the run to stretch, or -1 when the line has none.
    int32_t m_stretched = -1;
    bool m_stretchNext = false;
    bool m_noFit = false;
    int32_t m_align = kAlignLeft;
};

} // namespace

std::string PlainJobText(const char* text, size_t length) {
    std::string latin1;
    SpoolLine line;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    int32_t at = 0;
    const auto size = static_cast<int32_t>(length);
    while (at < size) {
        int32_t covered = 0;
        const int32_t code = NextPrintToken(bytes + at, size - at, &covered);
        // A token that covers nothing would keep the loop in place forever, so it ends the job
        // too.
        if (code == markup::kEnd || covered <= 0)
            break;
        if (code == markup::kText) {
            std::string run;
            for (int32_t i = 0; i < covered; ++i) {
                const uint8_t c = bytes[at + i];
                // Other control bytes are dropped, as they would count as columns. The byte is
                // unsigned, so accented letters pass.
                if (c == '\n' || c >= ' ' || c == '\t')
                    run += static_cast<char>(c);
            }
            line.AddRun(std::move(run));
        } else if (code == markup::kCr) {
            line.End(latin1);
        } else {
            line.Act(code);
        }
        at += covered;
        // The payload is binary and would otherwise be read as text and tags. Its length is read
        // after the tag has been passed and limited to what remains, so a cut image ends the loop
        // at the end of the text.
        const int32_t payload = PayloadLength(code, bytes + at, size - at);
        at += payload < size - at ? payload : size - at;
    }
    // Text that no line end closed is shown as it stands.
    line.End(latin1);
    TrimLineEnd(latin1);
    std::string out;
    for (const char c : latin1)
        AppendLatin1(out, static_cast<unsigned char>(c));
    return out;
}

std::string DescribeSpool(const uint8_t* bytes, size_t size) {
    std::string out;
    const size_t recordSize = SpoolRecord::kSize;
    size_t index = 0;
    for (size_t at = 0; at < size; at += recordSize, ++index) {
        // A tail shorter than a record is reported and not decoded.
        if (size - at < recordSize) {
            out += "record " + std::to_string(index + 1) + ": cut, " + std::to_string(size - at) +
                   " of " + std::to_string(recordSize) + " bytes\n";
            break;
        }
        SpoolRecord record;
        std::memcpy(record.Bytes(), bytes + at, recordSize);
        // The stored length is capped at the chunk size, so a larger value cannot lead the reading
        // past the text area.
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
        // This test also catches empty text, so back() below always has a character to read.
        if (text.find_first_not_of(" \n") == std::string::npos)
            text = "(printer commands only, such as a drawer kick)\n";
        else if (text.back() != '\n')
            text += '\n';
        out += text;
    }
    return out;
}
