#pragma once
// Buttons that a screen paints in the same order pass after pass. A button
// whose look, and whose background, are those of the button painted in its
// place in the pass before gets that button's pixels back instead of being
// painted again: the picture is the same, at the cost of a compare and a
// copy of its area instead of its gradient face and label.
#include <cstdint>
#include <string>
#include <vector>

#include "display/Draw.h"

class CButton;

class CPaintedButtons {
public:
    // A new pass: the next button painted takes the first place again.
    void BeginPass() { next = 0; }
    // No button is kept: each is painted again.
    void Forget();
    // Paints the button, and its cross when crossColour is not -1 (the
    // button is then disabled), or puts back the pixels it had.
    void Paint(CButton& button, int32_t crossColour = -1);

private:
    struct Place {
        std::string look;
        Rect area{0, 0, -1, -1};
        std::vector<uint16_t> under;
        std::vector<uint16_t> over;
    };
    std::vector<Place> places;
    size_t next = 0;
};
