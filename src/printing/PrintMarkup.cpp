#include "printing/PrintMarkup.h"

#include "base/Text.h"

#include <cstring>

namespace {

struct TagName {
    const char* name; // with its closing "]"
    int32_t length;
    int32_t code;
};

// The tag names, longest first.
constexpr TagName kTags[] = {
    {"DRAWERSTATUS]", 13, markup::kDrawerStatus},
    {"FOOTERMEV]", 10, markup::kFooterMev},
    {"FLASHLOGO]", 10, markup::kFlashLogo},
    {"PRINTLOGO]", 10, markup::kPrintLogo},
    {"MEVDATA]", 8, markup::kMevData},
    {"BARCODE]", 8, markup::kBarcode},
    {"MAXSIZE]", 8, markup::kMaxSize},
    {"GRAPHIC]", 8, markup::kGraphic},
    {"NCPOUND]", 8, markup::kNcPound},
    {"DRAWER1]", 8, markup::kDrawer1},
    {"DRAWER2]", 8, markup::kDrawer2},
    {"CLRSCR]", 7, markup::kClrScr},
    {"PRECMD]", 7, markup::kPreCmd},
    {"CENTER]", 7, markup::kCenter},
    {"CUTTER]", 7, markup::kCutter},
    {"BUZZER]", 7, markup::kBuzzer},
    {"HEADER]", 7, markup::kHeader},
    {"FOOTER]", 7, markup::kFooter},
    {"CPRESS]", 7, markup::kCpress},
    {"LARGE]", 6, markup::kLarge},
    {"ROUGE]", 6, markup::kRouge},
    {"RESET]", 6, markup::kReset},
    {"RIGHT]", 6, markup::kRight},
    {"NOMEV]", 6, markup::kNoMev},
    {"IFMEV]", 6, markup::kIfMev},
    {"NOIR]", 5, markup::kRouge + markup::kClosing},
    {"ST]", 3, markup::kSt},
    {"CR]", 3, markup::kCr},
    {"LF]", 3, markup::kLf},
};

// The tags of each name length, as a range of kTags.
struct LengthRange {
    int32_t first = 0;
    int32_t end = 0;
};
struct LengthRanges {
    LengthRange byLength[16];
    constexpr LengthRanges() {
        int32_t count = static_cast<int32_t>(sizeof kTags / sizeof kTags[0]);
        for (int32_t i = count - 1; i >= 0; --i) {
            LengthRange& r = byLength[kTags[i].length];
            if (r.end == 0)
                r.end = i + 1;
            r.first = i;
        }
    }
};
constexpr LengthRanges kRanges;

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

// A plain run: up to the next "[", the first NUL or the end; at least one byte.
int32_t PlainRun(const uint8_t* text, int32_t available) {
    int32_t n = 1;
    while (n < available && text[n] != '[' && text[n] != 0)
        ++n;
    return n;
}

// Bytes a tag can span, with its brackets and "/".
constexpr int32_t kTagWindow = 16;

} // namespace

int32_t NextPrintToken(const uint8_t* text, int32_t available, int32_t* length) {
    int32_t ignored = 0;
    if (length == nullptr)
        length = &ignored;
    if (text == nullptr || available <= 0 || text[0] == 0) {
        *length = 0;
        return markup::kEnd;
    }
    if (text[0] == '[') {
        // A tag's bytes hold no NUL and its name ends at its first "]"; the
        // longest, "[/DRAWERSTATUS]", has 15 bytes. Only names of the length
        // found can match, and at most one does.
        int32_t window = available < kTagWindow ? available : kTagWindow;
        int32_t end = 1;
        while (end < window && text[end] != ']' && text[end] != 0)
            ++end;
        if (end < window && text[end] == ']' && end >= 3) {
            int32_t closing = text[1] == '/' ? 1 : 0;
            const uint8_t* name = text + 1 + closing;
            int32_t nameLength = end - closing; // with its "]"
            if (nameLength == 8) {
                int32_t value = ReadCodeTag(name, nameLength);
                if (value >= 0) {
                    *length = 9 + closing;
                    return markup::kRawByte + value;
                }
            }
            const LengthRange& range = kRanges.byLength[nameLength < 16 ? nameLength : 0];
            for (int32_t i = range.first; i < range.end; ++i) {
                const TagName& tag = kTags[i];
                int32_t k = 0;
                while (k < tag.length && static_cast<uint8_t>(tag.name[k]) == name[k])
                    ++k;
                if (k != tag.length)
                    continue;
                *length = tag.length + 1 + closing;
                if (tag.code == markup::kRouge + markup::kClosing) // [NOIR] and [/NOIR]
                    return closing ? markup::kRouge : tag.code;
                return closing ? tag.code + markup::kClosing : tag.code;
            }
        }
    }
    *length = PlainRun(text, available);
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
