#pragma once
// The modal text entry box: a text field and an on-screen keyboard in the
// lower part of the screen, taking touches, typed keys and scanned or swiped
// characters.
#include <cstddef>
#include <cstdint>

#include "widgets/DialogBox.h"

class CTextEntryBox : public CDialogBox {
public:
    explicit CTextEntryBox(const char* title);
    explicit CTextEntryBox(int32_t titleResId);
    ~CTextEntryBox() override;

    int32_t SetMaxLength(int32_t length);
    int32_t SetText(const char* text);
    const char* GetText() const { return m_text; }
    void SetAutoReadKind(int32_t kind) { m_autoReadKind = kind; }
    // With on set the field shows one "*" for each character typed; the text
    // is returned as typed.
    void SetPasswordMode(int32_t on) { m_passwordMode = on; }

    // 13 accepted, 27 cancelled (text emptied), 14 filled by a card read,
    // 0 when the screen copy cannot be allocated.
    int32_t Run();

    // A form field's entry: the box titled title, at most maxLength
    // characters, started with the key the user typed on the form (0: empty).
    // On Enter the text (at most outSize - 1 characters) is copied into out
    // and true returned.
    static bool EnterFormText(const char* title, int32_t maxLength, int32_t typed, char* out,
                              size_t outSize);

private:
    void Init(const char* title);

    int32_t m_autoReadKind = 0;
    int32_t m_passwordMode = 0;
    int32_t m_maxLength = 25;
    char m_title[99] = {};
    char m_text[300] = {};
};
