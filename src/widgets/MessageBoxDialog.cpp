/*
 * Asks a question in a modal box with answer buttons and returns the answer. Init sets up the
 * question with a No and a Yes button; a caller wanting others calls ClearButtons and then
 * AddButton or AddButtonRes before Run. Run sizes the box to the message, draws the lines and
 * buttons, and loops until a button is clicked by touch or key. Its result is the button's own
 * value, or its position when that value is kAnswerIndex.
 */
#include "widgets/MessageBoxDialog.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/Text.h"
#include "display/Colours.h"
#include "display/Draw.h"
#include "display/InputWait.h"
#include "resources/StringIds.h"
#include "widgets/DialogHooks.h"

namespace {
// The smallest size an answer label is taken down to; below it the small
// font loses glyph columns.
constexpr int32_t kSmallestAnswerSize = 3;
} // namespace

// Returns 0 for texts equal but for case, otherwise -1 or 1 by the first differing character. Two
// nulls are equal; a null on one side gives 1, whichever side it is.
int32_t CompareNoCase(const char* a, const char* b) {
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : 1;
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

CMessageBox::CMessageBox(int32_t skip, int32_t messageResId)
    : CDialogBox(g_messageBoxRect.left, g_messageBoxRect.top, g_messageBoxRect.right,
                 g_messageBoxRect.bottom, GetUiColor(kUiMessageBoxBackground)) {
    Init(skip, GetResText(messageResId));
}

CMessageBox::CMessageBox(int32_t skip, const char* message)
    : CDialogBox(g_messageBoxRect.left, g_messageBoxRect.top, g_messageBoxRect.right,
                 g_messageBoxRect.bottom, GetUiColor(kUiMessageBoxBackground)) {
    Init(skip, message);
}

CMessageBox::~CMessageBox() = default;

void CMessageBox::Init(int32_t skip, const char* message) {
    // The question saves the screen under it and gives it back.
    SetNoRestore(0);
    m_skip = skip;
    std::snprintf(m_message, sizeof m_message, "%.998s", message != nullptr ? message : "");
    ClearButtons();
    // The order sets the default results: No is button 0 and Yes is button 1.
    AddButtonRes(kResNo, kAnswerIndex);
    AddButtonRes(kResYes, kAnswerIndex);
    m_leftAligned = 0;
}

int32_t CMessageBox::AddButton(const char* label, int32_t value) {
    if (m_count >= kMaxButtons)
        return 0;
    std::snprintf(m_labels[m_count], sizeof m_labels[0], "%.98s", label != nullptr ? label : "");
    m_values[m_count] = value;
    ++m_count;
    return 1;
}

int32_t CMessageBox::AddButtonRes(int32_t labelResId, int32_t value) {
    return AddButton(GetResText(static_cast<uint32_t>(labelResId)), value);
}

int32_t CMessageBox::ClearButtons() {
    m_count = 0;
    return 1;
}

int32_t CMessageBox::Run() {
    // With skip set, the question is put to an employee who holds the right; without the right the
    // call returns 1 unasked, which is Yes for the two default buttons.
    if (m_skip != 0 && HookHasRight100(kCurrentEmployee) == 0)
        return 1;
    // Without this return the slot width below would divide by zero.
    if (m_count == 0)
        return 0;
    // Without memory for the screen copy the question is still asked (the
    // screen under it is then not given back), so that no answer is made up.
    BeginRun();
    DimScreen();

    const size_t length = std::strlen(m_message);
    int32_t lines = 0;
    for (size_t i = 0; i < length; ++i) {
        if (m_message[i] == '\r')
            ++lines;
    }
    // A last line without a closing carriage return counts too, so a text with one break in the
    // middle has two lines.
    if (length > 0 && m_message[length - 1] != '\r')
        ++lines;
    int32_t extra = 0;
    // Four lines fit the normal box. Six give an extra of 20, so the box runs from 105 to 215,
    // growing equally up and down, and the buttons move down by 20 within it.
    if (lines > 4) {
        extra = (lines - 4) * 10;
        SetBounds(3, 115 - extra / 2, 236, 205 + extra / 2);
    }
    Draw();

    const int32_t ink = GetUiColor(kUiMessageBoxText);
    char line[sizeof m_message] = {};
    size_t gathered = 0;
    int32_t n = 0;
    for (size_t i = 0; i < length; ++i) {
        const bool breakHere = m_message[i] == '\r';
        if (!breakHere)
            line[gathered++] = m_message[i];
        if (breakHere || i + 1 == length) {
            line[gathered] = '\0';
            if (m_leftAligned != 0)
                DrawText(5, 9 * n + 10, 5, ink, line, -1, 0, 0);
            else
                DrawTextCentred(121, 9 * n + 10, 5, ink, line, -1, 0);
            gathered = 0;
            ++n;
        }
    }

    std::vector<std::unique_ptr<CButton>> buttons;
    // A button fills 90 percent of its slot. Two answers give slots of 116 and a width of 104.4,
    // so the buttons span 5 to 110 and 121 to 226.
    const int32_t slot = 233 / m_count;
    const double w = slot * 0.9;
    for (int32_t i = 0; i < m_count; ++i) {
        const double centre = (i + 0.5) * slot;
        auto button = std::make_unique<CButton>(static_cast<int32_t>(centre - w / 2), 55 + extra,
                                                static_cast<int32_t>(centre + w / 2), 85 + extra,
                                                GetUiColor(kUiMessageBoxButtonFill), m_labels[i],
                                                GetUiColor(kUiMessageBoxButtonInk), this, 0);
        // With three answers and more a long answer such as "DETAILLEE" is
        // wider than its button at the box's size: it takes a smaller size
        // instead of losing its end; an answer that shows whole keeps it.
        button->FitFontSize(kSmallestAnswerSize);
        button->Draw();
        buttons.push_back(std::move(button));
    }

    const int32_t ignored = IgnoreSecondTaps(1);
    int32_t result = 0;
    bool answered = false;
    while (!answered) {
        char yes[99];
        char no[99];
        std::snprintf(yes, sizeof yes, "%.98s", GetResText(kResYes));
        std::snprintf(no, sizeof no, "%.98s", GetResText(kResNo));
        EnableCharKeys(1);
        WaitForInput(1, 0);
        if (IsKeyPending()) {
            const int key = GetLastKey();
            const char* wanted = key == 13 ? yes : key == 27 ? no : nullptr;
            // Enter and Escape find their button by its label, so they work whatever the order of
            // the buttons, and do nothing when no label matches the Yes or No text. The press is
            // then picked up by the click loop below.
            for (int32_t i = 0; wanted != nullptr && i < m_count; ++i) {
                if (CompareNoCase(m_labels[i], wanted) == 0) {
                    buttons[i]->PressByKey(1);
                    break;
                }
            }
        }
        for (int32_t i = 0; i < m_count; ++i) {
            if (buttons[i]->IsClicked()) {
                result = m_values[i] == kAnswerIndex ? i : m_values[i];
                answered = true;
                break;
            }
        }
    }
    IgnoreSecondTaps(ignored);
    buttons.clear();
    return EndRun(result);
}
