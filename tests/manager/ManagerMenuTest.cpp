// The manager functions menu: which entries each profile is offered, the
// menu's employee being current while it runs, and the screens of the top
// menu and of the special functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "manager/ManagerMenu.h"
#include "payments/EftContext.h"
#include "staff/StaffScreensTestSupport.h"

namespace {

constexpr int32_t kMe = CEmployeeTable::kCurrent;
constexpr int32_t kFloorPlanByte = 469;

std::vector<int32_t> Codes(ManagerMenu menu) {
    const ManagerMenuEntries m = GetManagerMenuEntries(menu);
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < m.count; ++i)
        codes.push_back(m.entries[i].code);
    return codes;
}

bool Offers(ManagerMenu menu, int32_t code) {
    for (int32_t c : Codes(menu))
        if (c == code)
            return true;
    return false;
}

// The row of option n (0..6) of a button grid page.
std::string TapRow(int n) {
    return Tap(120, 31 + static_cast<int>((n + 0.5f) * (288 - 31) / 7.0f));
}
const std::string kExit = "tap 198 302\n";

class ManagerMenuTest : public StaffScreensTest {
protected:
    void SetUp() override {
        StaffScreensTest::SetUp();
        std::memset(g_eftContext.GetData(), 0, EftConfigRecord::kSize);
        g_employeeTable.SetCurrent(kSampleNoRights);
        m_floorPlanToggle = g_commerceSetup.ToggleFloorPlan(0);
    }
    void TearDown() override {
        if (g_commerceSetup.ToggleFloorPlan(0) != m_floorPlanToggle)
            g_commerceSetup.ToggleFloorPlan(1);
        StaffScreensTest::TearDown();
    }
    int32_t m_floorPlanToggle = 1;
    JobProfileRecord& NoRights() {
        return g_employeeTable.GetProfileTable().At(kSampleProfileNoRights);
    }
};

TEST_F(ManagerMenuTest, TopMenuGatesFollowTheRights) {
    g_commerceSetup.GetData()[kFloorPlanByte] = 0;
    // Without any right only "Review invoices" is offered.
    EXPECT_EQ(Codes(ManagerMenu::Top), (std::vector<int32_t>{25}));

    // Batch readings alone open the global reading, whose entries all need
    // the global reading right.
    NoRights().SetUInt8(116, 0x02);
    EXPECT_EQ(Codes(ManagerMenu::Top), (std::vector<int32_t>{3, 25}));
    EXPECT_TRUE(Codes(ManagerMenu::GlobalReading).empty());
    NoRights().SetUInt8(116, 0x03);
    EXPECT_EQ(Codes(ManagerMenu::GlobalReading), (std::vector<int32_t>{1, 3, 6, 7, 8, 9}));
    NoRights().SetUInt8(116, 0);

    // Purchases alone do not open the inventory; item maintenance alone
    // does not open the special functions.
    NoRights().SetUInt8(117, 0x80);
    NoRights().SetInt8(77, 0);
    EXPECT_EQ(Codes(ManagerMenu::Top), (std::vector<int32_t>{25}));
    EXPECT_EQ(Codes(ManagerMenu::Inventory), (std::vector<int32_t>{7}));
    EXPECT_EQ(Codes(ManagerMenu::SpecialFunctions), (std::vector<int32_t>{8, 9, 10}));

    // The pager entry follows the station's option only.
    g_settings.GetData()[597] = 0x01;
    EXPECT_TRUE(Offers(ManagerMenu::Top, 27));
    g_settings.GetData()[597] = 0;
}

TEST_F(ManagerMenuTest, FloorPlanEntryNamesWhatItWillDo) {
    NoRights().SetInt8(56, 0);
    if (g_commerceSetup.ToggleFloorPlan(0) == 0)
        g_commerceSetup.ToggleFloorPlan(1);
    g_commerceSetup.GetData()[kFloorPlanByte] = 0;
    EXPECT_FALSE(Offers(ManagerMenu::Top, 16) || Offers(ManagerMenu::Top, 17));
    g_commerceSetup.GetData()[kFloorPlanByte] = 1;
    const ManagerMenuEntries on = GetManagerMenuEntries(ManagerMenu::Top);
    ASSERT_EQ(on.count, 2);
    EXPECT_EQ(on.entries[1].code, 17);
    EXPECT_EQ(on.entries[1].labelResId, 842); // "Disable tables floor plan"
    g_commerceSetup.ToggleFloorPlan(1);
    const ManagerMenuEntries off = GetManagerMenuEntries(ManagerMenu::Top);
    ASSERT_EQ(off.count, 2);
    EXPECT_EQ(off.entries[1].code, 16);
    EXPECT_EQ(off.entries[1].labelResId, 841); // "Enable tables floor plan"
}

TEST_F(ManagerMenuTest, SampleManagerIsOfferedHisFunctions) {
    g_employeeTable.SetCurrent(kSampleManager);
    EXPECT_EQ(Codes(ManagerMenu::Top),
              (std::vector<int32_t>{1,  2,  3,  35, 4,  5,  29, 6,  7,  9,  8,  25,
                                    19, 11, 24, 20, 12, 13, 14, 15, 26, 28, 36, 30}));
    EXPECT_EQ(Codes(ManagerMenu::SpecialFunctions),
              (std::vector<int32_t>{11, 12, 1, 8, 9, 10, 2, 3, 13}));
    EXPECT_EQ(Codes(ManagerMenu::Operator), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Codes(ManagerMenu::Void), (std::vector<int32_t>{1, 2}));
    // "Carte promo" holds the statement of a card.
    const ManagerMenuEntries top = GetManagerMenuEntries(ManagerMenu::Top);
    ASSERT_EQ(top.entries[top.count - 2].code, 36);
    EXPECT_EQ(top.entries[top.count - 2].labelResId, 351);
    EXPECT_EQ(Codes(ManagerMenu::PromoCard), (std::vector<int32_t>{1}));
}

TEST_F(ManagerMenuTest, MenuEmployeeIsCurrentWhileItRuns) {
    // The manager is logged in; the menu of the employee without rights
    // shows only his one entry, and the manager is current again after.
    g_employeeTable.SetCurrent(kSampleManager);
    Script("shot top_norights\n" + kExit);
    EXPECT_EQ(RunCall([] { return g_employeeTable.RunManagerMenu(kSampleNoRights); }), 0);
    ExpectShotIn("manager", "top_norights");
    EXPECT_EQ(g_employeeTable.GetCurrent(), kSampleManager);

    // Nobody was logged in: employee 0 is current afterwards.
    g_employeeTable.ClearCurrent();
    Script(kExit);
    EXPECT_EQ(RunCall([] { return g_employeeTable.RunManagerMenu(kSampleManager); }), 0);
    EXPECT_EQ(g_employeeTable.GetCurrent(), 0);
}

TEST_F(ManagerMenuTest, ManagerScreensOfTheTopAndSpecialFunctions) {
    g_employeeTable.SetCurrent(kSampleManager);
    // Page 2 of the top menu holds "Special functions" in its last row.
    Script("shot top_manager\ntap 120 302\n" + TapRow(6) + "shot special_functions\n" + kExit +
           kExit);
    EXPECT_EQ(RunCall([] { return g_employeeTable.RunManagerMenu(kMe); }), 0);
    ExpectShotIn("manager", "top_manager");
    ExpectShotIn("manager", "special_functions");
}

TEST_F(ManagerMenuTest, RecalledInvoiceOfAThousandOrMoreClosesEveryMenu) {
    // Review invoices, the recall of the current employee's closed bills,
    // then Void (or where it would be) on the settlement screen.
    const std::string recallAndVoid = TapRow(0) + TapRow(0) + Tap(206, 245);
    const std::string settlementExit = Tap(206, 302);
    struct Case {
        int32_t invoice;
        std::string rest;
        int32_t result;
    };
    const Case cases[] = {
        // Bill 999 offers no Void: its screen is left by Exit and both menus
        // stay until their own Exit.
        {999, settlementExit + kExit + kExit, 0},
        // Bill 1000 is voided once the manager allows it: every menu closes
        // at once and returns it.
        {1000, "type " + std::string(kSampleManagerPin) + "\nkey ENTER\n", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invoice);
        StartServer("recall-invoices 1\nrecall-first " + std::to_string(c.invoice) + "\n",
                    LocalTime(2026, 12, 15, 12, 0));
        Script(recallAndVoid + c.rest);
        EXPECT_EQ(RunCall([] { return g_employeeTable.RunManagerMenu(kMe); }), c.result);
        const std::vector<std::string> recalls = NotesOf("GETINVOICE");
        ASSERT_FALSE(recalls.empty());
        EXPECT_EQ(recalls.back(), "first 0 employee " + std::to_string(kSampleNoRights) +
                                      " cursor 999999999 place 0");
        EXPECT_EQ(g_employeeTable.GetCurrent(), kSampleNoRights);
        m_server.Stop();
    }
}

} // namespace
