// The popup choice screen on the headless screen: answers with and without
// a qualifier, the automatic close, Erase, a full list, the second page, an
// extra button of the caller and the screen given back as it was.
#include "link/LinkScreenFixture.h"

#include "catalogue/PopupTable.h"
#include "data/Settings.h"
#include "widgets/Button.h"

#include <cstring>
#include <vector>

namespace {

// Popup 3 over the whole area 3,29 - 236,268 at scale 1: choice k of page 0
// sits at column k / 10, row k % 10 (rows 27.8 pixels high from y 101).
std::string TapChoice(int32_t k) {
    const int32_t column = k / 10;
    const int32_t row = k % 10 % 5;
    return "tap " + std::to_string(3 + 77 * column + 38) + " " +
           std::to_string(29 + 72 + static_cast<int32_t>(row * 27.83) + 13) + "\n";
}
const char* const kTapOk = "tap 80 86\n";
const char* const kTapErase = "tap 30 86\n";
const char* const kTapPage = "tap 120 255\n";
const char* const kTapExtra = "tap 200 300\n";

class PopupChoiceScreen : public LinkScreen {
protected:
    static constexpr int32_t kPopup = 3;
    void SetUp() override {
        LinkScreen::SetUp();
        std::memset(g_popupTable.GetData(), 0, CPopupTable::kDataSize);
        PopupRecord& r = g_popupTable.Record(kPopup);
        r.SetNameText("Accompagnement");
        const char* const texts[] = {"Double", "Frites", "Salade", "Riz", "Demi"};
        for (int32_t k = 0; k < 5; ++k)
            r.SetChoiceText(k, texts[k]);
        r.SetChoiceQualifier(0, 1);
        r.SetChoiceQualifier(4, 1);
        r.SetAnswersMinusOne(1); // two answers
        m_saved166 = g_settings.GetData()[166];
    }
    void TearDown() override {
        g_settings.GetData()[166] = m_saved166;
        std::memset(g_popupTable.GetData(), 0, CPopupTable::kDataSize);
        LinkScreen::TearDown();
    }
    int32_t Ask(const std::string& script, int16_t answers[10], const int16_t* initial = nullptr) {
        CButton extra(177, 288, 236, 316, 0, "Exit", 0xFFFF, nullptr, 0);
        extra.SetNoRestore(1);
        CPanel* extras[1] = {&extra};
        const int32_t rect[4] = {3, 29, 236, 268};
        Script(script);
        return RunCall([&] {
            return g_popupTable.ShowChoiceScreen(rect, kPopup, answers, extras, 1, nullptr, 1.0f,
                                                 initial);
        });
    }
    static std::vector<int16_t> Codes(const int16_t answers[10]) {
        return std::vector<int16_t>(answers, answers + 10);
    }
    uint8_t m_saved166 = 0;
};

TEST_F(PopupChoiceScreen, AnswersWithQualifiers) {
    struct Case {
        std::string script;
        std::vector<int16_t> codes; // the first three places
    };
    const std::vector<Case> cases = {
        // A plain answer, then the qualifier Double (ordinal 1) on Salade.
        {TapChoice(1) + TapChoice(0) + TapChoice(2) + kTapOk, {2, 256 + 3, 0}},
        // The pending qualifier touched again clears; a second replaces it.
        {TapChoice(0) + TapChoice(0) + TapChoice(1) + kTapOk, {2, 0, 0}},
        {TapChoice(0) + TapChoice(4) + TapChoice(1) + kTapOk, {2 * 256 + 2, 0, 0}},
        // Erase takes the last answer and leaves a pending qualifier.
        {TapChoice(1) + TapChoice(2) + TapChoice(0) + kTapErase + TapChoice(3) + kTapOk,
         {2, 256 + 4, 0}},
        // A third answer does not fit and clears the pending qualifier.
        {TapChoice(1) + TapChoice(2) + TapChoice(0) + TapChoice(3) + kTapErase + TapChoice(3) +
             kTapOk,
         {2, 4, 0}},
        // Ok with no answer.
        {kTapOk, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        int16_t answers[10];
        std::memset(answers, 0x55, sizeof answers);
        EXPECT_EQ(Ask(c.script, answers), 1);
        EXPECT_EQ(std::vector<int16_t>(answers, answers + 3), c.codes);
        EXPECT_EQ(answers[9], 0);
    }
    EXPECT_TRUE(BackBufferIsBackdrop());
}

TEST_F(PopupChoiceScreen, QualifierPendingIsShown) {
    int16_t answers[10] = {};
    EXPECT_EQ(Ask(TapChoice(1) + TapChoice(0) + "shot popup_qualifier\n" + kTapOk, answers), 1);
    ExpectShotIn("order", "popup_qualifier");
}

TEST_F(PopupChoiceScreen, AutomaticCloseOnlyWithoutInitialAnswers) {
    g_settings.GetData()[166] = 1;
    int16_t answers[10] = {};
    // The second answer closes the screen; the qualifier only marks itself.
    EXPECT_EQ(Ask(TapChoice(0) + TapChoice(1) + TapChoice(2), answers), 1);
    EXPECT_EQ(std::vector<int16_t>(answers, answers + 2), std::vector<int16_t>({256 + 2, 3}));
    const int16_t initial[10] = {2, 3};
    EXPECT_EQ(Ask(kTapOk, answers, initial), 1);
    EXPECT_EQ(std::vector<int16_t>(answers, answers + 2), std::vector<int16_t>({2, 3}));
}

TEST_F(PopupChoiceScreen, ExtraButtonCancelsAndEmptyPopupSaysSo) {
    int16_t answers[10] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(Ask(TapChoice(1) + kTapExtra, answers), 0);
    EXPECT_EQ(Codes(answers), std::vector<int16_t>(10, 7));

    // Choices 5-9 make a second page: choice 6 sits where choice 1 does.
    g_popupTable.Record(kPopup).SetChoiceText(6, "Pates");
    EXPECT_EQ(Ask(kTapPage + TapChoice(1) + kTapOk, answers), 1);
    EXPECT_EQ(answers[0], 7);

    std::memset(g_popupTable.GetData(), 0, CPopupTable::kDataSize);
    EXPECT_EQ(Ask("key ENTER\n", answers), 0);
}

} // namespace
