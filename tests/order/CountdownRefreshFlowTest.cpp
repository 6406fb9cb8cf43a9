// Countdown keys on the order screen against the test server: the remaining
// quantity in the caption, a key crossed out when nothing is left, and the
// counts downloaded again when the wait times out with settings option 541.
#include "OrderFlowSupport.h"
#include "OrderScreenSupport.h"

#include "catalogue/CountdownTable.h"
#include "sampledata/SamplePricing.h"

namespace {

class CountdownKeys : public OrderFlow {
protected:
    void SetUp() override {
        OrderFlow::SetUp();
        std::memset(g_keyPageSets[0]->Page(0).Bytes(), 0, KeyPageRecord::kSize);
        g_orderDoc.ClearPageHistory();
        g_orderDoc.LiveData().SetOrderNumber(112);
        g_divisionTable.Record(0).SetAvailable(1);
    }
    void TearDown() override {
        std::memset(g_keyPageSets[0]->Page(0).Bytes(), 0, KeyPageRecord::kSize);
        g_orderDoc.ClearPageHistory();
        OrderFlow::TearDown();
    }
    static void ItemKeyAt(int32_t column, int32_t item) {
        KeyPageRecord& r = g_keyPageSets[0]->Page(0);
        r.SetText(KeyPageRecord::kName, KeyPageRecord::kNameSize, "Page");
        r.SetInt8(KeyPageRecord::kColumnsUsed, 2);
        r.SetInt8(KeyPageRecord::kRowsUsed, 2);
        const size_t cell = KeyPageRecord::CellOffset(column, 0);
        r.SetUInt16(cell + KeyCellRecord::kValue, static_cast<uint16_t>(item + 1));
        r.SetUInt8(cell + KeyCellRecord::kAvailable, 1);
        r.SetInt8(cell + KeyCellRecord::kColourIndex, 7);
    }
    // Table 15, new, on a page of items 10 and 11 whose second key is
    // obligatory.
    void OpenWithAnObligatoryKey() {
        Start();
        Item({10, kItemTypeRegular, 15.0f});
        Item({11, kItemTypeRegular, 14.0f});
        ItemKeyAt(0, 10);
        ItemKeyAt(1, 11);
        KeyPageRecord& page = g_keyPageSets[0]->Page(0);
        page.SetUInt8(KeyPageRecord::CellOffset(1, 0) + KeyCellRecord::kFlags,
                      KeyCellRecord::kFlagObligatory);
        page.SetInt8(KeyPageRecord::kObligatoryCount, 1);
        ASSERT_EQ(Open(115), 1);
        g_orderDoc.SetShowStatusPanel(0);
        g_orderDoc.LiveData().SetOwnerEmployee(OrderDataRecord::kNoOwner);
    }
};

TEST_F(CountdownKeys, CaptionsCrossedKeyAndRefreshOnTimeOut) {
    Start();
    // Item 10 counts down the daily special (20 left), item 11 the oysters
    // (none left).
    Item({10, kItemTypeRegular, 15.0f}, [](ItemRecord& r) {
        r.SetInt8(ItemRecord::kCountdown, static_cast<int8_t>(kSampleCountdownDailySpecial + 1));
    });
    Item({11, kItemTypeRegular, 14.0f}, [](ItemRecord& r) {
        r.SetInt8(ItemRecord::kCountdown, static_cast<int8_t>(kSampleCountdownOysters + 1));
    });
    ItemKeyAt(0, 10);
    ItemKeyAt(1, 11);
    SetByte(541, 2);
    const size_t before = Log(0).size();
    // The wait times out after more than 2 s: the counts come again for the order's
    // date; the oysters' key does nothing.
    Script("wait 3500\nshot key_countdown_disabled\n" + TapKey(1, 0) + kTapExit);
    EXPECT_EQ(RunCall([] { return g_orderDoc.RunOrderScreen(0); }), 27);
    ExpectShotIn("order", "key_countdown_disabled");
    const Lines requests = Requests(before + 1);
    ASSERT_GE(requests.size(), before + 1);
    EXPECT_EQ(requests[before], "GETCOUNTDOWNS 0 0");
    EXPECT_EQ(g_countdownTable.GetQuantity(kSampleCountdownDailySpecial, 1), 20);
    EXPECT_EQ(g_orderDoc.GetLineCount(0), 0);
}

} // namespace

namespace {

TEST_F(CountdownKeys, ObligatoryKeysOfAnOrderOpenedEmpty) {
    // Table 15 is new: it opens empty, and until its obligatory key is
    // pressed the other keys are crossed out.
    OpenWithAnObligatoryKey();
    ASSERT_EQ(g_orderDoc.IsOpenedEmpty(), 1);
    Script("shot obligatory_keys\n" + TapKey(0, 0) + TapKey(1, 0) + TapKey(0, 0) + kTapSend);
    EXPECT_EQ(RunCall([] { return g_orderDoc.RunOrderScreen(0); }), 1);
    ExpectShotIn("order", "obligatory_keys");
    const OrderDataRecord& d = g_orderDoc.LiveData();
    ASSERT_EQ(g_orderDoc.GetLineCount(0), 2);
    EXPECT_EQ(d.GetLineItem(0, 0), 11);
    EXPECT_EQ(d.GetLineItem(0, 1), 10);
    EXPECT_EQ(g_orderDoc.GetObligatoryPressed(), 1);
}

// A pass whose keys look as in the pass before puts their pixels back; one
// whose keys changed (the crossed keys freed by the obligatory one) paints
// them again. Either way the key area is what a first pass paints in the
// same state, on an order screen of its own.
TEST_F(CountdownKeys, KeysRepaintedWhenTheyChangeAndPutBackWhenNot) {
    OpenWithAnObligatoryKey();
    Script("shot keys_crossed\n" + TapKey(1, 0) + "shot keys_freed\n" + TapKey(0, 0) +
           "shot keys_again\n" + kTapSend);
    EXPECT_EQ(RunCall([] { return g_orderDoc.RunOrderScreen(0); }), 1);
    Script("shot keys_first\n" + TapKey(0, 0) + kTapSend);
    EXPECT_EQ(RunCall([] { return g_orderDoc.RunOrderScreen(0); }), 1);
    const auto keyArea = [this](const char* name) {
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_EQ(PlatReadPng565(shots_ + "/" + name + ".png", &pixels, &width, &height), 1)
            << name;
        if (pixels.size() != static_cast<size_t>(kScreenWidth * kScreenHeight))
            return std::vector<uint16_t>();
        return std::vector<uint16_t>(pixels.begin() + 100 * kScreenWidth,
                                     pixels.begin() + 269 * kScreenWidth);
    };
    const std::vector<uint16_t> first = keyArea("keys_first");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(keyArea("keys_crossed"), first);
    EXPECT_EQ(keyArea("keys_freed"), first);
    EXPECT_EQ(keyArea("keys_again"), first);
}

} // namespace
