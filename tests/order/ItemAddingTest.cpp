// The add chain on the order screen: discounts on the displayed bill and on
// the selected line, a modifier pressed twice, a menu page of 41 items in
// the zone of an action-27 key, weights that count 0, and a combo offered as
// a replacement with the replaced lines' answers carried over.
#include "OrderScreenSupport.h"

#include "catalogue/ComboTable.h"
#include "catalogue/MenuPageTable.h"

#include <cstring>

namespace {

// Keys of a 2 x 2 page.
const std::string kMain = TapKey(0, 0);
const std::string kSecond = TapKey(1, 0);

class ItemAdding : public OrderScreenTest {
protected:
    void SetUp() override {
        OrderScreenTest::SetUp();
        Layout(0, 2, 2);
    }
};

TEST_F(ItemAdding, DiscountsOnTheBillAndOnTheLine) {
    struct Case {
        int32_t type;
        int16_t percent;
        bool includedTax;
        const char* typed; // keypad entry, when asked
        float price;
    };
    const Case cases[] = {
        // 10 % of 50.00 less the included tax of 2.00 the discount is not
        // taxed by.
        {kItemTypeDiscount, 10, true, "", -4.80f},
        // 60.00 typed on a base of 50.00 gives the base.
        {kItemTypeDiscountItem, 0, false, "type 6000\nkey ENTER\n", -50.00f},
        {kItemTypeDiscountItem, 50, false, "", -25.00f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(112);
        ZeroTables();
        g_divisionTable.Record(0).SetAvailable(1);
        if (c.includedTax)
            Tax(0, 100.0f * 2.0f / 48.0f, false, true);
        Item({10, kItemTypeRegular, 50.0f, 0, static_cast<uint8_t>(c.includedTax ? 1 : 0)});
        Item({11, c.type, 0.0f},
             [&c](ItemRecord& r) { r.SetInt16(ItemRecord::kScaleValue, c.percent); });
        ItemKey(0, 0, 0, 10);
        ItemKey(0, 1, 0, 11);
        EXPECT_EQ(RunScreen(kMain + kSecond + c.typed + kTapSend), 1);
        const std::vector<Line> lines = Lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].item, 11);
        EXPECT_FLOAT_EQ(lines[1].price, c.price);
        EXPECT_EQ(lines[1].flags & OrderLineBlock::kFlagOwnPrice, OrderLineBlock::kFlagOwnPrice);
    }
}

TEST_F(ItemAdding, DiscountWithoutASelectedLineIsRefused) {
    Item({11, kItemTypeDiscountItem, 0.0f},
         [](ItemRecord& r) { r.SetInt16(ItemRecord::kScaleValue, 10); });
    ItemKey(0, 1, 0, 11);
    EXPECT_EQ(RunScreen(kSecond + "key ENTER\n" + kTapExit), 27);
    EXPECT_TRUE(Said("Not available"));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ItemAdding, ModifierPressedTwiceOnAnUnsentLineIsTakenOff) {
    // The main item's remark page 0 is menu page 4, negative: modifiers.
    Item({10, kItemTypeRegular, 8.0f}, [](ItemRecord& r) {
        r.SetInt16(ItemRecord::kRemarkPages, static_cast<int16_t>(-(4 + 1)));
    });
    Item({20, kItemTypeModifier, 0.0f});
    Place(20, 4, 0);
    ItemKey(0, 0, 0, 10);
    ItemKey(0, 1, 0, 20);
    EXPECT_EQ(RunScreen(kMain + kSecond + kTapSend), 1);
    std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], (Line{20, 1.0f, 0x20, 0, 0.0f}));
    EXPECT_EQ(RunScreen(kSecond + kTapSend), 1);
    lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].item, 10);

    // Once the line is sent the modifier is refused on it.
    EXPECT_EQ(RunScreen(kSecond + kTapSend), 1);
    ASSERT_EQ(Lines().size(), 2u);
    g_orderDoc.TakeServerSnapshot();
    OrderMessages::Texts().clear();
    EXPECT_EQ(RunScreen(kSecond + "key ENTER\n" + kTapSend), 1);
    EXPECT_TRUE(Said("Not available"));
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(ItemAdding, MenuPageOf41ItemsPagesInTheZone) {
    // An action-27 key covering the whole page shows menu page 2.
    Layout(0, 1, 1);
    Key(0, 0, 0, 37, 0);
    // Page 2 continues on page 3: the last button of each page leads on, so
    // 39 items on page 2 and two on page 3.
    for (int32_t i = 0; i < 41; ++i) {
        Item({100 + i, kItemTypeRegular, 1.0f + static_cast<float>(i)});
        Place(100 + i, i < 39 ? 2 : 3, i < 39 ? i : i - 39);
    }
    g_menuPageTables[0]->Record(2).SetText(MenuPageRecord::kName, MenuPageRecord::kNameSize,
                                           "Vins");
    g_menuPageTables[0]->Record(2).SetUInt8(MenuPageRecord::kFlags, MenuPageRecord::kChained);
    g_orderDoc.PushPage(0, 1, 0);
    g_orderDoc.PushPage(10000 + 2, 1, 0);
    const std::string script =
        "shot menu_page_zone\n" + std::string("tap 200 260\n") + "tap 30 108\n" + kTapSend;
    EXPECT_EQ(RunScreen(script), 1);
    ExpectShotIn("order", "menu_page_zone");
    // "Other page" showed the last two items; the first of them was taken.
    const std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].item, 139);
}

} // namespace

namespace {

class ComboQuestion : public ItemAdding {
protected:
    void SetUp() override {
        ItemAdding::SetUp();
        Item({10, kItemTypeRegular, 6.0f});
        Item({11, kItemTypeRegular, 3.0f});
        Item({12, kItemTypeRegular, 8.0f});
        ItemKey(0, 0, 0, 10);
        ItemKey(0, 1, 0, 11);
        ComboRecord& combo = g_comboTable.Record(0);
        combo.SetName("Menu");
        combo.SetComponentRef(0, 11);
        combo.SetQuantityByte(0, 0);
        combo.SetComponentRef(1, 12);
        combo.SetQuantityByte(1, 0);
        combo.SetResultRef(13);
    }
    void TearDown() override {
        std::memset(g_comboTable.GetData(), 0, CComboTable::kDataSize);
        ItemAdding::TearDown();
    }
    // The question's buttons along the bottom of the key area.
    static constexpr const char* kNo = "tap 40 264\n";
    static constexpr const char* kYes = "tap 120 264\n";
    static constexpr const char* kSkip = "tap 200 264\n";
    static float QuantityOf(int32_t item) {
        float q = 0;
        for (const Line& l : Lines())
            if (l.item == item)
                q += l.quantity;
        return q;
    }
};

TEST_F(ComboQuestion, YesReplacesTheLinesByTheCombo) {
    EXPECT_EQ(RunScreen(kMain + kSecond + "shot combo_replace\n" + kYes + "wait 10\n" + kTapSend),
              1);
    ExpectShotIn("order", "combo_replace");
    EXPECT_EQ(QuantityOf(10), 0.0f);
    EXPECT_EQ(QuantityOf(11), 0.0f);
    EXPECT_EQ(QuantityOf(12), 1.0f);
}

TEST_F(ComboQuestion, NoOffersItAgainOnlyForNewUnitsAndSkipStopsAsking) {
    // NO: the two lines stay; one more of each completes a second combo,
    // which is offered for the new units only.
    EXPECT_EQ(RunScreen(kMain + kSecond + kNo + kMain + kSecond + kYes + "wait 10\n" + kTapSend),
              1);
    EXPECT_EQ(QuantityOf(10), 1.0f);
    EXPECT_EQ(QuantityOf(11), 1.0f);
    EXPECT_EQ(QuantityOf(12), 1.0f);

    // Skip: no question until an item is added.
    g_orderDoc.Clear();
    g_orderDoc.LiveData().SetOrderNumber(112);
    EXPECT_EQ(RunScreen(kMain + kSecond + kSkip + "wait 10\nwait 10\n" + kTapSend), 1);
    EXPECT_EQ(QuantityOf(12), 0.0f);
    EXPECT_EQ(QuantityOf(10), 1.0f);
}

} // namespace

namespace {

TEST_F(ItemAdding, ScaleItemWithoutAWeightAddsNothing) {
    // No scale at the station: the weight is typed. A cancelled entry
    // (-9999) and a weight below the item's tare both count 0.
    struct Case {
        const char* typed;
        int16_t tareGrams;
        float quantity; // 0: no line
    };
    const Case cases[] = {
        {"key ESC\n", 0, 0.0f},
        {"type 0.250\nkey ENTER\n", 300, 0.0f},
        {"type 1.250\nkey ENTER\n", 250, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(112);
        Item({10, kItemTypeScale, 12.0f},
             [&c](ItemRecord& r) { r.SetInt16(ItemRecord::kScaleValue, c.tareGrams); });
        ItemKey(0, 0, 0, 10);
        EXPECT_EQ(RunScreen(kMain + c.typed + kTapSend), 1);
        const std::vector<Line> lines = Lines();
        if (c.quantity == 0.0f) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_FLOAT_EQ(lines[0].quantity, c.quantity);
        }
    }
}

} // namespace

namespace {

TEST_F(ComboQuestion, AnswersOfTheReplacedLinesCarryOverToTheComboItem) {
    // Item 10 was sold with a remark (item 30, page 0) and a popup answer
    // (code 5 of popup 2); the combo's item has the same popup and a remark
    // page that holds item 30, so it is added without asking either, its
    // answers written in the order the settings ask them.
    Item({30, kItemTypeRemark, 0.0f});
    Place(30, 5, 0);
    Item({12, kItemTypeRegular, 8.0f}, [](ItemRecord& r) {
        r.SetInt8(ItemRecord::kPopups, 3);
        r.SetInt16(ItemRecord::kRemarkPages, 6);
    });
    const Line remark{30, 1.0f, 0x20, 0, 0.0f};
    const Line popup{5, 1.0f, 0x60, 2, 0.0f};
    struct Case {
        uint8_t option154;
        std::vector<Line> answers;
    };
    const Case cases[] = {
        {0, {remark, popup}}, // remark pages first
        {1, {popup, remark}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.option154));
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(112);
        SetByte(154, c.option154);
        OrderDataRecord& d = g_orderDoc.LiveData();
        const Line seat[] = {{10, 1.0f, 0, 0, 6.0f}, remark, popup, {11, 1.0f, 0, 0, 3.0f}};
        for (int32_t l = 0; l < 4; ++l) {
            d.SetLineItem(0, l, static_cast<uint16_t>(seat[l].item));
            d.SetLineQuantity(0, l, seat[l].quantity);
            d.SetLineFlags(0, l, static_cast<uint8_t>(seat[l].flags));
            d.SetLineName(0, l, static_cast<uint8_t>(seat[l].name));
        }
        g_orderDoc.SetLineCount(0, 4);
        EXPECT_EQ(RunScreen(std::string(kYes) + "wait 10\n" + kTapSend), 1);
        // The replaced lines and their answers are down to 0.
        const std::vector<Line> lines = Lines();
        ASSERT_EQ(lines.size(), 1 + c.answers.size());
        EXPECT_EQ(lines[0].item, 12);
        EXPECT_EQ(lines[0].quantity, 1.0f);
        EXPECT_EQ(std::vector<Line>(lines.begin() + 1, lines.end()), c.answers);
        // Nothing was asked: no popup or remark page left a message.
        EXPECT_TRUE(OrderMessages::Texts().empty());
        const OrderScreenArea& area = g_orderDoc.ScreenArea();
        EXPECT_EQ(area.popupPreAnswered[0], 0);
        EXPECT_EQ(area.remarkPreAnswered[0], 0);
    }
}

} // namespace

namespace {

TEST_F(ComboQuestion, LongReplacementListEndsAboveBy) {
    // Fifteen of each component, each unit on a line of its own: the combo
    // is complete 15 times over 30 lines. The lines that fit are listed,
    // then "...", and "BY" with the combo item stays in its place.
    OrderDataRecord& d = g_orderDoc.LiveData();
    for (int32_t l = 0; l < 30; ++l) {
        d.SetLineItem(0, l, static_cast<uint16_t>(10 + l % 2));
        d.SetLineQuantity(0, l, 1.0f);
    }
    g_orderDoc.SetLineCount(0, 30);
    EXPECT_EQ(RunScreen("shot combo_replace_long\n" + std::string(kNo) + kTapSend), 1);
    ExpectShotIn("order", "combo_replace_long");
    EXPECT_EQ(QuantityOf(10), 15.0f);
    EXPECT_EQ(QuantityOf(12), 0.0f);
}

} // namespace
