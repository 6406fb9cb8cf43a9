#include "display/MainWindow.h"

#include <cstring>

#include "display/Draw.h"
#include "display/InputState.h"
#include "platform/Display.h"

PlatWindow g_mainWindow = 0;

namespace {

int32_t g_bitsPerPixel = 0;
int32_t g_xPitch = 0;
int32_t g_yPitch = 0;
BlitBeginFunction g_beginDraw = PlatBeginDraw;
BlitEndFunction g_endDraw = PlatEndDraw;

constexpr int32_t kRowBytes = kScreenWidth * 2;
// Displays with padded rows keep them 512 bytes apart.
constexpr int32_t kPaddedRowBytes = 512;

// A display whose memory is turned against the screen: every pixel is placed
// through the two pitches. A negative pitch runs from the far end of the
// memory, so the start moves there first and every write stays inside it.
// Only the rows first..last are written.
void BlitTurned(uint16_t* memory, const uint16_t* source, int32_t first, int32_t last) {
    int32_t xStep = g_xPitch / 2;
    int32_t yStep = g_yPitch / 2;
    intptr_t start = 0;
    if (xStep < 0)
        start -= static_cast<intptr_t>(xStep) * (kScreenWidth - 1);
    if (yStep < 0)
        start -= static_cast<intptr_t>(yStep) * (kScreenHeight - 1);
    uint16_t* rowStart = memory + start + static_cast<intptr_t>(yStep) * first;
    source += static_cast<intptr_t>(first) * kScreenWidth;
    for (int32_t y = first; y <= last; ++y) {
        uint16_t* pixel = rowStart;
        for (int32_t x = 0; x < kScreenWidth; ++x) {
            *pixel = *source++;
            pixel += xStep;
        }
        rowStart += yStep;
    }
}

} // namespace

void SetDisplayLayout(int32_t bitsPerPixel, int32_t xPitch, int32_t yPitch) {
    g_bitsPerPixel = bitsPerPixel;
    g_xPitch = xPitch;
    g_yPitch = yPitch;
    // The display memory holds nothing of the back buffer in this layout yet.
    MarkScreenDrawn();
}

void SetBlitTarget(BlitBeginFunction begin, BlitEndFunction end) {
    g_beginDraw = begin != nullptr ? begin : PlatBeginDraw;
    g_endDraw = end != nullptr ? end : PlatEndDraw;
    MarkScreenDrawn();
}

void BlitBackBuffer() {
    if (g_bitsPerPixel != 16)
        return;
    const uint16_t* source = GetBackBuffer();
    if (source == nullptr)
        return;
    // The display memory already holds every row not written since the last
    // copy: only the written rows are copied and presented, and nothing at
    // all when nothing was written.
    const Rect drawn = TakeDrawnArea();
    if (drawn.left > drawn.right || drawn.top > drawn.bottom)
        return;
    void* memory = g_beginDraw();
    if (memory == nullptr) {
        MarkDrawn(drawn);
        return;
    }
    const int32_t first = drawn.top;
    const int32_t last = drawn.bottom;
    if (g_xPitch == 2 && g_yPitch == kRowBytes) {
        std::memcpy(static_cast<uint8_t*>(memory) + first * kRowBytes,
                    source + first * kScreenWidth,
                    static_cast<size_t>(last - first + 1) * kRowBytes);
        g_endDraw(first, last);
        return;
    }
    if (g_xPitch == 2) {
        uint8_t* row = static_cast<uint8_t*>(memory) + first * kPaddedRowBytes;
        const uint8_t* from = reinterpret_cast<const uint8_t*>(source + first * kScreenWidth);
        for (int32_t y = first; y <= last; ++y) {
            std::memcpy(row, from, kRowBytes);
            row += kPaddedRowBytes;
            from += kRowBytes;
        }
    } else {
        BlitTurned(static_cast<uint16_t*>(memory), source, first, last);
    }
    // Rows of the screen are not rows of such a memory: all of it is shown.
    g_endDraw(0, kScreenHeight - 1);
}

void ShowTaskbar(int32_t show) {
    PlatSetShellBarsVisible(show != 0);
}

intptr_t MainWindowProc(PlatWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case kMsgCreate:
        ShowTaskbar(0);
        return 0;
    case kMsgDestroy:
        PlatPostQuitMessage(0);
        return 0;
    case kMsgActivate: {
        bool active = (wParam & 0xFFFF) != 0;
        ShowTaskbar(active ? 0 : 1);
        SetWindowActive(active ? 1 : 0);
        return 0;
    }
    case kMsgEnable:
        ShowTaskbar(wParam != 0 ? 0 : 1);
        SetWindowActive(wParam != 0 ? 1 : 0);
        return 0;
    case kMsgKeyDown: {
        int16_t code = static_cast<int16_t>(wParam);
        switch (code) {
        case kVkDown:
            RecordArrow(kArrowDown);
            return 0;
        case kVkUp:
            RecordArrow(kArrowUp);
            return 0;
        case kVkLeft:
            RecordArrow(kArrowLeft);
            return 0;
        case kVkRight:
            RecordArrow(kArrowRight);
            return 0;
        default:
            break;
        }
        bool character = (code >= 32 && code <= 127) || code == kVkReturn || code == kVkEscape ||
                         code == kVkBack;
        if (character && IsCharKeysEnabled())
            RecordKey(static_cast<uint8_t>(code & 0xFF));
        return 0;
    }
    case kMsgKeyUp:
        return 0;
    case kMsgLButtonDown:
        RecordTap(static_cast<uint16_t>(lParam & 0xFFFF),
                  static_cast<uint16_t>((static_cast<uintptr_t>(lParam) >> 16) & 0xFFFF),
                  wParam != 0 ? 1 : 0);
        return 0;
    default:
        return PlatDefWindowProc(window, message, wParam, lParam);
    }
}
