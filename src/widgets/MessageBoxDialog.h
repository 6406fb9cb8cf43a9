#pragma once
// The modal question box: a message of one or more lines across the middle
// of the dimmed screen and a row of up to ten answer buttons. Built with its
// defaults it asks NO / YES and answers 0 or 1.
#include <cstdint>

#include "display/Draw.h"
#include "widgets/DialogBox.h"

// The standard rectangle of the box, screen pixels.
constexpr Rect g_messageBoxRect = {3, 115, 236, 205};

// 0 when the two texts are equal ignoring the case of their letters.
int32_t CompareNoCase(const char* a, const char* b);

class CMessageBox : public CDialogBox {
public:
    static constexpr int32_t kMaxButtons = 10;
    // A button value that makes Run answer with the button's index.
    static constexpr int32_t kAnswerIndex = -99;

    CMessageBox(int32_t skip, int32_t messageResId);
    CMessageBox(int32_t skip, const char* message);
    ~CMessageBox() override;

    int32_t AddButtonRes(int32_t labelResId, int32_t value);
    int32_t AddButton(const char* label, int32_t value);
    int32_t ClearButtons();
    void SetLeftAligned() { m_leftAligned = 1; }

    // The value of the touched button (its index for kAnswerIndex); 1 at
    // once when the skip flag applies; 0 at once without buttons.
    int32_t Run();

private:
    void Init(int32_t skip, const char* message);

    char m_labels[kMaxButtons][99] = {};
    int32_t m_values[kMaxButtons] = {};
    int32_t m_count = 0;
    char m_message[999] = {};
    int32_t m_skip = 0;
    int32_t m_leftAligned = 0;
};
