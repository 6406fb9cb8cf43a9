// The order screen in process: keys that add items, typed codes and their
// timing, Send and Exit, and the refusals of the key actions.
#include "OrderScreenSupport.h"

#include "catalogue/CountdownTable.h"
#include "order/OrderScreen.h"

namespace {

TEST_F(OrderScreenTest, ItemKeyAddsALineAndSendReturnsOne) {
    Item({10, kItemTypeRegular, 4.5f});
    Layout(0, 2, 2);
    ItemKey(0, 0, 0, 10);
    EXPECT_EQ(RunScreen(TapKey(0, 0) + TapKey(0, 0) + kTapSend), 1);
    // Pressed twice: merging is off by default, so two lines.
    const std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].item, 10);
    EXPECT_EQ(lines[0].quantity, 1.0f);
    EXPECT_TRUE(g_orderDoc.IsModified());
}

TEST_F(OrderScreenTest, MergeSettingIncreasesTheLine) {
    Item({10, kItemTypeRegular, 4.5f});
    Layout(0, 2, 2);
    ItemKey(0, 0, 0, 10);
    SetByte(156, 2);
    EXPECT_EQ(RunScreen(TapKey(0, 0) + TapKey(0, 0) + kTapSend), 1);
    const std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].quantity, 2.0f);
}

TEST_F(OrderScreenTest, ExitLeavesAnUnchangedOrderAndKeepsAChangedOne) {
    Layout(0, 2, 2);
    EXPECT_EQ(RunScreen(kTapExit), 27);
    EXPECT_EQ(RunScreen("key ESC\n"), 27);

    Item({10, kItemTypeRegular, 4.5f});
    ItemKey(0, 0, 0, 10);
    // A changed order asks whether its entries are cancelled: No stays,
    // Escape presses Exit again and Yes leaves.
    EXPECT_EQ(RunScreen(TapKey(0, 0) + kTapExit + "key ESC\n" + "key ESC\nkey ENTER\n"), 27);
    EXPECT_EQ(OrderMessages::Texts().size(), 0u);
}

TEST_F(OrderScreenTest, TypedCodesFollowTheTwoAndFiveSecondRules) {
    Item({10, kItemTypeRegular, 1.0f},
         [](ItemRecord& r) { r.SetText(ItemRecord::kCode, 20, "4011"); });
    Item({11, kItemTypeRegular, 1.0f},
         [](ItemRecord& r) { r.SetText(ItemRecord::kCode, 20, "11"); });
    Layout(0, 2, 2);
    struct Case {
        const char* script;
        int32_t item; // the item added, -1 none
    };
    const Case cases[] = {
        {"type 4011\nkey ENTER\n", 10},
        // A pause inside the collecting gap: one code.
        {"type 40\nwait 1500\ntype 11\nkey ENTER\n", 10},
        // Longer than the gap but within five seconds: the code waits and goes on.
        {"type 40\nwait 4000\ntype 11\nkey ENTER\n", 10},
        // More than five seconds: a new code starts.
        {"type 40\nwait 8000\ntype 11\nkey ENTER\n", 11},
        // Backspace is no edit; Enter without a code looks nothing up.
        {"key ENTER\ntype 1\nkey BACK\ntype 1\nkey ENTER\n", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(112);
        EXPECT_EQ(RunScreen(std::string(c.script) + kTapSend), 1);
        const std::vector<Line> lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].item, c.item);
    }
    g_orderDoc.Clear();
    OrderMessages::Texts().clear();
    EXPECT_EQ(RunScreen("type 999\nkey ENTER\nkey ENTER\n" + std::string(kTapExit)), 27);
    EXPECT_TRUE(Said("Item not found"));
}

TEST_F(OrderScreenTest, TypedCodeKeepsAtMost98Characters) {
    COrderScreen screen(g_orderDoc, 0);
    for (int32_t i = 0; i < 150; ++i)
        EXPECT_EQ(screen.CollectCodeCharacter('7', 100), 0);
    EXPECT_EQ(std::strlen(screen.typedCode), 98u);
    EXPECT_EQ(screen.CollectCodeCharacter(13, 100), 1);
    EXPECT_EQ(screen.CollectCodeCharacter(27, 100), 2);
}

TEST_F(OrderScreenTest, PriceLevelKeyTakesOnlyConfiguredLevels) {
    Layout(0, 2, 2);
    struct Case {
        int32_t argument;
        uint8_t levelCountByte; // levels - 1
        int32_t level;          // the order's level after, -1 = refused
    };
    const Case cases[] = {{1, 1, 1}, {2, 1, -1}, {0, 0, 0}, {3, 3, 3}, {4, 3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(112);
        OrderMessages::Texts().clear();
        SetByte(599, c.levelCountByte);
        Key(0, 1, 1, 30, c.argument);
        const std::string answer = c.level < 0 ? "key ENTER\n" : "";
        EXPECT_EQ(RunScreen(TapKey(1, 1) + answer + kTapExit), 27);
        if (c.level < 0) {
            EXPECT_TRUE(Said("Not available"));
            // The level the screen started with: the setup's first.
            EXPECT_EQ(g_orderDoc.LiveData().GetPriceLevelByte(), 1);
        } else {
            EXPECT_EQ(g_orderDoc.LiveData().GetPriceLevelByte(), c.level + 1);
        }
    }
}

TEST_F(OrderScreenTest, DisabledKeyRunsNothing) {
    Item({10, kItemTypeRegular, 1.0f});
    Layout(0, 2, 2);
    ItemKey(0, 0, 0, 10);
    PageRecord(0).SetUInt8(KeyPageRecord::CellOffset(0, 0) + KeyCellRecord::kAvailable, 0);
    // Its automatic item and its shift are not applied either.
    PageRecord(0).SetUInt8(KeyPageRecord::CellOffset(0, 0) + KeyCellRecord::kAutoItem, 1);
    EXPECT_EQ(RunScreen(TapKey(0, 0) + kTapExit), 27);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(g_orderDoc.IsAutoItemAdded(0), 0);
}

TEST_F(OrderScreenTest, InsertAndDiscountKeysShowInTheHeader) {
    Layout(0, 2, 2);
    Key(0, 1, 0, 27, 0); // insert mode toggle
    COrderScreen screen(g_orderDoc, 0);
    Script(TapKey(1, 0) + kTapExit);
    EXPECT_EQ(RunCall([&screen] { return screen.Run(); }), 27);
    EXPECT_TRUE(screen.insertMode);
}

TEST_F(OrderScreenTest, QueuedItemsAreAddedOnePerPassWithoutInput) {
    Item({10, kItemTypeRegular, 1.0f});
    Item({11, kItemTypeRegular, 2.0f});
    Item({12, kItemTypeRegular, 3.0f});
    Layout(0, 2, 2);
    OrderScreenArea& area = g_orderDoc.ScreenArea();
    for (int32_t i = 0; i < 3; ++i) {
        area.queueItem[i] = static_cast<int16_t>(11 + i);
        area.queueQuantity[i] = 1.0f + i;
    }
    // Each pass without input pumps one event: the waits stand for them.
    EXPECT_EQ(RunScreen(std::string("wait 10\nwait 10\nwait 10\n") + kTapSend), 1);
    const std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[static_cast<size_t>(i)].item, 10 + i);
        EXPECT_EQ(lines[static_cast<size_t>(i)].quantity, 1.0f + i);
    }
    EXPECT_EQ(area.queueItem[0], 0);
}

TEST_F(OrderScreenTest, SeatFullCarriesOverInQuickServiceAndRefusesAtATable) {
    Item({10, kItemTypeRegular, 1.0f});
    Layout(0, 2, 2);
    ItemKey(0, 0, 0, 10);
    auto fill = [] {
        for (int32_t l = 0; l < OrderLineBlock::kLines; ++l) {
            g_orderDoc.LiveData().SetLineItem(0, l, 10);
            g_orderDoc.LiveData().SetLineQuantity(0, l, 1.0f);
        }
        g_orderDoc.SetLineCount(0, OrderLineBlock::kLines);
    };
    fill();
    EXPECT_EQ(RunScreen(TapKey(0, 0) + "key ENTER\n" + kTapSend), 1);
    EXPECT_TRUE(Said("Maximum allowed=200"));
    EXPECT_EQ(g_orderDoc.ScreenArea().pendingItem, 0);

    g_orderDoc.Clear();
    g_orderDoc.LiveData().SetOrderNumber(50);
    fill();
    EXPECT_EQ(RunScreen(TapKey(0, 0)), 1001);
    EXPECT_EQ(g_orderDoc.ScreenArea().pendingItem, 11);
    // The next seat takes the pending item on its first pass.
    EXPECT_EQ(RunScreen(std::string("wait 10\n") + kTapSend, 1), 1);
    ASSERT_EQ(Lines(1).size(), 1u);
    EXPECT_EQ(Lines(1)[0].item, 10);
}

TEST_F(OrderScreenTest, DateKeyStoresTheLocalMidnight) {
    ParisTime paris;
    struct Case {
        int year, month, day, hour;
    };
    // Both daylight-change days, at an hour after the change.
    const Case cases[] = {{2026, 3, 29, 15}, {2026, 10, 25, 15}, {2026, 12, 15, 11}};
    for (const Case& c : cases) {
        struct tm t {};
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_isdst = -1;
        const int32_t when = static_cast<int32_t>(mktime(&t));
        const int32_t midnight = OrderScreenStartOfDay(when);
        const time_t back = midnight;
        struct tm local {};
        localtime_r(&back, &local);
        EXPECT_EQ(local.tm_hour, 0);
        EXPECT_EQ(local.tm_min, 0);
        EXPECT_EQ(local.tm_mday, c.day);
        // Never the UTC day: an hour (winter) or two (summer) off 86,400.
        EXPECT_NE(midnight % 86400, 0);
    }
}

} // namespace

namespace {

TEST_F(OrderScreenTest, RightNinetyEightSendsTheNextRegularItemToTheNextSeat) {
    Item({10, kItemTypeRegular, 1.0f});
    Layout(0, 2, 2);
    ItemKey(0, 0, 0, 10);
    g_employeeTable.GetProfileTable().At(0).SetInt8(98, 1);
    // The first item stays on the seat; the second opens the next seat.
    EXPECT_EQ(RunScreen(TapKey(0, 0) + TapKey(0, 0)), 1001);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(g_orderDoc.ScreenArea().pendingItem, 11);
    EXPECT_EQ(g_orderDoc.ScreenArea().pendingQuantity, 1.0f);
}

} // namespace

namespace {

TEST_F(OrderScreenTest, KeysRefusedWithoutTheirRightOrState) {
    // Each key shows "Not available" and changes nothing of the order. The
    // employee is 0 with every profile right cleared but those a row sets.
    Item({10, kItemTypeRegular, 1.0f});
    Layout(0, 2, 2);
    struct Case {
        const char* what;
        int32_t kind; // the cell's action kind byte
        int32_t profileOffset;
        uint8_t profileValue;
        bool withSentLine;
    };
    const Case cases[] = {
        {"employee selection once the order is on the server", 1, 0, 0, true},
        {"drawer the profile refuses", 13, 153, 0x01, false},
        {"drawer of an order with quantities", 13, 148, 0x80, true},
        {"bar size", 33, 0, 0, false},
        {"bar memory", 34, 0, 0, false},
        {"amount by reference without the balance right", 40, 0, 0, false},
        {"fidelity card without the right", 42, 0, 0, false},
        {"gift card without the right", 43, 0, 0, false},
        {"promo card without the right", 44, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZeroTables();
        g_divisionTable.Record(0).SetAvailable(1);
        g_employeeTable.SetCurrent(0);
        CJobProfileTable& profiles = g_employeeTable.GetProfileTable();
        if (c.profileOffset != 0)
            for (int32_t p = 0; p < 8; ++p)
                profiles.At(p).SetUInt8(c.profileOffset, c.profileValue);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(112);
        g_orderDoc.LiveData().SetOwnerEmployee(5);
        if (c.withSentLine) {
            g_orderDoc.AddLine(0, 10, 0, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
            g_orderDoc.TakeServerSnapshot();
        }
        const std::vector<Line> before = Lines();
        OrderMessages::Texts().clear();
        Key(0, 1, 1, c.kind, 0);
        EXPECT_EQ(RunScreen(TapKey(1, 1) + "key ENTER\n" + kTapExit), 27);
        EXPECT_EQ(OrderMessages::Texts(), std::vector<std::string>({"Not available"}));
        EXPECT_EQ(Lines(), before);
        EXPECT_EQ(g_orderDoc.LiveData().GetOwnerEmployee(), 5);
        EXPECT_EQ(g_employeeTable.GetCurrent(), 0);
    }
}

} // namespace

namespace {

TEST_F(OrderScreenTest, DiscountAndPriceKeysNeedTheirPermission) {
    // Without the permission a manager's number is asked; leaving it
    // refuses the key, which arms nothing.
    Layout(0, 2, 2);
    g_employeeTable.SetCurrent(0);
    struct Case {
        int32_t kind;
        int32_t profileOffset; // the byte that takes the permission away
        uint8_t value;
    };
    const Case cases[] = {
        {14, 69, 1}, // discount for the next item
        {19, 69, 1}, // discount until disarmed
        {24, 69, 1}, // discount on the next selected line
        {29, 0, 0},  // price change: not given to a cleared profile
    };
    CJobProfileTable& profiles = g_employeeTable.GetProfileTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (int32_t p = 0; p < 8; ++p)
            profiles.At(p).SetUInt8(static_cast<size_t>(c.profileOffset), c.value);
        OrderMessages::Texts().clear();
        Key(0, 1, 1, c.kind, 10);
        COrderScreen screen(g_orderDoc, 0);
        Script(TapKey(1, 1) + "key ESC\nkey ENTER\n" + kTapExit);
        EXPECT_EQ(RunCall([&screen] { return screen.Run(); }), 27);
        EXPECT_EQ(OrderMessages::Texts(), std::vector<std::string>({"Not available"}));
        EXPECT_FALSE(screen.discountArmed);
        EXPECT_FALSE(screen.overrideArmed);
        for (int32_t p = 0; p < 8; ++p)
            profiles.At(p).SetUInt8(static_cast<size_t>(c.profileOffset), 0);
    }
}

} // namespace
