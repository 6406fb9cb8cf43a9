#include <gtest/gtest.h>

#include <string>

#include "DialogScreen.h"
#include "base/Text.h"
#include "widgets/MessageBoxDialog.h"

namespace {

// The default buttons, NO at x 5..110 and YES at x 121..226 of the box, whose
// top left is at (3, 115 - extra / 2); the buttons lie at y 55..85 + extra.
std::string TapButton(int32_t boxX1, int32_t boxX2, int32_t extra = 0) {
    return "tap " + std::to_string(3 + (boxX1 + boxX2) / 2) + " " +
           std::to_string(115 - extra / 2 + 70 + extra) + "\n";
}
const std::string kTapNo = TapButton(5, 110);
const std::string kTapYes = TapButton(121, 226);

using MessageBoxDialog = DialogScreen;

TEST_F(MessageBoxDialog, DefaultQuestionAnswersInBothLanguages) {
    struct Case {
        std::string script;
        int32_t result;
    };
    const Case cases[] = {
        {kTapNo, 0},
        {kTapYes, 1},
        {"key ENTER\n", 1},
        {"key ESC\n", 0},
        // Other keys and touches beside the buttons do nothing.
        {"type x\ntap 120 130\n" + kTapYes, 1},
    };
    for (int32_t language : {kLanguageFrench, kLanguageEnglish}) {
        SetStationLanguageSource(language == kLanguageFrench ? +[] { return 0; }
                                                             : +[] { return 1; });
        for (const Case& c : cases) {
            SCOPED_TRACE(c.script + " language " + std::to_string(language));
            PaintBackdrop();
            CMessageBox box(0, "DELETE THE LINE?");
            Script(c.script);
            EXPECT_EQ(RunBox(box), c.result);
            // The screen under the box, dimmed part included, is given back.
            EXPECT_TRUE(BackBufferIsBackdrop());
        }
    }
    SetStationLanguageSource(nullptr);
}

TEST_F(MessageBoxDialog, LooksLikeAQuestion) {
    CMessageBox box(0, "PRINT THE BILL?\rTABLE 12");
    Script("shot message_box\n" + kTapNo);
    EXPECT_EQ(RunBox(box), 0);
    ExpectShot("message_box");
}

TEST_F(MessageBoxDialog, CallerButtonsAnswerTheirValues) {
    // Three buttons: x 3..73, 80..150 and 157..227 of the box.
    for (int i = 0; i < 3; ++i) {
        CMessageBox box(0, "HOW MANY COPIES?");
        box.ClearButtons();
        box.AddButton("ONE", 5);
        box.AddButton("TWO", CMessageBox::kAnswerIndex);
        box.AddButton("THREE", -7);
        const std::string taps[] = {TapButton(3, 73), TapButton(80, 150), TapButton(157, 227)};
        // ENTER and ESC do nothing without a YES or NO label.
        Script("key ENTER\nkey ESC\n" + taps[i]);
        const int32_t expected[] = {5, 1, -7};
        EXPECT_EQ(RunBox(box), expected[i]);
    }
}

TEST_F(MessageBoxDialog, AnAnswerWiderThanItsButtonShowsWholeInASmallerSize) {
    // The bill-grouping question: "DETAILLEE" is cut at the box's size in a
    // third of the row and is drawn one size smaller; "GLOBALE" and
    // "SEPAREES" show whole and keep the size.
    CMessageBox box(0, "FACTURE");
    box.ClearButtons();
    box.AddButton("GLOBALE", CMessageBox::kAnswerIndex);
    box.AddButton("DETAILLEE", CMessageBox::kAnswerIndex);
    box.AddButton("SEPAREES", CMessageBox::kAnswerIndex);
    Script("shot message_box_three_answers\n" + TapButton(80, 150));
    EXPECT_EQ(RunBox(box), 1);
    ExpectShot("message_box_three_answers");
}

TEST_F(MessageBoxDialog, OneButtonIsCentred) {
    CMessageBox box(0, "DONE");
    box.ClearButtons();
    box.AddButton("OK", 3);
    // x 11..221 of the box: a touch at box x 12 hits, one at box x 9 does not.
    Script("tap 12 185\ntap 15 185\n");
    EXPECT_EQ(RunBox(box), 3);
    EXPECT_EQ(GetTouchX(), kNoTouch);
}

TEST_F(MessageBoxDialog, ArmedTimeOutDoesNotAnswer) {
    CMessageBox box(0, "SEND THE ORDER?");
    SetInputTimeout(1);
    Script("wait 5000\n" + kTapYes);
    EXPECT_EQ(RunBox(box), 1);
}

TEST_F(MessageBoxDialog, LongMessagesGrowTheBox) {
    struct Case {
        const char* message;
        int32_t extra;
    };
    // Four lines keep the box; six move it to y 105..215 and the buttons to 75..105.
    const Case cases[] = {{"1\r2\r3\r4", 0}, {"1\r2\r3\r4\r5\r6", 20}, {"1\r2\r3\r4\r", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        CMessageBox box(0, c.message);
        // A touch on the lowest row of the YES button as it is placed.
        const int32_t bottom = 115 - c.extra / 2 + 85 + c.extra;
        Script("tap 176 " + std::to_string(bottom) + "\n");
        EXPECT_EQ(RunBox(box), 1);
    }
    CMessageBox six(0, "LINE 1\rLINE 2\r\rLINE 4\rLINE 5\rLINE 6");
    six.SetLeftAligned();
    Script("shot message_box_six_lines\n" + TapButton(121, 226, 20));
    EXPECT_EQ(RunBox(six), 1);
    ExpectShot("message_box_six_lines");
}

TEST_F(MessageBoxDialog, SkipFlagAndEmptyBox) {
    CMessageBox skipped(1, "OPEN THE DRAWER?");
    Script("");
    EXPECT_EQ(RunBox(skipped), 1);
    EXPECT_TRUE(BackBufferIsBackdrop());

    DialogHooks hooks;
    hooks.hasRight100 = [](int32_t employee) { return employee == -99 ? 1 : 0; };
    SetDialogHooks(hooks);
    CMessageBox asked(1, "OPEN THE DRAWER?");
    Script(kTapNo);
    EXPECT_EQ(RunBox(asked), 0);

    CMessageBox none(0, "NOTHING TO ANSWER");
    none.ClearButtons();
    EXPECT_EQ(RunBox(none), 0);
    EXPECT_TRUE(BackBufferIsBackdrop());

    CMessageBox full(0, "TEN");
    full.ClearButtons();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(full.AddButton("X", i), 1);
    EXPECT_EQ(full.AddButton("X", 10), 0);
    EXPECT_EQ(full.AddButtonRes(190, 10), 0);
}

TEST_F(MessageBoxDialog, WithoutScreenCopyTheQuestionIsStillAsked) {
    CMessageBox box(0, "VOID THE BILL?");
    CDialogBox::FailNextScreenCopy();
    Script(kTapYes);
    EXPECT_EQ(RunBox(box), 1);
}

TEST_F(MessageBoxDialog, RunTwiceGivesBackTheScreenTwice) {
    CMessageBox box(0, "AGAIN?");
    Script(kTapNo);
    EXPECT_EQ(RunBox(box), 0);
    EXPECT_TRUE(BackBufferIsBackdrop());
    Script(kTapYes);
    EXPECT_EQ(RunBox(box), 1);
    EXPECT_TRUE(BackBufferIsBackdrop());
}

TEST(CompareNoCase, EqualityIgnoringCase) {
    EXPECT_EQ(CompareNoCase("Oui", "OUI"), 0);
    EXPECT_EQ(CompareNoCase("", ""), 0);
    EXPECT_NE(CompareNoCase("YES", "YE"), 0);
    EXPECT_NE(CompareNoCase("NO", "NON"), 0);
}

} // namespace
