#include "printing/PrintMarkup.h"

#include "base/Text.h"

#include <cstring>

namespace {

// A tag name with its closing "]".
struct TagName {
    const char* name;
    int32_t length;
    int32_t code;
};

// The tag names from the longest to the shortest. No name holds a "]"
// before its last byte, so at most one matches.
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
// may be read; nullptr when none.
const TagName* MatchTagName(const uint8_t* name, int32_t nameAvailable) {
    for (const TagName& tag : kTags)
        if (tag.length <= nameAvailable &&
            std::memcmp(name, tag.name, static_cast<size_t>(tag.length)) == 0)
            return &tag;
    return nullptr;
}

// A plain run: up to the next "[", the first NUL or the end; at least one
// byte.
int32_t PlainRun(const uint8_t* text, int32_t available) {
    int32_t n = 1;
    while (n < available && text[n] != '[' && text[n] != 0)
        ++n;
    return n;
}

} // namespace

int32_t NextPrintToken(const uint8_t* text, int32_t available, int32_t* length) {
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
        const int32_t value = ReadCodeTag(name, nameAvailable);
        if (value >= 0) {
            *length = 9 + closing;
            return markup::kRawByte + value;
        }
        if (const TagName* tag = MatchTagName(name, nameAvailable)) {
            *length = tag->length + 1 + closing;
            if (tag->code == markup::kRouge + markup::kClosing) // [NOIR] and [/NOIR]
                return closing ? markup::kRouge : tag->code;
            return closing ? tag->code + markup::kClosing : tag->code;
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

int32_t StretchedWidth(double share, double columns) {
    if (share > 0.0001)
        share -= 0.0001;
    return static_cast<int32_t>((1.0 - share) * columns);
}
