/*
 * Skips repainting buttons whose picture is already known. Paint walks the places in painting
 * order, comparing a button's look and the pixels now beneath it with what its place holds. A
 * match copies the finished pixels back; anything else draws the button and overwrites the place.
 * BeginPass must come before each pass, or the buttons would be compared with later places.
 */
#include "widgets/PaintedButtons.h"

#include <cstring>

#include "widgets/Button.h"
#include "widgets/PanelPaint.h"

namespace {

// Everything a button's picture is drawn from but its background.
std::string LookOf(const CButton& b, int32_t crossColour) {
    const int32_t values[] = {b.GetX(),
                              b.GetY(),
                              b.GetWidth(1),
                              b.GetHeight(1),
                              b.GetFillColour(),
                              b.GetBackColour(),
                              b.GetTextColour(),
                              b.GetFontSize(),
                              b.GetImageMode(),
                              b.GetTextAlign(),
                              b.IsPainted(),
                              b.IsShaded(),
                              b.GetRoundCorners(),
                              b.IsDimmed(),
                              crossColour};
    // The image counts by its address. The numbers and the pointer have a fixed size, so the
    // label, last, cannot be mistaken for part of them.
    const CImage* image = b.GetImage();
    std::string look(reinterpret_cast<const char*>(values), sizeof values);
    look.append(reinterpret_cast<const char*>(&image), sizeof image);
    look.append(b.GetLabel());
    return look;
}

} // namespace

void CPaintedButtons::Forget() {
    places.clear();
    next = 0;
}

void CPaintedButtons::Paint(CButton& button, int32_t crossColour) {
    const std::string look = LookOf(button, crossColour);
    const Rect area =
        OutlineArea(button.GetX(), button.GetY(), button.GetWidth(1), button.GetHeight(1));
    if (next < places.size()) {
        Place& kept = places[next];
        if (kept.look == look && IsAreaAsSaved(kept.area, kept.under.data())) {
            RestoreArea(kept.area, kept.over.data());
            // The pixels restore the cross but not the button's state, so it is disarmed here too.
            if (crossColour != -1)
                button.SetVisible(0);
            ++next;
            return;
        }
    } else {
        places.emplace_back();
    }
    // Taken only after emplace_back, which may move the places in memory.
    Place& place = places[next++];
    place.look = look;
    place.area = area;
    place.under.resize(static_cast<size_t>(AreaPixels(area)));
    place.over.resize(place.under.size());
    // The background has to be saved before Draw covers it.
    SaveArea(area, place.under.data());
    button.Draw();
    if (crossColour != -1) {
        button.DrawCross(crossColour);
        button.SetVisible(0);
    }
    // Saved after the cross, so that a restore brings both back.
    SaveArea(area, place.over.data());
}
