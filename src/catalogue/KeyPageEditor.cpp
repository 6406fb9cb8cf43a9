// The key page editor: a page's name, size, invoice flag and obligatory
// count, and its keys drawn as the order screen draws them, each opening the
// key editor. Changes are made in place; Save sends the page to the server,
// Exit puts back the page as it was when the editor opened.
#include "catalogue/KeyPageSet.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Ties a drawn button to its cell, so that a click found later can be handed to the key editor as
// column and row.
struct KeyButton {
    std::unique_ptr<CButton> button;
    int32_t column;
    int32_t row;
};

// Creates a button and draws it at once. The caller owns it and must keep the pointer for as long
// as clicks are to be tested; here the buttons are declared after the window, so they are
// destroyed before it.
std::unique_ptr<CButton> MakeButton(CPanel* window, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t fillId, int32_t inkId, const char* label,
                                    bool leftAligned) {
    auto button = std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(fillId), label,
                                            GetUiColor(inkId), window, 0);
    if (leftAligned)
        button->SetTextAlign(1);
    button->Draw();
    return button;
}

} // namespace

// Returns 0 for a page out of range and 1 after both Exit and Save, so the result does not tell
// those two apart. Each pass of the loop builds the whole screen from the record, waits for input
// and handles at most one click. The handlers therefore only change the record and continue; the
// next pass shows the new values.
int32_t CKeyPageSet::EditPageScreen(int32_t page, int32_t menu) {
    if (InRange(0, page, kPageCount - 1) == 0)
        return 0;
    // This is a reference into the set's own data, so a change is seen by other readers of the
    // page before Save is touched.
    KeyPageRecord& record = Page(page);
    // Taken once, before the loop: a copy made inside it would already hold the edits of earlier
    // passes, and Exit could not undo them.
    const auto saved = std::make_unique<KeyPageRecord>(record);
    char text[256];
    for (;;) {
        // Declared inside the loop so that every continue destroys the window with its buttons and
        // the next pass starts from an empty one.
        CScreenWindow window(0, 1, 0, 0);
        CPanel background(3, 3, 236, 288, GetUiColor(kUiKeyPageBackground), &window, 0, 0);
        background.Draw();
        background.SetVisible(0);

        char name[KeyPageRecord::kNameSize];
        record.CopyText(KeyPageRecord::kName, KeyPageRecord::kNameSize - 1, name, sizeof name);
        std::snprintf(text, sizeof text, "%s:\r%s", GetResText(kResDescription), name);
        auto description =
            MakeButton(&window, 3, 3, 119, 31, kUiKeyPageFieldFill, kUiKeyPageFieldInk, text, true);
        // Both counts come back clamped to at least 1, so the divisions by them below cannot
        // divide by zero.
        const int32_t columns = GetColumnsUsed(page);
        const int32_t rows = GetRowsUsed(page);
        std::snprintf(text, sizeof text, "%s:\r%ldx%ld", GetResText(kResKeysSize),
                      static_cast<long>(columns), static_cast<long>(rows));
        auto keysSize = MakeButton(&window, 3, 31, 119, 60, kUiKeyPageFieldFill, kUiKeyPageFieldInk,
                                   text, true);
        auto invoice = std::make_unique<CButton>(119, 3, 236, 31, GetUiColor(kUiOptionFill),
                                                 GetResText(kResInvoiceAssign),
                                                 GetUiColor(kUiOptionInk), &window, 0);
        invoice->SetCheckImage(record.GetUInt8(KeyPageRecord::kInvoiceAssign) != 0 ? 1 : 0);
        invoice->Draw();
        const int32_t obligatory = record.GetUInt8(KeyPageRecord::kObligatoryCount);
        // A count of 0 shows the title alone, without a number and without the check image.
        if (obligatory == 0)
            std::snprintf(text, sizeof text, "%s", GetResText(kResObligatoryKeys));
        else
            std::snprintf(text, sizeof text, "%s\r%ld", GetResText(kResObligatoryKeys),
                          static_cast<long>(obligatory));
        auto obligatoryBox = std::make_unique<CButton>(119, 31, 236, 60, GetUiColor(kUiOptionFill),
                                                       text, GetUiColor(kUiOptionInk), &window, 0);
        obligatoryBox->SetCheckImage(obligatory != 0 ? 1 : 0);
        obligatoryBox->Draw();

        // The keys, in column order, as the order screen lays them out.
        const float cellWidth = 233.0f / static_cast<float>(columns);
        // The grid fills x 3 to 236 and y 88 to 288, between the option buttons and the bottom
        // row.
        const float cellHeight = 200.0f / static_cast<float>(rows);
        // Keys without a font size of their own use 3.0, lowered on dense pages: more than 8
        // columns or more than 16 rows bring it down. With 10 columns it is 25 / 10 = 2.5, which
        // the integer cast below passes on as 2.
        float defaultFont = 3.0f;
        if (25.0f / static_cast<float>(columns) < defaultFont)
            defaultFont = 25.0f / static_cast<float>(columns);
        if (50.0f / static_cast<float>(rows) < defaultFont)
            defaultFont = 50.0f / static_cast<float>(rows);
        std::vector<KeyButton> keys;
        keys.reserve(static_cast<size_t>(columns * rows));
        for (int32_t c = 0; c < columns; ++c) {
            for (int32_t r = 0; r < rows; ++r) {
                const int32_t w = GetCellColumnSpan(page, c, r);
                const int32_t h = GetCellRowSpan(page, c, r);
                const int32_t fill = GetCellColour(page, c, r);
                // Palette entry 15 is the ink when both low bytes of the fill are below 25, entry
                // 0 otherwise. A fill of 0x1018 (16 and 24) takes 15, while 0x1019 takes 0.
                const int32_t ink = ((fill & 0xFF) < 25 && ((fill >> 8) & 0xFF) < 25)
                                        ? GetPaletteColor(15)
                                        : GetPaletteColor(0);
                KeyButton key;
                key.column = c;
                key.row = r;
                // Left and right edges come from the same formula, with c and with c + w, so
                // neighbours meet without a gap even though the fraction is dropped. Two columns
                // are 116.5 wide each and give the edges 3, 119 and 236. The spans are clamped to
                // the used area, so no key passes the right or bottom edge.
                key.button = std::make_unique<CButton>(
                    3 + static_cast<int32_t>(static_cast<float>(c) * cellWidth),
                    88 + static_cast<int32_t>(static_cast<float>(r) * cellHeight),
                    3 + static_cast<int32_t>(static_cast<float>(c + w) * cellWidth),
                    88 + static_cast<int32_t>(static_cast<float>(r + h) * cellHeight), fill,
                    GetCellCaption(page, c, r, 1), ink, &window, 0);
                // A size of 0 means that the cell has none of its own.
                const float font = GetCellFontSize(page, c, r);
                key.button->SetFontSize(static_cast<int32_t>(font != 0.0f ? font : defaultFont));
                // A cell under a larger key keeps its button, hidden, so that
                // a touch there goes to the larger key.
                if (!IsCellCovered(page, c, r)) {
                    if (HasCellIcon(page, c, r))
                        key.button->SetImage(GetCellIcon(page, c, r),
                                             GetCellIconPlacement(page, c, r));
                    key.button->Draw();
                    // An unavailable key is crossed out but keeps its button, so it can still be
                    // opened and edited.
                    if (!IsCellAvailable(page, c, r))
                        key.button->DrawCross(ink);
                }
                // The entry is moved because its unique_ptr cannot be copied.
                keys.push_back(std::move(key));
            }
        }

        auto save = MakeButton(&window, 80, 288, 159, 316, kUiKeyPageSaveFill, kUiKeyPageSaveInk,
                               GetResText(kResSave), false);
        auto exit = MakeButton(&window, 159, 288, 236, 316, kUiExitFill, kUiExitInk,
                               GetResText(kResExit), false);

        // The tests below run in a fixed order and the first button found clicked wins. A touch on
        // none of them falls through to the end of the loop, and the screen is built again.
        WaitForInput(1, 0);

        if (description->IsClicked()) {
            std::snprintf(text, sizeof text, "%s=>", GetResText(kResDescription));
            CTextEntryBox box(text);
            box.SetMaxLength(24);
            if (box.Run() == kDialogAccepted) {
                char cut[KeyPageRecord::kNameSize];
                // The text is cut to 24 characters here too, so the stored name does not depend on
                // the entry box alone keeping to its limit.
                std::snprintf(cut, sizeof cut, "%.24s", box.GetText());
                record.SetText(KeyPageRecord::kName, KeyPageRecord::kNameSize, cut);
            }
            continue;
        }
        // A continue inside the loop over the keys would only go to the next key, so this flag
        // carries the request out to the screen loop.
        bool keyTouched = false;
        for (KeyButton& key : keys) {
            if (key.button->IsClicked()) {
                EditKeyScreen(menu, page, key.column, key.row);
                ResetTouch();
                keyTouched = true;
                break;
            }
        }
        if (keyTouched)
            continue;
        // One number is typed, and the button that closes the pad says what it is for: 1 for
        // columns, 2 for rows. Typing 5 and touching the rows button sets five rows and leaves the
        // columns alone. Closing it with another result changes nothing.
        if (keysSize->IsClicked()) {
            CKeypadBox pad("=>", "");
            pad.SetNumericMode(2);
            pad.AddButtonRes(kResColumns, 1, 0, -1);
            pad.AddButtonRes(kResRows, 2, 0, -1);
            const int32_t result = pad.Run();
            // Text without a number reads as 0, which is below the lower limit of 1 and so ends in
            // the range message.
            const int32_t n = static_cast<int32_t>(std::strtol(pad.GetText(), nullptr, 10));
            if (result == 1) {
                if (InRange(1, n, KeyPageRecord::kColumns) != 0)
                    record.SetInt8(KeyPageRecord::kColumnsUsed, static_cast<int8_t>(n));
                else
                    ShowRangeMessage(1, KeyPageRecord::kColumns);
            } else if (result == 2) {
                if (InRange(1, n, KeyPageRecord::kRows) != 0)
                    record.SetInt8(KeyPageRecord::kRowsUsed, static_cast<int8_t>(n));
                else
                    ShowRangeMessage(1, KeyPageRecord::kRows);
            }
            continue;
        }
        if (invoice->IsClicked()) {
            // Writes only 0 or 1: a stored value other than 0 is switched to 0.
            record.SetUInt8(KeyPageRecord::kInvoiceAssign,
                            record.GetUInt8(KeyPageRecord::kInvoiceAssign) == 0 ? 1 : 0);
            continue;
        }
        if (obligatoryBox->IsClicked()) {
            std::snprintf(text, sizeof text, "%s=>", GetResText(kResObligatoryKeys));
            CKeypadBox pad(text, "");
            pad.SetNumericMode(2);
            pad.AddButtonRes(kResNone, 1, 0, -1);
            const int32_t result = pad.Run();
            const int32_t n = static_cast<int32_t>(std::strtol(pad.GetText(), nullptr, 10));
            // Result 1 is the button for none and clears the count whatever was typed. An accepted
            // number must be 0 to 10, the same range to which GetObligatoryCount clamps; other
            // results leave the count as it was.
            if (result == 1) {
                record.SetUInt8(KeyPageRecord::kObligatoryCount, 0);
            } else if (result == kDialogAccepted) {
                if (InRange(0, n, 10) != 0)
                    record.SetUInt8(KeyPageRecord::kObligatoryCount, static_cast<uint8_t>(n));
                else
                    ShowRangeMessage(0, 10);
            }
            continue;
        }
        if (exit->IsClicked()) {
            // The whole record is put back, which covers the name, size and options as well as the
            // cells changed through the key editor on this page.
            record = *saved;
            return 1;
        }
        if (save->IsClicked()) {
            // An answer other than 1 returns to the editor with the changes still in place, so
            // they can be edited further or dropped with Exit.
            CMessageBox confirm(0, static_cast<int32_t>(kResDoYouAcceptThisTransaction));
            if (confirm.Run() != 1)
                continue;
            // When the request cannot be opened the link has said why; the
            // page stays changed here until the next download or restart.
            if (g_serverLink != nullptr &&
                g_serverLink->OpenRequest("PUTSUBMENU", static_cast<int16_t>(page),
                                          static_cast<int16_t>(menu)) != 0) {
                // The full record goes out as one block, not just the changed fields. CloseRequest
                // is called only for a request that was opened.
                g_serverLink->SendBlock(record.Bytes(), KeyPageRecord::kSize);
                g_serverLink->CloseRequest();
            }
            return 1;
        }
    }
}
