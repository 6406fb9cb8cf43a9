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
