/*
 * Runs a modal keypad that collects digits from touches, keys and scanned characters and hands
 * back a result code plus a formatted text. The caller picks a mode, a start text and extra or
 * preset buttons, and Run opens the box, builds its keys and loops. A pass formats m_text for the
 * display line, waits for input and turns it into cancel, accept, backspace or digit steps. At the
 * end the raw digits give way to the formatted value, except after a cancel or a card read.
 * ReadAutomatic takes the rest of a swipe without opening the box.
 */
#include "widgets/KeypadBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/Numbers.h"
#include "base/Text.h"
#include "base/Wipe.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "display/SecretEntryArea.h"
#include "resources/StringIds.h"
#include "widgets/CalendarFields.h"
#include "widgets/CardSwipe.h"
#include "widgets/DialogHooks.h"
#include "widgets/PaintedButtons.h"

namespace {

// Holds the longest value FormatValue builds: in amount mode 37 zeros and up to 299 characters of
// text make 336, and the point adds one.
constexpr size_t kValueSize = 400;

// Whether the amount of the typed digits (the last decimals of them after
// the point) stays the same to the cent in a single-precision field.
bool HeldToTheCent(const char* digits, int32_t decimals) {
    // Digits 123456789 with two decimals give 1234567.89, which a float holds as 1234567.875, so
    // the cents differ and the answer is false. 12345678 gives 123456.78, held as 123456.78125,
    // and passes. Both sides are rounded before the comparison, as the bare values differ even for
    // 0.10.
    double amount = std::strtod(digits, nullptr);
    for (int32_t k = 0; k < decimals; ++k)
        amount /= 10.0;
    return RoundMoney(static_cast<double>(static_cast<float>(amount))) == RoundMoney(amount);
}

// The keys of every box as painted in the run before: a key that looks the
// same over the same background gets its pixels back.
CPaintedButtons& PaintedKeys() {
    static CPaintedButtons painted;
    return painted;
}

std::unique_ptr<CButton> MakeKey(CPanel* box, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                 int32_t fill, const char* label, int32_t ink) {
    auto key = std::make_unique<CButton>(x1, y1, x2, y2, fill, label, ink, box, 0);
    PaintedKeys().Paint(*key);
    return key;
}

// The keys of one run; they exist only while the box runs.
struct Keys {
    std::unique_ptr<CButton> digits[10];
    std::unique_ptr<CButton> back, doubleZero, ok, cancel;
    std::vector<std::unique_ptr<CButton>> extras;
    std::unique_ptr<CButton> display;
};

constexpr int32_t kTrackSize = 999;
constexpr int32_t kReadWindow = 2;

// Reads one track into out (kTrackSize bytes, may be null): the characters
// up to "?" or a carriage return; the count kept.
int32_t ReadTrack(char* out) {
    // Characters past the limit are still taken from the input but dropped, so the tail of a long
    // track is not left behind as typed keys. With a null out the count stays 0.
    int32_t count = 0;
    int32_t windowStart = GetNowSeconds();
    while (GetNowSeconds() < windowStart + kReadWindow) {
        const int ch = TakeBurstChar(windowStart + kReadWindow);
        if (ch < 0)
            continue;
        windowStart = GetNowSeconds();
        if (ch == '?' || ch == 13)
            break;
        if (out != nullptr && count < kTrackSize - 1)
            out[count++] = static_cast<char>(ch);
    }
    if (out != nullptr)
        out[count] = '\0';
    return count;
}

// A digit beyond maxDigits is silently dropped. The 299 keeps room for the terminator in the 300
// bytes of m_text, whatever maximum is passed.
void AppendDigit(char* text, int32_t maxDigits, char digit) {
    const size_t length = std::strlen(text);
    if (static_cast<int32_t>(length) < maxDigits && length < 299) {
        text[length] = digit;
        text[length + 1] = '\0';
    }
}

void RemoveLast(char* text) {
    const size_t length = std::strlen(text);
    if (length > 0)
        text[length - 1] = '\0';
}

} // namespace

CKeypadBox::CKeypadBox(const char* title, const char* caption)
    : CDialogBox(3, 61, 236, 316, GetUiColor(kUiKeypadBackground)) {
    Init(title, caption);
}

CKeypadBox::CKeypadBox(int32_t titleResId, const char* caption)
    : CDialogBox(3, 61, 236, 316, GetUiColor(kUiKeypadBackground)) {
    Init(GetResText(titleResId), caption);
}

// The flag is read here, so SetSecretEntry must still be on when the box is destroyed for the text
// to be wiped.
CKeypadBox::~CKeypadBox() {
    if (m_secretEntry != 0)
        WipeBytes(m_text, sizeof m_text);
}

// With no-restore set, the box's picture stays on the screen after Run, which is why Run repaints
// the display line of a secret entry. Title and caption are copied and cut to 98 characters; null
// counts as empty.
void CKeypadBox::Init(const char* title, const char* caption) {
    SetBackColour(GetUiColor(kUiKeypadBackground));
    SetVisible(0);
    SetNoRestore(1);
    std::snprintf(m_title, sizeof m_title, "%.98s", title != nullptr ? title : "");
    std::snprintf(m_caption, sizeof m_caption, "%.98s", caption != nullptr ? caption : "");
}

int32_t CKeypadBox::SetMaxDigits(int32_t count) {
    m_maxDigits = ClampInt(1, count, 99);
    return 1;
}

// The three mode flags exclude each other, and with none set the value is the plain text.
// Password, secret and single-precision settings are independent of the mode and stay as they
// were.
int32_t CKeypadBox::SetNumericMode(int32_t maxDigits) {
    m_timeMode = m_phoneMode = m_amountMode = 0;
    return SetMaxDigits(maxDigits);
}

// The decimals are stored as given; FormatValue limits them to 1 to 25. The maximum counts all
// digits, so 5 with two decimals allows up to 999.99.
int32_t CKeypadBox::SetAmountMode(int32_t maxDigits, int32_t decimals) {
    m_timeMode = m_phoneMode = 0;
    m_amountMode = 1;
    m_decimals = decimals;
    return SetMaxDigits(maxDigits);
}

int32_t CKeypadBox::SetMoneyMode(int32_t maxDigits) {
    return SetAmountMode(maxDigits, 2);
}

int32_t CKeypadBox::SetPhoneMode(int32_t withAreaCode) {
    m_timeMode = m_amountMode = 0;
    m_phoneMode = 1;
    m_areaCode = withAreaCode != 0 ? 1 : 0;
    m_maxDigits = m_areaCode != 0 ? 10 : 7;
    return 1;
}

int32_t CKeypadBox::SetTimeMode() {
    m_timeMode = 1;
    m_phoneMode = m_amountMode = 0;
    m_maxDigits = 4;
    return 1;
}

int32_t CKeypadBox::SetPasswordMode(int32_t on) {
    m_passwordMode = on;
    return 1;
}

// Sets the start value that typing continues from. It is not cut to the digit maximum: a longer
// text stays whole, and further digits are dropped until enough are taken off.
int32_t CKeypadBox::SetText(const char* text) {
    std::snprintf(m_text, sizeof m_text, "%.299s", text != nullptr ? text : "");
    return 1;
}

// Extra buttons appear from top to bottom in the order added and serve one run, as Run sets the
// count back to 0 at its end. The label is copied, so the caller's text need not outlive the call.
int32_t CKeypadBox::AddButton(const char* label, int32_t value, int32_t align, int32_t fillColour) {
    if (m_extraCount >= kMaxExtraButtons)
        return 0;
    std::snprintf(m_extraLabels[m_extraCount], sizeof m_extraLabels[0], "%.98s",
                  label != nullptr ? label : "");
    m_extraValues[m_extraCount] = value;
    m_extraAlign[m_extraCount] = align;
    m_extraFill[m_extraCount] = fillColour;
    ++m_extraCount;
    return 1;
}

int32_t CKeypadBox::AddButtonRes(int32_t labelResId, int32_t value, int32_t align,
                                 int32_t fillColour) {
    return AddButton(GetResText(labelResId), value, align, fillColour);
}

// Keeps the bare pointer: the button belongs to the caller's screen and has to outlive Run. Run
// tests it for clicks but does not draw it, and presets stay registered for later runs.
int32_t CKeypadBox::AddPreset(CPanel* button, int32_t value) {
    if (m_presetCount >= kMaxPresetButtons)
        return 0;
    m_presets[m_presetCount] = button;
    m_presetValues[m_presetCount] = value;
    ++m_presetCount;
    return 1;
}

int32_t CKeypadBox::AllowZeroPrefixedCode() {
    m_zeroPrefixedAllowed = 1;
    return 1;
}

// Writes the text for the screen to display and the value for the caller to result. The typed
// digits in m_text are left alone, so it can be called again after a change.
bool CKeypadBox::FormatValue(char* display, size_t displaySize, char* result, size_t resultSize) {
    bool valid = true;
    if (m_timeMode != 0) {
        // 1745 splits into 17 and 45, while 2460 splits into 24 and 60 and is refused. An empty
        // entry counts as 0 and gives 00:00, a valid time.
        const long n = std::strtol(m_text, nullptr, 10);
        const long hour = n / 100;
        const long minute = n % 100;
        std::snprintf(display, displaySize, "%02ld:%02ld", hour, minute);
        valid = hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
        if (valid) {
            const int64_t t = TimeOnDateOf(GetNowSeconds(), static_cast<int32_t>(hour),
                                           static_cast<int32_t>(minute), 0);
            std::snprintf(result, resultSize, "%ld", static_cast<long>(t));
        } else {
            result[0] = '\0';
        }
    } else if (m_phoneMode != 0) {
        // Without this case an empty entry would be padded with zeros and look like a number.
        if (m_text[0] == '\0') {
            result[0] = '\0';
            std::snprintf(display, displaySize, "%s", m_areaCode != 0 ? "()-" : "-");
        } else {
            const long long number = std::strtoll(m_text, nullptr, 10);
            // Leading zeros fill up a short entry: with the area code, 5551234 becomes 0005551234
            // and shows as (000)555-1234. The display is cut from result, so the padding has to
            // come first.
            std::snprintf(result, resultSize, m_areaCode != 0 ? "%010lld" : "%07lld", number);
            if (m_areaCode != 0)
                std::snprintf(display, displaySize, "(%3.3s)%3.3s-%4.4s", result, result + 3,
                              result + 6);
            else
                std::snprintf(display, displaySize, "%3.3s-%4.4s", result, result + 3);
        }
    } else if (m_amountMode != 0) {
        // The upper limit keeps split above zero, as the padded text has at least 37 characters;
        // the lower one keeps a digit after the point.
        m_decimals = ClampInt(1, m_decimals, 25);
        char padded[kValueSize];
        // The zeros in front let a short entry reach past the point: with two decimals 5 becomes
        // 0.05 and an empty entry 0.00.
        std::snprintf(padded, sizeof padded, "%037d%s", 0, m_text);
        const size_t length = std::strlen(padded);
        const size_t split = length - static_cast<size_t>(m_decimals);
        size_t first = 0;
        // Stops one short of split, so a digit stays before the point: 1234 gives 12.34 and 34
        // gives 0.34.
        while (first + 1 < split && padded[first] == '0')
            ++first;
        std::snprintf(result, resultSize, "%.*s.%s", static_cast<int>(split - first),
                      padded + first, padded + split);
        std::snprintf(display, displaySize, "%s", result);
    } else {
        std::snprintf(result, resultSize, "%s", m_text);
        std::snprintf(display, displaySize, "%s", m_text);
    }
    // Masks the display alone, separators included; result keeps the real characters.
    if (m_passwordMode != 0) {
        for (char* c = display; *c != '\0'; ++c)
            *c = '*';
    }
    return valid;
}

int32_t CKeypadBox::ReadAutomatic(int32_t kind, char* out, int32_t allowLetters, int32_t track2) {
    out[0] = '\0';
    if (kind != 1) {
        char value[300] = {};
        if (ReadCardSwipe(kind, value, track2 != 0 ? 0 : 1, allowLetters) == 0)
            return 0;
        std::snprintf(out, kTrackSize, "%s", value);
        return static_cast<int32_t>(std::strlen(out));
    }
    const int32_t count = ReadTrack(out);
    // The swipe's characters belong to the read, not to the caller's screen.
    ClearKeyPending();
    if (track2 == 0) {
        // A reader that sends both tracks follows track 1 at once with ";";
        // any other key stays pending for the caller.
        EnableCharKeys(1);
        WaitForInput(0, 1);
        if (IsKeyPending() && (GetLastKey() & 0xFF) == ';') {
            ReadTrack(nullptr);
            ClearKeyPending();
        }
    }
    return count;
}

int32_t CKeypadBox::Run() {
    // The background is drawn before the keys that lie over it. The keys and the hidden area live
    // in the inner block, so they are gone before EndRun is called.
    if (!BeginRun())
        return 0;
    Draw();

    int32_t result = 0;
    char formatted[kValueSize] = {};
    {
        Keys keys;
        const bool calculator = HookIsOption450Bit64() != 0;
        const int32_t digitFill = GetUiColor(kUiKeypadDigitFill);
        const int32_t digitInk = GetUiColor(kUiKeypadDigitInk);
        char label[4] = {};
        PaintedKeys().BeginPass();
        for (int32_t d = 1; d <= 9; ++d) {
            const int32_t c = (d - 1) % 3;
            const int32_t r = (d - 1) / 3;
            // Rows run upward from 123 in calculator order, otherwise downward from 35. Digit 7 is
            // in row 2, so its top is at 35 in the first case and at 123 in the second; the middle
            // row is at 79 in both.
            const int32_t y1 = calculator ? 123 - 44 * r : 35 + 44 * r;
            label[0] = static_cast<char>('0' + d);
            keys.digits[d] =
                MakeKey(this, 5 + 44 * c, y1, 44 + 44 * c, y1 + 39, digitFill, label, digitInk);
        }
        keys.back = MakeKey(this, 5, 167, 44, 206, GetUiColor(kUiKeypadBackFill),
                            "<=", GetUiColor(kUiKeypadBackInk));
        keys.digits[0] = MakeKey(this, 49, 167, 88, 206, digitFill, "0", digitInk);
        keys.doubleZero = MakeKey(this, 93, 167, 132, 206, digitFill, "00", digitInk);
        keys.ok = MakeKey(this, 5, 211, 66, 250, GetUiColor(kUiKeypadOkCancelFill), "Ok",
                          GetUiColor(kUiKeypadOkCancelInk));
        keys.cancel = MakeKey(this, 71, 211, 132, 250, GetUiColor(kUiKeypadOkCancelFill), "Cancel",
                              GetUiColor(kUiKeypadOkCancelInk));
        for (int32_t i = 0; i < m_extraCount; ++i) {
            const int32_t fill =
                m_extraFill[i] == -1 ? GetUiColor(kUiExtraKeyFill) : m_extraFill[i];
            auto extra =
                std::make_unique<CButton>(137, 35 + 27 * i, 228, 58 + 27 * i, fill,
                                          m_extraLabels[i], GetUiColor(kUiExtraKeyInk), this, 0);
            extra->SetTextAlign(m_extraAlign[i]);
            PaintedKeys().Paint(*extra);
            keys.extras.push_back(std::move(extra));
        }
        keys.display = std::make_unique<CButton>(5, 5, 228, 30, GetUiColor(kUiKeypadDisplayFill),
                                                 "", GetUiColor(kUiKeypadDisplayInk), this, 0);
        keys.display->SetTextAlign(1);
        // What is typed into a secret entry reaches no picture the program
        // writes while the box is open (a password entry shows only stars).
        std::optional<CSecretEntryArea> hidden;
        if (m_secretEntry != 0)
            hidden.emplace(keys.display->GetX(), keys.display->GetY(),
                           keys.display->GetX() + keys.display->GetWidth(1),
                           keys.display->GetY() + keys.display->GetHeight(1));

        const int32_t timeout = GetInputTimeout();
        // Set when an accept arrives behind other characters of the same burst; the next pass
        // formats and shows the digits before the box closes.
        bool acceptPending = false;
        // Digits that arrived as characters since the last touch of a key:
        // a scanned 12-digit code is recognised from it.
        char typed[300] = {};
        bool ended = false;
        char display[kValueSize];
        char line[800];

        while (!ended) {
            FormatValue(display, sizeof display, formatted, sizeof formatted);
            if (m_caption[0] != '\0')
                std::snprintf(line, sizeof line, "%s %s\r%s", m_title, display, m_caption);
            else
                std::snprintf(line, sizeof line, "%s %s", m_title, display);
            keys.display->SetLabel(line);
            keys.display->Draw();

            if (acceptPending) {
                result = kDialogAccepted;
                break;
            }
            SetInputTimeout(timeout);
            EnableCharKeys(1);
            WaitForInput(1, 0);
            if (IsInputTimedOut()) {
                result = -1;
                break;
            }

            bool cancel = false;
            bool accept = false;
            bool backspace = false;
            int digit = -1;
            bool touched = true;
            if (keys.cancel->IsClicked()) {
                cancel = true;
            } else if (keys.ok->IsClicked()) {
                accept = true;
            } else {
                touched = false;
                bool refused = false;
                for (int32_t i = 0; i < static_cast<int32_t>(keys.extras.size()); ++i) {
                    if (keys.extras[i]->IsClicked()) {
                        // A button that takes the typed amount (Negative)
                        // is refused as Ok is.
                        if (m_singlePrecision != 0 && !HeldToTheCent(m_text, m_decimals)) {
                            ShowMessageRes(kResAmountBeyondField, -1);
                            refused = true;
                            break;
                        }
                        result = m_extraValues[i];
                        // An empty typed keeps the scanned-code test after the loop from
                        // overriding this button's result.
                        typed[0] = '\0';
                        ended = true;
                        break;
                    }
                }
                if (ended)
                    break;
                if (refused)
                    continue;
                if (keys.back->IsClicked()) {
                    backspace = touched = true;
                } else if (keys.doubleZero->IsClicked()) {
                    AppendDigit(m_text, m_maxDigits, '0');
                    AppendDigit(m_text, m_maxDigits, '0');
                    touched = true;
                } else {
                    for (int d = 0; d <= 9; ++d) {
                        if (keys.digits[d]->IsClicked()) {
                            digit = '0' + d;
                            touched = true;
                            break;
                        }
                    }
                }
                if (!touched) {
                    for (int32_t i = 0; i < m_presetCount; ++i) {
                        if (m_presets[i] != nullptr && m_presets[i]->IsClicked()) {
                            result = m_presetValues[i];
                            typed[0] = '\0';
                            ended = true;
                            break;
                        }
                    }
                    if (ended)
                        break;
                }
            }
            // A touched key breaks off a scan, so digits from before and after it are not joined
            // into one 12-digit code.
            if (touched)
                typed[0] = '\0';

            bool firstTurn = true;
            // Carries out the touch and takes the waiting characters one at a time, so a scanned
            // burst is drained before the next redraw. The turn that finds no key pending still
            // applies a touched key, then ends the loop.
            for (;;) {
                const bool lastTurn = !IsKeyPending();
                bool fromChar = false;
                if (!lastTurn) {
                    fromChar = true;
                    const int ch = GetLastKey() & 0xFF;
                    // TakeCardStart sees the character first and is handed m_text: 1 ends the run
                    // as a card read, and a digit counts as typed only after a negative answer.
                    const int32_t card = TakeCardStart(ch, m_autoReadKind, m_text);
                    if (card == 1) {
                        result = kDialogCardRead;
                        ended = true;
                        break;
                    }
                    if (card < 0 && ch >= '0' && ch <= '9') {
                        digit = ch;
                    } else if (ch == 8) {
                        backspace = true;
                    } else if (ch == 13) {
                        accept = true;
                    } else if (ch == 27) {
                        cancel = true;
                    }
                }
                if (cancel) {
                    result = kDialogCancelled;
                    ended = true;
                    break;
                }
                if (accept) {
                    bool stands = true;
                    if (m_timeMode != 0) {
                        char scratch[kValueSize];
                        if (!FormatValue(scratch, sizeof scratch, formatted, sizeof formatted)) {
                            ShowMessageRes(kResInvalidTime, -1);
                            // A time of day that does not exist is not accepted:
                            // the box stays open for a correction.
                            stands = false;
                        }
                    } else if (m_phoneMode != 0 && m_text[0] == '\0') {
                        stands = false;
                    } else if (m_singlePrecision != 0 && !HeldToTheCent(m_text, m_decimals)) {
                        ShowMessageRes(kResAmountBeyondField, -1);
                        stands = false;
                    }
                    if (stands) {
                        // On the first turn m_text is unchanged since the top of the pass, so
                        // formatted is current. Later turns may have added digits, as with a
                        // scanned code closed by a carriage return, and formatted has to be built
                        // again.
                        if (firstTurn) {
                            result = kDialogAccepted;
                            ended = true;
                            break;
                        }
                        acceptPending = true;
                        break;
                    }
                }
                if (backspace) {
                    RemoveLast(m_text);
                    RemoveLast(typed);
                }
                if (digit >= 0) {
                    AppendDigit(m_text, m_maxDigits, static_cast<char>(digit));
                    // typed takes the digit even when m_text is full, so a 12-digit code is
                    // recognised in a field of five digits. Touched digits are left out.
                    if (fromChar && std::strlen(typed) < 299) {
                        const size_t length = std::strlen(typed);
                        typed[length] = static_cast<char>(digit);
                        typed[length + 1] = '\0';
                    }
                }
                if (lastTurn)
                    break;
                firstTurn = false;
                // The flags belong to one turn; without the reset a touched digit would be entered
                // again for each waiting character.
                cancel = accept = backspace = false;
                digit = -1;
                EnableCharKeys(1);
                WaitForInput(0, 1);
            }
        }

        // The caller reads the formatted value: seconds in time mode, the
        // padded digits in telephone mode, the amount text in amount mode.
        if (result != 14 && result != 27)
            std::snprintf(m_text, sizeof m_text, "%.299s", formatted);
        // A 12-digit code starting with 00 replaces the formatted value: 001234567895 loses its
        // last digit and its leading zeros and becomes 123456789. The nine digits left are at most
        // 999999999, which fits a 32-bit long. Where such codes are not allowed, the run ends as
        // cancelled.
        if (std::strlen(typed) == 12 && typed[0] == '0' && typed[1] == '0') {
            if (m_zeroPrefixedAllowed != 0) {
                char code[12];
                std::snprintf(code, sizeof code, "%.11s", typed);
                std::snprintf(m_text, sizeof m_text, "%ld", std::strtol(code, nullptr, 10));
            } else {
                ShowMessageRes(kResIllegalData, -1);
                result = kDialogCancelled;
            }
        }
        m_extraCount = 0;
        // These local copies are wiped while still in scope. m_text stays, as the caller reads it
        // after Run.
        if (m_secretEntry != 0) {
            WipeBytes(formatted, sizeof formatted);
            WipeBytes(typed, sizeof typed);
            WipeBytes(display, sizeof display);
            WipeBytes(line, sizeof line);
            keys.display->WipeLabel();
            // The box stays on the screen behind what comes next: its
            // display line shows the title alone, not the digits.
            keys.display->SetLabel(m_title);
            keys.display->Draw();
        }
    }
    return EndRun(result);
}
