// The test server's readings: the payments, cash net of change, items,
// voids and order times recorded are added to the sample's figures.
#include "StoreFixture.h"

TEST_F(ServerStoreFlow, PaymentsCountWhenTakenAndLeaveWhenVoided) {
    Start();
    const int32_t invoice = NextInvoiceNumber();
    const int32_t table = kSampleColasTable;
    ReadingRecord reading;
    // A payment taken on a bill left open counts, but the bill is no
    // closed invoice yet.
    PutTable(table, ColasOrder(table, invoice, {{kSampleModeCash, 4.00f}}, false));
    ASSERT_EQ(Reading(3, 0, &reading), 0);
    EXPECT_NEAR(reading.GetTotal(), kSampleReadingCash + kSampleReadingCard + 4.00, 0.005);
    BillWireRecord record;
    EXPECT_EQ(InvoiceWord(invoice, &record), "");
    // The payment voided: the same bill saved without it.
    PutTable(table, ColasOrder(table, invoice, {}));
    ASSERT_EQ(Reading(3, 0, &reading), 0);
    EXPECT_NEAR(reading.GetTotal(), kSampleReadingCash + kSampleReadingCard, 0.005);
}

// Cash counts net of the change given back, in the drawer summary and in
// the shift's reading, when the last payment's mode gives change; a card
// paid beyond the bill keeps its whole amount. The invoice keeps what was
// handed over. The colas' bill is 6.93 (6.00 and its taxes 0.30 and 0.63);
// the soups' closed bill 22.42.
TEST_F(ServerStoreFlow, CashCountsNetOfTheChangeGivenBack) {
    Start();
    StartDrawer(1, kSampleCashier, 100.00);
    ReadingRecord before;
    ASSERT_EQ(Reading(1, kSampleCashier, &before), 0);
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> paid;
        std::vector<std::pair<int, float>> counted;
    };
    const Case cases[] = {
        {"cash with change", {{kSampleModeCash, 20.00f}}, {{kSampleModeCash, 6.93f}}},
        {"card, then cash with change",
         {{kSampleModeCard, 5.00f}, {kSampleModeCash, 10.00f}},
         {{kSampleModeCard, 5.00f}, {kSampleModeCash, 1.93f}}},
        {"cash, then a card beyond the bill",
         {{kSampleModeCash, 5.00f}, {kSampleModeCard, 8.00f}},
         {{kSampleModeCash, 5.00f}, {kSampleModeCard, 8.00f}}},
        {"cash short of the bill", {{kSampleModeCash, 4.00f}}, {{kSampleModeCash, 4.00f}}},
        {"closed bill in cash with change",
         {{kSampleModeCash, 50.00f}},
         {{kSampleModeCash, 22.42f}}},
    };
    std::vector<int32_t> invoices;
    int32_t table = 116;
    for (const Case& c : cases) {
        invoices.push_back(NextInvoiceNumber());
        if (std::string(c.what).rfind("closed bill", 0) == 0) {
            auto soups = std::make_unique<BillWireRecord>();
            soups->SetInt32(BillWireRecord::kBillNumber, invoices.back());
            soups->SetInt16(BillWireRecord::kEmployee, static_cast<int16_t>(kSampleCashier));
            soups->SetUInt8(BillWireRecord::kPaymentMode, static_cast<uint8_t>(c.paid[0].first));
            soups->SetFloat(BillWireRecord::kPaymentAmount, c.paid[0].second);
            soups->SetUInt16(BillWireRecord::kLineItemId, kSampleItemSoup);
            soups->SetFloat(BillWireRecord::kLineQuantity, 3.0f);
            soups->SetFloat(BillWireRecord::kLineAmount, 19.50f);
            soups->SetFloat(BillWireRecord::kSubtotal, 19.50f);
            soups->SetFloat(BillWireRecord::kTaxAmount, 0.98f);
            soups->SetFloat(BillWireRecord::kTaxAmount + 4, 1.94f);
            SendClosedBill(*soups);
        } else {
            PutTable(table, ColasOrder(table, invoices.back(), c.paid));
            ++table;
        }
    }

    KillAndRestart();
    ReadingRecord reading;
    ASSERT_EQ(Reading(1, kSampleCashier, &reading), 0);
    const DrawerSummaryRecord summary = DrawerSummary(kSampleCashier);
    double cash = 0, card = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        std::vector<std::pair<int, float>> read;
        for (int32_t p = 0; p < reading.GetPaymentCount(); ++p) {
            const ReadingPaymentEntry e = reading.GetPayment(p);
            if (e.reference == invoices[i])
                read.push_back({e.mode, e.amount});
        }
        ASSERT_EQ(read.size(), cases[i].counted.size());
        for (size_t k = 0; k < read.size(); ++k) {
            EXPECT_EQ(read[k].first, cases[i].counted[k].first);
            EXPECT_NEAR(read[k].second, cases[i].counted[k].second, 0.001);
            (read[k].first == kSampleModeCash ? cash : card) += cases[i].counted[k].second;
        }
    }
    EXPECT_NEAR(summary.GetDouble(DrawerSummaryRecord::kModeAmounts + 8 * kSampleModeCash), cash,
                0.005);
    EXPECT_NEAR(summary.GetDouble(DrawerSummaryRecord::kModeAmounts + 8 * kSampleModeCard), card,
                0.005);
    EXPECT_NEAR(reading.GetModeAmount(kSampleModeCash) - before.GetModeAmount(kSampleModeCash),
                cash, 0.005);
    EXPECT_NEAR(reading.GetTotal() - before.GetTotal(), cash + card, 0.005);
    // The invoice of the first keeps the 20.00 handed over.
    BillWireRecord record;
    ASSERT_EQ(InvoiceWord(invoices[0], &record), "TABLECLOSED");
    EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kPaymentAmount), 20.00f);
}

// The items, divisions and taxes of the readings and the statistics count
// what was sold: a table's colas priced and taxed at the sample's rates, and
// a closed bill with its own lines, taxes, tip and discount; both on top of
// the sample's figures, which are read first. The settings handed out give
// tip line 1 a rate of 15 %.
TEST_F(ServerStoreFlow, ReadingsAndStatisticsCountTheItemsSold) {
    Start("settings-byte 37 112\nsettings-byte 38 65\n");
    ReadingRecord before;
    ASSERT_EQ(Reading(3, 0, &before), 0);
    auto statsBefore = std::make_unique<CByteRecord<180355>>();
    BigReading(statsBefore.get());

    // Two colas (3.00 each) at 12:30 local time, in the sample's 11:00 -
    // 14:00 time-slot group (1), on tip line 1; a closed bill of three soups (6.50 each) by
    // the waiter with its taxes 0.98 and 1.94 and a tip of 3.25.
    tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 11;
    noon.tm_mday = 16;
    noon.tm_hour = 12;
    noon.tm_min = 30;
    noon.tm_isdst = -1;
    PutTable(116, ColasOrder(116, NextInvoiceNumber(), {{kSampleModeCash, 7.83f}}, true,
                             static_cast<int32_t>(mktime(&noon)), 0, 1));
    auto soups = std::make_unique<BillWireRecord>();
    soups->SetInt32(BillWireRecord::kBillNumber, NextInvoiceNumber());
    soups->SetInt16(BillWireRecord::kEmployee, static_cast<int16_t>(kSampleWaiter));
    soups->SetUInt8(BillWireRecord::kPaymentMode, kSampleModeCash);
    soups->SetFloat(BillWireRecord::kPaymentAmount, 22.42f);
    soups->SetUInt16(BillWireRecord::kLineItemId, kSampleItemSoup);
    soups->SetFloat(BillWireRecord::kLineQuantity, 3.0f);
    soups->SetFloat(BillWireRecord::kLineAmount, 19.50f);
    soups->SetFloat(BillWireRecord::kTaxAmount, 0.98f);
    soups->SetFloat(BillWireRecord::kTaxAmount + 4, 1.94f);
    soups->SetUInt8(BillWireRecord::kTipLine, 2);
    soups->SetFloat(BillWireRecord::kTipAmount, 3.25f);
    soups->SetFloat(BillWireRecord::kSubtotal, 19.50f);
    soups->SetUInt8(BillWireRecord::kDiscountNumber, 2);
    soups->SetFloat(BillWireRecord::kDiscountRate, 0.10f);
    soups->SetInt32(BillWireRecord::kTime, static_cast<int32_t>(mktime(&noon)) - 3 * 3600);
    SendClosedBill(*soups);

    KillAndRestart();
    ReadingRecord after;
    ASSERT_EQ(Reading(3, 0, &after), 0);
    struct Figure {
        const char* what;
        double before;
        double after;
        double sold;
    };
    const auto item = [](const ReadingRecord& r, int32_t id, bool amount) {
        double sum = 0;
        for (int32_t i = 0; i < r.GetItemCount(); ++i) {
            const ReadingItemEntry e = r.GetItem(i);
            if (e.numberPlusOne == id + 1 && e.popupFlag == 0 && e.feeFlag == 0)
                sum += amount ? e.amount : e.quantity;
        }
        return sum;
    };
    const Figure figures[] = {
        {"drinks amount", before.GetDivisionAmount(kSampleDivisionDrinks),
         after.GetDivisionAmount(kSampleDivisionDrinks), 6.00},
        {"drinks quantity", before.GetDivisionQuantity(kSampleDivisionDrinks),
         after.GetDivisionQuantity(kSampleDivisionDrinks), 2},
        {"starters amount", before.GetDivisionAmount(kSampleDivisionStarters),
         after.GetDivisionAmount(kSampleDivisionStarters), 19.50},
        {"cola amount", item(before, kSampleItemCola, true), item(after, kSampleItemCola, true),
         6.00},
        {"cola quantity", item(before, kSampleItemCola, false), item(after, kSampleItemCola, false),
         2},
        {"soup quantity", item(before, kSampleItemSoup, false), item(after, kSampleItemSoup, false),
         3},
        // 5 % of 6.00; 9.975 % of 6.30 (the provincial tax on the federal).
        {"federal tax", before.GetTaxAmount(kSampleTaxFederal),
         after.GetTaxAmount(kSampleTaxFederal), 0.30 + 0.98},
        {"provincial tax", before.GetTaxAmount(kSampleTaxProvincial),
         after.GetTaxAmount(kSampleTaxProvincial), 0.63 + 1.94},
        {"included tax", before.GetTaxAmount(kSampleTaxIncluded),
         after.GetTaxAmount(kSampleTaxIncluded), 0},
        // The closed bill's tip, on its tip line 2 (entry 212).
        {"tip line 2", before.GetAmountTableEntry(212), after.GetAmountTableEntry(212), 3.25},
        // The table's bill's tip: 15 % of its 6.00.
        {"tip line 1", before.GetAmountTableEntry(211), after.GetAmountTableEntry(211), 0.90},
        {"tip line 3", before.GetAmountTableEntry(213), after.GetAmountTableEntry(213), 0},
        // Its discount 2 at 10 % of its 19.50; the table's bill names none.
        {"discount 2", before.GetDiscountAmount(2), after.GetDiscountAmount(2), 1.95},
        {"discount 2 count", static_cast<double>(before.GetDiscountCount(2)),
         static_cast<double>(after.GetDiscountCount(2)), 1},
        {"discount 1", before.GetDiscountAmount(1), after.GetDiscountAmount(1), 0},
        // The table's one seat; the closed bill names no guest.
        {"customers", static_cast<double>(before.GetCustomers()),
         static_cast<double>(after.GetCustomers()), 1},
    };
    for (const Figure& f : figures)
        EXPECT_NEAR(f.after - f.before, f.sold, 0.0001) << f.what;

    // The statistics: the cashier's drinks (major division 2) and total,
    // the waiter's food (1); the colas in the 11:00 - 14:00 group, the soups
    // (at 9:30) in the 9:05 - 11:00 group.
    auto stats = std::make_unique<CByteRecord<180355>>();
    BigReading(stats.get());
    using B = BigReadingRecord;
    const auto value = [](const CByteRecord<180355>& r, int32_t block, int32_t row, int32_t v) {
        return r.GetDouble(static_cast<size_t>(block + (row * B::kValues + v) * 8));
    };
    struct Stat {
        const char* what;
        int32_t block;
        int32_t row;
        int32_t v;
        double sold;
    };
    const Stat stat[] = {
        {"cashier drinks", B::kSalesPerEmployee, kSampleCashier, 2, 6.00},
        {"cashier total", B::kSalesPerEmployee, kSampleCashier, 8, 6.00},
        {"cashier units", B::kUnitsPerEmployee, kSampleCashier, 8, 2},
        {"waiter food", B::kSalesPerEmployee, kSampleWaiter, 1, 19.50},
        {"waiter total", B::kSalesPerEmployee, kSampleWaiter, 8, 19.50},
        {"all sales", B::kSalesPerEmployee, B::kRows, 8, 25.50},
        {"lunch units", B::kHourlyActivity, 1, 0, 2},
        {"lunch sales", B::kHourlyActivity, 1, 4, 6.00},
        {"lunch drinks units", B::kHourlyUnits, 1, 2, 2},
        {"morning sales", B::kHourlyActivity, 0, 4, 19.50},
        {"all hours' sales", B::kHourlyActivity, B::kRows, 4, 25.50},
        {"lunch payroll", B::kHourlyActivity, 1, 6, 0},
        {"lunch seats", B::kHourlyActivity, 1, 2, 1},
    };
    for (const Stat& s : stat)
        EXPECT_NEAR(value(*stats, s.block, s.row, s.v) - value(*statsBefore, s.block, s.row, s.v),
                    s.sold, 0.0001)
            << s.what;
    // The averages and the balance follow the sales.
    const double sales = value(*stats, B::kHourlyActivity, 1, 4);
    EXPECT_NEAR(value(*stats, B::kHourlyActivity, 1, 1),
                sales / value(*stats, B::kHourlyActivity, 1, 0), 0.0001);
    EXPECT_NEAR(value(*stats, B::kHourlyActivity, 1, 8),
                sales - value(*stats, B::kHourlyActivity, 1, 6), 0.0001);
}

// The voids, the cancelled transactions and the first and last order of
// the readings come from what the run recorded, on top of the sample's
// counts: lines taken off an order (either sign of the void log), a voided
// table's lines, a paid invoice voided, a bill cancelled; a shift counts
// its owner's, the day everyone's, and a closed shift starts over.
TEST_F(ServerStoreFlow, ReadingsCountTheVoidsAndOrderTimesRecorded) {
    Start();
    ReadingRecord shiftBefore;
    ReadingRecord dayBefore;
    ASSERT_EQ(Reading(1, kSampleCashier, &shiftBefore), 0);
    ASSERT_EQ(Reading(3, 0, &dayBefore), 0);
    const int32_t breakfast = 1797264000 - 5 * 3600;
    const int32_t lunch = 1797264000 - 2 * 3600;
    const int32_t dinner = 1797264000 + 3600;

    // The cashier's tables 116 and 117, opened at lunch and dinner; 117 (two
    // colas, 6.00) is voided whole; the void log takes a cola off 116 and
    // half a 4.00 line (the log's two signs), and the waiter's log a 2.50 line.
    PutTable(116, ColasOrder(116, 0, {}, true, 0, lunch));
    PutTable(117, ColasOrder(117, 0, {}, true, 0, dinner));
    PutTable(116, ColasOrder(116, 0, {}, true, 0, lunch));
    // Table 119, opened at lunch, settled late and its invoice sent back
    // unchanged: its order was taken at lunch, not when it was paid.
    const int32_t settled = NextInvoiceNumber();
    PutTable(119, ColasOrder(119, settled, {{kSampleModeCash, 6.90f}}, true, dinner + 7200, lunch));
    BillWireRecord recalled;
    ASSERT_EQ(InvoiceWord(settled, &recalled), "TABLECLOSED");
    const int32_t cursor = 0;
    SendClosedBill(recalled, &cursor);
    const auto voidLog = [](int16_t owner, const std::vector<std::pair<float, float>>& lines) {
        VoidLogRecord log;
        log.SetInt16(VoidLogRecord::kOrderNumber, 116);
        log.SetInt16(VoidLogRecord::kOwner, owner);
        log.SetInt16(VoidLogRecord::kEmployee, static_cast<int16_t>(kSampleManager));
        for (size_t i = 0; i < lines.size(); ++i) {
            const size_t at = VoidLogRecord::EntryAt(static_cast<int32_t>(i));
            log.SetInt32(at + VoidLogRecord::kEntryItem, kSampleItemCola);
            log.SetFloat(at + VoidLogRecord::kEntryQuantity, lines[i].first);
            log.SetFloat(at + VoidLogRecord::kEntryPrice, lines[i].second);
        }
        log.SetInt32(VoidLogRecord::kCount, static_cast<int32_t>(lines.size()));
        ASSERT_NE(g_serverLink->OpenRequest("ADDTRANSACTIONANNULEE", 0, 0), 0);
        g_serverLink->SendBlock(log.Bytes(), VoidLogRecord::kSize);
        g_serverLink->CloseRequest();
    };
    voidLog(static_cast<int16_t>(kSampleCashier), {{-1.0f, 3.00f}, {0.5f, 4.00f}, {0.0f, 9.00f}});
    voidLog(static_cast<int16_t>(kSampleWaiter), {{-1.0f, 2.50f}});
    ASSERT_NE(g_serverLink->OpenRequest("ANNULETABLE", 117, static_cast<int16_t>(kSampleManager)),
              0);
    int16_t words[2] = {};
    g_serverLink->ReceiveBlock(&words[0], 2);
    g_serverLink->ReceiveBlock(&words[1], 2);
    g_serverLink->CloseRequest();
    ASSERT_EQ(words[0], 1);

    // A quick-service bill of the cashier, closed at breakfast for 22.42
    // and voided after; a bill cancelled, and one of training (not counted).
    auto bill = std::make_unique<BillWireRecord>();
    bill->SetInt32(BillWireRecord::kBillNumber, NextInvoiceNumber());
    bill->SetInt16(BillWireRecord::kEmployee, static_cast<int16_t>(kSampleCashier));
    bill->SetInt32(BillWireRecord::kTime, breakfast);
    bill->SetUInt8(BillWireRecord::kPaymentMode, kSampleModeCash);
    bill->SetFloat(BillWireRecord::kPaymentAmount, 22.42f);
    bill->SetUInt16(BillWireRecord::kLineItemId, kSampleItemSoup);
    bill->SetFloat(BillWireRecord::kLineQuantity, 3.0f);
    bill->SetFloat(BillWireRecord::kLineAmount, 19.50f);
    bill->SetFloat(BillWireRecord::kSubtotal, 19.50f);
    SendClosedBill(*bill);
    bill->SetFloat(BillWireRecord::kPaymentAmount, 0.0f);
    SendClosedBill(*bill, &cursor);
    SendClosedBill(*bill, &cursor);
    for (const int32_t training : {0, 1}) {
        ASSERT_NE(g_serverLink->OpenRequest("ADDCANCELLED", static_cast<int16_t>(kSampleCashier),
                                            static_cast<int16_t>(kSampleCashier)),
                  0);
        const int32_t number = 50, department = 0;
        const int16_t table = 0;
        const uint8_t kinds[2] = {0, 1};
        g_serverLink->SendBlock(&number, sizeof number);
        g_serverLink->SendBlock(&table, sizeof table);
        g_serverLink->SendBlock(&kinds[0], 1);
        g_serverLink->SendBlock(&kinds[1], 1);
        g_serverLink->SendBlock(&department, sizeof department);
        g_serverLink->SendBlock(&training, sizeof training);
        g_serverLink->CloseRequest();
    }

    KillAndRestart();
    struct Case {
        const char* what;
        int32_t kind;
        int32_t employee;
        const ReadingRecord* before;
        int32_t voids;
        double voided;
        int32_t cancelled;
        double cancelledTotal;
    };
    const Case cases[] = {
        {"cashier's shift", 1, kSampleCashier, &shiftBefore, 3, 3.00 + 2.00 + 6.00, 2, 22.42},
        {"day", 3, 0, &dayBefore, 4, 3.00 + 2.00 + 6.00 + 2.50, 2, 22.42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadingRecord reading;
        ASSERT_EQ(Reading(c.kind, c.employee, &reading), 0);
        EXPECT_EQ(reading.GetVoidCount() - c.before->GetVoidCount(), c.voids);
        EXPECT_NEAR(reading.GetVoidTotal() - c.before->GetVoidTotal(), c.voided, 0.001);
        EXPECT_DOUBLE_EQ(reading.GetCancelledCount() - c.before->GetCancelledCount(), c.cancelled);
        EXPECT_NEAR(reading.GetCancelledTotal() - c.before->GetCancelledTotal(), c.cancelledTotal,
                    0.001);
        EXPECT_EQ(reading.GetFirstOrder(), breakfast);
        EXPECT_EQ(reading.GetLastOrder(), dinner);
    }

    // The cashier's shift closed: her next one holds none of it, and shows
    // the sample's order times until she takes an order.
    ReadingRecord reading;
    ASSERT_EQ(Reading(0, kSampleCashier, &reading), 0);
    ASSERT_EQ(Reading(1, kSampleCashier, &reading), 0);
    EXPECT_EQ(reading.GetVoidCount(), shiftBefore.GetVoidCount());
    EXPECT_DOUBLE_EQ(reading.GetVoidTotal(), shiftBefore.GetVoidTotal());
    EXPECT_DOUBLE_EQ(reading.GetCancelledCount(), shiftBefore.GetCancelledCount());
    EXPECT_EQ(reading.GetFirstOrder(), shiftBefore.GetFirstOrder());
    EXPECT_EQ(reading.GetLastOrder(), shiftBefore.GetLastOrder());
    PutTable(118, ColasOrder(118, 0, {}, true, 0, dinner + 60));
    ASSERT_EQ(Reading(1, kSampleCashier, &reading), 0);
    EXPECT_EQ(reading.GetFirstOrder(), dinner + 60);
    EXPECT_EQ(reading.GetLastOrder(), dinner + 60);
}

// A tip a card tender reported is paid on top of the bill: the readings
// count the bill as sold (its mode, the total, its payment entry) and the
// tip as the employee's charged tip, for a table's bill and for a bill
// closed whole; the invoice keeps what the card paid, and the tip.
TEST_F(ServerStoreFlow, TenderTipsAreTheEmployeesTipsNotSales) {
    Start();
    ReadingRecord before;
    ASSERT_EQ(Reading(1, kSampleCashier, &before), 0);
    struct Case {
        const char* what;
        float bill;
        float paid;
        float tip;
        bool closedWhole;
    };
    const Case cases[] = {
        {"table's bill", 6.93f, 7.43f, 0.50f, false},
        {"bill closed whole", 22.42f, 29.72f, 7.30f, true},
    };
    float tips = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t invoice = NextInvoiceNumber();
        if (c.closedWhole) {
            auto soups = std::make_unique<BillWireRecord>();
            soups->SetInt32(BillWireRecord::kBillNumber, invoice);
            soups->SetInt16(BillWireRecord::kEmployee, static_cast<int16_t>(kSampleCashier));
            soups->SetUInt8(BillWireRecord::kPaymentMode, static_cast<uint8_t>(kSampleModeCard));
            soups->SetFloat(BillWireRecord::kPaymentAmount, c.paid);
            soups->SetFloat(BillWireRecord::kPaymentAdjustment, c.tip);
            soups->SetUInt16(BillWireRecord::kLineItemId, kSampleItemSoup);
            soups->SetFloat(BillWireRecord::kLineQuantity, 3.0f);
            soups->SetFloat(BillWireRecord::kLineAmount, 19.50f);
            soups->SetFloat(BillWireRecord::kSubtotal, 19.50f);
            soups->SetFloat(BillWireRecord::kTaxAmount, 0.98f);
            soups->SetFloat(BillWireRecord::kTaxAmount + 4, 1.94f);
            SendClosedBill(*soups);
        } else {
            const float tip = c.tip;
            PutTable(116, ColasOrder(116, invoice, {{kSampleModeCard, c.paid}}, true, 0, 0, 0,
                                     [tip](COrderDocument& order) {
                                         order.LiveData().SetBillFloat(
                                             0, OrderBillRecord::kAdjustment, tip);
                                     }));
        }
        ReadingRecord reading;
        ASSERT_EQ(Reading(1, kSampleCashier, &reading), 0);
        tips += c.tip;
        float counted = 0;
        for (int32_t p = 0; p < reading.GetPaymentCount(); ++p)
            if (reading.GetPayment(p).reference == invoice)
                counted += reading.GetPayment(p).amount;
        EXPECT_NEAR(counted, c.bill, 0.005);
        EXPECT_NEAR(reading.GetAmountTableEntry(kSampleCashier) -
                        before.GetAmountTableEntry(kSampleCashier),
                    tips, 0.005);
        BillWireRecord record;
        ASSERT_EQ(InvoiceWord(invoice, &record), "TABLECLOSED");
        EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kPaymentAmount), c.paid);
        EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kPaymentAdjustment), c.tip);
    }
    KillAndRestart();
    ReadingRecord reading;
    ASSERT_EQ(Reading(1, kSampleCashier, &reading), 0);
    EXPECT_NEAR(reading.GetTotal() - before.GetTotal(), 6.93 + 22.42, 0.005);
    EXPECT_NEAR(reading.GetModeAmount(kSampleModeCard) - before.GetModeAmount(kSampleModeCard),
                6.93 + 22.42, 0.005);
    EXPECT_NEAR(reading.GetAmountTableEntry(kSampleCashier) -
                    before.GetAmountTableEntry(kSampleCashier),
                7.80, 0.005);
}

// The statistics' sales by employee count a bill for the employee who took
// the order, whoever settled it: Marie's table settled by Sophie is saved,
// as a cashier saves it, with Sophie in the order's owner and Marie in the
// request header; Marie's figures move, not Sophie's, while Sophie's shift
// reading holds the money she took.
TEST_F(ServerStoreFlow, StatisticsCountASaleForTheOrdersOwner) {
    Start();
    using B = BigReadingRecord;
    const auto value = [](const CByteRecord<180355>& r, int32_t row) {
        return r.GetDouble(static_cast<size_t>(B::kSalesPerEmployee + (row * B::kValues + 8) * 8));
    };
    auto before = std::make_unique<CByteRecord<180355>>();
    BigReading(before.get());
    ReadingRecord shiftBefore;
    ASSERT_EQ(Reading(1, kSampleCashier, &shiftBefore), 0);
    PutTable(116, ColasOrder(116, NextInvoiceNumber(), {{kSampleModeCash, 6.93f}}), kSampleWaiter);
    auto after = std::make_unique<CByteRecord<180355>>();
    BigReading(after.get());
    EXPECT_NEAR(value(*after, kSampleWaiter) - value(*before, kSampleWaiter), 6.00, 0.005);
    EXPECT_NEAR(value(*after, kSampleCashier) - value(*before, kSampleCashier), 0.00, 0.005);
    ReadingRecord shift;
    ASSERT_EQ(Reading(1, kSampleCashier, &shift), 0);
    EXPECT_NEAR(shift.GetModeAmount(kSampleModeCash) - shiftBefore.GetModeAmount(kSampleModeCash),
                6.93, 0.005);
}
