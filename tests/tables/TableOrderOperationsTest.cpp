// Operations on the open order: the delivery time from the preparation
// delays (on both daylight-saving change days in Paris), the client attached
// to an order the server already holds, the delivery discount question and
// the checks before an order is left.
#include <gtest/gtest.h>

#include "billing/BillTestSupport.h"
#include "delivery/DeliverySettings.h"
#include "order/OrderDocument.h"
#include "platform/Clock.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

class OrderOperationsTest : public BillRulesTest {
protected:
    static constexpr int32_t kSlow = 21;
    static constexpr int32_t kQuick = 22;

    void SetUp() override {
        BillRulesTest::SetUp();
        const char* tz = std::getenv("TZ");
        m_oldTz = tz != nullptr ? tz : "";
        m_hadTz = tz != nullptr;
        setenv("TZ", "Europe/Paris", 1);
        tzset();
        m_oldMillis = PlatGetUtcMillis();
        g_orderDoc.Clear();
        std::memset(g_deliverySettings.GetData(), 0, g_deliverySettings.GetDataSize());
    }
    void TearDown() override {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        PlatSetUtcMillis(m_oldMillis);
        std::memset(g_deliverySettings.GetData(), 0, g_deliverySettings.GetDataSize());
        g_orderDoc.Clear();
        BillRulesTest::TearDown();
    }

    void PutDelayed(int32_t id, uint16_t minutes) {
        PutItem({id});
        g_itemTable.GetRecord(id)[ItemRecord::kDelay] = static_cast<uint8_t>(minutes & 0xFF);
        g_itemTable.GetRecord(id)[ItemRecord::kDelay + 1] = static_cast<uint8_t>(minutes >> 8);
    }
    static void Line(int32_t seat, int32_t line, int32_t item, float quantity) {
        OrderDataRecord& d = g_orderDoc.LiveData();
        d.SetLineItem(seat, line, static_cast<uint16_t>(item));
        d.SetLineQuantity(seat, line, quantity);
        g_orderDoc.SetLineCount(seat, std::max(g_orderDoc.GetLineCount(seat), line + 1));
    }

    std::string m_oldTz;
    bool m_hadTz = false;
    int64_t m_oldMillis = 0;
};

} // namespace

TEST_F(OrderOperationsTest, DeliveryTimeFromTheLongestPreparationDelay) {
    PutDelayed(kSlow, 20);
    PutDelayed(kQuick, 5);
    g_deliverySettings.GetData()[260] = 15;
    const struct {
        const char* name;
        int64_t now;
        int32_t longest;
        int32_t expected; // 0: left unset
    } cases[] = {
        // 01:50:37 CET on the spring change day: 20 minutes later is 03:10
        // CEST, the seconds dropped.
        {"spring change", 1774745437, 20, 1774746600},
        // 02:30:15 CEST, then again 02:30:15 CET, on the autumn change day.
        {"autumn, first pass", 1792888215, 45, 1792890900},
        {"autumn, second pass", 1792891815, 45, 1792894500},
        {"delay equal to the threshold", 1774745437, 15, 0},
        {"one minute more", 1774745437, 16, 1774745400 + 16 * 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_orderDoc.Clear();
        g_itemTable.GetRecord(kSlow)[ItemRecord::kDelay] = static_cast<uint8_t>(c.longest);
        PlatSetUtcMillis(c.now * 1000);
        g_orderDoc.LiveData().SetOrderNumber(-40);
        Line(0, 0, kQuick, 1.0f);
        Line(1, 3, kSlow, 2.0f);
        g_orderDoc.ApplyDeliveryDelay();
        EXPECT_EQ(g_orderDoc.GetOrderTime(), c.expected);
        EXPECT_EQ(g_orderDoc.IsPrintFlagClear(), c.expected == 0);
    }
}

TEST_F(OrderOperationsTest, DelayIsLeftAloneOutsideANewDelivery) {
    PutDelayed(kSlow, 60);
    g_deliverySettings.GetData()[260] = 15;
    PlatSetUtcMillis(1774745437000LL);
    // A table order, then a delivery the server already holds.
    g_orderDoc.LiveData().SetOrderNumber(105);
    Line(0, 0, kSlow, 1.0f);
    g_orderDoc.ApplyDeliveryDelay();
    EXPECT_EQ(g_orderDoc.GetOrderTime(), 0);
    g_orderDoc.LiveData().SetOrderNumber(-40);
    g_orderDoc.TakeServerSnapshot();
    g_orderDoc.ApplyDeliveryDelay();
    EXPECT_EQ(g_orderDoc.GetOrderTime(), 0);
}

TEST_F(OrderOperationsTest, ClientOfAnOrderTheServerHoldsAddsNothing) {
    PutItem({kQuick});
    g_orderDoc.LiveData().SetOrderNumber(-40);
    Line(0, 0, kQuick, 1.0f);
    g_orderDoc.TakeServerSnapshot();
    EXPECT_EQ(g_orderDoc.AttachClient(1, 0), 1);
    EXPECT_EQ(g_orderDoc.GetLineCount(0), 1);
    // Without a client loaded a new order is refused.
    g_orderDoc.Clear();
    EXPECT_EQ(g_orderDoc.AttachClient(1, 0), 0);
    EXPECT_EQ(g_orderDoc.GetOrderState(), -1);
}

TEST_F(OrderOperationsTest, LeavingChecks) {
    // An order never modified is neither saved nor compacted.
    EXPECT_EQ(g_orderDoc.SaveIfModified(), 0);
    // Without obligatory divisions every seat passes.
    PutItem({kQuick});
    Line(3, 0, kQuick, 1.0f);
    EXPECT_EQ(g_orderDoc.CheckBillDivisions(), 0);
    // A delivery with a bill already asks nothing.
    g_orderDoc.LiveData().SetOrderNumber(-40);
    g_orderDoc.LiveData().SetBillEntry(0, 0, 4);
    EXPECT_EQ(g_orderDoc.AskDeliveryDiscount(), 1);
}
