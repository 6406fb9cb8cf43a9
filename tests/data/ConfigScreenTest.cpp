// Screen tests of the configuration records' own dialogs on the headless
// screen: the price-level choice through the keypad, the service prompts of
// the order screen and the pick list over the used records of a table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/PriceModeTable.h"
#include "data/CommerceSetup.h"
#include "data/RecordTable.h"
#include "data/Settings.h"
#include "link/LinkScreenFixture.h"
#include "order/OrderDocument.h"

namespace {

// The Ok key of the keypad and its extra buttons at the right (the box's top
// left is at (3, 61)).
std::string TapLevel(int i) {
    return "tap 185 " + std::to_string(107 + 27 * i) + "\n";
}
const std::string kTapKeypadOk = "tap 38 291\n";

class ConfigScreen : public LinkScreen {
protected:
    void TearDown() override {
        g_orderDoc.Clear();
        LinkScreen::TearDown();
    }
    void ExpectDataShot(const std::string& name) const { ExpectShotIn("data", name); }
};

// Settings with the price-level count byte and the names of the levels.
void SetPriceLevels(CSettings& settings, int countByte, const std::vector<std::string>& names) {
    std::memset(settings.GetData(), 0, static_cast<size_t>(settings.GetDataSize()));
    settings.GetData()[599] = static_cast<uint8_t>(countByte);
    for (size_t i = 0; i < names.size(); ++i)
        std::memcpy(settings.GetData() + 600 + 25 * i, names[i].data(), names[i].size());
}

} // namespace

TEST_F(ConfigScreen, PriceLevelIsChosenByItsButtonOrItsNumber) {
    CSettings settings;
    SetPriceLevels(settings, 2, {"REGULAR", "HAPPY HOUR", "VIP"});
    struct Case {
        std::string script;
        int32_t level;
        bool invalid; // the shot of "Invalid data" is compared
    };
    const Case cases[] = {
        {TapLevel(0), 0, false},
        {TapLevel(1), 1, false},
        {TapLevel(2), 2, false},
        {"type 3\n" + kTapKeypadOk, 2, false},
        // One digit at most: the 3 of "23" is not taken.
        {"type 23\nkey ENTER\n", 1, false},
        {"type 4\nkey ENTER\nshot price_level_invalid\nkey ENTER\n", -1, true},
        {"type 0\nkey ENTER\nkey ENTER\n", -1, false},
        {"type 2\nkey ESC\n", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        PaintBackdrop();
        Script(c.script);
        EXPECT_EQ(RunCall([&] { return settings.ChoosePriceLevel(633); }), c.level);
        if (c.invalid)
            ExpectDataShot("price_level_invalid");
    }
    Script("shot price_levels\n" + TapLevel(1));
    EXPECT_EQ(RunCall([&] { return settings.ChoosePriceLevel(633); }), 1);
    ExpectDataShot("price_levels");

    // Four levels at most, whatever the count byte says.
    SetPriceLevels(settings, 10, {"A", "B", "C", "D", "E"});
    Script(TapLevel(3));
    EXPECT_EQ(RunCall([&] { return settings.ChoosePriceLevel(633); }), 3);
    Script("type 5\nkey ENTER\nkey ENTER\n");
    EXPECT_EQ(RunCall([&] { return settings.ChoosePriceLevel(633); }), -1);

    // A single level is chosen without asking (the keypad leaves its pixels
    // for the caller to redraw; here nothing may be drawn).
    SetPriceLevels(settings, 0, {"ONLY"});
    PaintBackdrop();
    Script("");
    EXPECT_EQ(RunCall([&] { return settings.ChoosePriceLevel(633); }), 0);
    EXPECT_TRUE(BackBufferIsBackdrop());
}

namespace {

// The open order the service prompts act on: 1 a new table order (take-out),
// 2 a quick-service order.
void NewOrder(int kind) {
    g_orderDoc.Clear();
    if (kind == 1) {
        g_orderDoc.LiveData().SetOrderNumber(100);
        g_orderDoc.SetNewState(1);
    } else if (kind == 2) {
        g_orderDoc.LiveData().SetOrderNumber(50);
    }
}

// The order's stored price level, -100 while none is set.
int32_t PriceLevel() {
    const int32_t stored = g_orderDoc.LiveData().GetPriceLevelByte();
    return stored == 0 ? -100 : stored - 1;
}

// The lines of the first seat: item, packed byte, quantity, name index.
std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (int32_t l = 0; l < g_orderDoc.GetLineCount(0); ++l)
        lines.push_back(std::to_string(g_orderDoc.GetLineItem(0, l)) + " " +
                        std::to_string(g_orderDoc.LiveData().GetLinePacked(0, l)) + " " +
                        std::to_string(g_orderDoc.GetQuantity(0, l)) + " " +
                        std::to_string(g_orderDoc.LiveData().GetLineName(0, l)));
    return lines;
}

constexpr int kPrompts = 1062;
constexpr int kPromptSize = 386;

struct PromptChoice {
    const char* caption;
    int action;
    int32_t argument;
};

void SetPrompt(CCommerceSetup& setup, int block, int flags, const char* title,
               const std::vector<PromptChoice>& choices) {
    uint8_t* p = setup.GetData() + kPrompts + kPromptSize * block;
    std::memset(p, 0, kPromptSize);
    p[0] = static_cast<uint8_t>(flags);
    std::memcpy(p + 1, title, std::strlen(title));
    for (size_t i = 0; i < choices.size(); ++i) {
        std::memcpy(p + 26 + 25 * i, choices[i].caption, std::strlen(choices[i].caption));
        p[276 + i] = static_cast<uint8_t>(choices[i].action);
        std::memcpy(p + 286 + 4 * i, &choices[i].argument, 4);
    }
}

// The order screen's prompt area; 252 pixels high, so rows of 36 (7 rows)
// or 21 (12 rows).
constexpr Rect kPromptRect = {10, 40, 230, 292};

std::string TapRow(int row, int rowHeight) {
    return "tap 120 " + std::to_string(kPromptRect.top + row * rowHeight + rowHeight / 2) + "\n";
}
// Choice i sits in row i + 2.
std::string TapChoice(int i, int rowHeight = 36) {
    return TapRow(i + 2, rowHeight);
}

const std::vector<PromptChoice> kFourChoices = {
    {"LEVEL 2", 3, 2}, {"ADD SOUP", 2, 42}, {"MODE 3", 4, 3}, {"NOTHING", 9, 7}};

} // namespace

TEST_F(ConfigScreen, ServicePromptActsOnTheTouchedChoiceOnce) {
    CCommerceSetup setup;
    // In use, first phase, for new table orders.
    SetPrompt(setup, 0, 1 | 8, "SERVICE", kFourChoices);
    struct Case {
        int choice;
        int32_t priceLevel;
        int32_t priceMode;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, 1, 1, {}},
        // The item id less one on the first seat, the current mode, one
        // piece at its own price.
        {1, -100, 1, {"41 1 1.000000 0"}},
        {2, -100, 2, {}},
        {3, -100, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        NewOrder(1);
        g_priceModeTable.SetCurrentMode(1);
        PaintBackdrop();
        Script(TapChoice(c.choice));
        EXPECT_EQ(RunCall([&] { return setup.RunServicePrompt(kPromptRect, nullptr, -1, 0); }), 1);
        EXPECT_EQ(PriceLevel(), c.priceLevel);
        EXPECT_EQ(g_priceModeTable.GetCurrentMode(), c.priceMode);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(g_orderDoc.IsAutoItemAdded(0), 1);
        EXPECT_TRUE(BackBufferIsBackdrop());
        // Once per order: the same order is not asked again.
        Script("");
        EXPECT_EQ(RunCall([&] { return setup.RunServicePrompt(kPromptRect, nullptr, -1, 0); }), 0);
    }

    // The stored arguments are "value + 1": the smallest int32 gives the
    // smallest value, never a wrapped one (the order keeps its lowest level),
    // and is no item id.
    SetPrompt(setup, 0, 1 | 8, "SERVICE", {{"LEVEL", 3, INT32_MIN}, {"ITEM", 2, INT32_MIN}});
    for (int choice = 0; choice < 2; ++choice) {
        NewOrder(1);
        Script(TapChoice(choice));
        EXPECT_EQ(RunCall([&] { return setup.RunServicePrompt(kPromptRect, nullptr, -1, 0); }), 1);
        EXPECT_EQ(PriceLevel(), choice == 0 ? 0 : -100);
        EXPECT_TRUE(Lines().empty());
    }
    SetPrompt(setup, 0, 1 | 8, "SERVICE", kFourChoices);

    // Not in its phase, not for this kind of order, or not asked for: nothing
    // is shown and nothing waits.
    NewOrder(1);
    Script("");
    EXPECT_EQ(RunCall([&] { return setup.RunServicePrompt(kPromptRect, nullptr, -1, 1); }), 0);
    EXPECT_EQ(RunCall([&] { return setup.RunServicePrompt(kPromptRect, nullptr, 1, 0); }), 0);
    NewOrder(2);
    EXPECT_EQ(RunCall([&] { return setup.RunServicePrompt(kPromptRect, nullptr, -1, 0); }), 0);
    EXPECT_EQ(g_orderDoc.IsAutoItemAdded(0), 0);
}

TEST_F(ConfigScreen, ServicePromptWaitsForAChoiceAndLaysOutItsRows) {
    CCommerceSetup setup;
    SetPrompt(setup, 0, 1 | 8, "SERVICE", kFourChoices);
    NewOrder(1);
    // A touch on the title or on an empty row is no choice: the prompt stays.
    Script("shot service_prompt\n" + TapRow(0, 36) + TapRow(6, 36) + TapChoice(0));
    EXPECT_EQ(RunCall([&] { return setup.RunServicePrompt(kPromptRect, nullptr, -1, 0); }), 1);
    EXPECT_EQ(PriceLevel(), 1);
    ExpectDataShot("service_prompt");

    // The second prompt, second phase, quick service, with a sixth choice:
    // twelve rows. Item ids outside 0..63999 add nothing but close the prompt.
    std::vector<PromptChoice> six = {{"A", 9, 0}, {"B", 9, 0}, {"C", 9, 0},
                                     {"D", 9, 0}, {"E", 9, 0}, {"NO ITEM", 2, 0}};
    SetPrompt(setup, 1, 1 | 2 | 16, "EXTRAS", six);
    NewOrder(2);
    Script(TapChoice(5, 21));
    EXPECT_EQ(RunCall([&] { return setup.RunServicePrompt(kPromptRect, nullptr, 1, 1); }), 1);
    EXPECT_EQ(g_orderDoc.IsAutoItemAdded(1), 1);
    EXPECT_TRUE(Lines().empty());
    six[5] = {"TOO FAR", 2, 64001};
    SetPrompt(setup, 1, 1 | 2 | 16, "EXTRAS", six);
    NewOrder(2);
    Script(TapChoice(5, 21));
    EXPECT_EQ(RunCall([&] { return setup.RunServicePrompt(kPromptRect, nullptr, -1, 1); }), 1);
    EXPECT_TRUE(Lines().empty());

    // A prompt without choices closes at once and is not marked done.
    SetPrompt(setup, 1, 1 | 2 | 16, "EMPTY", {});
    NewOrder(2);
    PaintBackdrop();
    Script("");
    EXPECT_EQ(RunCall([&] { return setup.RunServicePrompt(kPromptRect, nullptr, -1, 1); }), 1);
    EXPECT_EQ(g_orderDoc.IsAutoItemAdded(1), 0);
    EXPECT_TRUE(BackBufferIsBackdrop());
}

namespace {

// A table whose position -1 stands for this station; records 3 and 7 are used.
class CTwoUsed : public CRecordTable {
public:
    explicit CTwoUsed(int32_t warnIfEmpty, bool empty = false)
        : CRecordTable(-1, 12, warnIfEmpty), m_empty(empty) {}
    const char* GetName(int32_t position) override {
        if (position == -1)
            return "THIS STATION";
        if (!m_empty && position == 3)
            return "TERRACE";
        if (!m_empty && position == 7)
            return "DINING ROOM";
        return "";
    }

private:
    bool m_empty;
};

// The first two cells of the pick list's first column (2 x 10 grid below
// its title).
const std::string kTapFirstCell = "tap 61 28\n";
const std::string kTapSecondCell = "tap 61 56\n";
const std::string kTapExit = "tap 197 302\n";

} // namespace

TEST_F(ConfigScreen, PickFromListOffersTheUsedRecordsInOrder) {
    CTwoUsed table(0);
    Script("shot pick_from_list\n" + kTapSecondCell);
    EXPECT_EQ(RunCall([&] { return table.PickFromList(651, 0, 0, 100); }), 107);
    ExpectDataShot("pick_from_list");
    Script(kTapFirstCell);
    EXPECT_EQ(RunCall([&] { return table.PickFromList(651, 0, 0, 0); }), 3);
    Script(kTapExit);
    EXPECT_EQ(RunCall([&] { return table.PickFromList(651, 0, 0, 0); }), -1);

    // Nothing to choose: -1 at once, after the notice when the table asks for it.
    PaintBackdrop();
    CTwoUsed quiet(0, true);
    Script("");
    EXPECT_EQ(RunCall([&] { return quiet.PickFromList(651, 0, 0, 0); }), -1);
    CTwoUsed warning(1, true);
    Script("shot pick_nothing\nkey ENTER\n");
    EXPECT_EQ(RunCall([&] { return warning.PickFromList(651, 0, 0, 0); }), -1);
    ExpectDataShot("pick_nothing");
    EXPECT_TRUE(BackBufferIsBackdrop());
}
