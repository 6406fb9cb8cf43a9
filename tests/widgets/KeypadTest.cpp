#include <gtest/gtest.h>

#include <new>
#include <string>

#include "DialogScreen.h"
#include "base/Numbers.h"
#include "widgets/KeypadBox.h"

namespace {

// Screen centres of the keys; the box's top left is at (3, 61).
std::string TapDigit(int d, bool calculator = false) {
    if (d == 0)
        return "tap 71 247\n";
    const int c = (d - 1) % 3;
    const int r = (d - 1) / 3;
    const int y1 = calculator ? 123 - 44 * r : 35 + 44 * r;
    return "tap " + std::to_string(3 + 5 + 44 * c + 19) + " " + std::to_string(61 + y1 + 19) + "\n";
}

std::string TapDigits(const std::string& digits) {
    std::string script;
    for (char c : digits)
        script += TapDigit(c - '0');
    return script;
}

const std::string kTapBack = "tap 27 247\n";
const std::string kTapDoubleZero = "tap 115 247\n";
const std::string kTapOk = "tap 38 291\n";
const std::string kTapCancel = "tap 104 291\n";
std::string TapExtra(int i) {
    return "tap 185 " + std::to_string(107 + 27 * i) + "\n";
}

enum class Mode { Number, Amount2, Amount0, PhoneArea, Phone, Time, Pin };

void SetMode(CKeypadBox& box, Mode mode) {
    switch (mode) {
    case Mode::Number:
        break;
    case Mode::Amount2:
        box.SetMoneyMode(7);
        break;
    case Mode::Amount0:
        box.SetAmountMode(7, 0);
        break;
    case Mode::PhoneArea:
        box.SetPhoneMode(1);
        break;
    case Mode::Phone:
        box.SetPhoneMode(0);
        break;
    case Mode::Time:
        box.SetTimeMode();
        break;
    case Mode::Pin:
        box.SetNumericMode(4);
        box.SetPasswordMode(1);
        break;
    }
}

using Keypad = DialogScreen;

// Today 09:30 and 00:00 of the fixture's clock (15 December 2026, UTC).
const std::string kToday0930 = std::to_string(1797330000 - 10 * 3600 - 20 * 60 + 9 * 3600 + 1800);
const std::string kToday0000 = std::to_string(1797330000 - 10 * 3600 - 20 * 60);

TEST_F(Keypad, EntryModesAcceptAndRefuse) {
    struct Case {
        Mode mode;
        std::string script;
        int32_t result;
        std::string text;
    };
    const Case cases[] = {
        // Plain number: at most 5 digits by default, "<=" removes the last.
        {Mode::Number, TapDigits("1234567") + kTapOk, 13, "12345"},
        {Mode::Number, kTapBack + TapDigits("12") + kTapBack + TapDigit(9) + kTapOk, 13, "19"},
        {Mode::Number, TapDigits("123") + kTapDoubleZero + TapDigit(4) + kTapOk, 13, "12300"},
        // "00" with one place left appends a single 0.
        {Mode::Number, TapDigits("1234") + kTapDoubleZero + kTapOk, 13, "12340"},
        {Mode::Number, TapDigits("12") + kTapCancel, 27, "12"},
        // Amounts: the digits fill the decimals first.
        {Mode::Amount2, kTapOk, 13, "0.00"},
        {Mode::Amount2, TapDigit(5) + kTapOk, 13, "0.05"},
        {Mode::Amount2, TapDigits("100") + kTapOk, 13, "1.00"},
        {Mode::Amount2, TapDigits("12345") + "key ENTER\n", 13, "123.45"},
        {Mode::Amount0, TapDigits("12") + kTapOk, 13, "1.2"},
        // Telephone numbers: the digits without the mask, zero-padded.
        {Mode::PhoneArea, TapDigits("1234567890") + kTapOk, 13, "1234567890"},
        {Mode::Phone, TapDigits("12") + kTapOk, 13, "0000012"},
        {Mode::Phone, TapDigits("123456789") + kTapOk, 13, "1234567"},
        // Ok with no digit is refused; the box stays open.
        {Mode::Phone, kTapOk + "key ESC\n", 27, ""},
        // Times of day: the seconds of that time today.
        {Mode::Time, TapDigits("930") + kTapOk, 13, kToday0930},
        {Mode::Time, kTapOk, 13, kToday0000},
        // 25:61 does not exist: the message is shown (closed by ENTER) and the
        // accept refused; the time is then corrected.
        {Mode::Time,
         TapDigits("2561") + kTapOk + "key ENTER\n" + kTapBack + kTapBack + kTapBack + kTapBack +
             TapDigits("0930") + kTapOk,
         13, kToday0930},
        {Mode::Time, TapDigits("2561") + kTapOk + "key ENTER\n" + kTapCancel, 27, "2561"},
        // PINs: four digits, masked on the display.
        {Mode::Pin, TapDigits("12345") + kTapOk, 13, "1234"},
        {Mode::Pin, "type 4321\nkey ENTER\n", 13, "4321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CKeypadBox box("VALUE", "");
        SetMode(box, c.mode);
        Script(c.script);
        EXPECT_EQ(RunBox(box), c.result);
        EXPECT_EQ(std::string(box.GetText()), c.text);
    }
}

TEST_F(Keypad, DisplayShowsTheFormattedValue) {
    struct Case {
        Mode mode;
        std::string digits;
        const char* shot;
    };
    const Case cases[] = {
        {Mode::PhoneArea, "1234567890", "keypad_phone"},
        {Mode::Time, "930", "keypad_time"},
        {Mode::Pin, "1234", "keypad_pin"},
    };
    for (const Case& c : cases) {
        CKeypadBox box("VALUE", c.mode == Mode::Pin ? "Employee PIN" : "");
        SetMode(box, c.mode);
        Script(TapDigits(c.digits) + "shot " + c.shot + "\n" + kTapCancel);
        EXPECT_EQ(RunBox(box), 27);
        ExpectShot(c.shot);
    }
}

TEST_F(Keypad, PinIsNeverDrawnInTheClear) {
    // The display line (box x 5..228, y 5..30) of two different PINs of the
    // same length is the same picture; an empty PIN's is not.
    auto displayOf = [this](const std::string& input, const std::string& shot) {
        CKeypadBox box("PIN", "");
        box.SetNumericMode(4);
        box.SetPasswordMode(1);
        Script(input + "shot " + shot + "\n" + kTapCancel);
        EXPECT_EQ(RunBox(box), 27);
        std::vector<uint16_t> pixels;
        int32_t w = 0;
        int32_t h = 0;
        EXPECT_EQ(PlatReadPng565(shots_ + "/" + shot + ".png", &pixels, &w, &h), 1);
        std::vector<uint16_t> line;
        for (int32_t y = 61 + 5; y <= 61 + 30 && !pixels.empty(); ++y)
            line.insert(line.end(), pixels.begin() + y * w + 8, pixels.begin() + y * w + 232);
        return line;
    };
    const std::vector<uint16_t> touched = displayOf(TapDigits("1234"), "pin_touched");
    const std::vector<uint16_t> typed = displayOf("type 9870\n", "pin_typed");
    const std::vector<uint16_t> empty = displayOf("", "pin_empty");
    EXPECT_EQ(touched, typed);
    EXPECT_NE(touched, empty);
}

TEST_F(Keypad, TimeOutRestartsAtEveryWait) {
    CKeypadBox box("TABLE", "");
    SetInputTimeout(5);
    Script("wait 4000\n" + TapDigit(1) + "wait 4000\n" + TapDigit(2) + "wait 7000\n");
    EXPECT_EQ(RunBox(box), -1);
    EXPECT_STREQ(box.GetText(), "12");
}

TEST_F(Keypad, ScannedZeroPrefixedCode) {
    StartScanner();
    for (int allowed = 0; allowed <= 1; ++allowed) {
        SCOPED_TRACE(allowed);
        CKeypadBox box("ITEM", "");
        box.SetNumericMode(12);
        if (allowed != 0)
            box.AllowZeroPrefixedCode();
        // Refused, the code is answered with "Illegal data", closed by ENTER.
        Script(allowed != 0 ? "scan 001234567895\n" : "scan 001234567895\nkey ENTER\n");
        EXPECT_EQ(RunBox(box), allowed != 0 ? 13 : 27);
        if (allowed != 0) {
            EXPECT_STREQ(box.GetText(), "123456789");
        }
    }
    // The same digits touched on the keys are a plain number.
    CKeypadBox touched("ITEM", "");
    touched.SetNumericMode(12);
    Script(TapDigits("001234567895") + kTapOk);
    EXPECT_EQ(RunBox(touched), 13);
    EXPECT_STREQ(touched.GetText(), "001234567895");
}

TEST_F(Keypad, ButtonTouchAfterTypedCodeIsNoScannedCode) {
    // Touching an extra or a preset button forgets the typed digits: the
    // button's value is the answer and the digits stay a plain number.
    CButton shortcut(150, 10, 230, 50, 0, "BAR", 0xFFFF, nullptr, 0);
    shortcut.Draw();
    for (int allowed = 0; allowed <= 1; ++allowed) {
        for (bool preset : {false, true}) {
            SCOPED_TRACE(std::to_string(allowed) + (preset ? " preset" : " extra"));
            CKeypadBox box("ITEM", "");
            box.SetNumericMode(12);
            if (allowed != 0)
                box.AllowZeroPrefixedCode();
            box.AddButton("TABLE", 42, 0, -1);
            box.AddPreset(&shortcut, 77);
            Script("type 001234567895\n" + (preset ? std::string("tap 190 30\n") : TapExtra(0)));
            EXPECT_EQ(RunBox(box), preset ? 77 : 42);
            EXPECT_STREQ(box.GetText(), "001234567895");
        }
    }
}

TEST_F(Keypad, ExtraButtonsEndTheRunAndAreGoneAfterIt) {
    CKeypadBox box("GUESTS", "");
    EXPECT_EQ(box.AddButton("TABLE", 42, 0, -1), 1);
    EXPECT_EQ(box.AddButton("BAR", 43, 1, -1), 1);
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(box.AddButton("MORE", i, 0, -1), 1);
    EXPECT_EQ(box.AddButton("NINTH", 9, 0, -1), 0);
    Script(TapDigits("12") + "shot keypad_extra_buttons\n" + TapExtra(1));
    EXPECT_EQ(RunBox(box), 43);
    EXPECT_STREQ(box.GetText(), "12");
    ExpectShot("keypad_extra_buttons");
    // A second run shows no extra button: the touch lands on nothing.
    Script(TapExtra(1) + "key ESC\n");
    EXPECT_EQ(RunBox(box), 27);
}

TEST_F(Keypad, PresetButtonsOfTheScreen) {
    CButton shortcut(150, 10, 230, 50, 0, "BAR", 0xFFFF, nullptr, 0);
    shortcut.Draw();
    CKeypadBox box("TABLE", "");
    EXPECT_EQ(box.AddPreset(&shortcut, 77), 1);
    Script("tap 190 30\n");
    EXPECT_EQ(RunBox(box), 77);
}

TEST_F(Keypad, CalculatorLayoutPutsOneAtTheBottom) {
    for (int calculator = 0; calculator <= 1; ++calculator) {
        DialogHooks hooks;
        if (calculator != 0)
            hooks.isOption450Bit64 = [] { return 1; };
        SetDialogHooks(hooks);
        CKeypadBox box("QTY", "");
        // The bottom-left digit key: 7 like a telephone, 1 like a calculator.
        Script(TapDigit(1, true) + kTapOk);
        EXPECT_EQ(RunBox(box), 13);
        EXPECT_STREQ(box.GetText(), calculator != 0 ? "1" : "7");
    }
}

TEST_F(Keypad, CardReadFillsTheValue) {
    StartScanner();
    CKeypadBox box("EMPLOYEE", "");
    box.SetAutoReadKind(2);
    Script("scan ;0042\n");
    EXPECT_EQ(RunBox(box), 14);
    EXPECT_STREQ(box.GetText(), "0042");
}

TEST_F(Keypad, NoScreenCopyShowsNothing) {
    CKeypadBox box("TABLE", "");
    box.SetText("12");
    CDialogBox::FailNextScreenCopy();
    Script("");
    EXPECT_EQ(RunBox(box), 0);
    EXPECT_STREQ(box.GetText(), "12");
    EXPECT_TRUE(BackBufferIsBackdrop());
}

TEST_F(Keypad, BoxThatRestoresGivesBackTheScreen) {
    CKeypadBox box("TABLE", "");
    box.SetNoRestore(0);
    Script(TapDigits("5") + kTapOk);
    EXPECT_EQ(RunBox(box), 13);
    EXPECT_TRUE(BackBufferIsBackdrop());
    // A second run of the same box gives it back again.
    Script(TapDigits("6") + kTapOk);
    EXPECT_EQ(RunBox(box), 13);
    EXPECT_TRUE(BackBufferIsBackdrop());
}

} // namespace

TEST_F(Keypad, SecretEntryLeavesNoDigitsInTheBoxOnceDestroyed) {
    // The box lives in storage of the test's own, so the bytes it leaves
    // behind can be read after its destructor ran. A secret entry still
    // hands its text to the caller while the box exists; an ordinary box
    // keeps its text as before.
    const std::string digits = "4111111111111111";
    for (int32_t secret : {1, 0}) {
        SCOPED_TRACE(secret != 0 ? "secret" : "ordinary");
        alignas(CKeypadBox) unsigned char storage[sizeof(CKeypadBox)];
        auto* box = new (storage) CKeypadBox("Card #=>", "");
        box->SetNumericMode(19);
        box->SetSecretEntry(secret);
        Script("type " + digits + "\nkey ENTER\n");
        EXPECT_EQ(RunBox(*box), 13);
        EXPECT_EQ(std::string(box->GetText()), digits);
        box->~CKeypadBox();
        const std::string left(reinterpret_cast<const char*>(storage), sizeof storage);
        EXPECT_EQ(left.find(digits) == std::string::npos, secret != 0);
    }
}

TEST_F(Keypad, SinglePrecisionRefusesAnAmountItCannotHoldToTheCent) {
    // Ok or a button that takes the typed amount: an amount a float keeps to
    // the cent ends the run; one it does not shows a message (closed by
    // ENTER) and the box stays open on it, here until Cancel.
    struct Case {
        const char* digits;
        bool byButton;
        int32_t result;
    } cases[] = {
        {"12345678", false, 13}, {"12345678", true, 42},  {"99999999", false, 27},
        {"99999999", true, 27},  {"20000001", false, 27}, {"13107200", false, 13},
        {"00000100", false, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.digits) + (c.byButton ? " by button" : " by Ok"));
        CKeypadBox box("AMOUNT", "");
        box.SetMoneyMode(8);
        box.SetSinglePrecision(1);
        box.AddButton("NEGATIVE", 42, 0, -1);
        const std::string answer = c.byButton ? TapExtra(0) : kTapOk;
        Script("type " + std::string(c.digits) + "\n" + answer + "key ENTER\n" + kTapCancel);
        EXPECT_EQ(RunBox(box), c.result);
    }
}
