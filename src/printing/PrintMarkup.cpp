#include "printing/PrintMarkup.h"

#include "base/Text.h"

#include <bit>
#include <cstring>

namespace {

// A tag name with its closing "]"; head holds its first (up to) eight bytes
// as one little-endian word and headMask the bytes of head that count.
struct TagName {
    const char* name;
    int32_t length;
    int32_t code;
    uint64_t head = 0;
    uint64_t headMask = 0;

    constexpr TagName(const char* n, int32_t l, int32_t c) : name(n), length(l), code(c) {
        for (int32_t i = 0; i < l && i < 8; ++i) {
            head |= static_cast<uint64_t>(static_cast<uint8_t>(n[i])) << (8 * i);
            headMask |= uint64_t{0xFF} << (8 * i);
        }
    }
};

// The tag names, grouped by their first letter, the most used first.
constexpr TagName kTags[] = {
    {"BARCODE]", 8, markup::kBarcode},
    {"BUZZER]", 7, markup::kBuzzer},
    {"CR]", 3, markup::kCr},
    {"CENTER]", 7, markup::kCenter},
    {"CPRESS]", 7, markup::kCpress},
    {"CUTTER]", 7, markup::kCutter},
    {"CLRSCR]", 7, markup::kClrScr},
    {"DRAWERSTATUS]", 13, markup::kDrawerStatus},
    {"DRAWER1]", 8, markup::kDrawer1},
    {"DRAWER2]", 8, markup::kDrawer2},
    {"FOOTERMEV]", 10, markup::kFooterMev},
    {"FLASHLOGO]", 10, markup::kFlashLogo},
    {"FOOTER]", 7, markup::kFooter},
    {"GRAPHIC]", 8, markup::kGraphic},
    {"HEADER]", 7, markup::kHeader},
    {"IFMEV]", 6, markup::kIfMev},
    {"LF]", 3, markup::kLf},
    {"LARGE]", 6, markup::kLarge},
    {"MEVDATA]", 8, markup::kMevData},
    {"MAXSIZE]", 8, markup::kMaxSize},
    {"NCPOUND]", 8, markup::kNcPound},
    {"NOMEV]", 6, markup::kNoMev},
    {"NOIR]", 5, markup::kRouge + markup::kClosing},
    {"PRINTLOGO]", 10, markup::kPrintLogo},
    {"PRECMD]", 7, markup::kPreCmd},
    {"ROUGE]", 6, markup::kRouge},
    {"RESET]", 6, markup::kReset},
    {"RIGHT]", 6, markup::kRight},
    {"ST]", 3, markup::kSt},
};
static_assert(std::endian::native == std::endian::little, "the word scans read little-endian");
constexpr int32_t kTagCount = static_cast<int32_t>(sizeof kTags / sizeof kTags[0]);

// The tags of each first byte, as a range of kTags.
struct LetterRange {
    uint8_t first = 0;
    uint8_t end = 0;
};
struct LetterRanges {
    LetterRange byLetter[256];
    constexpr LetterRanges() {
        for (int32_t i = kTagCount - 1; i >= 0; --i) {
            LetterRange& r = byLetter[static_cast<uint8_t>(kTags[i].name[0])];
            if (r.end == 0)
                r.end = static_cast<uint8_t>(i + 1);
            r.first = static_cast<uint8_t>(i);
        }
    }
};
constexpr LetterRanges kRanges;

// Checks that every tag of a letter lies in one run of kTags.
constexpr bool LettersAreGrouped() {
    for (int32_t i = 0; i < kTagCount; ++i) {
        const LetterRange& r = kRanges.byLetter[static_cast<uint8_t>(kTags[i].name[0])];
        if (i < r.first || i >= r.end)
            return false;
        for (int32_t k = r.first; k < r.end; ++k)
            if (kTags[k].name[0] != kTags[i].name[0])
                return false;
    }
    return true;
}
static_assert(LettersAreGrouped());

// "CODEnnn]" at name with nameAvailable bytes: the byte value, or -1.
int32_t ReadCodeTag(const uint8_t* name, int32_t nameAvailable) {
    if (nameAvailable < 8 || std::memcmp(name, "CODE", 4) != 0 || name[7] != ']')
        return -1;
    if (name[4] < '0' || name[4] > '2' || name[5] < '0' || name[5] > '9' || name[6] < '0' ||
        name[6] > '9')
        return -1;
    int32_t value = (name[4] - '0') * 100 + (name[5] - '0') * 10 + (name[6] - '0');
    return value <= 255 ? value : -1;
}

// The tag whose name (with its "]") starts name, of which nameAvailable bytes
// may be read; nullptr when none. Names hold no "]" before their last byte
// and no NUL, so a name that matches ends at the first "]", and at most one
// matches.
const TagName* MatchTagName(const uint8_t* name, int32_t nameAvailable) {
    if (nameAvailable < 3)
        return nullptr;
    const LetterRange& range = kRanges.byLetter[name[0]];
    if (nameAvailable >= 8) {
        const uint64_t word = markup::LoadWord(name);
        for (int32_t i = range.first; i < range.end; ++i) {
            const TagName& tag = kTags[i];
            if ((word & tag.headMask) != tag.head)
                continue;
            if (tag.length <= 8 ||
                (tag.length <= nameAvailable &&
                 std::memcmp(name + 8, tag.name + 8, static_cast<size_t>(tag.length - 8)) == 0))
                return &tag;
        }
        return nullptr;
    }
    for (int32_t i = range.first; i < range.end; ++i) {
        const TagName& tag = kTags[i];
        if (tag.length <= nameAvailable &&
            std::memcmp(name, tag.name, static_cast<size_t>(tag.length)) == 0)
            return &tag;
    }
    return nullptr;
}

} // namespace

int32_t SearchPrintToken(const uint8_t* text, int32_t available, int32_t* length) {
    int32_t ignored = 0;
    if (length == nullptr)
        length = &ignored;
    if (text == nullptr || available <= 0 || text[0] == 0) {
        *length = 0;
        return markup::kEnd;
    }
    if (text[0] == '[' && available >= 4) {
        // The shortest tag, "[ST]", has 4 bytes and the longest,
        // "[/DRAWERSTATUS]", 15.
        const int32_t closing = text[1] == '/' ? 1 : 0;
        const uint8_t* name = text + 1 + closing;
        const int32_t nameAvailable = available - 1 - closing;
        if (name[0] == 'C') {
            int32_t value = ReadCodeTag(name, nameAvailable);
            if (value >= 0) {
                *length = 9 + closing;
                return markup::kRawByte + value;
            }
        }
        if (const TagName* tag = MatchTagName(name, nameAvailable)) {
            *length = tag->length + 1 + closing;
            if (tag->code == markup::kRouge + markup::kClosing) // [NOIR] and [/NOIR]
                return closing ? markup::kRouge : tag->code;
            return closing ? tag->code + markup::kClosing : tag->code;
        }
    }
    *length = markup::PlainRun(text, available);
    return markup::kText;
}

const char* PrintSafeText(const char* text, int32_t fieldSize) {
    char* out = NextScratchBuffer();
    int32_t limit = fieldSize < kScratchBufferSize - 1 ? fieldSize : kScratchBufferSize - 1;
    int32_t n = 0;
    if (text != nullptr) {
        while (n < limit && text[n] != 0) {
            out[n] = text[n] == '[' ? '(' : text[n];
            ++n;
        }
    }
    out[n] = 0;
    return out;
}
