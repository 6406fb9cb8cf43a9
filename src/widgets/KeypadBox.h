#pragma once
// The modal numeric keypad: digits, "<=", "0", "00", Ok, Cancel, a display
// line, up to eight extra buttons at the right and up to ten preset buttons
// of the caller's screen. The value is formatted by the entry mode: plain
// number, amount, telephone number or time of day, optionally masked.
#include <cstddef>
#include <cstdint>

#include "widgets/DialogBox.h"

class CKeypadBox : public CDialogBox {
public:
    static constexpr int32_t kMaxExtraButtons = 8;
    static constexpr int32_t kMaxPresetButtons = 10;

    CKeypadBox(const char* title, const char* caption);
    CKeypadBox(int32_t titleResId, const char* caption);
    ~CKeypadBox() override;

    int32_t SetMaxDigits(int32_t count);
    int32_t SetNumericMode(int32_t maxDigits);
    int32_t SetAmountMode(int32_t maxDigits, int32_t decimals);
    int32_t SetMoneyMode(int32_t maxDigits);
    // The amount goes to a single-precision field: an amount it cannot hold
    // to the cent is refused with a message, and the box stays open.
    void SetSinglePrecision(int32_t on) { m_singlePrecision = on; }
    int32_t SetPhoneMode(int32_t withAreaCode);
    int32_t SetTimeMode();
    int32_t SetPasswordMode(int32_t on);
    int32_t SetText(const char* text);
    const char* GetText() const { return m_text; }
    // Clears the entry with writes the compiler keeps, for a PIN once checked.
    void WipeText() {
        volatile char* p = m_text;
        for (size_t i = 0; i < sizeof m_text; ++i)
            p[i] = 0;
    }
    int32_t AddButton(const char* label, int32_t value, int32_t align, int32_t fillColour);
    int32_t AddButtonRes(int32_t labelResId, int32_t value, int32_t align, int32_t fillColour);
    int32_t AddPreset(CPanel* button, int32_t value);
    void SetAutoReadKind(int32_t kind) { m_autoReadKind = kind; }
    // For card data: the digits typed pass through no buffer of the box that
    // keeps them once Run returns, except the text the caller reads, which
    // the box clears when it is destroyed; the display line left on the
    // screen shows the title alone.
    void SetSecretEntry(int32_t on) { m_secretEntry = on; }
    int32_t AllowZeroPrefixedCode();

    // The rest of a card swipe whose start character ("%" track 1, ";"
    // track 2) the caller took: kind 1 keeps every character up to the end
    // sentinel "?" or a carriage return, at most 998, within a window of two
    // seconds that restarts with each character; after track 1 a second
    // track of the same swipe is read and dropped, so it does not come back
    // as another swipe. Other kinds read as the entry boxes do. out holds
    // 999 bytes. Returns the number of characters read, 0 for none (out is
    // then empty). The box is not shown.
    int32_t ReadAutomatic(int32_t kind, char* out, int32_t allowLetters, int32_t track2);

    // 13 accepted, 27 cancelled or a refused scanned code, -1 time-out, 14
    // filled by a card read, the value of an extra or preset button, or 0
    // when the screen copy cannot be allocated.
    int32_t Run();

private:
    void Init(const char* title, const char* caption);
    // Formats text by the entry mode into the display line and the result
    // value; false for a time of day that does not exist.
    bool FormatValue(char* display, size_t displaySize, char* result, size_t resultSize);

    int32_t m_extraAlign[kMaxExtraButtons] = {};
    int32_t m_zeroPrefixedAllowed = 0;
    int32_t m_autoReadKind = 0;
    int32_t m_extraFill[kMaxExtraButtons] = {};
    int32_t m_presetCount = 0;
    CPanel* m_presets[kMaxPresetButtons] = {};
    int32_t m_presetValues[kMaxPresetButtons] = {};
    int32_t m_timeMode = 0;
    int32_t m_maxDigits = 5;
    int32_t m_extraValues[kMaxExtraButtons] = {};
    char m_extraLabels[kMaxExtraButtons][99] = {};
    int32_t m_extraCount = 0;
    char m_title[99] = {};
    char m_caption[99] = {};
    int32_t m_passwordMode = 0;
    int32_t m_areaCode = 0;
    int32_t m_phoneMode = 0;
    int32_t m_amountMode = 0;
    int32_t m_decimals = 0;
    int32_t m_secretEntry = 0;
    int32_t m_singlePrecision = 0;
    char m_text[300] = {};
};
