// A table order taken from the floor plan to its settled bills, in this
// process against the test server: a free table touched, lines on seats 1
// and 2, the bills separated one per seat on the seat screen, seat 1's bill
// chosen and paid 50.00 in cash (change shown), Exit on seat 2's bill, and
// the save that follows. Both new bills are spooled to the share.
#include "TableFlowSupport.h"

#include "base/Text.h"
#include "billing/BillSeparation.h"
#include "billing/PaymentModeTable.h"
#include "printing/PrintJob.h"
#include "printing/SpoolRecord.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleFloorPlans.h"
#include "tables/FloorPlanScreen.h"
#include "tables/FloorPlanTable.h"

#include <fstream>
#include <iterator>

namespace {

class TableOrderFlow : public TableFlow {
protected:
    static constexpr int32_t kDish = 51;

    void SetUp() override {
        TableFlow::SetUp();
        m_share.WriteFile("file93.dat", "");
        BuildSampleFloorPlans(g_floorPlans);
        BuildSamplePaymentModes(g_paymentModes);
        g_commerceSetup.GetData()[450] = 0x30;
        g_commerceSetup.GetData()[469] = 1;
        SetProfileByte(30, 1);                          // may settle
        SetProfileByte(JobProfileRecord::kRoleCode, 1); // a waiter, not a trainee
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        g_printJob.ResetText(nullptr);
        ItemRecord record;
        record.SetText(ItemRecord::kName, ItemRecord::kNameSize, "Menu du jour");
        record.SetUInt8(ItemRecord::kType, kItemTypeRegular);
        record.SetUInt8(ItemRecord::kCountPerUnit, 1);
        for (int32_t level = 0; level < 4; ++level)
            record.SetFloat(ItemRecord::PriceOffset(level, 0), 18.0f);
        record.SetInt32(ItemRecord::kState, 1);
        ASSERT_EQ(g_itemTable.StoreItem(record.Bytes(), kDish, -1), 1);
        m_items.push_back(kDish);
        // No table is open.
        m_share.MakeFolder("testserver");
        m_share.WriteFile("testserver/GETEMPLOYETABLES-998.bin", std::string(2, '\0'));
    }
    void TearDown() override {
        g_printJob.SetEnabled(0);
        g_printJob.ResetText(nullptr);
        g_commerceSetup.GetData()[450] = 0;
        g_commerceSetup.GetData()[469] = 0;
        SetProfileByte(30, 0);
        g_floorPlans.ClearPlans();
        TableFlow::TearDown();
    }
    std::vector<SpoolRecord> Spooled() const {
        std::ifstream in(m_share.Join("file93.dat"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<SpoolRecord> records(bytes.size() / SpoolRecord::kSize);
        for (size_t i = 0; i < records.size(); ++i)
            std::memcpy(records[i].Bytes(), bytes.data() + i * SpoolRecord::kSize,
                        SpoolRecord::kSize);
        EXPECT_EQ(bytes.size() % SpoolRecord::kSize, 0u);
        return records;
    }
};

} // namespace

TEST_F(TableOrderFlow, FreeTableToSettledBills) {
    StartServer("");
    int32_t autoExit = 0;
    // Table 4 is free at the top right of the dining room.
    const int32_t shown = Answer("tap 199 55\n", [&] {
        return RunFloorPlanScreen(&g_floorPlans, kSampleDiningRoomPlan, -1, &autoExit, 1, 2, -1, 0,
                                  0, 0);
    });
    ASSERT_EQ(shown, 4);
    ASSERT_EQ(g_orderDoc.OpenTable(shown + 100, 2, 0, 1, nullptr, 0, 0), 1);
    g_orderDoc.AddLine(0, kDish, 0, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    g_orderDoc.AddLine(1, kDish, 0, 2.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);

    // Individual; seat 1's bill; Cash, 50.00 and Enter, the change; Exit on
    // seat 2's bill.
    const std::string script = "tap 40 277\ntap 60 80\ntap 60 130\n"
                               "type 5000\nkey ENTER\nkey ENTER\ntap 206 302\n";
    EXPECT_EQ(Answer(script, [] { return RunBillSeparationScreen(g_orderDoc, 0); }), 0);
    ASSERT_EQ(g_orderDoc.PutTable(1, 1), 1);

    const OrderDataRecord& d = g_orderDoc.LiveData();
    const int32_t first = d.GetBillInt32(0, OrderBillRecord::kInvoiceNumber);
    EXPECT_EQ(first, kSampleNextInvoice);
    EXPECT_EQ(d.GetBillInt32(1, OrderBillRecord::kInvoiceNumber), kSampleNextInvoice + 1);
    // The save is the last request: wait until it is logged.
    std::vector<std::string> lines;
    for (int i = 0; i < 500; ++i) {
        lines = Log(1);
        if (!lines.empty() && JsonField(lines.back(), "keyword") == "PUTTABLEUNLOCK")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string numbers, save;
    for (const std::string& line : lines) {
        if (JsonField(line, "keyword") == "NUMEROFACTURES")
            numbers = JsonField(line, "a") + " " + JsonField(line, "b");
        if (JsonField(line, "keyword") == "PUTTABLEUNLOCK")
            save = Note(line);
    }
    EXPECT_EQ(numbers, "2 0");
    EXPECT_NE(save.find("bills [3001] [2]"), std::string::npos) << save;
    const std::vector<SpoolRecord> spooled = Spooled();
    // Without logical printers the bills go to the default printer's
    // selector; the invoice number is in each bill's text.
    int32_t bills = 0;
    for (int32_t invoice : {kSampleNextInvoice, kSampleNextInvoice + 1}) {
        for (const SpoolRecord& record : spooled) {
            const std::string text(reinterpret_cast<const char*>(record.Bytes()) +
                                       SpoolRecord::kText,
                                   static_cast<size_t>(record.GetTextLength()));
            if (record.GetSelector() == SpoolRecord::kSelectorDefault &&
                text.find(std::to_string(invoice)) != std::string::npos) {
                ++bills;
                break;
            }
        }
    }
    EXPECT_EQ(bills, 2);
    // Compacted, the settled seat and its bill are gone; seat 2's bill is
    // now the first.
    EXPECT_EQ(g_orderDoc.CompactBills(), 1);
    EXPECT_EQ(d.GetBillEntry(0, 0), 2);
    EXPECT_EQ(d.GetBillEntry(1, 0), 0);
    EXPECT_FALSE(g_orderDoc.HasQuantity(0, 0));
    EXPECT_TRUE(g_orderDoc.HasQuantity(1, 0));
}
