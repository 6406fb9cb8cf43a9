// The test server's drawers, shifts and day: the drawer summary follows the
// employee's sales, paid-ins and transfers; what is closed once is refused
// the second time.
#include "StoreFixture.h"

TEST_F(ServerStoreFlow, DrawerSummaryTakesTheEmployeesSalesSinceItsStart) {
    Start();
    // A sale before the drawer is started is not in it.
    PutTable(kSampleColasTable,
             ColasOrder(kSampleColasTable, NextInvoiceNumber(), {{kSampleModeCash, 5.00f}}));
    StartDrawer(1, kSampleCashier, 120.35);
    PutTable(116, ColasOrder(116, NextInvoiceNumber(),
                             {{kSampleModeCash, 10.00f}, {kSampleModeCard, 20.02f}}));
    PutTable(117, ColasOrder(117, NextInvoiceNumber(), {{kSampleModeCash, 2.50f}}));

    KillAndRestart();
    const DrawerSummaryRecord summary = DrawerSummary(kSampleCashier);
    EXPECT_EQ(summary.GetUInt8(DrawerSummaryRecord::kDrawerOpen), 1);
    EXPECT_DOUBLE_EQ(summary.GetDouble(DrawerSummaryRecord::kStartAmount), 120.35);
    EXPECT_NEAR(summary.GetDouble(DrawerSummaryRecord::kModeAmounts + 8 * kSampleModeCash), 12.50,
                0.005);
    EXPECT_NEAR(summary.GetDouble(DrawerSummaryRecord::kModeAmounts + 8 * kSampleModeCard), 20.02,
                0.005);
}

TEST_F(ServerStoreFlow, PaidInsPaidOutsAndTransfersMoveTheDrawersAmounts) {
    Start();
    // Before the drawer is started: not in it.
    TransferPayment(0, kSampleCashier, kSampleModeCash, kSampleModeEmployeeDeposit, 40.00f);
    StartDrawer(1, kSampleCashier, 100.00);
    // The colas' bill of 6.93 paid with 12.50: 5.57 given back.
    PutTable(116, ColasOrder(116, NextInvoiceNumber(), {{kSampleModeCash, 12.50f}}));
    // A gift card loaded with 25.00 paid in cash; a paid-out of 7.50 to
    // supplier 200 (its tag travels negative); the surplus of 1.25 booked at
    // a close of shift, for the employee negated; the waiter's transfer is
    // hers alone.
    // Sent again under its number, as a start sends what its journal
    // holds, it is taken once.
    const int32_t loaded =
        PaidIn(kSampleCashier, {{kSampleModeGiftCard, -25.00f}, {kSampleModeCash, 25.00f}});
    PaidIn(kSampleCashier, {{kSampleModeGiftCard, -25.00f}, {kSampleModeCash, 25.00f}}, loaded);
    TransferPayment(-56, kSampleCashier, kSampleModeCash, kSampleModePaidOut, 7.50f);
    TransferPayment(0, static_cast<int16_t>(-kSampleCashier - 1), kSampleModeCloseDifference,
                    kSampleModeCash, 1.25f);
    TransferPayment(0, kSampleWaiter, kSampleModeCash, kSampleModePaidOut, 3.00f);

    KillAndRestart();
    const DrawerSummaryRecord summary = DrawerSummary(kSampleCashier);
    const auto taken = [&summary](int mode) {
        return summary.GetDouble(DrawerSummaryRecord::kModeAmounts + 8 * static_cast<size_t>(mode));
    };
    EXPECT_NEAR(taken(kSampleModeCash), 6.93 + 25.00 - 7.50 + 1.25, 0.005);
    EXPECT_NEAR(taken(kSampleModeGiftCard), -25.00, 0.005);
    EXPECT_NEAR(taken(kSampleModePaidOut), 7.50, 0.005);
    EXPECT_NEAR(taken(kSampleModeCloseDifference), -1.25, 0.005);
    EXPECT_NEAR(taken(kSampleModeEmployeeDeposit), 0.00, 0.005);
    EXPECT_DOUBLE_EQ(summary.GetDouble(DrawerSummaryRecord::kStartAmount), 100.00);

    // The employee's totals count her whole shift, the deposit before the
    // drawer too, on top of the sample's 123.456 in cash and 50.00 deposited.
    const auto totals = [](int32_t employee) {
        std::vector<float> out(40);
        EXPECT_NE(g_serverLink->OpenRequest("EMPLOYEPAYMODE", 0, static_cast<int16_t>(employee)),
                  0);
        g_serverLink->ReceiveBlock(out.data(), 160);
        g_serverLink->CloseRequest();
        return out;
    };
    const std::vector<float> cashier = totals(kSampleCashier);
    EXPECT_NEAR(cashier[kSampleModeCash], 123.456 - 40.00 + 6.93 + 25.00 - 7.50 + 1.25, 0.001);
    EXPECT_NEAR(cashier[kSampleModeEmployeeDeposit], 50.00 + 40.00, 0.001);
    EXPECT_NEAR(cashier[kSampleModePaidOut], 7.50, 0.001);
    // Her shift closed, the next one starts from the sample's figures.
    ReadingRecord reading;
    ASSERT_EQ(Reading(0, kSampleCashier, &reading), 0);
    EXPECT_NEAR(totals(kSampleCashier)[kSampleModeCash], 123.456, 0.001);
    EXPECT_NEAR(totals(kSampleWaiter)[kSampleModeCash], 123.456 - 3.00, 0.001);
    // The waiter has no drawer: nothing is open for her.
    EXPECT_EQ(DrawerSummary(kSampleWaiter).GetUInt8(DrawerSummaryRecord::kDrawerOpen), 0);
}

TEST_F(ServerStoreFlow, WhatIsClosedOnceIsRefusedTheSecondTime) {
    Start();
    // The drawer, counted on two terminals at once and closed from both:
    // the close that lost the race is not recorded and gets no deposit
    // number (the close's reply has nothing else to tell it); a terminal
    // that comes to it later is told it is not open.
    StartDrawer(1, kSampleCashier, 100.00);
    EXPECT_EQ(DrawerSummary(kSampleCashier).GetUInt8(DrawerSummaryRecord::kDrawerOpen), 1);
    AsStation(kOtherStation);
    EXPECT_EQ(DrawerSummary(kSampleCashier).GetUInt8(DrawerSummaryRecord::kDrawerOpen), 1);
    AsStation(kStation);
    const int32_t first = CloseDrawer(kSampleCashier, 100.00);
    EXPECT_GE(first, 1);
    AsStation(kOtherStation);
    EXPECT_EQ(CloseDrawer(kSampleCashier, 99.00), 0);
    EXPECT_TRUE(DepositFound(first));
    EXPECT_FALSE(DepositFound(first + 1));
    EXPECT_EQ(DrawerSummary(kSampleCashier).GetUInt8(DrawerSummaryRecord::kDrawerOpen), 0);

    // The shift: a second close with nothing sold since gives no reading;
    // after a sale the next shift closes again.
    ReadingRecord reading;
    EXPECT_EQ(Reading(0, kSampleCashier, &reading), 0);
    EXPECT_EQ(Reading(0, kSampleCashier, &reading), -99);
    PutTable(kSampleColasTable,
             ColasOrder(kSampleColasTable, NextInvoiceNumber(), {{kSampleModeCash, 6.90f}}));
    ASSERT_EQ(Reading(0, kSampleCashier, &reading), 0);
    // The new shift holds that sale alone, not the sample's day.
    EXPECT_NEAR(reading.GetModeAmount(kSampleModeCash), kSampleReadingCash + 6.90, 0.005);

    // The day: a close refused for Marie's open shift leaves it open; asked
    // again once her shift is closed, it is closed once and the next day is
    // offered, also after a kill; the day's reading starts over.
    const int32_t day = Int32Request("CLOSEWHICHDAY");
    EXPECT_EQ(day, kSampleReadingEndOfDay + 86400);
    EmptyRequest("CLOSETHEDAY");
    EXPECT_EQ(CloseResult(), 2);
    EXPECT_EQ(Int32Request("CLOSEWHICHDAY"), day);
    ASSERT_EQ(Reading(0, kSampleWaiter, &reading), 0);
    EmptyRequest("CLOSETHEDAY");
    EXPECT_EQ(CloseResult(), 0);
    KillAndRestart();
    EXPECT_EQ(Int32Request("CLOSEWHICHDAY"), day + 86400);
    ASSERT_EQ(Reading(3, 0, &reading), 0);
    EXPECT_NEAR(reading.GetTotal(), kSampleReadingCash + kSampleReadingCard, 0.005);
}

// A drawer started from two stations at once (both asked "GETDRAWER" while
// it was free): the first start stands, the second is not recorded, and
// the drawer shows as the first's from then on.
TEST_F(ServerStoreFlow, WhatIsStartedOnceIsRefusedTheSecondTime) {
    Start();
    auto drawerStatus = [](int32_t drawer, int32_t employee) {
        uint8_t record[86] = {};
        int16_t status = 99;
        EXPECT_NE(g_serverLink->OpenRequest("GETDRAWER", static_cast<int16_t>(drawer),
                                            static_cast<int16_t>(employee)),
                  0);
        g_serverLink->ReceiveBlock(record, sizeof record);
        g_serverLink->ReceiveBlock(&status, sizeof status);
        g_serverLink->CloseRequest();
        return status;
    };
    struct Case {
        const char* what;
        int32_t drawer;
        int32_t second; // the employee of the second start
        int16_t firstStatus;
        int16_t secondStatus;
    };
    const Case cases[] = {
        // The cashier starts drawer 1 on both terminals: her first count stands.
        {"same employee", 1, kSampleCashier, -2, -2},
        // The waiter starts drawer 2 the cashier has just started elsewhere.
        {"other employee", 2, kSampleWaiter, -3, static_cast<int16_t>(kSampleCashier + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.drawer == 2)
            CloseDrawer(kSampleCashier, 100.00);
        EXPECT_EQ(drawerStatus(c.drawer, kSampleCashier), 0);
        AsStation(kOtherStation);
        EXPECT_EQ(drawerStatus(c.drawer, c.second), 0);
        AsStation(kStation);
        StartDrawer(c.drawer, kSampleCashier, 100.00);
        AsStation(kOtherStation);
        StartDrawer(c.drawer, c.second, 55.00);
        AsStation(kStation);
        EXPECT_EQ(drawerStatus(c.drawer, kSampleCashier), c.firstStatus);
        EXPECT_EQ(drawerStatus(c.drawer, c.second), c.secondStatus);
        EXPECT_DOUBLE_EQ(DrawerSummary(kSampleCashier).GetDouble(DrawerSummaryRecord::kStartAmount),
                         100.00);
        if (c.second != kSampleCashier) {
            EXPECT_EQ(DrawerSummary(c.second).GetUInt8(DrawerSummaryRecord::kDrawerOpen), 0);
        }
    }
}

// The end of day does not close while a table a terminal sent is open with
// lines not paid (status 3, the table among the open tables the terminal
// then lists) or a drawer is open (status 5); the day stays the one to
// close until it is done. The sample's own open tables do not hold it.
TEST_F(ServerStoreFlow, EndOfDayRefusedForOpenTablesAndDrawers) {
    Start("open-shift -1\n");
    const int32_t day = Int32Request("CLOSEWHICHDAY");
    PutTable(116, ColasOrder(116, 0, {}));
    StartDrawer(1, kSampleCashier, 100.00);
    struct Step {
        const char* what;
        std::function<void()> then; // what is done before the next close
        int16_t status;
    };
    const Step steps[] = {
        {"table 116 sent, drawer open", [] {}, 3},
        {"table 116 paid",
         [this] {
             PutTable(116, ColasOrder(116, NextInvoiceNumber(), {{kSampleModeCash, 6.93f}}));
         },
         5},
        {"drawer closed", [this] { CloseDrawer(kSampleCashier, 106.93); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.then();
        if (step.status == 3) {
            EXPECT_NE(ListedStation(116), -1);
        }
        EmptyRequest("CLOSETHEDAY");
        EXPECT_EQ(CloseResult(), step.status);
        EXPECT_EQ(Int32Request("CLOSEWHICHDAY"), step.status == 0 ? day + 86400 : day);
    }
}

// The end of day offers the day of the sales not closed yet (a Friday's,
// four days after the sample's last end of day), then the day after it;
// once closed, the day is the last end of day ("GETLASTEODTIME") and its
// sales are in the report by end of day (kind 100, 0 back), also after a
// kill, and in no reading of the day now open; one end of day further back
// is the sample's.
TEST_F(ServerStoreFlow, EndOfDayClosesTheDayOfTheSalesAndReportsIt) {
    Start("open-shift -1\n");
    const int32_t friday = kSampleReadingEndOfDay + 4 * 86400; // 18 December, 4:00
    auto lastEndOfDay = [] {
        EXPECT_NE(g_serverLink->OpenRequest("GETLASTEODTIME", 0, 0), 0);
        int32_t times[2] = {};
        g_serverLink->ReceiveBlock(&times[0], 4);
        g_serverLink->ReceiveBlock(&times[1], 4);
        g_serverLink->CloseRequest();
        return std::make_pair(times[0], times[1]);
    };
    ReadingRecord sample;
    ASSERT_EQ(Reading(3, 0, &sample), 0);
    EXPECT_EQ(lastEndOfDay(), std::make_pair(kSampleReadingPeriodStart, kSampleReadingPeriodEnd));
    PutTable(116, ColasOrder(116, NextInvoiceNumber(), {{kSampleModeCash, 6.93f}}, true,
                             friday + 8 * 3600));
    EXPECT_EQ(Int32Request("CLOSEWHICHDAY"), friday);
    EmptyRequest("CLOSETHEDAY");
    ASSERT_EQ(CloseResult(), 0);
    EXPECT_EQ(Int32Request("CLOSEWHICHDAY"), friday + 86400);
    EXPECT_EQ(lastEndOfDay(), std::make_pair(friday, 1797264000));
    struct Read {
        const char* what;
        int32_t kind;
        int32_t back;
        double sold;
        int32_t start;
    };
    const Read reads[] = {
        {"the day now open", 3, 0, 0.00, kSampleReadingPeriodStart},
        {"the last end of day", 100, 0, 6.93, friday},
        {"one further back", 100, 1, 0.00, kSampleReadingPeriodStart},
    };
    for (const bool restarted : {false, true}) {
        if (restarted)
            KillAndRestart();
        for (const Read& r : reads) {
            SCOPED_TRACE(std::string(r.what) + (restarted ? " after a kill" : ""));
            ReadingRecord reading;
            ASSERT_EQ(Reading(r.kind, 0, &reading, r.back), 0);
            EXPECT_NEAR(reading.GetTotal() - sample.GetTotal(), r.sold, 0.005);
            EXPECT_EQ(reading.GetInt32(ReadingRecord::kPeriodStart), r.start);
        }
    }
}
