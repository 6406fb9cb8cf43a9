// The line helpers and state values, the queries, the page history, the
// combo queue, the checks before an item is added, and the void log with
// the walk over a line's group.
#include "OrderTestSupport.h"

#include "catalogue/ComboTable.h"
#include "catalogue/DivisionTable.h"

#include <memory>

namespace {

// Tests the global order document call by call, without screen or server. Each test sets up lines,
// bills or pages, makes one call and checks both its return value and the raw columns reached
// through LiveData(), so that limits, clamped values and untouched columns show. Add() supplies
// most of the lines.
class OrderLines : public OrderTest {
protected:
    // Adds a line of quantity q with the flags; the line's index.
    int32_t Add(int32_t block, int32_t item, float q, uint8_t flags = 0, int32_t name = 0,
                int32_t packed = 0) {
        // A new line goes to the end of its block, so the count before the call is the index it
        // will get.
        const int32_t line = g_orderDoc.GetLineCount(block);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The price column is left alone.
        EXPECT_EQ(
            g_orderDoc.AddLine(block, item, packed, q, name, COrderDocument::kKeepPrice, &flags, 0),
            1);
        return line;
    }
};

} // namespace

TEST_F(OrderLines, AddLineKeepsRoomForItsReserve) {
    OrderDataRecord& d = g_orderDoc.LiveData();
    for (int32_t i = 0; i < 199; ++i)
        Add(7, 1, 1.0f);
    // The last argument is the number of lines that must stay free after this one. With 199 of 200
    // used, 199 + 1 + 1 is too many and the line is refused; with a reserve of 0 it takes the last
    // place.
    EXPECT_EQ(g_orderDoc.AddLine(7, 2, 0, 1.0f, 0, 1.0, nullptr, 1), 0);
    EXPECT_EQ(g_orderDoc.GetLineCount(7), 199);
    EXPECT_EQ(g_orderDoc.AddLine(7, 2, 0, 1.0f, 0, 1.0, nullptr, 0), 1);
    EXPECT_EQ(g_orderDoc.GetLineCount(7), 200);
    // The block is full now, so even a line without reserve is refused.
    EXPECT_EQ(g_orderDoc.AddLine(7, 2, 0, 1.0f, 0, 1.0, nullptr, 0), 0);
    EXPECT_EQ(d.GetBlockUsed(7), 1);
    EXPECT_EQ(d.GetBlockChanged(7), 1);

    // The keep-price value and no flags leave those columns as they were.
    d.SetLinePrice(3, 0, 4.25f);
    // Written to a line that does not exist yet: block 3 is empty, so the next AddLine() lands on
    // exactly this line.
    d.SetLineFlags(3, 0, 0x40);
    ASSERT_EQ(g_orderDoc.AddLine(3, 9, 0x12, -2.0f, 5, -99999.0, nullptr, 0), 1);
    EXPECT_EQ(d.GetLinePrice(3, 0), 4.25f);
    EXPECT_EQ(d.GetLineFlags(3, 0), 0x40);
    EXPECT_EQ(d.GetLinePacked(3, 0), 0x12);
    EXPECT_EQ(d.GetLineName(3, 0), 5);
    EXPECT_EQ(d.GetLineQuantity(3, 0), -2.0f);
}

TEST_F(OrderLines, GapsOpenBeforeUnsentLinesOnly) {
    OrderDataRecord& d = g_orderDoc.LiveData();
    // Line i gets item 10 + i, quantity 1 + i and flags i, so a column that failed to move along
    // would be noticed.
    for (int32_t i = 0; i < 4; ++i)
        Add(0, 10 + i, 1.0f + i, static_cast<uint8_t>(i));
    g_orderDoc.SetSentQuantity(0, 3, 4.0f);
    EXPECT_EQ(g_orderDoc.InsertLineGap(0, 3, 1), 0); // held by the server
    ASSERT_EQ(g_orderDoc.InsertLineGap(0, 1, 2), 1);
    EXPECT_EQ(g_orderDoc.GetLineCount(0), 4); // the caller counts what it adds
    const int32_t items[] = {10, 0, 0, 11, 12, 13};
    for (int32_t l = 0; l < 6; ++l)
        EXPECT_EQ(d.GetLineItem(0, l), items[l]) << l;
    // The flags moved with their item: 3 belonged to item 13.
    EXPECT_EQ(d.GetLineFlags(0, 5), 3);
    EXPECT_EQ(d.GetLineQuantity(0, 2), 0.0f);
    // The count plus n must stay below 200.
    for (int32_t i = 0; i < 194; ++i)
        Add(1, 1, 1.0f);
    // The block holds 194 lines: 194 + 6 = 200 is refused, 194 + 5 = 199 is accepted.
    EXPECT_EQ(g_orderDoc.InsertLineGap(1, 0, 6), 0);
    EXPECT_EQ(g_orderDoc.InsertLineGap(1, 0, 5), 1);
    EXPECT_EQ(d.GetLineItem(1, 198), 1); // the last used line moved 5 down
    EXPECT_EQ(d.GetLineItem(1, 199), 0);
}

TEST_F(OrderLines, NamesAndSeatReferences) {
    EXPECT_EQ(g_orderDoc.AddName("A name that runs well past nineteen"), 1);
    // A name is cut to 19 characters.
    EXPECT_STREQ(g_orderDoc.GetName(0), "A name that runs we");
    for (int32_t i = 1; i < 25; ++i)
        EXPECT_EQ(g_orderDoc.AddName("x"), 1);
    // The table has 25 places, all taken by now.
    EXPECT_EQ(g_orderDoc.AddName("26th"), 0);
    // The count read from the server never takes GetName past the table.
    g_orderDoc.LiveData().SetNameCount(120);
    // Both calls return the same address, the last place of the table, although the index and the
    // count lie beyond it.
    EXPECT_EQ(g_orderDoc.GetName(90), g_orderDoc.GetName(24));
    g_orderDoc.Clear();
    // With no names at all, the first place is the answer for an index past the end.
    EXPECT_EQ(g_orderDoc.GetName(7), g_orderDoc.GetName(0));
    g_orderDoc.AddName("one");
    g_orderDoc.AddName("two");
    g_orderDoc.AddName("three");
    // An index past the names in use gives the last one added.
    EXPECT_STREQ(g_orderDoc.GetName(7), "three");

    // The values fit dropping the thousands and holding the rest within 0 to 100: 3005 gives 5,
    // 999 is cut to 100, 10000 leaves 0, and a negative reference gives 0, which is no block.
    const struct {
        int16_t ref;
        int32_t expected;
    } refs[] = {{3005, 5}, {100, 100}, {1, 1}, {-3, 0}, {999, 100}, {10000, 0}};
    for (const auto& r : refs) {
        g_orderDoc.LiveData().SetBillEntry(4, 2, r.ref);
        EXPECT_EQ(g_orderDoc.GetBillBlockRef(4, 2), r.expected) << r.ref;
    }
    // 1001 refers to block 1 with a mark in the thousands. Passing 1 leaves marked references out,
    // passing 0 counts them. Entry 2 still holds 10000, which names no block and so does not
    // disturb the result.
    g_orderDoc.LiveData().SetBillEntry(4, 0, 1001);
    EXPECT_FALSE(g_orderDoc.IsBillUsed(4, 1));
    EXPECT_TRUE(g_orderDoc.IsBillUsed(4, 0));
}

TEST_F(OrderLines, PopupRunsArePricedAtTheirOwnLines) {
    // Choice k of popup p costs 10p + k + 1: 21, 22, 23 for popup 2 and 31, 32, 33 for popup 3, so
    // each amount tells which popup and choice it came from.
    for (int32_t popup : {2, 3}) {
        PopupRecord& r = g_popupTable.Record(popup);
        r.SetNameText("P");
        for (int32_t k = 0; k < 3; ++k)
            r.SetChoicePriceField(k, static_cast<float>(popup * 10 + k + 1));
    }
    // On a line with this flag the item column holds the choice number plus one and the name
    // column holds the popup, which is what the first and last arguments below supply.
    const uint8_t choice = OrderLineBlock::kFlagPopupChoice;
    Add(0, 40, 1.0f);           // 0 main
    Add(0, 1, 1.0f, choice, 2); // 1 popup 2, choice 0: 21
    Add(0, 2, 0.0f, choice, 2); // 2 cleared inside the run
    Add(0, 3, 1.0f, choice, 2); // 3 popup 2, choice 2: 23
    Add(0, 2, 1.0f, choice, 3); // 4 another popup: 32
    Add(0, 41, 1.0f);           // 5 main line ends the run
    Add(0, 1, 1.0f, choice, 3); // 6 popup 3, choice 0: 31
    double amounts[200];
    // Filled with -1 so that an entry the call does not write would show. It writes all 200, with
    // 0 for main lines, cleared lines and the unused rest, so the caller's array must be that
    // long.
    std::fill(std::begin(amounts), std::end(amounts), -1.0);
    EXPECT_EQ(g_orderDoc.EvaluateBillPopups(0, 0, amounts), 1);
    const double expected[] = {0, 21, 0, 23, 32, 0, 31, 0};
    for (int32_t l = 0; l < 8; ++l)
        EXPECT_EQ(amounts[l], expected[l]) << l;
    EXPECT_EQ(amounts[199], 0.0);
}

TEST_F(OrderLines, StateValues) {
    OrderDataRecord& d = g_orderDoc.LiveData();
    // A value as small as 12 is not taken for a time and reads as 0; a full time in seconds is
    // returned as it is.
    d.SetRequestedTime(12);
    EXPECT_EQ(g_orderDoc.GetOrderTime(), 0);
    d.SetRequestedTime(1797330000);
    EXPECT_EQ(g_orderDoc.GetOrderTime(), 1797330000);
    // The two queries are not opposites: with only 0x02 set both say no, and with only 0x01 set
    // both say yes.
    d.SetOrderFlags(0x02);
    EXPECT_FALSE(g_orderDoc.IsPrintFlagSet());
    EXPECT_FALSE(g_orderDoc.IsPrintFlagClear());
    d.SetOrderFlags(0x01);
    EXPECT_TRUE(g_orderDoc.IsPrintFlagSet());
    EXPECT_TRUE(g_orderDoc.IsPrintFlagClear());
    EXPECT_TRUE(g_orderDoc.IsBillPrintUnset());
    // Mode 5 is out of range and comes out as mode 2, while 0 is stored as state 1.
    g_orderDoc.SetBillPrintMode(5);
    EXPECT_TRUE(g_orderDoc.IsBillPrintMode2());
    g_orderDoc.SetBillPrintMode(0);
    EXPECT_EQ(d.GetBillPrintState(), 1);
    // Returns the value actually kept, held within 1 to 40.
    EXPECT_EQ(g_orderDoc.SetSaleKind(60), 40);
    EXPECT_EQ(g_orderDoc.SetSaleKind(-5), 1);
    // 40 is cut to the last place, 10. The query for 99 is cut the same way and so finds that
    // mark.
    EXPECT_EQ(g_orderDoc.MarkAutoItemAdded(40), 10);
    EXPECT_EQ(g_orderDoc.IsAutoItemAdded(99), 1);
    g_orderDoc.SetNoPrintText();
    EXPECT_STREQ(g_orderDoc.GetRunningBillName(), "-NOPRINT-");
    EXPECT_EQ(g_orderDoc.SetReferenceOffset(), 1);
    EXPECT_EQ(d.GetReferenceOffset(), 3000);
    // The copy bits are the three above the lowest one: 0x1E shifted down by one and masked with 7
    // gives 7. The extra 0x10 must not leak into the result.
    d.SetLineFlags(2, 4, 0x0E | 0x10);
    EXPECT_EQ(g_orderDoc.GetLineCopyBits(2, 4), 7);

    // Seats named by bills, for table orders only.
    d.SetOrderNumber(105);
    // References count blocks from 1: the 4 in the next entry names block 3, and 3002 would name
    // block 1 were it not marked.
    d.SetBillEntry(0, 0, 3002);
    d.SetBillEntry(0, 1, 4);
    EXPECT_TRUE(g_orderDoc.HasUsedBillAtTable());
    EXPECT_TRUE(g_orderDoc.IsLineBlockReferenced(3));
    EXPECT_FALSE(g_orderDoc.IsLineBlockReferenced(1)); // 3002 carries a mark
    // Quick-service number: the same bill entries now count for nothing.
    d.SetOrderNumber(50);
    EXPECT_FALSE(g_orderDoc.HasUsedBillAtTable());
    EXPECT_FALSE(g_orderDoc.IsLineBlockReferenced(3));
}

TEST_F(OrderLines, LineQueries) {
    OrderDataRecord& d = g_orderDoc.LiveData();
    Item({60, kItemTypeRemark});
    Add(0, 20, 1.0f);                                   // 0 main
    Add(0, 21, 1.0f, OrderLineBlock::kFlagModifier);    // 1 modifier
    Add(0, 22, 1.0f, OrderLineBlock::kFlagPopupChoice); // 2 popup choice
    Add(0, 23, 1.0f);                                   // 3 main
    Add(0, 24, 0.0f);                                   // 4 empty
    Add(0, 25, 1.0f, OrderLineBlock::kFlagModifier);    // 5 modifier after an empty line
    Add(0, 60, 1.0f);                                   // 6 remark
    EXPECT_EQ(g_orderDoc.FindMainLine(0, 1), 3);
    EXPECT_EQ(g_orderDoc.FindMainLine(0, 0), 0);
    EXPECT_EQ(g_orderDoc.FindMainLine(0, 3), -1);
    EXPECT_TRUE(g_orderDoc.IsFollowedByRemark(0, 3));
    EXPECT_TRUE(g_orderDoc.IsFollowedByRemark(0, 5));  // then a remark item
    EXPECT_FALSE(g_orderDoc.IsFollowedByRemark(0, 6)); // the last line with a quantity
    EXPECT_FALSE(g_orderDoc.IsFollowedByRemark(0, 1)); // a popup choice follows
    // 0x1E has 14 in its lower four bits and 1 in the upper four. The price mode comes out as 3
    // and the upper part as 1; in 0xF0 the upper part is 15 and is cut to 9.
    d.SetLinePacked(0, 0, 0x1E);
    EXPECT_EQ(g_orderDoc.GetLinePriceMode(0, 0), 3);
    EXPECT_EQ(g_orderDoc.GetLineNumberHigh(0, 0), 1);
    d.SetLinePacked(0, 0, 0xF0);
    EXPECT_EQ(g_orderDoc.GetLineNumberHigh(0, 0), 9);
    EXPECT_TRUE(g_orderDoc.HasBillLines(0));
    EXPECT_FALSE(g_orderDoc.HasBillLines(1));
    // A block number past the end is cut to the last block, 99, and the block really marked is
    // returned.
    EXPECT_EQ(g_orderDoc.MarkBlockUsed(140), 99);
    EXPECT_EQ(d.GetBlockUsed(99), 1);

    // The opening time counts for deliveries and tables only, once passed.
    d.SetOpeningTime(static_cast<int32_t>(kNowSeconds) - 3720);
    // For a quick-service order the stored opening time is ignored and the current time returned.
    d.SetOrderNumber(50);
    EXPECT_EQ(g_orderDoc.GetOpeningTime(), kNowSeconds);
    d.SetOrderNumber(105);
    // 3720 seconds are 62 minutes.
    EXPECT_EQ(g_orderDoc.GetElapsedMinutes(), 62);
    d.SetOrderNumber(-4);
    EXPECT_EQ(g_orderDoc.GetOpeningTime(), kNowSeconds - 3720);
    // An opening time still to come is replaced by the current time, which keeps the elapsed time
    // from turning negative.
    d.SetOpeningTime(static_cast<int32_t>(kNowSeconds) + 60);
    EXPECT_EQ(g_orderDoc.GetOpeningTime(), kNowSeconds);
    EXPECT_TRUE(g_orderDoc.IsDeliveryMode3(0)); // no dispatch board
    EXPECT_FALSE(g_orderDoc.IsDeliveryMode3(1));
    g_orderDoc.SetOrderMode3();
    EXPECT_TRUE(g_orderDoc.IsDeliveryMode3(1));
}

TEST_F(OrderLines, PageHistory) {
    // An empty history answers -1 to the getters and 0 to the calls that would change its top.
    EXPECT_EQ(g_orderDoc.GetTopPage(), -1);
    EXPECT_EQ(g_orderDoc.GetTopKeep(), -1);
    EXPECT_EQ(g_orderDoc.GetTopSubPage(), -1);
    EXPECT_EQ(g_orderDoc.PopPage(), 0);
    EXPECT_EQ(g_orderDoc.SetTopSubPage(2), 0);
    EXPECT_EQ(g_orderDoc.GetCurrentKeyPage(), -1);
    EXPECT_EQ(g_orderDoc.PushPage(5, 0, 0), 1);
    // Pushing the page already on top with the same keep value succeeds without adding an entry; a
    // different keep value, as below, adds one.
    EXPECT_EQ(g_orderDoc.PushPage(5, 0, 0), 1);
    EXPECT_EQ(g_orderDoc.GetPageDepth(), 1);
    EXPECT_EQ(g_orderDoc.PushPage(5, 1, 0), 1);
    EXPECT_EQ(g_orderDoc.GetPageDepth(), 2);
    g_orderDoc.ClearPageHistory();
    // 10105 is not a key page, so with nothing beneath it there is no current key page.
    g_orderDoc.PushPage(10105, 1, 0);
    EXPECT_EQ(g_orderDoc.GetCurrentKeyPage(), -1);
    g_orderDoc.ClearPageHistory();
    g_orderDoc.PushPage(203, 1, 0);
    g_orderDoc.PushPage(10105, 0, 1);
    // The search passes over 10105 on top and finds 203 below it.
    EXPECT_EQ(g_orderDoc.GetCurrentKeyPage(), 203);
    EXPECT_EQ(g_orderDoc.SetTopSubPage(4), 1);
    EXPECT_EQ(g_orderDoc.GetTopSubPage(), 4);
    EXPECT_EQ(g_orderDoc.GetTopKeep(), 0);
    for (int32_t i = 2; i < 9999; ++i)
        ASSERT_EQ(g_orderDoc.PushPage(i, i & 1, 0), 1);
    // Two entries plus the pages 2 to 9998 make 9999, the limit. Neighbouring pages differ, so
    // none was merged with the one before.
    EXPECT_EQ(g_orderDoc.GetPageDepth(), 9999);
    EXPECT_EQ(g_orderDoc.PushPage(77, 0, 0), 0);
    EXPECT_EQ(g_orderDoc.GetPageDepth(), 9999);
    EXPECT_EQ(g_orderDoc.GetTopPage(), 9998);
}

TEST_F(OrderLines, ComboComponentsGoToTheQueue) {
    ComboRecord& combo = g_comboTable.Record(4);
    combo.SetName("Menu");
    // Component references are item numbers plus one, 0 meaning none, and the quantity byte is the
    // quantity minus one.
    combo.SetComponentRef(0, 13);    // item 12
    combo.SetQuantityByte(0, 1);     // two
    combo.SetComponentRef(1, 41);    // item 40
    combo.SetComponentRef(2, 64050); // a choice group: skipped
    Item({12});
    // Having popups is what keeps this item from being a simple component in the second call
    // below.
    Item({40}, [](ItemRecord& r) { r.SetInt8(ItemRecord::kPopups, 3); });
    OrderScreenArea& q = g_orderDoc.ScreenArea();
    // Two menus with two of the first component each make 4; the second component has no quantity
    // byte and so counts once per menu, 2 in all.
    EXPECT_EQ(g_orderDoc.QueueComboComponents(4, 2.0f, 7, 0, 0), 1);
    // The queue keeps the reference, still the item number plus one, so that 0 can mark a free
    // place.
    EXPECT_EQ(q.queueItem[0], 13);
    EXPECT_EQ(q.queueQuantity[0], 4.0f);
    EXPECT_EQ(q.queueMerge[0], 7);
    EXPECT_EQ(q.queueFlag[0], 1);
    EXPECT_EQ(q.queueItem[1], 41);
    EXPECT_EQ(q.queueQuantity[1], 2.0f);
    EXPECT_EQ(q.queueItem[2], 0);
    // Simple components only: the one with popups is left out.
    g_orderDoc.Clear();
    // The fourth argument asks for simple components only.
    EXPECT_EQ(g_orderDoc.QueueComboComponents(4, 1.0f, 0, 1, 0), 1);
    EXPECT_EQ(q.queueItem[0], 13);
    EXPECT_EQ(q.queueItem[1], 0);
    // A full queue keeps what fitted and says so.
    g_orderDoc.Clear();
    for (int32_t i = 0; i < 99; ++i)
        q.queueItem[i] = 1;
    // 99 of the 100 places are taken. Item 12 gets the last one, item 40 no longer fits, and that
    // brings the message and the 0.
    EXPECT_EQ(Answered(1, [] { return g_orderDoc.QueueComboComponents(4, 1.0f, 0, 0, 0); }), 0);
    EXPECT_EQ(q.queueItem[99], 13);
    ASSERT_EQ(OrderMessages::Texts().size(), 1u);
    EXPECT_EQ(OrderMessages::Texts()[0], "WARNING\rOut of memory");
    // The combo table is global; the record must not stay behind for other tests.
    g_comboTable.Record(4).Clear();
}

TEST_F(OrderLines, IncludedItemsNeedTheirMainItems) {
    // Main item 20 allows the included items of lunch page 12 (key 13).
    Item({20}, [](ItemRecord& r) { r.SetInt16(ItemRecord::kRemarkPages + 6, -13); });
    // Items 21 and 22 share page 12, so they draw on the same allowance: a line of 21 reduces what
    // is left for 22.
    Item({21, kItemTypeIncluded});
    Item({22, kItemTypeIncluded});
    Item({23, kItemTypeMessage});
    Item({24, kItemTypeIncluded}); // on no menu page
    Place(21, 12, 1);
    Place(22, 12, 2);
    struct Case {
        const char* what;
        float mainQuantity; // 0: no main line
        float usedQuantity; // an included line already there
        int32_t item;
        float quantity;
        int32_t result;
        const char* message;
    };
    // The allowance is the whole part of the main quantity. With 2 main items and 1 used, one more
    // fits (1 + 1 = 2) and two do not (1 + 2 = 3). When something is allowed but exceeded the
    // message names the maximum; when nothing is allowed it says not available. An item on no menu
    // page is refused without a message.
    const Case cases[] = {
        {"two allowed, one used, one more", 2, 1, 22, 1, 1, nullptr},
        {"two allowed, one used, two more", 2, 1, 22, 2, 0, "Over maximum allowed "},
        {"a main line of 1.5 allows one", 1.5f, 0, 21, 1, 1, nullptr},
        {"a main line of 1.5 allows one only", 1.5f, 0, 21, 2, 0, "Over maximum allowed "},
        {"a void main line takes one away", -1, 0, 21, 1, 0, "Not available"},
        {"nothing allows it", 0, 0, 21, 1, 0, "Not available"},
        {"a void of an included item passes", 0, 0, 21, -1, 1, nullptr},
        {"on no menu page", 2, 0, 24, 1, 0, nullptr},
        {"not an included item", 0, 0, 20, 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_orderDoc.Clear();
        OrderMessages::Texts().clear();
        if (c.mainQuantity != 0)
            Add(0, 20, c.mainQuantity);
        if (c.usedQuantity != 0)
            Add(0, 21, c.usedQuantity);
        EXPECT_EQ(Answered(c.message != nullptr ? 1 : 0,
                           [&] { return g_orderDoc.CheckIncludedItem(c.item, 0, c.quantity); }),
                  c.result);
        if (c.message == nullptr)
            EXPECT_TRUE(OrderMessages::Texts().empty());
        else
            EXPECT_EQ(OrderMessages::Texts(), std::vector<std::string>{c.message});
    }
    // The 26th message item of an order.
    g_orderDoc.Clear();
    // Sets the names to their limit of 25 directly, so a message item would find no place for its
    // text.
    g_orderDoc.LiveData().SetNameCount(25);
    OrderMessages::Texts().clear();
    EXPECT_EQ(Answered(1, [] { return g_orderDoc.CheckIncludedItem(23, 0, 1.0f); }), 0);
    EXPECT_EQ(OrderMessages::Texts(), std::vector<std::string>{"Not available"});
}

TEST_F(OrderLines, ItemsAreSoldOnTheirDaysWithinTheirCountdown) {
    ParisTime paris;
    // Division 2 is the one item 30 belongs to, as its fourth value says; it must be on sale or
    // the days would not matter.
    g_divisionTable.Record(2).SetAvailable(1);
    // Sold on Sundays in price mode 0; countdown 4 (stored as 5).
    Item({30, kItemTypeRegular, 1.0f, 2}, [](ItemRecord& r) {
        // The lowest bit of the day mask is Sunday, so 0x01 allows that day alone.
        r.SetUInt8(ItemRecord::kDayMasks, 0x01);
        r.SetInt8(ItemRecord::kCountdown, 5);
    });
    // Large enough that the countdown cannot refuse anything while the days are tested.
    g_countdownTable.Record(4).SetQuantity(100);
    const struct {
        int32_t year, month, day, hour, minute;
        bool sold;
    } days[] = {
        {2026, 3, 29, 12, 0, true},    // the spring change, a Sunday
        {2026, 3, 29, 1, 59, true},    // just before it
        {2026, 3, 30, 0, 30, false},   // Monday
        {2026, 10, 25, 2, 30, true},   // the autumn change, a Sunday
        {2026, 10, 24, 23, 59, false}, // Saturday night
    };
    // The times are local. Saturday 23:59 and Monday 0:30 lie close to the edges of Sunday, where
    // a wrong offset would pick the wrong day; 2:30 on 25 October occurs twice, but both times on
    // a Sunday.
    for (const auto& d : days) {
        PlatSetUtcMillis(
            PlatLocalToUtcSeconds(PlatCalendar{d.year, d.month, d.day, 0, d.hour, d.minute, 0}) *
            1000);
        g_priceModeTable.SetCurrentMode(0);
        OrderMessages::Texts().clear();
        // Quantity 0 makes the check silent: it gives the same yes or no but shows no message.
        EXPECT_EQ(g_orderDoc.CheckItemAvailable(30, 0.0f), d.sold ? 1 : 0)
            << d.month << "/" << d.day;
        EXPECT_TRUE(OrderMessages::Texts().empty()); // a silent check
    }

    // On a Sunday, the countdown and the division decide.
    PlatSetUtcMillis(PlatLocalToUtcSeconds(PlatCalendar{2026, 3, 29, 0, 12, 0, 0}) * 1000);
    g_priceModeTable.SetCurrentMode(0);
    struct Case {
        const char* what;
        int16_t left, alarm;
        bool voidOrder;
        float quantity;
        uint8_t divisionAvailable;
        int32_t result;
        std::vector<std::string> messages;
    };
    // Taking exactly what is left is allowed, 3 of 3, while 4 is refused. The alarm only warns: 1
    // of 3 leaves 2, below the alarm level of 5, and the item is still sold. The silent check
    // stands for one unit, so nothing left means 0.
    const Case cases[] = {
        {"more than is left", 3, 0, false, 4, 1, 0, {"Not available"}},
        {"what is left", 3, 0, false, 3, 1, 1, {}},
        {"below the alarm", 3, 5, false, 1, 1, 1, {"WARNING\rCount down alarm set"}},
        {"a void order counts nothing", 3, 5, true, 4, 1, 1, {}},
        {"a silent check of one unit", 0, 0, false, 0, 1, 0, {}},
        {"a division not on sale", 3, 0, false, 1, 0, 0, {"Not available"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_orderDoc.Clear();
        if (c.voidOrder) {
            g_orderDoc.LiveData().SetOrderNumber(50);
            // Mode 6 makes it a void order, for which neither the countdown nor its alarm is
            // applied.
            g_orderDoc.LiveData().SetOrderMode(6);
        }
        g_countdownTable.Record(4).SetQuantity(c.left);
        g_countdownTable.Record(4).SetAlarmLevel(c.alarm);
        g_divisionTable.Record(2).SetAvailable(c.divisionAvailable);
        OrderMessages::Texts().clear();
        // The number of expected messages is also the number to be answered while the call runs.
        EXPECT_EQ(Answered(static_cast<int32_t>(c.messages.size()),
                           [&] { return g_orderDoc.CheckItemAvailable(30, c.quantity); }),
                  c.result);
        EXPECT_EQ(OrderMessages::Texts(), c.messages);
    }
    // An item not in use is never sold.
    EXPECT_EQ(g_orderDoc.CheckItemAvailable(31, 0.0f), 0);
}
