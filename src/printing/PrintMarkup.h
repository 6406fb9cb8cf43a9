#pragma once
// The print markup: 8-bit text with upper-case tags in square brackets, read
// by the station's renderer and by the back office. Tokens are a code and the
// bytes they cover: 0 end, 1 plain text, 100..128 opening tags, 200..228
// closing tags, 1000..1255 a raw byte ([CODEnnn]).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace markup {
constexpr int32_t kEnd = 0;
constexpr int32_t kText = 1;
constexpr int32_t kCenter = 100;
constexpr int32_t kCutter = 101;
constexpr int32_t kBuzzer = 102;
constexpr int32_t kLarge = 103;
constexpr int32_t kRouge = 104;
constexpr int32_t kReset = 105;
constexpr int32_t kSt = 106;
constexpr int32_t kHeader = 107;
constexpr int32_t kFooter = 108;
constexpr int32_t kCr = 109;
constexpr int32_t kLf = 110;
constexpr int32_t kCpress = 111;
constexpr int32_t kRight = 112;
constexpr int32_t kMaxSize = 113;
constexpr int32_t kGraphic = 114;
constexpr int32_t kPreCmd = 116;
constexpr int32_t kNcPound = 117;
constexpr int32_t kBarcode = 118;
constexpr int32_t kClrScr = 119;
constexpr int32_t kDrawer1 = 120;
constexpr int32_t kDrawer2 = 121;
constexpr int32_t kDrawerStatus = 122;
constexpr int32_t kFlashLogo = 123;
constexpr int32_t kPrintLogo = 124;
constexpr int32_t kMevData = 125;
constexpr int32_t kFooterMev = 126;
constexpr int32_t kNoMev = 127;
constexpr int32_t kIfMev = 128;
// A closing tag's code is its opening code plus this.
constexpr int32_t kClosing = 100;
constexpr int32_t kRawByte = 1000;

// Bytes of the raw payloads that follow three tags.
constexpr int32_t kFiscalPayload = 1688;
constexpr int32_t kGraphicBandPayload = 400;
constexpr int32_t kFlashLogoBandPayload = 1000;
} // namespace markup

// The token at text, of which available bytes may be read (the text ends
// earlier at a NUL); *length receives the bytes it covers.
int32_t SearchPrintToken(const uint8_t* text, int32_t available, int32_t* length);

namespace markup {
// Up to eight characters as the little-endian word that holds them.
template <size_t N> constexpr uint64_t Word(const char (&t)[N]) {
    uint64_t word = 0;
    for (size_t i = 0; i + 1 < N && i < 8; ++i)
        word |= static_cast<uint64_t>(static_cast<uint8_t>(t[i])) << (8 * i);
    return word;
}

inline uint64_t LoadWord(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The high bit of each byte of word that is zero. Only the lowest flagged
// byte is sure (a borrow may flag bytes above it), which is all a scan for
// the first one needs.
constexpr uint64_t ZeroBytes(uint64_t word) {
    return (word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL;
}

// A plain run: up to the next "[", the first NUL or the end; at least one
// byte. Eight bytes are looked at together while eight remain.
inline int32_t PlainRun(const uint8_t* text, int32_t available) {
    constexpr uint64_t kBrackets = 0x5B5B5B5B5B5B5B5BULL; // '[' in every byte
    int32_t n = 1;
    while (n + 8 <= available) {
        const uint64_t word = LoadWord(text + n);
        const uint64_t stops = ZeroBytes(word) | ZeroBytes(word ^ kBrackets);
        if (stops != 0)
            return n + std::countr_zero(stops) / 8;
        n += 8;
    }
    while (n < available && text[n] != '[' && text[n] != 0)
        ++n;
    return n;
}

// The code of the tag that is exactly the bytes of word up to its first "]"
// (at index close, 3..7), or kText when it is none of the tags told here.
inline int32_t ShortTag(uint64_t word, int32_t close) {
    const uint64_t key = close == 7 ? word : word & ((uint64_t{1} << (8 * (close + 1))) - 1);
    switch (key) {
    case Word("[ST]"):
        return kSt;
    case Word("[CR]"):
        return kCr;
    case Word("[LF]"):
        return kLf;
    case Word("[/ST]"):
        return kSt + kClosing;
    case Word("[LARGE]"):
        return kLarge;
    case Word("[/LARGE]"):
        return kLarge + kClosing;
    case Word("[CPRESS]"):
        return kCpress;
    case Word("[CENTER]"):
        return kCenter;
    case Word("[RIGHT]"):
        return kRight;
    case Word("[/RIGHT]"):
        return kRight + kClosing;
    case Word("[RESET]"):
        return kReset;
    case Word("[ROUGE]"):
        return kRouge;
    case Word("[/ROUGE]"):
        return kRouge + kClosing;
    case Word("[NOIR]"):
        return kRouge + kClosing;
    case Word("[/NOIR]"):
        return kRouge;
    case Word("[CUTTER]"):
        return kCutter;
    default:
        return kText;
    }
}

// The code of a nine-byte tag whose first eight bytes are word (its "]"
// follows them), or kText when it is none of the tags told here.
inline int32_t NineByteTag(uint64_t word) {
    switch (word) {
    case Word("[/CENTER"):
        return kCenter + kClosing;
    case Word("[/CPRESS"):
        return kCpress + kClosing;
    case Word("[MAXSIZE"):
        return kMaxSize;
    case Word("[BARCODE"):
        return kBarcode;
    case Word("[NCPOUND"):
        return kNcPound;
    case Word("[DRAWER1"):
        return kDrawer1;
    case Word("[DRAWER2"):
        return kDrawer2;
    default:
        return kText;
    }
}
} // namespace markup

// SearchPrintToken, with plain runs and the tags of nearly every line told
// inline, where the renderer's loop can use them: a tag by one or two word
// compares once 16 bytes may be read. Everything else goes to the search.
inline int32_t NextPrintToken(const uint8_t* text, int32_t available, int32_t* length) {
    if (text == nullptr || length == nullptr || available <= 0)
        return SearchPrintToken(text, available, length);
    if (text[0] != '[') {
        if (text[0] == 0)
            return SearchPrintToken(text, available, length);
        *length = markup::PlainRun(text, available);
        return markup::kText;
    }
    if (available >= 16) {
        constexpr uint64_t kCloses = 0x5D5D5D5D5D5D5D5DULL; // ']' in every byte
        const uint64_t word = markup::LoadWord(text);
        const uint64_t closes = markup::ZeroBytes(word ^ kCloses);
        if (closes != 0) {
            const int32_t close = std::countr_zero(closes) / 8;
            if (close >= 3) {
                const int32_t code = markup::ShortTag(word, close);
                if (code != markup::kText) {
                    *length = close + 1;
                    return code;
                }
            }
        } else if (text[8] == ']') {
            const int32_t code = markup::NineByteTag(word);
            if (code != markup::kText) {
                *length = 9;
                return code;
            }
        }
    }
    return SearchPrintToken(text, available, length);
}

// A typed or stored text (a name, a remark, a reference) made inert as
// markup: read within fieldSize bytes (and up to its NUL), every "[" turned
// into "(", so that nothing in it, alone or beside the markup around it,
// opens a tag or a payload. The result is a scratch buffer (base/Text.h) of
// at most 499 characters.
const char* PrintSafeText(const char* text, int32_t fieldSize);
