/*
 * Runs an on-screen keyboard that edits one line of text by touch or by typed characters. Run
 * loops over passes: each builds and draws a Keyboard, waits, turns a touched key into an edit or
 * a result, then drains the waiting characters through the same edit step. The text lives in
 * m_text, which SetText fills and Run changes; the widgets last one pass and are rebuilt to show
 * the new state. SetMaxLength and SetText belong before Run, as in EnterFormText.
 */
#include "widgets/TextEntryBox.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputWait.h"
#include "widgets/CardSwipe.h"

namespace {

// One row of character keys, labelled from left to right by the characters of the chosen string;
// y1 and y2 are its top and bottom.
struct KeyRow {
    const char* lower; // set 0
    const char* upper; // set 1
    int32_t x0;        // left of key 0, relative to the box
    int32_t y1, y2;
};

// Row 3 of set 1 ends with a double quote.
constexpr KeyRow kRows[] = {
    {"!@#$%^&*()_+", "!@#$%^&*()_+", 37, 35, 58},    {"1234567890-=", "1234567890-=", 0, 58, 81},
    {"qwertyuiop[]\\", "QWERTYUIOP{}|", 0, 81, 104}, {"asdfghjkl;'", "ASDFGHJKL:\"", 5, 104, 127},
    {"zxcvbnm,./", "ZXCVBNM<>?", 11, 127, 150},
};
constexpr int32_t kKeyWidth = 16;

// The widgets of one pass: built and drawn together, deleted together.
struct Keyboard {
    std::unique_ptr<CButton> field, esc, back, enter, caps, space;
    std::vector<std::unique_ptr<CButton>> keys;
    std::vector<char> chars;

    Keyboard(CPanel* box, int charset, const char* title, const char* text) {
        const int32_t fill = GetUiColor(kUiTextEntryKeyFill);
        const int32_t ink = GetUiColor(kUiTextEntryKeyInk);
        char label[2] = {};
        for (const KeyRow& row : kRows) {
            const char* set = charset == 0 ? row.lower : row.upper;
            for (int32_t i = 0; set[i] != '\0'; ++i) {
                label[0] = set[i];
                // Keys touch each other: in the row with x0 = 5, key 2 spans 37 to 53.
                const int32_t x1 = row.x0 + kKeyWidth * i;
                keys.push_back(std::make_unique<CButton>(x1, row.y1, x1 + kKeyWidth, row.y2, fill,
                                                         label, ink, box, 0));
                // Kept in step with keys, so that a key's index finds its character.
                chars.push_back(set[i]);
                keys.back()->Draw();
            }
        }
        // These keys fit around the rows: twelve keys of 16 pixels end at 192, where <= begins,
        // and eleven from x = 5 end at 181, where ENTER begins.
        esc = Key(box, "ESC", 0, 35, 37, 58);
        back = Key(box, "<=", 192, 58, 233, 81);
        enter = Key(box, "ENTER", 181, 104, 233, 127);
        caps = Key(box, "Caps", 0, 150, 37, 173);
        space = Key(box, "SPACE", 50, 150, 180, 173);

        field = std::make_unique<CButton>(5, 5, 228, 30, GetUiColor(kUiTextEntryDisplayFill), "",
                                          GetUiColor(kUiTextEntryDisplayInk), box, 0);
        field->SetTextAlign(1);
        char line[400];
        // A title of 98 characters, the space and a text of 299 take 399 bytes with the
        // terminator, so both fit whole.
        std::snprintf(line, sizeof line, "%s %s", title, text);
        field->SetLabel(line);
        field->Draw();
    }

    static std::unique_ptr<CButton> Key(CPanel* box, const char* label, int32_t x1, int32_t y1,
                                        int32_t x2, int32_t y2) {
        auto key = std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(kUiTextEntryKeyFill), label,
                                             GetUiColor(kUiTextEntryKeyInk), box, 0);
        key->Draw();
        return key;
    }
};

} // namespace

CTextEntryBox::CTextEntryBox(const char* title)
    : CDialogBox(3, 139, 236, 316, GetUiColor(kUiTextEntryBackground)) {
    Init(title);
}

CTextEntryBox::CTextEntryBox(int32_t titleResId)
    : CDialogBox(3, 139, 236, 316, GetUiColor(kUiTextEntryBackground)) {
    Init(GetResText(titleResId));
}

CTextEntryBox::~CTextEntryBox() = default;

void CTextEntryBox::Init(const char* title) {
    SetBackColour(GetUiColor(kUiTextEntryBackground));
    // Touching the box outside its keys is no click.
    SetVisible(0);
    SetNoRestore(1);
    std::snprintf(m_title, sizeof m_title, "%.98s", title != nullptr ? title : "");
}

int32_t CTextEntryBox::SetMaxLength(int32_t length) {
    m_maxLength = ClampInt(1, length, 99);
    return 1;
}

// A text longer than the maximum length is kept; Run then refuses new characters until enough are
// deleted.
int32_t CTextEntryBox::SetText(const char* text) {
    std::snprintf(m_text, sizeof m_text, "%.299s", text != nullptr ? text : "");
    return 1;
}

int32_t CTextEntryBox::Run() {
    // 0 means that the box did not run, and EndRun is not called then.
    if (!BeginRun())
        return 0;
    Draw();
    int charset = 1;
    bool acceptPending = false;
    bool done = false;
    int32_t result = 0;

    while (!done) {
        std::string masked;
        if (m_passwordMode != 0)
            masked.assign(std::strlen(m_text), '*');
        Keyboard keyboard(this, charset, m_title, m_passwordMode != 0 ? masked.c_str() : m_text);
        if (acceptPending) {
            // The previous pass took ENTER after other characters; this pass
            // has shown the final text.
            result = kDialogAccepted;
            break;
        }
        EnableCharKeys(1);
        WaitForInput(1, 0);

        bool backspace = false;
        bool space = false;
        int pending = -1;
        if (keyboard.esc->IsClicked()) {
            result = kDialogCancelled;
            done = true;
        } else if (keyboard.enter->IsClicked()) {
            result = kDialogAccepted;
            done = true;
        } else if (keyboard.back->IsClicked()) {
            backspace = true;
        } else if (keyboard.space->IsClicked()) {
            space = true;
        } else if (keyboard.caps->IsClicked()) {
            // Switches between sets 0 and 1; the next pass draws the new labels.
            charset ^= 1;
        } else {
            for (size_t i = 0; i < keyboard.keys.size(); ++i) {
                if (keyboard.keys[i]->IsClicked()) {
                    pending = static_cast<unsigned char>(keyboard.chars[i]);
                    break;
                }
            }
        }

        // Drain every character already waiting, so that a burst is drawn once.
        bool firstChar = true;
        while (!done) {
            // With no character waiting, the turn still reaches the edit below, because a touched
            // key may have set backspace, space or pending.
            const bool lastTurn = !IsKeyPending();
            if (!lastTurn) {
                // The mask gives toupper a value it accepts. Typed letters are entered as capitals
                // whichever set the screen keys show.
                const int ch = std::toupper(GetLastKey() & 0xFF);
                const int32_t card = TakeCardStart(ch, m_autoReadKind, m_text);
                if (card == 1) {
                    result = kDialogCardRead;
                    done = true;
                } else if (card == 0) {
                    // A start character is never entered into the text.
                } else if (ch == ' ') {
                    space = true;
                } else if (ch == 8) {
                    backspace = true;
                } else if (ch == 13) {
                    // ENTER as the first character accepts the text already on screen. After
                    // others, as in A then ENTER, the A has not been drawn yet, so one more pass
                    // shows it before Run returns.
                    if (firstChar) {
                        result = kDialogAccepted;
                        done = true;
                    } else {
                        acceptPending = true;
                    }
                } else if (ch == 27) {
                    result = kDialogCancelled;
                    done = true;
                } else {
                    pending = ch;
                }
                firstChar = false;
            }
            if (done)
                break;
            const size_t length = std::strlen(m_text);
            // One edit per turn. With a limit of 99 the last character goes to index 98 and the
            // terminator to 99; at the limit new characters are dropped.
            if (backspace && length > 0)
                m_text[length - 1] = '\0';
            else if ((space || pending >= 0) && static_cast<int32_t>(length) < m_maxLength) {
                m_text[length] = space ? ' ' : static_cast<char>(pending);
                m_text[length + 1] = '\0';
            }
            if (lastTurn || acceptPending)
                break;
            // Without this reset, a following turn that finds no character would apply the same
            // edit again.
            backspace = false;
            space = false;
            pending = -1;
            EnableCharKeys(1);
            WaitForInput(0, 1);
        }
    }

    // Cancelling also discards a text given through SetText.
    if (result == kDialogCancelled)
        m_text[0] = '\0';
    return EndRun(result);
}

// typed, when not 0, becomes the first character of the text, which the user can still delete. out
// is written only when this returns true, and a longer text is cut to outSize - 1 characters.
bool CTextEntryBox::EnterFormText(const char* title, int32_t maxLength, int32_t typed, char* out,
                                  size_t outSize) {
    CTextEntryBox box(title);
    box.SetMaxLength(maxLength);
    if (typed != 0) {
        const char text[2] = {static_cast<char>(typed), 0};
        box.SetText(text);
    }
    if (box.Run() != 13 || out == nullptr || outSize == 0)
        return false;
    std::snprintf(out, outSize, "%s", box.GetText());
    return true;
}
