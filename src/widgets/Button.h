#pragma once
// The labelled, touchable widget: a panel with a raised gradient face, an
// optional image and a label of at most two lines, which flashes when pressed.
#include <cstdint>

#include "widgets/Panel.h"

class CButton : public CPanel {
public:
    static constexpr int32_t kLabelSize = 199; // 198 characters and the terminator
    static constexpr int32_t kDefaultFontSize = 5;

    // Image placements.
    static constexpr int32_t kImageFill = 0; // the image fills the button, no label
    static constexpr int32_t kImageLeft = 1;
    static constexpr int32_t kImageTop = 2;
    static constexpr int32_t kImageCheck = 99; // check-box image before a left-aligned label

    CButton(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fillColour, const char* text,
            int32_t textColour, CPanel* parent, int32_t roundCorners);
    // The label is the user-language part of resource string textResId.
    CButton(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fillColour, uint32_t textResId,
            int32_t textColour, CPanel* parent, int32_t roundCorners);
    ~CButton() override = default;

    int32_t ShowPressed() override;
    int32_t GetColour() override { return fillColour; }
    int32_t Draw() override;

    int32_t SetLabel(const char* text);
    // Clears the whole label buffer, for a label that showed a secret.
    void WipeLabel();
    int32_t SetTextAlign(int32_t align);
    int32_t SetFontSize(int32_t size);
    // Lowers the font size, down to smallest at most (and never below 0),
    // until every line of the label, placed as Draw places it, shows all its
    // pixels inside the label area; a label that fits keeps its size.
    // Returns the size kept. Draw itself draws a label that does not fit at
    // the largest size down to kSmallestDrawnSize that fits, without
    // changing the size set here.
    int32_t FitFontSize(int32_t smallest);
    static constexpr int32_t kSmallestDrawnSize = 2;
    // The size a label that does not fit at kSmallestDrawnSize is drawn at
    // when it fits there.
    static constexpr int32_t kSmallestWholeSize = 1;
    // A label of three lines or more (its own line breaks) is drawn with
    // this many lines at most, spread over the label area.
    static constexpr int32_t kMaxLabelLines = 4;
    int32_t SetImage(CImage* image, int32_t mode);
    int32_t SetCheckImage(int32_t ticked);
    int32_t SetFillColour(int32_t colour) {
        fillColour = colour;
        return 1;
    }
    int32_t SetTextColour(int32_t colour) {
        textColour = colour;
        return 1;
    }

    const char* GetLabel() const { return label; }
    int32_t GetTextColour() const { return textColour; }
    int32_t GetFontSize() const { return fontSize; }
    int32_t GetTextAlign() const { return textAlign; }
    int32_t GetImageMode() const { return imageMode; }
    CImage* GetImage() const { return image; }

private:
    void Init(const char* text, int32_t textColour_);
    void DrawFace();
    void DrawLabel(int32_t iw, int32_t ih);
    // The index of the character the label is split at in a label area iw
    // wide at font size, or -1 when it stays on one line.
    int32_t FindLabelSplit(int32_t iw, int32_t size) const;
    // The two lines of a label split at index split.
    void SplitLabel(int32_t split, char (&first)[kLabelSize], char (&second)[100]) const;
    // The lines of a label that holds two line breaks or more, one per
    // line, the last holding what is left; the number of lines, or 0 when
    // the label has fewer breaks (it is then drawn on one or two lines).
    int32_t SplitLabelLines(char (&lines)[kMaxLabelLines][kLabelSize]) const;
    // The width Draw leaves to the label once the image has taken its part,
    // or -1 when the image fills the button and no label is drawn; and the
    // height it leaves.
    int32_t LabelAreaWidth() const;
    int32_t LabelAreaHeight() const;
    bool LabelFits(int32_t iw, int32_t ih, int32_t size) const;
    // The size Draw uses: the font size, or the largest smaller one down to
    // kSmallestDrawnSize at which the label fits; the font size when none does.
    int32_t DrawnSize(int32_t iw, int32_t ih) const;

    int32_t fontSize = kDefaultFontSize;
    int32_t imageMode = kImageFill;
    CImage* image = nullptr;
    int32_t textAlign = 0;
    int32_t textColour = 0;
    // Held in the button itself, so that building a button allocates nothing
    // beyond the button.
    char label[kLabelSize] = {};
};
