#pragma once
// The base of every widget: a rectangle of the screen that draws itself into
// the back buffer, may sit inside a parent panel, lists the panels built
// inside it and reports a touch. Bounds are inclusive: a panel at x, y with
// width w and height h covers x..x+w and y..y+h.
#include <cstdint>
#include <memory>

#include "display/Draw.h"

class CImage;

class CPanel {
public:
    static constexpr int32_t kMaxChildren = 400;

    // Corners relative to the parent's outer top left (screen coordinates
    // without a parent). With a parent the panel registers itself as its child.
    CPanel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fillColour, CPanel* parent,
           int32_t roundCorners, int32_t shaded);
    virtual ~CPanel();
    CPanel(const CPanel&) = delete;
    CPanel& operator=(const CPanel&) = delete;

    virtual int32_t ShowPressed();
    virtual int32_t IsClicked();
    // The colour that a child built inside this panel takes as its backColour.
    virtual int32_t GetColour();
    virtual int32_t DrawBackground();
    virtual int32_t Draw();

    // Tree.
    int32_t SetBounds(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    int32_t AddChild(CPanel* child);
    int32_t RemoveChild(CPanel* child);
    void MarkUndrawn();

    // State.
    int32_t SetActive();
    int32_t IsActive() const { return armed; }
    int32_t SetVisible(int32_t greyed);
    int32_t SetPainted(int32_t on);
    int32_t SetNoRestore(int32_t on);
    int32_t SetBackColour(int32_t colour);
    int32_t PressByKey(int32_t noFeedback);
    void Dim(int32_t recurse);

    // Geometry, in the coordinates that useInnerCoords selects.
    int32_t GetWidth(int32_t outer) const;
    int32_t GetHeight(int32_t outer) const;
    int32_t GetHalfWidth() const;
    int32_t GetHalfHeight() const;
    int32_t* GetInnerOffset(int32_t* out) const;

    // Drawing in the panel's coordinates: from (innerX, innerY) while
    // useInnerCoords is set, else from (x, y).
    int32_t DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                     int32_t thickness);
    int32_t PutPixel(int32_t x, int32_t y, int32_t colour);
    int32_t FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                     int32_t pattern);
    int32_t DrawEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                        int32_t filled, int32_t pattern);
    int32_t DrawDiamond(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
    int32_t DrawCross(int32_t colour);
    int32_t SetClip(int32_t on);
    int32_t DrawText(int32_t x, int32_t y, int32_t size, int32_t colour, const char* text,
                     int32_t background, int32_t noClip, int32_t vertical);
    int32_t DrawTextVertical(int32_t x, int32_t y, int32_t size, int32_t colour, const char* text,
                             int32_t background, int32_t noClip);
    int32_t DrawTextRight(int32_t x, int32_t y, int32_t size, int32_t colour, const char* text,
                          int32_t background, int32_t noClip, int32_t vertical);
    int32_t DrawTextCentred(int32_t x, int32_t y, int32_t size, int32_t colour, const char* text,
                            int32_t background, int32_t noClip);
    int32_t DrawTextRes(int32_t x, int32_t y, int32_t size, int32_t colour, uint32_t resId,
                        int32_t background, int32_t noClip);
    int32_t DrawTextCentredRes(int32_t x, int32_t y, int32_t size, int32_t colour, uint32_t resId,
                               int32_t background, int32_t noClip);
    // Images: rect null = the inner area less 20 per cent; otherwise rect is
    // relative to the inner area (relativeToInner) or to the panel.
    int32_t DrawImage(const Rect* rect, CImage* image, int32_t relativeToInner);
    int32_t DrawImageAt(int32_t x, int32_t y, CImage* image);
    // rect in screen coordinates, right and bottom exclusive; changed in place.
    int32_t BlitImage(Rect* rect, CImage* image);

    // Read access for screens and tests.
    int32_t GetX() const { return x; }
    int32_t GetY() const { return y; }
    int32_t GetInnerX() const { return innerX; }
    int32_t GetInnerY() const { return innerY; }
    int32_t GetInnerWidth() const { return innerWidth; }
    int32_t GetInnerHeight() const { return innerHeight; }
    int32_t GetBackColour() const { return backColour; }
    int32_t GetFillColour() const { return fillColour; }
    int32_t IsPainted() const { return painted; }
    int32_t IsShaded() const { return shaded; }
    int32_t IsDimmed() const { return dimmed; }
    int32_t GetRoundCorners() const { return roundCorners; }
    int32_t GetDefaultFontSize() const { return defaultFontSize; }
    void SetDefaultFontSize(int32_t size) { defaultFontSize = size; }
    int32_t GetNoRestore() const { return noRestore; }
    int32_t IsDrawnOnce() const { return drawnOnce; }
    int32_t IsNotDrawn() const { return notDrawn; }
    CPanel* GetParent() const { return parent; }
    int32_t GetChildCount() const { return childCount; }
    int32_t GetUseInnerCoords() const { return useInnerCoords; }
    void SetUseInnerCoords(int32_t on) { useInnerCoords = on; }

protected:
    int32_t OriginX() const { return useInnerCoords ? innerX : x; }
    int32_t OriginY() const { return useInnerCoords ? innerY : y; }
    void SetGeometry(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void ComputeInnerArea();
    // AddChild for a child that is being constructed.
    void AppendNewChild(CPanel* child);
    // The outline and the rounded corners Draw paints first.
    void DrawOutline();
    void EraseFromScreen();
    // The two-pixel edge inside the outline, in outer coordinates: the top
    // and left in the light pair, the bottom and right in the dark pair.
    void DrawBevel(int32_t lightOuter, int32_t lightInner, int32_t darkOuter, int32_t darkInner);
    // DrawLine of one pixel for the frames' rows and columns, drawn as spans.
    void DrawStraightLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
    friend class CPanelCanvas;

    int32_t drawnOnce = 0;
    int32_t defaultFontSize = 0;
    int32_t dimmed = 0;
    int32_t noFeedbackOnce = 0;
    int32_t notDrawn = 1;
    int32_t noRestore = 0;
    CPanel* parent = nullptr;
    int32_t childCount = 0;
    std::unique_ptr<CPanel*[]> children; // kMaxChildren entries, from the first AddChild
    int32_t painted = 1;
    int32_t armed = 0;
    int32_t useInnerCoords = 1;
    int32_t innerHeight = 0;
    int32_t innerWidth = 0;
    int32_t innerY = 0;
    int32_t innerX = 0;
    int32_t backColour = 0;
    int32_t shaded = 0;
    int32_t roundCorners = 0;
    int32_t fillColour = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t y = 0;
    int32_t x = 0;
};
