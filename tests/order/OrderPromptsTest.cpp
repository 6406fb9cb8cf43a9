// The prompts of the order opening on the headless screen, against the test
// server: the guest count and its cover lines, the order's name, and the
// message of a table opened at another station.
#include "OrderFlowSupport.h"

#include "sampledata/SampleOrders.h"

namespace {

constexpr int32_t kCover = 44;

class OrderPrompts : public OrderFlow {
protected:
    void SetUp() override {
        OrderFlow::SetUp();
        InstallMessagePanel();
        Item({kCover, kItemTypeCustomerCounter, 0.0f});
        // The cover item, stored as id + 1.
        g_settings.GetData()[171] = kCover + 1;
    }
    // Seat b's cover quantity, -1 when the seat has none.
    static float Cover(int32_t b) {
        for (int32_t l = 0; l < g_orderDoc.GetLineCount(b); ++l)
            if (g_orderDoc.GetLineItem(b, l) == kCover)
                return static_cast<float>(g_orderDoc.GetQuantity(b, l));
        return -1.0f;
    }
    static int32_t OpenWith(int32_t table, const std::string& script) {
        Script(script);
        return RunCall(
            [=] { return g_orderDoc.OpenTable(table, kSampleWaiter, 0, 1, nullptr, 0, 0); });
    }
};

} // namespace

TEST_F(OrderPrompts, GuestCountPutsOneCoverInEachSeat) {
    Start();
    PaintBackdrop();
    // 0 is refused, then 3 guests.
    ASSERT_EQ(OpenWith(130, "shot open_guest_count\ntype 0\nkey ENTER\nwait 1100\nkey ENTER\n"
                            "type 3\nkey ENTER\n"),
              1);
    ExpectShotIn("order", "open_guest_count");
    EXPECT_EQ(g_orderDoc.IsOpenedEmpty(), 1);
    for (int32_t b = 0; b < 5; ++b)
        EXPECT_EQ(Cover(b), b < 3 ? 1.0f : -1.0f) << b;
    ASSERT_EQ(g_orderDoc.PutTable(1, 0), 1);

    // Reopened by a host (role 8) who says 2: the third cover goes to 0 and
    // its seat is marked changed; cancelling releases the table.
    g_employeeTable.GetProfileTable()
        .At(kSampleProfileWaiter)
        .SetInt8(JobProfileRecord::kRoleCode, 8);
    g_orderDoc.Clear();
    ASSERT_EQ(OpenWith(130, "type 2\nkey ENTER\n"), 1);
    EXPECT_TRUE(g_orderDoc.IsModified());
    EXPECT_EQ(Cover(0), 1.0f);
    EXPECT_EQ(Cover(1), 1.0f);
    EXPECT_EQ(Cover(2), 0.0f);
    ASSERT_EQ(g_orderDoc.PutTable(1, 0), 1);
    g_orderDoc.Clear();
    EXPECT_EQ(OpenWith(130, "key ESC\n"), 0);
    // Each opening of the table let go by the save before it first asks the
    // open tables' list, which shows the save kept.
    EXPECT_EQ(Requests(8),
              Lines({"GETTABLE 130 0", "PUTTABLEUNLOCK 130 0", "GETEMPLOYETABLES 0 998",
                     "GETTABLE 130 0", "PUTTABLEUNLOCK 130 0", "GETEMPLOYETABLES 0 998",
                     "GETTABLE 130 0", "PUTTABLEUNLOCK 130 0"}));
}

TEST_F(OrderPrompts, NamesOfRunningBillsAndTakeOuts) {
    Start();
    PaintBackdrop();
    // A new running bill: an empty name is refused with "Illegal data".
    ASSERT_EQ(OpenWith(12005, "shot open_name\nkey ENTER\nwait 1100\nkey ENTER\n"
                              "type Bar du fond\nkey ENTER\n"),
              1);
    ExpectShotIn("order", "open_name");
    EXPECT_STREQ(g_orderDoc.GetRunningBillName(), "BAR DU FOND");
    // A take-out accepts an empty name.
    g_orderDoc.Clear();
    Script("key ENTER\n");
    ASSERT_EQ(RunCall([] { return g_orderDoc.OpenTable(150, kSampleWaiter, 1, 1, nullptr, 0, 0); }),
              1);
    EXPECT_TRUE(g_orderDoc.IsNewTableOrder());
    EXPECT_STREQ(g_orderDoc.GetRunningBillName(), "");
    // Cancelling the name releases the order with a save.
    g_orderDoc.Clear();
    EXPECT_EQ(OpenWith(12006, "key ESC\n"), 0);
    EXPECT_EQ(Requests(4).back(), "PUTTABLEUNLOCK 12006 0");
}

TEST_F(OrderPrompts, TableOpenedByAnotherStation) {
    Start();
    ASSERT_EQ(OpenWith(kSampleOrderTable, ""), 1);
    Station(3);
    PaintBackdrop();
    EXPECT_EQ(OpenWith(kSampleOrderTable, "shot table_opened_by\nkey ENTER\n"), 0);
    ExpectShotIn("order", "table_opened_by");
    EXPECT_TRUE(BackBufferIsBackdrop());
}
