// The popup choice screen: one forced question drawn as a grid of choices
// over an area of the calling screen, with qualifiers, Erase and Ok.
#include "catalogue/PopupTable.h"

#include "base/Text.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/Draw.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The size of the caller's answer arrays; the copies to and from them move all ten places, however
// many answers the popup wants.
constexpr int32_t kPlaces = 10;

int32_t Scaled(float s, double v) {
    return static_cast<int32_t>(v * s);
}

} // namespace

// Returns 1 with the answers in answersOut, or 0 with answersOut untouched when the popup has no
// choices, the screen copy cannot be allocated or one of the extra buttons is clicked. Each pass
// of the loop draws the whole screen from places, pendingQualifier and page, waits for input and
// changes only those, so the next pass shows the effect.
int32_t CPopupTable::ShowChoiceScreen(const int32_t rect[4], int32_t popup, int16_t answersOut[10],
                                      CPanel* const* extra, int32_t extraCount, CPanel* parent,
                                      float s, const int16_t* initial) {
    const int32_t p = MapIndex(popup, 0, 0);
    const int32_t wanted = GetAnswerCount(p);
    bool anyChoice = false;
    bool secondPage = false;
    // The 30 choices form three columns of ten, and the lower five of each column belong to the
    // second page: choice 7 is on the first page, choice 17 on the second.
    for (int32_t k = 0; k < 30; ++k) {
        if (!ChoiceExists(p, k))
            continue;
        anyChoice = true;
        if ((k % 10) >= 5)
            secondPage = true;
    }
    if (!anyChoice) {
        ShowMessageRes(kResPopupEmpty, -1);
        return 0;
    }
    const int32_t bufferSize = GetBackBufferSize();
    std::unique_ptr<uint8_t[]> saved(new (std::nothrow) uint8_t[static_cast<size_t>(bufferSize)]);
    if (!saved)
        return 0;
    SaveScreen(saved.get());

    int16_t places[kPlaces] = {};
    // Answers handed in with the first place filled switch automatic closing off. Otherwise a
    // complete set would end the loop on its first pass, before the user could change it.
    bool autoClose = true;
    if (initial != nullptr) {
        std::memcpy(places, initial, sizeof places);
        autoClose = initial[0] == 0;
    }
    // The chosen qualifier's index + 1, so that 0 can mean none.
    int32_t pendingQualifier = 0;
    int32_t page = 0;
    const int32_t left = rect[0];
    const int32_t top = rect[1];
    const double w = rect[2] - rect[0];
    const double h = rect[3] - rect[1];
    const double columnWidth = w / 3.0;
    // The top 72 units hold the title, Erase, Ok and the answers; below lie five rows of choices
    // and a sixth for the page button. With s = 1 and h = 372 a row is 50 high and row 5 runs from
    // 322 to 372.
    const double rowHeight = (h - 72.0 * s) / 6.0;
    auto rowY = [&](int32_t r) {
        return static_cast<int32_t>(static_cast<int32_t>(r * rowHeight) + 72.0 * s);
    };
    int32_t result = -1;
    while (result < 0) {
        // The frame is a face of its own colour that takes no touch.
        CButton frame(left, top, rect[2], rect[3], GetUiColor(kUiPopupFrame), "", 0, parent, 0);
        frame.SetVisible(0);
        frame.SetNoRestore(1);
        frame.SetUseInnerCoords(0);
        frame.Draw();
        CButton erase(0, Scaled(s, 42), Scaled(s, 55), Scaled(s, 72), GetUiColor(kUiPopupEraseFill),
                      kResErase, GetUiColor(kUiPopupEraseInk), &frame, 0);
        CButton ok(Scaled(s, 55), Scaled(s, 42), Scaled(s, 100), Scaled(s, 72),
                   GetUiColor(kUiPopupOkFill), kResOk, GetUiColor(kUiPopupOkInk), &frame, 0);
        erase.SetFontSize(3);
        ok.SetFontSize(3);
        erase.Draw();
        ok.Draw();
        frame.DrawText(Scaled(s, 3), Scaled(s, 15), 3, GetUiColor(kUiPopupText), GetNameAt(p), -1,
                       0, 0);

        int32_t filled = 0;
        int32_t lastFilled = -1;
        for (int32_t i = 0; i < kPlaces; ++i)
            if (places[i] != 0) {
                ++filled;
                lastFilled = i;
            }
        // Tested before the wait, so the click that fills the last wanted place closes the screen
        // on the following pass without another touch.
        if (g_settings.IsOption166() && autoClose && filled >= wanted) {
            std::memcpy(answersOut, places, sizeof places);
            result = 1;
            break;
        }

        // The answers given so far, the last seven at most.
        const int32_t first = lastFilled - 6 > 0 ? lastFilled - 6 : 0;
        int32_t n = 0;
        // With places 0 to 8 filled, first is 2 and places 2 to 8 are listed; an empty place takes
        // up no line.
        for (int32_t i = first; i < kPlaces && n < 7; ++i) {
            if (places[i] == 0)
                continue;
            const int32_t qualifier = GetQualifierOfCode(places[i]);
            const int32_t choice = GetChoiceOfCode(places[i]) - 1;
            char text[64];
            char line[32];
            if (qualifier != 0)
                std::snprintf(text, sizeof text, "%-.15s %-.15s", GetQualifierText(p, qualifier),
                              GetChoiceText(p, choice));
            else
                std::snprintf(text, sizeof text, "%-.15s", GetChoiceText(p, choice));
            // A qualifier and its choice can reach 31 characters together; the line is padded or
            // cut to exactly 19.
            std::snprintf(line, sizeof line, "%-19.19s", text);
            frame.DrawText(Scaled(s, 105), Scaled(s, 6 + 9 * n), 3, GetUiColor(kUiPopupText), line,
                           -1, 0, 0);
            ++n;
        }

        std::unique_ptr<CButton> pageButton;
        if (secondPage) {
            pageButton = std::make_unique<CButton>(0, rowY(5), static_cast<int32_t>(w),
                                                   static_cast<int32_t>(h), GetPaletteColor(0),
                                                   kResOtherPage, GetPaletteColor(15), &frame, 0);
            pageButton->SetFontSize(3);
            pageButton->Draw();
        }
        std::vector<std::unique_ptr<CButton>> choices;
        std::vector<int32_t> choiceOf;
        for (int32_t c = 0; c < 3; ++c)
            for (int32_t r = 0; r < 5; ++r) {
                // Column 1, row 2 of the second page is choice 10 + 2 + 5 = 17. Undefined choices
                // leave a gap in the grid, so choiceOf keeps the choice number behind each button
                // made.
                const int32_t k = c * 10 + r + 5 * page;
                if (!ChoiceExists(p, k))
                    continue;
                const bool qualifier = IsQualifier(p, k);
                int32_t fill = GetUiColor(kUiPopupChoiceFill);
                int32_t text = GetUiColor(kUiPopupChoiceInk);
                if (qualifier && pendingQualifier == k + 1) {
                    fill = GetUiColor(kUiPopupPendingQualifierFill);
                    text = GetUiColor(kUiPopupPendingQualifierInk);
                } else if (qualifier) {
                    fill = GetUiColor(kUiPopupQualifierFill);
                    text = GetUiColor(kUiPopupQualifierInk);
                }
                choices.push_back(std::make_unique<CButton>(
                    static_cast<int32_t>(c * columnWidth), rowY(r),
                    static_cast<int32_t>((c + 1) * columnWidth), rowY(r + 1), fill,
                    GetChoiceText(p, k), text, &frame, 0));
                choices.back()->SetFontSize(3);
                choices.back()->Draw();
                choiceOf.push_back(k);
            }
        WaitForInput(1, 0);

        for (size_t i = 0; i < choices.size(); ++i) {
            if (choices[i]->IsClicked() == 0)
                continue;
            const int32_t k = choiceOf[i];
            if (IsQualifier(p, k)) {
                // A second press on the pending qualifier cancels it; pressing another one
                // replaces it.
                pendingQualifier = pendingQualifier == k + 1 ? 0 : k + 1;
            } else {
                // The low byte holds the choice + 1 and the byte above it the qualifier's ordinal:
                // choice 4 with the qualifier of ordinal 2 gives 5 + 512 = 517. The + 1 keeps a
                // code from being 0, which marks an empty place.
                int32_t code = k + 1;
                if (pendingQualifier != 0)
                    code += GetQualifierOrdinal(p, pendingQualifier - 1) * 256;
                // The answer takes the first empty place; once the wanted places are full, the
                // click adds nothing.
                for (int32_t place = 0; place < wanted && place < kPlaces; ++place)
                    if (places[place] == 0) {
                        places[place] = static_cast<int16_t>(code);
                        break;
                    }
                // A qualifier serves one choice only and is dropped even if that choice found no
                // place.
                pendingQualifier = 0;
            }
            break;
        }
        // The caller's own buttons end the screen with 0, and the result tests below then skip
        // Erase, Ok and the page button.
        for (int32_t e = 0; e < extraCount && result < 0; ++e)
            if (extra[e] != nullptr && extra[e]->IsClicked() != 0)
                result = 0;
        if (result < 0 && erase.IsClicked() != 0) {
            // Erase takes back the last filled place, one per click, and leaves a pending
            // qualifier as it is.
            for (int32_t i = kPlaces - 1; i >= 0; --i)
                if (places[i] != 0) {
                    places[i] = 0;
                    break;
                }
        }
        // Ok accepts fewer answers than wanted; the places left empty go out as 0.
        if (result < 0 && ok.IsClicked() != 0) {
            std::memcpy(answersOut, places, sizeof places);
            result = 1;
        }
        if (result < 0 && pageButton && pageButton->IsClicked() != 0)
            page = page == 0 ? 1 : 0;
        // The touch is reset only after every button of this pass has been asked about it.
        ResetTouch();
    }
    RestoreScreen(saved.get());
    return result;
}
