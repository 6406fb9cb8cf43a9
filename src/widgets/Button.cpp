#include "widgets/Button.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/Numbers.h"
#include "base/Text.h"
#include "base/Wipe.h"
#include "display/Colours.h"
#include "display/Font.h"
#include "platform/Clock.h"
#include "widgets/IconLibrary.h"
#include "widgets/Image.h"
#include "widgets/PanelPaint.h"

namespace {
const int32_t kWhite = MakeRgb565(255, 255, 255);
constexpr int32_t kBlack = 0;
constexpr uint32_t kFlashMs = 20;

// The face shades of the last fill colour drawn. A key page paints many keys
// of one colour in a row, and each face needs up to 29 blends; the blends
// depend on the fill colour alone, so they are worked out once per colour.
struct FaceShades {
    int32_t fill = -1;
    bool known[25] = {};
    int32_t band[25] = {};
    int32_t l50 = 0;
    int32_t l30 = 0;
    int32_t k50 = 0;
    int32_t k30 = 0;
};

FaceShades& ShadesOf(int32_t fill) {
    static FaceShades shades;
    if (shades.fill != fill || fill == -1) {
        shades = FaceShades{};
        shades.fill = fill;
        const int32_t s = fill == 0 ? MakeRgb565(60, 60, 60) : fill;
        shades.l50 = BlendColor(fill, 50, kWhite);
        shades.l30 = BlendColor(fill, 30, kWhite);
        shades.k50 = BlendColor(s, 50, kBlack);
        shades.k30 = BlendColor(s, 30, kBlack);
    }
    return shades;
}

int32_t BandColour(FaceShades& shades, int32_t i) {
    if (!shades.known[i]) {
        shades.band[i] = BlendColor(shades.fill, i * 2, kWhite);
        shades.known[i] = true;
    }
    return shades.band[i];
}
} // namespace

CButton::CButton(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fillColour_,
                 const char* text, int32_t textColour_, CPanel* parent_, int32_t roundCorners_)
    : CPanel(x1, y1, x2, y2, fillColour_, parent_, roundCorners_, 0) {
    Init(text, textColour_);
}

CButton::CButton(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fillColour_,
                 uint32_t textResId, int32_t textColour_, CPanel* parent_, int32_t roundCorners_)
    : CPanel(x1, y1, x2, y2, fillColour_, parent_, roundCorners_, 0) {
    Init(GetResTextPart(textResId, GetUserLanguage()), textColour_);
}

void CButton::Init(const char* text, int32_t textColour_) {
    label[0] = '\0';
    SetLabel(text);
    textColour = textColour_;
    armed = 1;
    textAlign = 0;
    fontSize = defaultFontSize != 0 ? defaultFontSize : kDefaultFontSize;
    image = nullptr;
    imageMode = kImageFill;
}

void CButton::WipeLabel() {
    WipeBytes(label, sizeof label);
}

int32_t CButton::SetLabel(const char* text) {
    // At most 198 characters, as "%.*s" would copy them.
    const char* from = text ? text : "";
    const size_t length = strnlen(from, kLabelSize - 1);
    std::memmove(label, from, length);
    label[length] = '\0';
    return 1;
}

int32_t CButton::SetTextAlign(int32_t align) {
    textAlign = align;
    return 1;
}

int32_t CButton::SetFontSize(int32_t size) {
    fontSize = ClampInt(2, size, 20);
    return 1;
}

int32_t CButton::SetImage(CImage* newImage, int32_t mode) {
    // Only a button whose placement is one of the three plain ones takes an
    // image; a button in any other mode is cleared.
    if (imageMode == kImageFill || imageMode == kImageLeft || imageMode == kImageTop) {
        image = newImage;
        imageMode = mode;
        return 1;
    }
    image = nullptr;
    imageMode = kImageFill;
    return 0;
}

int32_t CButton::SetCheckImage(int32_t ticked) {
    SetTextAlign(1);
    image = g_iconLibrary.GetBuiltIn(ticked != 0 ? kImgChecked : kImgUnchecked);
    imageMode = kImageCheck;
    return 1;
}

namespace {
// The gradient face in the fill colour, lightest at the top left, and the
// raised edges: light at the top and left, dark at the bottom and right.
template <typename Canvas>
void PaintFace(Canvas& c, int32_t w, int32_t h, int32_t fillColour, FaceShades& shades) {
    const double sx = (w - 6) / 25.0;
    const double sy = (h - 6) / 25.0;
    int32_t px = w - 3;
    int32_t py = h - 3;
    for (int32_t i = 0; i < 25; ++i) {
        const int32_t xi = (w - 3) - int32_t(sx * (i + 1));
        const int32_t yi = (h - 3) - int32_t(sy * (i + 1));
        if (px > xi || py > yi || i == 24) {
            const int32_t colour = BandColour(shades, i);
            if (px > xi) {
                c.Fill(xi, 3, px, py, colour);
                px = xi;
            }
            if (py > yi) {
                c.Fill(3, yi, px, py, colour);
                py = yi;
            }
        }
    }
    const int32_t l50 = shades.l50;
    const int32_t l30 = shades.l30;
    const int32_t k50 = shades.k50;
    const int32_t k30 = shades.k30;
    PaintBevel(c, w, h, l50, l30, k50, k30);
    c.Pixel(3, 3, l50);
    c.Pixel(4, 3, l50);
    c.Pixel(3, 4, l50);
    c.Pixel(3, h - 3, fillColour);
    c.Pixel(4, h - 3, k30);
    c.Pixel(3, h - 4, l30);
    c.Pixel(w - 3, 3, fillColour);
    c.Pixel(w - 4, 3, l30);
    c.Pixel(w - 3, 4, k30);
    c.Pixel(w - 3, h - 3, k50);
    c.Pixel(w - 4, h - 3, k50);
    c.Pixel(w - 3, h - 4, k50);
}
} // namespace

void CButton::DrawFace() {
    FaceShades& shades = ShadesOf(fillColour);
    // Drawn with the outer coordinates (useInnerCoords is clear here).
    if (IsAreaDrawable(OutlineArea(x, y, width, height))) {
        CDirectCanvas direct(x, y);
        PaintFace(direct, width, height, fillColour, shades);
        return;
    }
    CPanelCanvas checked(this);
    PaintFace(checked, width, height, fillColour, shades);
}

int32_t CButton::Draw() {
    if (painted == 0)
        return 1;
    CPanel::Draw();
    const int32_t savedUseInner = useInnerCoords;
    useInnerCoords = 0;
    DrawFace();

    // The label area starts as the inner area and loses what the image takes.
    const int32_t savedX = innerX, savedY = innerY, savedW = innerWidth, savedH = innerHeight;
    bool labelShown = true;
    if (image != nullptr) {
        Rect rect;
        switch (imageMode) {
        case kImageFill:
            rect = {innerX + 2, innerY + 2, innerX + innerWidth - 1, innerY + innerHeight - 1};
            BlitImage(&rect, image);
            labelShown = false;
            break;
        case kImageLeft: {
            const int32_t p = int32_t(innerWidth / 2.5);
            rect = {innerX + 2, innerY + 2, innerX + p - 1, innerY + innerHeight - 1};
            BlitImage(&rect, image);
            innerX += p;
            innerWidth -= p;
            break;
        }
        case kImageTop: {
            const int32_t p = int32_t(innerHeight / 2.5);
            rect = {innerX + 2, innerY + 2, innerX + innerWidth - 1, innerY + p - 1};
            BlitImage(&rect, image);
            innerY += p;
            innerHeight -= p;
            break;
        }
        case kImageCheck:
            useInnerCoords = 1;
            DrawImageAt(4, GetHalfHeight() + 1, image);
            innerX += 9;
            innerWidth -= 9;
            useInnerCoords = 0;
            break;
        default:
            break;
        }
    }
    SetClipRect(innerX, innerY, innerX + innerWidth, innerY + innerHeight);
    useInnerCoords = 1;
    if (labelShown)
        DrawLabel(innerWidth, innerHeight);
    DisableClip();
    innerX = savedX;
    innerY = savedY;
    innerWidth = savedW;
    innerHeight = savedH;
    useInnerCoords = savedUseInner;
    return 1;
}

int32_t CButton::FindLabelSplit(int32_t iw, int32_t size) const {
    const char* text = label;
    const int32_t n = int32_t(std::strlen(text));
    const char* lineBreak = std::strpbrk(text, "\r\n");
    if (lineBreak != nullptr)
        return int32_t(lineBreak - text);
    const int32_t tw = GetTextWidth(text, size);
    int32_t cw = n > 0 ? int32_t(uint32_t(tw) / uint32_t(n)) : 1;
    if (cw < 1)
        cw = 1;
    // Where a label too wide for one line is split: the space nearest to the
    // last character that fits, looking back to index 3 and up to 15 ahead.
    if (tw < iw)
        return -1;
    const int32_t m = ClampInt(0, iw / cw, n);
    int32_t b = m;
    while (b >= 3 && text[b] != ' ')
        --b;
    int32_t f = m;
    while (f <= (m + 15 < n ? m + 15 : n) && text[f] != ' ')
        ++f;
    if (f - m < m - b && f < n)
        b = f;
    return b != 2 && n > b + 1 && b != 0 ? b : -1;
}

void CButton::SplitLabel(int32_t split, char (&first)[kLabelSize], char (&second)[100]) const {
    std::snprintf(first, sizeof first, "%-.*s", split, label);
    std::snprintf(second, sizeof second, "%-.99s", label + split + 1);
}

int32_t CButton::SplitLabelLines(char (&lines)[kMaxLabelLines][kLabelSize]) const {
    const char* first = std::strpbrk(label, "\r\n");
    if (first == nullptr || std::strpbrk(first + 1, "\r\n") == nullptr)
        return 0;
    int32_t count = 0;
    const char* from = label;
    while (count < kMaxLabelLines) {
        const char* end = count + 1 < kMaxLabelLines ? std::strpbrk(from, "\r\n") : nullptr;
        const int32_t length = end != nullptr ? int32_t(end - from) : int32_t(std::strlen(from));
        std::snprintf(lines[count], sizeof lines[count], "%.*s", length, from);
        ++count;
        if (end == nullptr)
            break;
        from = end + 1;
    }
    return count;
}

int32_t CButton::LabelAreaHeight() const {
    if (image != nullptr && imageMode == kImageTop)
        return innerHeight - int32_t(innerHeight / 2.5);
    return innerHeight;
}

int32_t CButton::LabelAreaWidth() const {
    if (image == nullptr)
        return innerWidth;
    switch (imageMode) {
    case kImageFill:
        return -1;
    case kImageLeft:
        return innerWidth - int32_t(innerWidth / 2.5);
    case kImageCheck:
        return innerWidth - 9;
    default:
        return innerWidth;
    }
}

bool CButton::LabelFits(int32_t iw, int32_t ih, int32_t size) const {
    if (textAlign != 0 && textAlign != 1)
        return true;
    char many[kMaxLabelLines][kLabelSize];
    const int32_t manyCount = SplitLabelLines(many);
    // Lines drawn one under the other must also leave each its height.
    if (manyCount > 0 && manyCount * GetTextHeight(size) > ih + 2)
        return false;
    const int32_t split = manyCount > 0 ? 0 : FindLabelSplit(iw, size);
    char first[kLabelSize];
    char second[100];
    const char* lines[kMaxLabelLines] = {label, nullptr, nullptr, nullptr};
    if (manyCount > 0) {
        for (int32_t i = 0; i < manyCount; ++i)
            lines[i] = many[i];
    } else if (split >= 0) {
        SplitLabel(split, first, second);
        lines[0] = first;
        lines[1] = second;
    }
    for (const char* line : lines) {
        if (line == nullptr)
            continue;
        const TextInk ink = GetTextInk(line, size);
        if (ink.right < 0)
            continue;
        // Where DrawLabel puts the line's pen: a centred line starts at half
        // the area less half its measured width, never left of the area; a
        // left-aligned line and a single line too wide to centre start at 0.
        const int32_t tw = GetTextWidth(line, size);
        int32_t start = 0;
        if (textAlign == 0 && (split >= 0 || tw < iw)) {
            start = iw / 2 - tw / 2;
            start = start < 0 ? 0 : start;
        }
        // The label area's clip takes columns 0 to iw, both included.
        if (int64_t{start} + ink.left < 0 || int64_t{start} + ink.right > iw)
            return false;
    }
    return true;
}

int32_t CButton::FitFontSize(int32_t smallest) {
    const int32_t iw = LabelAreaWidth();
    if (iw < 0)
        return fontSize;
    const int32_t ih = LabelAreaHeight();
    const int32_t floor = smallest < 0 ? 0 : smallest;
    while (fontSize > floor && !LabelFits(iw, ih, fontSize))
        --fontSize;
    return fontSize;
}

int32_t CButton::DrawnSize(int32_t iw, int32_t ih) const {
    for (int32_t size = fontSize; size >= kSmallestDrawnSize; --size) {
        if (LabelFits(iw, ih, size))
            return size;
    }
    // A label that only the smallest size of the set shows whole is drawn
    // at it rather than cut.
    if (fontSize > kSmallestWholeSize && LabelFits(iw, ih, kSmallestWholeSize))
        return kSmallestWholeSize;
    return fontSize;
}

void CButton::DrawLabel(int32_t iw, int32_t ih) {
    const char* text = label;
    const int32_t hw = GetHalfWidth();
    const int32_t hh = GetHalfHeight();
    // A label too wide (or too tall) for its area at the button's size is
    // drawn smaller rather than cut; one that fits is drawn as set.
    const int32_t size = DrawnSize(iw, ih);
    char many[kMaxLabelLines][kLabelSize];
    const int32_t manyCount = SplitLabelLines(many);
    if (manyCount > 0 && (textAlign == 0 || textAlign == 1)) {
        // Each line centred on its share of the area's height.
        for (int32_t i = 0; i < manyCount; ++i) {
            const int32_t cy = ih * (2 * i + 1) / (2 * manyCount) + 1;
            DrawTextCentred(textAlign == 1 ? 0 : hw, cy, size, textColour, many[i], -1, 0);
        }
        return;
    }
    const int32_t tw = GetTextWidth(text, size);
    const int32_t split = FindLabelSplit(iw, size);
    const bool splitLine = split >= 0;

    char first[kLabelSize];
    char second[100];
    if (splitLine)
        SplitLabel(split, first, second);
    if (textAlign == 1) {
        if (splitLine) {
            DrawTextCentred(0, int32_t(hh * 0.7) - 1, size, textColour, first, -1, 0);
            DrawTextCentred(0, int32_t(hh * 1.7) - 1, size, textColour, second, -1, 0);
        } else {
            DrawText(0, hh + 1, size, textColour, text, -1, 0, 0);
        }
    } else if (textAlign == 0) {
        if (splitLine) {
            DrawTextCentred(hw, int32_t(hh * 0.7) - 1, size, textColour, first, -1, 0);
            DrawTextCentred(hw, (ih + hh) / 2, size, textColour, second, -1, 0);
        } else if (tw < iw) {
            DrawTextCentred(hw, hh + 1, size, textColour, text, -1, 0);
        } else {
            DrawText(0, hh + 1, size, textColour, text, -1, 0, 0);
        }
    }
}

int32_t CButton::ShowPressed() {
    // The button draws only within its outline, so that area is all the
    // flash keeps and puts back, and all it presents.
    const Rect outline = OutlineArea(x, y, width, height);
    std::unique_ptr<uint16_t[]> saved(new (std::nothrow) uint16_t[size_t(AreaPixels(outline))]);
    if (!saved)
        return 1;
    SaveArea(outline, saved.get());
    const int32_t savedFill = fillColour;
    fillColour = fillColour == kBlack ? kWhite : kBlack;
    Draw();
    PumpMessages(1);
    PlatSleep(kFlashMs);
    fillColour = savedFill;
    RestoreArea(outline, saved.get());
    PumpMessages(1);
    return 1;
}
