// The division edit screen: a division's name, big division, forced
// divisions, split percentages, its byte for each discount and three
// options, edited on a copy that Save puts into the table and sends to the
// server.
#include "catalogue/DivisionTable.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/DiscountTable.h"
#include "data/SmallTables.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputWait.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kShowCurrent = 1;
// Two columns of 15 rows give 30 places, enough for the 29 discounts. A larger table would run
// past the second column.
constexpr int32_t kDiscountsPerColumn = 15;

const char* Res(uint32_t id) {
    return GetResText(id);
}

// A percentage keypad titled "<name>=>" whose extra button shows the current
// value; the typed number clamped to 0..100 when accepted with Enter.
bool AskPercent(const char* name, int32_t current, int8_t* out) {
    char title[99];
    std::snprintf(title, sizeof title, "%s=>", name);
    CKeypadBox pad(title, "");
    char shown[32];
    std::snprintf(shown, sizeof shown, "%ld %%", static_cast<long>(current));
    pad.AddButton(shown, kShowCurrent, 0, -1);
    pad.SetNumericMode(3);
    // Any other way out leaves *out untouched, so the caller keeps its old value. Enter on empty
    // text gives 0, because strtol returns 0 when it finds no digits. The clamp comes before the
    // narrowing to int8, so 250 becomes 100 and does not wrap.
    if (pad.Run() != kDialogAccepted)
        return false;
    *out = static_cast<int8_t>(
        ClampInt(0, static_cast<int32_t>(std::strtol(pad.GetText(), nullptr, 10)), 100));
    return true;
}

// The button is held by pointer so that its address stays the same when the vector of touches
// grows; add hands that address back to its callers.
struct Touch {
    std::unique_ptr<CButton> button;
    std::function<int32_t()> run; // 1 ends the screen
};

} // namespace

// Each pass of the loop builds the window and its buttons anew from the copy and the current tab,
// waits for input and runs at most one action. An action therefore just changes the copy or the
// tab, and the next pass shows the result. Returns 0 for a division out of range and 1 after Save
// or Exit, so the caller cannot tell these two apart.
int32_t CDivisionTable::EditScreen(int32_t division) {
    if (InRange(0, division, kCount - 1) == 0)
        return 0;
    // The edits go to this copy, which outlives the passes of the loop. The table's record is
    // untouched until Save, and Exit simply drops the copy.
    DivisionRecord copy = Record(division);
    int32_t tab = 0;
    for (;;) {
        CScreenWindow window(0, 1, 0, 0);
        window.DrawTextCentredRes(120, 10, 5, GetUiColor(kUiItemEditorText), kResItemDivision, -1,
                                  0);
        // Declared after the window so that the buttons, which were given its address, are
        // destroyed before it at the end of each pass.
        std::vector<Touch> touches;
        // The order of the calls is also the order in which the buttons are drawn and tested for a
        // click. The returned pointer is good for the current pass only.
        auto add = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fillId,
                       int32_t inkId, const char* label, std::function<int32_t()> run) {
            Touch t;
            t.button = std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(fillId), label,
                                                 GetUiColor(inkId), &window, 0);
            t.run = std::move(run);
            touches.push_back(std::move(t));
            return touches.back().button.get();
        };
        auto field = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, const char* label,
                         const char* value, std::function<int32_t()> run) {
            char text[160];
            std::snprintf(text, sizeof text, "%s:\r%s", label, value);
            add(x1, y1, x2, y2, 384, 385, text, std::move(run))->SetTextAlign(1);
        };
        CPanel background(3, 31, 236, 288, GetUiColor(kUiDivisionEditorBackground), &window, 0, 0);

        if (tab == 0) {
            char name[DivisionRecord::kNameSize];
            copy.CopyText(DivisionRecord::kName, DivisionRecord::kNameSize - 1, name, sizeof name);
            // The action runs after this block has ended, so it may use the copy, which still
            // exists, but not the name buffer above.
            field(3, 31, 119, 60, Res(kResDescription), name, [&] {
                char title[99];
                std::snprintf(title, sizeof title, "%s=>", Res(kResDescription));
                CTextEntryBox box(title);
                box.SetMaxLength(24);
                if (box.Run() == kDialogAccepted) {
                    char cut[DivisionRecord::kNameSize];
                    // The precision cuts the text to 24 bytes again, whatever the entry box
                    // returns.
                    std::snprintf(cut, sizeof cut, "%.24s", box.GetText());
                    copy.SetNameText(cut);
                }
                return 0;
            });
            field(3, 60, 119, 88, Res(kResBigDivision),
                  g_majorDivisions.GetNameAt(copy.GetBigDivision()), [&] {
                      // A result of -1 leaves the big division as it was.
                      const int32_t choice = g_majorDivisions.PickFromList(kResYourChoice, 0, 0, 0);
                      if (choice != -1)
                          copy.SetBigDivision(static_cast<int8_t>(choice));
                      return 0;
                  });
            // Ten rows share 257 pixels, 25.7 each. Each edge is computed from the row number and
            // then truncated, so the fractions do not add up to a drift: rows 0, 1 and 2 start at
            // 31, 56 and 82.
            const float h = (288.0f - 31.0f) / 10.0f;
            // Counts the rows drawn, while s stays the slot in the record. Unused slots thus leave
            // no gap on the screen, and the percentage still goes to the right slot.
            int32_t shown = 0;
            for (int32_t s = 0; s < DivisionRecord::kSplitSlots; ++s) {
                if (!g_splitNames.IsUsed(s))
                    continue;
                char head[16];
                // Six characters and the colon fill the seven-character column of the label, which
                // keeps the percentages aligned.
                std::snprintf(head, sizeof head, "%.6s:", g_splitNames.GetNameAt(s));
                char label[64];
                std::snprintf(label, sizeof label, "%-7s %3ld%%", head,
                              static_cast<long>(copy.GetSplit(s)));
                // The bottom edge starts from 32, so each row overlaps the next by one pixel: row
                // 0 ends at 57 and row 1 starts at 56. The action takes s by value because the
                // loop variable is gone when it runs.
                add(119, 31 + static_cast<int32_t>(static_cast<float>(shown) * h), 236,
                    32 + static_cast<int32_t>(static_cast<float>(shown + 1) * h), 384, 385, label,
                    [&, s] {
                        int8_t percent = 0;
                        if (AskPercent(g_splitNames.GetNameAt(s), copy.GetSplit(s), &percent))
                            copy.SetSplit(s, percent);
                        return 0;
                    })
                    ->SetTextAlign(1);
                ++shown;
            }
            for (int32_t k = 0; k < 2; ++k) {
                // Stored as index + 1 with 0 for none, so 5 shows the name of division 4.
                const int32_t forced = copy.GetForced(k);
                const int32_t y1 = 88 + static_cast<int32_t>(static_cast<float>(k) * 28.5f);
                const int32_t y2 = 88 + static_cast<int32_t>(static_cast<float>(k + 1) * 28.5f);
                field(3, y1, 119, y2, Res(kResForcedDivision),
                      forced == 0 ? Res(kResNone) : GetNameAt(forced - 1), [&, k] {
                          const int32_t choice = PickFromList(kResYourChoice, 0, 0, 0);
                          // A choice outside the table, such as -1, stores 0 and so clears the
                          // forced division, unlike the big division above, which is kept.
                          copy.SetForced(k, static_cast<uint8_t>(InRange(0, choice, kCount - 1) != 0
                                                                     ? choice + 1
                                                                     : 0));
                          return 0;
                      });
            }
        } else if (tab == 1) {
            const float h = (288.0f - 31.0f) / static_cast<float>(kDiscountsPerColumn);
            int32_t listed = 0;
            for (int32_t d = 0; d < CDiscountTable::kCount; ++d) {
                if (!g_discountTable.IsUsed(d))
                    continue;
                // These are the types for which ComputeBillDiscount reads the division byte as a
                // percentage. The two places must agree, or the screen would edit a byte in a
                // sense the computation does not use.
                const bool percent = g_discountTable.IsTypeOne(d) ||
                                     g_discountTable.IsTypeFive(d) ||
                                     g_discountTable.IsTypeThreeOpen(d);
                const bool yesNo = g_discountTable.UsesDivisionFilter(d);
                // The remaining types, such as a fixed type 0, take no division byte into account
                // in ComputeBillDiscount, so they get no button.
                if (!percent && !yesNo)
                    continue;
                // For a yes/no discount the byte works as an exclusion: 0 is shown as yes and
                // anything else as no.
                const int32_t value = copy.GetDiscountByte(d);
                char valueText[32];
                if (percent)
                    std::snprintf(valueText, sizeof valueText, "%ld%%", static_cast<long>(value));
                else
                    std::snprintf(valueText, sizeof valueText, "%s",
                                  Res(value == 0 ? kResYes : kResNo));
                char label[64];
                std::snprintf(label, sizeof label, "%-9.9s %s", g_discountTable.GetNameAt(d),
                              valueText);
                // Entry 14 is the last row of the left column, and entry 15 starts the right one
                // at row 0.
                const int32_t k = listed % kDiscountsPerColumn;
                const int32_t x1 = listed < kDiscountsPerColumn ? 3 : 119;
                const int32_t x2 = listed < kDiscountsPerColumn ? 119 : 236;
                add(x1, 31 + static_cast<int32_t>(static_cast<float>(k) * h), x2,
                    31 + static_cast<int32_t>(static_cast<float>(k + 1) * h), 384, 385, label,
                    [&, d, percent] {
                        if (percent) {
                            int8_t typed = 0;
                            if (AskPercent(g_discountTable.GetNameAt(d), copy.GetDiscountByte(d),
                                           &typed))
                                copy.SetDiscountByte(d, typed);
                        } else {
                            // Any byte other than 0 goes back to 0, so a leftover 30 shows as no
                            // and one press turns it into yes.
                            copy.SetDiscountByte(d, copy.GetDiscountByte(d) == 0 ? 1 : 0);
                        }
                        return 0;
                    })
                    ->SetTextAlign(1);
                ++listed;
            }
        } else {
            add(3, 31, 119, 60, 41, 42, Res(kResAvailable), [&] {
                copy.SetAvailable(copy.GetAvailable() == 0 ? 1 : 0);
                return 0;
            })->SetCheckImage(copy.GetAvailable() != 0 ? 1 : 0);
            add(3, 60, 119, 88, 41, 42, Res(kResMandatoryMember), [&] {
                copy.SetMandatoryMember(copy.GetMandatoryMember() == 0 ? 1 : 0);
                return 0;
            })->SetCheckImage(copy.GetMandatoryMember() != 0 ? 1 : 0);
            add(3, 88, 119, 117, 41, 42, Res(kResObligatoryDivision), [&] {
                // The exclusive or flips this one bit and keeps the other flags of the byte.
                copy.SetFlags(
                    static_cast<uint8_t>(copy.GetFlags() ^ DivisionRecord::kFlagObligatory));
                return 0;
            })->SetCheckImage((copy.GetFlags() & DivisionRecord::kFlagObligatory) != 0 ? 1 : 0);
        }

        const uint32_t tabs[] = {kResConfig, kResDiscounts884, kResOptions};
        // One more edge than there are tabs, since tab t spans edges t to t + 1.
        const int32_t tabEdges[] = {3, 80, 159, 236};
        for (int32_t t = 0; t < 3; ++t)
            add(tabEdges[t], 3, tabEdges[t + 1], 31, t == tab ? 386 : 384, t == tab ? 387 : 385,
                Res(tabs[t]), [&tab, t] {
                    // Edits made on the other tabs survive the change, because the copy is
                    // declared outside the loop.
                    tab = t;
                    return 0;
                });
        add(80, 288, 159, 316, 388, 389, Res(kResSave), [&] {
            CMessageBox confirm(0, static_cast<int32_t>(kResDoYouAcceptThisTransaction));
            // Without a yes the screen stays open with the edits still in the copy.
            if (confirm.Run() != 1)
                return 0;
            Record(division) = copy;
            // When the request cannot be opened the link has said why; the
            // table keeps the new record until the next menu download.
            if (g_serverLink != nullptr &&
                g_serverLink->OpenRequest("PUTDIVISION", 0, static_cast<int16_t>(division)) != 0) {
                // The block goes out only inside a request that was opened, and the request is
                // then closed. The screen ends with 1 whether or not it was sent.
                g_serverLink->SendBlock(copy.Bytes(), DivisionRecord::kSize);
                g_serverLink->CloseRequest();
            }
            return 1;
        });
        add(159, 288, 236, 316, 36, 37, Res(kResExit), [] { return 1; });

        // Drawn before the buttons, which lie on top of it.
        background.Draw();
        background.SetVisible(0);
        for (Touch& t : touches)
            t.button->Draw();
        WaitForInput(1, 0);
        // The first clicked button in the order of creation is the one that acts. The break then
        // leads to a rebuild, as the labels of this pass may be out of date; a touch that hits no
        // button also just rebuilds the screen.
        for (Touch& t : touches) {
            if (t.button->IsClicked()) {
                if (t.run() == 1)
                    return 1;
                break;
            }
        }
    }
}
