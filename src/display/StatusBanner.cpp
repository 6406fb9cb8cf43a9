#include "display/StatusBanner.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "display/Colours.h"
#include "display/Draw.h"
#include "display/Font.h"

CStatusBanner* g_statusBanner = nullptr;

namespace {
constexpr int32_t kStripTop = 280;
constexpr int32_t kTextX = 6;
constexpr int32_t kTextY = 307;
constexpr int32_t kFontSize = 5;
constexpr Rect kStrip = {0, kStripTop, kScreenWidth - 1, kScreenHeight - 1};
} // namespace

CStatusBanner::CStatusBanner()
    : savedFrame(new (std::nothrow) uint16_t[size_t(GetBackBufferSize()) / 2]) {}

CStatusBanner::~CStatusBanner() {
    if (shown)
        Hide(1);
}

void CStatusBanner::Show(const char* newText) {
    if (newText == nullptr)
        newText = "";
    char next[kTextSize];
    std::snprintf(next, sizeof next, "%.299s", newText);
    if (std::strcmp(next, text) == 0)
        return;
    // The screen is kept as it is now, each row just before its first write
    // (the banner's own text first of all), so that hiding puts back what was
    // written since by copying those rows alone.
    if (shown)
        Hide(0);
    BeginKeepingRows(savedFrame.get());
    shown = 1;
    std::memcpy(text, next, sizeof text);
    // The clip is the bottom strip only while the banner draws: the clip
    // rectangle is not left set for the drawing that follows.
    const int32_t wasClipped = IsClipOn();
    const Rect previousClip = GetClipRect();
    SetClipRect(kStrip.left, kStrip.top, kStrip.right, kStrip.bottom);
    DrawGlyphText(text, kTextX + 1, kTextY + 1, MakeRgb565(0, 0, 0), -1, 0, kFontSize);
    DrawGlyphText(text, kTextX, kTextY, MakeRgb565(255, 255, 255), -1, 0, kFontSize);
    if (wasClipped)
        SetClipRect(previousClip.left, previousClip.top, previousClip.right, previousClip.bottom);
    else
        DisableClip();
    PumpMessages(1);
}

void CStatusBanner::Hide(int32_t refresh) {
    if (shown) {
        PutBackKeptRows(savedFrame.get());
        shown = 0;
        if (refresh == 1)
            PumpMessages(1);
    }
    text[0] = '\0';
}
