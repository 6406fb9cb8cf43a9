#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DialogScreen.h"
#include "platform/Clock.h"
#include "widgets/CardSwipe.h"
#include "widgets/TextEntryBox.h"

namespace {

// Screen centres of the keyboard keys; the box's top left is at (3, 139).
std::string TapKey(char c) {
    static const char* rows[] = {"!@#$%^&*()_+", "1234567890-=", "qwertyuiop[]\\", "asdfghjkl;'",
                                 "zxcvbnm,./"};
    static const char* upper[] = {"!@#$%^&*()_+", "1234567890-=", "QWERTYUIOP{}|", "ASDFGHJKL:\"",
                                  "ZXCVBNM<>?"};
    const int32_t x0[] = {37, 0, 0, 5, 11};
    const int32_t y1[] = {35, 58, 81, 104, 127};
    for (int r = 0; r < 5; ++r) {
        for (const char* set : {rows[r], upper[r]}) {
            const char* at = std::strchr(set, c);
            if (at != nullptr) {
                const int32_t i = static_cast<int32_t>(at - set);
                return "tap " + std::to_string(3 + x0[r] + 16 * i + 8) + " " +
                       std::to_string(139 + y1[r] + 11) + "\n";
            }
        }
    }
    ADD_FAILURE() << "no key " << c;
    return "";
}

const std::string kTapEsc = "tap 21 185\n";
const std::string kTapBack = "tap 215 208\n";
const std::string kTapEnter = "tap 210 254\n";
const std::string kTapCaps = "tap 21 300\n";
const std::string kTapSpace = "tap 118 300\n";

using TextEntry = DialogScreen;

TEST_F(TextEntry, TypedLettersAreUpperCaseAndCutAtTheMaximum) {
    CTextEntryBox box("NAME");
    box.SetMaxLength(3);
    Script("type abcd\nshot text_entry\nkey ENTER\n");
    EXPECT_EQ(RunBox(box), 13);
    EXPECT_STREQ(box.GetText(), "ABC");
    ExpectShot("text_entry");
}

TEST_F(TextEntry, TouchedKeysEnterTheirLabel) {
    CTextEntryBox box("NOTE");
    // The keyboard opens in upper case; Caps switches to the lower-case set.
    Script(TapKey('Q') + kTapCaps + TapKey('w') + TapKey(';') + kTapSpace + TapKey('1') +
           "shot text_entry_lower_set\n" + kTapCaps + TapKey('E') + kTapEnter);
    EXPECT_EQ(RunBox(box), 13);
    EXPECT_STREQ(box.GetText(), "Qw; 1E");
    ExpectShot("text_entry_lower_set");
}

TEST_F(TextEntry, BackspaceAndSpaceAtTheEdges) {
    CTextEntryBox box("CODE");
    box.SetMaxLength(2);
    Script(kTapBack + "type ab\n" + kTapSpace + kTapBack + kTapSpace + kTapSpace + kTapEnter);
    EXPECT_EQ(RunBox(box), 13);
    EXPECT_STREQ(box.GetText(), "A ");
}

TEST_F(TextEntry, EscapeCancelsAndEmptiesTheText) {
    for (const std::string& script : {kTapEsc, std::string("key ESC\n")}) {
        CTextEntryBox box("NAME");
        box.SetText("KEPT");
        Script("type x\n" + script);
        EXPECT_EQ(RunBox(box), 27);
        EXPECT_STREQ(box.GetText(), "");
    }
}

TEST_F(TextEntry, EnterInABurstAcceptsAfterShowingTheText) {
    StartScanner();
    CTextEntryBox box("NAME");
    // A scanned label arrives as one burst ending with a carriage return.
    Script("scan abc\n");
    EXPECT_EQ(RunBox(box), 13);
    EXPECT_STREQ(box.GetText(), "ABC");
}

TEST_F(TextEntry, StartCharactersWithoutCardReadDiscardTheBurst) {
    StartScanner();
    CTextEntryBox box("NAME");
    // Typed, ";" discards the rest of the pending input; touched, it is entered.
    Script("scan x;yz\n" + kTapCaps + TapKey(';') + kTapEnter);
    EXPECT_EQ(RunBox(box), 13);
    EXPECT_STREQ(box.GetText(), "X;");
}

TEST_F(TextEntry, CardReadFillsTheBox) {
    StartScanner();
    struct Case {
        int32_t kind;
        std::string script; // lines after the swipe
        int32_t result;
        const char* text;
    };
    const Case cases[] = {
        // Kind 2: 4..7 digits.
        {2, "scan ;1234\n", 14, "1234"},
        {2, "scan ;123\n" + kTapEnter, 13, ""},
        {2, "scan ;12345678\n" + kTapEnter, 13, ""},
        // Kind 3: 1..19 number characters, the window restarting at each.
        {3, "scan ;4510=77\n", 14, "451077"},
        {3, "scan ;12345678901234567890\n" + kTapEnter, 13, ""},
        // Kind 4 started by "%": nothing before the first ";", no ";" kept, "?" ends.
        {4, "scan %B123^NAME;4567=89;1?\n", 14, "4567=891"},
        // A carriage return before the collection began does not end the read.
        {4, "scan %AB\nscan ;99?\n", 14, "99"},
        // Kind 4 started by ";": every character up to "?" or the carriage return.
        {4, "scan ;12;34?\n", 14, "12;34"},
        {4, "scan ;A=B\n", 14, "A=B"},
        // Kind 1 collects nothing: the read ends empty when its window closes.
        {1, "scan %123\nwait 3000\n" + kTapEnter, 13, ""},
        // Kind 5 acts as no read: the burst is discarded.
        {5, "scan ;1234\n" + kTapEnter, 13, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // What a swipe leaves after its end mark must not reach the next case.
        FlushInput();
        CTextEntryBox box("CARD");
        box.SetAutoReadKind(c.kind);
        Script(c.script);
        EXPECT_EQ(RunBox(box), c.result);
        EXPECT_STREQ(box.GetText(), c.text);
    }
}

TEST_F(TextEntry, KindTwoCardReadNeverOutlastsItsWindow) {
    StartScanner();
    FlushInput();
    // Characters late in the window (none of them starts the collection)
    // must not stretch a kind-2 read past its 2 seconds.
    Script("wait 1200\nscan AB\nwait 5000\n");
    const int64_t start = PlatGetUtcMillis();
    char out[300] = "unchanged";
    EXPECT_EQ(ReadCardSwipe(2, out, 0, 0), 0);
    const int64_t elapsed = PlatGetUtcMillis() - start;
    EXPECT_GE(elapsed, 1000);
    EXPECT_LE(elapsed, 2050);
    EXPECT_STREQ(out, "unchanged");
}

TEST_F(TextEntry, TimeOutOfTheCallerEndsOnlyTheFirstWait) {
    CTextEntryBox box("NAME");
    SetInputTimeout(1);
    Script("wait 5000\ntype ok\nkey ENTER\n");
    EXPECT_EQ(RunBox(box), 13);
    EXPECT_STREQ(box.GetText(), "OK");
}

TEST_F(TextEntry, SettersClampAndCut) {
    CTextEntryBox box("NAME");
    box.SetMaxLength(0);
    Script("type abc\nkey ENTER\n");
    EXPECT_EQ(RunBox(box), 13);
    EXPECT_STREQ(box.GetText(), "A");

    CTextEntryBox wide("NAME");
    wide.SetMaxLength(150);
    Script("type " + std::string(120, 'z') + "\nkey ENTER\n");
    EXPECT_EQ(RunBox(wide), 13);
    EXPECT_EQ(std::string(wide.GetText()), std::string(99, 'Z'));

    wide.SetText(std::string(400, 'q').c_str());
    EXPECT_EQ(std::string(wide.GetText()), std::string(299, 'q'));
}

TEST_F(TextEntry, NoScreenCopyShowsNothing) {
    CTextEntryBox box("NAME");
    box.SetText("SAME");
    CDialogBox::FailNextScreenCopy();
    Script("");
    EXPECT_EQ(RunBox(box), 0);
    EXPECT_STREQ(box.GetText(), "SAME");
    EXPECT_TRUE(BackBufferIsBackdrop());
}

} // namespace
