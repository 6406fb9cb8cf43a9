/*
 * Runs one entry box, the text keyboard or the numeric keypad, and returns that box's own answer.
 * The text is copied into out whatever the answer was, so a caller has to check for acceptance
 * before it uses the entry.
 */
#include "payments/EntryPrompt.h"

#include "widgets/KeypadBox.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <memory>

int32_t AskEntry(const char* title, int32_t titleResId, bool keyboard, int32_t maxLength, char* out,
                 size_t outSize) {
    int32_t result = 0;
    if (keyboard) {
        auto box = title != nullptr ? std::make_unique<CTextEntryBox>(title)
                                    : std::make_unique<CTextEntryBox>(titleResId);
        box->SetMaxLength(maxLength);
        result = box->Run();
        std::snprintf(out, outSize, "%s", box->GetText());
    } else {
        auto pad = title != nullptr ? std::make_unique<CKeypadBox>(title, "")
                                    : std::make_unique<CKeypadBox>(titleResId, "");
        pad->SetNumericMode(maxLength);
        result = pad->Run();
        std::snprintf(out, outSize, "%s", pad->GetText());
    }
    return result;
}
