// Choosing a key page on the headless screen: the menu list (unless one menu
// is in use or the menu is given), then the named pages of that menu, and
// back to the menus when the page list is left.
#include "CatalogueTestSupport.h"
#include "link/LinkScreenFixture.h"

#include "catalogue/KeyPageChooser.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/MenuNameTable.h"
#include "sampledata/SampleItems.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// The centre of cell (column, row) of the pick list's two columns of ten rows.
std::string TapCell(int column, int row) {
    const float w = 233.0f / 2.0f;
    const float h = 273.0f / 10.0f;
    const int x1 = 3 + static_cast<int>(static_cast<float>(column) * w);
    const int x2 = 3 + static_cast<int>(static_cast<float>(column + 1) * w);
    const int y1 = 15 + static_cast<int>(static_cast<float>(row) * h);
    const int y2 = 15 + static_cast<int>(static_cast<float>(row + 1) * h);
    return "tap " + std::to_string((x1 + x2) / 2) + " " + std::to_string((y1 + y2) / 2) + "\n";
}
const std::string kTapExit = "tap 197 302\n";

class KeyPageChooser : public LinkScreen {
protected:
    void SetUp() override {
        LinkScreen::SetUp();
        std::memcpy(savedNames, g_menuNameTable.GetData(), sizeof savedNames);
        BuildSampleMenuNames(g_menuNameTable);
        BuildSampleKeyPages(*lunch);
        BuildSampleKeyPages(*dinner);
        // The reference data owns the sets it created; they come back after the test.
        keptLunch = g_keyPageSets[kSampleMenuLunch];
        keptDinner = g_keyPageSets[kSampleMenuDinner];
        g_keyPageSets[kSampleMenuLunch] = lunch.get();
        g_keyPageSets[kSampleMenuDinner] = dinner.get();
    }
    void TearDown() override {
        g_keyPageSets[kSampleMenuLunch] = keptLunch;
        g_keyPageSets[kSampleMenuDinner] = keptDinner;
        std::memcpy(g_menuNameTable.GetData(), savedNames, sizeof savedNames);
        LinkScreen::TearDown();
    }
    CKeyPageSet* keptLunch = nullptr;
    CKeyPageSet* keptDinner = nullptr;

    std::unique_ptr<CKeyPageSet> lunch = std::make_unique<CKeyPageSet>(kSampleMenuLunch);
    std::unique_ptr<CKeyPageSet> dinner = std::make_unique<CKeyPageSet>(kSampleMenuDinner);
    uint8_t savedNames[CMenuNameTable::kDataSize];
};

TEST_F(KeyPageChooser, AsksTheMenuThenThePage) {
    MenuCountScope menus(kSampleMenuCount);
    // "Midi", then its third page, "Paiements".
    Script(TapCell(0, 0) + "shot choose_key_page\n" + TapCell(0, 2));
    EXPECT_EQ(RunCall([] { return ChooseKeyPage(-1); }), kSampleKeyPagePayments);
    ExpectShotIn("catalogue", "choose_key_page");

    // "Soir", its second page: menu x 100 + page.
    Script(TapCell(0, 1) + TapCell(0, 1));
    EXPECT_EQ(RunCall([] { return ChooseKeyPage(-1); }), 101);
}

TEST_F(KeyPageChooser, LeavingThePagesAsksTheMenuAgain) {
    MenuCountScope menus(kSampleMenuCount);
    // The given menu's pages, left: the menus are asked, and "Midi" chosen.
    Script(kTapExit + TapCell(0, 0) + TapCell(0, 4));
    EXPECT_EQ(RunCall([] { return ChooseKeyPage(kSampleMenuDinner); }), kSampleKeyPageBillA);
    // Leaving the pages, then the menus.
    Script(kTapExit + kTapExit);
    EXPECT_EQ(RunCall([] { return ChooseKeyPage(kSampleMenuLunch); }), -1);
}

TEST_F(KeyPageChooser, OneMenuAsksOnlyThePage) {
    MenuCountScope menus(1);
    Script(TapCell(0, 1));
    EXPECT_EQ(RunCall([] { return ChooseKeyPage(-1); }), kSampleKeyPageFunctions);
    Script(kTapExit);
    EXPECT_EQ(RunCall([] { return ChooseKeyPage(-1); }), -1);
}

TEST_F(KeyPageChooser, MenuWithoutKeyPagesGivesNone) {
    MenuCountScope menus(kSampleMenuCount);
    g_keyPageSets[kSampleMenuDinner] = nullptr;
    Script("");
    EXPECT_EQ(RunCall([] { return ChooseKeyPage(kSampleMenuDinner); }), -1);
    EXPECT_TRUE(BackBufferIsBackdrop());
}

} // namespace
