#include "display/Draw.h"
#include "display/PixelFill.h"

#include "base/Numbers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

namespace {

uint16_t* g_backBuffer = nullptr;

// The area written since the last present; empty when left > right.
Rect g_drawn = {0, 0, -1, -1};
DrawCounts g_counts;

// For the frame built again over the frame before: the area written since
// that frame was finished, and, while a frame is built, what had been
// written before its build began and whether a present came in between.
Rect g_written = {0, 0, -1, -1};
Rect g_writtenBefore = {0, 0, -1, -1};
bool g_building = false;
bool g_presentedInBuild = false;
// The last frame finished, once there is one.
std::unique_ptr<uint16_t[]> g_frame;
bool g_frameKept = false;

// While rows are kept: where, and which rows were copied there already.
uint16_t* g_keptRows = nullptr;
bool g_rowKept[kScreenHeight] = {};

// Copies the rows not kept yet, before they are written.
void KeepRows(int32_t top, int32_t bottom) {
    for (int32_t y = top; y <= bottom; ++y) {
        if (g_rowKept[y])
            continue;
        g_rowKept[y] = true;
        std::memcpy(g_keptRows + y * kScreenWidth, g_backBuffer + y * kScreenWidth,
                    kScreenWidth * sizeof *g_keptRows);
    }
}

constexpr Rect kNothing = {0, 0, -1, -1};

void Widen(Rect* into, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (into->left > into->right) {
        *into = Rect{left, top, right, bottom};
        return;
    }
    into->left = left < into->left ? left : into->left;
    into->top = top < into->top ? top : into->top;
    into->right = right > into->right ? right : into->right;
    into->bottom = bottom > into->bottom ? bottom : into->bottom;
}

// Records an area already cut to the screen, just before it is written.
inline void MarkCut(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Widen(&g_drawn, left, top, right, bottom);
    Widen(&g_written, left, top, right, bottom);
    if (g_keptRows != nullptr)
        KeepRows(top, bottom);
}

int32_t g_clipOn = 0;
int32_t g_clipLeft = 0;
int32_t g_clipTop = 0;
int32_t g_clipRight = 0;
int32_t g_clipBottom = 0;

uint16_t g_tapX = 0;
uint16_t g_tapY = 0;
uint8_t g_tapTaken = 1;
uint8_t g_tapSecond = 0;
int32_t g_ignoreSecondTaps = 0;

// Float and double values become int32 by truncation toward zero. Values out
// of the int32 range saturate instead of overflowing the conversion; as
// coordinates they are off the screen and dropped by the bounds test anyway.
int32_t TruncToInt32(double value) {
    if (value != value) {
        return 0;
    }
    if (value <= static_cast<double>(INT32_MIN)) {
        return INT32_MIN;
    }
    if (value >= static_cast<double>(INT32_MAX)) {
        return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

int32_t SaturateToInt32(int64_t value) {
    return value < INT32_MIN   ? INT32_MIN
           : value > INT32_MAX ? INT32_MAX
                               : static_cast<int32_t>(value);
}

// Clamps a point into the clip rectangle when clipping is on, then into the
// screen, as the fills do to find their bounding box.
Point ClampToDrawable(int32_t x, int32_t y) {
    if (g_clipOn) {
        x = ClampInt(g_clipLeft, x, g_clipRight);
        y = ClampInt(g_clipTop, y, g_clipBottom);
    }
    return Point{ClampInt(0, x, kScreenWidth - 1), ClampInt(0, y, kScreenHeight - 1)};
}

struct Bounds {
    int32_t minX;
    int32_t minY;
    int32_t maxX;
    int32_t maxY;
    int32_t empty;
};

void Extend(Bounds* bounds, Point p) {
    if (bounds->empty) {
        *bounds = Bounds{p.x, p.y, p.x, p.y, 0};
        return;
    }
    bounds->minX = p.x < bounds->minX ? p.x : bounds->minX;
    bounds->maxX = p.x > bounds->maxX ? p.x : bounds->maxX;
    bounds->minY = p.y < bounds->minY ? p.y : bounds->minY;
    bounds->maxY = p.y > bounds->maxY ? p.y : bounds->maxY;
}

int32_t PatternSelects(FillPattern pattern, int32_t x, int32_t y) {
    switch (pattern) {
    case kFillSolid:
        return 1;
    case kFillRows:
        return y % 4 == 0;
    case kFillColumns:
        return x % 4 == 0;
    case kFillDiagonal:
        return (x - y) % 6 == 0;
    case kFillAntiDiagonal:
        return (x + y) % 6 == 0;
    case kFillGrid:
        return y % 4 == 0 && x % 4 == 0;
    case kFillCross:
        return (x - y) % 6 == 0 || (x + y) % 6 == 0;
    default:
        return 0;
    }
}

int32_t IsFilling(FillPattern pattern) {
    return pattern >= kFillSolid && pattern <= kFillCross;
}

// Whether the pattern selects any pixel of row y: the row hatchings leave
// three rows in four untouched.
int32_t PatternSelectsRow(FillPattern pattern, int32_t y) {
    return (pattern != kFillRows && pattern != kFillGrid) || y % 4 == 0;
}

// Runs scan(row, y) over the rows strictly inside a fill's bounding box, when
// the pattern fills at all and the box is not flat. The box lies inside the
// screen and the clip rectangle, so the rows are read and written directly.
// A scan writes only the pixels its pattern selects, so a row the pattern
// leaves untouched is not scanned.
template <typename Scan> void ScanFillRows(const Bounds& box, FillPattern pattern, Scan scan) {
    if (!IsFilling(pattern) || box.empty || box.minX >= box.maxX || box.minY >= box.maxY) {
        return;
    }
    MarkCut(box.minX, box.minY + 1, box.maxX, box.maxY - 1);
    for (int32_t y = box.minY + 1; y <= box.maxY - 1; ++y) {
        if (PatternSelectsRow(pattern, y))
            scan(g_backBuffer + y * kScreenWidth, y);
    }
}

// count pixels of one colour from p on: one pixel, then copies of what is
// already filled, each twice as long as the last.
void FillPixels(uint16_t* p, int64_t count, uint16_t pixel) {
    if (count <= 0)
        return;
    p[0] = pixel;
    for (int64_t filled = 1; filled < count;) {
        const int64_t n = filled < count - filled ? filled : count - filled;
        std::memcpy(p + filled, p, static_cast<size_t>(n) * sizeof *p);
        filled += n;
    }
}

// Pixels from x1 to x2 on row y, both included, where PutPixel would put
// them: the span is cut once to the screen and the clip rectangle and then
// filled as one run, so that fills and lines cost no test per pixel.
void PutSpan(int64_t x1, int64_t x2, int32_t y, int32_t colour) {
    int64_t left = 0;
    int64_t right = kScreenWidth - 1;
    if (g_clipOn) {
        if (y < g_clipTop || y > g_clipBottom) {
            return;
        }
        left = g_clipLeft > left ? g_clipLeft : left;
        right = g_clipRight < right ? g_clipRight : right;
    }
    if (y < 0 || y > kScreenHeight - 1) {
        return;
    }
    x1 = x1 < left ? left : x1;
    x2 = x2 > right ? right : x2;
    if (x1 > x2) {
        return;
    }
    MarkCut(static_cast<int32_t>(x1), y, static_cast<int32_t>(x2), y);
    FillPixels(g_backBuffer + static_cast<int64_t>(y) * kScreenWidth + x1, x2 - x1 + 1,
               static_cast<uint16_t>(colour));
}

// Pixels from y1 to y2 in column x, both included, cut like PutSpan.
void PutColumn(int32_t x, int64_t y1, int64_t y2, int32_t colour) {
    int64_t top = 0;
    int64_t bottom = kScreenHeight - 1;
    if (g_clipOn) {
        if (x < g_clipLeft || x > g_clipRight) {
            return;
        }
        top = g_clipTop > top ? g_clipTop : top;
        bottom = g_clipBottom < bottom ? g_clipBottom : bottom;
    }
    if (x < 0 || x > kScreenWidth - 1) {
        return;
    }
    y1 = y1 < top ? top : y1;
    y2 = y2 > bottom ? bottom : y2;
    if (y1 > y2)
        return;
    MarkCut(x, static_cast<int32_t>(y1), x, static_cast<int32_t>(y2));
    const uint16_t pixel = static_cast<uint16_t>(colour);
    for (int64_t y = y1; y <= y2; ++y) {
        g_backBuffer[y * kScreenWidth + x] = pixel;
    }
}

// A whole coordinate small enough that stepping by one from it stays exact
// in single precision.
bool IsSmallWhole(float v) {
    return v >= -8388608.0f && v <= 8388608.0f && v == static_cast<float>(static_cast<int32_t>(v));
}

// The outline of the ellipse inscribed in rect, point by point, about one
// pixel apart whatever the size; visit(x, y) gets each plotted point.
template <typename Visit> void WalkEllipse(Rect rect, Visit visit) {
    const int64_t rx = (static_cast<int64_t>(rect.right) - rect.left) / 2;
    const int64_t ry = (static_cast<int64_t>(rect.bottom) - rect.top) / 2;
    const int64_t cx = (static_cast<int64_t>(rect.left) + rect.right) / 2;
    const int64_t cy = (static_cast<int64_t>(rect.top) + rect.bottom) / 2;
    int64_t r = rx > ry ? rx : ry;
    if (r < 1) {
        r = 1;
    }
    int64_t step = 500 / r;
    if (step < 1) {
        step = 1;
    }
    const double pi = 3.1415926535;
    for (int64_t t = 0; t < 3600; t += step) {
        const double a = static_cast<double>(t) * pi / 1800;
        const double px = std::cos(a) * static_cast<double>(rx) + static_cast<double>(cx);
        const double py = std::sin(a) * static_cast<double>(ry) + static_cast<double>(cy);
        visit(TruncToInt32(px), TruncToInt32(py));
    }
}

} // namespace

int32_t AllocateBackBuffer() {
    if (g_backBuffer == nullptr) {
        g_backBuffer = new (std::nothrow) uint16_t[kScreenWidth * kScreenHeight]();
        MarkScreenDrawn();
    }
    return g_backBuffer != nullptr ? 1 : 0;
}

void FreeBackBuffer() {
    StopKeepingRows();
    g_frame.reset();
    g_frameKept = false;
    delete[] g_backBuffer;
    g_backBuffer = nullptr;
}

uint16_t* GetBackBuffer() {
    return g_backBuffer;
}

int32_t GetBackBufferSize() {
    return kBackBufferSize;
}

namespace {
Rect CutToScreen(Rect area) {
    area.left = area.left < 0 ? 0 : area.left;
    area.top = area.top < 0 ? 0 : area.top;
    area.right = area.right > kScreenWidth - 1 ? kScreenWidth - 1 : area.right;
    area.bottom = area.bottom > kScreenHeight - 1 ? kScreenHeight - 1 : area.bottom;
    return area;
}

bool IsEmpty(Rect area) {
    return area.left > area.right || area.top > area.bottom;
}
} // namespace

void MarkDrawn(Rect area) {
    area = CutToScreen(area);
    if (!IsEmpty(area))
        MarkCut(area.left, area.top, area.right, area.bottom);
}

void MarkScreenDrawn() {
    MarkCut(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

Rect TakeDrawnArea() {
    const Rect drawn = g_drawn;
    g_drawn = kNothing;
    g_presentedInBuild = g_building;
    return drawn;
}

void BeginFrameBuild() {
    // What waits for a present counts as written before, as what was.
    g_writtenBefore = g_written;
    if (!IsEmpty(g_drawn))
        Widen(&g_writtenBefore, g_drawn.left, g_drawn.top, g_drawn.right, g_drawn.bottom);
    g_written = kNothing;
    g_building = true;
    g_presentedInBuild = false;
}

void FinishFrameBuild() {
    g_building = false;
    const Rect before = g_writtenBefore;
    const Rect during = g_written;
    g_writtenBefore = kNothing;
    g_written = kNothing;
    if (!g_frame)
        g_frame.reset(new (std::nothrow) uint16_t[kScreenWidth * kScreenHeight]);
    uint16_t* frame = g_frame.get();
    if (g_backBuffer == nullptr || frame == nullptr)
        return;
    // A first frame, or one of which a part was shown while it was built:
    // everything written stays marked.
    if (!g_frameKept || g_presentedInBuild) {
        std::memcpy(frame, g_backBuffer, kBackBufferSize);
        g_frameKept = true;
        ++g_counts.screenCopies;
        return;
    }
    // The rows written before the build may show something else on the
    // display; the rows written by the build need a present only where
    // they differ from the frame before.
    Rect drawn = kNothing;
    if (!IsEmpty(before))
        Widen(&drawn, 0, before.top, kScreenWidth - 1, before.bottom);
    int32_t copied = 0;
    const size_t rowBytes = kScreenWidth * sizeof *frame;
    for (int32_t y = during.top; y <= during.bottom && !IsEmpty(during); ++y) {
        uint16_t* kept = frame + y * kScreenWidth;
        const uint16_t* now = g_backBuffer + y * kScreenWidth;
        if (std::memcmp(kept, now, rowBytes) == 0)
            continue;
        std::memcpy(kept, now, rowBytes);
        ++copied;
        Widen(&drawn, 0, y, kScreenWidth - 1, y);
    }
    for (int32_t y = before.top; y <= before.bottom && !IsEmpty(before); ++y) {
        if (y >= during.top && y <= during.bottom)
            continue;
        std::memcpy(frame + y * kScreenWidth, g_backBuffer + y * kScreenWidth, rowBytes);
        ++copied;
    }
    if (copied > 0)
        ++g_counts.areaCopies;
    g_drawn = drawn;
}

void BeginKeepingRows(uint16_t* store) {
    g_keptRows = g_backBuffer != nullptr ? store : nullptr;
    std::fill(std::begin(g_rowKept), std::end(g_rowKept), false);
}

void PutBackKeptRows(const uint16_t* store) {
    if (store == nullptr || store != g_keptRows)
        return;
    g_keptRows = nullptr;
    int32_t rows = 0;
    for (int32_t y = 0; y < kScreenHeight; ++y) {
        if (!g_rowKept[y])
            continue;
        g_rowKept[y] = false;
        ++rows;
        Widen(&g_drawn, 0, y, kScreenWidth - 1, y);
        Widen(&g_written, 0, y, kScreenWidth - 1, y);
        std::memcpy(g_backBuffer + y * kScreenWidth, store + y * kScreenWidth,
                    kScreenWidth * sizeof *store);
    }
    if (rows == kScreenHeight)
        ++g_counts.screenCopies;
    else if (rows > 0)
        ++g_counts.areaCopies;
}

void StopKeepingRows() {
    g_keptRows = nullptr;
}

void SaveScreen(void* into) {
    if (g_backBuffer == nullptr || into == nullptr)
        return;
    std::memcpy(into, g_backBuffer, kBackBufferSize);
    ++g_counts.screenCopies;
}

void RestoreScreen(const void* from) {
    if (g_backBuffer == nullptr || from == nullptr)
        return;
    MarkScreenDrawn();
    std::memcpy(g_backBuffer, from, kBackBufferSize);
    ++g_counts.screenCopies;
}

int32_t AreaPixels(Rect area) {
    area = CutToScreen(area);
    return IsEmpty(area) ? 0 : (area.right - area.left + 1) * (area.bottom - area.top + 1);
}

void SaveArea(Rect area, uint16_t* into) {
    area = CutToScreen(area);
    if (g_backBuffer == nullptr || into == nullptr || IsEmpty(area))
        return;
    const size_t width = static_cast<size_t>(area.right - area.left + 1);
    for (int32_t y = area.top; y <= area.bottom; ++y, into += width)
        std::memcpy(into, g_backBuffer + y * kScreenWidth + area.left, width * sizeof *into);
    ++g_counts.areaCopies;
}

bool IsAreaAsSaved(Rect area, const uint16_t* saved) {
    area = CutToScreen(area);
    if (g_backBuffer == nullptr || saved == nullptr || IsEmpty(area))
        return false;
    const size_t width = static_cast<size_t>(area.right - area.left + 1);
    for (int32_t y = area.top; y <= area.bottom; ++y, saved += width)
        if (std::memcmp(g_backBuffer + y * kScreenWidth + area.left, saved,
                        width * sizeof *saved) != 0)
            return false;
    return true;
}

void RestoreArea(Rect area, const uint16_t* from) {
    area = CutToScreen(area);
    if (g_backBuffer == nullptr || from == nullptr || IsEmpty(area))
        return;
    MarkCut(area.left, area.top, area.right, area.bottom);
    const size_t width = static_cast<size_t>(area.right - area.left + 1);
    for (int32_t y = area.top; y <= area.bottom; ++y, from += width)
        std::memcpy(g_backBuffer + y * kScreenWidth + area.left, from, width * sizeof *from);
    ++g_counts.areaCopies;
}

const DrawCounts& GetDrawCounts() {
    return g_counts;
}

void PutPixel(int32_t x, int32_t y, int32_t colour) {
    if (g_clipOn && (x < g_clipLeft || x > g_clipRight || y < g_clipTop || y > g_clipBottom)) {
        return;
    }
    if (x < 0 || x > kScreenWidth - 1 || y < 0 || y > kScreenHeight - 1) {
        return;
    }
    MarkCut(x, y, x, y);
    g_backBuffer[x + y * kScreenWidth] = static_cast<uint16_t>(colour);
}

// Narrower rows are stored pixel by pixel: a copy costs more than they do.
constexpr int32_t kCopiedRowWidth = 16;

void FillBlock(uint16_t* topLeft, int32_t width, int32_t rows, uint16_t pixel) {
    if (width <= 0 || rows <= 0)
        return;
    const int32_t at = static_cast<int32_t>(topLeft - g_backBuffer);
    MarkCut(at % kScreenWidth, at / kScreenWidth, at % kScreenWidth + width - 1,
            at / kScreenWidth + rows - 1);
    if (width < kCopiedRowWidth) {
        for (int32_t r = 0; r < rows; ++r) {
            uint16_t* row = topLeft + static_cast<int64_t>(r) * kScreenWidth;
            for (int32_t x = 0; x < width; ++x)
                row[x] = pixel;
        }
        return;
    }
    // The first row is filled, the others are copies of it.
    FillPixels(topLeft, width, pixel);
    for (int32_t r = 1; r < rows; ++r)
        std::memcpy(topLeft + static_cast<int64_t>(r) * kScreenWidth, topLeft,
                    static_cast<size_t>(width) * sizeof *topLeft);
}

int32_t SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    g_clipLeft = left;
    g_clipTop = top;
    g_clipRight = right;
    g_clipBottom = bottom;
    g_clipOn = 1;
    return 1;
}

int32_t DisableClip() {
    g_clipOn = 0;
    return 1;
}

int32_t IsClipOn() {
    return g_clipOn;
}

Rect GetClipRect() {
    return Rect{g_clipLeft, g_clipTop, g_clipRight, g_clipBottom};
}

int32_t IsAreaDrawable(Rect area) {
    if (area.left > area.right || area.top > area.bottom) {
        return 0;
    }
    if (area.left < 0 || area.top < 0 || area.right > kScreenWidth - 1 ||
        area.bottom > kScreenHeight - 1) {
        return 0;
    }
    if (g_clipOn && (area.left < g_clipLeft || area.top < g_clipTop || area.right > g_clipRight ||
                     area.bottom > g_clipBottom)) {
        return 0;
    }
    return g_backBuffer != nullptr ? 1 : 0;
}

void DrawHLine(int32_t x, int32_t y, int32_t length, int32_t colour) {
    if (length < 0) {
        return;
    }
    PutSpan(x, static_cast<int64_t>(x) + length, y, colour);
}

void DrawVLine(int32_t x, int32_t y, int32_t length, int32_t colour) {
    if (length < 0) {
        return;
    }
    PutColumn(x, y, static_cast<int64_t>(y) + length, colour);
}

void DrawLine(float x1, float y1, float x2, float y2, int32_t colour, int32_t thickness) {
    // The widgets' edges and bevels are one-pixel rows and columns between
    // whole coordinates. For those the stepping below moves by exactly one
    // pixel along one axis, so a span visits the same pixels at once.
    if (thickness <= 1 && IsSmallWhole(x1) && IsSmallWhole(y1) && IsSmallWhole(x2) &&
        IsSmallWhole(y2) && (x1 == x2 || y1 == y2)) {
        const int32_t ix1 = static_cast<int32_t>(x1);
        const int32_t iy1 = static_cast<int32_t>(y1);
        const int32_t ix2 = static_cast<int32_t>(x2);
        const int32_t iy2 = static_cast<int32_t>(y2);
        if (iy1 == iy2) {
            PutSpan(ix1 < ix2 ? ix1 : ix2, ix1 < ix2 ? ix2 : ix1, iy1, colour);
        } else {
            PutColumn(ix1, iy1 < iy2 ? iy1 : iy2, iy1 < iy2 ? iy2 : iy1, colour);
        }
        return;
    }
    const int32_t half = thickness / 2;
    auto plot = [&](float px, float py) {
        const int32_t ix = TruncToInt32(px);
        const int32_t iy = TruncToInt32(py);
        if (thickness <= 1) {
            PutPixel(ix, iy, colour);
            return;
        }
        // The square is cut to the screen rows; PutSpan cuts the columns.
        const int64_t top = static_cast<int64_t>(iy) - half;
        int64_t yFirst = top < 0 ? 0 : top;
        int64_t yLast = top + thickness - 1;
        if (yLast > kScreenHeight - 1) {
            yLast = kScreenHeight - 1;
        }
        const int64_t left = static_cast<int64_t>(ix) - half;
        for (int64_t y = yFirst; y <= yLast; ++y) {
            PutSpan(left, left + thickness - 1, static_cast<int32_t>(y), colour);
        }
    };

    const float diffX = x2 - x1;
    const float diffY = y2 - y1;
    const int32_t dx = TruncToInt32(std::fabs(diffX));
    const int32_t dy = TruncToInt32(std::fabs(diffY));
    const int64_t n = dx > dy ? dx : dy;
    if (n <= 0) {
        plot(x1, y1);
        return;
    }
    const float stepX = diffX / static_cast<float>(n);
    const float stepY = diffY / static_cast<float>(n);
    // A point whose pixel (or square) lies wholly off the screen draws
    // nothing and is only stepped over. The points move the same way along
    // both axes, so those that reach the screen come in one run: once the
    // walk has left the screen it is done. A huge shape (a damaged floor
    // plan) walks millions of points, nearly all of them outside.
    const int32_t extent = thickness <= 1 ? 1 : thickness;
    const int32_t reach = thickness <= 1 ? 0 : half;
    auto onScreen = [&](float px, float py) {
        const int64_t left = static_cast<int64_t>(TruncToInt32(px)) - reach;
        const int64_t top = static_cast<int64_t>(TruncToInt32(py)) - reach;
        return left <= kScreenWidth - 1 && left + extent - 1 >= 0 && top <= kScreenHeight - 1 &&
               top + extent - 1 >= 0;
    };
    float px = x1;
    float py = y1;
    bool reached = false;
    for (int64_t i = 0; i <= n; ++i) {
        if (onScreen(px, py)) {
            plot(px, py);
            reached = true;
        } else if (reached) {
            return;
        }
        px += stepX;
        py += stepY;
    }
}

void DrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, FillPattern pattern) {
    if (pattern == kFillSolid) {
        // Cut to the screen and the clip rectangle once, then filled by rows.
        int32_t left = x1 < 0 ? 0 : x1;
        int32_t right = x2 > kScreenWidth - 1 ? kScreenWidth - 1 : x2;
        int32_t top = y1 < 0 ? 0 : y1;
        int32_t bottom = y2 > kScreenHeight - 1 ? kScreenHeight - 1 : y2;
        if (g_clipOn) {
            left = g_clipLeft > left ? g_clipLeft : left;
            right = g_clipRight < right ? g_clipRight : right;
            top = g_clipTop > top ? g_clipTop : top;
            bottom = g_clipBottom < bottom ? g_clipBottom : bottom;
        }
        if (left > right || top > bottom) {
            return;
        }
        const uint16_t pixel = static_cast<uint16_t>(colour);
        if (right - left < 2 && bottom - top > right - left) {
            MarkCut(left, top, right, bottom);
            // The gradient bands of a key face are often one or two pixels
            // wide and several high: one column at a time costs less.
            for (int32_t x = left; x <= right; ++x) {
                uint16_t* p = g_backBuffer + top * kScreenWidth + x;
                for (int32_t y = top; y <= bottom; ++y, p += kScreenWidth) {
                    *p = pixel;
                }
            }
            return;
        }
        FillBlock(g_backBuffer + top * kScreenWidth + left, right - left + 1, bottom - top + 1,
                  pixel);
        return;
    }
    const Point corners[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    DrawPolygon(corners, 5, colour, pattern);
}

void DrawPolygon(const Point* points, int32_t count, int32_t colour, FillPattern pattern) {
    if (points == nullptr || count < 2) {
        return;
    }
    Bounds box{0, 0, 0, 0, 1};
    for (int32_t i = 0; i + 1 < count; ++i) {
        DrawLine(static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                 static_cast<float>(points[i + 1].x), static_cast<float>(points[i + 1].y), colour,
                 1);
        // The closing point repeats the first and is not counted.
        Extend(&box, ClampToDrawable(points[i].x, points[i].y));
    }
    const uint16_t fill = static_cast<uint16_t>(colour);
    ScanFillRows(box, pattern, [&](uint16_t* row, int32_t y) {
        int32_t inside = 0;
        for (int32_t x = box.minX; x <= box.maxX - 1; ++x) {
            // The whole int32 colour is compared, so a colour outside
            // 0..65535 never matches a stored pixel.
            if (static_cast<int32_t>(row[x]) == colour) {
                inside = !inside;
            } else if (inside && PatternSelects(pattern, x, y)) {
                row[x] = fill;
            }
        }
    });
}

void DrawEllipse(Rect rect, int32_t colour) {
    WalkEllipse(rect, [&](int32_t x, int32_t y) { PutPixel(x, y, colour); });
}

void FillEllipse(Rect rect, int32_t colour, FillPattern pattern) {
    Bounds box{0, 0, 0, 0, 1};
    WalkEllipse(rect, [&](int32_t x, int32_t y) {
        PutPixel(x, y, colour);
        Extend(&box, ClampToDrawable(x, y));
    });
    const uint16_t fill = static_cast<uint16_t>(colour);
    ScanFillRows(box, pattern, [&](uint16_t* row, int32_t y) {
        int32_t inside = 0;
        for (int32_t x = box.minX; x < box.maxX; ++x) {
            if (static_cast<int32_t>(row[x]) != colour) {
                if (inside && PatternSelects(pattern, x, y)) {
                    row[x] = fill;
                }
                continue;
            }
            if (inside) {
                inside = 0;
                continue;
            }
            // A run of outline pixels counts as one edge; the inside starts
            // only when another edge follows before the end of the box.
            while (x + 1 < box.maxX && static_cast<int32_t>(row[x + 1]) == colour) {
                ++x;
            }
            for (int32_t k = x + 1; k < box.maxX; ++k) {
                if (static_cast<int32_t>(row[k]) == colour) {
                    inside = 1;
                    break;
                }
            }
        }
    });
}

void DrawDiamond(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    // Odd spans grow by one pixel away from the first corner, so that the
    // middle falls on a pixel.
    int64_t wx2 = x2;
    int64_t wy2 = y2;
    if ((wx2 - x1) % 2 != 0) {
        wx2 += wx2 > x1 ? 1 : -1;
    }
    if ((wy2 - y1) % 2 != 0) {
        wy2 += wy2 > y1 ? 1 : -1;
    }
    const int32_t mx = static_cast<int32_t>(x1 + (wx2 - x1) / 2);
    const int32_t my = static_cast<int32_t>(y1 + (wy2 - y1) / 2);
    const int32_t ex = SaturateToInt32(wx2);
    const int32_t ey = SaturateToInt32(wy2);
    const Point corners[5] = {{mx, y1}, {ex, my}, {mx, ey}, {x1, my}, {mx, y1}};
    DrawPolygon(corners, 5, colour, kFillSolid);
}

int32_t RectWidth(Rect rect) {
    return rect.right - rect.left;
}

int32_t RectHeight(Rect rect) {
    return rect.bottom - rect.top;
}

void RecordTap(uint16_t x, uint16_t y, int32_t secondOfDouble) {
    g_tapX = x;
    g_tapY = y;
    g_tapSecond = secondOfDouble != 0 ? 1 : 0;
    g_tapTaken = 0;
}

void SetTapTaken() {
    g_tapTaken = 1;
}

int32_t TakePendingTap() {
    const uint8_t wasTaken = g_tapTaken;
    g_tapTaken = 1;
    if (wasTaken != 0 || (g_tapSecond != 0 && g_ignoreSecondTaps != 0))
        return 0;
    g_ignoreSecondTaps = 0;
    return 1;
}

int32_t IgnoreSecondTaps(int32_t on) {
    const int32_t before = g_ignoreSecondTaps;
    g_ignoreSecondTaps = on != 0 ? 1 : 0;
    return before;
}

int32_t GetTapX() {
    return g_tapX;
}

int32_t GetTapY() {
    return g_tapY;
}

int32_t IsWholeNumber(double value) {
    const double t = static_cast<double>(TruncToInt32(value));
    return t - value < 0.001 && t - value > -0.001 ? 1 : 0;
}
