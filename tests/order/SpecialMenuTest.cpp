// The order screen's Special menu in process: which entries the order and
// the rights offer, the copy and paste of a whole order, the pre-order time,
// the entries that change the order's own fields, and the menu and the card
// entry as they are drawn.
#include "OrderScreenSupport.h"

#include "order/OrderScreen.h"
#include "staff/JobProfileTable.h"

#include <string>
#include <vector>

namespace {

// Checks the Special menu in two ways: by asking a COrderScreen for its entry codes or running one
// code directly, and by tapping through the whole screen with a script. An entry's cell depends on
// which entries stand before it, so the tapped positions hold only for the order and rights that
// the test has just set. Order, profile, settings, price mode and clock are globals. Each test
// therefore sets up its rights and its order before it opens a screen, and what would outlast it
// is put back afterwards.
constexpr const char* kTapSpecial = "tap 148 280\n";
constexpr const char* kTapKeypadButton = "tap 185 107\n";
constexpr const char* kYes = "key ENTER\n";
constexpr const char* kNo = "key ESC\n";

// The menu cell of entry k, filled column by column, eight a column.
std::string TapEntry(int32_t k) {
    // Integer division and remainder give the cell: entry 7 is the last of column 0 and entry 8
    // the first of column 1.
    const int32_t column = k / 8;
    const int32_t row = k % 8;
    // Adding one half aims at the middle of the cell. A column is 233 / 3 wide and a row 239 / 8
    // high, so entry 7 is tapped at 41, 253 and entry 8 at 119, 43.
    const int32_t x = 3 + static_cast<int32_t>((column + 0.5) * 233.0 / 3.0);
    const int32_t y = 29 + static_cast<int32_t>((row + 0.5) * 239.0 / 8.0);
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

constexpr int32_t kSteak = 10;
constexpr int32_t kWine = 11;

class SpecialMenu : public OrderScreenTest {
protected:
    void SetUp() override {
        OrderScreenTest::SetUp();
        Item({kSteak, kItemTypeRegular, 3.5f});
        Item({kWine, kItemTypeRegular, 2.0f});
        Layout(0, 2, 2);
        // With an empty profile a test sees only the effect of the rights it sets itself.
        Profile().Clear();
    }
    // Clears what would otherwise carry over into later tests, the held copy included, since that
    // would turn up as a paste entry in their menus. The void log is handed out as const, hence
    // the cast.
    void TearDown() override {
        Profile().Clear();
        const_cast<VoidLogRecord&>(g_orderDoc.GetVoidLog()).Clear();
        g_orderDoc.ScreenArea().copyHeld = 0;
        OrderScreenTest::TearDown();
    }
    static JobProfileRecord& Profile() { return g_employeeTable.GetProfileTable().At(0); }
    static void PutLine(int32_t seat, int32_t l, int32_t item, float quantity, float sent = 0.0f,
                        uint8_t packed = 0) {
        // Writes straight into the live record, so a test can set up states such as a line already
        // sent without going through the screen.
        OrderDataRecord& d = g_orderDoc.LiveData();
        d.SetLineItem(seat, l, static_cast<uint16_t>(item));
        d.SetLineQuantity(seat, l, quantity);
        d.SetLinePacked(seat, l, packed);
        g_orderDoc.SetSentQuantity(seat, l, sent);
        // The count only grows, so rewriting a lower line does not cut off the ones behind it.
        if (g_orderDoc.GetLineCount(seat) < l + 1)
            g_orderDoc.SetLineCount(seat, l + 1);
    }
    static void Order(int32_t number, int8_t mode = 0) {
        // Clearing comes first because it would wipe the number and mode, and anything else a test
        // has set on the order. As the cases use them, 112 is a table, 50 quick service and -45 a
        // delivery.
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(static_cast<int16_t>(number));
        g_orderDoc.LiveData().SetOrderMode(mode);
    }
    // Quick service with the save, load, visitor and copy rights.
    static void QuickRights() {
        // These calls write whole bytes, so any other right a test needs in the same byte must be
        // combined into the value, not set before this call.
        Profile().SetUInt8(148, 0x08 | 0x10);
        Profile().SetUInt8(2318, 0x80);
        Profile().SetUInt8(124, 0x04);
        g_deliverySettings.GetData()[DeliverySettingsRecord::kOrderScreenOption] = 1;
    }
    static std::string OrderName() {
        // One byte more than the field leaves room for the terminator when the name fills it
        // completely.
        char name[OrderDataRecord::kOrderNameSize + 1];
        g_orderDoc.LiveData().CopyText(OrderDataRecord::kOrderName, OrderDataRecord::kOrderNameSize,
                                       name, sizeof name);
        return name;
    }
    static std::string Email() {
        char text[OrderDataRecord::kEmailAddressSize + 1];
        g_orderDoc.LiveData().CopyText(OrderDataRecord::kEmailAddress,
                                       OrderDataRecord::kEmailAddressSize, text, sizeof text);
        return text;
    }
};

TEST_F(SpecialMenu, EntriesFollowTheOrderAndTheRights) {
    // The codes are listed in menu order, so an index in the list is also the entry number that
    // TapEntry takes.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        bool recipeMode;
        std::vector<int32_t> codes;
    };
    const Case cases[] = {
        {"table without lines", [] { Order(112); }, false, {1, 2, 3, 4, 10, 18, 30}},
        {"recipe mode armed", [] { Order(112); }, true, {1, 2, 3, 4, 7, 18, 30}},
        {"batch order of a table with new lines",
         [] {
             Order(112);
             // In all these cases an order with a line gets 5 and 15 at the front, which moves
             // every later entry two cells on.
             PutLine(0, 0, kSteak, 1.0f);
             Profile().SetUInt8(148, 0x04);
         },
         false,
         {5, 15, 1, 2, 19, 3, 4, 10, 18, 30}},
        {"batch order once something was sent",
         [] {
             Order(112);
             // The same order as before except for the sent quantity, which is enough to take away
             // the batch entry 19.
             PutLine(0, 0, kSteak, 1.0f, 1.0f);
             Profile().SetUInt8(148, 0x04);
         },
         false,
         {5, 15, 1, 2, 3, 4, 10, 18, 30}},
        {"a batch order goes back",
         [] {
             Order(112);
             PutLine(0, 0, kSteak, 1.0f);
             Profile().SetUInt8(148, 0x04);
             // Mode 10 marks the batch order, so the entry that undoes it, 20, takes the place of
             // 19.
             g_orderDoc.LiveData().SetOrderMode(10);
         },
         false,
         {5, 15, 1, 2, 20, 3, 4, 10, 18, 30}},
        {"rights of a manager at a table",
         [] {
             Order(112);
             Profile().SetUInt8(53, 1);
             Profile().SetUInt8(89, 1);
             Profile().SetUInt8(2318, 0x04);
             Profile().SetUInt8(124, 0x02);
             SetByte(163, 1);
             SetByte(569, 3);
         },
         false,
         {1, 2, 3, 4, 8, 10, 25, 13, 14, 18, 30, 23, 29}},
        {"a profile without the table functions",
         [] {
             Order(112);
             // These bytes work the other way round: a value of 1 withholds. Together with byte 88
             // they remove 1, 2, 3, 4 and 10 from the menu of an empty table.
             for (int32_t offset : {79, 84, 85, 86})
                 Profile().SetUInt8(static_cast<size_t>(offset), 1);
             Profile().SetUInt8(88, 1);
         },
         false,
         {18, 30}},
        {"quick service",
         [] {
             Order(50);
             PutLine(0, 0, kSteak, 1.0f);
             QuickRights();
         },
         false,
         {5, 15, 10, 16, 18, 30, 21, 22, 26}},
        {"quick service holding a copy",
         [] {
             Order(50);
             QuickRights();
             // A held copy brings entry 17, the paste. Entry 16, the copy, is missing because this
             // order has no lines.
             g_orderDoc.ScreenArea().copyHeld = 1;
         },
         false,
         {10, 17, 18, 30, 22, 26}},
        {"a delivery being voided", [] { Order(-45, 1); }, false, {10}},
        {"a dispatched delivery",
         [] {
             Order(-45);
             g_deliverySettings.GetData()[DeliverySettingsRecord::kDeliveryMode] = 2;
             g_deliverySettings.GetData()[DeliverySettingsRecord::kDispatchOrderOption] = 1;
         },
         false,
         {10, 18, 30, 27}},
        {"a dispatched delivery printing at once",
         [] {
             Order(-45);
             g_deliverySettings.GetData()[DeliverySettingsRecord::kDeliveryMode] = 2;
             g_deliverySettings.GetData()[DeliverySettingsRecord::kDispatchOrderOption] = 1;
             // The print flag alone decides between 27, which sets it, and 28, which takes it
             // back.
             g_orderDoc.LiveData().SetOrderFlags(OrderDataRecord::kOrderFlagPrint);
         },
         false,
         {10, 18, 30, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rights, settings and the held copy of the case before must go first, or its entries
        // would show up in this one.
        Profile().Clear();
        ZeroTables();
        g_orderDoc.ScreenArea().copyHeld = 0;
        c.setUp();
        COrderScreen screen(g_orderDoc, 0);
        screen.Start();
        // Recipe mode belongs to the screen and not to the order, so it is set on the object once
        // the screen has started.
        screen.recipeMode = c.recipeMode;
        EXPECT_EQ(screen.SpecialMenuCodes(), c.codes);
    }
}

TEST_F(SpecialMenu, CopyAndPasteOfAWholeOrder) {
    QuickRights();
    Order(112);
    ASSERT_EQ(g_orderDoc.AddName("Birthday"), 1);
    // The packed byte holds the course in its upper half and the price mode in its lower one: 0x10
    // is course 1 in mode 0, and 0x21 below is course 2 in mode 1.
    PutLine(0, 0, kSteak, 2.0f, 0.0f, 0x10);
    PutLine(3, 0, kWine, 1.0f, 1.0f, 0x21);
    // Marks seat 0 as changed, so that the unmodified order found after the copy is the copy's
    // doing.
    g_orderDoc.MarkBillChanged(0, 1);
    // Copy (entry 8 of a table with lines) holds the order and leaves by
    // Exit without asking anything: the order counts as unmodified.
    EXPECT_EQ(RunScreen(kTapSpecial + TapEntry(7)), 27);
    EXPECT_EQ(g_orderDoc.ScreenArea().copyHeld, 1);
    EXPECT_FALSE(g_orderDoc.IsModified());

    struct Case {
        const char* name;
        int32_t number;
        // The paste is the sixth entry of an empty table but the second in quick service, which
        // lacks the four table entries 1 to 4.
        int32_t entry; // where "Paste the order" lies
        bool allSeats;
        int32_t highestCourse;
    };
    const Case cases[] = {
        {"table", 112, 5, true, 2},
        {"quick service", 50, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the order but not the held copy, so the one copy made above serves both cases.
        Order(c.number);
        g_priceModeTable.SetCurrentMode(2);
        // The pasted lines were never sent: Exit asks.
        EXPECT_EQ(RunScreen(kTapSpecial + TapEntry(c.entry) + kTapExit + kYes), 27);
        const OrderDataRecord& d = g_orderDoc.LiveData();
        EXPECT_EQ(d.GetNameCount(), 1);
        EXPECT_STREQ(g_orderDoc.GetName(0), "Birthday");
        EXPECT_EQ(g_orderDoc.GetLineCount(0), 1);
        EXPECT_EQ(d.GetLineItem(0, 0), kSteak);
        EXPECT_EQ(d.GetLineQuantity(0, 0), 2.0f);
        // The current price mode replaces the line's; the course stays.
        EXPECT_EQ(d.GetLinePacked(0, 0), 0x12);
        // Quick service takes over seat 0 only. The wine of seat 3 stays out, and with it course
        // 2, so the highest course is 1 there.
        EXPECT_EQ(g_orderDoc.GetLineCount(3), c.allSeats ? 1 : 0);
        EXPECT_EQ(d.GetLineQuantity(3, 0), c.allSeats ? 1.0f : 0.0f);
        if (c.allSeats) {
            // 0x21 keeps its course 2 and changes price mode 1 for the current 2, which gives
            // 0x22.
            EXPECT_EQ(d.GetLinePacked(3, 0), 0x22);
        }
        EXPECT_EQ(d.GetHighestServiceNumber(), c.highestCourse);
        EXPECT_EQ(d.GetBlockChanged(0), 1);
    }
    // The price mode is global and would change the packed bytes of lines entered in later tests.
    g_priceModeTable.SetCurrentMode(0);
}

TEST_F(SpecialMenu, PreOrderTimeIsTheTypedTimeOfToday) {
    ParisTime paris;
    Profile().SetUInt8(124, 0x02);
    // The clock is given in milliseconds, but the requested time is expected in seconds. Every
    // case starts with time 123 and both flags, so a field that was cleared can be told from one
    // left alone.
    struct Case {
        const char* name;
        int64_t nowMillis;
        std::string answer;
        int32_t requested;
        uint8_t flags;
    };
    // A typed time, or none, drops the delay flag and keeps the print flag; leaving the entry
    // keeps both.
    const uint8_t both = OrderDataRecord::kOrderFlagPrint | OrderDataRecord::kOrderFlagDelayTime;
    const Case cases[] = {
        {"typed", kNowMillis, "type 1930\nkey ENTER\n", 1797359400,
         OrderDataRecord::kOrderFlagPrint},
        // The day the clocks go back has 25 hours.
        {"typed on the day of the change", 1792922400000LL, "type 1930\nkey ENTER\n", 1792953000,
         OrderDataRecord::kOrderFlagPrint},
        {"none", kNowMillis, kTapKeypadButton, 0, OrderDataRecord::kOrderFlagPrint},
        {"left", kNowMillis, kNo, 123, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock has to be set before the screen runs, because the typed hour is placed on the
        // current day.
        PlatSetUtcMillis(c.nowMillis);
        Order(112);
        g_orderDoc.LiveData().SetRequestedTime(123);
        g_orderDoc.LiveData().SetOrderFlags(both);
        // "Pre-order" is the sixth entry of an empty table.
        EXPECT_EQ(RunScreen(kTapSpecial + TapEntry(5) + c.answer + kTapExit), 27);
        // On the day of the change midnight is 1792879200, and 19:30 comes 20.5 hours later, at
        // 1792953000. Adding only 19.5 hours to midnight would be an hour early.
        EXPECT_EQ(g_orderDoc.LiveData().GetRequestedTime(), c.requested);
        EXPECT_EQ(g_orderDoc.LiveData().GetOrderFlags(), c.flags);
    }
    // The clock is shared by the whole process, so later tests need the usual time back.
    PlatSetUtcMillis(kNowMillis);
}

TEST_F(SpecialMenu, EntriesThatSetTheOrdersOwnFields) {
    // The entries are run by code, so these cases depend neither on rights nor on a place in the
    // menu. The check receives the screen because recipe mode can only be seen there.
    struct Case {
        const char* name;
        int32_t code;
        std::function<void()> before;
        std::string script;
        std::function<void(const COrderScreen&)> check;
    };
    const OrderDataRecord& d = g_orderDoc.LiveData();
    const Case cases[] = {
        {"batch order", 19, [] {}, "",
         [&](const COrderScreen&) { EXPECT_EQ(d.GetOrderMode(), 10); }},
        {"batch order undone", 20, [] { g_orderDoc.LiveData().SetOrderMode(10); }, "",
         [&](const COrderScreen&) { EXPECT_EQ(d.GetOrderMode(), 0); }},
        {"immediate print", 27, [] {}, "",
         [&](const COrderScreen&) {
             EXPECT_EQ(d.GetOrderFlags(), OrderDataRecord::kOrderFlagPrint);
         }},
        {"immediate print undone", 28, [] { g_orderDoc.LiveData().SetOrderFlags(3); }, "",
         [&](const COrderScreen&) { EXPECT_EQ(d.GetOrderFlags(), 2); }},
        {"recipe mode", 10, [] {}, "", [](const COrderScreen& s) { EXPECT_TRUE(s.recipeMode); }},
        {"table name", 23, [] {}, "type Smith family\nkey ENTER\n",
         [](const COrderScreen&) { EXPECT_EQ(OrderName(), "SMITH FAMILY"); }},
        {"table name left", 23, [] {}, "type Smith\nkey ESC\n",
         [](const COrderScreen&) { EXPECT_EQ(OrderName(), ""); }},
        {"e-mail", 29, [] {}, "type a@b.fr\nkey ENTER\n",
         [](const COrderScreen&) { EXPECT_EQ(Email(), "A@B.FR"); }},
        {"e-mail kept", 29,
         [] {
             g_orderDoc.LiveData().SetText(OrderDataRecord::kEmailAddress,
                                           OrderDataRecord::kEmailAddressSize, "old@x.fr");
         },
         kNo, [](const COrderScreen&) { EXPECT_EQ(Email(), "old@x.fr"); }},
        {"e-mail replaced", 29,
         [] {
             g_orderDoc.LiveData().SetText(OrderDataRecord::kEmailAddress,
                                           OrderDataRecord::kEmailAddressSize, "old@x.fr");
         },
         std::string(kYes) + "type new@x.fr\nkey ENTER\n",
         [](const COrderScreen&) { EXPECT_EQ(Email(), "NEW@X.FR"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Order(112);
        // Runs after Order, which would clear the address or flags that it sets.
        c.before();
        COrderScreen screen(g_orderDoc, 0);
        screen.Start();
        Script(c.script);
        EXPECT_EQ(RunCall([&screen, &c] { return screen.RunSpecialEntry(c.code); }), 0);
        c.check(screen);
    }
}

TEST_F(SpecialMenu, ReprintPressesSendForTheWaiter) {
    Profile().SetUInt8(89, 1);
    Order(112);
    // No tap on Exit follows, because the entry itself closes the screen. The result is 1, where
    // leaving by Exit gives 27.
    EXPECT_EQ(RunScreen(kTapSpecial + TapEntry(5)), 1);
    EXPECT_EQ(g_orderDoc.LiveData().GetReprintFlag(), 1);
}

TEST_F(SpecialMenu, MenuOfQuickServiceAndTheCardEntry) {
    QuickRights();
    Order(50);
    PutLine(0, 0, kSteak, 1.0f);
    // Special again closes the menu.
    EXPECT_EQ(
        RunScreen(std::string(kTapSpecial) + "shot special_menu_quick\n" + kTapSpecial + kTapExit),
        27);
    ExpectShotIn("order", "special_menu_quick");
    // "Promo card" asks the card of the selected line; left, nothing is sent.
    Profile().Clear();
    // With the quick service rights gone this is a plain table. Its line puts two entries in
    // front, so the card entry moves from sixth to eighth place, which is TapEntry(7).
    Order(112);
    PutLine(0, 0, kSteak, 1.0f);
    EXPECT_EQ(RunScreen(kTapSpecial + TapEntry(7) + "shot promo_card_entry\n" + kNo + kTapExit),
              27);
    ExpectShotIn("order", "promo_card_entry");
    // ESC at the card entry must leave the order without a promo card, and the Exit after it
    // returns as usual.
    EXPECT_EQ(g_orderDoc.ScreenArea().promoCardUsed, 0);
}

} // namespace
