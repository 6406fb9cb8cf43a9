// Saved orders and rounds without the server: the record's layout as the
// server stores it, its loading into a seat with received fields kept
// within bounds, the typed sequence number and the round queue.
#include <gtest/gtest.h>

#include <cstring>

#include "OrderTestSupport.h"
#include "order/SavedOrder.h"

namespace {

class SavedOrders : public OrderTest {
protected:
    static void Line(int32_t seat, int32_t item, float q, int32_t text, float price,
                     uint8_t flags = 0, int32_t packed = 0) {
        ASSERT_EQ(g_orderDoc.AddLine(seat, item, packed, q, text, price, &flags, 0), 1);
    }
    static void SavedLine(SavedOrderRecord& r, int32_t k, uint16_t item, float q, uint8_t text,
                          uint8_t flags = 0) {
        r.SetUInt16(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineItem), item);
        r.SetUInt8(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineText), text);
        r.SetUInt8(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineFlags), flags);
        r.SetFloat(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLinePrice), 2.5f);
        r.SetFloat(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineQuantity), q);
    }
};

} // namespace

TEST_F(SavedOrders, RecordHoldsEverySeatsLinesAtTheirOffsets) {
    Item({30, kItemTypeRegular, 4.0f});
    Item({31, kItemTypeMessage});
    g_orderDoc.AddName("No onions please, really");
    Line(0, 30, 2, 0, 4.0f, OrderLineBlock::kFlagOwnPrice, 0x21);
    Line(0, 30, 0, 0, 4.0f); // no quantity: not saved
    Line(3, 31, 1, 0, 0, OrderLineBlock::kFlagModifier | OrderLineBlock::kFlagPopupChoice);
    g_orderDoc.LiveData().SetHighestServiceNumber(3);
    g_orderDoc.SetPriceLevel(2);

    auto r = std::make_unique<SavedOrderRecord>();
    std::memset(r->Bytes(), 0xEE, SavedOrderRecord::kSize);
    BuildSavedOrder(g_orderDoc, *r);
    r->SetNumber(77);
    r->SetReference("SMITH");
    r->SetExpectedDate(0x12345678);
    const uint8_t* b = r->Bytes();
    EXPECT_EQ(r->GetLineCount(), 2);
    int32_t number = 0;
    std::memcpy(&number, b, 4);
    EXPECT_EQ(number, 77);
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 4), "SMITH");
    // Line 0 at 44, line 1 at 57; the seat-3 line keeps attached and answer.
    uint16_t item = 0;
    float q = 0;
    std::memcpy(&item, b + 44, 2);
    std::memcpy(&q, b + 44 + 9, 4);
    EXPECT_EQ(item, 30);
    EXPECT_EQ(q, 2.0f);
    EXPECT_EQ(b[44 + 2], 0x21);
    EXPECT_EQ(b[44 + 4], SavedOrderRecord::kOwnPrice);
    std::memcpy(&item, b + 57, 2);
    EXPECT_EQ(item, 31);
    EXPECT_EQ(b[57 + 4], SavedOrderRecord::kAttached | SavedOrderRecord::kPopupAnswer);
    // The text cut to 19 characters, the count, course and level.
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 2644), "No onions please, r");
    EXPECT_EQ(b[3144], 1);
    EXPECT_EQ(b[3145], 3);
    EXPECT_EQ(b[3182], 2);
    // The date as two halves, low first; the zero ranges stay zero.
    EXPECT_EQ(b[3154], 0x78);
    EXPECT_EQ(b[3155], 0x56);
    EXPECT_EQ(b[3156], 0x34);
    EXPECT_EQ(b[3157], 0x12);
    EXPECT_EQ(r->GetExpectedDate(), 0x12345678);
    for (size_t o : {size_t{3146}, size_t{3153}, size_t{3158}, size_t{3183}, size_t{4153}})
        EXPECT_EQ(b[o], 0) << o;
}

TEST_F(SavedOrders, LoadAppendsToTheSeatWithinBounds) {
    Item({30, kItemTypeRegular, 4.0f});
    Item({31, kItemTypeMessage});
    g_orderDoc.AddName("first");
    Line(1, 30, 1, 0, 4.0f);

    auto r = std::make_unique<SavedOrderRecord>();
    r->AddText("saved A");
    r->AddText("saved B");
    SavedLine(*r, 0, 30, 3, 0, SavedOrderRecord::kOwnPrice);
    SavedLine(*r, 1, 31, 1, 1);    // message: its text moves past "first"
    SavedLine(*r, 2, 31, 1, 200);  // a received index past the texts
    SavedLine(*r, 3, 64500, 1, 0); // not an item: not appended
    SavedLine(*r, 4, 30, 0, 0);    // no quantity: not appended
    SavedLine(*r, 5, 40000, 2, 0); // above int16, a real item id
    r->SetUInt8(SavedOrderRecord::kHighestCourse, 4);
    r->SetUInt8(SavedOrderRecord::kPriceLevel, 1);

    ASSERT_EQ(LoadSavedOrder(g_orderDoc, 1, *r), 1);
    EXPECT_EQ(g_orderDoc.GetLineCount(1), 5);
    EXPECT_EQ(g_orderDoc.LiveData().GetNameCount(), 3);
    EXPECT_STREQ(g_orderDoc.GetName(2), "saved B");
    EXPECT_EQ(g_orderDoc.GetLineItem(1, 1), 30);
    EXPECT_TRUE(g_orderDoc.IsLineFlag16(1, 1));
    EXPECT_EQ(g_orderDoc.GetQuantity(1, 1), 3.0);
    EXPECT_EQ(g_orderDoc.LiveData().GetLineName(1, 2), 2);
    EXPECT_EQ(g_orderDoc.LiveData().GetLineName(1, 3), 2);
    EXPECT_EQ(g_orderDoc.GetLineItem(1, 4), 40000);
    EXPECT_EQ(g_orderDoc.LiveData().GetHighestServiceNumber(), 4);
    EXPECT_EQ(g_orderDoc.GetPriceLevel(), 1);
}

TEST_F(SavedOrders, LoadRefusedWhenTextsOrLinesDoNotFit) {
    Item({30, kItemTypeRegular, 4.0f});
    // A received count of 200 texts reads as 25; with one text in the order
    // they do not fit, and nothing changes.
    g_orderDoc.AddName("first");
    auto r = std::make_unique<SavedOrderRecord>();
    r->SetUInt8(SavedOrderRecord::kTextCount, 200);
    SavedLine(*r, 0, 30, 1, 0);
    EXPECT_EQ(r->GetTextCount(), 25);
    EXPECT_EQ(LoadSavedOrder(g_orderDoc, 0, *r), 0);
    EXPECT_EQ(g_orderDoc.GetLineCount(0), 0);
    EXPECT_EQ(g_orderDoc.LiveData().GetNameCount(), 1);
    // 199 lines in the seat and two saved lines: no room.
    r->SetUInt8(SavedOrderRecord::kTextCount, 0);
    SavedLine(*r, 1, 30, 1, 0);
    for (int32_t l = 0; l < 199; ++l)
        Line(2, 30, 1, 0, 4.0f);
    EXPECT_EQ(LoadSavedOrder(g_orderDoc, 2, *r), 0);
    EXPECT_EQ(g_orderDoc.GetLineCount(2), 199);
}

TEST_F(SavedOrders, TypedSequenceNumber) {
    struct Case {
        const char* text;
        int32_t ok;
        int32_t number;
    };
    for (const Case& c : {Case{"42", 1, 42}, Case{"000042", 1, 42},
                          Case{"2147483647", 1, INT32_MAX}, Case{"2147483648", 0, 0},
                          Case{"999999999999", 0, 0}, Case{"", 0, 0}, Case{"Ref", 0, 0}}) {
        int32_t n = 0;
        EXPECT_EQ(ParseSavedOrderNumber(c.text, &n), c.ok) << c.text;
        EXPECT_EQ(n, c.number) << c.text;
    }
}

TEST_F(SavedOrders, RoundQueuesFromTheLastEntry) {
    int16_t items[30] = {};
    float quantities[30] = {};
    OrderScreenArea& s = g_orderDoc.ScreenArea();
    EXPECT_EQ(QueueRound(g_orderDoc, items, quantities), 1);
    EXPECT_EQ(s.queueItem[0], 0);
    items[2] = 31;
    quantities[2] = 1.5f;
    items[29] = 11;
    quantities[29] = 2;
    quantities[5] = 4; // item value 0: names no item
    s.queueItem[0] = 99; // a slot in use is skipped
    EXPECT_EQ(QueueRound(g_orderDoc, items, quantities), 1);
    EXPECT_EQ(s.queueItem[1], 11);
    EXPECT_EQ(s.queueQuantity[1], 2.0f);
    EXPECT_EQ(s.queueFlag[1], 1);
    EXPECT_EQ(s.queueItem[2], 31);
    EXPECT_EQ(s.queueQuantity[2], 1.5f);
    EXPECT_EQ(s.queueItem[3], 0);
    EXPECT_EQ(s.queueFlag[3], 0);
    // A full queue drops the rest.
    for (int32_t k = 0; k < OrderScreenArea::kQueueSlots; ++k)
        s.queueItem[k] = 5;
    EXPECT_EQ(QueueRound(g_orderDoc, items, quantities), 0);
}
