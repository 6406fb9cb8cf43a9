#include "widgets/Button.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/Font.h"
#include "platform/Clock.h"
#include "widgets/IconLibrary.h"
#include "widgets/Image.h"

namespace {
const int32_t kWhite = MakeRgb565(255, 255, 255);
constexpr int32_t kBlack = 0;
constexpr uint32_t kFlashMs = 20;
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
    label.reset(new (std::nothrow) char[kLabelSize]);
    if (label)
        label[0] = '\0';
    SetLabel(text);
    textColour = textColour_;
    armed = 1;
    textAlign = 0;
    fontSize = defaultFontSize != 0 ? defaultFontSize : kDefaultFontSize;
    image = nullptr;
    imageMode = kImageFill;
}

int32_t CButton::SetLabel(const char* text) {
    if (label)
        std::snprintf(label.get(), kLabelSize, "%.*s", kLabelSize - 1, text ? text : "");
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

void CButton::DrawFace() {
    const int32_t w = width;
    const int32_t h = height;
    // Gradient face, lightest at the top left.
    const double sx = (w - 6) / 25.0;
    const double sy = (h - 6) / 25.0;
    int32_t px = w - 3;
    int32_t py = h - 3;
    for (int32_t i = 0; i < 25; ++i) {
        const int32_t xi = (w - 3) - int32_t(sx * (i + 1));
        const int32_t yi = (h - 3) - int32_t(sy * (i + 1));
        if (px > xi || py > yi || i == 24) {
            const int32_t colour = BlendColor(fillColour, i * 2, kWhite);
            if (px > xi) {
                FillRect(xi, 3, px, py, colour, -1);
                px = xi;
            }
            if (py > yi) {
                FillRect(3, yi, px, py, colour, -1);
                py = yi;
            }
        }
    }
    // Raised edges: light at the top and left, dark at the bottom and right.
    const int32_t s = fillColour == 0 ? MakeRgb565(60, 60, 60) : fillColour;
    const int32_t l50 = BlendColor(fillColour, 50, kWhite);
    const int32_t l30 = BlendColor(fillColour, 30, kWhite);
    const int32_t k50 = BlendColor(s, 50, kBlack);
    const int32_t k30 = BlendColor(s, 30, kBlack);
    DrawBevel(l50, l30, k50, k30);
    PutPixel(3, 3, l50);
    PutPixel(4, 3, l50);
    PutPixel(3, 4, l50);
    PutPixel(3, h - 3, fillColour);
    PutPixel(4, h - 3, k30);
    PutPixel(3, h - 4, l30);
    PutPixel(w - 3, 3, fillColour);
    PutPixel(w - 4, 3, l30);
    PutPixel(w - 3, 4, k30);
    PutPixel(w - 3, h - 3, k50);
    PutPixel(w - 4, h - 3, k50);
    PutPixel(w - 3, h - 4, k50);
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

void CButton::DrawLabel(int32_t iw, int32_t ih) {
    const char* text = label ? label.get() : "";
    const int32_t hw = GetHalfWidth();
    const int32_t hh = GetHalfHeight();
    const int32_t n = int32_t(std::strlen(text));
    const char* lineBreak = std::strpbrk(text, "\r\n");
    const int32_t brk = lineBreak != nullptr ? int32_t(lineBreak - text) : -1;
    const int32_t tw = GetTextWidth(text, fontSize);
    int32_t cw = n > 0 ? int32_t(uint32_t(tw) / uint32_t(n)) : 1;
    if (cw < 1)
        cw = 1;

    // Where a label too wide for one line is split: the space nearest to the
    // last character that fits, looking back to index 3 and up to 15 ahead.
    int32_t split = 0;
    if (tw >= iw) {
        const int32_t m = ClampInt(0, iw / cw, n);
        int32_t b = m;
        while (b >= 3 && text[b] != ' ')
            --b;
        int32_t f = m;
        while (f <= (m + 15 < n ? m + 15 : n) && text[f] != ' ')
            ++f;
        if (f - m < m - b && f < n)
            b = f;
        if (b != 2 && n > b + 1)
            split = b;
    }
    bool splitLine = split != 0;
    if (brk != -1) {
        split = brk;
        splitLine = true;
    }

    char first[kLabelSize];
    char second[100];
    if (splitLine) {
        std::snprintf(first, sizeof first, "%-.*s", split, text);
        std::snprintf(second, sizeof second, "%-.99s", text + split + 1);
    }
    if (textAlign == 1) {
        if (splitLine) {
            DrawTextCentred(0, int32_t(hh * 0.7) - 1, fontSize, textColour, first, -1, 0);
            DrawTextCentred(0, int32_t(hh * 1.7) - 1, fontSize, textColour, second, -1, 0);
        } else {
            DrawText(0, hh + 1, fontSize, textColour, text, -1, 0, 0);
        }
    } else if (textAlign == 0) {
        if (splitLine) {
            DrawTextCentred(hw, int32_t(hh * 0.7) - 1, fontSize, textColour, first, -1, 0);
            DrawTextCentred(hw, (ih + hh) / 2, fontSize, textColour, second, -1, 0);
        } else if (tw < iw) {
            DrawTextCentred(hw, hh + 1, fontSize, textColour, text, -1, 0);
        } else {
            DrawText(0, hh + 1, fontSize, textColour, text, -1, 0, 0);
        }
    }
}

int32_t CButton::ShowPressed() {
    const int32_t size = GetBackBufferSize();
    std::unique_ptr<uint8_t[]> saved(new (std::nothrow) uint8_t[size_t(size)]);
    if (!saved)
        return 1;
    std::memcpy(saved.get(), GetBackBuffer(), size_t(size));
    const int32_t savedFill = fillColour;
    fillColour = fillColour == kBlack ? kWhite : kBlack;
    Draw();
    PumpMessages(1);
    PlatSleep(kFlashMs);
    fillColour = savedFill;
    std::memcpy(GetBackBuffer(), saved.get(), size_t(size));
    PumpMessages(1);
    return 1;
}
