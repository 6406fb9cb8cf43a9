/*
 * Implements the geometry, child list, touch test and drawing that widgets share. The constructor
 * turns parent-relative corners into screen coordinates once, and the drawing methods add the
 * outer or inner origin that useInnerCoords selects before they call the display functions. Draw
 * clears notDrawn, and the destructor reads it to decide whether the panel's area must be painted
 * over. Clipping belongs to the display, not to a panel, so the methods that set it also switch it
 * off. Touch and the active widget are shared in the same way: IsClicked uses up a touch for the
 * first armed panel that it hits.
 */
#include "widgets/Panel.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/Font.h"
#include "display/InputWait.h"
#include "widgets/Image.h"
#include "widgets/PanelPaint.h"

namespace {
const int32_t kWhite = MakeRgb565(255, 255, 255);
constexpr int32_t kBlack = 0;

// The offsets [first, end) of a run of length pixels from start whose pixels
// lie within lo..hi and within the screen's 0..size - 1.
struct VisibleRun {
    // The run is empty when first equals end, as it is by default.
    int32_t first = 0;
    int32_t end = 0;
};

// Works in 64 bits, so that far-off starts cannot overflow. Both lo and hi are inclusive, hence
// the + 1. With start -5, length 20 and a screen of 240, low is 5 and high 245, which gives
// offsets 5 to 20. With start 300 and length 10, high is -60 and is clamped up to first, which
// gives an empty run.
VisibleRun VisibleRunOf(int32_t start, int32_t length, int32_t lo, int32_t hi, int32_t size) {
    const int64_t low = std::max<int64_t>(lo, 0) - start;
    const int64_t high = std::min<int64_t>(hi, size - 1) - start + 1;
    VisibleRun run;
    if (length <= 0 || high <= low)
        return run;
    run.first = static_cast<int32_t>(std::clamp<int64_t>(low, 0, length));
    run.end = static_cast<int32_t>(std::clamp<int64_t>(high, run.first, length));
    return run;
}

// Keeps useInnerCoords as it was around drawing that uses other coordinates.
class CoordsGuard {
public:
    // Guards may nest: Draw selects outer coordinates, DrawBackground inner ones inside it, and
    // each destructor puts back what its own constructor found.
    CoordsGuard(CPanel* panel, int32_t use) : panel_(panel), saved_(panel->GetUseInnerCoords()) {
        panel_->SetUseInnerCoords(use);
    }
    ~CoordsGuard() { panel_->SetUseInnerCoords(saved_); }
    CoordsGuard(const CoordsGuard&) = delete;
    CoordsGuard& operator=(const CoordsGuard&) = delete;

private:
    CPanel* panel_;
    int32_t saved_;
};
} // namespace

// The parent is stored before SetGeometry runs, because the corners are offset and limited by it.
// Colour, font size and noRestore are copied from the parent at this moment; later changes to the
// parent do not reach this child.
CPanel::CPanel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fillColour_, CPanel* parent_,
               int32_t roundCorners_, int32_t shaded_) {
    backColour = GetUiColor(kUiPanelBackground);
    fillColour = fillColour_;
    roundCorners = roundCorners_;
    shaded = shaded_;
    parent = parent_;
    SetGeometry(x1, y1, x2, y2);
    if (parent != nullptr) {
        defaultFontSize = parent->defaultFontSize;
        parent->AppendNewChild(this);
        backColour = parent->GetColour();
        noRestore = parent->noRestore;
    }
}

CPanel::~CPanel() {
    if (parent != nullptr)
        parent->RemoveChild(this);
    // Children are not owned. Those still listed are marked undrawn, so that
    // they do not erase over the screen later, and are detached, so that a
    // child destroyed after its parent never reaches the freed parent.
    for (int32_t i = 0; i < childCount; ++i) {
        children[i]->MarkUndrawn();
        children[i]->parent = nullptr;
    }
    childCount = 0;
    // Only a panel whose pixels are still its own is erased. A panel never drawn, marked undrawn
    // by its parent's destructor or set to noRestore leaves the screen as it is.
    if (notDrawn == 0 && noRestore == 0)
        EraseFromScreen();
}

// Inside a parent at (10, 20) of size 100 x 50, the corners (5, 5)-(205, 25) give position (15,
// 25) and size 100 x 20: the width of 200 is cut to 100, and the right edge lies at 115, past the
// parent's 110. A negative size becomes 0 with a parent and is kept without one.
void CPanel::SetGeometry(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    x = x1;
    y = y1;
    width = x2 - x1;
    height = y2 - y1;
    if (parent != nullptr) {
        // A child may reach past its parent's right or bottom edge: only its
        // size is limited to the parent's.
        x += parent->x;
        y += parent->y;
        width = ClampInt(0, width, parent->width);
        height = ClampInt(0, height, parent->height);
    }
    ComputeInnerArea();
}

// Leaves a margin of 3 at the left, right and bottom and of 2 at the top, so a panel of 100 x 50
// has an inner area of 94 x 45. It must run after every change of position or size, as the inner
// fields are stored and not computed on use.
void CPanel::ComputeInnerArea() {
    innerX = x + 3;
    innerY = y + 2;
    innerWidth = width - 6;
    innerHeight = height - 5;
}

// Refused with 0 once the panel has been drawn, since its pixels would stay behind at the old
// place. Children already built keep their screen positions, which were fixed from the old ones.
int32_t CPanel::SetBounds(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (drawnOnce)
        return 0;
    SetGeometry(x1, y1, x2, y2);
    return 1;
}

// Returns 1 only when the child was added: null, a duplicate, a full list or a failed allocation
// gives 0. The child's own parent pointer is not changed, so its position and colours stay as they
// were.
int32_t CPanel::AddChild(CPanel* child) {
    if (child == nullptr)
        return 0;
    // The list is allocated with the first child: most panels (every key of a
    // page) never hold one, and a screen builds hundreds of them per pass.
    if (!children)
        children.reset(new (std::nothrow) CPanel*[kMaxChildren]);
    if (!children)
        return 0;
    childCount = ClampInt(0, childCount, kMaxChildren);
    if (childCount == kMaxChildren)
        return 0;
    for (int32_t i = 0; i < childCount; ++i) {
        if (children[i] == child)
            return 0;
    }
    children[childCount++] = child;
    return 1;
}

void CPanel::AppendNewChild(CPanel* child) {
    // A panel under construction cannot be listed yet: a destroyed child
    // leaves its parent's list and a destroyed parent detaches its children,
    // so the list never holds an old panel at this address. The search for a
    // duplicate, which grows with every key of a page, is left out.
    if (!children)
        children.reset(new (std::nothrow) CPanel*[kMaxChildren]);
    childCount = ClampInt(0, childCount, kMaxChildren);
    if (!children || childCount == kMaxChildren)
        return;
    children[childCount++] = child;
}

// Later entries move down by one, so the list stays dense and in the order of adding. Returns 0
// when the child is not listed.
int32_t CPanel::RemoveChild(CPanel* child) {
    if (child == nullptr || !children)
        return 0;
    childCount = ClampInt(0, childCount, kMaxChildren);
    for (int32_t i = 0; i < childCount; ++i) {
        if (children[i] == child) {
            for (int32_t j = i + 1; j < childCount; ++j)
                children[j - 1] = children[j];
            --childCount;
            return 1;
        }
    }
    return 0;
}

// Takes from the panel and its listed descendants the right to erase themselves when destroyed. It
// also keeps Dim off them until they are drawn again.
void CPanel::MarkUndrawn() {
    notDrawn = 1;
    for (int32_t i = 0; i < childCount; ++i)
        children[i]->MarkUndrawn();
}

// Panels start disarmed, so IsClicked answers 0 until this is called.
int32_t CPanel::SetActive() {
    armed = 1;
    return 1;
}

// Disarms the panel and does not hide it. A nonzero greyed also dims what is already on screen;
// the stored flag lets a later Draw dim the fresh picture again.
int32_t CPanel::SetVisible(int32_t greyed) {
    armed = 0;
    dimmed = greyed;
    if (greyed != 0)
        Dim(1);
    return 1;
}

// With 0, Draw returns before it touches the screen or any of the drawn flags.
int32_t CPanel::SetPainted(int32_t on) {
    painted = on;
    return 1;
}

// Nonzero leaves the pixels in place when the panel is destroyed. Children built afterwards
// inherit it; existing ones do not.
int32_t CPanel::SetNoRestore(int32_t on) {
    noRestore = on;
    return 1;
}

// Repaints nothing: the colour shows at the next Draw, and it is also the one used for erasing.
int32_t CPanel::SetBackColour(int32_t colour) {
    backColour = colour;
    return 1;
}

// Makes the next IsClicked of an armed panel succeed wherever the touch is, because it accepts the
// active widget without a position test. A nonzero noFeedback skips ShowPressed for that one
// click.
int32_t CPanel::PressByKey(int32_t noFeedback) {
    SetActiveWidget(this);
    noFeedbackOnce = noFeedback;
    return 1;
}

// Each panel checks its own notDrawn, so a drawn child is dimmed even when its parent has not been
// drawn.
void CPanel::Dim(int32_t recurse) {
    if (notDrawn == 0)
        DimRect(x, y, x + width, y + height);
    if (recurse != 0) {
        for (int32_t i = 0; i < childCount; ++i)
            children[i]->Dim(1);
    }
}

// No feedback by default; IsClicked calls it for each accepted press, and derived widgets can
// override it.
int32_t CPanel::ShowPressed() {
    return 1;
}

// A press counts in two cases: the touch lies in the outer bounds while no widget is active, or
// this panel is the active widget. While another widget is active, a touch on this panel is
// ignored. A disarmed panel answers 0 in both cases and leaves the touch for others.
int32_t CPanel::IsClicked() {
    if (armed == 0)
        return 0;
    const int32_t touchX = GetTouchX();
    const int32_t touchY = GetTouchY();
    const bool hit = InRange(x, touchX, x + width) && InRange(y, touchY, y + height) &&
                     GetActiveWidget() == nullptr;
    if (!hit && GetActiveWidget() != this)
        return 0;
    if (noFeedbackOnce == 0)
        ShowPressed();
    // Cleared after every accepted press, so the suppression lasts for one click only.
    noFeedbackOnce = 0;
    // The touch is used up, so that no widget tested after this one sees it.
    ConsumeTouch(1);
    return 1;
}

int32_t CPanel::GetColour() {
    return backColour;
}

// A nonzero outer asks for the full width whatever the mode. With 0, the default inner mode
// answers 94 for a panel 100 wide.
int32_t CPanel::GetWidth(int32_t outer) const {
    return (useInnerCoords && outer == 0) ? innerWidth : width;
}

int32_t CPanel::GetHeight(int32_t outer) const {
    return (useInnerCoords && outer == 0) ? innerHeight : height;
}

int32_t CPanel::GetHalfWidth() const {
    return (useInnerCoords ? innerWidth : width) / 2;
}

int32_t CPanel::GetHalfHeight() const {
    return (useInnerCoords ? innerHeight : height) / 2;
}

// out needs room for two values and is returned for convenience. The offset does not depend on
// useInnerCoords.
int32_t* CPanel::GetInnerOffset(int32_t* out) const {
    out[0] = innerX - x;
    out[1] = innerY - y;
    return out;
}

int32_t CPanel::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                         int32_t thickness) {
    const int32_t ox = OriginX();
    const int32_t oy = OriginY();
    ::DrawLine(float(x1 + ox), float(y1 + oy), float(x2 + ox), float(y2 + oy), colour, thickness);
    return 1;
}

// Taking the smaller end and the absolute difference lets the ends come in either order. Oblique
// lines and coordinates beyond the exact range go to the general line routine.
void CPanel::DrawStraightLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    const int32_t ox = OriginX();
    const int32_t oy = OriginY();
    const int32_t sx1 = x1 + ox;
    const int32_t sy1 = y1 + oy;
    const int32_t sx2 = x2 + ox;
    const int32_t sy2 = y2 + oy;
    // Within this range a float holds every coordinate exactly, so the line
    // that DrawLine would step is this row or column of pixels.
    constexpr int32_t kExact = 1 << 23;
    const bool exact = sx1 >= -kExact && sx1 <= kExact && sy1 >= -kExact && sy1 <= kExact &&
                       sx2 >= -kExact && sx2 <= kExact && sy2 >= -kExact && sy2 <= kExact;
    if (exact && sy1 == sy2) {
        ::DrawHLine(std::min(sx1, sx2), sy1, std::abs(sx2 - sx1), colour);
    } else if (exact && sx1 == sx2) {
        ::DrawVLine(sx1, std::min(sy1, sy2), std::abs(sy2 - sy1), colour);
    } else {
        ::DrawLine(float(sx1), float(sy1), float(sx2), float(sy2), colour, 1);
    }
}

int32_t CPanel::PutPixel(int32_t px, int32_t py, int32_t colour) {
    ::PutPixel(px + OriginX(), py + OriginY(), colour);
    return 1;
}

int32_t CPanel::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                         int32_t pattern) {
    const int32_t ox = OriginX();
    const int32_t oy = OriginY();
    DrawRect(x1 + ox, y1 + oy, x2 + ox, y2 + oy, colour, pattern);
    return 1;
}

// The pattern matters only for a filled ellipse; the outline ignores it.
int32_t CPanel::DrawEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                            int32_t filled, int32_t pattern) {
    const int32_t ox = OriginX();
    const int32_t oy = OriginY();
    const Rect rect{x1 + ox, y1 + oy, x2 + ox, y2 + oy};
    if (filled == 0)
        ::DrawEllipse(rect, colour);
    else
        FillEllipse(rect, colour, pattern);
    return 1;
}

int32_t CPanel::DrawDiamond(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    const int32_t ox = OriginX();
    const int32_t oy = OriginY();
    ::DrawDiamond(x1 + ox, y1 + oy, x2 + ox, y2 + oy, colour);
    return 1;
}

// Runs corner to corner, 3 pixels inside the outer bounds. The guard is needed because width and
// height are outer sizes, while DrawLine would otherwise start from the inner origin.
int32_t CPanel::DrawCross(int32_t colour) {
    CoordsGuard outer(this, 0);
    DrawLine(3, 3, width - 3, height - 3, colour, 1);
    DrawLine(3, height - 3, width - 3, 3, colour, 1);
    return 1;
}

// Clips to the area that the current coordinates refer to. Passing 0 switches clipping off
// altogether and does not bring back an earlier rectangle.
int32_t CPanel::SetClip(int32_t on) {
    if (on == 0)
        return DisableClip();
    if (useInnerCoords)
        return SetClipRect(innerX, innerY, innerX + innerWidth, innerY + innerHeight);
    return SetClipRect(x, y, x + width, y + height);
}

// ty is the vertical middle of the text: with a height of 16 and ty 20, the glyphs start at row
// 12. Unless noClip is set, clipping is off afterwards, even if the caller had it on; a caller
// with its own clip passes noClip.
int32_t CPanel::DrawText(int32_t tx, int32_t ty, int32_t size, int32_t colour, const char* text,
                         int32_t background, int32_t noClip, int32_t vertical) {
    const int32_t h = GetTextHeight(size);
    if (noClip == 0)
        SetClip(1);
    const int32_t lineHeight = DrawGlyphText(text, tx + OriginX(), ty + OriginY() - h / 2, colour,
                                             background, vertical, size);
    if (noClip == 0)
        SetClip(0);
    return lineHeight;
}

int32_t CPanel::DrawTextVertical(int32_t tx, int32_t ty, int32_t size, int32_t colour,
                                 const char* text, int32_t background, int32_t noClip) {
    return DrawText(tx, ty, size, colour, text, background, noClip, 1);
}

// tx is the right edge: a text 30 wide with tx 100 starts at column 69. Clipping behaves as in
// DrawText.
int32_t CPanel::DrawTextRight(int32_t tx, int32_t ty, int32_t size, int32_t colour,
                              const char* text, int32_t background, int32_t noClip,
                              int32_t vertical) {
    const int32_t h = GetTextHeight(size);
    const int32_t w = GetTextWidth(text, size);
    if (noClip == 0)
        SetClip(1);
    const int32_t lineHeight = DrawGlyphText(text, tx + OriginX() - w - 1, ty + OriginY() - h / 2,
                                             colour, background, vertical, size);
    if (noClip == 0)
        SetClip(0);
    return lineHeight;
}

int32_t CPanel::DrawTextCentred(int32_t tx, int32_t ty, int32_t size, int32_t colour,
                                const char* text, int32_t background, int32_t noClip) {
    // For a width of 50 and tx 10, the centre moves to 25 and the text starts at 0.
    const int32_t w = GetTextWidth(text, size);
    // The text never starts left of the origin.
    const int32_t cx = (tx - w / 2 < 0) ? w / 2 : tx;
    if (noClip == 0)
        SetClip(1);
    const int32_t lineHeight =
        DrawTextCentered(text, cx + OriginX(), ty + OriginY(), colour, background, size);
    if (noClip == 0)
        SetClip(0);
    return lineHeight;
}

// The text is looked up in the user's language on each call, so a change of language shows at the
// next drawing.
int32_t CPanel::DrawTextRes(int32_t tx, int32_t ty, int32_t size, int32_t colour, uint32_t resId,
                            int32_t background, int32_t noClip) {
    return DrawText(tx, ty, size, colour, GetResTextPart(resId, GetUserLanguage()), background,
                    noClip, 0);
}

int32_t CPanel::DrawTextCentredRes(int32_t tx, int32_t ty, int32_t size, int32_t colour,
                                   uint32_t resId, int32_t background, int32_t noClip) {
    return DrawTextCentred(tx, ty, size, colour, GetResTextPart(resId, GetUserLanguage()),
                           background, noClip);
}

// The direct canvas starts at (x, y), so it serves only outer coordinates, and only when the whole
// outline area is drawable. Otherwise the same bevel is painted through the panel's own drawing.
// DrawOutline makes the same choice.
void CPanel::DrawBevel(int32_t lightOuter, int32_t lightInner, int32_t darkOuter,
                       int32_t darkInner) {
    if (!useInnerCoords && IsAreaDrawable(OutlineArea(x, y, width, height))) {
        CDirectCanvas direct(x, y);
        PaintBevel(direct, width, height, lightOuter, lightInner, darkOuter, darkInner);
        return;
    }
    CPanelCanvas checked(this);
    PaintBevel(checked, width, height, lightOuter, lightInner, darkOuter, darkInner);
}

void CPanel::DrawOutline() {
    if (!useInnerCoords && IsAreaDrawable(OutlineArea(x, y, width, height))) {
        CDirectCanvas direct(x, y);
        PaintOutline(direct, width, height, roundCorners, backColour);
        return;
    }
    CPanelCanvas checked(this);
    PaintOutline(checked, width, height, roundCorners, backColour);
}

// Paints from the outside in: outline, background, bands, bevel, corner pixels. Without shaded,
// only the outline is drawn. Children are not drawn here; the caller draws them after their
// parent, or the face would cover them.
int32_t CPanel::Draw() {
    if (painted == 0)
        return 1;
    notDrawn = 0;
    // A clip left over from earlier drawing would cut the panel.
    DisableClip();
    {
        CoordsGuard outer(this, 0);
        DrawOutline();
        if (shaded) {
            const int32_t w = width;
            const int32_t h = height;
            // The face in L-shaped bands, plain at the bottom right, a third
            // white at the top left. The bands cover (2, 2)-(w - 2, h - 2)
            // but for a corner left at the top left; from 10 x 10 on, the
            // background lies inside that area, so only its part in the
            // corner shows, and only that part is drawn: a screen window is
            // filled once, not twice.
            const double sx = (w - 4) / 25.0;
            const double sy = (h - 4) / 25.0;
            // Walks 25 steps from the bottom right and merges them until a band is at least 3
            // pixels wide. For w = h = 29 each step is 1 pixel: from 27, steps 0 and 1 reach only
            // 26 and 25, and step 2 reaches 24 and makes the first band. The last step always
            // closes a band, so the walk ends at the final corner whatever the size.
            const auto bands = [&](bool draw, int32_t* endX, int32_t* endY) {
                int32_t px = w - 2;
                int32_t py = h - 2;
                for (int32_t i = 0; i < 25; ++i) {
                    const int32_t xi = (w - 2) - int32_t(sx * (i + 1));
                    const int32_t yi = (h - 2) - int32_t(sy * (i + 1));
                    if (px > xi + 2 || py > yi + 2 || i == 24) {
                        if (draw) {
                            // The share of white grows from 0 at i = 0 to 32 at i = 24. The two
                            // rectangles below form the L: a right-hand column and a bottom row.
                            const int32_t colour = BlendColor(backColour, (i * 4) / 3, kWhite);
                            FillRect(xi, 2, px, py, colour, -1);
                            FillRect(2, yi, px, py, colour, -1);
                        }
                        px = xi;
                        py = yi;
                    }
                }
                *endX = px;
                *endY = py;
            };
            int32_t cornerX = 0;
            int32_t cornerY = 0;
            // A dry run to learn where the bands will end, as the background must be painted
            // before them.
            bands(false, &cornerX, &cornerY);
            if (w < 10 || h < 10) {
                DrawBackground();
            } else if (cornerX > 2 && cornerY > 2) {
                const Rect saved = GetClipRect();
                // The clip's right and bottom are inclusive, hence the - 1: a corner at 3 leaves
                // just column x + 2.
                SetClipRect(x + 2, y + 2, x + cornerX - 1, y + cornerY - 1);
                DrawBackground();
                // The old rectangle is put back, then clipping is switched off again, the state
                // set at the start of Draw.
                SetClipRect(saved.left, saved.top, saved.right, saved.bottom);
                DisableClip();
            }
            bands(true, &cornerX, &cornerY);
            const int32_t f = fillColour;
            const int32_t d = BlendColor(fillColour, 50, kBlack);
            // The light and dark pairs are the same, so all four sides look alike: the darker tone
            // outside, the fill colour inside.
            DrawBevel(d, f, d, f);
            // Three pixels in each corner, forming a small L that rounds the inside of the frame.
            const int32_t pixels[12][2] = {
                {3, 3},     {4, 3},     {3, 4},     {3, h - 3},     {4, h - 3},     {3, h - 4},
                {w - 3, 3}, {w - 4, 3}, {w - 3, 4}, {w - 3, h - 3}, {w - 4, h - 3}, {w - 3, h - 4}};
            for (const auto& p : pixels)
                PutPixel(p[0], p[1], f);
        }
    }
    // Comes last because the new picture has just replaced the dimmed one.
    if (dimmed)
        Dim(1);
    // From here on SetBounds refuses to move the panel.
    drawnOnce = 1;
    return 1;
}

// The fill stops one pixel short of each edge, and the four edge lines start and end 2 pixels from
// the corners, which leaves the corners of the inner area rounded.
int32_t CPanel::DrawBackground() {
    CoordsGuard inner(this, 1);
    const int32_t iw = innerWidth;
    const int32_t ih = innerHeight;
    FillRect(1, 1, iw - 1, ih - 1, backColour, -1);
    DrawStraightLine(2, 0, iw - 2, 0, backColour);
    DrawStraightLine(2, ih, iw - 2, ih, backColour);
    DrawStraightLine(0, 2, 0, ih - 2, backColour);
    DrawStraightLine(iw, 2, iw, ih - 2, backColour);
    return 1;
}

// Covers the panel with backColour; the pixels that were there before are not kept. The outermost
// lines stop 5 pixels from the corners and the next ones 3, so the pixels outside the rounded
// outline are not touched.
void CPanel::EraseFromScreen() {
    CoordsGuard outer(this, 0);
    const int32_t w = width;
    const int32_t h = height;
    const int32_t c = backColour;
    FillRect(2, 2, w - 2, h - 2, c, -1);
    DrawStraightLine(5, 0, w - 5, 0, c);
    DrawStraightLine(3, 1, w - 3, 1, c);
    DrawStraightLine(5, h, w - 5, h, c);
    DrawStraightLine(3, h - 1, w - 3, h - 1, c);
    DrawStraightLine(0, 5, 0, h - 5, c);
    DrawStraightLine(1, 3, 1, h - 3, c);
    DrawStraightLine(w, 5, w, h - 5, c);
    DrawStraightLine(w - 1, 3, w - 1, h - 3, c);
}

int32_t CPanel::DrawImage(const Rect* rect, CImage* image, int32_t relativeToInner) {
    if (image == nullptr || image->IsLoaded() == 0)
        return 0;
    Rect screen;
    if (rect == nullptr) {
        // The margin is taken on each side: an inner width of 94 gives 18, truncated from 18.8,
        // and leaves 58 columns for the image.
        const int32_t mx = int32_t(innerWidth * 0.2);
        const int32_t my = int32_t(innerHeight * 0.2);
        screen = {innerX + mx, innerY + my, innerX + innerWidth - mx, innerY + innerHeight - my};
    } else {
        const int32_t ox = relativeToInner ? innerX : x;
        const int32_t oy = relativeToInner ? innerY : y;
        screen = {rect->left + ox, rect->top + oy, rect->right + ox, rect->bottom + oy};
    }
    return BlitImage(&screen, image);
}

// Centres the image on the point: an image 15 wide at 50 covers columns 43 to 57. The rectangle
// has the image's own size, so nothing is scaled.
int32_t CPanel::DrawImageAt(int32_t px, int32_t py, CImage* image) {
    if (image == nullptr || image->IsLoaded() == 0)
        return 0;
    px += OriginX();
    py += OriginY();
    const int32_t iw = image->GetWidth();
    const int32_t ih = image->GetHeight();
    Rect rect;
    rect.left = px - iw / 2;
    rect.top = py - ih / 2;
    rect.right = rect.left + iw;
    rect.bottom = rect.top + ih;
    return BlitImage(&rect, image);
}

// First settles the target rectangle, then walks its visible pixels and fetches or averages the
// source pixels behind each. Returns 0 when there is no loaded image or a size is zero, and 1
// otherwise, even if no pixel is visible. The caller's rectangle ends up holding the area used.
int32_t CPanel::BlitImage(Rect* rect, CImage* image) {
    if (image == nullptr || image->IsLoaded() == 0)
        return 0;
    const int32_t imageWidth = image->GetWidth();
    const int32_t imageHeight = image->GetHeight();
    const int32_t rectWidth = rect->right - rect->left;
    const int32_t rectHeight = rect->bottom - rect->top;
    if (rectWidth == 0 || rectHeight == 0 || imageWidth == 0 || imageHeight == 0)
        return 0;
    // Source pixels per target pixel: an image 100 wide in a rectangle 50 wide gives 2, and above
    // 1 means reducing.
    float sx = float(imageWidth) / float(rectWidth);
    float sy = float(imageHeight) / float(rectHeight);
    if (image->IsScalable() == 0) {
        // Natural size at the rectangle's top left.
        sx = sy = 1.0f;
        rect->right = rect->left + imageWidth;
        rect->bottom = rect->top + imageHeight;
    } else if (image->GetKeepAspect() != 0) {
        const float ai = float(imageWidth) / float(imageHeight);
        const float ar = float(rectWidth) / float(rectHeight);
        // An image of 100 x 50 in a 60 x 60 rectangle has ratio 2 against 1: the height becomes 30
        // and top moves down by 15. A narrower image is centred sideways in the same way.
        if (ai > ar) {
            const int32_t nh = int32_t(float(rectWidth) / ai);
            rect->top += std::max(0, rectHeight / 2 - nh / 2);
            rect->bottom = rect->top + nh;
        } else if (ai < ar) {
            const int32_t nw = int32_t(float(rectHeight) * ai);
            rect->left += std::max(0, rectWidth / 2 - nw / 2);
            rect->right = rect->left + nw;
        }
        // The scales follow the fitted rectangle. A side that truncated to 0 keeps its old scale,
        // which avoids a division by zero; the loops then find nothing to draw.
        if (rect->right - rect->left != 0)
            sx = float(imageWidth) / float(rect->right - rect->left);
        if (rect->bottom - rect->top != 0)
            sy = float(imageHeight) / float(rect->bottom - rect->top);
    }
    const int32_t destWidth = rect->right - rect->left;
    const int32_t destHeight = rect->bottom - rect->top;
    // Only the columns and rows PutPixel would write are walked, so that a
    // picture scaled far beyond the screen costs no more than the screen.
    // Each source block depends on its own column and row alone.
    const bool clipped = IsClipOn() != 0;
    const Rect clip = GetClipRect();
    const VisibleRun columns = VisibleRunOf(rect->left, destWidth, clipped ? clip.left : 0,
                                            clipped ? clip.right : kScreenWidth - 1, kScreenWidth);
    const VisibleRun rows = VisibleRunOf(rect->top, destHeight, clipped ? clip.top : 0,
                                         clipped ? clip.bottom : kScreenHeight - 1, kScreenHeight);
    for (int32_t dx = columns.first; dx < columns.end; ++dx) {
        // Each block ends where the next begins: with sx 2.5, column 0 reads source columns 0-1
        // and column 1 reads 2-4. When enlarging with 0.5, columns 0 and 1 both read source column
        // 0.
        const int32_t sx0 = int32_t(float(dx) * sx);
        int32_t sx1 = sx0 + 1;
        if (sx > 1.0f)
            sx1 = std::min(imageWidth, int32_t(float(dx + 1) * sx));
        for (int32_t dy = rows.first; dy < rows.end; ++dy) {
            const int32_t sy0 = int32_t(float(dy) * sy);
            int32_t sy1 = sy0 + 1;
            if (sy > 1.0f)
                sy1 = std::min(imageHeight, int32_t(float(dy + 1) * sy));
            // Stands for nothing to draw; a 16-bit colour cannot be negative.
            int32_t colour = -1;
            if (sx1 - sx0 > 1 || sy1 - sy0 > 1) {
                // Reduced here: the block's average, the fill colour standing
                // in for transparent pixels; all transparent draws nothing.
                int32_t red = 0, green = 0, blue = 0, count = 0;
                bool anyOpaque = false;
                for (int32_t ix = sx0; ix < sx1; ++ix) {
                    for (int32_t iy = sy0; iy < sy1; ++iy) {
                        int32_t c;
                        if (image->IsOpaqueAt(ix, iy)) {
                            c = image->GetPixel(ix, iy);
                            anyOpaque = true;
                        } else {
                            c = fillColour;
                        }
                        // The 5, 6 and 5 bit parts are widened to the 8-bit scale that MakeRgb565
                        // takes, and are summed apart so that they cannot run into each other.
                        red += ((c >> 11) & 0x1F) << 3;
                        green += ((c >> 5) & 0x3F) << 2;
                        blue += (c & 0x1F) << 3;
                        ++count;
                    }
                }
                if (anyOpaque && count > 0)
                    colour = MakeRgb565(red / count, green / count, blue / count);
            } else if (image->IsOpaqueAt(sx0, sy0)) {
                // One source pixel per target pixel, so the colour is copied and transparent
                // pixels leave the screen as it is.
                colour = image->GetPixel(sx0, sy0);
            }
            if (colour != -1)
                ::PutPixel(rect->left + dx, rect->top + dy, colour);
        }
    }
    return 1;
}
