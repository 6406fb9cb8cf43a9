// The keypad on which the current price mode is chosen: by a mode's button
// or by its number, with the current mode's button highlighted.
#include "PricingTestSupport.h"

#include "catalogue/PriceModeTable.h"
#include "link/LinkScreenFixture.h"
#include "resources/StringIds.h"

#include <memory>
#include <string>

namespace {

// The keypad's extra buttons at the right, from the top.
std::string TapModeButton(int i) {
    return "tap 185 " + std::to_string(107 + 27 * i) + "\n";
}
const std::string kTapCancel = "tap 104 291\n";

class PriceModeScreen : public LinkScreen {
protected:
    void SetUp() override {
        LinkScreen::SetUp();
        m_table = std::make_unique<CPriceModeTable>();
        const char* const names[] = {"Midi", "Soir", "Happy hour", "Nuit"};
        for (int32_t m = 0; m < 4; ++m)
            m_table->Record(m).SetName(names[m]);
    }
    int32_t Choose(const std::string& script, int32_t noHighlight = 0) {
        Script(script);
        return RunCall([&] { return m_table->ChooseMode(kResChooseMode, noHighlight); });
    }
    PricingStrings m_strings;
    std::unique_ptr<CPriceModeTable> m_table;
};

} // namespace

TEST_F(PriceModeScreen, ModeButtonOrNumberBecomesCurrent) {
    // Mode 1 current: its button is highlighted.
    m_table->SetCurrentMode(1);
    EXPECT_EQ(Choose("shot choose_mode\n" + TapModeButton(2)), 2);
    ExpectShotIn("catalogue", "choose_mode");
    EXPECT_EQ(m_table->GetCurrentMode(), 2);
    EXPECT_EQ(m_table->GetModeWeekday(), 2); // Tuesday 15 December 2026

    EXPECT_EQ(Choose("type 4\nkey ENTER\n"), 3);
    EXPECT_EQ(m_table->GetCurrentMode(), 3);
    // One digit only: the 2 of "12" is not taken.
    EXPECT_EQ(Choose("type 12\nkey ENTER\n"), 0);

    // An unnamed mode has no button: the second button is then mode 2.
    m_table->Record(1).SetName("");
    EXPECT_EQ(Choose(TapModeButton(1)), 2);
}

TEST_F(PriceModeScreen, InvalidNumberOrCancelGivesMinusOne) {
    m_table->SetCurrentMode(1);
    // "Invalid data" waits for its own ENTER, a second after the last key.
    EXPECT_EQ(Choose("type 7\nkey ENTER\nwait 1100\nkey ENTER\n"), -1);
    EXPECT_EQ(Choose("type 0\nkey ENTER\nwait 1100\nkey ENTER\n"), -1);
    EXPECT_EQ(Choose(kTapCancel), -1);
    EXPECT_EQ(m_table->GetCurrentMode(), 1);
}

TEST_F(PriceModeScreen, NoHighlightLeavesEveryButtonPlain) {
    m_table->SetCurrentMode(1);
    Script("shot choose_mode_plain\n" + kTapCancel);
    RunCall([&] { return m_table->ChooseMode(kResChooseMode, 1); });
    std::vector<uint16_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(PlatReadPng565(shots_ + "/choose_mode_plain.png", &pixels, &width, &height), 1);
    // The second button's fill equals the first one's.
    const int32_t y0 = 107;
    const int32_t y1 = 107 + 27;
    EXPECT_EQ(pixels[static_cast<size_t>(y0 * width + 228)],
              pixels[static_cast<size_t>(y1 * width + 228)]);
}
