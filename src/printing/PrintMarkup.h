#pragma once
// The print markup: 8-bit text with upper-case tags in square brackets, read
// by the station's renderer and by the back office. Tokens are a code and the
// bytes they cover: 0 end, 1 plain text, 100..128 opening tags, 200..228
// closing tags, 1000..1255 a raw byte ([CODEnnn]).
#include <cstdint>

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
int32_t NextPrintToken(const uint8_t* text, int32_t available, int32_t* length);

// The width of a line's stretched run in columns of its font, given the
// share of the line that its other runs take (each run's length over the
// columns of its own font, added up).
int32_t StretchedWidth(double share, double columns);

// A typed or stored text (a name, a remark, a reference) made inert as
// markup: read within fieldSize bytes (and up to its NUL), every "[" turned
// into "(", so that nothing in it, alone or beside the markup around it,
// opens a tag or a payload. The result is a scratch buffer (base/Text.h) of
// at most 499 characters.
const char* PrintSafeText(const char* text, int32_t fieldSize);
