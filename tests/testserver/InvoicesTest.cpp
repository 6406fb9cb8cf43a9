// The test server's invoices: a settled table is recalled, reprinted, read
// and voided across kills, and priced as the terminal's bill.
#include "StoreFixture.h"

#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"

TEST_F(ServerStoreFlow, SettledTableIsRecalledReprintedReadAndVoidedAcrossKills) {
    Start();
    const int32_t invoice = NextInvoiceNumber();
    EXPECT_EQ(invoice, kSampleNextInvoice);
    const int32_t table = kSampleColasTable;
    // 10.00 cash and 20.02 by card; saved twice, as a settlement does when
    // the table is left and saved again.
    const std::vector<uint8_t> settled =
        ColasOrder(table, invoice, {{kSampleModeCash, 10.00f}, {kSampleModeCard, 20.02f}});
    PutTable(table, settled);
    PutTable(table, settled);

    KillAndRestart();
    // Numbers handed out before the kill are not handed out again.
    EXPECT_EQ(NextInvoiceNumber(), invoice + 1);
    BillWireRecord record;
    ASSERT_EQ(InvoiceWord(invoice, &record), "TABLECLOSED");
    EXPECT_EQ(record.GetBillNumber(), invoice);
    EXPECT_EQ(record.GetInt16(BillWireRecord::kTableNumber), table);
    EXPECT_EQ(record.GetUInt8(BillWireRecord::kPaymentMode), kSampleModeCash);
    EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kPaymentAmount), 10.00f);
    EXPECT_EQ(record.GetUInt8(BillWireRecord::kPaymentMode + 1), kSampleModeCard);
    EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kPaymentAmount + 4), 20.02f);
    // The two colas at their 3.00 each.
    EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kSubtotal), 6.00f);
    const auto last = LastInvoices();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last[0].first, invoice);
    EXPECT_NEAR(last[0].second, 30.02f, 0.001f);
    // An invoice never sent is still not found.
    EXPECT_EQ(InvoiceWord(invoice + 50, &record), "");
    // The recall loop walks to it after the sample's, last in the list.
    ASSERT_NE(g_serverLink->OpenRequest("GETORDERCHRONO", 0, 0), 0);
    int32_t position = -1;
    g_serverLink->SendBlock(&invoice, sizeof invoice);
    g_serverLink->ReceiveBlock(&position, sizeof position);
    g_serverLink->CloseRequest();
    EXPECT_EQ(position, kSampleClosedInvoiceCount);
    ASSERT_NE(g_serverLink->OpenRequest("GETINVOICE", 0, kSampleCashier), 0);
    const int32_t cursor = 999999999; // the latest
    int16_t status = 0;
    g_serverLink->SendBlock(&cursor, sizeof cursor);
    g_serverLink->ReceiveBlock(&status, sizeof status);
    ASSERT_EQ(status, 1);
    g_serverLink->ReceiveBlock(record.Bytes(), BillWireRecord::kSize);
    g_serverLink->CloseRequest();
    EXPECT_EQ(record.GetBillNumber(), invoice);
    EXPECT_EQ(record.GetUInt8(BillWireRecord::kLastInList), 1);
    // A reprint is counted on the kept invoice.
    const uint8_t copies = record.GetUInt8(BillWireRecord::kCopyCount);
    ASSERT_NE(g_serverLink->OpenRequest("INCREASECOPIECLOSEDFACTURE", 0, 0), 0);
    g_serverLink->SendBlock(&invoice, sizeof invoice);
    g_serverLink->CloseRequest();
    ASSERT_EQ(InvoiceWord(invoice, &record), "TABLECLOSED");
    EXPECT_EQ(record.GetUInt8(BillWireRecord::kCopyCount), copies + 1);

    // The shift and the day count the bill once, on top of the sample's.
    ReadingRecord reading;
    for (const auto& [kind, employee] : {std::pair<int, int>{0, kSampleCashier}, {3, 0}}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(Reading(kind, employee, &reading), 0);
        EXPECT_NEAR(reading.GetModeAmount(kSampleModeCash), kSampleReadingCash + 10.00, 0.005);
        EXPECT_NEAR(reading.GetModeAmount(kSampleModeCard), kSampleReadingCard + 20.02, 0.005);
        EXPECT_NEAR(reading.GetTotal(), kSampleReadingCash + kSampleReadingCard + 30.02, 0.005);
        EXPECT_EQ(reading.GetModeCount(kSampleModeCard), 3);
    }
    // Another employee's shift sold nothing of it.
    ASSERT_EQ(Reading(0, kSampleWaiter, &reading), 0);
    EXPECT_NEAR(reading.GetTotal(), kSampleReadingCash + kSampleReadingCard, 0.005);

    // The recalled invoice voided, sent back without its payments: it is
    // kept so, and the day's reading no longer counts it.
    ASSERT_EQ(InvoiceWord(invoice, &record), "TABLECLOSED");
    for (int32_t s = 0; s < 5; ++s)
        record.SetFloat(BillWireRecord::kPaymentAmount + 4 * static_cast<size_t>(s), 0.0f);
    SendClosedBill(record, &position);
    KillAndRestart();
    ASSERT_EQ(InvoiceWord(invoice, &record), "TABLECLOSED");
    EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kPaymentAmount + 4), 0.0f);
    ASSERT_EQ(Reading(3, 0, &reading), 0);
    EXPECT_NEAR(reading.GetTotal(), kSampleReadingCash + kSampleReadingCard, 0.005);
}

// A table's invoice and the sales read from it are priced as the terminal's
// bill is: at the bill's price level, else the order's, and a popup's
// answers at what the popup charges for them. The sample's level 1
// (terrace) costs 0.50 more an item; its steak's side popup gives its first
// answer free and charges 1.00 at least for its answers.
TEST_F(ServerStoreFlow, TablesInvoiceIsPricedAsTheTerminalsBill) {
    Start();
    ReadingRecord before;
    ASSERT_EQ(Reading(3, 0, &before), 0);
    // Steak frites cooked rare ("Saignant", the cooking popup's second
    // answer) with fries ("Frites", the side popup's third), after the colas.
    const auto steak = [](uint8_t orderLevel, uint8_t billLevel) {
        return [orderLevel, billLevel](COrderDocument& order) {
            order.LiveData().SetPriceLevelByte(orderLevel);
            order.LiveData().SetBillByte(0, OrderBillRecord::kPriceLevel, billLevel);
            const struct {
                uint16_t item;
                uint8_t flags;
                uint8_t popup;
            } lines[] = {{kSampleItemSteak, 0, 0},
                         {2, OrderLineBlock::kFlagPopupChoice, kSamplePopupCooking},
                         {3, OrderLineBlock::kFlagPopupChoice, kSamplePopupSide}};
            for (const auto& line : lines)
                order.AddLine(0, line.item, 0, 1.0f, line.popup, 0.0, &line.flags, 0);
        };
    };
    struct Case {
        const char* what;
        uint8_t orderLevel;
        uint8_t billLevel;
        float colas;
        float steak;
    };
    const Case cases[] = {
        {"the order's terrace level", 2, 0, 7.00f, 22.50f},
        {"the bill's own first level", 2, 1, 6.00f, 22.00f},
        {"no level named", 0, 0, 6.00f, 22.00f},
    };
    double sold = 0, drinks = 0, mains = 0, sides = 0;
    int32_t table = 116;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t invoice = NextInvoiceNumber();
        PutTable(table, ColasOrder(table, invoice, {{kSampleModeCard, 60.00f}}, true, 0, 0, 0,
                                   steak(c.orderLevel, c.billLevel)));
        ++table;
        BillWireRecord record;
        ASSERT_EQ(InvoiceWord(invoice, &record), "TABLECLOSED");
        const float subtotal = c.colas + c.steak + 1.00f;
        EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kSubtotal), subtotal);
        const float amounts[] = {c.colas, c.steak, 0.00f, 1.00f};
        for (size_t l = 0; l < std::size(amounts); ++l)
            EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kLineAmount + 4 * l), amounts[l]) << l;
        // The answers are no item lines of the invoice; the taxes are the
        // bill's: 5 % of the subtotal, 9.975 % of the subtotal with it.
        EXPECT_EQ(record.GetUInt8(BillWireRecord::kLineFlags + 3), BillDataBlock::kNonItemLine);
        EXPECT_EQ(record.GetUInt8(BillWireRecord::kLinePopupNumber + 3), kSamplePopupSide);
        EXPECT_NEAR(record.GetFloat(BillWireRecord::kTaxAmount), subtotal * 0.05, 0.0051);
        EXPECT_NEAR(record.GetFloat(BillWireRecord::kTaxAmount + 4), subtotal * 1.05 * 0.09975,
                    0.0051);
        sold += subtotal;
        drinks += c.colas;
        mains += c.steak;
        sides += 1.00;
    }
    ReadingRecord after;
    ASSERT_EQ(Reading(3, 0, &after), 0);
    EXPECT_NEAR(after.GetSubTotal() - before.GetSubTotal(), sold, 0.001);
    EXPECT_NEAR(after.GetDivisionAmount(kSampleDivisionDrinks) -
                    before.GetDivisionAmount(kSampleDivisionDrinks),
                drinks, 0.001);
    EXPECT_NEAR(after.GetDivisionAmount(kSampleDivisionMains) -
                    before.GetDivisionAmount(kSampleDivisionMains),
                mains, 0.001);
    EXPECT_NEAR(after.GetDivisionAmount(kSampleDivisionSides) -
                    before.GetDivisionAmount(kSampleDivisionSides),
                sides, 0.001);
}

// A price changed in the item editor ("PUTITEM") prices the sales after it,
// and the server keeps it across a restart: the colas at 3.50 come to a
// subtotal of 7.00 in the invoice and in the shift's reading.
TEST_F(ServerStoreFlow, PriceStoredByTheItemEditorPricesTheSalesAfterARestartToo) {
    Start();
    auto items = std::make_unique<CItemTable>();
    BuildSampleItems(*items);
    ItemRecord cola;
    std::memcpy(cola.Bytes(), items->GetRecord(kSampleItemCola), ItemRecord::kSize);
    for (int32_t level = 0; level < 4; ++level)
        for (int32_t mode = 0; mode < 4; ++mode)
            if (cola.GetFloat(ItemRecord::PriceOffset(level, mode)) == 3.00f)
                cola.SetFloat(ItemRecord::PriceOffset(level, mode), 3.50f);
    const int32_t id = kSampleItemCola;
    const int32_t position = -1;
    ASSERT_NE(g_serverLink->OpenRequest("PUTITEM", 0, 0), 0);
    g_serverLink->SendBlock(&id, sizeof id);
    g_serverLink->SendBlock(&position, sizeof position);
    g_serverLink->SendBlock(cola.Bytes(), ItemRecord::kSize);
    int32_t answer = -1;
    g_serverLink->ReceiveBlock(&answer, sizeof answer);
    g_serverLink->CloseRequest();
    ASSERT_EQ(answer, kSampleItemCola);

    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "before");
        if (restarted)
            KillAndRestart();
        ReadingRecord before;
        ASSERT_EQ(Reading(1, kSampleCashier, &before), 0);
        const int32_t invoice = NextInvoiceNumber();
        const int32_t table = restarted ? 117 : 116;
        PutTable(table, ColasOrder(table, invoice, {{kSampleModeCash, 20.00f}}));
        BillWireRecord record;
        ASSERT_EQ(InvoiceWord(invoice, &record), "TABLECLOSED");
        EXPECT_FLOAT_EQ(record.GetFloat(BillWireRecord::kSubtotal), 7.00f);
        ReadingRecord reading;
        ASSERT_EQ(Reading(1, kSampleCashier, &reading), 0);
        EXPECT_NEAR(reading.GetDouble(ReadingRecord::kSubTotal) -
                        before.GetDouble(ReadingRecord::kSubTotal),
                    7.00, 0.005);
    }
}
