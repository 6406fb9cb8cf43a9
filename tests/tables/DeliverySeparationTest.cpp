// The bill separation of a delivery in mode 3 against the test server: the
// bills it had are kept, and when a seat changed the waiting print jobs of
// the order are removed ("REMOVEPRINTJOBS") before its bills print again.
#include "TableFlowSupport.h"

#include "billing/BillSeparation.h"
#include "delivery/DeliverySettings.h"
#include "printing/BillPrintContext.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class DeliverySeparation : public TableFlow {
protected:
    static constexpr int32_t kDish = 31;
    static constexpr int16_t kDelivery = -17;
    static constexpr const char* kChooserExit = "tap 200 300\n";

    void SetUp() override {
        TableFlow::SetUp();
        ItemRecord record;
        record.SetText(ItemRecord::kName, ItemRecord::kNameSize, "Pizza");
        record.SetUInt8(ItemRecord::kCountPerUnit, 1);
        record.SetFloat(ItemRecord::kRegularPrice, 11.0f);
        for (int32_t level = 0; level < 4; ++level)
            record.SetFloat(ItemRecord::PriceOffset(level, 0), 11.0f);
        record.SetInt32(ItemRecord::kState, 1);
        ASSERT_EQ(g_itemTable.StoreItem(record.Bytes(), kDish, -1), 1);
        m_items.push_back(kDish);
    }
    void TearDown() override {
        g_commerceSetup.GetData()[450] = 0;
        TableFlow::TearDown();
    }

    // Delivery -17 of two seats, each on the bill it was given before.
    static void MakeDelivery(bool secondSeatChanged) {
        g_orderDoc.Clear();
        OrderDataRecord& d = g_orderDoc.LiveData();
        d.SetOrderNumber(kDelivery);
        d.SetOrderMode(3);
        for (int32_t s = 0; s < 2; ++s) {
            d.SetLineItem(s, 0, kDish);
            d.SetLineQuantity(s, 0, 1.0f);
            d.SetBlockUsed(s, 1);
            g_orderDoc.SetLineCount(s, 1);
            d.SetBillEntry(s, 0, static_cast<int16_t>(s + 1));
            d.SetBillInt32(s, OrderBillRecord::kInvoiceNumber, 7001 + s);
        }
        if (secondSeatChanged)
            g_orderDoc.MarkBillChanged(1, 1);
        // Both bills were printed once before.
        using P = OrderBillPrintFields;
        for (int32_t b = 0; b < 2; ++b) {
            d.SetBillByte(b, P::kPrintCount, 2);
            d.SetBillInt32(b, P::kRecordedTime, 1797330000);
            d.SetBillFloat(b, P::kRecordedAmount, 11.0f);
        }
    }
    // The bills' first seat, invoice, print count, print time and amount.
    static std::vector<int32_t> Bills() {
        using P = OrderBillPrintFields;
        const OrderDataRecord& d = g_orderDoc.LiveData();
        std::vector<int32_t> out;
        for (int32_t b = 0; b < 2; ++b) {
            out.push_back(d.GetBillEntry(b, 0));
            out.push_back(d.GetBillInt32(b, OrderBillRecord::kInvoiceNumber));
            out.push_back(d.GetBillByte(b, P::kPrintCount));
            out.push_back(d.GetBillInt32(b, P::kRecordedTime));
            out.push_back(static_cast<int32_t>(d.GetBillFloat(b, P::kRecordedAmount)));
        }
        return out;
    }
};

} // namespace

TEST_F(DeliverySeparation, ChangedSeatRemovesTheWaitingPrintJobsFirst) {
    const std::vector<int32_t> printed = {1, 7001, 2, 1797330000, 11, 2, 7002, 2, 1797330000, 11};
    const std::vector<int32_t> reprint = {1, 7001, 0, 0, 0, 2, 7002, 0, 0, 0};
    struct Case {
        const char* what;
        int32_t reply;
        bool changed;
        bool removeAsked;
        std::vector<int32_t> bills;
    };
    const Case cases[] = {
        // The server removed the waiting jobs: the bills keep their prints.
        {"removed", 0, true, true, printed},
        // It did not: the bills print again from nothing.
        {"not removed", 1, true, true, reprint},
        // Nothing changed: the server is not asked.
        {"unchanged", 1, false, false, printed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_server.Stop();
        delete g_serverLink;
        g_serverLink = nullptr;
        std::remove(m_share.Join("server.log").c_str());
        StartServer("removejobs " + std::to_string(c.reply) + "\n");
        MakeDelivery(c.changed);
        // The settle loop shows the changed bill; its Exit leaves.
        Answer(c.changed ? kChooserExit : "",
               [] { return RunBillSeparationScreen(g_orderDoc, 0); });
        std::vector<std::string> asked;
        for (const std::string& line : LogExactly(0))
            if (JsonField(line, "keyword") == "REMOVEPRINTJOBS")
                asked.push_back(Requests({line})[0] + " " + Note(line));
        EXPECT_EQ(asked, c.removeAsked ? std::vector<std::string>{"REMOVEPRINTJOBS -17 0 reply " +
                                                                  std::to_string(c.reply)}
                                       : std::vector<std::string>{});
        // Mode 3 keeps the bills it had, with their numbers.
        EXPECT_EQ(Bills(), c.bills);
    }
}

TEST_F(DeliverySeparation, KeptBillsTakeTheirUnpaidBalanceAsAPayment) {
    // Nothing changed: bill 0 has 5.00 paid of its 11.00 and takes the 6.00
    // left as a payment of mode 0 after it; bill 1 takes its whole 11.00.
    StartServer("");
    MakeDelivery(false);
    OrderDataRecord& d = g_orderDoc.LiveData();
    d.SetBillByte(0, OrderBillRecord::kPaymentModes, 2);
    d.SetBillFloat(0, OrderBillRecord::kPaymentAmounts, 5.0f);
    d.SetBillInt32(0, OrderBillRecord::kPaymentRefs, 91);
    Answer("", [] { return RunBillSeparationScreen(g_orderDoc, 0); });
    EXPECT_EQ(d.GetBillPaymentMode(0, 0), 2);
    EXPECT_EQ(d.GetBillPaymentRef(0, 0), 91);
    EXPECT_EQ(d.GetBillPaymentAmount(0, 0), 5.0f);
    EXPECT_EQ(d.GetBillPaymentMode(0, 1), 0);
    EXPECT_EQ(d.GetBillPaymentAmount(0, 1), 6.0f);
    EXPECT_EQ(d.GetBillPaymentMode(1, 0), 0);
    EXPECT_EQ(d.GetBillPaymentAmount(1, 0), 11.0f);
}
